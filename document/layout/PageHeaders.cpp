/*
 * Measures the header and footer of a page being built, and lays one of them out again while it is
 * edited. LayOutPageHeaders picks a slot for each, finds its container and has MeasureArea fill a
 * box, set the page's insets and then release the lines, so that just the measured area stays. The
 * shapes found on the way are moved to page coordinates before their boxes go, and are then sorted
 * and their rectangles recorded. RelayoutHeaderFooterBox later refills the same area box from its
 * container.
 */
#include "document/layout/PageHeaders.h"

#include <algorithm>

#include "document/layout/BoxFilling.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/FloatingShapePlacement.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageSnapshots.h"
#include "document/layout/PlacedText.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Line.h"
#include "document/model/PageFieldUpdate.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"

namespace {

constexpr uint8_t kHeaderFooterStory = static_cast<uint8_t>(TStory::HeadersFooters);

// The section whose header and footer slots the page shows.
TSection& SlotSection(TDoc& doc) {
  // The page being built continues after the last placed line. If that line ends paragraph 7,
  // paragraph 8 decides the section; if not, paragraph 7 still does. With nothing placed yet it is
  // the first section.
  const TLastPlaced last = FindLastPlacedMainLine(doc);
  if (!last.line) return *doc.Sections().front();
  const int32_t par = last.endsPar ? std::min(last.par + 1, doc.StoryLastPar(TStory::Main)) : last.par;
  return doc.PageSectionOfPar(par);
}

// The container of the slot, taken from earlier sections while the page's section has none.
TField* SlotContainer(TDoc& doc, TSection* section, int slot) {
  // Steps back through the paragraph before the section's first one; a section starting at
  // paragraph 0 has no predecessor and ends the search with null.
  while (section) {
    if (TField* container = section->headers[static_cast<size_t>(slot)]) return container;
    if (section->firstPar <= 0) return nullptr;
    section = &doc.PageSectionOfPar(section->firstPar - 1);
  }
  return nullptr;
}

// A shape moves once if any line of its anchor paragraph lies inside the area; the break keeps
// further lines from moving it again. A positive dy means upwards.
void ShiftShapesUp(TPage& page, const TBox& area, int32_t dy) {
  for (TShape* shape : page.floatingShapes) {
    const TPar* par = shape->AnchorPar();
    if (!par) continue;
    for (const TLine* line : const_cast<TPar*>(par)->Lines()) {
      if (line->Box != &area && !(line->Box && HasAncestor(*line->Box, area))) continue;
      shape->ShiftWithParagraph(-dy);
      break;
    }
  }
}

// Lays out one header or footer slot of the page and keeps only its measure.
void MeasureArea(TPage& page, TField& container, bool footer) {
  TDoc& doc = *page.doc;
  const TPageSettings& s = page.section->pageSettings;
  TTextRange range = container.range;
  {
    TFlagGuard noMarks(doc.Flags(), TDocFlag::NoRepaginateMarks);
    UpdateFieldsForPage(doc, page.pageIndex, range);
  }
  // Updating the fields can change the container's text, so its range is read again.
  range = container.range;
  TBox* area = AppendNewBox(page, TBoxKind::Plain);
  area->flags = bfArea | (footer ? bfFooterArea : 0u);
  area->story = kHeaderFooterStory;
  const TPageSideMargins margins = GetPageSideMargins(doc, s, page.pageIndex);
  area->insets.left = margins.left;
  area->insets.right = margins.right;
  // Header and footer may each take a third of the height between their distances: 15840 less 720
  // twice gives a limit of 4800.
  area->heightLimit = (s.pageHeight - s.headerDistance - s.footerDistance) / 3;
  const int32_t top = footer ? s.pageHeight - s.marginBottom : s.headerDistance;
  area->rect = {0, top, s.pageWidth, top};

  // The page's earlier shapes are put aside so that the fill and its relayout count deal with this
  // area's shapes alone.
  std::vector<TShape*> setAside;
  setAside.swap(page.floatingShapes);
  FillAreaWithRelayouts(*area, range);

  if (footer) {
    area->rect.bottom = std::max(area->rect.bottom, s.pageHeight - s.footerDistance);
    BottomAlignChildren(*area, TShapeFollow::Yes);
    // A footer too tall for its margin grows upwards. With a page of 15840, a bottom margin of
    // 1440 and a distance of 720 it starts at 14400 and should end at 15120; if it ends at 15400,
    // area and shapes move up by 280.
    const int32_t excess = area->rect.bottom - (s.pageHeight - s.footerDistance);
    if (excess > 0) {
      area->rect.top -= excess;
      area->rect.bottom -= excess;
      ShiftShapesUp(page, *area, excess);
    }
    page.insets.bottom = s.footerDistance;
    page.footerContainer = &container;
    page.footerBox = area;
  } else {
    area->rect.bottom = std::max(area->rect.bottom, s.marginTop);
    StackChildren(*area);
    page.insets.top = s.headerDistance;
    page.headerContainer = &container;
    page.headerBox = area;
  }
  area->heightLimit = area->Height();
  // The shapes have to leave their boxes before those boxes are released.
  MoveShapesToPageCoords(page);
  ReleaseChildBoxes(*area);
  setAside.insert(setAside.end(), page.floatingShapes.begin(), page.floatingShapes.end());
  page.floatingShapes.swap(setAside);
}

}  // namespace

