/*
 * Finds hyphenation points by looking a word up in the user's sorted custom list and, failing
 * that, by overlaying numbered letter patterns on it. The manager creates a language's data at the
 * first request, choosing the pattern file through the language's spell checker, and keeps it in a
 * list that later requests search. File bytes are decoded, split into lines and stripped of
 * headers, then indexed by first letter for matching. Where custom lists are read from depends on
 * the settings version that last ran, while saving uses one form, so stored lists have to be
 * loaded before they are written.
 */
#include "proofing/HyphManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/Folders.h"
#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/SettingsStorage.h"
#include "base/ShellServices.h"
#include "platform/CodePage.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"
#include "proofing/ProofingModules.h"
#include "proofing/SpellcheckManager.h"

namespace {

constexpr std::string_view kSection = "Hyphenation";
constexpr std::u16string_view kListSeparator = u"||";
constexpr const char* kUnsupported = "Sorry but the hyphenation module currently doesn't support the \"%s\" language.";
// Settings versions whose custom lists are kept under other keys.
constexpr int32_t kLastSubsectionVersion = 40200003;
constexpr int32_t kLastPrimaryKeyVersion = 40304999;
// Create skips a larger file as if there were none, so the language is left without patterns.
constexpr size_t kMaxPatternFileBytes = 64 * 1024 * 1024;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The top bits of the lead byte give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
// continuation byte in the lead position gives length 0 and fails, as does a sequence cut off by
// the end of the text.
bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// Text without a byte order mark is UTF-8 when it is valid UTF-8, else of the language's code page.
std::u16string DecodeListText(std::string_view bytes, int languageId) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return platform::Utf8ToUtf16(bytes.substr(3));
  // Pure ASCII passes this test too, so the code page matters only for text with bytes from 0x80
  // up that do not form UTF-8.
  if (IsValidUtf8(bytes)) return platform::Utf8ToUtf16(bytes);
  return platform::DecodeCodePage(bytes, platform::AnsiCodePageForLanguage(languageId));
}

// Lines end with CR LF, LF, CR or LF CR.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // A second, different line-end character belongs to the same break, while a repeated one
    // starts an empty line: "a\r\nb" gives two lines, "a\n\nb" gives three.
    if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != text[i]) ++i;
    start = i + 1;
  }
  // Text that ends with a break gets no extra empty line.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::u16string> SplitList(std::u16string_view text) {
  std::vector<std::u16string> items;
  // Without this test the final append would turn an empty text into a list of one empty item.
  if (text.empty()) return items;
  size_t start = 0;
  for (size_t at = text.find(kListSeparator); at != std::u16string_view::npos; at = text.find(kListSeparator, start)) {
    items.emplace_back(text.substr(start, at - start));
    start = at + kListSeparator.size();
  }
  items.emplace_back(text.substr(start));
  return items;
}

// The decimal number that starts one character after the key; 2 when there is none.
int32_t HeaderValue(std::u16string_view line, size_t keyLength) {
  // The character after the key is skipped whatever it is: in "LEFTHYPHENMIN 3" the key takes
  // indexes 0 to 12, the space 13, and the digit is read at 14.
  if (line.size() <= keyLength + 1 || !IsDigit(line[keyLength + 1])) return 2;
  int32_t value = 0;
  // The bound on value stops after at most four significant digits, so a long number cannot
  // overflow; the result is 9999 at most.
  for (size_t i = keyLength + 1; i < line.size() && IsDigit(line[i]) && value < 1000; ++i) value = value * 10 + (line[i] - u'0');
  return value;
}

bool LessIgnoringCase(const std::u16string& a, const std::u16string& b) { return platform::CompareTextNoCase(a, b) < 0; }


