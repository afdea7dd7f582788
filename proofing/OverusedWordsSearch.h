#pragma once
// The two searches of the Overused Words window: a word (grown into the longest phrase the two
// places share) repeated within a distance of words, and a sentence of at least a number of
// words. Both step through the find range from the caret, backwards or forwards.

#include <cstdint>
#include <optional>
#include <string>

#include "document/model/TextRange.h"

class TDoc;
class TOverusedWords_LangData;

enum class TSearchDirection { Previous, Next };

// Bits of the "OverusedWords" "Flags" the repetition test reads.
constexpr int32_t kReportInflectedForms = 0x01;
constexpr int32_t kReportHomophones = 0x02;
constexpr int32_t kSortAlphabetically = 0x04;
constexpr int32_t kUnwantedFirst = 0x08;
constexpr int32_t kGroupInflectedForms = 0x10;
constexpr int32_t kReportNumerals = 0x20;
constexpr int32_t kReportPhrases = 0x40;

// The two words count as a repetition: equal without regard to case, else (with the flags) of
// one root or homophones.
bool IsWordRepetition(std::string_view first, std::string_view second, TOverusedWords_LangData& data, int32_t flags);

// The 8-bit text of a word with straight quotes and without the apostrophes at its ends; the
// span shrinks by the apostrophes taken off.
struct TSearchWord {
  TTextSpan span;
  std::string text;
};
TSearchWord WordTextOf(TDoc& doc, const TTextSpan& word, bool straighten = true);

struct TRepetition {
  TTextSpan first;
  TTextSpan second;
};
// Searches from the caret (Previous with fromRepetition: from the start of the repetition found
// last); distance from 1 on, flags as stored.
std::optional<TRepetition> FindRepetition(TDoc& doc, TSearchDirection direction, int32_t distance, int32_t flags,
                                          const std::optional<TTextPos>& fromRepetition);

struct TOverlongSentence {
  TTextRange range;
  int32_t words = 0;
};
// Searches from the selection's start, else the caret, for a sentence of at least minWords words.
std::optional<TOverlongSentence> FindOverlongSentence(TDoc& doc, TSearchDirection direction, int32_t minWords);
// The words of a sentence as the statistics count them.
int32_t CountRangeWords(TDoc& doc, const TTextRange& range);
