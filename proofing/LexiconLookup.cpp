/*
 * Decides whether a word is in a set of lexicons, or gathers the spellings they offer for it, and
 * tries a few language-bound respellings when the plain lookup does not succeed. One
 * TLookupContext travels through the lookups of all forms of a word. When checking, a hit sets
 * found and ends the search. When collecting, found is left alone, so a context that starts with
 * it false runs through each respelling that applies, and the candidates pile up in one list.
 * Nothing here clears found or the counts, so a new word needs a fresh context.
 */
#include "proofing/LexiconLookup.h"

#include <algorithm>

#include "proofing/LanguageCodePage.h"

namespace {

constexpr int kSwissGerman = 2055;
constexpr int kFrenchCanadian = 3084;
constexpr uint8_t kSharpS = 0xDF;
// Each capital vowel with its grave, acute and circumflex forms (Windows-1252).
constexpr std::string_view kAccentedCapitals[] = {"A\xC0\xC1\xC2", "E\xC8\xC9\xCA", "I\xCC\xCD\xCE",
                                                  "O\xD2\xD3\xD4", "U\xD9\xDA\xDB"};
// Only the first four capital vowels are varied: each multiplies the lookups by four.
constexpr int kMostAccentedPositions = 4;

bool IsPartBreak(char c) { return c == ' ' || c == '\'' || c == '-'; }

// Only the first character of a part may be a capital: "O'Neill" and "Jean-Paul" give false, while
// the D of "McDonald" gives true.
bool HasInnerCapital(std::string_view word, const TLanguageCodePage& page) {
  bool partStart = true;
  for (char c : word) {
    if (IsPartBreak(c)) {
      partStart = true;
      continue;
    }
    if (!partStart && page.IsUpper(static_cast<uint8_t>(c))) return true;
    partStart = false;
  }
  return false;
}

bool HasUpper(std::string_view text, const TLanguageCodePage& page) {
  return std::any_of(text.begin(), text.end(), [&](char c) { return page.IsUpper(static_cast<uint8_t>(c)); });
}

bool HasLower(std::string_view text, const TLanguageCodePage& page) {
  return std::any_of(text.begin(), text.end(), [&](char c) { return page.IsLower(static_cast<uint8_t>(c)); });
}

// A spelling the list already holds leaves directCandidates as it was, so the count is of entries
// added, not of entries matched.
void AddDirect(std::string_view spelling, TLookupContext& context, const TLanguageCodePage& page) {
  if (context.candidates && AddCandidate(spelling, *context.candidates, page)) ++context.directCandidates;
}

void LookupInLexicon(std::string_view word, const TSpellcheckLexicon& lexicon, TLookupContext& context) {
  const TLanguageCodePage& page = lexicon.CodePage();
  const TLexiconRange range = lexicon.Find(word);
  for (size_t i = range.first; i < range.last; ++i) {
    const std::string_view entry = lexicon.Word(i);
    if (lexicon.HasReplacements(i)) {
      // A known misspelling: never a word; its replacements are what to offer instead.
      if (context.mode != TLookupMode::Collect || !context.candidates) continue;
      for (std::string_view replacement : lexicon.Replacements(i)) {
        if (AddCandidate(replacement, *context.candidates, page)) ++context.replacementCandidates;
      }
      continue;
    }
    if (context.mode == TLookupMode::Collect) {
      AddDirect(entry, context, page);
      continue;
    }
    // An entry whose case does not fit does not end the search, since the range can hold a further
    // entry that does.
    if (context.caseRule == TCaseRule::Ignore || CaseFits(word, entry, page)) {
      context.found = true;
      return;
    }
  }
}

// Tries the accented forms of the capital vowels from `from` on.
bool FindAccentedCapitals(std::string& word, size_t from, int positionsLeft, const TLexiconList& lexicons,
                          TLookupContext& context) {
  // Bounds the work: n vowels cost 3 + 4 times the lookups of n - 1, that is 3, 15, 63 and at most
  // 255 for four.
  if (positionsLeft == 0) return false;
  for (size_t at = from; at < word.size(); ++at) {
    const char original = word[at];
    for (std::string_view forms : kAccentedCapitals) {
      if (forms.front() != original) continue;
      for (char accented : forms.substr(1)) {
        word[at] = accented;
        if (LookupInLexicons(word, lexicons, context) ||
            FindAccentedCapitals(word, at + 1, positionsLeft - 1, lexicons, context)) {
          // All levels of the recursion share this one string, so the letter is put back on
          // success as well as on failure.
          word[at] = original;
          return true;
        }
      }
      word[at] = original;
      // Leaving the vowel plain also uses up a position. The recursion covers the rest of the
      // word, so this loop must end here or later vowels would be tried twice.
      return FindAccentedCapitals(word, at + 1, positionsLeft - 1, lexicons, context);
    }
  }
  return false;
}

}  // namespace

