#pragma once
// The document window's mouse cursors: one numbered table of 63 cursors (the desktop's standard
// shapes where one fits, the program's own pictures for the rest), the sets each mouse mode
// uses, and the cursor a hovering pointer gets over each kind of thing under it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/ui/Cursors.h"

class QWidget;
struct TDocHitInfo;

enum TCursorNumber : uint8_t {
  crArrow = 1, crSizeNESW = 2, crSizeNS = 3, crSizeNWSE = 4, crSizeWE = 5, crWait = 6, crNo = 7, crDragText = 8,
  crIBeam = 9, crItalicCaret = 10, crSelLine = 11, crDupText = 12, crBrushCaret = 13, crBrushItalicCaret = 14,
  crBrushArrow = 15, crBrushSelLine = 16, crHand = 17, crFist = 18, crMagnifier = 19, crLink = 20,
  crHighlightCaret = 21, crHighlightItalicCaret = 22, crHighlightArrow = 23, crHighlightSelLine = 24,
  crFontColorCaret = 25, crFontColorItalicCaret = 26, crFontColorArrow = 27, crFontColorSelLine = 28,
  crFormatPicker = 29, crWheelFirst = 30, crWheelStill = 39, crDragRemove = 40, crShiftHorizontal = 41,
  crSelectBullet = 42, crFootnote = 43, crHideWhiteSpace = 44, crShowWhiteSpace = 45, crCellZone = 46,
  crColumnZone = 50, crHorizontalSplit = 54, crVerticalSplit = 55, crMoveTable = 56, crSpotlightCaret = 57,
  crSelectPicture = 58, crMovePicture = 59, crMoveAnchor = 60, crAddWrapPoint = 61, crDeleteWrapPoint = 62,
  crMoveWrapPoint = 63,
};
constexpr int32_t kCursorCount = 63;

struct TCursorEntry {
  std::optional<platform::ui::TStandardCursor> standard;
  std::string_view picture;  // the "PNG" resource when not standard
  platform::TPoint hotSpot;
};
// The entry of the number (1 to 63); the arrow's for any other number.
const TCursorEntry& CursorEntry(int32_t number);
// Shows the numbered cursor over the window.
void SetDocCursor(QWidget* window, int32_t number);

// The sets of a mouse mode (0 normal, 2 Format Brush, 4 Highlight, 5 Font color; the others use
// the normal set).
int32_t TextCursorOfMode(uint8_t mode, bool italic);
int32_t ArrowOfMode(uint8_t mode);
int32_t SelectionBarCursorOfMode(uint8_t mode);
int32_t CellZoneCursorOfMode(uint8_t mode);
int32_t ColumnZoneCursorOfMode(uint8_t mode);
// The size cursor of sizing handle 1 to 8 (1 top-left .. 8 bottom-right).
int32_t HandleCursor(uint8_t handle);
// Wheel scrolling: the cursor for the pointer that far from the press point (y grows down).
int32_t WheelCursor(int32_t dx, int32_t dy, bool canScrollHorizontally);

// What a hover depends on besides the hit test.
struct THoverState {
  uint8_t mode = 0;          // the program's mouse mode
  bool ctrl = false;
  bool hasSelection = false;
  bool italicAtPoint = false;  // the character at the point is italic and the option is on
  bool onText = false;        // a paragraph that is not dimmed lies under the point
  bool followableLink = false;  // a HYPERLINK, or a PAGEREF or NOTEREF with \h
  bool ctrlFollowsLinks = true;  // "Us&e Ctrl+Click to follow hyperlink"
  bool onNote = false;           // a note reference or note number
  bool wrapPolygonPointsAbove3 = false;  // the edited wrap polygon has more than three points
  bool shapeOnSelection = false;
  bool editingHeaderFooter = false;
  bool inHeaderFooterBox = false;
  bool spotlight = false;
  bool whiteSpaceHidden = false;
};
// The cursor of a pointer that rests with no drag under way; 0 leaves the cursor as it is.
int32_t HoverCursor(const TDocHitInfo& hit, const THoverState& state);
