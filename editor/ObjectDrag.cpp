// Object drags of the document window: which drag a press starts, the drag distance every drag
// waits for, and the two drags kept here, an inline picture's size and a wrap point.

#include "editor/ObjectDrag.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/ShapeOperations.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/DragPainters.h"
#include "editor/ShapeDrag.h"
#include "editor/TableDrag.h"
#include "platform/ui/SystemMetrics.h"

namespace {

// Carries an object drag from press to release. BeginObjectDrag or BeginShapeMove records the
// press and a state bit in the form's flags is set; TrackObjectDrag and EndObjectDrag pick the
// matching routine by that bit, and CancelObjectDrag drops it. Tracking changes just the drag
// record and the feedback drawn over the document, while the commit routines turn the record into
// a document operation. Inline picture and wrap point drags are worked out here; shape and table
// drags are handed on. A drag that never passed the drag distance ends without a commit.
constexpr int32_t kMinPicturePercent = 5;
constexpr int32_t kMaxPicturePercent = 1000;
// A wrap polygon keeps at least three points.
constexpr size_t kMinWrapPoints = 3;

constexpr int32_t kMovePictureCursor = 59;
constexpr int32_t kMoveAnchorCursor = 60;
constexpr int32_t kMoveWrapPointCursor = 63;

// The hook is optional; without one the text is dropped.
void ShowStatus(const std::u16string& text) {
  if (DocFormHooks().showStatusMessage) DocFormHooks().showStatusMessage(text);
}

// Operation 85 with a new property list for one shape.
bool CommitShapeProps(TDoc& doc, TShape& shape, const TShapeProps& props) {
  // The picture, or the shape whose wrap points are edited, stays selected.
  TFlagGuard keepShapes(doc.Flags(), TDocFlag::KeepShapeSelection);
  // The operation gets a pointer to this local, which therefore has to live until PerformOperation
  // returns.
  TShapeFormat format;
  format.props.push_back(props);
  return PerformOperation(doc, TOperationKind::FormatShapes,
                          TFormatShapesArgs{.shapes = {&shape}, .mode = static_cast<uint8_t>(TShapeFormatMode::NewProps),
                                            .format = &format});
}

// The polygon the shape's wrap points are edited on: its own, else the default square.
std::vector<platform::TPoint> EditedWrapPolygon(const TShapeProps& props) {
  // Nothing is written to the shape here. A shape without its own polygon gets one when an edit of
  // the default square is committed.
  if (props.HasWrapPolygon()) return ReadWrapPolygon(props.wrapPolygon);
  TMemory square;
  SetDefaultWrapPolygon(square);
  return ReadWrapPolygon(square);
}

// ---- Inline picture resize.

void BeginPictureResize(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client) {
  TPictureResizeDrag& drag = form.ObjectDrags.picture;
  const TDocView& view = form.Doc->View();
  const TShapeProps& props = hit.InlineShape->Props();
  // Clears what the last drag left, including its outline flag, before the new values go in.
  drag = {};
  drag.shape = hit.InlineShape;
  drag.handle = hit.PictureHandle;
  drag.startRect = drag.rect = hit.PictureRect;
  const platform::TPoint mouse = form.WindowToDocument(client);
  const int handle = drag.handle;
  // The distance from pointer to edge is kept, so the edge does not jump to the pointer. With the
  // right edge at 200 and a press at 197, grab.x is 3, and a pointer at 220 puts the edge at 223.
  // An axis the handle does not move keeps 0.
  if (HandleMovesLeft(handle)) drag.grab.x = drag.rect.left - mouse.x;
  if (HandleMovesRight(handle)) drag.grab.x = drag.rect.right - mouse.x;
  if (HandleMovesTop(handle)) drag.grab.y = drag.rect.top - mouse.y;
  if (HandleMovesBottom(handle)) drag.grab.y = drag.rect.bottom - mouse.y;
  const int32_t naturalWidth = view.TwipsToPixelsX(props.naturalWidth);
  const int32_t naturalHeight = view.TwipsToPixelsY(props.naturalHeight);
  // Limits refer to the natural size, not to the shown one: 200 natural pixels allow 10 to 2000.
  // The floor of one pixel, and a maximum never below the minimum, keep the later clamps valid for
  // tiny or empty pictures.
  drag.minWidth = std::max(1, naturalWidth * kMinPicturePercent / 100);
  drag.minHeight = std::max(1, naturalHeight * kMinPicturePercent / 100);
  drag.maxWidth = std::max(drag.minWidth, naturalWidth * kMaxPicturePercent / 100);
  drag.maxHeight = std::max(drag.minHeight, naturalHeight * kMaxPicturePercent / 100);
  // Taken from the scaled size, so a picture already distorted keeps the shape it is shown in:
  // 2000 by 1000 at 50% and 100% gives a ratio of 1. The products are 64-bit, since twips times
  // percent can outgrow 32 bits.
  const int64_t shownWidth = int64_t{props.naturalWidth} * props.scaleX;
  const int64_t shownHeight = int64_t{props.naturalHeight} * props.scaleY;
  drag.ratio = shownHeight > 0 ? static_cast<float>(static_cast<double>(shownWidth) / static_cast<double>(shownHeight)) : 1.0f;
  form.Flags |= kPictureResizeState;
}

// Drawing is by inversion, so the same call with the same rectangle both shows and removes the
// outline. outlineShown records which of the two the next call will do.
void TogglePictureOutline(TDocForm& form) {
  TPictureResizeDrag& drag = form.ObjectDrags.picture;
  form.ToggleDragFeedback(PictureResizeOutline(form, drag.rect));
  drag.outlineShown = !drag.outlineShown;
}

// Twips per natural twips in percent, rounded down: 1499 of 3000 gives 49. A natural size of zero
// or less gives 100 instead of dividing by it.
int32_t PicturePercent(const TDocView& view, int32_t pixels, int32_t naturalTwips) {
  if (naturalTwips <= 0) return 100;
  return static_cast<int32_t>(int64_t{view.PixelsToTwips(pixels)} * 100 / naturalTwips);
}

void TrackPictureResize(TDocForm& form, platform::TPoint client) {
  TPictureResizeDrag& drag = form.ObjectDrags.picture;
  const platform::TPoint mouse = form.WindowToDocument(client);
  const platform::TPoint edge{mouse.x + drag.grab.x, mouse.y + drag.grab.y};
  // Starts from the last rectangle; the edges the handle does not move stay fixed and serve as the
  // base for the limits below.
  platform::TRect rect = drag.rect;
  const int handle = drag.handle;
  // Each dragged edge stays where width and height keep between their limits.
  if (HandleMovesLeft(handle)) rect.left = std::clamp(edge.x, rect.right - drag.maxWidth, rect.right - drag.minWidth);
  if (HandleMovesRight(handle)) rect.right = std::clamp(edge.x, rect.left + drag.minWidth, rect.left + drag.maxWidth);
  if (HandleMovesTop(handle)) rect.top = std::clamp(edge.y, rect.bottom - drag.maxHeight, rect.bottom - drag.minHeight);
  if (HandleMovesBottom(handle))
    rect.bottom = std::clamp(edge.y, rect.top + drag.minHeight, rect.top + drag.maxHeight);
  // Side handles stretch one direction freely even with the aspect ratio locked.
  if (IsCornerHandle(handle) && drag.shape->Props().GetProp(kShapePropLockAspectRatio) != 0) {
    const TProportionalSize size = ProportionalOutlineSize(rect.Width(), rect.Height(), drag.ratio);
    // A ratio below the wanted one means too narrow, so the width is replaced; above it the height
    // is. The edge that moves is the one under the handle, which leaves the opposite corner in
    // place.
    if (size.currentRatio < drag.ratio) {
      if (HandleMovesLeft(handle)) rect.left = rect.right - size.width;
      else rect.right = rect.left + size.width;
    } else if (size.currentRatio > drag.ratio) {
      if (HandleMovesTop(handle)) rect.top = rect.bottom - size.height;
      else rect.bottom = rect.top + size.height;
    }
  }
  // The old outline must go while drag.rect still holds the rectangle it was drawn with. Setting
  // the new one first would invert different pixels and leave the old outline on the screen.
  if (drag.outlineShown) TogglePictureOutline(form);
  drag.rect = rect;
  TogglePictureOutline(form);
  const TDocView& view = form.Doc->View();
  const TShapeProps& props = drag.shape->Props();
  char text[96];
  std::snprintf(text, sizeof text, "Picture size: %d%% on width, %d%% on height",
                PicturePercent(view, rect.Width(), props.naturalWidth),
                PicturePercent(view, rect.Height(), props.naturalHeight));
  // The text is plain ASCII, so widening it character by character gives valid UTF-16.
  ShowStatus(std::u16string(text, text + std::char_traits<char>::length(text)));
}

bool CommitPictureResize(TDocForm& form) {
  TPictureResizeDrag& drag = form.ObjectDrags.picture;
  const TDocView& view = form.Doc->View();
  TShapeProps props(drag.shape->Props());
  // The limits are applied again in percent, because converting pixels to twips and rounding down
  // can land just outside them.
  props.scaleX = std::clamp(PicturePercent(view, drag.rect.Width(), props.naturalWidth), kMinPicturePercent,
                            kMaxPicturePercent);
  props.scaleY = std::clamp(PicturePercent(view, drag.rect.Height(), props.naturalHeight), kMinPicturePercent,
                            kMaxPicturePercent);
  // Ending at the old scale performs no operation and reports no change.
  if (props.SameAs(drag.shape->Props())) return false;
  return CommitShapeProps(*form.Doc, *drag.shape, props);
}

// ---- Wrap points.

TObjectPress BeginWrapPointDrag(TDocForm& form, const TDocHitInfo& hit, TDragKeys keys) {
  TShape& shape = *form.Doc->wrapPointsShape;
  if (hit.WrapPoint >= 0 && keys.ctrl) {
    // A polygon needs three points: a deletion that would leave fewer is refused silently.
    std::vector<platform::TPoint> points = EditedWrapPolygon(shape.Props());
    // Four points may become three, but three stay three. The press still counts as handled, so it
    // does not go on to the text.
    if (points.size() <= kMinWrapPoints || static_cast<size_t>(hit.WrapPoint) >= points.size()) return TObjectPress::Done;
    points.erase(points.begin() + hit.WrapPoint);
    TShapeProps props(shape.Props());
    WriteWrapPolygon(props.wrapPolygon, points);
    CommitShapeProps(*form.Doc, shape, props);
    return TObjectPress::Done;
  }
  TWrapPointDragState& drag = form.ObjectDrags.wrap;
  drag.shape = &shape;
  // The sign tells the two cases apart: 2 moves point 2, while -2 inserts a new point before point
  // 2. This works because an edge hit is numbered from 1, leaving 0 free for the first point.
  drag.index = hit.WrapPoint >= 0 ? hit.WrapPoint : -hit.WrapEdge;
  drag.point = hit.WrapPointPos;
  form.Flags |= kWrapPointState;
  return TObjectPress::DragStarted;
}

void TrackWrapPoint(TDocForm& form, platform::TPoint client) {
  TWrapPointDragState& drag = form.ObjectDrags.wrap;
  const platform::TPoint point = form.PointToWrapPolygon(client.x, client.y);
  // An unmoved point is skipped only while its outline is on the screen, so the first move past
  // the drag distance draws it even if the point is the same.
  if (point == drag.point && form.DragFeedbackShown() > 0) return;
  drag.point = point;
  // The polygon with the dragged point is drawn over the document until the release.
  form.EraseDragFeedback();
  const TDocArea& area = form.DocArea;
  // The polygon is computed relative to the document area, so the offset is taken off the pointer
  // here and added back to each point below.
  std::vector<platform::TPoint> polygon = GetShapeWrapPolygon(
      *drag.shape, TWrapPointDrag{.active = true, .index = drag.index, .pos = {client.x - area.left, client.y - area.top}});
  for (platform::TPoint& p : polygon) p = {p.x + area.left, p.y + area.top};
  const TDocForm::TDragFeedback outline = WrapPolygonOutline(area, polygon);
  if (outline.bitmap) form.ToggleDragFeedback(outline);
}

bool CommitWrapPoint(TDocForm& form) {
  const TWrapPointDragState& drag = form.ObjectDrags.wrap;
  // The shape may have stopped being the one whose wrap points are edited since the press; then
  // nothing is committed.
  if (!drag.shape || drag.shape != form.Doc->wrapPointsShape) return false;
  std::vector<platform::TPoint> points = EditedWrapPolygon(drag.shape->Props());
  if (drag.index < 0) {
    const auto at = static_cast<size_t>(-drag.index);
    // An index equal to the point count is allowed and appends, which is how a point on the
    // closing edge is inserted. Moving a point needs an existing index, hence the stricter test
    // below.
    if (at > points.size()) return false;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), drag.point);
  } else {
    if (static_cast<size_t>(drag.index) >= points.size()) return false;
    points[static_cast<size_t>(drag.index)] = drag.point;
  }
  TShapeProps props(drag.shape->Props());
  WriteWrapPolygon(props.wrapPolygon, points);
  return CommitShapeProps(*form.Doc, *drag.shape, props);
}

