/*
 * Builds variants of a misspelt word and keeps those that a lookup callback accepts, apart from a
 * few forms that are put together from checked parts. AddEdits runs one family of edits after
 * another over the same list, so the order of its calls is also the first ranking. Order then runs
 * on the finished list: it moves less likely entries back, fits their case to the word, drops
 * duplicates and cuts the list. Text is handled byte by byte, one byte to a character, with case
 * taken from the language's code page.
 */
#include "proofing/SpellingSuggestions.h"

#include <algorithm>
#include <array>

#include "base/TextFormat.h"
#include "proofing/LanguageCodePage.h"

namespace {

// Compared with the low ten bits of a language id, as kFrench is, so regional variants match too:
// 1033 & 0x3FF is 9 and 3084 & 0x3FF is 12. The US and Canadian ids are compared whole.
constexpr int kEnglish = 9;
constexpr int kUsEnglish = 1033;
constexpr int kFrench = 12;
// Windows-1252 accented forms of each lower-case vowel.
constexpr std::array<std::pair<char, std::string_view>, 5> kFrenchVowels = {
    {{'a', "\xE0\xE2"}, {'e', "\xE8\xE9\xEA\xEB"}, {'i', "\xEE\xEF"}, {'o', "\xF4"}, {'u', "\xF9\xFB\xFC"}}};
// Each varied vowel multiplies the lookups; only this many take part.
constexpr int kMostAccentedVowels = 7;
constexpr int kFrenchCanadian = 3084;
// Longer words are still looked up whole; edits stop here to bound the lookups.
constexpr size_t kMostEditedCharacters = 63;
constexpr int kHighestRomanYear = 2500;
// No entry is the beginning of another, so a word matches at most one of them.
constexpr std::array<std::string_view, 8> kNegativePrefixes = {"AB", "DIS", "IL", "IM", "IN", "IR", "NON", "UN"};
// Splitting punctuation of Windows-1252: the low quote, the curly double quotes and guillemets.
constexpr std::string_view kSplittingPunctuation = "!\"(),:;?\x84\x93\x94\xAB\xBB";
// The part of the splitting marks that belongs to the word after it: a split puts the space before
// these and not behind them.
constexpr std::string_view kOpeningPunctuation = "(\x84\x93\xAB";

bool HasUpper(std::string_view text, const TLanguageCodePage& page) {
  return std::ranges::any_of(text, [&](char c) { return page.IsUpper(static_cast<uint8_t>(c)); });
}

bool HasLower(std::string_view text, const TLanguageCodePage& page) {
  return std::ranges::any_of(text, [&](char c) { return page.IsLower(static_cast<uint8_t>(c)); });
}

// Characters without case are ignored, so "A-1" counts as all capitals. Text with no letters is
// neither all capitals nor all lower.
bool IsAllCapitals(std::string_view text, const TLanguageCodePage& page) {
  return HasUpper(text, page) && !HasLower(text, page);
}

bool IsAllLower(std::string_view text, const TLanguageCodePage& page) {
  return HasLower(text, page) && !HasUpper(text, page);
}

bool StartsWithCapital(std::string_view text, const TLanguageCodePage& page) {
  return !text.empty() && page.IsUpper(static_cast<uint8_t>(text.front()));
}

bool IsLetter(char c, const TLanguageCodePage& page) {
  return page.IsUpper(static_cast<uint8_t>(c)) || page.IsLower(static_cast<uint8_t>(c));
}

// The French Canadian way of writing capitals: without their accents.
std::string WithPlainCapitals(std::string_view word) {
  // Capitals outside this table, such as C with a cedilla, are left as they are.
  static constexpr std::array<std::pair<std::string_view, char>, 5> kPlain = {
      {{"\xC0\xC1\xC2", 'A'}, {"\xC8\xC9\xCA", 'E'}, {"\xCC\xCD\xCE", 'I'}, {"\xD2\xD3\xD4", 'O'}, {"\xD9\xDA\xDB", 'U'}}};
  std::string plain(word);
  for (char& c : plain) {
    for (const auto& [accented, letter] : kPlain) {
      if (accented.find(c) != std::string_view::npos) c = letter;
    }
  }
  return plain;
}

}  // namespace

