/*
 * Works out the document bar's geometry as plain arithmetic, without painting or touching a
 * window. ArrangeDocBar takes the mode from the side and passes the input to one of three
 * arrangers; bars across the window and upright side bars share ArrangeStrip, whose results are
 * transposed for the upright ones. Each arrangement holds one rectangle per document, empty for a
 * hidden one, so a button's index is also its document's index. Scrolling and drop positions are
 * then read from a finished arrangement, which must come from the same document count. The only
 * state kept between calls is the scaled metrics.
 */
#include "shell/DocBarLayout.h"

#include <algorithm>

#include "controls/CommandBarMetrics.h"

namespace {

using platform::TRect;

// Rounds up, for a non-negative a and a positive b: 7 buttons in 3 rows need CeilDiv(7, 3) = 3 per
// row.
int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

// A strip of lines (rows across, columns on a side) along one length: which buttons show, how
// long each is and where along the strip it starts.
struct TStrip {
  int32_t length = 0;  // button length along the strip
  // Kept at 1 or more, because the arrangers divide by it.
  int32_t perLine = 1;
  // Index of the first button shown; the ones before it are scrolled away.
  int32_t first = 0;
  // Counts the buttons of all lines together, not of one line.
  int32_t visible = 0;
  int32_t offset = 0;  // centring, from the strip's start
  bool scroll = false;
};

// Moves first by the smallest step that shows the active button. With first 2 and 4 visible,
// active 7 gives first 4, so 4 to 7 show. A negative active means there is none and changes
// nothing. The result is not clamped again, so active must be below the count.
void KeepActiveInView(TStrip& strip, int32_t active) {
  if (active < 0) return;
  if (active < strip.first) strip.first = active;
  else if (active >= strip.first + strip.visible) strip.first = active - strip.visible + 1;
}

// The rules of a bar across the window, used transposed for upright side buttons.
TStrip ArrangeStrip(const TDocBarInput& in, int32_t barLength) {
  const TDocBarMetrics& m = DocBarMetrics();
  const int32_t n = in.count;
  const int32_t rows = std::max(1, in.rows);
  const int32_t w = barLength - m.Margin();
  const int32_t k = std::max(1, CeilDiv(n, rows));
  TStrip strip;
  // Everything fits at the normal button width, so nothing scrolls and in.first is ignored.
  if (k * m.buttonWidth < w) {
    strip.length = std::min(m.largestButtonWidth, w / k);
    strip.perLine = std::max(1, std::min(n, w / std::max(1, strip.length)));
    // Reached only with several rows, since one row always holds all n here. The width limit can
    // let more buttons into a line than k, and the line is then stretched to fill the bar: with w
    // 620, 5 buttons in 2 rows and a limit of 150, 4 go in a line and each becomes 155 long.
    if (strip.perLine < n) strip.length = w / strip.perLine;
    else if (in.centred && rows == 1) strip.offset = std::max(0, (w - n * strip.length) / 2);
    strip.visible = n;
    return strip;
  }
  strip.scroll = true;
  // The division drops the remainder, so narrow buttons start once the buttons of one line would
  // need three full bar lengths.
  strip.length = (k * m.buttonWidth + m.Margin()) / std::max(1, barLength) >= 3 ? m.narrowButtonWidth : m.buttonWidth;
  // The space between the two scroll buttons. It can be negative on a very small bar, hence the
  // lower bounds of 1 in the lines below.
  const int32_t between = barLength - 2 * (m.edge + m.scrollButtonSize);
  const int32_t room = std::max(1, between);
  strip.visible = std::min(n, (room / strip.length) * rows);
  strip.perLine = std::max(1, strip.visible / rows);
  // Shares the pixels left over among the buttons: 500 pixels at a width of 120 hold 4, which
  // become 125 each.
  strip.length = std::max(1, between / strip.perLine);
  // Keeps the last page full: with 10 buttons and 4 visible, a first of 9 becomes 6.
  strip.first = std::max(0, std::min(in.first, n - strip.visible));
  if (in.bringActiveIntoView) KeepActiveInView(strip, in.active);
  return strip;
}

// Fills the arrangement for both orientations. Positions are worked out as along and across the
// strip, and place swaps the two for upright buttons, so x and y must not be used directly here.
void ArrangeAcrossOrUpright(const TDocBarInput& in, TDocBarArrangement& out) {
  const TDocBarMetrics& m = DocBarMetrics();
  const bool upright = out.mode == TDocBarMode::Upright;
  const int32_t rows = std::max(1, in.rows);
  const int32_t barLength = upright ? in.height : in.width;
  out.thickness = DocBarThickness(rows);
  const TStrip strip = ArrangeStrip(in, barLength);
  out.first = strip.first;
  out.visible = strip.visible;
  out.perLine = strip.perLine;
  out.lines = rows;
  out.buttonLength = strip.length;
  // Where the lines start across the bar: below the border line across, right of it on the right.
  const int32_t acrossStart = upright ? (in.side == TDocBarSide::Right ? m.frame : 0) + m.edge : m.edge + m.frame;
  // Moves the buttons past the back scroll button when it is shown.
  const int32_t scrollRoom = strip.scroll ? m.scrollButtonSize : 0;
  const auto place = [&](int32_t along, int32_t across, int32_t alongSize, int32_t acrossSize) {
    return upright ? platform::BoundsRect(across, along, acrossSize, alongSize)
                   : platform::BoundsRect(along, across, alongSize, acrossSize);
  };
  if (strip.scroll) {
    out.scrollShown = true;
    const int32_t acrossSize = rows * m.rowHeight;
    out.scrollBack = place(m.edge, acrossStart, m.scrollButtonSize, acrossSize);
    out.scrollForward = place(barLength - m.edge - m.scrollButtonSize, acrossStart, m.scrollButtonSize, acrossSize);
    out.backEnabled = strip.first > 0;
    out.forwardEnabled = strip.first + strip.visible < in.count;
  }
  out.buttons.assign(static_cast<size_t>(in.count), TRect{});
  // Whole unused lines are left free at the start, so the buttons sit in the last lines: 5
  // buttons, 4 per line in 3 rows, give (12 - 5) / 4 = 1 free line.
  const int32_t emptyLines = std::max(0, rows * strip.perLine - in.count) / strip.perLine;
  for (int32_t j = 0; j < strip.visible; ++j) {
    const int32_t column = j % strip.perLine;
    const int32_t line = j / strip.perLine + emptyLines;
    out.buttons[static_cast<size_t>(strip.first + j)] =
        place(scrollRoom + m.edge + strip.offset + column * strip.length, acrossStart + line * m.rowHeight,
              strip.length, m.rowHeight);
  }
}

// Stacks full-width buttons, one per row, so buttonLength holds the row height here and not the
// width.
void ArrangeList(const TDocBarInput& in, TDocBarArrangement& out) {
  const TDocBarMetrics& m = DocBarMetrics();
  const int32_t n = in.count;
  const int32_t width = in.width - m.Margin() - (in.side == TDocBarSide::Left ? 1 : 0);
  const int32_t available = in.height - m.Margin();
  out.buttons.assign(static_cast<size_t>(n), TRect{});
  out.lines = 1;
  out.buttonLength = m.rowHeight;
  int32_t top = m.edge;
  if (n * m.rowHeight <= available) {
    out.visible = n;
  } else {
    out.scrollShown = true;
    const int32_t between = available - 2 * m.scrollButtonSize;
    // Shows at least one row, even when the scroll buttons leave no room for it.
    out.visible = std::min(n, std::max(1, between / m.rowHeight));
    // The upper scroll button takes half of the height that does not make a full row: 110 pixels
    // with rows of 20 show 5 rows, and the button grows by 5.
    const int32_t upHeight = m.scrollButtonSize + std::max(0, between - out.visible * m.rowHeight) / 2;
    out.scrollBack = platform::BoundsRect(m.edge, m.edge, width, upHeight);
    out.scrollForward = platform::BoundsRect(m.edge, m.edge + upHeight + out.visible * m.rowHeight, width, m.scrollButtonSize);
    top += upHeight;
    // Serves only to share KeepActiveInView; its other fields stay unused.
    TStrip strip;
    strip.first = std::max(0, std::min(in.first, n - out.visible));
    strip.visible = out.visible;
    if (in.bringActiveIntoView) KeepActiveInView(strip, in.active);
    out.first = strip.first;
    out.backEnabled = out.first > 0;
    out.forwardEnabled = out.first + out.visible < n;
  }
  out.perLine = std::max(1, out.visible);
  for (int32_t j = 0; j < out.visible; ++j)
    out.buttons[static_cast<size_t>(out.first + j)] = platform::BoundsRect(m.edge, top + j * m.rowHeight, width, m.rowHeight);
}

// Fills rows from the first document on and never scrolls. What does not fit is counted in
// overflow, and ArrangeDocBarOverflow can lay it out from there.
void ArrangeEmbedded(const TDocBarInput& in, TDocBarArrangement& out) {
  const TDocBarMetrics& m = DocBarMetrics();
  const int32_t rows = std::max(1, in.rows);
  out.perLine = std::max(1, in.width / m.bandButtonWidth);
  out.lines = rows;
  out.visible = std::min(rows * out.perLine, in.count);
  out.overflow = in.count - out.visible;
  // The band width decides how many buttons go in a row; their real length then comes from sharing
  // out the available width.
  out.buttonLength = std::max(1, (in.width + 2 * m.frame - 2 * in.bandGap) / out.perLine);
  out.buttons.assign(static_cast<size_t>(in.count), TRect{});
  for (int32_t j = 0; j < out.visible; ++j) {
    out.buttons[static_cast<size_t>(j)] =
        platform::BoundsRect((j % out.perLine) * out.buttonLength, (j / out.perLine) * (in.bandButtonSize + in.bandGap),
                             out.buttonLength, in.bandButtonSize);
  }
}

// True where a line of buttons runs from left to right, so x is the lengthwise coordinate.
bool Along(TDocBarMode mode) { return mode == TDocBarMode::Across || mode == TDocBarMode::Embedded; }

}  // namespace

