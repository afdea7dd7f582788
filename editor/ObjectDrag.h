#pragma once
// Object drags of the document window: an inline picture's size, floating shapes moved, resized
// or re-anchored, a wrap point moved or inserted, a table moved, resized or re-bordered. A press
// starts one from the hit test, pointer moves draw its outline by inversion (so the document is
// painted as it was until the release), and the release commits it as one document operation.
// A drag whose pointer never passed the drag distance commits nothing; a cancel (Esc, focus
// loss, cancel mode) erases the outline and leaves the document as it was.

#include <cstdint>
#include <vector>

#include "document/model/TextRange.h"
#include "platform/Geometry.h"

class TDocForm;
class TShape;
class TTableRow;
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

// The cursor the running drag shows, by its number in the window's cursor table; 0 when the
// drag keeps the cursor of the press: 59 "MovePic", 60 "MoveAnchor", 63 "MoveWrapPoint".
int32_t ObjectDragCursor(const TDocForm& form);

// ---- The drag records, kept by the window while their state bit is set.

// An inline picture's size; rectangles in document pixels.
struct TPictureResizeDrag {
  TShape* shape = nullptr;
  uint8_t handle = 0;
  platform::TPoint grab;  // from the pointer to the dragged vertical and horizontal edge
  int32_t minWidth = 1, minHeight = 1, maxWidth = 1, maxHeight = 1;
  platform::TRect startRect;
  platform::TRect rect;
  float ratio = 1;  // width over height of the picture as shown
  bool outlineShown = false;
};

enum class TTableDragKind : uint8_t;
// A table moved or resized by its handles, or one of its borders dragged. Points in document
// pixels; values in twips.
struct TTableDragState {
  TTableDragKind kind{};
  uint8_t border = 0;  // 4 left, 5 right: a column border; 7 bottom: a row border
  TBox* tableBox = nullptr;
  TBox* borderBox = nullptr;
  int32_t tablePar = 0;  // the table's first paragraph
  platform::TPoint grab;
  platform::TRect limits;  // smallest and largest x and y of the point
  platform::TPoint press;
  platform::TPoint point;
  bool moved = false;
  int32_t newValue = 0;   // left position, width, border position or row height
  int32_t newHeight = 0;  // a resize's height
  int32_t borderTwips = 0;  // the border's position at the press
  int32_t pressHeight = 0;  // a row border: the row's height at the press
  std::vector<TTableRow*> rows;  // the rows a border drag changes
  std::vector<int32_t> boundaries;  // a column border's snap list
  bool feedbackShown = false;
};

// Floating shapes moved; positions in twips relative to the page.
struct TShapeMoveDrag {
  TShape* shape = nullptr;
  int32_t page = 0;
  platform::TPoint grab;  // the pointer inside the shape, pixels
  platform::TPoint drawn{static_cast<int32_t>(0x80000000), static_cast<int32_t>(0x80000000)};
  int32_t align = 0;  // Draft and Web views: 1 left, 2 centre, 3 right of the column
  TTextPos target{.paragraph = -1, .character = -1};
  bool outlineShown = false;
};

// Floating shapes resized by a handle of the grabbed one.
struct TShapeResizeDrag {
  TShape* shape = nullptr;
  uint8_t handle = 0;
  platform::TPoint grab;  // from the pointer to the dragged edges, pixels
  int32_t width = static_cast<int32_t>(0x80000000);  // twips, none until the first move
  int32_t height = static_cast<int32_t>(0x80000000);
  bool outlineShown = false;
};

// A wrap point moved (index >= 0) or a new one inserted at -index; the point in the polygon's
// 21600 units a side.
struct TWrapPointDragState {
  TShape* shape = nullptr;
  int32_t index = 0;
  platform::TPoint point;
};

struct TObjectDragState {
  platform::TPoint press;  // client pixels
  bool passedDragDistance = false;
  TPictureResizeDrag picture;
  TTableDragState table;
  TShapeMoveDrag move;  // the anchor move uses its page and target
  TShapeResizeDrag resize;
  TWrapPointDragState wrap;
};
