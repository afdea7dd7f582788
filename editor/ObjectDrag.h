#pragma once
// Object drags of the document window: an inline picture's size, floating shapes moved, resized
// or re-anchored, a wrap point moved or inserted, a table moved, resized or re-bordered. A press
// starts one from the hit test, pointer moves draw its outline by inversion (so the document is
// painted as it was until the release), and the release commits it as one document operation.
// A drag whose pointer never passed the drag distance commits nothing; a cancel (Esc, focus
// loss, cancel mode) erases the outline and leaves the document as it was.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Geometry.h"

class TDocForm;
class TShape;
struct TBox;
struct TDocHitInfo;

// The mouse-state bits of TDocForm::Flags the object drags own.
constexpr uint32_t kPictureResizeState = 0x200;
constexpr uint32_t kTableDragState = 0x400;
constexpr uint32_t kShapeMoveState = 0x1000000;
constexpr uint32_t kShapeResizeState = 0x2000000;
constexpr uint32_t kAnchorMoveState = 0x4000000;
constexpr uint32_t kWrapPointState = 0x8000000;
constexpr uint32_t kObjectDragStates = kPictureResizeState | kTableDragState | kShapeMoveState | kShapeResizeState |
                                       kAnchorMoveState | kWrapPointState;

// The keys held with a press, move or release.
struct TDragKeys {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

enum class TObjectPress : uint8_t {
  NotObject,    // the hit holds no object drag: the click belongs to the text paths
  DragStarted,  // a drag is pending; the window captures the mouse
  Done,         // the press acted at once (a Ctrl press deleted a wrap point)
};

// The press of the left button at the client point on the hit, after the window's own checks
// (mouse modes, Spotlight): a wrap point or polygon edge of the shape whose wrap points are
// edited (Ctrl deletes the point while more than three remain), the anchor mark of a selected
// floating shape, a handle of a selected floating shape, a table's move or resize handle or a
// cell border (none with an insert marker under the point), a handle of the selected inline
// picture. A press on a floating shape itself is BeginShapeMove's, after the click selected it.
[[nodiscard]] TObjectPress BeginObjectDrag(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client,
                                           TDragKeys keys);
// After a press on a floating shape selected the shapes: their move becomes pending, grabbed by
// the hit's shape. False when no shape is selected.
bool BeginShapeMove(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client);
// One pointer move (client pixels) of the running object drag; nothing before the pointer has
// moved the drag distance from the press. The caller starts auto-scroll for the point.
void TrackObjectDrag(TDocForm& form, platform::TPoint client, TDragKeys keys);
// The release: erases the outline, commits the drag as its document operation and ends the
// state; true when the document changed.
bool EndObjectDrag(TDocForm& form, platform::TPoint client, TDragKeys keys);
// Ends the running drag without a change, its outline erased.
void CancelObjectDrag(TDocForm& form);
bool IsObjectDragRunning(const TDocForm& form);

// The Windows-like cursor the running drag shows; 0 when the drag sets none (the cursor of the
// press stays): 59 "MovePic", 60 "MoveAnchor", 63 "MoveWrapPoint".
int32_t ObjectDragCursor(const TDocForm& form);

// ---- Snapping of moved floating shapes.
// Adds the coordinate to the list unless it holds it already.
void AddSnapPosition(int32_t coordinate, std::vector<int32_t>& list);
// The box's edges on the axis and those edges inset by its inner margins (twips, relative to
// the page), each for the shape's near edge and, less the shape's size, for its far edge.
void CollectBoxSnapPositions(const TBox& box, int32_t shapeSize, bool vertical, std::vector<int32_t>& list);
// The snap coordinates of every box of the page tree for a shape of that size on the axis.
std::vector<int32_t> GetShapeSnapPositions(const TBox& pageBox, int32_t shapeSize, bool vertical);

// The Draft and Web views place a moved shape left, centred or right in its column: the
// alignment (1 left, 2 centre, 3 right) nearest to the shape's left edge x in a column of that
// width, and the left edge it gives.
struct TColumnAlignment {
  int32_t align = 1;
  int32_t left = 0;
};
TColumnAlignment NearestColumnAlignment(int32_t x, int32_t shapeWidth, int32_t columnWidth);
