/*
 * Holds the working list of hyphenation patterns behind a dialog, together with its edit text and
 * selection. The patterns and their plain words are kept in two parallel lists, so an insertion,
 * removal or sort has to treat both alike. Whenever the edit text changes, Update looks for the
 * matching entry, and that selection decides what the Add and Delete buttons do. The language
 * receives the list only in PressOk.
 */
#include "proofing/CustomizeHyphModel.h"

#include <algorithm>

#include "base/FileMessage.h"
#include "base/Files.h"
#include "base/MessageBox.h"
#include "platform/FileIo.h"
#include "platform/LanguageNames.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"
#include "proofing/HyphManager.h"

namespace {

constexpr const char* kUnaddedPattern = "Are you sure that you want to close this dialog without adding the \"%s\" pattern?";

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && platform::CompareTextNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) { return platform::CompareTextNoCase(a, b) == 0; }

}  // namespace

// Blanks are dropped, soft hyphens become ordinary ones, and hyphens at the ends are cut off.
std::u16string NormalizeHyphPattern(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (c == u' ' || c == u'\t') continue;
    out += c == u'\u00AD' ? u'-' : c;
  }
  for (size_t at = out.find(u"--"); at != std::u16string::npos; at = out.find(u"--", at + 1)) out.erase(at, 1);
  const size_t first = out.find_first_not_of(u'-');
  // A text of nothing but hyphens becomes empty, which keeps Add disabled.
  if (first == std::u16string::npos) return {};
  return out.substr(first, out.find_last_not_of(u'-') - first + 1);
}

TCustomizeHyphModel::TCustomizeHyphModel(TLangHyphData& language, std::u16string_view initialText)
    : m_language(language), m_patterns(language.CustomPatterns()), m_edit(initialText) {
  // The words follow the order of the language's patterns, which must be sorted by word without
  // regard to case for the search in PressAdd to work.
  for (const std::u16string& pattern : m_patterns) m_words.push_back(HyphPatternWord(pattern));
  Update(false);
}

std::string TCustomizeHyphModel::Caption() const {
  return "Customize Hyphenation: " + platform::LanguageDisplayName(m_language.LanguageId()).value_or("");
}

void TCustomizeHyphModel::SetEditText(std::u16string_view text) {
  m_edit = text;
  Update(false);
}

void TCustomizeHyphModel::ClickEntry(size_t index) {
  if (index >= m_patterns.size()) return;
  m_edit = m_patterns[index];
  Update(true);
}

// Selects the first entry whose word begins with the word being edited, so typing "ta" finds
// "table". An empty word selects nothing.
void TCustomizeHyphModel::Update(bool fromClick) {
  const std::u16string word = HyphPatternWord(NormalizeHyphPattern(m_edit));
  m_selected.reset();
  m_scroll = false;
  if (word.empty()) return;
  for (size_t i = 0; i < m_words.size(); ++i) {
    if (!StartsWithIgnoringCase(m_words[i], word)) continue;
    m_selected = i;
    // A clicked entry is already in view, so only typing asks the list to scroll.
    m_scroll = !fromClick;
    return;
  }
}

bool TCustomizeHyphModel::SelectedIsEditWord() const {
  // Update also selects on a mere beginning; this tells a full match from that, and so Replace
  // from Add.
  return m_selected && EqualIgnoringCase(m_words[*m_selected], HyphPatternWord(NormalizeHyphPattern(m_edit)));
}

bool TCustomizeHyphModel::AddEnabled() const {
  const std::u16string pattern = NormalizeHyphPattern(m_edit);
  // The comparison is exact, so a pattern that differs only in case or hyphens can still be added.
  return !pattern.empty() && std::ranges::find(m_patterns, pattern) == m_patterns.end();
}

std::string TCustomizeHyphModel::AddCaption() const { return SelectedIsEditWord() ? "&Replace" : "&Add"; }

