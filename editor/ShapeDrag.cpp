// Floating shapes moved, resized and re-anchored by the mouse.

#include "editor/ShapeDrag.h"

#include <algorithm>
#include <cstdlib>

#include "base/FormatRecords.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/PageArrangement.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapePlacement.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/ShapeOperations.h"
#include "editor/DocForm.h"
#include "editor/ObjectDrag.h"

namespace {

constexpr int32_t kNone = static_cast<int32_t>(0x80000000);

TPage* PageOfIndex(TDoc& doc, int32_t index) {
  if (doc.Pages().empty()) return nullptr;
  return doc.Pages()[static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(doc.Pages().size()) - 1))];
}

bool HoldsMainTextLine(const TDoc& doc, const TBox& box) {
  for (const TLine* line : box.lines)
    if (line->Par && box.story == 0 && !IsRowEnd(doc, line->Par->GetIndex())) return true;
  return std::any_of(box.children.begin(), box.children.end(),
                     [&](const TBox* child) { return HoldsMainTextLine(doc, *child); });
}

// The page under the document point that holds main text; the drag's page when none does, and
// always while a header or footer is edited (its shapes stay on its page).
int32_t TargetPage(TDocForm& form, platform::TPoint point, int32_t current) {
  TDoc& doc = *form.Doc;
  if (IsEditingHeaderFooter(doc)) return current;
  for (TPage* page : doc.Pages()) {
    const platform::TRect& r = page->pixelRect;
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom && HoldsMainTextLine(doc, *page))
      return page->pageIndex;
  }
  return current;
}

// A line's top, its box's right text edge and the area it lies under (its cell, else its box),
// twips from the page's top-left.
struct TLineSpot {
  TLine* line = nullptr;
  int32_t top = 0;
  int32_t boxRight = 0;
  platform::TRect box;
};

void CollectStoryLines(const TDoc& doc, TBox& box, uint8_t story, std::vector<TLineSpot>& lines) {
  if (box.story == story && !box.lines.empty()) {
    const ::TPoint origin = GetBoxOrigin(box, {}, nullptr);
    // Lines of a cell lie under the point anywhere in the cell, its paddings included.
    const TBox* cell = FindCellBox(&box);
    const TBox& area = cell ? *cell : box;
    const ::TPoint areaOrigin = GetBoxOrigin(area, {}, nullptr);
    const platform::TRect rect{areaOrigin.x, areaOrigin.y, areaOrigin.x + area.Width(), areaOrigin.y + area.Height()};
    for (TLine* line : box.lines) {
      if (!line->Par || IsRowEnd(doc, line->Par->GetIndex())) continue;
      lines.push_back({line, origin.y + box.insets.top + line->Top, origin.x + box.Width() - box.insets.right, rect});
    }
  }
  for (TBox* child : box.children) CollectStoryLines(doc, *child, story, lines);
}

// Of two distances on an axis, where a line at or before the reference beats one after it and
// the nearer wins among each: whether candidate beats best.
bool Nearer(int32_t candidate, int32_t best, int32_t reference) {
  const bool candidateBefore = candidate <= reference, bestBefore = best <= reference;
  if (candidateBefore != bestBefore) return candidateBefore;
  return std::abs(candidate - reference) < std::abs(best - reference);
}

bool Contains(const platform::TRect& r, platform::TPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The line of the story on the page that a shape at that top-left (twips) anchors to: one of
// the innermost box under the point when a box of the story lies there (a cell over its
// column), else any.
const TLineSpot* AnchorLineFor(const std::vector<TLineSpot>& lines, platform::TPoint topLeft) {
  const TLineSpot* under = nullptr;
  const auto area = [](const platform::TRect& r) { return int64_t{r.Width()} * r.Height(); };
  for (const TLineSpot& spot : lines)
    if (Contains(spot.box, topLeft) && (!under || area(spot.box) < area(under->box))) under = &spot;
  const TLineSpot* best = nullptr;
  // From the last to the first, so that of equal candidates the later line is kept.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (under && it->box != under->box) continue;
    if (!best) {
      best = &*it;
      continue;
    }
    if (it->top == best->top) {
      if (Nearer(it->boxRight, best->boxRight, topLeft.x)) best = &*it;
    } else if (Nearer(it->top, best->top, topLeft.y)) {
      best = &*it;
    }
  }
  return best;
}