// Lower-case letters fail the test, which is why AddEdits passes the word in capitals. "MMD"
// (2500) is the highest value accepted.
bool IsRomanNumeralWord(std::string_view word) {
  if (word.empty()) return false;
  if (!std::ranges::all_of(word, [](char c) { return std::string_view("CDILMVX").find(c) != std::string_view::npos; }))
    return false;
  return RomanToInt(word, kHighestRomanYear + 1) <= kHighestRomanYear;
}

// m_page is a reference, so the page returned by ForLanguage has to outlive the builder.
TSuggestionBuilder::TSuggestionBuilder(int languageId, TSpellingCollector collect, TQuoteMarks quotes)
    : m_languageId(languageId),
      m_page(TLanguageCodePage::ForLanguage(languageId)),
      m_collect(std::move(collect)),
      m_quotes(quotes) {}

// The spellings go into a scratch vector and are dropped; the answer alone matters here.
bool TSuggestionBuilder::IsWord(std::string_view candidate) const {
  std::vector<std::string> spellings;
  return m_collect(candidate, spellings);
}

// The dictionary's own spellings go in, so a proper name keeps its capital.
void TSuggestionBuilder::TryAdd(std::string_view candidate, std::vector<std::string>& list) const {
  // One candidate may bring several spellings, or none that is new. AddDeletions relies on this
  // and looks at the list's size to see whether something was added.
  std::vector<std::string> spellings;
  if (!m_collect(candidate, spellings)) return;
  for (std::string& spelling : spellings) {
    if (std::ranges::find(list, spelling) == list.end()) list.push_back(std::move(spelling));
  }
}

// A model without case, such as a digit or an apostrophe, leaves the letter as it came.
char TSuggestionBuilder::InCaseOf(char letter, char model) const {
  const auto byte = static_cast<uint8_t>(letter);
  if (m_page.IsUpper(static_cast<uint8_t>(model))) return static_cast<char>(m_page.Upper(byte));
  if (m_page.IsLower(static_cast<uint8_t>(model))) return static_cast<char>(m_page.Lower(byte));
  return letter;
}

std::string TSuggestionBuilder::Capitalised(std::string_view word) const {
  std::string capitalised(word);
  if (!capitalised.empty()) capitalised.front() = static_cast<char>(m_page.Upper(static_cast<uint8_t>(word.front())));
  return capitalised;
}

