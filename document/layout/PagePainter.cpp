/*
 * Draws a laid-out box with everything in it, or walks the same tree only to collect the areas
 * that need repainting. PaintBox and CollectRepaintRegion each create a TBoxPainter for one call,
 * which goes from parent to child and adds each child's offset to its parent's corner. On the way
 * it borrows shared state: header and footer layout, the header rows and shapes of continued
 * tables, and the clips of the canvas and the service bitmap. Each loan is returned in the method
 * that took it, so an early return added between the two halves would leave the document changed.
 */
#include "document/layout/PagePainter.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "base/ColorManager.h"
#include "base/InterfaceMetrics.h"
#include "base/ServiceBitmap.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/CellBackground.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PageHeaders.h"
#include "document/layout/PageMarks.h"
#include "document/layout/PaintRegions.h"
#include "document/layout/TableBorderGrid.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Line.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"

namespace {

constexpr uint32_t kDimmedSilver = 0xC0C0C0;
constexpr uint8_t kHeaderFooterStory = static_cast<uint8_t>(TStory::HeadersFooters);
// Lines this close to the visible part of the bitmap are still painted (descenders, marks).
constexpr int32_t kLineSlack = 5;
// 2880 twips are two inches at 1440 to the inch; narrower note areas shorten the line.
constexpr int32_t kNoteSeparatorTwips = 2880;
constexpr int32_t kNoteSeparatorThickness = 16;
constexpr int32_t kPrintedColumnLine = 16;

// Rectangles that do not meet give a result with right below left or bottom below top, so users
// have to test for emptiness before relying on its size.
platform::TRect Intersection(const platform::TRect& a, const platform::TRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

uint32_t PaletteColor(int entry) { return ColorManager().ActivePalette().PaintColor(entry); }

// Counts whole paragraphs with both ends included: a range from the middle of paragraph 3 to the
// start of 5 selects 3, 4 and 5. An empty range still counts for the paragraph it stands in.
bool ParInSelection(TDoc& doc, int32_t par) {
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    const TTextRange& range = selection.GetRange(i);
    if (par >= range.start.paragraph && par <= range.end.paragraph) return true;
  }
  return false;
}

bool IsHeaderFooterShape(TDoc& doc, const TShape& shape) {
  // A shape without an anchor paragraph reports a negative index and is treated as if anchored in
  // paragraph 0.
  return doc.StoryOfPar(std::max(shape.AnchorParIndex(), 0)) == TStory::HeadersFooters;
}

bool HoldsLines(const TPage& page) { return !IsEmptyTree(page); }

// The table box where the table that starts at the paragraph was laid out first.
TTableBox* FindStartTableBox(TDoc& doc, int32_t tableStart) {
  // Null for an index outside the document and for a paragraph with no placed line. Lines without
  // a box are passed over, so the first placed one decides.
  if (tableStart < 0 || tableStart >= doc.ParCount()) return nullptr;
  for (TLine* line : doc.Par(tableStart).Lines())
    if (line->Box) return FindTableBox(line->Box);
  return nullptr;
}

// Visits a table before the tables nested in it. fn must not add or remove child boxes, because
// the loops over them are still running.
void ForEachTableBox(TBox& box, const auto& fn) {
  if (box.kind == TBoxKind::Table) fn(static_cast<TTableBox&>(box));
  for (TBox* child : box.children) ForEachTableBox(*child, fn);
}

// The table continues from an earlier page and shows its header rows again here.
bool RepeatsHeaderRows(const TTableBox& table) { return !table.HasFlag(bfTableStarts) && table.headerRows > 0; }

// A shape of the header rows of a table begun on an earlier page, shown with the repeated rows.
struct TCellShape {
  TShape* shape = nullptr;
  TPoint offset;  // twips it was moved by
};

// The header or footer as laid out for one paint, and what goes back afterwards.
struct THeaderFooterPaint {
  TBox* area = nullptr;
  TTextRange range;
  TRect areaRect;
  // The edited container's lines, kept while its paragraphs are laid out for another page.
  std::vector<std::unique_ptr<TParState>> parStates;
};

class TBoxPainter {
 public:
  TBoxPainter(TLayoutContext& context, const TLinePaintTarget& target, uint32_t layers)
      : m_context(context), m_target(target), m_layers(layers) {}
  void Paint(TBox& box, int32_t x, int32_t y);
  // Adds the bands of the lines the fragment touches, and what else must be repainted with
  // them, to the target's repaint region; paints nothing.
  void CollectRepaint(TBox& box, int32_t x, int32_t y, const TCompoundFragment& fragment);

