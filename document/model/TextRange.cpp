/*
 * Fills, compares and combines positions and ranges of a document. The setters that take
 * coordinates end in SetTextPos, so they leave the page and line hints alone, and the tests end in
 * ComparePositions, which looks at paragraph and character only. No setter checks or reorders what
 * it is given, so keeping a range's start at or before its end is up to the caller. The two
 * functions that combine ranges build on both groups.
 */
#include "document/model/TextRange.h"

void SetTextPos(TTextPos& p, int32_t paragraph, int32_t character) {
  p.paragraph = paragraph;
  p.character = character;
}

TTextPos TextPosAt(int32_t paragraph, int32_t character) {
  TTextPos p;
  SetTextPos(p, paragraph, character);
  return p;
}

void SetParStartPos(TTextPos& p, int32_t paragraph) { SetTextPos(p, paragraph, 0); }

void ClearTextRange(TTextRange& r) { r = TTextRange{}; }

void SetTextRange(TTextRange& r, int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  SetTextPos(r.start, startPar, startChar);
  SetTextPos(r.end, endPar, endChar);
}

void SetRangeInPar(TTextRange& r, int32_t paragraph, int32_t startChar, int32_t endChar) {
  SetTextRange(r, paragraph, startChar, paragraph, endChar);
}

void SetCollapsedRange(TTextRange& r, int32_t paragraph, int32_t character) {
  SetTextRange(r, paragraph, character, paragraph, character);
}

void SetCharRange(TTextRange& r, int32_t paragraph, int32_t character) {
  SetTextRange(r, paragraph, character, paragraph, character + 1);
}

void MakeTextRange(TTextRange& r, const TTextPos& start, const TTextPos& end) {
  SetTextRange(r, start.paragraph, start.character, end.paragraph, end.character);
}

// The end is first + length: a span of length 3 from character 4 becomes 4..7, and length 0 gives
// a collapsed range.
void SpanToRange(const TTextSpan& span, TTextRange& r) {
  SetRangeInPar(r, span.paragraph, span.first, span.first + span.length);
}

int ComparePositions(const TTextPos& a, const TTextPos& b) {
  if (a.paragraph != b.paragraph) return a.paragraph < b.paragraph ? -1 : 1;
  if (a.character != b.character) return a.character < b.character ? -1 : 1;
  return 0;
}

bool SamePos(const TTextPos& a, const TTextPos& b) { return ComparePositions(a, b) == 0; }

bool IsRangeEmpty(const TTextRange& r) { return SamePos(r.start, r.end); }

bool SameRange(const TTextRange& a, const TTextRange& b) { return SamePos(a.start, b.start) && SamePos(a.end, b.end); }

bool PosInRange(const TTextPos& p, const TTextRange& r) {
  return ComparePositions(r.start, p) <= 0 && ComparePositions(p, r.end) < 0;
}

bool PosInRangeInclusive(const TTextPos& p, const TTextRange& r) {
  return ComparePositions(r.start, p) <= 0 && ComparePositions(p, r.end) <= 0;
}

bool IntersectRanges(TTextRange* dest, const TTextRange& a, const TTextRange& b) {
  const TTextPos& start = ComparePositions(a.start, b.start) >= 0 ? a.start : b.start;
  const TTextPos& end = ComparePositions(a.end, b.end) <= 0 ? a.end : b.end;
  const bool overlap = ComparePositions(start, end) < 0;
  if (dest) {
    TTextRange result;
    // start and end may refer into *dest when the caller passes one of the inputs as dest, so the
    // result is built apart and copied last. Ranges 2..5 and 7..9 give start 7 and end 5: dest
    // receives that reversed pair and the function returns false.
    MakeTextRange(result, start, end);
    *dest = result;
  }
  return overlap;
}

namespace {

// The range between two ends in ascending order.
void SetBetween(TTextRange& out, const TTextPos& x, const TTextPos& y) {
  if (ComparePositions(x, y) <= 0) MakeTextRange(out, x, y);
  else MakeTextRange(out, y, x);
}

}  // namespace

int RangeSymmetricDifference(TTextRange& out1, TTextRange& out2, const TTextRange& a, const TTextRange& b) {
  const bool aEmpty = IsRangeEmpty(a);
  const bool bEmpty = IsRangeEmpty(b);
  if ((aEmpty && bEmpty) || SameRange(a, b)) return 0;
  if (aEmpty || bEmpty) {
    out1 = aEmpty ? b : a;
    return 1;
  }
  const bool aFirst = ComparePositions(a.start, b.start) <= 0;
  // Copies, because out1 or out2 may be the same object as a or b.
  const TTextRange first = aFirst ? a : b;
  const TTextRange second = aFirst ? b : a;
  const bool startsDiffer = !SamePos(first.start, second.start);
  const bool endsDiffer = !SamePos(first.end, second.end);
  if (startsDiffer && endsDiffer) {
    out1 = first;
    out2 = second;
    // Overlapping 2..6 and 4..9 give 2..4 and 6..9; nested 2..9 and 4..6 also give 2..4 and 6..9,
    // since SetBetween puts the ends in order. Ranges that are apart or only touch are handed back
    // whole.
    if (ComparePositions(first.end, second.start) > 0) {
      MakeTextRange(out1, first.start, second.start);
      SetBetween(out2, first.end, second.end);
    }
    return 2;
  }
  if (startsDiffer) {
    out1 = first;
    MakeTextRange(out1, first.start, second.start);
    return 1;
  }
  out1 = first;
  // The starts agree, so what remains is the longer range's tail: 3..5 against 3..8 gives 5..8.
  SetBetween(out1, first.end, second.end);
  return 1;
}