void TSuggestionBuilder::AddEdits(std::string_view word, bool hasReplacements, std::vector<std::string>& list) const {
  // The edits work on the first length bytes and carry the rest along unchanged. For "teh." length
  // is 3, so the swap gives "the." with its period, and in a word of 80 letters the last 17 are
  // not edited.
  size_t length = word.ends_with('.') ? word.size() - 1 : word.size();
  length = std::min(length, kMostEditedCharacters);
  if ((m_languageId & 0x3FF) == kFrench) AddFrenchAccents(word, length, list);
  const bool english = (m_languageId & 0x3FF) == kEnglish;
  if (english && length > 5) {
    AddNegativePrefixSwaps(word, list);
    AddEndingSwaps(word, length, list);
  }
  AddTranspositions(word, length, list);
  // A two-letter word is not cut down to a single letter.
  if (length > 2) AddDeletions(word, length, list);
  // AddWildcardEdits reads word[0], so it must not be called for an empty word.
  if (length > 0) AddWildcardEdits(word, length, list);
  AddPhForF(word, list);
  if (english && length > 3) {
    const std::string lower = m_page.ToLower(word.substr(0, length));
    // Swaps a final "y" and "ie", as in "hankie" to "hanky". At least four letters must stand
    // before the ending: with "ie" the length has to be above 5, and "hankie" has 6. The two
    // endings exclude each other, so the loop can stop after the first match.
    for (const auto& [ending, other] : {std::pair<std::string_view, std::string_view>{"y", "ie"}, {"ie", "y"}}) {
      if (!lower.ends_with(ending) || length <= ending.size() + 3) continue;
      TryAdd(std::string(word.substr(0, length - ending.size())) + std::string(other) + std::string(word.substr(length)),
             list);
      break;
    }
  }
  AddFarSwapsAndRotations(word, length, list);
  // A word that already has an apostrophe or hyphen is not split in two; AddDeletions handles such
  // a joiner instead.
  const bool joined = word.find_first_of("'-") != std::string_view::npos;
  if (!hasReplacements && !joined) AddTwoWords(word, length, list);
  if (length > 4) AddPeriodSplit(word, length, list);
  if (length > 2) AddPunctuationSplit(word, length, list);
  // Roman numerals go in without asking the dictionaries, so "xiv" offers "XIV". A word already in
  // capitals would only offer itself.
  if (!IsAllCapitals(word, m_page)) {
    const std::string capitals = m_page.ToUpper(word);
    if (IsRomanNumeralWord(capitals) && std::ranges::find(list, capitals) == list.end()) list.push_back(capitals);
  }
}

void TSuggestionBuilder::AddFrenchAccents(std::string_view word, size_t length, std::vector<std::string>& list) const {
  // Remembers where the new entries start, so that the loop below changes the case of these and
  // leaves earlier entries alone. The lookups run in lower case because the vowel table holds
  // lower-case letters.
  const size_t before = list.size();
  std::string form = m_page.ToLower(word);
  // The last letter is never varied.
  AccentFrom(form, 0, length == 0 ? 0 : length - 1, kMostAccentedVowels, list);
  const bool capitals = IsAllCapitals(word, m_page);
  for (size_t i = before; i < list.size(); ++i) {
    if (capitals) {
      list[i] = m_page.ToUpper(list[i]);
    } else if (StartsWithCapital(word, m_page) && !HasUpper(list[i], m_page)) {
      list[i] = Capitalised(list[i]);
    }
  }
}

// Tries the accented forms of a vowel, and for each one recurses into the vowels after it, so that
// combinations are covered as well. For "eleve" the last letter is out, which leaves two vowels
// with four accents each: 4 + 4 * 4 lookups with the first one accented and 4 with it plain, 24 in
// all.
void TSuggestionBuilder::AccentFrom(std::string& form, size_t from, size_t end, int positionsLeft,
                                    std::vector<std::string>& list) const {
  for (size_t at = from; at < end && positionsLeft > 0; ++at) {
    const auto vowel = std::ranges::find(kFrenchVowels, form[at], &std::pair<char, std::string_view>::first);
    if (vowel == kFrenchVowels.end()) continue;
    for (const char accented : vowel->second) {
      form[at] = accented;
      TryAdd(form, list);
      AccentFrom(form, at + 1, end, positionsLeft - 1, list);
    }
    // The recursion shares one string, so the plain vowel must be back before the loop moves on to
    // later positions.
    form[at] = vowel->first;
    // A vowel left plain uses up a place too, so the vowels that take part are the first seven of
    // the word, not some seven of them.
    --positionsLeft;
  }
}