// The places where a custom list of the language may lie in the store read at start.
struct TListPlace {
  std::string section;
  std::string key;  // empty: the old subsection's numbered texts
};
// StoredLastRunVer selects one of three forms. For language 1033 (primary 9) they are the section
// "Hyphenation\9" with numbered texts, the key "9" in "Hyphenation", and the key "1033" there. A
// version of 0 falls through to the last form.
TListPlace CustomListPlace(int languageId) {
  const int primary = languageId & 0x3FF;
  if (StoredLastRunVer != 0 && StoredLastRunVer <= kLastSubsectionVersion)
    return {std::string(kSection) + "\\" + std::to_string(primary), {}};
  if (StoredLastRunVer > kLastSubsectionVersion && StoredLastRunVer <= kLastPrimaryKeyVersion)
    return {std::string(kSection), std::to_string(primary)};
  return {std::string(kSection), std::to_string(languageId)};
}

bool HasStoredList(TSettingsStorage& store, int languageId) {
  const TListPlace place = CustomListPlace(languageId);
  // In the oldest form the section's existence is enough, even when it holds no entries.
  if (place.key.empty()) return store.SectionExists(place.section);
  if (!store.SectionExists(place.section)) return false;
  store.OpenSection(place.section);
  return !store.ReadStringOrEmpty(place.key).empty();
}

}  // namespace

std::vector<int32_t> MatchHyphPattern(std::u16string_view letters, std::u16string_view dotted) {
  std::vector<int32_t> places;
  const size_t n = letters.size();
  const size_t m = dotted.size();
  // With m >= n ensured here, the unsigned m - n below cannot wrap.
  if (n == 0 || m < n) return places;
  // The place is 1-based, hence the -1 in the index. Callers must keep place - 1 + count within
  // the dotted word, as nothing is checked here.
  const auto matchesAt = [&](size_t place, size_t count) {
    for (size_t k = 0; k < count; ++k)
      if (letters[k] != u'?' && letters[k] != dotted[place - 1 + k]) return false;
    return true;
  };
  if (letters.front() == u'.') {
    if (matchesAt(1, n)) places.push_back(1);
    return places;
  }
  // For "ing." in ".king." m is 6 and n is 4, so the only place tried is 3, and the three letters
  // before the pattern's "." are compared.
  if (letters.back() == u'.') {
    // The final "." stands over the word's final ".".
    if (matchesAt(m - n + 1, n - 1)) places.push_back(static_cast<int32_t>(m - n + 1));
    return places;
  }
  // Stopping at 2 keeps unanchored patterns off the word's leading "."; it also ends the unsigned
  // countdown before it could pass zero.
  for (size_t place = m - n + 1; place >= 2; --place)
    if (matchesAt(place, n)) places.push_back(static_cast<int32_t>(place));
  return places;
}

std::u16string HyphPatternWord(std::u16string_view pattern) {
  std::u16string word;
  std::ranges::copy_if(pattern, std::back_inserter(word), [](char16_t c) { return c != u'-'; });
  return word;
}

std::vector<std::u16string> DecodeHyphenationLines(std::string_view bytes, int languageId) {
  return SplitLines(DecodeListText(bytes, languageId));
}

TLangHyphData::TLangHyphData(int languageId) : m_languageId(languageId) {}

void TLangHyphData::Create(const std::filesystem::path& patternFile, TPatternFileLayout layout, TSettingsStorage* store) {
  if (!patternFile.empty()) {
    std::error_code error;
    const auto size = std::filesystem::file_size(patternFile, error);
    std::ifstream in(patternFile, std::ios::binary);
    // A file that is missing, unreadable or too large only skips the patterns; the custom list is
    // still read below.
    if (!error && size <= kMaxPatternFileBytes && in) {
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LoadPatterns(bytes, layout);
    }
  }
  if (store) ReadCustomList(*store);
}

