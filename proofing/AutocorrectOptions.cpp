/*
 * Holds one language's AutoCorrect options and answers the rules' questions: whether a word is an
 * exception, what replaces a typed text, where an ordinal's suffix begins. The constructor merges
 * the program's lists with the user's stored additions and removals, and Save compares the result
 * with the same defaults and writes the differences, so both sides must agree on the defaults.
 * Exceptions and replacements stay in the case-blind order that the binary searches rely on. A
 * change to the replacements must also refresh the longest key length, and ordinals are sorted at
 * the first match.
 */
#include "proofing/AutocorrectOptions.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/CharClasses.h"
#include "base/SettingsStorage.h"
#include "base/TextFormat.h"
#include "base/WordLists.h"
#include "document/ops/EditingHooks.h"
#include "platform/CaseMapping.h"
#include "platform/LocaleServices.h"
#include "platform/UserLocale.h"
#include "platform/Utf.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/Ligatures.h"
#include "resources/Resources.h"

namespace {

constexpr int kGerman = 7;
constexpr int kEnglish = 9;
constexpr int kSpanish = 10;
constexpr int kFrench = 12;
constexpr int kFrenchCanadianUser = 0x0C0C;
// Stores older than these versions hold 8-bit list texts and hex-coded replacements.
constexpr int32_t kUtf8ListsVersion = 40200000;
constexpr int32_t kPlainReplacementsVersion = 40201002;
constexpr uint32_t kDefaultFlags = 0x7FFFFFFF;
// Equals the general default except for the bit of value 2, which is off.
constexpr uint32_t kFrenchDefaultFlags = 0x7FFFFFFD;
constexpr uint8_t kDefaultFlags2 = 0x1F;

// A zipped list is also front-coded, so it has to be expanded after loading; a plain one is read
// line by line.
enum class TListStorage { Plain, Zipped };
// Ties a list's settings key to its built-in resource. The user's added lines are stored under the
// key and the removed ones under the key with "_Rmv" after it.
struct TListKind {
  const char* key;
  const char* resource;  // with the primary language id
  TListStorage storage;
  bool replacements;
};
constexpr TListKind kCapSentList{"CapSentEx", "CapSentEx_%d", TListStorage::Zipped, false};
constexpr TListKind kOtherList{"OtherEx", "OtherEx_%d", TListStorage::Plain, false};
constexpr TListKind kReplacementList{"RplcTxt", "RplcTxt_%d", TListStorage::Zipped, true};

struct TLanguageRules {
  int language;
  std::vector<std::string> captions;
};
// The place in this array becomes LangRuleIndex, French 0 and Spanish 1, so reordering the rows
// changes the index that the options report.
const std::array<TLanguageRules, 2>& LanguageRules() {
  static const std::array<TLanguageRules, 2> rules = {{
      {kFrench,
       {"Replace \"ae\" with \"\xC3\xA6\", \"oe\" with \"\xC5\x93\"", "Separate thousands with spaces",
        "Accept unaccented UPPERCASE characters (EDITION)"}},
      {kSpanish,
       {"Replace \"a\" and \"o\" in ordinals with \"\xC2\xAA\" and \"\xC2\xBA\" (\"1o\" >> \"1\xC2\xBA\")",
        "Replace ! and ? at the beginning of sentences with \xC2\xA1 and \xC2\xBF"}},
  }};
  return rules;
}

// With "OtherEx_%d" and 7 the name is "OtherEx_7". A result over 31 characters would be cut by the
// buffer.
std::string WithLanguage(const char* pattern, int language) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, language);
  return name;
}

// Case-blind in the user's locale; texts that differ only in case still have a fixed order.
bool LessNoCase(std::u16string_view a, std::u16string_view b) {
  // The case-blind result decides first, so texts that differ only in case lie side by side and a
  // case-blind binary search can find them.
  const int order = platform::CompareTextNoCase(a, b);
  return order != 0 ? order < 0 : a < b;
}