void TSuggestionBuilder::AddNegativePrefixSwaps(std::string_view word, std::vector<std::string>& list) const {
  const std::string capitals = m_page.ToUpper(word);
  const auto own = std::ranges::find_if(kNegativePrefixes, [&](std::string_view prefix) {
    // At least four characters must follow the prefix, so "unit" is not taken as "un" and "it".
    return capitals.starts_with(prefix) && word.size() >= prefix.size() + 4;
  });
  if (own == kNegativePrefixes.end()) return;
  const std::string_view rest = word.substr(own->size());
  for (const std::string_view prefix : kNegativePrefixes) {
    if (prefix == *own) continue;
    std::string form;
    // The first letter follows the case of the word's first letter and the others that of its
    // second: "Unregular" gives "Irregular", and "UNREGULAR" gives "IRREGULAR". Reading word[1] is
    // within bounds because the shortest prefix has two letters.
    for (size_t i = 0; i < prefix.size(); ++i) form += InCaseOf(prefix[i], word[i == 0 ? 0 : 1]);
    TryAdd(form + std::string(rest), list);
  }
}

void TSuggestionBuilder::AddEndingSwaps(std::string_view word, size_t length, std::vector<std::string>& list) const {
  const std::string_view stem = word.substr(0, length);
  const std::string_view tail = word.substr(length);
  const bool capitals = IsAllCapitals(word, m_page);
  const std::string lower = m_page.ToLower(stem);
  // The insertion point lies before the final "ly": in "basicly" length is 7, so "al" goes in at 5
  // and gives "basically". The return keeps the plain "y" rule below from running on the same
  // word.
  if (lower.ends_with("cly")) {
    std::string form(stem);
    form.insert(length - 2, capitals ? "AL" : "al");
    TryAdd(form + std::string(tail), list);
    return;
  }
  // "statisty" becomes "statistics" here, and "partys" becomes "parties" in the branch below.
  if (lower.ends_with('y')) {
    TryAdd(std::string(stem.substr(0, length - 1)) + (capitals ? "ICS" : "ics") + std::string(tail), list);
  } else if (lower.ends_with("ys")) {
    TryAdd(std::string(stem.substr(0, length - 2)) + (capitals ? "IES" : "ies") + std::string(tail), list);
  }
}

// Each moved letter takes the case of the letter that stood in its place.
void TSuggestionBuilder::AddTranspositions(std::string_view word, size_t length, std::vector<std::string>& list) const {
  // Case stays with the position, so "Hte" gives "The" and not "thE". Writing the bound as i + 1
  // keeps a length of zero from wrapping round.
  for (size_t i = 0; i + 1 < length; ++i) {
    std::string form(word);
    form[i] = InCaseOf(word[i + 1], word[i]);
    form[i + 1] = InCaseOf(word[i], word[i + 1]);
    TryAdd(form, list);
  }
}

void TSuggestionBuilder::AddDeletions(std::string_view word, size_t length, std::vector<std::string>& list) const {
  for (size_t i = 0; i < length; ++i) {
    std::string form(word);
    form.erase(i, 1);
    const size_t before = list.size();
    TryAdd(form, list);
    // The second attempt below is for deletions that added nothing to the list.
    if (list.size() != before) continue;
    const bool joiner = word[i] == '\'' || word[i] == '-';
    if (!joiner || i == 0 || i + 1 >= length || !IsLetter(word[i - 1], m_page) || !IsLetter(word[i + 1], m_page))
      continue;
    // True when a single letter follows the joiner, as in "DON't". Only then may the letters on
    // its two sides differ in case.
    const bool secondToLast = i + 2 == length;
    const bool sameCase =
        m_page.IsUpper(static_cast<uint8_t>(word[i - 1])) == m_page.IsUpper(static_cast<uint8_t>(word[i + 1]));
    if (!secondToLast && !sameCase) continue;
    // After the erase, form[i] is the letter that followed the joiner. It now takes the case of
    // the letter before it: "DON't" has been tried as "DONt" and is tried again as "DONT".
    form[i] = InCaseOf(word[i + 1], word[i - 1]);
    TryAdd(form, list);
  }
}