 private:
  TDoc& Doc(const TBox& box) const { return *box.doc; }
  bool Direct() const { return m_target.direct; }
  // Whether the box lies outside what is painted now, or is hidden while headers and footers
  // are edited.
  bool Skipped(TBox& box, const platform::TRect& rect) const;

  // Notes which shapes have their anchor selected; true when a shape reaches beyond the lines a
  // partial repaint would cover.
  bool MarkShapesOfSelectedAnchors(TPage& page);
  // Changes the page and the shapes' placed rectangles. What it returns has to go to
  // RemoveCellShapes before the page is used for anything else.
  std::vector<TCellShape> CollectCellShapes(TPage& page);
  void RemoveCellShapes(TPage& page, const std::vector<TCellShape>& shapes);
  bool LayOutHeaderFooter(TBox& box, THeaderFooterPaint& paint);
  void RestoreHeaderFooter(THeaderFooterPaint& paint);

  void CollectTextBoxRepaint(TBox& box, int32_t x, int32_t y, const TCompoundFragment& fragment);
  void PaintBoxLines(TBox& box, int32_t x, int32_t y);
  void AddLineRepaintBand(const TBox& box, int32_t i, int32_t x, int32_t y);
  void PaintChildren(TBox& box, int32_t x, int32_t y);
  void PaintPageChildren(TPage& page, int32_t x, int32_t y);
  void PaintShapes(TPage& page, const std::vector<size_t>& order, bool behindText, bool headerFooter, int32_t x,
                   int32_t y);
  platform::TRect ShapeRect(TPage& page, size_t index, int32_t x, int32_t y) const;
  std::vector<TCellBox*> InsertHeaderRows(TTableBox& table);
  // Takes the list InsertHeaderRows returned for the same table; an empty list means nothing was
  // inserted.
  void RemoveHeaderRows(TTableBox& table, const std::vector<TCellBox*>& cells);
  void PaintNoteSeparator(const TBox& box, int32_t x, int32_t y);
  void PaintScreenMarks(TPage& page, int32_t x, int32_t y);
  void PaintColumnLines(const TBox& box, int32_t x, int32_t y);
  const TCompoundFragment& WholeDocument(TDoc& doc);

