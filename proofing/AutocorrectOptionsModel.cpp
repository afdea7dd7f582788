/*
 * Applies every change of the dialog at once to the language's options and the program's section,
 * and relies on copies taken in the constructor to undo them on Cancel. The two edit texts and the
 * selected index are kept beside the options: typing moves the selection, and selecting an item
 * fills the edits. Whether Add or Replace is possible is worked out afresh from those texts and
 * the stored list, and the same tests guard the actions themselves. Replacing the whole list, from
 * a file or by the defaults, clears the selection because the old index no longer means anything.
 */
#include "proofing/AutocorrectOptionsModel.h"

#include <QFileDialog>
#include <algorithm>

#include "base/CharClasses.h"
#include "base/FileMessage.h"
#include "base/MessageBox.h"
#include "platform/CodePage.h"
#include "platform/FileIo.h"
#include "platform/LocaleServices.h"
#include "platform/SaveFileDialog.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/StringListEditor.h"

namespace {

// Used both as the index into OptionalMessages and as the number given to ShowOptionalMessageFmtW,
// so the text and the number stay together.
constexpr int kOptMsgPendingReplacement = 35;
constexpr char kMsgRestoreDefaultPairs[] = "Do you want to restore the default \"Replace With\" pairs?";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr int kOrdinalsHelpTopic = 20200;
// Languages whose ordinals no suffix list describes.
constexpr int kLanguagesWithoutOrdinalList[] = {5, 7, 10, 11, 16, 20, 22};

// A tab parts key and replacement in a stored line and a line break parts the lines of a saved
// file, so a pair holding either would not come back as typed.
bool HasControlChar(const std::u16string& text) {
  return std::ranges::any_of(text, [](char16_t c) { return c < 0x20; });
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix, bool ignoreCase) {
  if (text.size() < prefix.size()) return false;
  const std::u16string_view head = text.substr(0, prefix.size());
  return ignoreCase ? platform::CompareTextNoCase(head, prefix) == 0 : head == prefix;
}

// Compares one UTF-16 unit at a time and ignores case, so "Teh" and "tea" share 2. The result is 0
// when either text is empty.
size_t CommonBeginning(std::u16string_view a, std::u16string_view b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && platform::CompareTextNoCase(a.substr(n, 1), b.substr(n, 1)) == 0) ++n;
  return n;
}

void SortNoCase(std::vector<std::u16string>& list) {
  std::ranges::sort(list, [](const std::u16string& a, const std::u16string& b) {
    const int order = platform::CompareTextNoCase(a, b);
    // Entries that differ only in case fall back to code unit order, which gives them a fixed
    // place: "US." sorts before "us.".
    return order != 0 ? order < 0 : a < b;
  });
}

std::vector<std::u16string> Wide(const std::vector<std::string>& list) {
  std::vector<std::u16string> wide;
  for (const std::string& item : list) wide.push_back(platform::Utf8ToUtf16(item));
  return wide;
}

std::vector<std::string> Narrow(const std::vector<std::u16string>& list) {
  std::vector<std::string> narrow;
  for (const std::u16string& item : list) narrow.push_back(platform::Utf16ToUtf8(item));
  return narrow;
}

// The file's lines: UTF-8 after a byte-order mark, else the system's 8-bit code page; "^s^" is
// how older files kept a space.
std::vector<std::u16string> DecodeListFile(const std::vector<uint8_t>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  std::u16string wide;
  if (text.starts_with(kUtf8Bom)) {
    // The three bytes of the mark are skipped, or they would become part of the first key.
    wide = platform::Utf8ToUtf16(std::string_view(text).substr(3));
  } else {
    wide = platform::DecodeCodePage(text, platform::SystemAnsiCodePage());
  }
  std::vector<std::u16string> lines;
  size_t start = 0;
  // The last line needs no line break: "a\r\nb" gives "a" and "b".
  while (start < wide.size()) {
    size_t end = wide.find(u'\n', start);
    if (end == std::u16string::npos) end = wide.size();
    std::u16string line = wide.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    // The search goes on behind the space just put in, so "a^s^b" becomes "a b" and each mark is
    // handled once.
    for (size_t at = line.find(u"^s^"); at != std::u16string::npos; at = line.find(u"^s^", at + 1))
      line.replace(at, 3, u" ");
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::optional<std::filesystem::path> AskListFileToLoad() {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::OpenFile;
  prompt.caption = "Load From File";
  prompt.choices = {"&Open", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&prompt] {
    platform::TPromptAnswer result;
    const QString chosen = QFileDialog::getOpenFileName(nullptr, QString::fromUtf8(prompt.caption), QString(),
                                                        QStringLiteral("Plain text (*.txt);;All files (*)"));
    if (!chosen.isEmpty()) {
      result.choice = 0;
      result.value = chosen.toStdString();
    }
    return result;
  });
  // Choice 0 is "&Open", which the file dialog reports only with a chosen path; an answer without
  // a path counts as cancelled too.
  if (answer.choice != 0 || answer.value.empty()) return std::nullopt;
  return std::filesystem::path(answer.value);
}

}  // namespace