uint8_t StoryOfShape(const TDoc& doc, const TShape& shape) {
  const int32_t par = shape.AnchorParIndex();
  return par < 0 ? 0 : static_cast<uint8_t>(doc.StoryOfPar(par));
}

// The anchor a line gives: its paragraph and character 0, except in the Print Layout view where
// a line that does not start its box gives its first character, and in the Draft and Web views
// where a shape staying in its paragraph keeps its character.
TTextPos AnchorOfLine(const TDoc& doc, const TLine& line, const TShape& shape) {
  TTextPos pos{.paragraph = line.Par->GetIndex(), .character = 0};
  if (!doc.View().IsDraft()) {
    if (line.Box && !line.Box->lines.empty() && line.Box->lines.front() != &line) pos.character = line.FirstChar;
  } else if (pos.paragraph == shape.AnchorParIndex()) {
    pos.character = shape.AnchorChar();
  }
  return pos;
}

// The width of the column a Draft or Web view aligns a shape anchored in the paragraph to.
int32_t DraftColumnWidth(TDoc& doc, int32_t par) {
  if (IsTablePar(doc, par))
    if (const std::optional<int32_t> inner = CellInnerWidth(doc, par)) return *inner;
  if (doc.View().ViewMode() == TViewMode::DraftWrapped) return GetDraftLayoutWidths(doc).layoutWidth;
  return doc.SectionOfPar(par).pageSettings.textWidth;
}

platform::TRect Offset(platform::TRect r, int32_t dx, int32_t dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void DrawFocusOutline(TDocForm& form, const platform::TRect& documentRect) {
  const platform::TPoint topLeft = form.DocumentToWindow({documentRect.left, documentRect.top});
  const platform::TPoint bottomRight = form.DocumentToWindow({documentRect.right, documentRect.bottom});
  form.ToggleDragFeedback({TDocForm::TFeedbackKind::FocusRect, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}});
}

void EraseOutlines(TDocForm& form, bool& shown) {
  if (!shown) return;
  form.EraseDragFeedback();
  shown = false;
}

void DrawShapeMoveOutline(TDocForm& form) {
  TShapeMoveDrag& drag = form.ObjectDrags.move;
  TDoc& doc = *form.Doc;
  const TDocView& view = doc.View();
  const TPage* page = PageOfIndex(doc, drag.page);
  if (!page) return;
  const platform::TRect& grabbed = drag.shape->placedRect;
  if (view.IsDraft()) {
    const platform::TRect moved = Offset(grabbed, drag.drawn.x - grabbed.left, drag.drawn.y - grabbed.top);
    DrawFocusOutline(form, Offset(view.TwipsRectToPixels(moved), page->pixelRect.left, page->pixelRect.top));
  } else {
    const int32_t dx = view.TwipsToPixelsX(drag.drawn.x - grabbed.left);
    const int32_t dy = view.TwipsToPixelsY(drag.drawn.y - grabbed.top);
    for (const TShape* shape : doc.selectedShapes)
      DrawFocusOutline(form, Offset(shape->GetPixelRect(), dx + page->pixelRect.left, dy + page->pixelRect.top));
  }
  drag.outlineShown = true;
}

// The rectangle the resize makes of the shape (twips, in its page).
platform::TRect ResizedRect(const TShapeResizeDrag& drag, const TShape& shape) {
  return shape.CalcResizedRect(drag.handle, drag.shape->placedRect, drag.width, drag.height);
}

void DrawShapeResizeOutline(TDocForm& form) {
  TShapeResizeDrag& drag = form.ObjectDrags.resize;
  const TDocView& view = form.Doc->View();
  for (const TShape* shape : form.Doc->selectedShapes) {
    if (!shape->page) continue;
    DrawFocusOutline(form, Offset(view.TwipsRectToPixels(ResizedRect(drag, *shape)), shape->page->pixelRect.left,
                                  shape->page->pixelRect.top));
  }
  drag.outlineShown = true;
}