const TDocBarMetrics& DocBarMetrics() {
  // Scaled once, on the first call, and kept for the life of the program. Sizes missing from the
  // list, such as edge and frame, keep their unscaled values.
  static const TDocBarMetrics metrics = [] {
    TDocBarMetrics scaled;
    for (int32_t* size : {&scaled.rowHeight, &scaled.buttonWidth, &scaled.narrowButtonWidth, &scaled.largestButtonWidth,
                          &scaled.bandButtonWidth, &scaled.scrollButtonSize, &scaled.captionRoom, &scaled.leastListWidth})
      *size = ScaleToScreen(*size);
    return scaled;
  }();
  return metrics;
}

// listMode matters only at the left and right sides.
TDocBarMode DocBarModeOf(TDocBarSide side, bool listMode) {
  switch (side) {
    case TDocBarSide::Top:
    case TDocBarSide::Bottom: return TDocBarMode::Across;
    case TDocBarSide::Band: return TDocBarMode::Embedded;
    default: return listMode ? TDocBarMode::List : TDocBarMode::Upright;
  }
}

TDocBarSide DocBarSideOfPosition(int position) {
  // Positions wrap around, so 7 gives the same side as 2, the bottom.
  switch (position % 5) {
    case 0: return TDocBarSide::Band;
    case 1: return TDocBarSide::Top;
    case 2: return TDocBarSide::Bottom;
    case 3: return TDocBarSide::Left;
    default: return TDocBarSide::Right;
  }
}

