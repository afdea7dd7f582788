#pragma once
// Scrolling things into view: the scroll position that shows a rectangle, the caret brought into
// view with room around it, whether part of a text range is visible, and locating a text
// position's line and page (paginating as far as it needs).

#include <cstdint>

#include "document/model/DocView.h"
#include "document/model/LayoutServices.h"

class TDoc;

// The scroll position that shows the rectangle (document pixels) by the mode's rules, clamped to
// the document; the current one while Spotlight keeps its band centred.
TPoint GetScrollPosToShow(const TDoc& doc, const TRect& rect, TScrollMode mode);
// Scrolls to the position that shows the rectangle.
void ScrollToShowRect(TDoc& doc, const TRect& rect);

// The caret as scrolling sees it, document pixels.
struct TCaretView {
  TRect rect;               // the caret with a margin around it
  int32_t height = 0;       // of the caret itself
  int32_t bottom = 0;       // of the caret itself
  int32_t lineAscent = 0;   // the caret line's height above its baseline
  int32_t labelWidth = 0;   // of the list label the caret's line starts with at the paragraph's start
};
// The caret where the caret point last placed it, with its line's ascent.
TCaretView CaretView(TDoc& doc);
// Brings the caret into view with the room the mode asks for; nothing while the document keeps
// its view.
void ScrollCaretIntoView(TDoc& doc, TScrollMode mode, const TCaretView& caret);

// The laid-out line that holds the position, from its first character's left to its last
// character's right, in document pixels; none while the line is not placed.
std::optional<TRect> GetLineRect(const TDoc& doc, const TTextPos& pos);

// Part of the range (shrunk a little on every side) lies in the window; pages up to the last
// visible one are made first.
bool IsRangeOnScreen(TDoc& doc, const TTextRange& range);
