/*
 * Selects the longest stretch around the caret that evaluates as an expression. DetectExpression
 * turns the caret's paragraph into one line of text, FindExpressionAround tries the substrings of
 * a window that touch the caret, and the winner's offsets become the selection.
 */
#include "proofing/ExpressionDetection.h"

#include <algorithm>

#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionFragments.h"
#include "proofing/ExpressionEvaluator.h"
#include "proofing/ExpressionText.h"

std::optional<TExpressionSpan> FindExpressionAround(std::string_view line, int32_t caret) {
  const int32_t length = static_cast<int32_t>(line.size());
  caret = std::clamp(caret, 0, length);
  // Half the window on each side; a side that is short leaves its rest to the other.
  constexpr int32_t kHalf = kDetectionWindow / 2;
  int32_t before = std::min(kHalf, caret);
  int32_t after = std::min(kDetectionWindow - before, length - caret);
  // With the caret at 95 of 100, only 5 characters follow, so the side before it grows from 32 to
  // 59.
  before = std::min(kDetectionWindow - after, caret);

  std::optional<TExpressionSpan> best;
  for (int32_t start = caret - before; start <= caret; ++start) {
    // Beginning no lower than start + 1 keeps candidates non-empty; an empty line yields none.
    for (int32_t end = std::max(caret, start + 1); end <= caret + after; ++end) {
      const std::string_view candidate = line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
      TEvaluationContext context;
      if (!EvaluateSafely(candidate, context)) continue;
      int32_t first = start;
      int32_t last = end;
      while (first < last && (line[static_cast<size_t>(first)] == ' ' || line[static_cast<size_t>(first)] == '/' ||
                              line[static_cast<size_t>(first)] == ':'))
        ++first;
      while (last > first && line[static_cast<size_t>(last - 1)] == ' ') --last;
      // Lengths are compared after trimming, so added blanks cannot win over an earlier find.
      if (!best || last - first > best->length) best = TExpressionSpan{first, last - first};
    }
  }
  return best;
}

bool DetectExpression(TDoc& doc) {
  const int32_t par = doc.caret.paragraph;
  const std::string line = GetExpressionText(doc, {par, 0, ExpressionParLength(doc, par)});
  const std::optional<TExpressionSpan> found = FindExpressionAround(line, doc.caret.character);
  if (!found) return false;
  TTextPos start;
  TTextPos end;
  // The offsets serve as character positions, which needs one byte of line per character of the
  // paragraph.
  SetTextPos(start, par, found->first);
  SetTextPos(end, par, found->first + found->length);
  SelectRange(doc, start, end, sfReplace);
  doc.Layout().SetCaretPos(doc, end, 0);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  return true;
}
