#pragma once
// The rules of "Footnote & Endnote" and "Convert Notes" apart from their widgets: the note options
// of footnotes and endnotes, the current kind, the custom mark (typed, or a symbol with its font)
// and what the three modes of the dialog show and allow.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/model/Section.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/SectionOperations.h"

// Insert: the insert-note command; OptionsOnly: the note-options command; Section: the sections
// page, for one section.
enum class TFootnoteDialogMode : uint8_t { Insert, OptionsOnly, Section };
enum class TNoteKindChoice : uint8_t { Footnote = 1, Endnote = 2 };
// How the dialog closed.
enum class TFootnoteDialogResult : uint8_t { Insert = 0, Cancel = 1, Apply = 2 };

constexpr int32_t kMaxNoteStart = 16383;
// The number formats the list offers, in order.
constexpr std::array<uint8_t, 6> kNoteNumberFormats = {0, 1, 2, 3, 4, 9};

// What the dialog is opened on.
struct TFootnoteDialogSetup {
  TFootnoteDialogMode mode = TFootnoteDialogMode::Insert;
  bool inMainText = true;    // caret or selection in the main text
  bool hasFootnotes = false;
  bool hasEndnotes = false;
};

// The numbers 1 to 7 in the format, each followed by ", ", then "...".
std::u16string NoteFormatSample(uint8_t format);

class TFootnoteModel {
 public:
  TFootnoteModel(const TNoteSettings& notes, const TInsertNoteOptions& insert, const TFootnoteDialogSetup& setup);

  TNoteKindChoice Kind() const { return m_kind; }
  void SetKind(TNoteKindChoice kind) { m_kind = kind; }
  const TNoteSettings& Notes() const { return m_notes; }
  const TNoteOptions& Footnotes() const { return m_notes.footnotes; }
  const TNoteOptions& Endnotes() const { return m_notes.endnotes; }
  const TNoteOptions& Current() const { return m_kind == TNoteKindChoice::Footnote ? m_notes.footnotes : m_notes.endnotes; }
  // The current kind's reference-mark format ("F&ont...").
  TCharProps& CurrentReferenceFormat() {
    return m_kind == TNoteKindChoice::Footnote ? m_notes.footnoteRefFormat : m_notes.endnoteRefFormat;
  }
  const TInsertNoteOptions& InsertOptions() const { return m_insert; }
  TInsertNoteOptions& InsertOptions() { return m_insert; }
  const TFootnoteDialogSetup& Setup() const { return m_setup; }

  void SetLocation(TNoteKindChoice kind, uint8_t placement);
  // The current kind's values.
  void SetNumberFormat(uint8_t format);
  // False (and nothing changes) outside 1..16383.
  bool SetStart(int32_t start);
  void SetRestart(uint8_t restart);
  static bool IsValidStart(int32_t start) { return start >= 1 && start <= kMaxNoteStart; }

  // The "&Numbering:" choices for the current kind: "Restart each page" only for footnotes.
  std::vector<std::pair<std::string, uint8_t>> RestartChoices() const;

  // A typed mark (its font empty) or a chosen symbol (the character in its font).
  void TypeMark(const std::u16string& text);
  void ChooseSymbolMark(char32_t code, const std::u16string& font);
  const std::u16string& MarkText() const { return m_insert.customMark; }
  const std::u16string& MarkFont() const { return m_insert.symbolFont; }

  bool InsertShown() const { return m_setup.mode == TFootnoteDialogMode::Insert; }
  bool InsertEnabled() const { return InsertShown() && m_setup.inMainText; }
  bool CustomMarkShown() const { return m_setup.mode == TFootnoteDialogMode::Insert; }
  bool CustomMarkEnabled() const { return InsertEnabled(); }
  bool ApplyToShown() const { return m_setup.mode != TFootnoteDialogMode::Section; }
  bool ConvertShown() const { return m_setup.mode != TFootnoteDialogMode::Section; }
  bool ConvertEnabled() const { return m_setup.hasFootnotes || m_setup.hasEndnotes; }
  const char* ApplyCaption() const { return m_setup.mode == TFootnoteDialogMode::Section ? "OK" : "&Apply"; }
  // "&Apply" (or "OK") is the default button outside insert mode.
  bool ApplyIsDefault() const { return m_setup.mode != TFootnoteDialogMode::Insert; }
  // After a conversion "Cancel" reads "Close".
  void Converted() { m_converted = true; }
  const char* CancelCaption() const { return m_converted ? "Close" : "Cancel"; }

 private:
  TNoteOptions& CurrentOptions() { return m_kind == TNoteKindChoice::Footnote ? m_notes.footnotes : m_notes.endnotes; }

  TNoteSettings m_notes;
  TInsertNoteOptions m_insert;
  TFootnoteDialogSetup m_setup;
  TNoteKindChoice m_kind;
  bool m_converted = false;
};

// "Convert Notes": which conversions the document allows and which is chosen.
enum class TNoteConversion : uint8_t { FootnotesToEndnotes = 0, EndnotesToFootnotes = 1, Swap = 2 };

class TConvertNotesModel {
 public:
  TConvertNotesModel(bool hasFootnotes, bool hasEndnotes);
  bool Enabled(TNoteConversion conversion) const;
  TNoteConversion Chosen() const { return m_chosen; }
  void Choose(TNoteConversion conversion) {
    if (Enabled(conversion)) m_chosen = conversion;
  }

 private:
  bool m_hasFootnotes;
  bool m_hasEndnotes;
  TNoteConversion m_chosen = TNoteConversion::FootnotesToEndnotes;
};
