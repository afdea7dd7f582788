/*
 * Turns the bytes of a thesaurus into one UTF-16 text and a table of offsets into it, so headwords
 * and meaning lines are handed out as views that live no longer than their TThesData. Index fills
 * the text and the table and sorts the table; Find, LowerBound and the prefix walk then rely on it
 * being in CompareNoCase order. The rest maps a language to a file path and keeps loaded thesauri
 * in one map, keyed by that path, for the rest of the run.
 */
#include "proofing/ThesData.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "base/MessageBox.h"
#include "platform/CaseMapping.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/Spellchecker.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kInvalidFile = "File \"%s\" is not a valid thesaurus file.";

// Primary language ids: Bulgarian, Czech, Danish, Dutch, English, French, German, Greek,
// Hungarian, Irish, Italian, Norwegian, Polish, Portuguese, Russian, Slovak, Slovenian, Spanish,
// Swedish, Ukrainian.
constexpr std::array<int, 20> kThesaurusLanguages = {2, 5, 6, 19, 9, 12, 7, 8, 14, 60, 16, 20, 21, 22, 25, 27, 36, 10, 29, 34};
constexpr int kEnglish = 9;
constexpr int kNorwegian = 20;

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

char16_t Fold(char16_t c) { return platform::LowerCaseUnit(c, 0); }

// Nine digits at most keep the result at 999,999,999 or below, which fits 32 bits without an
// overflow check. "12" runs 1, then 1 * 10 + 2 = 12; a sign, a blank or an empty text gives none.
std::optional<uint32_t> ParseCount(std::u16string_view digits) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  uint32_t count = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    count = count * 10 + static_cast<uint32_t>(c - u'0');
  }
  return count;
}

}  // namespace

TThesData TThesData::FromBytes(std::string_view bytes) {
  TThesData data;
  data.Index(bytes);
  return data;
}

TThesData::TThesData(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const std::exception&) {
    bytes.clear();
  }
  Index(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!m_valid) ShowErrorFmtW(kInvalidFile, path.u16string());
}

void TThesData::Index(std::string_view bytes) {
  // Returning here leaves m_valid false and the table empty.
  if (bytes.size() > 2 && !bytes.starts_with(kByteOrderMark)) return;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  m_text = platform::Utf8ToUtf16(bytes);
  const std::u16string_view text = m_text;
  const size_t end = text.size();
  size_t pos = 0;
  // Valid until a fault is met: the breaks below set it back to false, and the entries pushed
  // before them stay and are still sorted.
  m_valid = true;
  while (true) {
    while (pos < end && IsLineEnd(text[pos])) ++pos;
    if (pos >= end) break;
    const size_t bar = text.find_first_of(u"|\r\n", pos);
    // The search also stops at a line end, so a header without a bar cannot borrow the bar of a
    // later line. An empty headword (bar == pos) is a fault too.
    if (bar == std::u16string_view::npos || text[bar] != u'|' || bar == pos) {
      m_valid = false;
      break;
    }
    size_t lineEnd = bar + 1;
    while (lineEnd < end && !IsLineEnd(text[lineEnd])) ++lineEnd;
    const std::optional<uint32_t> count = ParseCount(text.substr(bar + 1, lineEnd - bar - 1));
    if (!count || *count == 0) {
      m_valid = false;
      break;
    }
    // For "hot|1\r\n(adj)|warm" the head is 0 with length 3, the count ends at 5, the meanings
    // start at 7 and end at 17.
    TEntry entry{static_cast<uint32_t>(pos), static_cast<uint32_t>(bar - pos), 0, 0, *count};
    pos = lineEnd;
    while (pos < end && IsLineEnd(text[pos])) ++pos;
    entry.meaningsStart = static_cast<uint32_t>(pos);
    // A count that reaches past the end of the text is a damaged file, not a short last entry.
    uint32_t taken = 0;
    // Empty lines are passed over and do not count as meanings; meaningsEnd moves to the end of
    // each line taken, before its line end.
    while (taken < *count && pos < end) {
      while (pos < end && !IsLineEnd(text[pos])) ++pos;
      entry.meaningsEnd = static_cast<uint32_t>(pos);
      ++taken;
      while (pos < end && IsLineEnd(text[pos])) ++pos;
    }
    if (taken < *count) {
      m_valid = false;
      break;
    }
    m_entries.push_back(entry);
  }
  // Stable, so of several headwords equal but for case the first in the file comes first, and that
  // is the one Find returns. The comparison must stay the one LowerBound uses, or the binary
  // search misses entries.
  std::ranges::stable_sort(m_entries, [&](const TEntry& a, const TEntry& b) {
    return CompareNoCase(text.substr(a.headStart, a.headLength), text.substr(b.headStart, b.headLength)) < 0;
  });
}