bool PassedDragDistance(TObjectDragState& state, platform::TPoint client) {
  // Once passed, the distance stays passed for this drag, so coming back near the press goes on
  // tracking and a release there still commits.
  if (state.passedDragDistance) return true;
  const int distance = platform::ui::DragDistance();
  state.passedDragDistance =
      std::abs(client.x - state.press.x) >= distance || std::abs(client.y - state.press.y) >= distance;
  return state.passedDragDistance;
}

void StartState(TDocForm& form, platform::TPoint client) {
  form.ObjectDrags.press = client;
  form.ObjectDrags.passedDragDistance = false;
}

}  // namespace

TObjectPress BeginObjectDrag(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client, TDragKeys keys) {
  // A second press cannot replace a running drag, whose record and outline would otherwise be
  // lost.
  if (!form.CanEdit() || IsObjectDragRunning(form)) return TObjectPress::NotObject;
  TDoc& doc = *form.Doc;
  StartState(form, client);
  // The order of these tests is the priority where hits overlap: wrap points, anchor mark, shape
  // handles, table parts, then the inline picture's handles.
  if (doc.wrapPointsShape && (hit.WrapPoint >= 0 || hit.WrapEdge > 0)) return BeginWrapPointDrag(form, hit, keys);
  if (hit.OnAnchorMark && !doc.selectedShapes.empty()) {
    BeginAnchorMove(form);
    return TObjectPress::DragStarted;
  }
  if (hit.ShapeHandle != 0 && hit.HandleShape) {
    BeginShapeResize(form, hit, client);
    return TObjectPress::DragStarted;
  }
  if (hit.TableBox && hit.InsertMarker.kind == TTableHoverKind::None &&
      (hit.OnTableMoveHandle || hit.OnTableResizeHandle || hit.TableBorder != THitCellBorder::None)) {
    // When no table drag comes of it the press is still used up and does not reach the text.
    return BeginTableDrag(form, hit, client, keys) ? TObjectPress::DragStarted : TObjectPress::Done;
  }
  if (hit.PictureHandle != 0 && hit.InlineShape && !hit.InlineShape->Props().zoomToFitPage) {
    BeginPictureResize(form, hit, client);
    return TObjectPress::DragStarted;
  }
  return TObjectPress::NotObject;
}