void TLangHyphData::LoadPatterns(std::string_view bytes, TPatternFileLayout layout) {
  m_leftMin = m_rightMin = 2;
  m_patternLines = SplitLines(DecodeListText(bytes, m_languageId));
  m_patternLetters.clear();
  // The charset name is dropped without being used, since decoding has already gone by the bytes
  // themselves. The line is emptied, not erased.
  if (layout == TPatternFileLayout::Debian && !m_patternLines.empty()) m_patternLines.front().clear();  // its charset
  // From the last line to the first, so that the first occurrence of a key wins.
  for (auto line = m_patternLines.rbegin(); line != m_patternLines.rend(); ++line) {
    // Header lines are emptied once read, so that their letters do not become patterns in the pass
    // below.
    if (line->starts_with(u"RIGHTHYPHENMIN")) {
      m_rightMin = HeaderValue(*line, 14);
      line->clear();
    } else if (line->starts_with(u"LEFTHYPHENMIN")) {
      m_leftMin = HeaderValue(*line, 13);
      line->clear();
    } else if (layout == TPatternFileLayout::Debian &&
               (line->starts_with(u"COMPOUND") || line->starts_with(u"NEXTLEVEL"))) {
      line->clear();
    }
  }
  // Emptied lines still add an entry to m_patternLetters, which keeps both vectors parallel; the
  // matcher uses one index for the two.
  for (std::u16string& line : m_patternLines) {
    if (line.starts_with(u'#') || line.starts_with(u'%')) line.clear();
    // Only the part before a "/" counts as the pattern.
    if (const size_t cut = line.find(u'/'); cut != std::u16string::npos) line.resize(cut);
    std::u16string letters;
    std::ranges::copy_if(line, std::back_inserter(letters), [](char16_t c) { return !IsDigit(c); });
    m_patternLetters.push_back(std::move(letters));
  }
  // The index is rebuilt from nothing because its numbers refer to the lines just replaced. Lines
  // without letters are left out: they have no first character to file them under.
  m_patternsByFirst.clear();
  for (size_t i = 0; i < m_patternLetters.size(); ++i)
    if (!m_patternLines[i].empty() && !m_patternLetters[i].empty())
      m_patternsByFirst[m_patternLetters[i].front()].push_back(static_cast<uint32_t>(i));
}

void TLangHyphData::ReadCustomList(TSettingsStorage& store) {
  const TListPlace place = CustomListPlace(m_languageId);
  std::u16string text;
  if (place.key.empty()) {
    // A missing section leaves the current custom patterns untouched, whereas an empty text
    // further down replaces them with none.
    if (!store.SectionExists(place.section)) return;
    store.OpenSection(place.section);
    // The default of -1 makes the loop run zero times when there is no count.
    const int32_t count = store.ReadInteger("Count", -1);
    std::string joined;
    for (int32_t i = 0; i < count && i < 100000; ++i) {
      // The numbered texts are joined with the same separator the newer form stores, so one
      // SplitList call serves both.
      if (i > 0) joined += "||";
      joined += store.ReadStringOrEmpty(std::to_string(i));
    }
    // These old texts are bytes in the language's code page; the newer form is read as wide text
    // and needs no decoding.
    text = platform::DecodeCodePage(joined, platform::AnsiCodePageForLanguage(m_languageId));
  } else {
    if (!store.SectionExists(place.section)) return;
    store.OpenSection(place.section);
    text = store.ReadWideStringOrEmpty(place.key);
  }
  SetCustomPatterns(SplitList(text));
}

// Sorts the patterns by their hyphenless words, which the binary search in GetHyphenPositions
// depends on, and drops empty ones. The argument must not be this object's own CustomPatterns(),
// because that list is cleared before the patterns are copied from it.
void TLangHyphData::SetCustomPatterns(const std::vector<std::u16string>& patterns) {
  std::vector<std::pair<std::u16string, size_t>> words;
  for (size_t i = 0; i < patterns.size(); ++i)
    if (!patterns[i].empty()) words.emplace_back(HyphPatternWord(patterns[i]), i);
  // Stability matters for duplicates: of two patterns for the same word the one given first stays
  // first, and the lookup finds that one.
  std::ranges::stable_sort(words, [](const auto& a, const auto& b) { return LessIgnoringCase(a.first, b.first); });
  m_customWords.clear();
  m_customPatterns.clear();
  for (auto& [word, index] : words) {
    m_customWords.push_back(std::move(word));
    m_customPatterns.push_back(patterns[index]);
  }
}

