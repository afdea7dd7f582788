#pragma once
// What a spell checker offers for a misspelt word: the edits of the word that its dictionaries
// know (swapped, dropped, added, replaced and rotated letters, "f" as "ph", English prefix and ending swaps, the
// word split in two or at its punctuation), then the list ordered by the case of the word and cut
// to six. Words are 8-bit text in the language's code page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TLanguageCodePage;

// Adds the dictionaries' spellings of a candidate to the list; true when the candidate is a word.
using TSpellingCollector = std::function<bool(std::string_view candidate, std::vector<std::string>& spellings)>;

constexpr size_t kMostSuggestions = 6;

// Capitals C, D, I, L, M, V and X worth at most 2500, the way years and chapters are written.
bool IsRomanNumeralWord(std::string_view word);

// The double quotes a split at a straight quote puts in (8-bit codes of the language's page).
struct TQuoteMarks {
  char opening = '"';
  char closing = '"';
};

class TSuggestionBuilder {
 public:
  TSuggestionBuilder(int languageId, TSpellingCollector collect, TQuoteMarks quotes = {});

  // Appends the edits of the word that are words. The two-word split is left out when the
  // dictionaries stored replacements for the word.
  void AddEdits(std::string_view word, bool hasReplacements, std::vector<std::string>& list) const;
  // The list begins with the dictionaries' spellings of the word, then their stored replacements.
  // Generated candidates with a capital go behind for a lower-case word; all but the spellings
  // take the case the word is written in; duplicates are dropped; at most six remain.
  void Order(std::string_view word, size_t directCount, size_t replacementCount, std::vector<std::string>& list) const;

 private:
  void TryAdd(std::string_view candidate, std::vector<std::string>& list) const;
  bool IsWord(std::string_view candidate) const;
  void AddFrenchAccents(std::string_view word, size_t length, std::vector<std::string>& list) const;
  void AccentFrom(std::string& form, size_t from, size_t end, int positionsLeft, std::vector<std::string>& list) const;
  void AddNegativePrefixSwaps(std::string_view word, std::vector<std::string>& list) const;
  void AddEndingSwaps(std::string_view word, size_t length, std::vector<std::string>& list) const;
  void AddTranspositions(std::string_view word, size_t length, std::vector<std::string>& list) const;
  void AddDeletions(std::string_view word, size_t length, std::vector<std::string>& list) const;
  void AddWildcardEdits(std::string_view word, size_t length, std::vector<std::string>& list) const;
  void AddPhForF(std::string_view word, std::vector<std::string>& list) const;
  void AddFarSwapsAndRotations(std::string_view word, size_t length, std::vector<std::string>& list) const;
  size_t AddCompoundPrefixForms(std::string_view word, size_t length, std::vector<std::string>& list) const;
  void AddTwoWords(std::string_view word, size_t length, std::vector<std::string>& list) const;
  void AddPeriodSplit(std::string_view word, size_t length, std::vector<std::string>& list) const;
  void AddPunctuationSplit(std::string_view word, size_t length, std::vector<std::string>& list) const;
  char InCaseOf(char letter, char model) const;
  std::string Capitalised(std::string_view word) const;

  int m_languageId;
  const TLanguageCodePage& m_page;
  TSpellingCollector m_collect;
  TQuoteMarks m_quotes;
};