  TLayoutContext& m_context;
  const TLinePaintTarget& m_target;
  uint32_t m_layers;  // TPaintLayer bits of the lines and boxes painted now
  // Built on first use and kept while this painter lives, which is one paint or one collection, so
  // it cannot outlast a change to the text.
  TFragmentPtr m_wholeDocument;
};

const TCompoundFragment& TBoxPainter::WholeDocument(TDoc& doc) {
  if (!m_wholeDocument) {
    const int32_t last = doc.ParCount() - 1;
    TTextRange range;
    // A document without paragraphs gives the empty range from 0, 0 to 0, 0 instead of a negative
    // paragraph index.
    SetTextRange(range, 0, 0, std::max(last, 0), last >= 0 ? doc.Par(last).CharCount() : 0);
    m_wholeDocument = NewCompoundFragmentFromRange(range);
  }
  return *m_wholeDocument;
}

bool TBoxPainter::Skipped(TBox& box, const platform::TRect& rect) const {
  // Tested before the direct target, so hidden cells are left out when printing too.
  if (box.HasFlag(bfHiddenCell)) return true;
  if (Direct()) return false;
  if (m_target.updateRegion) {
    // Works on a copy because Intersect changes the region it is called on, and the update region
    // is needed again for the next boxes.
    platform::TRegion visible = *m_target.updateRegion;
    visible.Intersect(rect);
    if (visible.IsEmpty()) return true;
  }
  // While headers and footers are edited the document text can be hidden.
  TDoc& doc = Doc(box);
  // Asking for a parent exempts the page itself, which must go on to reach its header and footer
  // boxes. Those pass by their story; the other boxes are dropped.
  return doc.Flags().Test(TDocFlag::HideDocumentText) && IsEditingHeaderFooter(doc) && box.parent &&
         box.story != kHeaderFooterStory;
}

// Everything set up here is undone in reverse order further down, so after the Skipped test there
// is a single way out.
void TBoxPainter::Paint(TBox& box, int32_t x, int32_t y) {
  const platform::TRect rect{x, y, x + box.pixelRect.Width(), y + box.pixelRect.Height()};
  if (Skipped(box, rect)) return;
  TDoc& doc = Doc(box);

  platform::TCanvas& dc = m_target.dc;
  const std::optional<platform::TRegion> savedClip = dc.ClipRegion();
  TPage* page = box.kind == TBoxKind::Page ? static_cast<TPage*>(&box) : nullptr;
  std::vector<TCellShape> cellShapes;
  platform::TRect clip = rect;
  if (page) {
    // The borrowed shapes have to be in the page's list before the marking below and the painting
    // later, as both go through that list.
    if (page->HasFlag(bfRepeatsHeaderRows)) cellShapes = CollectCellShapes(*page);
    if (!Direct()) {
      // The result does not matter here. The call is made for the anchorSelected flags it sets,
      // which PaintShapes reads.
      MarkShapesOfSelectedAnchors(*page);
      if (doc.View().PrintPreview()) clip = PrintPreviewClipRect(doc, *page, x, y);
      else if (!doc.View().IsDraft() && HoldsLines(*page)) PaintMarginArea(doc, *page, m_target, x, y);
    }
  }
  // Narrows the clip in force instead of replacing it, so a child stays within the parts its
  // parents allow.
  dc.IntersectClip(clip);
  std::optional<platform::TRect> savedBitmapClip;
  if (!Direct()) {
    TServiceBitmap& bitmap = ServiceBitmap();
    // This clip is shared with the line painting, which uses it to leave out lines. A direct
    // target neither reads nor changes it.
    savedBitmapClip = bitmap.Clip;
    platform::TRect narrowed = Intersection(bitmap.Clip, clip);
    const TRect& client = doc.View().ClientRect();
    // A client area without a size would empty the clip and suppress everything, so it is taken
    // into account only when both sides are positive.
    if (client.Width() > 0 && client.Height() > 0) narrowed = Intersection(narrowed, client);
    bitmap.Clip = narrowed;
  }

  THeaderFooterPaint headerFooter;
  // The layout call stands last in the condition, so it runs only for a page's own header or
  // footer area and not for boxes inside it. Its result says whether anything has to be restored.
  const bool laidOutHere = box.story == kHeaderFooterStory && box.page &&
                           (&box == box.page->headerBox || &box == box.page->footerBox) &&
                           LayOutHeaderFooter(box, headerFooter);

  const bool pageChild = box.parent && box.parent->kind == TBoxKind::Page;
  // A page starts with no layers, and each of its children switches on all of them for its
  // subtree. Resetting to 0 afterwards keeps the page itself from painting decoration of its own.
  if (pageChild) m_layers = plAll;
  if (box.HasFlag(bfTextBox)) {
    PaintBoxLines(box, x, y);
    PaintChildren(box, x, y);
  } else {
    // The background goes first so that the cell's text and nested boxes lie on top of it.
    if (box.kind == TBoxKind::Cell && (m_layers & plBackground))
      PaintCellBackground(static_cast<TCellBox&>(box), m_target, x, y);
    std::vector<TCellBox*> headerRows;
    // The rows have to be in place for the children and for the borders, as PaintTableBorders gets
    // the same table. They are taken out only after both.
    if (box.kind == TBoxKind::Table) headerRows = InsertHeaderRows(static_cast<TTableBox&>(box));
    if (page) PaintPageChildren(*page, x, y);
    else PaintChildren(box, x, y);
    if (box.kind == TBoxKind::Table && (m_layers & plDecoration))
      PaintTableBorders(m_context, static_cast<TTableBox&>(box), m_target, x, y);
    if (box.kind == TBoxKind::Table) RemoveHeaderRows(static_cast<TTableBox&>(box), headerRows);
  }
  // Releases the area's child boxes, so it has to wait until they have been painted.
  if (laidOutHere) RestoreHeaderFooter(headerFooter);

  if (m_layers & plDecoration) {
    // Bit 1 asks for the footnote separator and bit 2 for the endnote one. Without a top inset
    // there is no room to draw the line in, and it is left out.
    const uint8_t separators = doc.noteSeparators;
    const bool footnotes = box.story == static_cast<uint8_t>(TStory::Footnotes) && (separators & 1);
    const bool endnotes = box.story == static_cast<uint8_t>(TStory::Endnotes) && (separators & 2);
    if ((footnotes || endnotes) && box.parent && box.parent->HasFlag(bfColumn) && box.insets.top > 0)
      PaintNoteSeparator(box, x, y);
  }
  if (pageChild) m_layers = 0;
  if (box.columnLineBottom != 0) PaintColumnLines(box, x, y);
  if (page) {
    // The borrowed shapes go before the screen marks are painted, so a selected shape gets no
    // second frame and handles on the repeated rows.
    RemoveCellShapes(*page, cellShapes);
    if (!Direct()) PaintScreenMarks(*page, x, y);
  }

  if (savedBitmapClip) ServiceBitmap().Clip = *savedBitmapClip;
  dc.SetClipRegion(savedClip);
}

// Follows the same path as Paint, with the same skipping and the same borrowed rows and shapes, so
// that both arrive at the same places. A change to the walk in one belongs in the other.
void TBoxPainter::CollectRepaint(TBox& box, int32_t x, int32_t y, const TCompoundFragment& fragment) {
  const platform::TRect rect{x, y, x + box.pixelRect.Width(), y + box.pixelRect.Height()};
  if (Skipped(box, rect)) return;
  TPage* page = box.kind == TBoxKind::Page ? static_cast<TPage*>(&box) : nullptr;
  // A shape can reach across any number of lines, so the bands of the touched lines would not be
  // enough. The whole page is added and its children need no visit.
  if (page && MarkShapesOfSelectedAnchors(*page)) {
    AddRepaintRect(m_target.repaintRegion, rect);
    return;
  }
  std::vector<TCellShape> cellShapes;
  if (page) {
    if (page->HasFlag(bfRepeatsHeaderRows)) cellShapes = CollectCellShapes(*page);
    // Text wrapped around a shape may have moved beside or under it.
    for (size_t i = 0; i < page->floatingShapes.size(); ++i)
      if (!page->floatingShapes[i]->IsRemoved()) AddRepaintRect(m_target.repaintRegion, ShapeRect(*page, i, x, y));
  }
  if (box.HasFlag(bfTextBox)) {
    CollectTextBoxRepaint(box, x, y, fragment);
  } else {
    std::vector<TCellBox*> headerRows;
    if (box.kind == TBoxKind::Table) headerRows = InsertHeaderRows(static_cast<TTableBox&>(box));
    // With the header rows inserted, a change in them is also collected on the pages that repeat
    // them.
    for (TBox* child : box.children) CollectRepaint(*child, x + child->pixelRect.left, y + child->pixelRect.top, fragment);
    if (box.kind == TBoxKind::Table) RemoveHeaderRows(static_cast<TTableBox&>(box), headerRows);
  }
  if (page) RemoveCellShapes(*page, cellShapes);
}

bool TBoxPainter::MarkShapesOfSelectedAnchors(TPage& page) {
  TDoc& doc = Doc(page);
  bool beyondLines = false;
  for (TShape* shape : page.floatingShapes) {
    const bool anchorSelected = ParInSelection(doc, shape->AnchorParIndex());
    // A band drawn last time has to count although the anchor is no longer selected, or it would
    // stay on the screen. The loop does not stop at the first hit, because each shape still needs
    // its flag set.
    if (anchorSelected || shape->drawnWithBand || shape->Props().wrapKind == swNone || shape->IsBehindText())
      beyondLines = true;
    shape->anchorSelected = anchorSelected;
  }
  return beyondLines;
}

std::vector<TCellShape> TBoxPainter::CollectCellShapes(TPage& page) {
  std::vector<TCellShape> added;
  ForEachTableBox(page, [&](TTableBox& table) {
    if (!RepeatsHeaderRows(table)) return;
    TTableBox* start = FindStartTableBox(Doc(page), table.tableStart);
    // Where the table's first box is this one there is nothing to repeat, and a box without a page
    // has no shapes to borrow.
    if (!start || start == &table || !start->page) return;
    for (TShape* shape : start->page->floatingShapes) {
      const int32_t anchor = shape->AnchorParIndex();
      if (anchor < table.tableStart || anchor > table.headerEnd) continue;
      // Keeps a shape from appearing twice, and it also means that RemoveCellShapes can erase by
      // pointer without taking out one the page had before.
      if (std::find(page.floatingShapes.begin(), page.floatingShapes.end(), shape) != page.floatingShapes.end()) continue;
      TPoint offset;
      const int32_t relative = shape->Props().GetProp(kShapePropPosRelV);
      // Shapes placed by their paragraph or line follow the repeated rows.
      if (relative == srColumn || relative == srCharacter) {
        // The shift is the distance between the two table boxes: with the first at 2000 and this
        // one at 500 it is -1500, and a shape at 2300 is shown at 800.
        const TPoint here = GetBoxOrigin(table, {}, nullptr);
        const TPoint there = GetBoxOrigin(*start, {}, nullptr);
        offset = {here.x - there.x, here.y - there.y};
      }
      shape->placedRect.left += offset.x;
      shape->placedRect.right += offset.x;
      shape->placedRect.top += offset.y;
      shape->placedRect.bottom += offset.y;
      // Added at the end, because headerFooterShapeRects is matched to the list by index from the
      // start.
      page.floatingShapes.push_back(shape);
      added.push_back({shape, offset});
    }
  });
  return added;
}

void TBoxPainter::RemoveCellShapes(TPage& page, const std::vector<TCellShape>& shapes) {
  // Takes off exactly the offset that was stored when the shape was borrowed. The shape is the
  // original and not a copy, so skipping this would leave it displaced on its own page.
  for (const TCellShape& cellShape : shapes) {
    TShape& shape = *cellShape.shape;
    shape.placedRect.left -= cellShape.offset.x;
    shape.placedRect.right -= cellShape.offset.x;
    shape.placedRect.top -= cellShape.offset.y;
    shape.placedRect.bottom -= cellShape.offset.y;
    std::erase(page.floatingShapes, &shape);
  }
}

bool TBoxPainter::LayOutHeaderFooter(TBox& box, THeaderFooterPaint& paint) {
  TPage& page = *box.page;
  TDoc& doc = Doc(box);
  TField* container = &box == page.headerBox ? page.headerContainer : page.footerContainer;
  // False means that nothing was changed and nothing is to be restored, here and in the test for
  // the page being edited.
  if (!container) return false;
  const bool edited = container == EditedHeaderFooter(doc);
  // The container being edited keeps its layout on the page it is edited on.
  if (edited && page.pageIndex == doc.Navigation().headerFooter.page) return false;
  paint.area = &box;
  paint.range = container->range;
  paint.areaRect = box.rect;
  if (edited) {
    // The same paragraphs are laid out for each page that shows the container. While it is edited,
    // their lines belong to the editing page, so they are saved before this page's layout replaces
    // them.
    for (int32_t p = paint.range.start.paragraph; p <= paint.range.end.paragraph && p < doc.ParCount(); ++p) {
      paint.parStates.push_back(std::make_unique<TParState>());
      doc.Par(p).SaveState(*paint.parStates.back());
    }
  }
  // The page keeps its own list of shapes and their places: those found again while the
  // container is laid out here are painted from the page's placed rectangles.
  const std::vector<TShape*> shapes = page.floatingShapes;
  std::vector<platform::TRect> places;
  for (const TShape* shape : shapes) places.push_back(shape->placedRect);
  {
    TFlagGuard noMarks(doc.Flags(), TDocFlag::NoRepaginateMarks);
    RelayoutHeaderFooterBox(page, *container);
  }
  // The list is put back first, then the rectangles in the same order, so places[i] still belongs
  // to shapes[i].
  page.floatingShapes = shapes;
  for (size_t i = 0; i < shapes.size(); ++i) shapes[i]->placedRect = places[i];
  return true;
}

void TBoxPainter::RestoreHeaderFooter(THeaderFooterPaint& paint) {
  TDoc& doc = Doc(*paint.area);
  // The boxes made for this paint go first, then the area gets its old rectangle and the edited
  // paragraphs their saved lines. Field positions are refreshed last, when the lines they depend
  // on are back.
  ReleaseChildBoxes(*paint.area);
  paint.area->rect = paint.areaRect;
  for (size_t i = 0; i < paint.parStates.size(); ++i)
    doc.Par(paint.range.start.paragraph + static_cast<int32_t>(i)).RestoreState(*paint.parStates[i]);
  RefreshFieldPositions(doc, paint.range.start.paragraph, paint.range.end.paragraph);
}

void TBoxPainter::CollectTextBoxRepaint(TBox& box, int32_t x, int32_t y, const TCompoundFragment& fragment) {
  for (size_t i = 0; i < box.lines.size(); ++i) {
    const TLine& line = *box.lines[i];
    // In a box that has child boxes all lines are taken as touched, without comparing ranges.
    bool hit = !box.children.empty();
    if (!hit && line.Par) {
      TTextRange lineRange;
      // The line's own range of characters: one starting at 40 with 25 characters covers 40 to 65.
      // The comparison ends at the first range that meets it.
      SetRangeInPar(lineRange, line.Par->GetIndex(), line.FirstChar, line.FirstChar + line.CharCount);
      for (int32_t r = 0; r < fragment.GetCount() && !hit; ++r)
        hit = IntersectRanges(nullptr, fragment.GetRange(r), lineRange);
    }
    if (hit) AddLineRepaintBand(box, static_cast<int32_t>(i), x, y);
  }
  for (TBox* child : box.children)
    CollectRepaint(*child, x + child->pixelRect.left, y + child->pixelRect.top, WholeDocument(Doc(box)));
}

void TBoxPainter::AddLineRepaintBand(const TBox& box, int32_t i, int32_t x, int32_t y) {
  const TDocView& view = Doc(box).View();
  const auto& lines = box.lines;
  const auto index = static_cast<size_t>(i);
  auto top = [&](size_t k) { return view.TwipsToPixelsY(lines[k]->Top); };
  const int32_t inset = box.pixelInsets.top;
  const int32_t height = box.pixelRect.Height();
  const int32_t bandTop = top(index > 0 ? index - 1 : index);
  // The 3 extra pixels matter mostly for the last line, which has no successor to extend the band.
  // Cutting at the box height keeps them from spilling into the next box.
  int32_t bandBottom = std::min(top(index) + GetLinePixelHeight(*lines[index]) + 3, height - inset);
  if (index + 1 < lines.size()) bandBottom = std::max(bandBottom, top(index + 1) + GetLinePixelHeight(*lines[index + 1]));
  AddRepaintRect(m_target.repaintRegion, {x, y + inset + bandTop, x + box.pixelRect.Width(),
                                          std::min(y + inset + bandBottom, y + height)});
}

void TBoxPainter::PaintBoxLines(TBox& box, int32_t x, int32_t y) {
  const TDocView& view = Doc(box).View();
  const int32_t origin = y + box.pixelInsets.top;
  auto lineTop = [&](size_t i) { return origin + view.TwipsToPixelsY(box.lines[i]->Top); };
  size_t first = 0;
  size_t end = box.lines.size();
  if (!Direct()) {
    // Lines are trimmed from both ends, which relies on their running from top to bottom. With a
    // clip starting at 100, a line at 70 of height 20 ends at 95 even with the slack and is left
    // out.
    const platform::TRect& clip = ServiceBitmap().Clip;
    while (first < end && lineTop(first) + GetLinePixelHeight(*box.lines[first]) + kLineSlack < clip.top) ++first;
    while (end > first && lineTop(end - 1) - kLineSlack > clip.bottom) --end;
  }
  const TPar* pinned = nullptr;  // pinned here while its lines are painted
  for (size_t k = first; k < end; ++k) {
    TLine& line = *box.lines[k];
    if (!line.Par) continue;
    // Consecutive lines of a paragraph share one pin. A text that is already pinned is used as it
    // is, and the pin taken here before is released before the next, so this method holds one at
    // most.
    if (!PinnedTextOf(*line.Par)) {
      if (pinned) UnpinParText();
      PinParText(*line.Par);
      pinned = line.Par;
    }
    PaintLine(m_context, line, m_target, x, m_layers, lineTop(k));
  }
  // Balances the last pin taken in the loop; without it the final paragraph's text would stay
  // pinned after painting.
  if (pinned) UnpinParText();
}

void TBoxPainter::PaintChildren(TBox& box, int32_t x, int32_t y) {
  for (TBox* child : box.children) Paint(*child, x + child->pixelRect.left, y + child->pixelRect.top);
}

void TBoxPainter::PaintPageChildren(TPage& page, int32_t x, int32_t y) {
  std::vector<size_t> order(page.floatingShapes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Indexes are sorted instead of the list itself, because ShapeRect needs each shape's original
  // position to find its rectangle. The stable sort keeps shapes of equal rank in list order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return ShapeStackedBefore(page.floatingShapes[a], page.floatingShapes[b]);
  });
  // Headers and footers with their shapes first, so that the body text lies over them.
  for (const bool headerFooter : {true, false}) {
    // Each pass paints the shapes behind the text, then the boxes, then the shapes in front.
    // Header and footer shapes in front of their own text therefore still lie under the body.
    PaintShapes(page, order, true, headerFooter, x, y);
    for (TBox* child : page.children)
      if ((child->story == kHeaderFooterStory) == headerFooter)
        Paint(*child, x + child->pixelRect.left, y + child->pixelRect.top);
    PaintShapes(page, order, false, headerFooter, x, y);
  }
}

