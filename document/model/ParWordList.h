#pragma once
// The word list of a paragraph for the word-frequency statistics: its words and phrases in the
// 8-bit code page of their language, in the form the spell checker counts, with where each one
// stands. Built on demand and kept until the paragraph's content changes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TPar;

struct TWordListEntry {
  std::string text;
  int32_t sentence = 0;  // the number of its sentence in the paragraph
  int32_t par = 0;       // paragraph index given to the last build
  int32_t first = 0;     // first character of the word or phrase
  int32_t end = 0;       // character after it
  bool numberLike = false;  // a number, an ordinal or a Roman numeral, or a phrase holding one
  bool phrase = false;      // several words
};

struct TParWordList {
  // By sentence, then first character.
  std::vector<TWordListEntry> entries;
  // The entries' texts sorted, each with its position in entries.
  std::vector<std::pair<std::string, int32_t>> sortedIndex;
};

// Fills the paragraph's word list unless it is still valid (flag pfWordListValid) and writes the
// paragraph index into every entry.
const TParWordList& BuildWordList(TPar& par, int32_t parIndex);
