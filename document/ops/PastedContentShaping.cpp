/*
 * Reshapes the main text of a work document in place. The loops that remove paragraphs or split
 * them run from the end to the start, so the indexes and offsets still to be visited stay valid
 * while the text changes.
 */
#include "document/ops/PastedContentShaping.h"

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/Typing.h"

namespace {

constexpr char16_t kCellEndCode = 4;
constexpr char16_t kRowEndCode = 5;

// Turns the paragraph's cell-end token into a paragraph mark.
void EndCellAsParagraph(TPar& par) {
  TMemory& content = par.EditContent();
  int32_t cellEnd = -1;
  // The walk only notes the offset of the last cell end; the token is overwritten afterwards, in
  // place, so the content keeps its length. Without a cell end nothing is written.
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length()))
    if (item.isToken && item.token.tag == ttCellEnd) cellEnd = item.offset;
  if (cellEnd >= 0) WriteContentToken(content.Data() + cellEnd, ttSpecialChar, scParagraphMark);
  par.ContentChanged(0);
}

bool HoldsTab(const TPar& par) {
  std::u16string text;
  par.BuildText(text);
  return text.find(u'\t') != std::u16string::npos;
}

}  // namespace

int32_t FlattenTables(TDoc& temp) {
  int32_t removed = 0;
  const int32_t first = temp.StoryFirstPar(TStory::Main);
  for (int32_t p = temp.StoryLastPar(TStory::Main); p >= first; --p) {
    TPar& par = temp.Par(p);
    if (GetParProp(par.Format(), ppInTable) != 1) continue;
    const char16_t end = par.GetLastChar();
    if (end == kRowEndCode) {
      // The row is taken out of the document before it is deleted, and its handle is read while
      // the paragraph that holds it still exists.
      if (TTableRow* row = TableRowHandles().Lookup(par.GetEndObject(ttRowEnd))) {
        temp.TakeTableRow(row);
        delete row;
      }
      temp.RemovePar(p);
      ++removed;
      continue;
    }
    // A paragraph inside a cell that does not end it already has its own mark and just leaves the
    // table.
    SetParProp(par.Format(), ppInTable, 0);
    if (end == kCellEndCode) EndCellAsParagraph(par);
  }
  temp.RenumberParIndexes(0);
  temp.ResetTableCaches();
  temp.Flags().Set(TDocFlag::SectionRangesStale);
  temp.Flags().Set(TDocFlag::RangeObjectsStale);
  return removed;
}

void SplitTabbedParagraphs(TDoc& temp) {
  const int32_t first = temp.StoryFirstPar(TStory::Main);
  const int32_t last = temp.StoryLastPar(TStory::Main);
  // All paragraphs are checked before any is split, so a single one without a tab leaves the whole
  // text untouched.
  for (int32_t p = first; p <= last; ++p)
    if (!HoldsTab(temp.Par(p))) return;
  for (int32_t p = last; p >= first; --p) {
    std::u16string text;
    temp.Par(p).BuildText(text);
    // For "a\tb\tc" the tab at 3 is replaced first, then the one at 1, giving three paragraphs;
    // the left part keeps index p.
    for (auto k = static_cast<int32_t>(text.size()); k-- > 0;)
      if (text[static_cast<size_t>(k)] == u'\t') TypeText(temp, TextPosAt(p, k), TextPosAt(p, k + 1), 0, u"\r");
  }
}

void FillWithPlainText(TDoc& temp, std::u16string_view text) {
  InsertPlainText(temp, text, TextPosAt(temp.StoryFirstPar(TStory::Main), 0), ifNoFallbackFonts);
}