bool ShapeStackedBefore(const TShape* a, const TShape* b) {
  TDoc* doc = a->Doc();
  const bool aHeader = doc && doc->StoryOfPar(std::max(a->AnchorParIndex(), 0)) == TStory::HeadersFooters;
  const bool bHeader = doc && doc->StoryOfPar(std::max(b->AnchorParIndex(), 0)) == TStory::HeadersFooters;
  if (aHeader != bHeader) return aHeader;
  return a->Props().zOrder < b->Props().zOrder;
}

uint8_t FillAreaWithRelayouts(TBox& area, const TTextRange& range) {
  TPage& page = *area.page;
  TDoc& doc = *area.doc;
  TTextRange rest = range;
  if (!doc.HasFloatingShapes()) return FillBox(area, rest);
  // The snapshot is the state every repeated fill starts from; it is dropped once the fills are
  // over.
  PushSnapshot(page);
  uint8_t result = FillBox(area, rest);
  // A document that keeps asking must not hang: each shape can ask once, plus two spare passes.
  for (size_t repeats = 0; (result & frRelayout) && repeats < page.floatingShapes.size() + 2; ++repeats) {
    // Setting the flag makes the restore keep the shapes found so far; afterwards the page gets
    // its own earlier value of the flag back.
    const uint32_t keep = page.flags & bfKeepShapesOnRestore;
    page.flags |= bfKeepShapesOnRestore;
    RestoreSnapshot(page);
    page.flags = (page.flags & ~bfKeepShapesOnRestore) | keep;
    rest = range;
    result = FillBox(area, rest);
  }
  DropTopSnapshot(page);
  return result;
}

void LayOutPageHeaders(TPage& page) {
  TDoc& doc = *page.doc;
  TSection& slotSection = SlotSection(doc);
  const TPageSettings& s = slotSection.pageSettings;
  const std::vector<TLine*>& firstLines = doc.Par(std::max(slotSection.firstPar, 0)).Lines();
  // The section's first line has no box until its first page is filled, which tells the first page
  // from later ones.
  const bool firstPlaced = !firstLines.empty() && firstLines.front()->Box;
  const bool firstPage = s.differentFirstPage && !firstPlaced;
  int headerSlot = hlHeader, footerSlot = hlFooter;
  if (firstPage) {
    headerSlot = hlFirstHeader;
    // Index 1 is the second page, so odd indexes take the even-page slots.
    footerSlot = hlFirstFooter;
  } else if (s.facingPages && page.pageIndex % 2 == 1) {
    headerSlot = hlEvenHeader;
    footerSlot = hlEvenFooter;
  }
  if (TField* header = SlotContainer(doc, page.section, headerSlot)) MeasureArea(page, *header, false);
  if (TField* footer = SlotContainer(doc, page.section, footerSlot)) MeasureArea(page, *footer, true);
  if (page.floatingShapes.empty()) return;
  MoveShapesToPageCoords(page);
  // Shapes with equal z-order keep the order they were found in. The rectangles are copied after
  // sorting, so both lists match index by index.
  std::stable_sort(page.floatingShapes.begin(), page.floatingShapes.end(), ShapeStackedBefore);
  page.headerFooterShapeRects.clear();
  for (const TShape* shape : page.floatingShapes)
    page.headerFooterShapeRects.push_back(
        {shape->placedRect.left, shape->placedRect.top, shape->placedRect.right, shape->placedRect.bottom});
}

void ClearHeaderFooterBox(TPage& page) {
  const TField* edited = EditedHeaderFooter(*page.doc);
  if (!edited) return;
  if (edited == page.headerContainer && page.headerBox) ReleaseChildBoxes(*page.headerBox);
  else if (edited == page.footerContainer && page.footerBox) ReleaseChildBoxes(*page.footerBox);
}

// Reuses the area box with the insets and height limit MeasureArea gave it, and does nothing if
// the page has no such area. A container that is not the page's header is taken for its footer.
void RelayoutHeaderFooterBox(TPage& page, TField& container) {
  TDoc& doc = *page.doc;
  ClearHeaderFooterBox(page);
  TBox* area = &container == page.headerContainer ? page.headerBox : page.footerBox;
  if (!area) return;
  UpdateFieldsForPage(doc, page.pageIndex, container.range);
  std::vector<TShape*> setAside;
  setAside.swap(page.floatingShapes);
  FillAreaWithRelayouts(*area, container.range);
  MoveShapesToPageCoords(page);
  setAside.insert(setAside.end(), page.floatingShapes.begin(), page.floatingShapes.end());
  page.floatingShapes.swap(setAside);
  if (area->HasFlag(bfFooterArea)) BottomAlignChildren(*area, TShapeFollow::Yes);
  else StackChildren(*area);
  ComputeBoxPixelRects(*area);
}

void MoveShapesToPageCoords(TPage& page) {
  for (TShape* shape : page.floatingShapes) ReleaseShapeFromHoldingBox(*shape, page);
}