// A letter missing or wrong: each letter of the language in its place, in the case of the
// letters around it (a search over the alphabet, as a wildcard lookup would do).
void TSuggestionBuilder::AddWildcardEdits(std::string_view word, size_t length, std::vector<std::string>& list) const {
  std::string letters;
  // Capitals are left out because InCaseOf sets the case of each letter at its place; keeping them
  // would repeat lookups.
  for (const char c : m_page.WordCharacters()) {
    if (c != ' ' && !m_page.IsUpper(static_cast<uint8_t>(c))) letters.push_back(c);
  }
  // Runs up to and including length, so a letter can also be added at the end, before a trailing
  // period. With 26 letters, a word of five takes 6 * 26 = 156 lookups here and 5 * 25 = 130 in
  // the replacements below.
  for (size_t at = 0; at <= length; ++at) {
    const char model = at > 0 ? word[at - 1] : word[at];
    for (const char letter : letters) {
      std::string form(word);
      form.insert(at, 1, InCaseOf(letter, model));
      TryAdd(form, list);
    }
  }
  // Replacing the letter of a one-letter word would offer the whole alphabet, so it gets
  // insertions only.
  if (length <= 1) return;
  for (size_t at = 0; at < length; ++at) {
    for (const char letter : letters) {
      std::string form(word);
      form[at] = InCaseOf(letter, word[at]);
      if (form[at] != word[at]) TryAdd(form, list);
    }
  }
}

// Each "f" is replaced on its own in a fresh copy: "fosfor" is tried as "phosfor" and "fosphor",
// not with both changed.
void TSuggestionBuilder::AddPhForF(std::string_view word, std::vector<std::string>& list) const {
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != 'f' && word[i] != 'F') continue;
    std::string form(word);
    const bool capital = word[i] == 'F';
    form.replace(i, 1, capital ? "PH" : "ph");
    // A capital before a small letter becomes "Ph", so "Foto" gives "Photo" while "FOTO" gives
    // "PHOTO".
    if (capital && i + 1 < word.size() && m_page.IsLower(static_cast<uint8_t>(word[i + 1]))) form[i + 1] = 'h';
    TryAdd(form, list);
  }
}

void TSuggestionBuilder::AddFarSwapsAndRotations(std::string_view word, size_t length,
                                                 std::vector<std::string>& list) const {
  // Puts the letters at a position of a copy of the word, each in the case of the letter it
  // replaces.
  const auto placed = [&](size_t at, std::string_view letters) {
    std::string form(word);
    for (size_t k = 0; k < letters.size(); ++k) form[at + k] = InCaseOf(letters[k], word[at + k]);
    return form;
  };
  // Three letters have six orders. One is the word itself and two are the neighbour swaps of
  // AddTranspositions; the other three are tried here.
  for (size_t i = 0; i + 2 < length; ++i) {
    const char a = word[i], b = word[i + 1], c = word[i + 2];
    TryAdd(placed(i, std::string{c, b, a}), list);
    TryAdd(placed(i, std::string{b, c, a}), list);
    TryAdd(placed(i, std::string{c, a, b}), list);
  }
}