bool IsValidCapSentException(const std::u16string& entry) {
  // Keeps back() and end() - 1 below valid for an empty entry. "e.g." passes all tests, while
  // "etc" fails at its last character.
  if (entry.size() < 2) return false;
  const char16_t last = entry.back();
  if (last != u'.' && last != u'!' && last != u'?') return false;
  return std::all_of(entry.begin(), entry.end() - 1,
                     [](char16_t c) { return c == u'-' || c == u'.' || !IsNonWordChar(c); });
}

// Both arguments are held by reference and must outlive the model. The copies are taken here,
// before any setter can change the originals.
TAutocorrectOptionsModel::TAutocorrectOptionsModel(TAutocorrectLangOptions& options, TAutocorrectSectionOptions& program)
    : m_options(options),
      m_program(program),
      m_savedOptions(options),
      m_savedFlags(program.flags),
      m_savedFileExtensions(program.fileExtensions) {}

bool TAutocorrectOptionsModel::Option(uint32_t bit) const { return (static_cast<uint32_t>(m_program.flags) & bit) != 0; }

void TAutocorrectOptionsModel::SetOption(uint32_t bit, bool on) {
  // A request with even one bit outside the mask is dropped whole: 0x800 is not part of 0x17FF, so
  // it can't be changed from here.
  if ((bit & kAutocorrectDialogOptionBits) != bit) return;
  uint32_t flags = static_cast<uint32_t>(m_program.flags);
  flags = on ? flags | bit : flags & ~bit;
  m_program.flags = static_cast<int32_t>(flags);
}

bool TAutocorrectOptionsModel::ReplaceQuotes() const {
  return (m_options.Flags2 & TAutocorrectLangOptions::kReplaceStraightQuotes) != 0;
}

void TAutocorrectOptionsModel::SetReplaceQuotes(bool on) {
  constexpr uint8_t bit = TAutocorrectLangOptions::kReplaceStraightQuotes;
  // The arithmetic is done in int and cut back to a byte; the other bits of Flags2 keep their
  // values.
  m_options.Flags2 = static_cast<uint8_t>(on ? m_options.Flags2 | bit : m_options.Flags2 & ~bit);
}

// Styles run from 0 to 3, and a larger number becomes 3.
void TAutocorrectOptionsModel::SetQuoteStyle(uint8_t style) { m_options.QuoteStyle = std::min<uint8_t>(style, 3); }

void TAutocorrectOptionsModel::SetReplaceText(std::u16string text) {
  if (text.size() > kMaxReplaceKeyChars) text.resize(kMaxReplaceKeyChars);
  m_replaceText = std::move(text);
  // An empty text is the beginning of every key and would select the first item, so the selection
  // stays as it is. It also stays when no key matches.
  if (m_replaceText.empty()) return;
  // The exact spelling first, then any case.
  for (const bool ignoreCase : {false, true}) {
    // The whole list is tried with exact case before case is ignored. With the keys "Adn" and
    // "adn", typing "ad" selects the second, and "AD" finds nothing exact and selects the first.
    for (int i = 0; i < ItemCount(); ++i) {
      if (StartsWith(m_options.GetReplacement(i).text, m_replaceText, ignoreCase)) {
        m_selected = i;
        return;
      }
    }
  }
}