bool BeginShapeMove(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client) {
  if (!form.CanEdit() || IsObjectDragRunning(form) || form.Doc->selectedShapes.empty() || !hit.FloatingShape)
    return false;
  StartState(form, client);
  StartShapeMove(form, hit, client);
  return true;
}

void TrackObjectDrag(TDocForm& form, platform::TPoint client, TDragKeys keys) {
  if (!form.CanEdit() || !IsObjectDragRunning(form)) return;
  // The state is already pending from the press, but nothing is drawn until this holds, so a plain
  // click causes no flicker.
  if (!PassedDragDistance(form.ObjectDrags, client)) return;
  const uint32_t state = form.Flags & kObjectDragStates;
  if (state & kPictureResizeState) TrackPictureResize(form, client);
  else if (state & kTableDragState) TrackTableDrag(form, client, keys);
  else if (state & kShapeMoveState) TrackShapeMove(form, client);
  else if (state & kShapeResizeState) TrackShapeResize(form, client);
  else if (state & kAnchorMoveState) TrackAnchorMove(form, client);
  else if (state & kWrapPointState) TrackWrapPoint(form, client);
}

bool EndObjectDrag(TDocForm& form, platform::TPoint client, TDragKeys keys) {
  if (!form.CanEdit() || !IsObjectDragRunning(form)) return false;
  const uint32_t state = form.Flags & kObjectDragStates;
  // Set by tracking alone; the release point itself is not measured.
  const bool passed = form.ObjectDrags.passedDragDistance;
  // The feedback is removed before any commit changes the document, since inverting over repainted
  // content would leave traces.
  form.EraseDragFeedback();
  form.ObjectDrags.picture.outlineShown = false;
  form.ObjectDrags.table.feedbackShown = false;
  form.ObjectDrags.move.outlineShown = false;
  form.ObjectDrags.resize.outlineShown = false;
  // The bits are cleared before the commit, with state keeping a copy, so code called by the
  // operation sees no running drag.
  form.Flags &= ~kObjectDragStates;
  if (DocFormHooks().clearStatusMessage) DocFormHooks().clearStatusMessage();
  bool changed = false;
  if (passed) {
    if (state & kPictureResizeState) changed = CommitPictureResize(form);
    else if (state & kTableDragState) changed = CommitTableDrag(form, client, keys);
    else if (state & kShapeMoveState) changed = CommitShapeMove(form);
    else if (state & kShapeResizeState) changed = CommitShapeResize(form);
    else if (state & kAnchorMoveState) changed = CommitAnchorMove(form);
    else if (state & kWrapPointState) changed = CommitWrapPoint(form);
  }
  // An anchor move repaints instead of inverting: the document shows again without its mark.
  if ((state & kAnchorMoveState) && !changed) form.RepaintAll();
  // Reset after the commit, which still reads them. The records hold pointers into the document
  // that must not outlive the drag.
  form.ObjectDrags.wrap = {};
  form.ObjectDrags.table.rows.clear();
  return changed;
}

