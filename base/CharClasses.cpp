/*
 * Answers whether a character separates words, and supplies the fixed character sets and 8-bit
 * tables that go with that question. One static state holds the tables, the word cache, the
 * URL-word flag and the apostrophe hook. Most entry points reach it through an accessor that
 * initialises it on first use. A lookup reads two cached bits and asks the system only for units
 * still unknown, while URL-word mode bypasses the cache altogether. The sets are built separately,
 * each on its first request.
 */
#include "base/CharClasses.h"

#include <algorithm>
#include <string_view>

#include "platform/LocaleServices.h"
#include "platform/UserLocale.h"

namespace {

constexpr char16_t kOptionalHyphenCode = 15;
constexpr int kSpanish = 10;

// Unknown has both bits set, so filling the cache with 0xFF bytes marks four units per byte as
// unknown.
enum : uint8_t { kCacheWord = 0, kCacheNonWord = 1, kCacheUnknown = 3 };

// The counter is wider than char16_t, so a range ending at 0xFFFF would still terminate.
std::u16string Range(char16_t first, char16_t last) {
  std::u16string units;
  for (char32_t unit = first; unit <= last; ++unit) units.push_back(static_cast<char16_t>(unit));
  return units;
}

const std::u16string kWhitespace = u"\u000B\u0020\u00A0\u1680" + Range(0x2000, 0x200B) + u"\u202F\u205F\u3000\uFEFF";
const std::u16string kFileNameInvalid = Range(0, 31) + u"\"*/:<>?[\\]{|}";

struct TCharClassState {
  std::array<uint8_t, 256> ansiNonWord{};
  std::array<uint8_t, 256> ansiPlain{};
  std::array<uint8_t, 256> ansiLower{};
  std::array<uint8_t, 16384> wordCache{};  // two bits per unit, four units to a byte
  bool urlWordMode = false;
  bool initialised = false;
  std::function<bool()> apostropheOption;
};

TCharClassState& RawState() {
  static TCharClassState state;
  return state;
}

// Initialisation itself must use RawState: calling State before the flag is set would start it
// again without end.
TCharClassState& State() {
  TCharClassState& state = RawState();
  if (!state.initialised) InitCharClasses(platform::UserDefaultLanguageId());
  return state;
}

// Replaces only the unit's own two bits. Unit 0x27 lies in byte 9 at shift 6; the other three
// units in that byte keep their classes.
void StoreCacheClass(TCharClassState& state, char16_t unit, uint8_t value) {
  uint8_t& cell = state.wordCache[unit >> 2];
  const int shift = (unit & 3) * 2;
  cell = static_cast<uint8_t>((cell & ~(3 << shift)) | value << shift);
}

void ApplyApostropheClass(TCharClassState& state, TApostropheClass apostropheClass) {
  if (apostropheClass == TApostropheClass::FromOption) {
    // During the first initialisation the hook runs while the state is not yet marked ready, so it
    // must not ask for a character class itself. Without a hook, apostrophes belong to words.
    const bool belongToWords = !state.apostropheOption || state.apostropheOption();
    apostropheClass = belongToWords ? TApostropheClass::Word : TApostropheClass::NonWord;
  }
  // The cache values 0 and 1 are also the meanings of AnsiNonWord, so one value serves both
  // tables.
  const uint8_t value = apostropheClass == TApostropheClass::Word ? kCacheWord : kCacheNonWord;
  for (uint8_t byte : {0x27, 0x60, 0x91, 0x92}) state.ansiNonWord[byte] = value;
  for (char16_t unit : {u'\u0027', u'\u0060', u'\u2018', u'\u2019'}) StoreCacheClass(state, unit, value);
}

}  // namespace

// Callers may pass units in any order and repeat them. Contains and IndexOf search by halves, so
// the units must be sorted, and removing duplicates gives each member a single index. A parallel
// table therefore follows ascending code order, not the order of the literal.
TCharSet::TCharSet(std::u16string units) : m_units(std::move(units)) {
  std::sort(m_units.begin(), m_units.end());
  m_units.erase(std::unique(m_units.begin(), m_units.end()), m_units.end());
  for (const char16_t unit : m_units)
    if (unit < 256) m_lowUnits[unit >> 6] |= uint64_t{1} << (unit & 63);
}

bool TCharSet::Contains(char16_t unit) const {
  // 'A' is 65, so its answer is bit 1 of the second 64-bit word.
  if (unit < 256) return (m_lowUnits[unit >> 6] >> (unit & 63) & 1) != 0;
  return std::binary_search(m_units.begin(), m_units.end(), unit);
}

