#pragma once
// Where the document bar puts its buttons: one table of bar size, rows and documents for every
// position (across the top or bottom, a side in columns of upright buttons or as a list, inside
// the tool band), with the scroll buttons when not every document fits; where a dragged button
// would be dropped; and the rows a drag of the bar's edge asks for.

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

// Sizes at 96 dpi; DocBarMetrics() has them scaled for the screen.
struct TDocBarMetrics {
  int32_t rowHeight = 26;  // also a button's height and an upright button's width
  int32_t buttonWidth = 80;
  int32_t narrowButtonWidth = 60;
  int32_t largestButtonWidth = 160;
  int32_t bandButtonWidth = 120;  // decides how many buttons share a row inside the tool band
  int32_t scrollButtonSize = 32;
  int32_t captionRoom = 35;  // kept beside a button's caption
  int32_t leastListWidth = 60;
  int32_t edge = 2;   // the edge zone, and half the bar margin
  int32_t frame = 2;  // the border line
  int32_t Margin() const { return 2 * edge; }
};
const TDocBarMetrics& DocBarMetrics();

enum class TDocBarMode : uint8_t { Across, Upright, List, Embedded };
enum class TDocBarSide : uint8_t { Top, Bottom, Left, Right, Band };

struct TDocBarInput {
  TDocBarSide side = TDocBarSide::Top;
  bool listMode = false;  // a side bar as a list ("View" "Flags" 0x800)
  int32_t rows = 1;       // 1 to 5; in the tool band the band's rows
  int32_t width = 0;
  int32_t height = 0;
  int32_t count = 0;
  int32_t first = 0;   // the first visible button before this arrangement
  int32_t active = -1;
  bool bringActiveIntoView = false;
  bool centred = false;  // one row across: the buttons centred
  // In the tool band: the size of a command-bar button and the gap between them.
  int32_t bandButtonSize = 30;
  int32_t bandGap = 2;
};

struct TDocBarArrangement {
  TDocBarMode mode = TDocBarMode::Across;
  // The bar's forced extent across (height across the top or bottom, width of upright columns);
  // 0 where the bar keeps the size it was given.
  int32_t thickness = 0;
  // One rectangle per document, empty for a hidden button.
  std::vector<platform::TRect> buttons;
  bool scrollShown = false;
  platform::TRect scrollBack, scrollForward;
  bool backEnabled = false, forwardEnabled = false;
  int32_t first = 0;
  int32_t visible = 0;     // buttons shown
  int32_t perLine = 1;     // buttons per row (per column on a side)
  int32_t lines = 1;       // rows (columns on a side)
  int32_t buttonLength = 0;  // width across, height on a side
  // In the tool band: the documents from `visible` on go to the overflow bar.
  int32_t overflow = 0;
  // On the overflow bar, when documents remain beyond it: the "More..." button below its rows.
  platform::TRect more;
};

TDocBarMode DocBarModeOf(TDocBarSide side, bool listMode);
// The side of the stored position ("DocBar" byte 1: 0 embedded, 1 top, 2 bottom, 3 left, 4 right).
TDocBarSide DocBarSideOfPosition(int position);
// The bar's height across the top or bottom, or an upright side bar's width, for the rows.
int32_t DocBarThickness(int32_t rows);
TDocBarArrangement ArrangeDocBar(const TDocBarInput& in);

// The tool band's overflow bar, in the extension window of the band's "Document Bar" bar.
struct TDocBarOverflowInput {
  int32_t count = 0;
  int32_t start = 0;    // the first document it shows: the embedded bar's visible count
  int32_t perLine = 1;  // as on the embedded bar
  int32_t width = 0;    // the embedded bar's
  bool sideBand = false;
  int32_t monitorWidth = 0;
  int32_t monitorHeight = 0;
  int32_t bandButtonSize = 30;
  int32_t bandGap = 2;
};
// The documents from `start` on in rows of `perLine` (on a side band, with at least twice as many
// left as the bar shows and room on the monitor, twice as many in twice the width), at most 15
// rows and half the monitor's height; a "More..." button below them when documents remain. The
// thickness is the bar's height, its width in `buttonLength` times `perLine`.
TDocBarArrangement ArrangeDocBarOverflow(const TDocBarOverflowInput& in);
// The first visible button after a click of a scroll button (tag -1 back, +1 forward): a page
// less one button.
int32_t ScrollDocBar(const TDocBarArrangement& arrangement, int32_t count, int tag);

// Where a dragged button would go.
struct TDocBarDropPosition {
  int32_t before = -1;        // the button index it would go before; -1 outside the bar
  bool outsideDragZone = false;  // far enough away to close the document
  bool onOverflowBar = false;    // `before` and `marker` are the overflow bar's
  platform::TRect marker;     // the insertion line, in the pixels of the bar it is on
};
// The point in the bar's pixels; dragWidth and dragHeight the desktop's drag distance.
TDocBarDropPosition DocBarDropPositionAt(const TDocBarArrangement& arrangement, const TDocBarInput& in,
                                         platform::TPoint point, int32_t dragWidth, int32_t dragHeight);
// An embedded bar and its shown overflow bar, whose buttons share the one index of the open
// documents: the place on whichever of the two the point is over. The point and the overflow bar's
// top left are in the embedded bar's pixels. The drag zone is both bars' zones: a drop between them
// or near the overflow bar closes nothing.
struct TDocBarPair {
  const TDocBarArrangement& bar;
  const TDocBarInput& barInput;
  const TDocBarArrangement& overflow;
  const TDocBarInput& overflowInput;
  platform::TPoint overflowOrigin;
};
TDocBarDropPosition DocBarDropPositionAt(const TDocBarPair& bars, platform::TPoint point, int32_t dragWidth,
                                         int32_t dragHeight);
// True when the dragged button (at `from`) may go before `before`: not sorted, and not its own
// place (its own index or the next one).
bool DocBarMoveAllowed(int32_t from, int32_t before, bool sorted);
// The index the document takes in the open list: one less when it moves to the right.
int32_t DocBarMoveTarget(int32_t from, int32_t before);

// The rows a drag of a top or bottom bar's inner edge asks for, the mouse `distance` pixels from
// its outer edge.
int32_t DocBarRowsAtDistance(int32_t distance);
// A side bar of upright buttons resized to `width`: the rows it snaps to.
int32_t DocBarRowsForWidth(int32_t width);