platform::TRect TBoxPainter::ShapeRect(TPage& page, size_t index, int32_t x, int32_t y) const {
  // The page's own rectangles cover the first entries of the list; later shapes use the place
  // stored in the shape. Both are in twips relative to the page.
  const platform::TRect& placed =
      index < page.headerFooterShapeRects.size() ? page.headerFooterShapeRects[index] : page.floatingShapes[index]->placedRect;
  const platform::TRect rect = Doc(page).View().TwipsRectToPixels(placed);
  return {rect.left + x, rect.top + y, rect.right + x, rect.bottom + y};
}

void TBoxPainter::PaintShapes(TPage& page, const std::vector<size_t>& order, bool behindText, bool headerFooter,
                              int32_t x, int32_t y) {
  TDoc& doc = Doc(page);
  const platform::TRect pageRect{x, y, x + page.pixelRect.Width(), y + page.pixelRect.Height()};
  for (const size_t index : order) {
    // The order was fixed before any child box was painted, so an index is checked against the
    // list as it is now.
    if (index >= page.floatingShapes.size()) continue;
    TShape& shape = *page.floatingShapes[index];
    // The four calls made for a page divide the shapes by these two properties, so a shape is
    // painted by at most one of them.
    if (shape.IsRemoved() || IsHeaderFooterShape(doc, shape) != headerFooter || shape.IsBehindText() != behindText)
      continue;
    const platform::TRect rect = ShapeRect(page, index, x, y);
    TShapePaintInfo info;
    const int32_t anchor = shape.AnchorParIndex();
    if (anchor >= 0 && IsParDimmed(doc, anchor)) info.flags |= kPaintHighlighted;
    if (!Direct()) {
      const bool banded = shape.anchorSelected;
      if (banded) {
        // The band inside the frame marks a shape whose anchor is selected.
        const platform::TRect inside = Intersection(rect, pageRect);
        if (m_target.shapeFrameRegion && !inside.IsEmpty()) {
          // Taking the inner rectangle out of the outer one leaves a hollow frame, so the middle
          // of the shape is not marked.
          platform::TRegion band(inside);
          band.Subtract({inside.left + ShapeSelectionBand, inside.top + ShapeSelectionBand,
                         inside.right - ShapeSelectionBand, inside.bottom - ShapeSelectionBand});
          m_target.shapeFrameRegion->Unite(band);
        }
        AddSelectionRect(doc, m_target.selectionRegion,
                         {rect.left - ShapeSelectionOutset, rect.top - ShapeSelectionOutset,
                          rect.right + ShapeSelectionOutset, rect.bottom + ShapeSelectionOutset});
      }
      // Remembered for the next round: MarkShapesOfSelectedAnchors uses it to have the band
      // removed once the selection has moved on. Direct painting leaves the note alone, since it
      // changes nothing on the screen.
      shape.drawnWithBand = banded;
    }
    TDocPictureView pictureView(doc, Direct(), m_target.selectionRegion);
    info.canvas = &m_target.dc;
    info.dest = rect;
    info.view = &pictureView;
    shape.Graphic().Paint(info);
  }
}