// Runs operation 85 for the selected shapes once each has its new rectangle, with the caret at
// the start of the paragraph the anchor lies in.
bool CommitShapes(TDocForm& form, TShapeFormatMode mode, const TShapeFormat& format, const TShape& caretShape) {
  TDoc& doc = *form.Doc;
  const std::vector<TShape*> shapes = doc.selectedShapes;
  // The shapes stay selected while the caret goes to their anchor's paragraph.
  TFlagGuard keepShapes(doc.Flags(), TDocFlag::KeepShapeSelection);
  if (TField* anchor = caretShape.AnchorObject()) {
    TFlagGuard flags(doc.Flags(), {TDocFlag::KeepHeaderFooterEditing, TDocFlag::KeepView});
    MoveCaretTo(doc, FieldRange(doc, *anchor).start.paragraph, 0, -1, 0);
  }
  doc.selectedShapes = shapes;
  return PerformOperation(doc, TOperationKind::FormatShapes,
                          TFormatShapesArgs{.shapes = shapes, .mode = static_cast<uint8_t>(mode), .format = &format});
}

// Where the frames of a shape anchored in the paragraph begin: the left of the text of its
// first line's box and that line's top (twips from the page, as lines are placed).
platform::TPoint ParagraphFrame(TDoc& doc, int32_t par) {
  for (const TLine* line : doc.Par(par).Lines()) {
    if (!line->Box) continue;
    const ::TPoint origin = GetBoxOrigin(*line->Box, {}, nullptr);
    return {origin.x + line->Box->insets.left, origin.y + line->Box->insets.top + line->Top};
  }
  return {};
}

// The shape's properties with its position moved by dx, dy (twips), and, for a new anchor
// paragraph, by the distance between the two paragraphs' frames on the axes measured from the
// paragraph (always in a table), so that the shape lands where it was dropped. The position is
// changed here rather than left to the next layout so that undo takes it back.
TShapeProps MovedProps(TDoc& doc, const TShape& shape, TShapeProps props, int32_t dx, int32_t dy, int32_t newPar) {
  const int32_t oldPar = shape.AnchorParIndex();
  if (newPar >= 0 && oldPar >= 0 && newPar != oldPar) {
    const platform::TPoint from = ParagraphFrame(doc, oldPar), to = ParagraphFrame(doc, newPar);
    const bool inTable = IsTablePar(doc, oldPar) || IsTablePar(doc, newPar);
    const auto fromParagraph = [](int32_t ref) { return ref == srColumn || ref == srCharacter; };
    if (inTable || fromParagraph(props.GetProp(kShapePropPosRelH))) dx += from.x - to.x;
    if (inTable || fromParagraph(props.GetProp(kShapePropPosRelV))) dy += from.y - to.y;
  }
  props.position = Offset(props.position, dx, dy);
  return props;
}

// A move gives up the shape's alignment ("posh", "posv" 1 to 3) for an absolute position: the
// position takes up how far the alignment put the shape from where its offsets alone would, so
// that the shape moves from where it shows.
TShapeProps WithAlignmentTakenUp(TShape& shape) {
  TShapeProps props(shape.Props());
  const auto aligned = [](int32_t a) { return a >= saLeft && a <= saRight; };
  const bool horizontal = aligned(props.GetProp(kShapePropPosH)), vertical = aligned(props.GetProp(kShapePropPosV));
  TLine* line = horizontal || vertical ? shape.GetAnchorLine() : nullptr;
  if (!line || !line->Box || !shape.AnchorPar()) return props;
  int32_t parTop = line->Top;
  for (const TLine* first : shape.AnchorPar()->Lines())
    if (first->Box == line->Box) {
      parTop = first->Top;
      break;
    }
  TShapeProps absolute(props);
  absolute.SetProp(kShapePropPosH, saAbsolute);
  absolute.SetProp(kShapePropPosV, saAbsolute);
  uint8_t draftAlign = 0;
  const platform::TRect unaligned =
      CalcPlacedRect(absolute, props.position, MakeShapePlacementFrame(shape, *line->Box, parTop), draftAlign);
  // The placed rectangle starts from the page's top shift.
  const int32_t shift = shape.page ? shape.page->topShift : 0;
  props.position = Offset(props.position, horizontal ? shape.placedRect.left - unaligned.left : 0,
                          vertical ? shape.placedRect.top + shift - unaligned.top : 0);
  return props;
}

}  // namespace