namespace {

// Decides when the hyphenated form is offered. Always needs no further test, VowelRule wants a
// doubled vowel where the parts meet, and Conditional looks at language and case first and falls
// back on the vowel test.
enum class THyphenRule { VowelRule, Conditional, Always };
struct TCompoundPrefix {
  std::string_view prefix;
  // Whether the form with a space is offered too, whatever the hyphen rule decides.
  bool withSpace;
  THyphenRule hyphen;
};
// In the order they are tried: CON before COUNTER and CO.
constexpr TCompoundPrefix kCompoundPrefixes[] = {
    {"AGRO", false, THyphenRule::Conditional},  {"ALL", true, THyphenRule::Always},
    {"ANTI", false, THyphenRule::Conditional},  {"AUTO", false, THyphenRule::Always},
    {"BACK", true, THyphenRule::Always},        {"BIO", false, THyphenRule::Conditional},
    {"CON", false, THyphenRule::VowelRule},     {"COUNTER", true, THyphenRule::Conditional},
    {"CO", false, THyphenRule::Always},         {"DE", false, THyphenRule::Conditional},
    {"ECO", false, THyphenRule::Always},        {"EX", false, THyphenRule::Always},
    {"FORE", false, THyphenRule::VowelRule},    {"HALF", true, THyphenRule::Always},
    {"INTER", false, THyphenRule::Conditional}, {"KILO", false, THyphenRule::VowelRule},
    {"MICRO", false, THyphenRule::Conditional}, {"MID", false, THyphenRule::Conditional},
    {"MINI", false, THyphenRule::Conditional},  {"MONO", false, THyphenRule::Conditional},
    {"MULTI", false, THyphenRule::Conditional}, {"NEO", false, THyphenRule::Conditional},
    {"NEURO", false, THyphenRule::Conditional}, {"NON", false, THyphenRule::Conditional},
    {"OFF", true, THyphenRule::Always},         {"OUT", true, THyphenRule::Always},
    {"OVER", true, THyphenRule::Conditional},   {"PRE", false, THyphenRule::Conditional},
    {"PROTO", false, THyphenRule::Always},      {"PRO", false, THyphenRule::Conditional},
    {"PSEUDO", false, THyphenRule::Conditional}, {"QUARTER", true, THyphenRule::Always},
    {"QUASI", false, THyphenRule::Always},      {"RE", false, THyphenRule::Conditional},
    {"SELF", true, THyphenRule::Always},        {"SEMI", false, THyphenRule::Conditional},
    {"SUB", false, THyphenRule::Conditional},   {"SUPER", false, THyphenRule::Conditional},
    {"TRANS", false, THyphenRule::Conditional}, {"ULTRA", false, THyphenRule::Conditional},
    {"UN", false, THyphenRule::VowelRule},
};
// "cooperate", "deemphasize", "preempt": these keep the doubled vowel without a hyphen.
constexpr std::string_view kNoVowelRule[] = {"CO", "DE", "PRE", "PRO", "RE"};

}  // namespace

// English compounds of a known prefix and a word ("selfmade": "self-made", "self made"). Returns
// the split right after the prefix, which the two-word split then leaves to these forms.
size_t TSuggestionBuilder::AddCompoundPrefixForms(std::string_view word, size_t length,
                                                  std::vector<std::string>& list) const {
  const std::string capitals = m_page.ToUpper(word.substr(0, length));
  // The loop reads capitals.front(), which needs at least one character.
  if (capitals.empty()) return std::string_view::npos;
  for (const TCompoundPrefix& row : kCompoundPrefixes) {
    // The table must stay sorted by first letter: once a row's letter is past the word's, no later
    // row can match. Within a letter, a longer prefix has to stand before a shorter one that
    // begins it, as PROTO before PRO.
    if (capitals.front() < row.prefix.front()) break;
    // At least three letters must follow the prefix. The first row that passes decides alone,
    // since each path below returns.
    if (!capitals.starts_with(row.prefix) || length <= row.prefix.size() + 2) continue;
    const std::string_view prefix = word.substr(0, row.prefix.size());
    std::string rest(word.substr(row.prefix.size(), length - row.prefix.size()));
    std::vector<std::string> spellings;
    if (!m_collect(rest, spellings)) return row.prefix.size();
    // When the typed form is not among the spellings, the dictionary's first one replaces it, so
    // "selfenglish" gives "self-English".
    if (std::ranges::find(spellings, rest) == spellings.end() && !spellings.empty()) rest = spellings.front();
    const std::string hyphenated = std::string(prefix) + "-" + rest;
    bool hyphenate = row.hyphen == THyphenRule::Always;
    if (row.hyphen == THyphenRule::Conditional) {
      const bool capitalised = StartsWithCapital(rest, m_page) && !IsAllCapitals(rest, m_page);
      // US English hyphenates here only before a capitalised word ("anti-English") or before
      // capitals that are no word in lower case, such as an abbreviation. Other kinds of English
      // hyphenate in any case.
      hyphenate = m_languageId != kUsEnglish || capitalised || (IsAllCapitals(rest, m_page) && !IsWord(m_page.ToLower(rest)));
    }
    if (!hyphenate && row.hyphen != THyphenRule::Always) {
      const char restFirst = static_cast<char>(m_page.Upper(static_cast<uint8_t>(rest.front())));
      // The prefix's last letter must be the same vowel as the first of the rest:
      // "semiindependent" gives "semi-independent", while "reenter" is exempt through
      // kNoVowelRule.
      const bool vowel = std::string_view("AEIOU").find(restFirst) != std::string_view::npos;
      hyphenate = vowel && restFirst == row.prefix.back() &&
                  std::ranges::find(kNoVowelRule, row.prefix) == std::end(kNoVowelRule);
    }
    // Added without a lookup of the whole form; the rest of the word was found above and the
    // prefix comes from the table.
    if (hyphenate && std::ranges::find(list, hyphenated) == list.end()) list.push_back(hyphenated);
    std::string spaced = std::string(prefix) + " " + rest;
    if (row.withSpace && std::ranges::find(list, spaced) == list.end()) list.push_back(std::move(spaced));
    // Returned even when no form was added: for "retest" in US English neither "re-test" nor "re
    // test" is offered.
    return row.prefix.size();
  }
  return std::string_view::npos;
}