// The cells are lent and not copied: for a while the same objects are children of both table
// boxes. Only a table continued from an earlier box gets any.
std::vector<TCellBox*> TBoxPainter::InsertHeaderRows(TTableBox& table) {
  std::vector<TCellBox*> cells;
  if (!RepeatsHeaderRows(table)) return cells;
  TTableBox* start = FindStartTableBox(Doc(table), table.tableStart);
  if (!start || start == &table) return cells;
  // The rows move sideways by the difference of the left insets: 150 here against 100 in the first
  // box shifts them by 50. Their vertical place stays as it is.
  const int32_t dx = table.insets.left - start->insets.left;
  const int32_t dxPixels = table.pixelInsets.left - start->pixelInsets.left;
  for (TBox* child : start->children) {
    if (child->kind != TBoxKind::Cell || child->HasFlag(bfHiddenCell)) continue;
    auto* cell = static_cast<TCellBox*>(child);
    // A cell that reaches beyond the last header paragraph belongs to the body, or spans into it,
    // and is not repeated.
    if (cell->rowRange.end.paragraph > table.headerEnd) continue;
    cell->rect.left += dx;
    cell->rect.right += dx;
    cell->pixelRect.left += dxPixels;
    cell->pixelRect.right += dxPixels;
    cells.push_back(cell);
  }
  // Placed in front as one block, which is what lets RemoveHeaderRows erase them by their number
  // alone.
  table.children.insert(table.children.begin(), cells.begin(), cells.end());
  return cells;
}