void AddSnapPosition(int32_t coordinate, std::vector<int32_t>& list) {
  if (std::find(list.begin(), list.end(), coordinate) == list.end()) list.push_back(coordinate);
}

void CollectBoxSnapPositions(const TBox& box, int32_t shapeSize, bool vertical, std::vector<int32_t>& list) {
  const ::TPoint origin = GetBoxOrigin(box, {}, nullptr);
  const int32_t nearEdge = vertical ? origin.y : origin.x;
  const int32_t farEdge = nearEdge + (vertical ? box.Height() : box.Width());
  const int32_t nearInset = nearEdge + (vertical ? box.insets.top : box.insets.left);
  const int32_t farInset = farEdge - (vertical ? box.insets.bottom : box.insets.right);
  for (const int32_t edge : {nearEdge, farEdge, nearInset, farInset}) {
    AddSnapPosition(edge, list);
    AddSnapPosition(edge - shapeSize, list);
  }
}

std::vector<int32_t> GetShapeSnapPositions(const TBox& pageBox, int32_t shapeSize, bool vertical) {
  std::vector<int32_t> list;
  std::vector<const TBox*> pending{&pageBox};
  while (!pending.empty()) {
    const TBox* box = pending.back();
    pending.pop_back();
    CollectBoxSnapPositions(*box, shapeSize, vertical, list);
    pending.insert(pending.end(), box->children.begin(), box->children.end());
  }
  return list;
}

TColumnAlignment NearestColumnAlignment(int32_t x, int32_t shapeWidth, int32_t columnWidth) {
  const int32_t centred = (columnWidth - shapeWidth) / 2;
  const int32_t right = columnWidth - shapeWidth;
  const int32_t toLeft = std::abs(x), toCentre = std::abs(x - centred), toRight = std::abs(x - right);
  if (toRight < toLeft && toRight < toCentre) return {saRight, right};
  if (toCentre < toLeft) return {saCentre, centred};
  return {saLeft, 0};
}

// ---- Moving.

void StartShapeMove(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client) {
  TShapeMoveDrag& drag = form.ObjectDrags.move;
  drag = {};
  drag.shape = hit.FloatingShape;
  drag.page = drag.shape->page ? drag.shape->page->pageIndex : 0;
  const platform::TPoint mouse = form.WindowToDocument(client);
  const platform::TRect pixels = drag.shape->GetPixelRect();
  const TPage* page = drag.shape->page;
  drag.grab = {mouse.x - (page ? page->pixelRect.left : 0) - pixels.left, mouse.y - (page ? page->pixelRect.top : 0) - pixels.top};
  form.Flags |= kShapeMoveState;
}

void TrackShapeMove(TDocForm& form, platform::TPoint client) {
  TShapeMoveDrag& drag = form.ObjectDrags.move;
  TDoc& doc = *form.Doc;
  const TDocView& view = doc.View();
  const platform::TPoint mouse = form.WindowToDocument(client);
  const int32_t pageIndex = TargetPage(form, mouse, drag.page);
  if (pageIndex != drag.page) EraseOutlines(form, drag.outlineShown);
  TPage* page = PageOfIndex(doc, pageIndex);
  if (!page) return;
  TShape& shape = *drag.shape;
  const platform::TRect& placed = shape.placedRect;
  const std::vector<int32_t> xs = GetShapeSnapPositions(*page, placed.Width(), false);
  const std::vector<int32_t> ys = GetShapeSnapPositions(*page, placed.Height(), true);
  // Boxes and lines lie on the whole page; placed shapes, like the page shown, start from its
  // top shift.
  const int32_t shift = page->topShift;
  platform::TPoint position{
      SnapRulerPosition(view.PixelsToTwips(mouse.x - page->pixelRect.left - drag.grab.x), placed.left, xs, true),
      SnapRulerPosition(view.PixelsToTwips(mouse.y - page->pixelRect.top - drag.grab.y) + shift, placed.top + shift, ys, true) -
          shift};
  std::vector<TLineSpot> lines;
  CollectStoryLines(doc, *page, StoryOfShape(doc, shape), lines);
  TTextPos target = drag.target;
  int32_t align = 0;
  if (const TLineSpot* spot = AnchorLineFor(lines, {position.x, position.y + shift})) {
    target = AnchorOfLine(doc, *spot->line, shape);
    if (view.IsDraft()) {
      const int32_t columnLeft = spot->line->Box ? GetBoxOrigin(*spot->line->Box, {}, nullptr).x + spot->line->Box->insets.left : 0;
      const TColumnAlignment column =
          NearestColumnAlignment(position.x - columnLeft, placed.Width(), DraftColumnWidth(doc, target.paragraph));
      align = column.align;
      position.x = columnLeft + column.left;
      if (target.paragraph == shape.AnchorParIndex()) position.y = placed.top;
    }
  }
  const bool anchorChanged = target.paragraph != drag.target.paragraph || target.character != drag.target.character;
  if (position == drag.drawn && !anchorChanged && align == drag.align && drag.outlineShown && pageIndex == drag.page) return;
  EraseOutlines(form, drag.outlineShown);
  drag.page = pageIndex;
  drag.drawn = position;
  drag.align = align;
  drag.target = target;
  if (anchorChanged) {
    form.RepaintAll();
    form.UpdateNow();
  }
  DrawShapeMoveOutline(form);
}