// A replacement line's key is its text with the TAB, so that no key matches a longer one.
std::u16string_view ReplacementKey(std::u16string_view line) {
  // A line without a TAB is its own key as a whole.
  const size_t tab = line.find(u'\t');
  return tab == std::u16string_view::npos ? line : line.substr(0, tab + 1);
}
// Lines with the same key are ordered by their full text, which gives a fixed result when a list
// holds two replacements for one key.
bool LessByKey(std::u16string_view a, std::u16string_view b) {
  const int order = platform::CompareTextNoCase(ReplacementKey(a), ReplacementKey(b));
  return order != 0 ? order < 0 : a < b;
}

// The order must fit the search that follows: FindReplacement compares keys with their TAB,
// IsCapSentException whole lines. A list sorted the other way could hide entries from its search.
void SortList(std::vector<std::u16string>& list, bool replacements) {
  if (replacements) {
    std::ranges::sort(list, LessByKey);
  } else {
    std::ranges::sort(list, LessNoCase);
  }
}

// An exact comparison, unlike the sorting: a line that differs from another only in case counts as
// a different line when lists are loaded or saved.
bool Contains(const std::vector<std::u16string>& list, std::u16string_view line) {
  return std::ranges::find(list, line) != list.end();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // does not loop. The searched text must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A stored list text as UTF-8 lines: 8-bit texts of old stores converted, "^s^" a space and
// "||" a line break.
std::string StoredText(TSettingsStorage& store, const std::string& section, const std::string& key,
                       int codePageLanguage) {
  store.OpenSection(section);
  std::string text = store.ReadString(key, "");
  if (text.empty()) {
    // Old stores split long texts into sections of numbered parts below the language's section.
    store.PushPath(section + "\\");
    text = store.ReadLongString(key, "");
    store.PopPath();
  }
  // The bytes are converted before the markers are expanded, so both the old and the new texts go
  // through the same replacements as UTF-8.
  if (SettingsVersion < kUtf8ListsVersion)
    text = platform::Utf16ToUtf8(TLanguageCodePage::ForLanguage(codePageLanguage).Decode(text));
  ReplaceAll(text, "^s^", " ");
  ReplaceAll(text, "||", "\n");
  return text;
}

// Gives -1 for anything but a hex digit, which the decoder takes as a sign to leave the line
// alone.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Old stores wrote replacements that 8-bit text could not hold as "^_#U" and four hex digits
// per UTF-16 unit.
void DecodeHexReplacement(std::u16string& line) {
  const size_t tab = line.find(u'\t');
  if (tab == std::u16string::npos || line.compare(tab + 1, 4, u"^_#U") != 0) return;
  std::u16string replacement;
  // Starts behind the TAB and the four characters of the mark. A character beyond U+FFFF takes
  // eight digits, one group of four for each surrogate; fewer than four digits at the end are
  // dropped.
  for (size_t i = tab + 5; i + 4 <= line.size(); i += 4) {
    int unit = 0;
    for (size_t j = i; j < i + 4; ++j) {
      const int digit = HexValue(line[j]);
      // The line is assigned only after the loop, so a bad digit leaves it exactly as stored.
      if (digit < 0) return;
      unit = unit * 16 + digit;
    }
    replacement.push_back(static_cast<char16_t>(unit));
  }
  line = line.substr(0, tab + 1) + replacement;
}

std::vector<std::u16string> StoredLines(std::string_view text, bool replacements) {
  std::vector<std::u16string> lines;
  for (const std::string& line : SplitTextLines(text)) {
    // A line that begins with a TAB has an empty key and could match nothing, so it is dropped
    // together with the empty ones.
    if (line.empty() || line.front() == '\t') continue;
    std::u16string wide = platform::Utf8ToUtf16(line);
    if (replacements && SettingsVersion < kPlainReplacementsVersion) DecodeHexReplacement(wide);
    lines.push_back(std::move(wide));
  }
  return lines;
}

// The program's list of the kind for the language; the default replacements when it has none.
std::vector<std::u16string> BuiltInLines(const TListKind& kind, int language) {
  std::string name = WithLanguage(kind.resource, language);
  // Only replacements have a fallback; the exception lists ask for the language's own resource
  // alone.
  if (kind.replacements && !HasResource("TXT", name)) name = "RplcTxt_Def";
  std::vector<std::string> lines;
  if (kind.storage == TListStorage::Zipped) {
    LoadFromZippedTxtResource(lines, name);
    ExpandFrontCoding(lines);  // by bytes, before the text becomes UTF-16
  } else {
    LoadFromTxtResource(lines, name);
  }
  std::vector<std::u16string> wide;
  for (const std::string& line : lines) {
    // The same filter as for stored lines, so the comparisons between the two lists see the same
    // kind of text.
    if (!line.empty() && line.front() != '\t') wide.push_back(platform::Utf8ToUtf16(line));
  }
  return wide;
}

// The user's lines, then every built-in line the user neither removed nor has already.
std::vector<std::u16string> LoadList(TSettingsStorage& store, const TListKind& kind, int language,
                                     int codePageLanguage) {
  const std::string section = TAutocorrectLangOptions::SectionName(language);
  std::vector<std::u16string> list =
      StoredLines(StoredText(store, section, kind.key, codePageLanguage), kind.replacements);
  const std::vector<std::u16string> removed =
      StoredLines(StoredText(store, section, std::string(kind.key) + "_Rmv", codePageLanguage), kind.replacements);
  // Built-in lines are appended behind the user's, so the check for duplicates needs to look only
  // at this first part. The iterators are taken anew on each round because push_back may move the
  // vector.
  const size_t userLines = list.size();
  for (std::u16string& line : BuiltInLines(kind, language)) {
    if (Contains(removed, line) || std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(userLines), line) !=
                                       list.begin() + static_cast<std::ptrdiff_t>(userLines))
      continue;
    list.push_back(std::move(line));
  }
  // Sorting waits until the end, because the loop relies on the user's lines standing first.
  SortList(list, kind.replacements);
  return list;
}