void TCustomizeHyphModel::PressAdd() {
  if (!AddEnabled()) return;
  const std::u16string pattern = NormalizeHyphPattern(m_edit);
  if (SelectedIsEditWord()) {
    // The stored word can stay, since it equals the new one except perhaps in case, and the order
    // is unaffected.
    m_patterns[*m_selected] = pattern;
  } else {
    const std::u16string word = HyphPatternWord(pattern);
    // After the entries of the same word: a word added twice keeps both entries.
    const auto place = std::ranges::upper_bound(m_words, word, [](const std::u16string& a, const std::u16string& b) {
      return platform::CompareTextNoCase(a, b) < 0;
    });
    // The index is taken before the insertion, which invalidates the iterator.
    const auto index = static_cast<size_t>(place - m_words.begin());
    m_words.insert(place, word);
    m_patterns.insert(m_patterns.begin() + static_cast<std::ptrdiff_t>(index), pattern);
  }
  Update(false);
}

void TCustomizeHyphModel::PressDelete() {
  if (!m_selected) return;
  const size_t index = *m_selected;
  m_words.erase(m_words.begin() + static_cast<std::ptrdiff_t>(index));
  m_patterns.erase(m_patterns.begin() + static_cast<std::ptrdiff_t>(index));
  m_selected.reset();
  if (m_patterns.empty()) {
    m_edit.clear();
    return;
  }
  // The entry that moves up is selected next, or the new last one: deleting index 3 of four
  // entries gives min(3, 2) = 2.
  const size_t next = std::min(index, m_patterns.size() - 1);
  m_edit = m_patterns[next];
  Update(true);
  // Update picks the first entry that matches, which can be an earlier one with the same word, so
  // the intended index is set again.
  m_selected = next;
}

bool TCustomizeHyphModel::LoadFromFile(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(file);
  } catch (const platform::EFileError&) {
    // A file that cannot be read leaves the current list and edit text as they were.
    ShowErrorFmtW(kMsgCannotOpenFile, file.u16string());
    return false;
  }
  std::vector<std::u16string> lines = DecodeHyphenationLines(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), m_language.LanguageId());
  std::erase_if(lines, [](const std::u16string& line) { return HyphPatternWord(line).empty(); });
  std::vector<std::pair<std::u16string, std::u16string>> entries;
  // The word is computed before the line is moved, because the move takes place only when the pair
  // is built.
  for (std::u16string& line : lines) entries.emplace_back(HyphPatternWord(line), std::move(line));
  // Sorting pairs keeps word and pattern together, and the stable sort leaves patterns of the same
  // word in file order.
  std::ranges::stable_sort(entries, [](const auto& a, const auto& b) { return platform::CompareTextNoCase(a.first, b.first) < 0; });
  m_words.clear();
  m_patterns.clear();
  for (auto& [word, pattern] : entries) {
    m_words.push_back(std::move(word));
    m_patterns.push_back(std::move(pattern));
  }
  m_edit.clear();
  Update(false);
  return true;
}

bool TCustomizeHyphModel::SaveToFile(const std::filesystem::path& file) const {
  std::u16string text;
  for (const std::u16string& pattern : m_patterns) text += pattern + u"\r\n";
  // The UTF-8 byte order mark is written only if some character lies outside ASCII.
  const bool wide = std::ranges::any_of(text, [](char16_t c) { return c > 0x7F; });
  return SaveStringToFile(file, (wide ? "\xEF\xBB\xBF" : "") + platform::Utf16ToUtf8(text));
}

std::filesystem::path TCustomizeHyphModel::ProposedFileName(const std::filesystem::path& folder) {
  std::error_code error;
  for (int n = 1;; ++n) {
    std::filesystem::path name = folder / ("Hyphenation Patterns " + std::to_string(n) + ".txt");
    // If files 1 and 2 exist, 3 is proposed. With the error code a failed check reports false
    // instead of throwing, so the loop ends there too.
    if (!std::filesystem::exists(name, error)) return name;
  }
}

bool TCustomizeHyphModel::PressOk() {
  // A pattern typed but not added would be lost, so the user is asked first. Any answer but Yes
  // keeps the dialog's list from being handed over.
  if (AddEnabled() &&
      ShowMessageBoxFmtW(kUnaddedPattern, NormalizeHyphPattern(m_edit), TMessageKind::Confirmation, kMbYes | kMbNo) !=
          kResultYes)
    return false;
  m_language.SetCustomPatterns(m_patterns);
  return true;
}