void TAutocorrectOptionsModel::SetWithText(std::u16string text) {
  m_withText = std::move(text);
  // A text in the Replace edit has the say over the selection, so typing a replacement then moves
  // nothing.
  if (!m_replaceText.empty() || m_withText.empty()) return;
  size_t best = 0;
  for (int i = 0; i < ItemCount(); ++i) {
    const size_t common = CommonBeginning(m_options.GetReplacement(i).replacement, m_withText);
    // Only a longer match wins, so the first of equals is kept and no match leaves the selection
    // alone. For "thei", "the" scores 3 and a later "their" takes over with 4.
    if (common > best) {
      best = common;
      m_selected = i;
    }
  }
}

void TAutocorrectOptionsModel::SelectItem(int index) {
  // An index outside the list clears the selection but leaves both edits as typed.
  if (index < 0 || index >= ItemCount()) {
    m_selected = -1;
    return;
  }
  m_selected = index;
  const TReplaceText_Pair pair = m_options.GetReplacement(index);
  m_replaceText = pair.text;
  m_withText = pair.replacement;
}

TReplaceText_Pair TAutocorrectOptionsModel::ItemText(int index) const {
  TReplaceText_Pair pair = m_options.GetReplacement(index);
  // The change is made in a copy for display; the stored replacement keeps its non-breaking
  // spaces.
  std::ranges::replace(pair.replacement, u'\u00A0', u'\u00B0');
  return pair;
}

// An empty replacement is allowed, an empty key is not. As the key must be new here and must exist
// for ReplaceEnabled, the two are never true together.
bool TAutocorrectOptionsModel::AddEnabled() const {
  return !HasControlChar(m_replaceText) && !HasControlChar(m_withText) && !m_replaceText.empty() &&
         m_options.FindReplacement(m_replaceText) < 0;
}

bool TAutocorrectOptionsModel::ReplaceEnabled() const {
  if (HasControlChar(m_replaceText) || HasControlChar(m_withText) || m_replaceText.empty()) return false;
  if (m_options.FindReplacement(m_replaceText) < 0) return false;
  // Built in the stored form, key, tab, replacement, to see whether this very pair is already
  // there. With "teh" to "the" stored, typing the same pair offers nothing, while "teh" to "then"
  // can be replaced.
  const std::u16string line = m_replaceText + u'\t' + m_withText;
  return std::ranges::find(m_options.Replacements, line) == m_options.Replacements.end();
}

void TAutocorrectOptionsModel::Add() {
  if (!AddEnabled()) return;
  m_options.AddReplacement(m_replaceText, m_withText);
  // The index is looked up again instead of being taken as the last one, so the selection follows
  // the pair wherever it was put.
  m_selected = m_options.FindReplacement(m_replaceText);
}

void TAutocorrectOptionsModel::Replace() {
  if (!ReplaceEnabled()) return;
  // The key keeps its place; a key typed in another case takes the new spelling.
  m_options.RemoveReplacement(m_replaceText);
  m_options.AddReplacement(m_replaceText, m_withText);
  m_selected = m_options.FindReplacement(m_replaceText);
}

void TAutocorrectOptionsModel::Delete() {
  if (m_selected < 0) return;
  // The key comes from the selected item and not from the Replace edit, which may hold other text.
  m_options.RemoveReplacement(m_options.GetReplacement(m_selected).text);
  // The item that moves up gets selected, or the new last one: deleting index 4 of 5 items gives
  // 3. Deleting the only item gives -1, which means no selection.
  m_selected = std::min(m_selected, ItemCount() - 1);
}

void TAutocorrectOptionsModel::SetLines(const std::vector<std::u16string>& lines) {
  m_options.Replacements.clear();
  for (const std::u16string& line : lines) {
    // The first tab parts the line and later ones stay in the replacement; a line without a tab
    // becomes a key with an empty replacement.
    const size_t tab = line.find(u'\t');
    if (tab == std::u16string::npos) {
      m_options.AddReplacement(line, u"");
    } else {
      m_options.AddReplacement(std::u16string_view(line).substr(0, tab), std::u16string_view(line).substr(tab + 1));
    }
  }
  // Set here as well because an empty file clears the list without a single call of
  // AddReplacement.
  m_options.ReplacementsChanged = true;
  m_selected = -1;
}

bool TAutocorrectOptionsModel::LoadFromFile() {
  const std::optional<std::filesystem::path> path = AskListFileToLoad();
  if (!path) return false;
  try {
    // The file is read and decoded before SetLines clears anything, so a file that can't be read
    // leaves the list as it was.
    SetLines(DecodeListFile(platform::ReadWholeFile(*path)));
  } catch (const platform::EFileError& error) {
    ShowError(FormatFileMessage(kMsgErrorReadingFile, error.Path(), error.OsError()));
    return false;
  }
  return true;
}