std::string JoinLines(const std::vector<std::u16string>& lines) {
  std::string text;
  for (const std::u16string& line : lines) {
    // The separator is the one StoredText turns back into a line break.
    if (!text.empty()) text += "||";
    text += platform::Utf16ToUtf8(line);
  }
  return text;
}

void SaveList(TSettingsStorage& target, const TListKind& kind, int language, const std::vector<std::u16string>& list) {
  // A changed replacement is saved as two differences. If the built-in line maps a key to A and
  // the user chose B, the line with B is written as added and the one with A as removed; at the
  // next load the removal keeps A from coming back beside B.
  const std::vector<std::u16string> builtIn = BuiltInLines(kind, language);
  std::vector<std::u16string> added;
  std::vector<std::u16string> removed;
  for (const std::u16string& line : list) {
    if (!Contains(builtIn, line)) added.push_back(line);
  }
  for (const std::u16string& line : builtIn) {
    if (!Contains(list, line)) removed.push_back(line);
  }
  // A list equal to the built-in one writes neither key, and their absence reads as the default.
  if (!added.empty()) target.WriteString(kind.key, JoinLines(added));
  if (!removed.empty()) target.WriteString(std::string(kind.key) + "_Rmv", JoinLines(removed));
}

// What a stored "SL" or "SR" text may name: punctuation, no control character, blank or '"'.
bool IsStoredSetChar(char16_t c) {
  return c >= 0x20 && !WhitespaceSet().Contains(c) && c != u'"';
}

void ToggleIn(std::u16string& set, char16_t c) {
  // The set must be sorted, and it stays so: a present character is taken out, a missing one goes
  // in at its place.
  const auto at = std::ranges::lower_bound(set, c);
  if (at != set.end() && *at == c) {
    set.erase(at);
  } else {
    set.insert(at, c);
  }
}