bool CommitShapeMove(TDocForm& form) {
  TShapeMoveDrag& drag = form.ObjectDrags.move;
  TDoc& doc = *form.Doc;
  if (drag.drawn.x == kNone || !drag.shape || drag.target.paragraph < 0) return false;
  TShape& grabbed = *drag.shape;
  const platform::TPoint from{grabbed.placedRect.left, grabbed.placedRect.top};
  const bool anchorChanged =
      drag.target.paragraph != grabbed.AnchorParIndex() || drag.target.character != grabbed.AnchorChar();
  if (drag.drawn == from && !anchorChanged) return false;
  TShapeFormat format;
  for (TShape* shape : doc.selectedShapes) {
    TShapeProps props = doc.View().IsDraft() ? shape->Props() : WithAlignmentTakenUp(*shape);
    format.props.push_back(MovedProps(doc, *shape, props, drag.drawn.x - from.x, drag.drawn.y - from.y, drag.target.paragraph));
  }
  format.anchor = drag.target;
  format.draftHorizontalAlign = drag.align;
  return CommitShapes(form, TShapeFormatMode::Moved, format, grabbed);
}

// ---- Resizing.

void BeginShapeResize(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client) {
  TShapeResizeDrag& drag = form.ObjectDrags.resize;
  drag = {};
  drag.shape = hit.HandleShape;
  drag.handle = hit.ShapeHandle;
  const TPage* page = drag.shape->page;
  const platform::TRect r = Offset(drag.shape->GetPixelRect(), page ? page->pixelRect.left : 0, page ? page->pixelRect.top : 0);
  const platform::TPoint mouse = form.WindowToDocument(client);
  if (HandleMovesLeft(drag.handle)) drag.grab.x = r.left - mouse.x;
  if (HandleMovesRight(drag.handle)) drag.grab.x = r.right - mouse.x;
  if (HandleMovesTop(drag.handle)) drag.grab.y = r.top - mouse.y;
  if (HandleMovesBottom(drag.handle)) drag.grab.y = r.bottom - mouse.y;
  form.Flags |= kShapeResizeState;
}

void TrackShapeResize(TDocForm& form, platform::TPoint client) {
  TShapeResizeDrag& drag = form.ObjectDrags.resize;
  const TDocView& view = form.Doc->View();
  const TShape& shape = *drag.shape;
  const TPage* page = shape.page;
  const platform::TRect r = Offset(shape.GetPixelRect(), page ? page->pixelRect.left : 0, page ? page->pixelRect.top : 0);
  const platform::TPoint mouse = form.WindowToDocument(client);
  const int handle = drag.handle;
  int32_t width = drag.width == kNone ? shape.placedRect.Width() : drag.width;
  int32_t height = drag.height == kNone ? shape.placedRect.Height() : drag.height;
  const auto sized = [&](int32_t pixels, int32_t current) {
    const int32_t snapped = SnapRulerPosition(view.PixelsToTwips(std::max(0, pixels)), current, {}, true);
    return std::max(kMinResizedTwips, snapped);
  };
  if (HandleMovesLeft(handle)) width = sized(r.right - (mouse.x + drag.grab.x), shape.placedRect.Width());
  if (HandleMovesRight(handle)) width = sized(mouse.x + drag.grab.x - r.left, shape.placedRect.Width());
  if (HandleMovesTop(handle)) height = sized(r.bottom - (mouse.y + drag.grab.y), shape.placedRect.Height());
  if (HandleMovesBottom(handle)) height = sized(mouse.y + drag.grab.y - r.top, shape.placedRect.Height());
  if (width == drag.width && height == drag.height) return;
  EraseOutlines(form, drag.outlineShown);
  drag.width = width;
  drag.height = height;
  DrawShapeResizeOutline(form);
}