bool TAutocorrectOptionsModel::SaveToFile(const std::string& caption) {
  platform::TSaveFileRequest request;
  request.title = "Save To File";
  request.proposed = caption + ".txt";
  request.types = {{"Plain text", ".txt"}};
  const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
  if (!choice) return false;
  std::string text;
  for (const std::u16string& line : m_options.Replacements) text += platform::Utf16ToUtf8(line) + "\r\n";
  // DecodeListFile takes a file without the mark for the system's code page, so text beyond ASCII
  // needs the mark to be read back as UTF-8.
  if (std::ranges::any_of(text, [](char c) { return static_cast<uint8_t>(c) > 0x7F; })) text.insert(0, kUtf8Bom);
  try {
    platform::WriteFileAtomically(choice->path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  } catch (const platform::EFileError& error) {
    ShowError(FormatFileMessage(kMsgErrorWritingFile, error.Path(), error.OsError()));
    return false;
  }
  return true;
}

bool TAutocorrectOptionsModel::RestoreDefault() {
  if (ShowMessageBox(kMsgRestoreDefaultPairs, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return false;
  // Cancel can still bring the former list back from m_savedOptions.
  m_options.RestoreDefaultReplacements();
  m_selected = -1;
  return true;
}

bool TAutocorrectOptionsModel::EditCapSentExceptions() {
  if (!EditStringList({"AutoCorrect Exceptions", "Do&n't capitalize after:", 0, IsValidCapSentException},
                      m_options.CapSentExceptions))
    return false;
  SortNoCase(m_options.CapSentExceptions);
  return true;
}

bool TAutocorrectOptionsModel::EditOtherExceptions() {
  if (!EditStringList({"AutoCorrect Exceptions", "Do&n't correct:", 0, {}}, m_options.OtherExceptions)) return false;
  SortNoCase(m_options.OtherExceptions);
  return true;
}

bool TAutocorrectOptionsModel::EditOrdinals() {
  // The editor works on UTF-16 copies, so the stored UTF-8 list is replaced only after OK.
  std::vector<std::u16string> ordinals = Wide(m_options.Ordinals);
  if (!EditStringList({"AutoCorrect Ordinals", "&Superscript ordinals terminated with:", kOrdinalsHelpTopic, {}}, ordinals))
    return false;
  m_options.Ordinals = Narrow(ordinals);
  // The new list has whatever order the editor left, so it may no longer count as sorted.
  m_options.OrdinalsSorted = false;
  return true;
}

bool TAutocorrectOptionsModel::EditFileExtensions() {
  std::vector<std::u16string> extensions = Wide(m_program.fileExtensions);
  // Extensions are entered without the dot: "txt" is accepted, ".txt" is not. The test for empty
  // comes first because front() needs a character.
  const auto accepts = [](const std::u16string& entry) { return !entry.empty() && entry.front() != u'.'; };
  if (!EditStringList({"Supported File Extensions", "File e&xtensions:", 0, accepts}, extensions)) return false;
  m_program.fileExtensions = Narrow(extensions);
  return true;
}

bool TAutocorrectOptionsModel::OrdinalsButtonVisible() const {
  return m_options.OrdinalsStored && std::ranges::find(kLanguagesWithoutOrdinalList, m_options.LangId) ==
                                         std::end(kLanguagesWithoutOrdinalList);
}

bool TAutocorrectOptionsModel::ConfirmOk() const {
  // A typed pair counts as pending exactly when Add would take it; otherwise OK goes through
  // without a question.
  if (!AddEnabled()) return true;
  return ShowOptionalMessageFmtW(OptionalMessages[kOptMsgPendingReplacement].text, m_replaceText,
                                 TMessageKind::Confirmation, kOptMsgPendingReplacement) == kResultYes;
}

// The options already hold the edits, so all that is left is to reopen the spell checkers.
void TAutocorrectOptionsModel::Accept() { SpellcheckManager().ReopenSpellcheckers(); }

void TAutocorrectOptionsModel::Cancel() {
  // Assigns through the references, so the caller's own objects get the old values back.
  m_options = m_savedOptions;
  m_program.flags = m_savedFlags;
  m_program.fileExtensions = m_savedFileExtensions;
}