// Duplicates go as well, so that one toggle is enough to take a character out of the set.
std::u16string Sorted(std::u16string set) {
  std::ranges::sort(set);
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

std::u16string Without(std::u16string set, std::u16string_view removed) {
  // The remaining characters keep their order, so a sorted set stays sorted.
  std::erase_if(set, [&](char16_t c) { return removed.find(c) != std::u16string_view::npos; });
  return set;
}

// Default characters the set lacks, then characters it has beyond the default.
std::string SetDifference(const std::u16string& defaults, const std::u16string& current) {
  // The inverse of the toggling in ReadCharacterSets. With the default "([" and the current set
  // "(<" the difference is "[<"; toggling those two in the default removes the bracket, adds the
  // sign and gives "(<" again.
  std::u16string difference;
  for (const char16_t c : defaults) {
    if (current.find(c) == std::u16string::npos && IsStoredSetChar(c)) difference.push_back(c);
  }
  for (const char16_t c : current) {
    if (defaults.find(c) == std::u16string::npos && IsStoredSetChar(c)) difference.push_back(c);
  }
  return platform::Utf16ToUtf8(difference);
}

// Knows capitals only, so callers convert the character to upper case first.
bool IsRomanLetter(char16_t c) {
  switch (c) {
    case u'C': case u'D': case u'I': case u'L': case u'M': case u'V': case u'X': return true;
    default: return false;
  }
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

struct TOrdinalParts {
  std::u16string digits;
  size_t suffixStart = 0;
  bool roman = false;
};

// The number (Roman numerals read as decimal digits where allowed) and where the suffix starts;
// false when either part is empty or the Roman numeral is no number.
bool SplitOrdinal(std::u16string_view word, bool romanAllowed, TOrdinalParts& parts) {
  parts = {};
  size_t end = 0;
  // "XIVe" gives the digits "14", suffix start 3 and the Roman mark, while "1er" gives "1" and
  // suffix start 1. The numeral takes as many letters as it can, in either case, so a suffix
  // cannot begin with one of its letters.
  if (romanAllowed && !word.empty() && IsRomanLetter(platform::SimpleUpperCase(word.front()))) {
    std::string numeral;
    while (end < word.size() && IsRomanLetter(platform::SimpleUpperCase(word[end])))
      numeral.push_back(static_cast<char>(platform::SimpleUpperCase(word[end++])));
    // Ordinals in Roman numerals stay small; a long run of their letters is no number.
    constexpr size_t kLongestNumeral = 8;
    if (numeral.size() > kLongestNumeral) return false;
    const int value = RomanToInt(numeral, 0);
    // Zero or less means that the letters form no numeral, and the word is then no ordinal.
    if (value <= 0) return false;
    for (const char c : std::to_string(value)) parts.digits.push_back(static_cast<char16_t>(c));
    parts.roman = true;
  } else {
    while (end < word.size() && IsDigit(word[end])) parts.digits.push_back(word[end++]);
  }
  parts.suffixStart = end;
  // A bare number such as "14" fails here because no suffix follows. After a false result the
  // parts must not be used.
  return !parts.digits.empty() && end < word.size();
}

// Characters without case pass too, since their lower-case form is the character itself.
bool IsAllLower(std::u16string_view text) {
  return std::ranges::all_of(text, [](char16_t c) { return platform::SimpleLowerCase(c) == c; });
}

}  // namespace

std::u16string SmartSpaceCandidates() {
  std::u16string candidates;
  for (const char16_t c : PunctuationSet().Units()) {
    // The filter is the one SetDifference applies, so characters that could not be saved are not
    // offered.
    if (IsStoredSetChar(c)) candidates.push_back(c);
  }
  return candidates;
}

std::vector<std::string> LanguageRuleCaptions(int languageId) {
  for (const TLanguageRules& rules : LanguageRules()) {
    // The regional part of the id is ignored, and a language without rules of its own gives an
    // empty list.
    if (rules.language == (languageId & 0x3FF)) return rules.captions;
  }
  return {};
}

std::string TAutocorrectLangOptions::SectionName(int primaryLanguage) {
  return "Autocorrect\\" + std::to_string(primaryLanguage);
}

TAutocorrectLangOptions::TAutocorrectLangOptions(int languageId, TSettingsStorage& store) {
  LangId = languageId & 0x3FF;
  // Adds sublanguage 1 to the primary id, so English 9 becomes 0x0409, a full id for choosing the
  // code page of old texts.
  m_codePageLanguage = LangId | (1 << 10);
  for (size_t row = 0; row < LanguageRules().size(); ++row) {
    if (LanguageRules()[row].language == LangId) LangRuleIndex = static_cast<int>(row);
  }
  // The integers below and the two character sets are read from this section, so it has to be
  // opened before them.
  store.OpenSection(SectionName(LangId));
  // The store keeps signed integers; the full range and the casts let all 32 bits pass, a set top
  // bit being stored as a negative number.
  Flags = static_cast<uint32_t>(store.ReadIntegerInRange("Flags", INT32_MIN, INT32_MAX, static_cast<int32_t>(DefaultFlags())));
  Flags2 = static_cast<uint8_t>(store.ReadIntegerInRange("Flags2", 0, 255, kDefaultFlags2));
  QuoteStyle = static_cast<uint8_t>(store.ReadIntegerInRange("Quotes", 0, 3, DefaultQuoteStyle()));
  ReadCharacterSets(store);

  CapSentExceptions = LoadList(store, kCapSentList, LangId, m_codePageLanguage);
  OtherExceptions = LoadList(store, kOtherList, LangId, m_codePageLanguage);
  Replacements = LoadList(store, kReplacementList, LangId, m_codePageLanguage);
  const std::string ordinalsResource = WithLanguage("Ordinals_%d", LangId);
  // A built-in list of ordinals wins, and the stored text is then not even read. OrdinalsStored
  // remembers the source, so Save writes back only a list that came from the store.
  if (HasResource("TXT", ordinalsResource)) {
    LoadFromTxtResource(Ordinals, ordinalsResource);
    OrdinalsStored = false;
  } else {
    Ordinals = SplitTextLines(StoredText(store, SectionName(LangId), "Ordinals", m_codePageLanguage));
    OrdinalsStored = true;
  }
  // One empty line is the same as no ordinals, and MatchOrdinal can then leave at once.
  if (Ordinals.size() == 1 && Ordinals.front().empty()) Ordinals.clear();
  OrdinalsSorted = false;
  RecomputeMaxReplaceKeyLength();
}

// Serves both the constructor and Save, so changing a default also changes the meaning of settings
// that were left out as equal to it.
uint32_t TAutocorrectLangOptions::DefaultFlags() const { return LangId == kFrench ? kFrenchDefaultFlags : kDefaultFlags; }

uint8_t TAutocorrectLangOptions::DefaultQuoteStyle() const {
  if (LangId == kGerman) return 2;
  return LangId == kFrench ? 1 : 0;
}

// French users outside Canada space their punctuation the French way.
std::u16string TAutocorrectLangOptions::DefaultNoSpaceAfter() const {
  const std::u16string set = Sorted(DefaultOpeningSet());
  if (LangId != kFrench || platform::UserDefaultLanguageId() == kFrenchCanadianUser) return set;
  // These three leave the set because a space may follow them in French text. The stored "SL" text
  // is a difference from this result, so it is read against the set that applies to the current
  // user.
  return Without(set, u"$\u00AB\u20AC");
}

std::u16string TAutocorrectLangOptions::DefaultNoSpaceBefore() const {
  const std::u16string set = Sorted(DefaultClosingSet());
  if (LangId != kFrench || platform::UserDefaultLanguageId() == kFrenchCanadianUser) return set;
  // The ellipsis is appended at the end, so the set has to be sorted again before characters can
  // be toggled in it; if the ellipsis was there already, the sorting drops the second one.
  return Sorted(Without(set, u"!%:;?\u00B0\u00BB") + u"\u2026");
}

void TAutocorrectLangOptions::ReadCharacterSets(TSettingsStorage& store) {
  NoSpaceAfter = DefaultNoSpaceAfter();
  NoSpaceBefore = DefaultNoSpaceBefore();
  // The stored text names the characters that differ from the default, so each one flips its
  // state. Characters that are not punctuation, or that could not have been saved, are ignored.
  const auto toggle = [&](const char* key, std::u16string& set) {
    const std::u16string stored = platform::Utf8ToUtf16(store.ReadString(key, ""));
    for (size_t i = stored.size(); i-- > 0;) {
      const char16_t c = stored[i];
      if (IsPunctuationChar(c) && IsStoredSetChar(c)) ToggleIn(set, c);
    }
  };
  toggle("SL", NoSpaceAfter);
  toggle("SR", NoSpaceBefore);
}

void TAutocorrectLangOptions::Save(TSettingsStorage& target) const {
  target.OpenSection(SectionName(LangId));
  // From here on a value equal to its default is not written, and the constructor fills it in
  // again at the next load.
  if (Flags != DefaultFlags()) target.WriteInteger("Flags", static_cast<int32_t>(Flags));
  if (Flags2 != kDefaultFlags2) target.WriteInteger("Flags2", Flags2);
  if (QuoteStyle != DefaultQuoteStyle()) target.WriteInteger("Quotes", QuoteStyle);
  if (const std::string sl = SetDifference(DefaultNoSpaceAfter(), NoSpaceAfter); !sl.empty()) target.WriteString("SL", sl);
  if (const std::string sr = SetDifference(DefaultNoSpaceBefore(), NoSpaceBefore); !sr.empty())
    target.WriteString("SR", sr);
  SaveList(target, kCapSentList, LangId, CapSentExceptions);
  SaveList(target, kOtherList, LangId, OtherExceptions);
  SaveList(target, kReplacementList, LangId, Replacements);
  // There is no built-in list to compare with, so stored ordinals are written whole, even when
  // empty, and in the sorted order if MatchOrdinal has run.
  if (!OrdinalsStored) return;
  std::string ordinals;
  for (const std::string& ordinal : Ordinals) ordinals += (ordinals.empty() ? "" : "||") + ordinal;
  target.WriteString("Ordinals", ordinals);
}

// Has to run after each change of Replacements. The TAB is not counted, so the result is the
// longest typed text that can match, in UTF-16 units.
void TAutocorrectLangOptions::RecomputeMaxReplaceKeyLength() {
  MaxReplaceKeyLength = 0;
  for (const std::u16string& line : Replacements) {
    const size_t key = line.find(u'\t');
    MaxReplaceKeyLength = std::max(MaxReplaceKeyLength, static_cast<int>(key == std::u16string::npos ? line.size() : key));
  }
}

bool TAutocorrectLangOptions::IsCapSentException(std::u16string_view word) const {
  // Leaves out the tie-break of LessNoCase, so the search stops at the first of the lines that
  // differ only in case, and one comparison then settles the answer.
  const auto at = std::ranges::lower_bound(CapSentExceptions, word, [](std::u16string_view a, std::u16string_view b) {
    return platform::CompareTextNoCase(a, b) < 0;
  });
  return at != CapSentExceptions.end() && platform::CompareTextNoCase(*at, word) == 0;
}

int TAutocorrectLangOptions::FindReplacement(std::u16string_view text) const {
  // The probe gets a TAB because the keys include theirs; without it "ab" would never equal the
  // key of the line for "ab".
  const std::u16string probe = std::u16string(text) + u'\t';
  const auto at = std::ranges::lower_bound(Replacements, probe, [](std::u16string_view a, std::u16string_view b) {
    return platform::CompareTextNoCase(ReplacementKey(a), ReplacementKey(b)) < 0;
  });
  if (at == Replacements.end() || platform::CompareTextNoCase(ReplacementKey(*at), probe) != 0) return -1;
  // The index holds only until the list changes, since adding or removing a line shifts those
  // behind it.
  return static_cast<int>(at - Replacements.begin());
}

TReplaceText_Pair TAutocorrectLangOptions::GetReplacement(int index) const {
  // The -1 of a failed search may be passed straight in and gives an empty pair.
  if (index < 0 || static_cast<size_t>(index) >= Replacements.size()) return {};
  const std::u16string& line = Replacements[static_cast<size_t>(index)];
  const size_t tab = line.find(u'\t');
  if (tab == std::u16string::npos) return {line, {}};
  return {line.substr(0, tab), line.substr(tab + 1)};
}

void TAutocorrectLangOptions::AddReplacement(std::u16string_view text, std::u16string_view replacement) {
  // An empty text would make a line starting with a TAB, which the loader drops.
  if (text.empty()) return;
  std::u16string line = std::u16string(text) + u'\t' + std::u16string(replacement);
  if (const int index = FindReplacement(text); index >= 0) {
    // The new line has the same key apart from case, so it can take the old one's place without
    // upsetting the search order. A new key is inserted where LessByKey puts it.
    Replacements[static_cast<size_t>(index)] = std::move(line);
  } else {
    Replacements.insert(std::ranges::upper_bound(Replacements, line, LessByKey), std::move(line));
  }
  RecomputeMaxReplaceKeyLength();
  ReplacementsChanged = true;
}

bool TAutocorrectLangOptions::RemoveReplacement(std::u16string_view text) {
  const int index = FindReplacement(text);
  if (index < 0) return false;
  // Removing a built-in line is remembered through Save, which finds it missing and writes it to
  // the "_Rmv" list.
  Replacements.erase(Replacements.begin() + index);
  RecomputeMaxReplaceKeyLength();
  ReplacementsChanged = true;
  return true;
}

void TAutocorrectLangOptions::RestoreDefaultReplacements() {
  // Drops the user's own lines and brings removed ones back, so a following Save finds no
  // difference in this list.
  Replacements = BuiltInLines(kReplacementList, LangId);
  SortList(Replacements, true);
  RecomputeMaxReplaceKeyLength();
  ReplacementsChanged = true;
}

TOrdinalSuffix TAutocorrectLangOptions::MatchOrdinal(std::u16string_view word) {
  if (Ordinals.empty()) return {};
  // For other languages a word that begins with a Roman letter has no digits and is therefore no
  // ordinal.
  const bool romanAllowed = LangId == kEnglish || LangId == kFrench;
  const auto numberLength = [&](const std::string& entry) {
    TOrdinalParts parts;
    // An entry that cannot be split counts as length 0 and so sorts behind the usable ones.
    return SplitOrdinal(platform::Utf8ToUtf16(entry), romanAllowed, parts) ? parts.digits.size() : size_t{0};
  };
  // Done once and then kept. Entries with more digits come first, so "11th" is tried before "1st";
  // the break in the loop below depends on that order.
  if (!OrdinalsSorted) {
    std::ranges::stable_sort(Ordinals, [&](const std::string& a, const std::string& b) {
      const size_t lengthA = numberLength(a);
      const size_t lengthB = numberLength(b);
      if (lengthA != lengthB) return lengthA > lengthB;
      return platform::CompareTextNoCase(a, b) < 0;
    });
    OrdinalsSorted = true;
  }
  TOrdinalParts parts;
  if (!SplitOrdinal(word, romanAllowed, parts)) return {};
  const std::u16string_view suffix = word.substr(parts.suffixStart);
  if (parts.roman) {
    // Roman ordinals must have a lower-case suffix and a value of at most 30: "XIVe" passes with
    // 14, "XIVE" does not.
    if (!IsAllLower(suffix) || std::stoi(platform::Utf16ToUtf8(parts.digits)) > 30) return {};
    static constexpr std::u16string_view kArticles[] = {u"le", u"les", u"ce", u"ces", u"cet", u"cette", u"de", u"des", u"me", u"mes"};
    if (LangId == kFrench && std::ranges::any_of(kArticles, [&](std::u16string_view article) {
          return platform::CompareTextNoCase(article, word) == 0;
        }))
      return {};
  }
  size_t longestEnding = 0;
  for (const std::string& entry : Ordinals) {
    TOrdinalParts entryParts;
    const std::u16string wideEntry = platform::Utf8ToUtf16(entry);
    if (!SplitOrdinal(wideEntry, romanAllowed, entryParts)) continue;
    // The entry's digits need only end the number, so "1st" serves 21 as well as 1.
    if (!std::u16string_view(parts.digits).ends_with(entryParts.digits)) continue;
    // A longer ending has already matched the number, so shorter ones no longer apply. With the
    // entries "11th" and "1st", the word "11st" fits the digits of the first but not its suffix,
    // and the break keeps "1st" from accepting it.
    if (entryParts.digits.size() < longestEnding) break;
    const std::u16string_view entrySuffix = std::u16string_view(wideEntry).substr(entryParts.suffixStart);
    // French suffixes must agree in case, those of the other languages need not.
    const bool sameSuffix = LangId == kFrench ? entrySuffix == suffix : platform::CompareTextNoCase(entrySuffix, suffix) == 0;
    // The exception must equal the whole word, case included. The result gives the suffix's start
    // and length: for "21st" they are 2 and 2.
    if (sameSuffix && !std::ranges::any_of(OtherExceptions, [&](const std::u16string& exception) { return exception == word; }))
      return {parts.suffixStart, suffix.size()};
    longestEnding = entryParts.digits.size();
  }
  return {};
}

bool TAutocorrectLangOptions::IsOpeningQuote(char16_t c) const {
  // Two characters change sides with the style: U+201C opens except in style 2, and U+00AB opens
  // except in style 3, where U+00BB takes its place.
  return c == u'\u201E' || (c == u'\u201C' && QuoteStyle != 2) || (c == u'\u00BB' && QuoteStyle == 3) ||
         (c == u'\u00AB' && QuoteStyle != 3);
}

bool TAutocorrectLangOptions::IsClosingQuote(char16_t c) const {
  // The exact counterpart of IsOpeningQuote: in any one style each of these quotes is either
  // opening or closing, not both. A change to one method needs the same change in the other.
  return c == u'\u201D' || (c == u'\u201C' && QuoteStyle == 2) || (c == u'\u00AB' && QuoteStyle == 3) ||
         (c == u'\u00BB' && QuoteStyle != 3);
}

bool TAutocorrectLangOptions::IsOpeningQuoteOrBracket(char16_t c) const {
  return IsOpeningQuote(c) || c == u'(' || c == u'[' || c == u'{';
}

bool TAutocorrectLangOptions::IsClosingQuoteOrBracket(char16_t c) const {
  return IsClosingQuote(c) || c == u')' || c == u']' || c == u'}';
}

char16_t TAutocorrectLangOptions::SpaceCharFor(char16_t c) const {
  // Bit 0x04 turns non-breaking spaces on, and without it the three bits below have no effect. The
  // default of 0x1F has it set and the narrow bits clear, which gives U+00A0.
  if (!(Flags2 & 0x04)) return u' ';
  constexpr char16_t kNarrowNoBreakSpace = u'\u202F';
  if ((Flags2 & 0x20) && (c == u'!' || c == u';' || c == u'?')) return kNarrowNoBreakSpace;
  if ((Flags2 & 0x40) && (c == u'\u00AB' || c == u'\u00BB')) return kNarrowNoBreakSpace;
  if ((Flags2 & 0x80) && c == u':') return kNarrowNoBreakSpace;
  return u'\u00A0';
}

std::u16string TAutocorrectLangOptions::ApplyLigatures(std::u16string_view text) const {
  std::u16string out(text);
  // French asks for a flag of its own; for other languages PutLigatures alone decides what
  // changes.
  if (LangId == kFrench && !(Flags & kLigaturesAllowed)) return out;
  // Words are the runs of characters from the space on; control characters pass as they are.
  for (size_t first = 0; first < out.size();) {
    if (out[first] < 0x20) {
      ++first;
      continue;
    }
    size_t end = first;
    while (end < out.size() && out[end] >= 0x20) ++end;
    std::u16string word = out.substr(first, end - first);
    PutLigatures(word, LangId);
    out.replace(first, end - first, word);
    // A ligature can shorten the word, so the next step counts from the new length and not from
    // the old end.
    first += word.size();
  }
  return out;
}

std::u16string TAutocorrectLangOptions::UpperCaseForLang(std::u16string_view text) const {
  // The two strings run in parallel, and the index found in one is used in the other: U+00C9
  // stands at 4, where the plain string has E. An added letter needs its partner at the same
  // place.
  static constexpr std::u16string_view kAccented = u"\u00C0\u00C1\u00C2\u00C8\u00C9\u00CA\u00CC\u00CD\u00CE\u00D2\u00D3\u00D4\u00D9\u00DA\u00DB";
  static constexpr std::u16string_view kPlain = u"AAAEEEIIIOOOUUU";
  const bool dropAccents = LangId == kFrench && (Flags & kFrenchUnaccentedCapitals);
  std::u16string upper;
  for (const char16_t c : text) {
    // Works one UTF-16 unit at a time, so the result is as long as the text.
    char16_t capital = platform::UpperCaseUnit(c, LangId | (1 << 10));
    if (dropAccents) {
      if (const size_t at = kAccented.find(capital); at != std::u16string_view::npos) capital = kPlain[at];
    }
    upper.push_back(capital);
  }
  return upper;
}

bool TAutocorrectLangOptions::SameTextForLang(std::u16string_view a, std::u16string_view b) const {
  // For French with unaccented capitals switched on, an accented letter from the table and its
  // plain form count as the same; otherwise only case is ignored.
  return UpperCaseForLang(a) == UpperCaseForLang(b);
}
