#pragma once
// Completing the word being typed: the candidates for the text before the caret, drawn from the
// dictionary words of the language's spell checker and ranked by the phrases the user typed, the
// words before the caret and the words used nearby; and learning from what the user types. The
// document window shows the candidates and replaces the searched text with the one chosen.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TSpellchecker;
class TSpellcheckManager;
struct TWordRange;

// One candidate: its text, and its score once ranked (before that, its index in the list).
struct TWordCompletionCandidate {
  std::string text;  // in the language's code page
  int32_t value = 0;
  uint32_t dictionaryCount = 0;
};

class TWordCompletion {
 public:
  explicit TWordCompletion(TSpellcheckManager& manager) : m_manager(manager) {}

  // Fills the candidates for the caret of the document (none when completion does not apply).
  void FindWordCompletionSuggestions(TDoc& doc);
  // The dictionary words that begin with the text (longer than 2 characters), in the text's case;
  // true when any was found.
  bool CollectCandidates(TSpellchecker& checker, std::string_view text, std::vector<TWordCompletionCandidate>& found) const;

  const std::vector<TWordCompletionCandidate>& Candidates() const { return m_candidates; }
  std::u16string CandidateText(size_t index) const;
  // The spell checker the candidates come from, and the text they replace.
  TSpellchecker* Spellchecker() const { return m_spellchecker; }
  const TTextSpan& Replaced() const { return m_replaced; }
  int Language() const { return m_language; }

 private:
  struct TPass;
  bool RunPass(TDoc& doc, TPass& pass) const;
  void AdjustForDeterminers(TPass& pass) const;
  void Score(TPass& pass) const;
  void AddNearbyUse(TDoc& doc, TPass& pass) const;
  void Order(TPass& pass) const;
  void DropShortAndRepeated(TPass& pass) const;
  void MergeVariant(TPass& main, TPass& variant) const;

  TSpellcheckManager& m_manager;
  std::vector<TWordCompletionCandidate> m_candidates;
  TSpellchecker* m_spellchecker = nullptr;
  TTextSpan m_replaced;
  int m_language = 0;
};

// Learning from the word just typed: the dictionary word in its dictionary case, and (when the
// checker collects words) the phrases it ends: with the word before it, and with one more.
void LearnDictionaryWord(TSpellchecker& checker, std::string_view word, int language);
void LearnTypedWord(TDoc& doc, const TWordRange& range, TSpellchecker& checker, int language);
