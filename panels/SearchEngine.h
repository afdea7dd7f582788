#pragma once
// Runs a compiled find pattern over a document: the character comparison, the backtracking
// matcher that tries the pattern at one position, and the scanner that moves that position
// forwards or backwards through the searched part of the document.

#include <cstdint>
#include <functional>
#include <string>

#include "base/FormatProps.h"
#include "document/model/TextRange.h"
#include "panels/FindPattern.h"

class TCompoundFragment;
class TDoc;

// The find window's option byte (setting "FindTextFlags").
struct TSearchOptions {
  bool exactMatch = false;  // bit 0
  bool wholeWords = false;  // bit 1
  bool backward = false;    // bit 2
  bool wildcards = false;   // bit 3

  static TSearchOptions FromByte(uint8_t bits);
  uint8_t ToByte() const;
};

// Any highlight other than none, in a highlight condition.
constexpr int32_t kAnyHighlight = static_cast<int32_t>(0xFE000000);

// The format condition of a search; unset slots and attributes are no condition.
struct TFindFormat {
  TFindFormat();
  TCharProps chars;
  TParFormat par;
  std::u16string styleName;

  bool HasCharCondition() const;
  bool HasParCondition() const;  // a paragraph attribute or the style
  bool IsEmpty() const { return !HasCharCondition() && !HasParCondition(); }
};

// A pattern code against a text character. The note-mark codes only check for a note mark here;
// which kind of note it is, the matcher asks the document.
bool CompareFindChar(char16_t pattern, char16_t text, bool exact);

struct TSearchRequest {
  TDoc* doc = nullptr;
  TToken* root = nullptr;  // compiled by CompileSearchPattern; the matcher keeps its state in it
  TSearchOptions options;
  const TFindFormat* format = nullptr;
  // The ranges searched; null: the document's whole searched range.
  const TCompoundFragment* fragment = nullptr;
  TTextPos start;
  // Backward searches: no element but a word end may start at or after it.
  TTextPos limit{.paragraph = INT32_MAX};
  // Milliseconds after which the scan stops at the next paragraph (0: none), for slices of
  // background work.
  uint32_t timeLimit = 0;
  // Told of each paragraph the scanner moves into, for a progress display.
  std::function<void(int32_t paragraph)> paragraphReached;
  // Asked at most once a second; true stops the search.
  std::function<bool()> cancelRequested;
  // Steps one match attempt may take before it gives up, so that nested repetitions cannot take
  // exponential time.
  int64_t attemptBudget = 100'000;
};

struct TSearchResult {
  bool found = false;
  bool cancelled = false;
  TTextRange match;     // what is reported and replaced, without the context parts
  TTextRange complete;  // the whole match, context parts included
  TTextPos stop;        // where scanning stopped: the match's end, or the next candidate
};

TSearchResult SearchRange(const TSearchRequest& request);