// Rows outside 1 to 5 are clamped, the same range that the two functions turning a distance into
// rows return.
int32_t DocBarThickness(int32_t rows) {
  const TDocBarMetrics& m = DocBarMetrics();
  return std::clamp(rows, 1, 5) * m.rowHeight + m.Margin() + m.frame;
}

TDocBarArrangement ArrangeDocBar(const TDocBarInput& in) {
  TDocBarArrangement out;
  out.mode = DocBarModeOf(in.side, in.listMode);
  // The mode is set before this return, so an empty bar still reports it.
  if (in.count <= 0) return out;
  switch (out.mode) {
    case TDocBarMode::Across:
    case TDocBarMode::Upright: ArrangeAcrossOrUpright(in, out); break;
    case TDocBarMode::List: ArrangeList(in, out); break;
    case TDocBarMode::Embedded: ArrangeEmbedded(in, out); break;
  }
  return out;
}

// Lays out the documents from in.start on, while the rectangles keep their full document indexes;
// those before the start stay empty.
TDocBarArrangement ArrangeDocBarOverflow(const TDocBarOverflowInput& in) {
  TDocBarArrangement out;
  out.mode = TDocBarMode::Embedded;
  out.first = std::clamp(in.start, 0, std::max(0, in.count));
  out.buttons.assign(static_cast<size_t>(std::max(0, in.count)), TRect{});
  const int32_t left = in.count - out.first;
  if (left <= 0) return out;
  const int32_t pitch = in.bandButtonSize + in.bandGap;
  int32_t perLine = std::max(1, in.perLine);
  int32_t width = in.width;
  // Doubling both columns and width leaves the button length unchanged. With start 4, 9 documents
  // left and a width of 200 on a 1200 pixel monitor, one column becomes two and the width 400.
  if (in.sideBand && left >= 2 * in.start && width < in.monitorWidth / 3) {
    perLine *= 2;
    width *= 2;
  }
  // The rows take at most half the monitor's height and never exceed 15: 1080 pixels with a pitch
  // of 24 would allow 22, so 15 is used.
  const int32_t maxRows = std::max(1, std::min(15, in.monitorHeight / 2 / std::max(1, pitch)));
  out.perLine = perLine;
  out.lines = std::min(maxRows, CeilDiv(left, perLine));
  out.visible = std::min(left, out.lines * perLine);
  out.buttonLength = std::max(1, width / perLine);
  for (int32_t j = 0; j < out.visible; ++j) {
    out.buttons[static_cast<size_t>(out.first + j)] = platform::BoundsRect(
        (j % perLine) * out.buttonLength, in.bandGap + (j / perLine) * pitch, out.buttonLength, in.bandButtonSize);
  }
  int32_t height = in.bandGap + out.lines * pitch;
  // The height so far is exactly where the next row would start, so the "More..." button takes
  // that place and adds one pitch.
  if (out.first + out.visible < in.count) {
    out.more = platform::BoundsRect(0, height, out.buttonLength * perLine, in.bandButtonSize);
    height += pitch;
  }
  out.thickness = height;
  return out;
}