bool CommitShapeResize(TDocForm& form) {
  TShapeResizeDrag& drag = form.ObjectDrags.resize;
  TDoc& doc = *form.Doc;
  if (drag.width == kNone || !drag.shape) return false;
  if (drag.width == drag.shape->placedRect.Width() && drag.height == drag.shape->placedRect.Height()) return false;
  TShapeFormat format;
  for (const TShape* shape : doc.selectedShapes) {
    // Each edge of the position moves as far as the edge of the placed rectangle.
    const platform::TRect rect = ResizedRect(drag, *shape), placed = shape->placedRect;
    TShapeProps props(shape->Props());
    platform::TRect& p = props.position;
    p = {p.left + rect.left - placed.left, p.top + rect.top - placed.top, p.right + rect.right - placed.right,
         p.bottom + rect.bottom - placed.bottom};
    format.props.push_back(props);
  }
  format.anchor = TTextPos{.paragraph = drag.shape->AnchorParIndex(), .character = drag.shape->AnchorChar()};
  return CommitShapes(form, TShapeFormatMode::Resized, format, *drag.shape);
}

// ---- Moving the anchor.

void BeginAnchorMove(TDocForm& form) {
  TShapeMoveDrag& drag = form.ObjectDrags.move;
  drag = {};
  drag.shape = form.Doc->selectedShapes.front();
  drag.page = drag.shape->page ? drag.shape->page->pageIndex : 0;
  drag.target = TTextPos{.paragraph = drag.shape->AnchorParIndex(), .character = drag.shape->AnchorChar()};
  form.Flags |= kAnchorMoveState;
}

void TrackAnchorMove(TDocForm& form, platform::TPoint client) {
  TShapeMoveDrag& drag = form.ObjectDrags.move;
  TDoc& doc = *form.Doc;
  const TDocView& view = doc.View();
  const platform::TPoint mouse = form.WindowToDocument(client);
  const int32_t pageIndex = TargetPage(form, mouse, drag.page);
  TPage* page = PageOfIndex(doc, pageIndex);
  if (!page) return;
  std::vector<TLineSpot> lines;
  CollectStoryLines(doc, *page, StoryOfShape(doc, *drag.shape), lines);
  const platform::TPoint inPage{view.PixelsToTwips(mouse.x - page->pixelRect.left),
                                view.PixelsToTwips(mouse.y - page->pixelRect.top) + page->topShift};
  const TLineSpot* spot = AnchorLineFor(lines, inPage);
  if (!spot) return;
  const TTextPos target = AnchorOfLine(doc, *spot->line, *drag.shape);
  if (pageIndex == drag.page && target.paragraph == drag.target.paragraph && target.character == drag.target.character) return;
  drag.page = pageIndex;
  drag.target = target;
  drag.drawn = inPage;
  form.RepaintAll();
}

bool CommitAnchorMove(TDocForm& form) {
  TShapeMoveDrag& drag = form.ObjectDrags.move;
  TDoc& doc = *form.Doc;
  if (!drag.shape || drag.target.paragraph < 0) return false;
  if (drag.target.paragraph == drag.shape->AnchorParIndex() && drag.target.character == drag.shape->AnchorChar()) return false;
  TShapeFormat format;
  // The shapes stay where they are on the page; the Draft views place them by their anchors.
  for (const TShape* shape : doc.selectedShapes)
    format.props.push_back(doc.View().IsDraft() ? shape->Props() : MovedProps(doc, *shape, shape->Props(), 0, 0, drag.target.paragraph));
  format.anchor = drag.target;
  return CommitShapes(form, TShapeFormatMode::NewAnchor, format, *drag.shape);
}