std::u16string_view TThesData::Headword(size_t index) const {
  const TEntry& entry = m_entries[index];
  return std::u16string_view(m_text).substr(entry.headStart, entry.headLength);
}

// Binary search for the first headword not below the word; the result is Count() when all are
// below it. Among "cat", "dog" and "fox", "cow" gives 1.
size_t TThesData::LowerBound(std::u16string_view word) const {
  const auto found = std::ranges::partition_point(m_entries, [&](const TEntry& entry) {
    return CompareNoCase(std::u16string_view(m_text).substr(entry.headStart, entry.headLength), word) < 0;
  });
  return static_cast<size_t>(found - m_entries.begin());
}

std::optional<size_t> TThesData::Find(std::u16string_view word) const {
  if (word.empty()) return std::nullopt;
  const size_t index = LowerBound(word);
  if (index < m_entries.size() && CompareNoCase(Headword(index), word) == 0) return index;
  return std::nullopt;
}

std::vector<std::u16string_view> TThesData::Meanings(size_t index) const {
  const TEntry& entry = m_entries[index];
  std::u16string_view block = std::u16string_view(m_text).substr(entry.meaningsStart, entry.meaningsEnd - entry.meaningsStart);
  std::vector<std::u16string_view> lines;
  while (!block.empty()) {
    // The last line has no line end, so npos is cut down to the size of the block.
    const size_t lineEnd = std::min(block.find_first_of(u"\r\n"), block.size());
    if (lineEnd > 0) lines.push_back(block.substr(0, lineEnd));
    size_t next = lineEnd;
    while (next < block.size() && IsLineEnd(block[next])) ++next;
    block.remove_prefix(next);
  }
  return lines;
}

int TThesData::CompareNoCase(std::u16string_view a, std::u16string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t x = Fold(a[i]);
    const char16_t y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // A text that is the beginning of another sorts before it ("car" before "cart"). This puts the
  // headwords sharing a prefix in one run that starts at LowerBound(prefix), as ForEachWithPrefix
  // needs.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool TThesData::StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

bool ThesaurusLanguageSupported(int languageId) {
  // The low ten bits hold the primary language: 1033 and 2057 both give 9.
  return std::ranges::find(kThesaurusLanguages, languageId & 0x3FF) != kThesaurusLanguages.end();
}

std::filesystem::path GetThesaurusPath(TSpellcheckManager& manager, int languageId) {
  if (!ThesaurusLanguageSupported(languageId)) return {};
  const int primary = languageId & 0x3FF;
  std::filesystem::path name;
  // English and Norwegian have one fixed file name whatever the regional variant. Other languages
  // take the name of the settings file of a spellchecker with the same language key; the last
  // match wins.
  if (primary == kEnglish) {
    name = "English (American)";
  } else if (primary == kNorwegian) {
    name = "Norwegian (Bokmal)";
  } else {
    const int key = TSpellcheckManager::LanguageKey(languageId);
    for (const std::unique_ptr<TSpellchecker>& checker : manager.Spellcheckers()) {
      if (!checker->Loaded()) checker->LoadSettings();
      if (checker->Loaded() && TSpellcheckManager::LanguageKey(checker->LanguageId()) == key)
        name = checker->SettingsPath().stem();
    }
    if (name.empty()) return {};
  }
  std::filesystem::path path = manager.DictionaryFolder() / name;
  // Appends to the file name itself, where /= would add a new path component.
  path += ".thes";
  return path;
}

namespace {

std::map<std::filesystem::path, std::unique_ptr<TThesData>>& LoadedThesauri() {
  static std::map<std::filesystem::path, std::unique_ptr<TThesData>> loaded;
  return loaded;
}

}  // namespace

const TThesData& LoadedThesaurus(const std::filesystem::path& path) {
  // The slot is created empty on the first request and then filled. A file with faults gets an
  // object too, so later requests reuse it and do not show its error again.
  std::unique_ptr<TThesData>& data = LoadedThesauri()[path];
  if (!data) data = std::make_unique<TThesData>(path);
  return *data;
}

bool ThesaurusLoaded(const std::filesystem::path& path) { return LoadedThesauri().contains(path); }