int32_t ScrollDocBar(const TDocBarArrangement& arrangement, int32_t count, int tag) {
  const int32_t page = arrangement.mode == TDocBarMode::List ? arrangement.visible : arrangement.perLine * arrangement.lines;
  // Steps one button less than a page, so one stays in view as a landmark. With 20 documents and 8
  // visible, scrolling forward goes from 0 to 7, then to 12, where the clamp stops it.
  const int32_t step = std::max(1, page - 1);
  return std::clamp(arrangement.first + step * tag, 0, std::max(0, count - arrangement.visible));
}

// Finds the line nearest to the point, then the place within that line. A point off the bar leaves
// before negative, which callers test, but outsideDragZone is still set.
TDocBarDropPosition DocBarDropPositionAt(const TDocBarArrangement& arrangement, const TDocBarInput& in,
                                         platform::TPoint point, int32_t dragWidth, int32_t dragHeight) {
  TDocBarDropPosition drop;
  const int32_t width = arrangement.mode == TDocBarMode::Upright && arrangement.thickness ? arrangement.thickness : in.width;
  const int32_t height = arrangement.mode == TDocBarMode::Across && arrangement.thickness ? arrangement.thickness : in.height;
  const TRect bar{0, 0, width, height};
  // The zone reaches twice the drag distance beyond the bar on each side, so a slightly stray drag
  // does not count as far away.
  const TRect zone{-2 * dragWidth, -2 * dragHeight, width + 2 * dragWidth, height + 2 * dragHeight};
  drop.outsideDragZone = !zone.Contains(point);
  if (!bar.Contains(point) || arrangement.visible == 0) return drop;

  const bool along = Along(arrangement.mode);
  const bool list = arrangement.mode == TDocBarMode::List;
  // The visible buttons of the line under the point (the nearest line when it is empty).
  const int32_t across = along ? point.y : point.x;
  const int32_t lengthwise = along ? point.x : point.y;
  int32_t bestLine = -1, bestDistance = INT32_MAX;
  for (int32_t j = arrangement.first; j < arrangement.first + arrangement.visible; ++j) {
    const TRect& r = arrangement.buttons[static_cast<size_t>(j)];
    const int32_t from = list ? 0 : along ? r.top : r.left;
    const int32_t to = list ? 1 : along ? r.bottom : r.right;
    // Bottom and right edges lie outside a rectangle, hence the extra 1: for a row from 20 to 40,
    // a point at 40 is 1 away and one at 15 is 5 away.
    const int32_t distance = list ? 0 : across < from ? from - across : across >= to ? across - to + 1 : 0;
    if (distance < bestDistance) {
      bestDistance = distance;
      bestLine = from;
    }
  }
  int32_t lastInLine = -1;
  for (int32_t j = arrangement.first; j < arrangement.first + arrangement.visible; ++j) {
    const TRect& r = arrangement.buttons[static_cast<size_t>(j)];
    if (!list && (along ? r.top : r.left) != bestLine) continue;
    const int32_t start = along ? r.left : r.top;
    const int32_t end = along ? r.right : r.bottom;
    // The middle of a button divides the places: on one from 100 to 200, 149 drops before it and
    // 150 after it.
    if (lengthwise < (start + end) / 2) {
      drop.before = j;
      break;
    }
    lastInLine = j;
  }
  if (drop.before < 0) drop.before = lastInLine + 1;
  // The marker stands at the leading edge of that place.
  const bool atEnd = drop.before >= arrangement.first + arrangement.visible ||
                     (lastInLine >= 0 && drop.before == lastInLine + 1);
  // Only the first place of a line uses a leading edge; the others use the trailing edge of the
  // button before. A drop at the end of a row therefore shows its marker there and not at the
  // start of the next row.
  const TRect& at = arrangement.buttons[static_cast<size_t>(atEnd ? drop.before - 1 : drop.before)];
  if (list) {
    const int32_t y = atEnd ? at.bottom : at.top;
    drop.marker = {at.left, y - 1, at.right, y + 1};
  } else if (along) {
    const int32_t x = atEnd ? at.right : at.left;
    drop.marker = {x - 1, at.top, x + 1, at.bottom};
  } else {
    const int32_t y = atEnd ? at.bottom : at.top;
    drop.marker = {at.left, y - 1, at.right, y + 1};
  }
  return drop;
}