void TBoxPainter::RemoveHeaderRows(TTableBox& table, const std::vector<TCellBox*>& cells) {
  if (cells.empty()) return;
  table.children.erase(table.children.begin(), table.children.begin() + static_cast<std::ptrdiff_t>(cells.size()));
  // Looked up again without a null test, because a filled list means InsertHeaderRows has found
  // it. The shift is also worked out again, so layout and insets must not change between the two
  // calls.
  const TTableBox* start = FindStartTableBox(Doc(table), table.tableStart);
  const int32_t dx = table.insets.left - start->insets.left;
  const int32_t dxPixels = table.pixelInsets.left - start->pixelInsets.left;
  for (TCellBox* cell : cells) {
    cell->rect.left -= dx;
    cell->rect.right -= dx;
    cell->pixelRect.left -= dxPixels;
    cell->pixelRect.right -= dxPixels;
  }
}

void TBoxPainter::PaintNoteSeparator(const TBox& box, int32_t x, int32_t y) {
  TDoc& doc = Doc(box);
  const TDocView& view = doc.View();
  // 16 twips can round to nothing at a small zoom, so the line is at least one pixel thick.
  const int32_t thickness = std::max(1, view.TwipsToPixelsY(kNoteSeparatorThickness));
  const int32_t length = view.TwipsToPixelsX(std::min(kNoteSeparatorTwips, box.InnerWidth()));
  const int32_t left = x + box.pixelInsets.left;
  // Centred in the space above the notes: an inset of 21 pixels and a thickness of 1 put it 10
  // pixels down.
  const int32_t top = y + (box.pixelInsets.top - thickness) / 2;
  const bool printed = Direct() || view.PrintPreview();
  m_target.dc.FillRect({left, top, left + length, top + thickness},
               printed ? PaletteColor(crAutoText) : ColorManager().AdaptColor(kDimmedSilver));
}

