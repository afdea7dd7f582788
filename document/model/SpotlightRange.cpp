/*
 * Spans one continuous range from the start of the first selected range to the end of the last, or
 * takes the caret's line or paragraph when nothing is selected. Paragraph mode widens the ends
 * before the row check. The widening to rows applies to a selection; a caret in a cell gives its
 * line or paragraph alone.
 */
#include "document/model/SpotlightRange.h"

#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"

namespace {

TTextRange WholeParagraph(const TDoc& doc, int32_t par) {
  TTextRange range;
  SetRangeInPar(range, par, 0, doc.Par(par).CharCount());
  return range;
}

// A range that leaves its row, or reaches into a table from outside, takes whole rows.
void WidenToRows(const TDoc& doc, TTextRange& range) {
  const bool startInTable = IsTablePar(doc, range.start.paragraph);
  const bool endInTable = IsTablePar(doc, range.end.paragraph);
  if (!startInTable && !endInTable) return;
  // Ends that share a row-end paragraph are in one row, and the range stays as it is even across
  // several cells.
  if (startInTable && endInTable &&
      RowRange(doc, range.start.paragraph).end.paragraph == RowRange(doc, range.end.paragraph).end.paragraph)
    return;
  // The ends widen separately: a range from body text into a table's second row keeps its start
  // and ends with that row's mark.
  if (startInTable) range.start = RowRange(doc, range.start.paragraph).start;
  if (endInTable) range.end = RowRange(doc, range.end.paragraph).end;
}

}  // namespace

TTextRange GetSpotlightRange(TDoc& doc) {
  const bool paragraphs = NavigationOptions().spotlightParagraphs;
  const TCompoundFragment& selection = doc.Selection();
  if (!selection.IsEmpty()) {
    TTextRange range{selection.GetRange(0).start, selection.GetRange(selection.GetCount() - 1).end};
    if (paragraphs) {
      range.start = WholeParagraph(doc, range.start.paragraph).start;
      range.end = WholeParagraph(doc, range.end.paragraph).end;
    }
    WidenToRows(doc, range);
    return range;
  }
  const TTextPos& caret = doc.caret;
  const TTextRange whole = WholeParagraph(doc, caret.paragraph);
  if (paragraphs) return whole;
  for (const TLine* line : doc.Par(caret.paragraph).Lines()) {
    // A line's end is exclusive: with lines of 10 characters at 0 and 10, a caret at 10 is on the
    // second.
    if (caret.character < line->FirstChar || caret.character >= line->FirstChar + line->CharCount) continue;
    TTextRange range;
    SetRangeInPar(range, caret.paragraph, line->FirstChar, line->FirstChar + line->CharCount);
    return range;
  }
  // Lines not laid out as far as the caret.
  return whole;
}