void TSuggestionBuilder::AddTwoWords(std::string_view word, size_t length, std::vector<std::string>& list) const {
  // Runs before the loop, so the compound forms stand ahead of the plain splits in the list.
  const size_t prefixSplit =
      (m_languageId & 0x3FF) == kEnglish ? AddCompoundPrefixForms(word, length, list) : std::string_view::npos;
  for (size_t split = 1; split < length; ++split) {
    if (split == prefixSplit) continue;
    const std::string_view first = word.substr(0, split);
    // Reaches to the end of the word, past length, so a trailing period is looked up with the
    // second half and kept in the result.
    const std::string_view second = word.substr(split);
    if (!IsWord(first) || !IsWord(second)) continue;
    std::string form = std::string(first) + " " + std::string(second);
    if (std::ranges::find(list, form) == list.end()) list.push_back(std::move(form));
  }
}

void TSuggestionBuilder::AddPeriodSplit(std::string_view word, size_t length, std::vector<std::string>& list) const {
  const std::string_view stem = word.substr(0, length);
  const size_t period = stem.find('.');
  // Exactly one period may lie inside the word, which keeps abbreviations such as "e.g.a" out.
  if (period == std::string_view::npos || stem.find('.', period + 1) != std::string_view::npos) return;
  // At least three characters before the period and two behind it. In "end.then" the period is at
  // 3 and length is 8, which leaves 4 behind it, so the result is "end. Then".
  if (period <= 2 || length - period - 1 < 2) return;
  const std::string_view first = word.substr(0, period);
  const std::string_view second = word.substr(period + 1);
  if (!IsWord(first) || !IsWord(second)) return;
  std::string form = std::string(first) + ". " + (IsAllLower(second, m_page) ? Capitalised(second) : std::string(second));
  if (std::ranges::find(list, form) == list.end()) list.push_back(std::move(form));
}