void TBoxPainter::PaintScreenMarks(TPage& page, int32_t x, int32_t y) {
  TDoc& doc = Doc(page);
  const TDocView& view = doc.View();
  // Margin borders and labels need a page with margins and content. The table, shape and anchor
  // marks below are painted in the other views as well and decide for themselves.
  if (!view.IsDraft() && !view.PrintPreview() && HoldsLines(page)) {
    PaintMarginBorders(doc, page, m_target, x, y);
    if (IsEditingHeaderFooter(doc)) PaintHeaderFooterLabels(doc, page, m_target, x, y);
  }
  PaintTableHandles(doc, page, m_target, x, y);
  PaintShapeSelectionFrames(doc, page, m_target, x, y);
  // Comes last because it inverts the pixels it finds; anything painted over it later would keep a
  // second inversion from restoring the picture.
  PaintAnchorMark(m_context, doc, page, m_target, x, y);
}

void TBoxPainter::PaintColumnLines(const TBox& box, int32_t x, int32_t y) {
  TDoc& doc = Doc(box);
  const TDocView& view = doc.View();
  // The lines are greyed only on screen while a header or footer is edited, together with the rest
  // of the body; print preview keeps the text colour.
  const bool plain = Direct() || !IsEditingHeaderFooter(doc) || view.PrintPreview();
  const uint32_t color = plain ? PaletteColor(crAutoText) : ColorManager().AdaptColor(kDimmedSilver);
  const int32_t length = view.TwipsToPixelsY(box.columnLineBottom);
  bool rightmost = true;
  // Goes from right to left so that the first column met is the one without a line: three columns
  // get two lines. Children that are not columns are passed over and do not count.
  for (auto it = box.children.rbegin(); it != box.children.rend(); ++it) {
    const TBox& column = **it;
    if (!column.HasFlag(bfColumn)) continue;
    // No line right of the rightmost column.
    if (rightmost) {
      rightmost = false;
      continue;
    }
    const int32_t edge = x + column.pixelRect.right;
    const int32_t top = y + column.pixelRect.top;
    if (Direct()) {
      // On paper the 16 twips lie half on each side of the column's right edge; on screen the line
      // ends at the edge and is one frame width wide.
      const int32_t left = edge - view.TwipsToPixelsX(kPrintedColumnLine / 2);
      m_target.dc.FillRect({left, top, left + std::max(1, view.TwipsToPixelsX(kPrintedColumnLine)), top + length}, color);
    } else {
      m_target.dc.FillRect({edge - FrameWidth, top, edge, top + length}, color);
    }
  }
}

}  // namespace

void PaintBox(TLayoutContext& context, TBox& box, const TLinePaintTarget& target, int32_t x, int32_t y) {
  // Painting straight into a device context is what the document's direct-painting state
  // means to everything it asks (no dimming, no screen-only marks).
  std::optional<TFlagGuard> direct;
  // The guard is created only when the flag is not set yet, so a caller that set it itself keeps
  // control of it. It lasts until the painting below has finished.
  if (target.direct && !box.doc->Flags().Test(TDocFlag::DialogPreview)) direct.emplace(box.doc->Flags(), TDocFlag::DialogPreview);
  // A page's children choose their layers; a box painted on its own shows all of them.
  TBoxPainter(context, target, box.kind == TBoxKind::Page ? 0u : uint32_t{plAll}).Paint(box, x, y);
}

// The result is added to the target's repaint region, so areas collected before are kept. No
// layers are needed, because nothing is drawn.
void CollectRepaintRegion(TLayoutContext& context, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y,
                          const TCompoundFragment& fragment) {
  TBoxPainter(context, target, 0u).CollectRepaint(page, x, y, fragment);
}
