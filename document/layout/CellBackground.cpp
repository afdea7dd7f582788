/*
 * Gives a table cell its highlight and its shading when the cell box is painted.
 * PaintCellBackground checks the cell against the selection and up to three other range sets and,
 * for each set that holds the cell's start, adds the cell's rectangle to that set's region in the
 * target. The regions are gathered here and coloured later; the shading is filled at once, either
 * through the target's own device context or in the shared service bitmap.
 */
#include "document/layout/CellBackground.h"

#include "base/Colors.h"
#include "base/FormatRecords.h"
#include "base/ServiceBitmap.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PaintRegions.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/FindHighlights.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/InstanceSearch.h"
#include "document/model/SelectionQueries.h"

namespace {

// A header or footer cell shows a highlight only inside the container edited on its page.
bool HighlightsHere(const TCellBox& cell) {
  TDoc& doc = *cell.doc;
  if (cell.story != static_cast<uint8_t>(TStory::HeadersFooters)) return true;
  if (!IsEditingHeaderFooter(doc) || !cell.page || cell.page->pageIndex != doc.Navigation().headerFooter.page)
    return false;
  return PosInRangeInclusive(cell.cellRange.start, EditedHeaderFooterRange(doc));
}

}  // namespace

bool IsCellSelected(const TBox& box, const TCompoundFragment& ranges) {
  if (ranges.IsEmpty()) return false;
  const TCellBox* cell = FindCellBox(const_cast<TBox*>(&box));
  if (!cell) return false;
  for (int32_t i = 0; i < ranges.GetCount(); ++i)
    if (PosInRangeInclusive(cell->cellRange.start, ranges.GetRange(i))) return true;
  return false;
}

uint32_t GetCellShading(const TBox& box) {
  const TCellBox* cell = FindCellBox(const_cast<TBox*>(&box));
  if (!cell || cell->HasFlag(bfRowEnd) || !cell->cellRecord) return kColorAuto;
  const uint32_t shading = cell->cellRecord->shading;
  if (shading == kColorAuto) return kColorAuto;
  // The cell's first paragraph decides for the whole cell whether it is dimmed.
  return IsParDimmed(*cell->doc, cell->cellRange.start.paragraph) ? LightenColor(shading) : shading;
}

void PaintCellBackground(const TCellBox& cell, const TLinePaintTarget& target, int32_t x, int32_t y) {
  TDoc& doc = *cell.doc;
  const platform::TRect rect{x, y, x + cell.pixelRect.Width(), y + cell.pixelRect.Height()};
  // Direct painting gets no highlights, just the shading.
  if (!target.direct && HighlightsHere(cell)) {
    const bool preview = doc.View().PrintPreview();
    const TInstanceSearchState& instances = doc.Navigation().instances;
    struct TPass {
      const TCompoundFragment* ranges;
      platform::TRegion* region;
    };
    // A null range set or region drops out of its pass. Print preview leaves the selection and the
    // visible find matches but not locked ranges or search instances.
    const TPass passes[] = {
        {&doc.Selection(), target.selectionRegion},
        {preview ? nullptr : doc.lockedRangesShown.get(), target.lockedRegion},
        {!preview && instances.state == kInstanceSearchFinished ? instances.found.get() : nullptr, target.instanceRegion},
        {HasVisibleFindMatches(doc) ? doc.Navigation().find.matches.get() : nullptr, target.findRegion},
    };
    for (const TPass& pass : passes)
      if (pass.ranges && pass.region && IsCellSelected(cell, *pass.ranges)) AddSelectionRect(doc, pass.region, rect);
  }
  // This fill does not cover the highlight, which is blended over the finished pixels afterwards.
  const uint32_t shading = GetCellShading(cell);
  if (shading == kColorAuto) return;
  if (target.direct) target.dc.FillRect(rect, shading);
  else ServiceBitmap().FillRect(rect, shading);
}
