/*
 * Keeps its own copy of the note options and changes it as choices come in. Number format, start
 * and restart land in the options of the current kind, so SetKind must come before them, while
 * SetLocation is told its kind. A second, smaller model works out from the notes present which
 * conversions can be chosen.
 */
#include "dialogs/FootnoteDialogModel.h"

#include "document/model/FieldCodes.h"

std::u16string NoteFormatSample(uint8_t format) {
  std::u16string sample;
  for (int32_t n = 1; n <= 7; ++n) sample += FormatNoteNumber(n, format) + u", ";
  return sample + u"...";
}

TFootnoteModel::TFootnoteModel(const TNoteSettings& notes, const TInsertNoteOptions& insert,
                               const TFootnoteDialogSetup& setup)
    : m_notes(notes),
      m_insert(insert),
      m_setup(setup),
      m_kind(insert.story == 2 ? TNoteKindChoice::Endnote : TNoteKindChoice::Footnote) {}

void TFootnoteModel::SetLocation(TNoteKindChoice kind, uint8_t placement) {
  (kind == TNoteKindChoice::Footnote ? m_notes.footnotes : m_notes.endnotes).placement = placement;
}

void TFootnoteModel::SetNumberFormat(uint8_t format) { CurrentOptions().numberFormat = format; }

bool TFootnoteModel::SetStart(int32_t start) {
  if (!IsValidStart(start)) return false;
  CurrentOptions().startNumber = start;
  return true;
}

void TFootnoteModel::SetRestart(uint8_t restart) {
  // Endnotes cannot restart on each page; the request is dropped and their earlier value stays.
  if (restart == 2 && m_kind != TNoteKindChoice::Footnote) return;
  CurrentOptions().restart = restart;
}

std::vector<std::pair<std::string, uint8_t>> TFootnoteModel::RestartChoices() const {
  std::vector<std::pair<std::string, uint8_t>> choices = {{"Continuous", 0}, {"Restart each section", 1}};
  if (m_kind == TNoteKindChoice::Footnote) choices.emplace_back("Restart each page", 2);
  return choices;
}

void TFootnoteModel::TypeMark(const std::u16string& text) {
  m_insert.customMark = text;
  m_insert.symbolFont.clear();
}

void TFootnoteModel::ChooseSymbolMark(char32_t code, const std::u16string& font) {
  m_insert.customMark.clear();
  // A char16_t holds no code above 0xFFFF, so such a symbol is stored as a surrogate pair: 0x1F600
  // leaves 0xF600, which gives 0xD83D and then 0xDE00.
  if (code > 0xFFFF) {
    const char32_t value = code - 0x10000;
    m_insert.customMark += static_cast<char16_t>(0xD800 + (value >> 10));
    m_insert.customMark += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
  } else {
    m_insert.customMark += static_cast<char16_t>(code);
  }
  m_insert.symbolFont = font;
}

TConvertNotesModel::TConvertNotesModel(bool hasFootnotes, bool hasEndnotes)
    : m_hasFootnotes(hasFootnotes), m_hasEndnotes(hasEndnotes) {
  // Endnotes to footnotes comes first only when endnotes are the sole notes; with neither kind the
  // choice still has a value, though Enabled refuses it.
  m_chosen = hasFootnotes || !hasEndnotes ? TNoteConversion::FootnotesToEndnotes : TNoteConversion::EndnotesToFootnotes;
}

bool TConvertNotesModel::Enabled(TNoteConversion conversion) const {
  switch (conversion) {
    case TNoteConversion::FootnotesToEndnotes: return m_hasFootnotes;
    case TNoteConversion::EndnotesToFootnotes: return m_hasEndnotes;
    case TNoteConversion::Swap: return m_hasFootnotes && m_hasEndnotes;
  }
  return false;
}