int TCharSet::IndexOf(char16_t unit) const {
  const auto it = std::lower_bound(m_units.begin(), m_units.end(), unit);
  return it != m_units.end() && *it == unit ? static_cast<int>(it - m_units.begin()) : -1;
}

const TCharSet& WhitespaceSet() {
  static const TCharSet set(kWhitespace);
  return set;
}

const TCharSet& WhitespaceAndTabSet() {
  static const TCharSet set(u"\t" + kWhitespace);
  return set;
}

const TCharSet& NonBreakingSpaceSet() {
  static const TCharSet set(u"\u000B\u00A0\u202F\uFEFF");
  return set;
}

const TCharSet& QuoteSet() {
  static const TCharSet set(u"\"'`\u00AB\u00BB\u2018\u2019\u201C\u201D\u201E");
  return set;
}

const TCharSet& HyphenSet() {
  static const TCharSet set(u"\u000C\u000F-\u2010\u2011\u2013\u2014\u2015");
  return set;
}

const TCharSet& PunctuationSet() {
  static const TCharSet set(Range(2, 10) + u"\u000C\u0010" + u"!\"#$%()*+,-./:;<=>?@[\\]^_{|}~" +
                            u"\u00A1\u00A3\u00A9\u00AB\u00AE\u00B0\u00BB\u00BF" +
                            u"\u2011\u2013\u2014\u201C\u201D\u201E\u2026\u20AC\u2122" + kWhitespace);
  return set;
}

const TCharSet& SpecialAndSpaceSet() {
  static const TCharSet set(Range(2, 9) + kWhitespace);
  return set;
}

const TCharSet& SpecialCharSet() {
  static const TCharSet set(Range(2, 8));
  return set;
}

const TCharSet& FileNameInvalidSet() {
  static const TCharSet set(kFileNameInvalid);
  return set;
}

const TCharSet& UrlWordSet() {
  static const TCharSet set(kFileNameInvalid + kWhitespace);
  return set;
}

const TCharSet& FormattingMarkSet() {
  static const TCharSet set(u"\u0002\u0004\u0005\u000B\u000C\u000F\u0020\u00A0");
  return set;
}

const TCharSet& UrlCharSet() {
  static const TCharSet set(u"!\"#$%&'()*+,-./:;<=>?@[\\]_~" + Range(u'A', u'Z') + Range(u'a', u'z') +
                            Range(u'0', u'9'));
  return set;
}

const TCharSet& UrlTrimSet() {
  static const TCharSet set(u"!\"%&()+,-.:;<>?@]");
  return set;
}

const TCharSet& TrailingPunctuationSet() {
  static const TCharSet set(u"!\"'(),.:;?`\u00AB\u00BB\u2018\u2019\u201C\u201D\u201E");
  return set;
}

const TCharSet& FileNameTrimSet() {
  static const TCharSet set(u"!\"#$%&'()*+,-.:;<=>?@[]^`{|}" + QuoteSet().Units());
  return set;
}

const std::array<uint8_t, 256>& AnsiNonWord() { return State().ansiNonWord; }
const std::array<uint8_t, 256>& AnsiPlain() { return State().ansiPlain; }
const std::array<uint8_t, 256>& AnsiLower() { return State().ansiLower; }

// Installing a hook does not reclassify anything. Once the tables are made, the new answer counts
// only after SetApostropheClass with FromOption or another InitCharClasses. Using RawState lets
// the hook be installed before the first initialisation.
void SetApostropheOptionHook(std::function<bool()> hook) { RawState().apostropheOption = std::move(hook); }