void CancelObjectDrag(TDocForm& form) {
  // Unlike the other entry points this does not ask CanEdit first, so a drag can be ended even
  // after editing became impossible; just the repaint depends on it.
  if (!IsObjectDragRunning(form)) return;
  const uint32_t state = form.Flags & kObjectDragStates;
  form.EraseDragFeedback();
  form.ObjectDrags.picture.outlineShown = false;
  form.ObjectDrags.table.feedbackShown = false;
  form.ObjectDrags.move.outlineShown = false;
  form.ObjectDrags.resize.outlineShown = false;
  form.ObjectDrags.wrap = {};
  form.ObjectDrags.table.rows.clear();
  form.Flags &= ~kObjectDragStates;
  if (form.CanEdit() && (state & kAnchorMoveState)) form.RepaintAll();
}

bool IsObjectDragRunning(const TDocForm& form) { return (form.Flags & kObjectDragStates) != 0; }

// Returns 0 before the drag distance is passed and for picture resizing, shape resizing and table
// drags, which keep the cursor of the press.
int32_t ObjectDragCursor(const TDocForm& form) {
  if (!form.ObjectDrags.passedDragDistance) return 0;
  if (form.Flags & kShapeMoveState) return kMovePictureCursor;
  if (form.Flags & kAnchorMoveState) return kMoveAnchorCursor;
  if (form.Flags & kWrapPointState) return kMoveWrapPointCursor;
  return 0;
}