// Treats both bars as one row of places, with the embedded bar tried first. The point is in the
// embedded bar's pixels, but a marker found on the overflow bar is in that bar's own pixels.
TDocBarDropPosition DocBarDropPositionAt(const TDocBarPair& bars, platform::TPoint point, int32_t dragWidth,
                                         int32_t dragHeight) {
  const TDocBarDropPosition onBar = DocBarDropPositionAt(bars.bar, bars.barInput, point, dragWidth, dragHeight);
  if (onBar.before >= 0) return onBar;
  const platform::TPoint inOverflow{point.x - bars.overflowOrigin.x, point.y - bars.overflowOrigin.y};
  TDocBarDropPosition onOverflow = DocBarDropPositionAt(bars.overflow, bars.overflowInput, inOverflow, dragWidth, dragHeight);
  onOverflow.onOverflowBar = onOverflow.before >= 0;
  // A button counts as dragged away only when it is outside the zones of both bars.
  onOverflow.outsideDragZone = onBar.outsideDragZone && onOverflow.outsideDragZone;
  return onOverflow;
}

// Dropping a button before itself or before its next neighbour would leave the order as it is, so
// both are refused.
bool DocBarMoveAllowed(int32_t from, int32_t before, bool sorted) {
  return !sorted && before >= 0 && before != from && before != from + 1;
}

// Taking the button out first moves the later ones down by one: moving 1 before 4 ends at index 3,
// while moving 4 before 1 ends at 1.
int32_t DocBarMoveTarget(int32_t from, int32_t before) { return before > from ? before - 1 : before; }

int32_t DocBarRowsAtDistance(int32_t distance) {
  const TDocBarMetrics& m = DocBarMetrics();
  // Counts full rows only: with a margin of 4 and rows of 20, a distance of 63 gives 2.
  return std::max(1, std::min(5, (distance - m.Margin()) / m.rowHeight));
}

int32_t DocBarRowsForWidth(int32_t width) {
  const TDocBarMetrics& m = DocBarMetrics();
  // Lines of upright buttons are one row height wide, so the width is divided by that and not by a
  // button width.
  return std::max(1, std::min(5, (width - m.Margin()) / m.rowHeight));
}
