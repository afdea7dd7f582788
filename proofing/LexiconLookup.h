#pragma once
// Looking one word up in all lexicons of a spell checker: whether it is a word, with the case
// fitting when that is asked for, and, when collecting, the dictionary spellings and stored
// replacements as candidates. Words are 8-bit text in the language's code page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "proofing/SpellcheckLexicon.h"

class TLanguageCodePage;

enum class TLookupMode { Check, Collect };
enum class TCaseRule { Ignore, MustFit };

// One lookup's state, shared by the lookups of the forms of one word.
struct TLookupContext {
  int languageId = 0;
  TLookupMode mode = TLookupMode::Check;
  TCaseRule caseRule = TCaseRule::Ignore;
  std::vector<std::string>* candidates = nullptr;  // filled when collecting
  int directCandidates = 0;       // dictionary spellings of the word
  int replacementCandidates = 0;  // replacements stored with known misspellings
  bool found = false;
  // An engine that holds the fixed word list (Hunspell), asked before the lexicons when checking.
  std::function<bool(std::string_view)> engineSpells = nullptr;
};

// The lexicons in the order they are consulted: fixed ones, then editable ones, then internal lists.
using TLexiconList = std::vector<const TSpellcheckLexicon*>;

// Whether the word as written fits a dictionary entry: identical, or without a capital inside a
// part and either the entry in lower case or the word in capitals.
bool CaseFits(std::string_view word, std::string_view entry, const TLanguageCodePage& page);
// Looks the word up, lexicon by lexicon, stopping at the first that knows it unless collecting.
bool LookupInLexicons(std::string_view word, const TLexiconList& lexicons, TLookupContext& context);
// The lookup, then the spellings that stand for the word in some languages: Swiss German "ss"
// for "ß", French Canadian capitals without their accents, "McDONALD" for "McDonald".
bool FindWithFallbacks(std::string_view word, const TLexiconList& lexicons, TLookupContext& context);
// Appends the word unless the list holds it in any case; true when appended.
bool AddCandidate(std::string_view word, std::vector<std::string>& list, const TLanguageCodePage& page);
// A text lexicon marks the word always wrong: "-word" is listed, or the word is "-word" and listed.
bool IsMarkedMisspelt(std::string_view word, const TLexiconList& lexicons);
