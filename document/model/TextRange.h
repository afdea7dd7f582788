#pragma once
// Places in a document: a paragraph index into the document's one paragraph list and a
// character index inside that paragraph, with the page and line hints the caret keeps; ranges of
// two such positions, the end exclusive.

#include <cstdint>

struct TTextPos {
  int32_t paragraph = 0;
  int32_t character = 0;
  int32_t page = 0;  // hint: the page the position is shown on
  int32_t line = 0;  // hint: which line a position at a soft line break means
};

struct TTextRange {
  TTextPos start;
  TTextPos end;
};

// A stretch of one paragraph: first character and length.
struct TTextSpan {
  int32_t paragraph = 0;
  int32_t first = 0;
  int32_t length = 0;
};

// Setters change paragraph and character only; the hints stay as they are.
void SetTextPos(TTextPos& p, int32_t paragraph, int32_t character);
// A position at (paragraph, character) with no hints.
TTextPos TextPosAt(int32_t paragraph, int32_t character);
void SetParStartPos(TTextPos& p, int32_t paragraph);
// Every field 0, hints included.
void ClearTextRange(TTextRange& r);
void SetTextRange(TTextRange& r, int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar);
void SetRangeInPar(TTextRange& r, int32_t paragraph, int32_t startChar, int32_t endChar);
void SetCollapsedRange(TTextRange& r, int32_t paragraph, int32_t character);
// The one character (paragraph, character).
void SetCharRange(TTextRange& r, int32_t paragraph, int32_t character);
void MakeTextRange(TTextRange& r, const TTextPos& start, const TTextPos& end);
void SpanToRange(const TTextSpan& span, TTextRange& r);

// -1, 0 or 1 by paragraph, then character.
int ComparePositions(const TTextPos& a, const TTextPos& b);
bool SamePos(const TTextPos& a, const TTextPos& b);
bool IsRangeEmpty(const TTextRange& r);
bool SameRange(const TTextRange& a, const TTextRange& b);
// start <= p < end.
bool PosInRange(const TTextPos& p, const TTextRange& r);
// start <= p <= end.
bool PosInRangeInclusive(const TTextPos& p, const TTextRange& r);
// The overlap (later start .. earlier end), written with hints 0 to dest when dest is given, even
// when empty; true when it is not empty. Ranges that only touch do not intersect.
bool IntersectRanges(TTextRange* dest, const TTextRange& a, const TTextRange& b);
// The parts covered by exactly one of a and b, in out1 and out2; returns how many (0, 1 or 2).
// The caller repaints them when a selection changes.
int RangeSymmetricDifference(TTextRange& out1, TTextRange& out2, const TTextRange& a, const TTextRange& b);