// "PARIS" fits the entry "Paris" because it has no lower-case letter, and "Paris" fits "paris"
// because the entry has no capital. "paris" does not fit "Paris", and "McDONALD" fails against
// "McDonald" at its inner capital.
bool CaseFits(std::string_view word, std::string_view entry, const TLanguageCodePage& page) {
  if (word == entry) return true;
  const bool capitals = !HasLower(word, page);
  if (!capitals && HasInnerCapital(word, page)) return false;
  return capitals || !HasUpper(entry, page);
}

bool LookupInLexicons(std::string_view word, const TLexiconList& lexicons, TLookupContext& context) {
  // The engine's yes is final and CaseFits is not applied to it; its no leaves the decision to the
  // lexicons.
  if (context.mode == TLookupMode::Check && context.engineSpells && context.engineSpells(word)) {
    context.found = true;
    return true;
  }
  for (const TSpellcheckLexicon* lexicon : lexicons) {
    LookupInLexicon(word, *lexicon, context);
    if (context.found && context.mode == TLookupMode::Check) return true;
  }
  return context.found;
}

bool FindWithFallbacks(std::string_view word, const TLexiconList& lexicons, TLookupContext& context) {
  if (LookupInLexicons(word, lexicons, context)) return true;
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(context.languageId);
  // The search starts at 1, so a leading "ss" is kept. All later pairs change together, from left
  // to right: "Strasse" gives "Straße", and of three s in a row the first two become the ß.
  if (context.languageId == kSwissGerman && word.find("ss", 1) != std::string_view::npos) {
    std::string sharp(word.substr(0, 1));
    for (size_t at = 1; at < word.size(); ++at) {
      if (word.substr(at, 2) == "ss") {
        sharp += static_cast<char>(kSharpS);
        ++at;
      } else {
        sharp += word[at];
      }
    }
    if (LookupInLexicons(sharp, lexicons, context)) return true;
  }
  if (context.languageId == kFrenchCanadian && HasUpper(word, page)) {
    std::string accented(word);
    if (FindAccentedCapitals(accented, 0, kMostAccentedPositions, lexicons, context)) return true;
  }
  for (std::string_view clan : {std::string_view("Mc"), std::string_view("Mac")}) {
    // The length test guarantees a character after "Mac" to index below. "McDONALD" leaves
    // "DONALD" and becomes "McDonald"; "McDonald" itself is passed over for its lower-case rest.
    if (word.size() <= 4 || !word.starts_with(clan) || HasLower(word.substr(clan.size()), page)) continue;
    // The part after the prefix must have letters that are all capitals.
    if (!HasUpper(word.substr(clan.size()), page)) continue;
    const std::string proper = std::string(clan) + word[clan.size()] + page.ToLower(word.substr(clan.size() + 1));
    if (LookupInLexicons(proper, lexicons, context)) return true;
  }
  return false;
}

// The spelling that came first stays: after "PARIS", "Paris" is refused, so the order of calls
// decides which form is offered.
bool AddCandidate(std::string_view word, std::vector<std::string>& list, const TLanguageCodePage& page) {
  const std::string lower = page.ToLower(word);
  const bool held = std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return page.ToLower(entry) == lower; });
  if (held) return false;
  list.emplace_back(word);
  return true;
}

bool IsMarkedMisspelt(std::string_view word, const TLexiconList& lexicons) {
  // A word that already starts with '-' is looked up as it stands, not as "--word".
  const std::string marked = word.starts_with('-') ? std::string(word) : "-" + std::string(word);
  for (auto lexicon = lexicons.rbegin(); lexicon != lexicons.rend(); ++lexicon) {
    if ((*lexicon)->Kind() == TLexiconKind::Text && !(*lexicon)->Find(marked).empty()) return true;
  }
  return false;
}