void TSuggestionBuilder::AddPunctuationSplit(std::string_view word, size_t length,
                                             std::vector<std::string>& list) const {
  const std::string_view stem = word.substr(0, length);
  const size_t at = stem.find_first_of(kSplittingPunctuation);
  // With a second mark it would be unclear where to split, so exactly one is accepted.
  if (at == std::string_view::npos || stem.find_first_of(kSplittingPunctuation, at + 1) != std::string_view::npos)
    return;
  const std::string first(word.substr(0, at));
  std::string second(word.substr(at + 1));
  if (first.empty() || second.empty() || !IsWord(first) || !IsWord(second)) return;
  const char mark = word[at];
  std::vector<std::string> forms;
  if (mark == '!' || mark == '?') {
    // These marks end a sentence, so a lower-case word behind them gets a capital: "stop!now"
    // gives "stop! Now".
    forms.push_back(first + mark + " " + (IsAllLower(second, m_page) ? Capitalised(second) : second));
  } else if (mark == '"') {
    // A straight quote does not show whether it opens or closes, so both readings are offered,
    // each with its own quote mark.
    forms.push_back(first + " " + m_quotes.opening + second);
    forms.push_back(first + m_quotes.closing + " " + second);
  } else if (kOpeningPunctuation.find(mark) != std::string_view::npos) {
    forms.push_back(first + " " + mark + second);
  } else {
    // Commas, colons and closing marks stay with the word before them: "yes,but" gives "yes, but".
    forms.push_back(first + mark + " " + second);
  }
  for (std::string& form : forms) {
    if (std::ranges::find(list, form) == list.end()) list.push_back(std::move(form));
  }
}

void TSuggestionBuilder::Order(std::string_view word, size_t directCount, size_t replacementCount,
                               std::vector<std::string>& list) const {
  // An empty first entry is dropped, and directCount shrinks with it so that the boundaries below
  // still fall between the same entries.
  if (!list.empty() && list.front().empty()) {
    list.erase(list.begin());
    directCount = directCount > 0 ? directCount - 1 : 0;
  }
  directCount = std::min(directCount, list.size());
  // Spellings and stored replacements before this index keep their places; the partition moves
  // generated entries only. Both counts are limited to the list's size, so the iterators stay in
  // range.
  const size_t fixedCount = std::min(directCount + replacementCount, list.size());
  const bool lowerWord = IsAllLower(word, m_page);
  const bool capitalWord = IsAllCapitals(word, m_page);
  const std::string lowerText = m_page.ToLower(word);
  // Proper names behind ordinary words for a lower-case word, and capitals behind the rest.
  const auto generated = list.begin() + static_cast<std::ptrdiff_t>(fixedCount);
  std::stable_partition(generated, list.end(), [&](const std::string& candidate) {
    // A candidate that differs from the word in case alone stays in front, so "english" still has
    // "English" ahead of other generated words.
    if (m_page.ToLower(candidate) == lowerText) return true;
    const bool demoted = (lowerWord && StartsWithCapital(candidate, m_page)) ||
                         (!capitalWord && IsAllCapitals(candidate, m_page));
    return !demoted;
  });
  // Starts at directCount, so stored replacements change case too. This must follow the partition,
  // which tells names and abbreviations by their capitals.
  for (auto entry = list.begin() + static_cast<std::ptrdiff_t>(directCount); entry != list.end(); ++entry) {
    if (capitalWord) {
      *entry = m_page.ToUpper(*entry);
    } else if (StartsWithCapital(word, m_page) && !HasUpper(*entry, m_page)) {
      *entry = Capitalised(*entry);
    }
  }
  if (m_languageId == kFrenchCanadian) {
    for (size_t i = 0; i < list.size(); ++i) {
      std::string plain = WithPlainCapitals(list[i]);
      // Without accented capitals the plain form equals the entry itself and is found here, so
      // nothing is inserted. Otherwise it goes right behind the accented form, and the extra step
      // of i passes over it.
      if (std::ranges::find(list, plain) != list.end()) continue;
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(plain));
      ++i;
    }
  }
  // Comes after the case changes because they can make entries equal: "Bill" and "bill" both turn
  // into "BILL". The cut is last, so duplicates do not use up places.
  std::vector<std::string> unique;
  for (std::string& entry : list) {
    if (std::ranges::find(unique, entry) == unique.end()) unique.push_back(std::move(entry));
  }
  if (unique.size() > kMostSuggestions) unique.resize(kMostSuggestions);
  list = std::move(unique);
}