void InitCharClasses(int uiLanguageId) {
  TCharClassState& state = RawState();

  state.ansiNonWord.fill(0);
  for (int byte = 2; byte <= 12; ++byte) state.ansiNonWord[byte] = 1;
  // Reading each char as uint8_t makes bytes from 0x80 up index the upper half even where char is
  // signed. The apostrophe bytes are missing here because ApplyApostropheClass sets them below.
  for (uint8_t byte : std::string_view("\x10 !\"#$%()*+,-./:;<=>?@[\\]^_{|}~"
                                       "\x80\x82\x84\x85\x93\x94\x96\x97\x99\xA9\xAB\xAE\xBB"))
    state.ansiNonWord[byte] = 1;
  // The low ten bits are the primary language, so regional variants match too: 0x040A and 0x0C0A
  // both give 10.
  if ((uiLanguageId & 0x3FF) == kSpanish) state.ansiNonWord[0xA1] = state.ansiNonWord[0xBF] = 1;

  state.ansiPlain.fill(1);
  for (int byte = 0; byte < 32; ++byte) state.ansiPlain[byte] = 0;
  // The backslash and the braces are RTF syntax and cannot stand for themselves in its text.
  for (uint8_t byte : {0x5C, 0x7B, 0x7D, 0xA0}) state.ansiPlain[byte] = 0;

  state.ansiLower.fill(0);
  for (int letter = 0; letter < 26; ++letter) {
    state.ansiLower['A' + letter] = static_cast<uint8_t>('a' + letter);
    state.ansiLower['a' + letter] = static_cast<uint8_t>('a' + letter);
  }

  // The fill must come first, since the steps after it overwrite single entries. It also discards
  // earlier system answers and classes set through SetCharClass.
  state.wordCache.fill(0xFF);
  for (char16_t unit : PunctuationSet().Units()) StoreCacheClass(state, unit, kCacheNonWord);
  // Left unknown, this code would depend on the system's test; as a word character it does not
  // split the word around it.
  StoreCacheClass(state, kOptionalHyphenCode, kCacheWord);
  for (char16_t unit : std::u16string_view(u"\u00B2\u00B3\u00B9\u00BA\u00BC\u00BD\u00BE"))
    StoreCacheClass(state, unit, kCacheNonWord);
  ApplyApostropheClass(state, TApostropheClass::FromOption);
  state.initialised = true;
}

bool IsNonWordChar(char16_t unit) {
  TCharClassState& state = State();
  // This mode neither reads nor writes the cache, so the ordinary classes are intact when it ends.
  if (state.urlWordMode) return UrlWordSet().Contains(unit);
  const int shift = (unit & 3) * 2;
  const uint8_t value = state.wordCache[unit >> 2] >> shift & 3;
  if (value != kCacheUnknown) return value == kCacheNonWord;
  // The system's test runs once per unit; its answer stays in the cache.
  const bool nonWord = !platform::IsAlphaNumericUnit(unit);
  StoreCacheClass(state, unit, nonWord ? kCacheNonWord : kCacheWord);
  return nonWord;
}

// The whitespace set has no tab, so a tab classed as a separator counts as punctuation here.
bool IsPunctuationChar(char16_t unit) { return IsNonWordChar(unit) && !WhitespaceSet().Contains(unit); }

// Overrides the cached class until the next initialisation; the 8-bit table is not changed.
void SetCharClass(char16_t unit, TCharClass charClass) {
  StoreCacheClass(State(), unit, charClass == TCharClass::Word ? kCacheWord : kCacheNonWord);
}

void SetApostropheClass(TApostropheClass apostropheClass) { ApplyApostropheClass(State(), apostropheClass); }

bool UrlWordMode() { return State().urlWordMode; }

// Restoring the previous value rather than false lets scopes nest: leaving an inner one keeps the
// mode on for the outer.
TUrlWordModeScope::TUrlWordModeScope() : m_previous(State().urlWordMode) { State().urlWordMode = true; }

TUrlWordModeScope::~TUrlWordModeScope() { State().urlWordMode = m_previous; }

// Units and results share numbers but not meanings: unit 0x000F gives 6, while 15 comes from
// 0x001F or 0x00AD. A result must not be passed in again.
int SpecialCharCode(char16_t unit) {
  switch (unit) {
    case 0x0009: return 9;
    case 0x000B: return 7;
    case 0x000C: return 8;
    case 0x000F: return 6;
    case 0x0010: case 0x2011: return 12;
    case 0x001F: case 0x00AD: return 15;
    case 0x00A0: return 11;
    default: return 0;
  }
}

bool IsCjkChar(char16_t unit) {
  // The second range also takes in Hiragana and Katakana; Hangul syllables, from 0xAC00, match no
  // range.
  return (unit >= 0x2E80 && unit <= 0x2FDF) || (unit >= 0x2FF0 && unit <= 0x9FFF) ||
         (unit >= 0xF900 && unit <= 0xFAFF) || (unit >= 0xFE30 && unit <= 0xFE4F);
}

int DateFormatLanguageGroup(int languageId) {
  // French matches in every regional variant, English only as 1033: British English, 2057, gives
  // 0.
  if ((languageId & 0x3FF) == 12) return 2;
  return languageId == 1033 ? 1 : 0;
}
