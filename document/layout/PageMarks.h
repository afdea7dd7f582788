#pragma once
// The marks page painting adds on screen only: the margin colour of the colour mode, the dashed
// page margin borders, the labels of the header and footer being edited, the handles and the
// insertion button of the hovered table, the frames and handles of selected floating shapes and
// their anchor mark. None of them draws on a direct target (previews, printing). Each paints the
// page whose top-left corner lies at (x, y) on the target.

#include <cstdint>

#include "document/layout/LinePainter.h"
#include "platform/Geometry.h"

class TDoc;
class TLayoutContext;
struct TPage;

// The view options page painting reads ("View" "Flags"); the shell fills them from the settings.
struct TPageViewOptions {
  static constexpr uint32_t kCenteredDraftView = 0x2;
  static constexpr uint32_t kGridlines = 0x4;
  static constexpr uint32_t kHideSpaceBetweenPages = 0x8;
  static constexpr uint32_t kMarginBorders = 0x20;
  uint32_t flags = 6173;
  // "He&avier page margin borders".
  bool heavierMarginBorders = false;
  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
};
TPageViewOptions& PageViewOptions();

// The bands outside the text area in the colour mode's margin colour, when it has one.
void PaintMarginArea(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y);
// Dashed lines along the text area's edges, when the margin borders are shown.
void PaintMarginBorders(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y);
// While headers and footers are edited: the dashed edges of the page's header and footer areas
// and their labels ("Header", "First Page Footer", "Section 2 Header", "Same as Previous", ...).
void PaintHeaderFooterLabels(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y);
// The move and resize handles of the hovered table, or the insertion button of its hover mark.
void PaintTableHandles(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y);
// The frames and sizing handles of the page's selected floating shapes.
void PaintShapeSelectionFrames(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y);

// Places the anchor mark of the selected floating shapes on the page into the view's
// anchorMarkRect (window pixels), measuring the anchor line with the context; false when the page
// shows none.
bool PlaceAnchorMark(TLayoutContext& context, TPage& page);
// Inverts the anchor figure into the mark's place: painting it again removes it.
void PaintAnchorMark(TLayoutContext& context, TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x,
                     int32_t y);

// Print Preview shows what the default printer can print of the page: the page less the
// printer's smallest margins.
platform::TRect PrintPreviewClipRect(TDoc& doc, const TPage& page, int32_t x, int32_t y);