std::u16string TLangHyphData::HyphenateWord(std::u16string_view word) const {
  const auto n = static_cast<int32_t>(word.size());
  std::u16string result(word);
  // A word shorter than both minimums together has no permitted split point, so no matching is
  // done.
  if (n < m_leftMin + m_rightMin) return result;
  std::u16string dotted = u".";
  dotted += word;
  dotted += u'.';
  // values[p] belongs to the gap before the character at 1-based position p of the dotted word.
  std::vector<int> values(static_cast<size_t>(n) + 3, -1);
  // Only patterns that begin with a letter of the word can match it; every order gives the same
  // maximum values.
  std::u16string firsts = dotted + u'?';
  // Duplicates are removed so that a letter occurring twice in the word does not add its patterns
  // twice.
  std::ranges::sort(firsts);
  firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
  std::vector<uint32_t> candidates;
  for (const char16_t first : firsts)
    if (const auto bucket = m_patternsByFirst.find(first); bucket != m_patternsByFirst.end())
      candidates.insert(candidates.end(), bucket->second.begin(), bucket->second.end());
  for (const uint32_t i : candidates) {
    const std::u16string& line = m_patternLines[i];
    // One pattern may match at several places, and its digits are then applied at each.
    for (const int32_t place : MatchHyphPattern(m_patternLetters[i], dotted)) {
      int32_t letters = 0;
      for (const char16_t c : line) {
        if (!IsDigit(c)) {
          ++letters;
          continue;
        }
        // A digit belongs to the gap after the letters counted so far. Pattern "a1b" matches
        // ".cab." at place 3; its digit follows one letter, so it lands at 4, the gap before "b".
        const auto at = static_cast<size_t>(place + letters);
        // A digit after a pattern's final "." can point one past the array, so the bound is
        // needed. Where patterns disagree on a gap, the highest digit wins.
        if (at < values.size()) values[at] = std::max(values[at], c - u'0');
      }
    }
  }
  // Odd values allow a split and even ones forbid it. Position p is index p - 2 in the plain word,
  // so with both minimums 2 a five-letter word is tested at p = 5 and 4, that is before indexes 3
  // and 2. Going backwards keeps earlier indexes valid while hyphens are inserted.
  for (int32_t p = n + 2 - m_rightMin; p >= m_leftMin + 2; --p)
    if (values[static_cast<size_t>(p)] > 0 && values[static_cast<size_t>(p)] % 2 == 1)
      result.insert(static_cast<size_t>(p) - 2, 1, u'-');
  return result;
}

std::vector<int32_t> TLangHyphData::GetHyphenPositions(std::u16string_view word) const {
  const std::u16string lower = platform::LowerCaseText(word);
  std::u16string result;
  const auto found = std::ranges::lower_bound(m_customWords, lower, LessIgnoringCase);
  // The search yields the first word not less than the wanted one, so equality still has to be
  // tested. A custom pattern is taken as it stands: the left and right minimums do not apply to
  // it.
  if (found != m_customWords.end() && platform::CompareTextNoCase(*found, lower) == 0)
    result = m_customPatterns[static_cast<size_t>(found - m_customWords.begin())];
  else
    result = HyphenateWord(lower);
  std::vector<int32_t> positions;
  // Hyphens are not counted as letters, so "com-bi-na-tion" gives 3, 5 and 7, and a custom pattern
  // without hyphens gives no positions.
  int32_t letters = 0;
  for (const char16_t c : result) {
    if (c == u'-') positions.push_back(letters);
    else ++letters;
  }
  return positions;
}

THyphManager::THyphManager(std::filesystem::path dictionaryFolder, std::filesystem::path debianHyphenFolder)
    : m_dictionaryFolder(std::move(dictionaryFolder)), m_debianHyphenFolder(std::move(debianHyphenFolder)) {}

// Searches the loaded languages by key and builds the data on a miss. The returned reference
// survives later additions, because the vector holds pointers and not the objects.
TLangHyphData& THyphManager::FindLanguageData(int languageId) {
  const int key = TSpellcheckManager::LanguageKey(languageId);
  for (auto it = m_languages.rbegin(); it != m_languages.rend(); ++it)
    if ((*it)->LanguageId() == key) return **it;
  auto data = std::make_unique<TLangHyphData>(key);
  std::filesystem::path file;
  TPatternFileLayout layout = TPatternFileLayout::Own;
  if (FindProofingLanguageIndex(key) < 0) {
    QueueMessageBox(FormatOneArgument(kUnsupported, GetLanguageName(key)), TMessageKind::Information, kMbOk, 0);
  } else {
    std::error_code error;
    if (TSpellchecker* checker = SpellcheckManager().GetSpellchecker(key, false)) {
      std::filesystem::path own = checker->SettingsPath();
      own.replace_extension(".hyph");
      const std::filesystem::path debian =
          m_debianHyphenFolder / ("hyph_" + checker->SettingsPath().stem().string() + ".dic");
      // The program's own pattern file takes precedence over Debian's.
      if (std::filesystem::is_regular_file(own, error)) file = own;
      else if (!m_debianHyphenFolder.empty() && std::filesystem::is_regular_file(debian, error)) {
        file = debian;
        layout = TPatternFileLayout::Debian;
      }
    }
    if (file.empty()) ProofingOfferQueue().Queue(key);
  }
  data->Create(file, layout, Store());
  // The data is kept even when no file was found, so the message or the download offer for a
  // language is queued once and not at every word.
  m_languages.push_back(std::move(data));
  return *m_languages.back();
}

void THyphManager::SaveToSettings(TSettingsStorage& target) {
  if (TSettingsStorage* store = Store()) {
    const bool suppressed = MessageBoxesSuppressed;
    // Loading an unsupported language queues a message, which would be out of place while saving.
    // The former setting is put back after the loop.
    MessageBoxesSuppressed = true;
    for (int primary = 0; primary <= 146; ++primary) {
      std::vector<int> sublanguages = {1};
      if (primary == 9 || primary == 20 || primary == 22) sublanguages.push_back(2);
      if (primary == 26) sublanguages.insert(sublanguages.end(), {2, 3});
      for (const int sublanguage : sublanguages) {
        // The sublanguage sits above the low ten bits: 9 + 1024 * 1 is 1033, and 9 + 1024 * 2 is
        // 2057.
        const int language = primary + 1024 * sublanguage;
        // Loading is wanted for its side effect: the language joins m_languages, and the loop
        // below writes its list.
        if (HasStoredList(*store, language)) (void)FindLanguageData(language);
      }
    }
    MessageBoxesSuppressed = suppressed;
  }
  target.OpenSection(kSection);
  for (const std::unique_ptr<TLangHyphData>& data : m_languages) {
    if (data->CustomPatterns().empty()) continue;
    std::u16string joined;
    for (const std::u16string& pattern : data->CustomPatterns()) {
      if (!joined.empty()) joined += kListSeparator;
      joined += pattern;
    }
    // The full language number is the key, the form CustomListPlace falls back to for versions
    // after the two old ranges.
    target.WriteWideString(std::to_string(data->LanguageId()), joined);
  }
}

TSettingsStorage* THyphManager::Store() const { return m_store ? m_store : ShellServices().SettingsStore(); }

// The first question about a language loads its data, with the file reading and queued messages
// that can bring.
bool THyphManager::HasLanguageData(int32_t language) { return FindLanguageData(language).HasData(); }

std::vector<int32_t> THyphManager::GetHyphenPositions(int32_t language, std::u16string_view word) {
  return FindLanguageData(language).GetHyphenPositions(word);
}

THyphManager& HyphManager() {
  static THyphManager manager(GetProgramFolder(TProgramFolderKind::Spellcheck), "/usr/share/hyphen");
  return manager;
}
