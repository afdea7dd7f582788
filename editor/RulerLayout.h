#pragma once
// Where a ruler's elements lie for a state (ruler pixels), the scale it draws, what lies under a
// point and the hint there. Kept apart from the control so that every rule runs headless.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/RulerState.h"
#include "platform/Geometry.h"

// Pixel sizes of the ruler's parts at the screen's resolution.
struct TRulerMetrics {
  int32_t halfTick = 5;
  int32_t defaultTabHeight = 3;
  int32_t minDefaultTabSpacing = 10;
  int32_t bandOffset = 5;
  int32_t bandHeight = 13;
  int32_t verticalBandWidth = 14;
  int32_t marginGrab = 3;
  int32_t columnGrab = 2;
  int32_t columnGrip = 7;
  int32_t markerWidth = 9;
  int32_t markerHeight = 8;
  int32_t boxHeight = 6;
  int32_t firstLineTop = 2;
  int32_t pixel = 1;  // one scaled pixel: line widths
  int32_t selector = 24;
  struct TTabMark {
    int32_t width, height, hotSpot;
  };
  TTabMark tabMarks[5] = {{6, 6, 0}, {8, 6, 3}, {6, 6, 4}, {8, 6, 3}, {2, 6, 0}};
};
// The metrics at dpi dots per inch.
TRulerMetrics MakeRulerMetrics(int32_t dpi);
const TRulerMetrics& RulerMetrics();
void InitRulerMetrics(int32_t dpi);

enum TRulerElement : int32_t {
  reNothing = 0, reTabSelector = 1, reLeftMarginArea = 2, reLeftMarginEdge = 3, reTextArea = 4,
  reRightMarginEdge = 5, reRightMarginArea = 6, reFirstLineMarker = 7, reLeftMarker = 8, reLeftIndentBox = 9,
  reRightMarker = 10, reTabStop = 11, reTextColumn = 12, reTopArea = 13, reTopEdge = 14, reBottomArea = 15,
  reBottomEdge = 16, reColumnGap = 17, reGapLeftEdge = 18, reGapGrip = 19, reGapRightEdge = 20, reCellMark = 21,
};

struct TRulerHit {
  int32_t element = reNothing;
  int32_t offset = 0;  // the point less the element's reference
  int32_t column = -1;
  int32_t tab = -1;
  bool operator==(const TRulerHit&) const = default;
};

// The tab selector's kind, shared by every ruler: 0 left, 1 centre, 2 right, 3 decimal, 4 bar.
int32_t RulerTabKind();
void SetRulerTabKind(int32_t kind);

class TRulerLayout {
 public:
  // Lays the ruler out for the state; origin is the ruler's top left in window pixels, width and
  // height its size.
  TRulerLayout(const TRulerState& state, TRulerOrientation orientation, platform::TPoint origin, int32_t width,
               int32_t height);

  const TRulerState& State() const { return m_state; }
  TRulerOrientation Orientation() const { return m_orientation; }
  bool PrintLayout() const { return m_state.viewMode == TViewMode::PrintLayout || m_state.printPreview; }

  platform::TRect band, leftMargin, rightMargin, textArea, textColumn, tabArea;
  platform::TRect topArea, bottomArea;  // vertical: textArea lies between them
  std::vector<platform::TRect> cellMarks;
  int32_t labelStep = 0;  // hundredths of the unit
  int32_t labelPixels = 0;
  int32_t subdivisions = 0;
  int32_t subdivisionPixels = 0;
  int32_t Height() const { return m_height; }
  int32_t Width() const { return m_width; }

  // Column offsets of the caret's column: pixels from the text area's edges, and its width in twips.
  struct TColumnOffsets {
    int32_t left = 0;
    int32_t right = 0;
    int32_t width = 0;
  };
  TColumnOffsets ColumnOffsets() const;
  // The zero of the indents and tabs: text area's left, the column's and the cell's offsets.
  int32_t IndentZero() const;
  // The twips of a ruler x within the caret's column.
  int32_t TwipsInColumn(int32_t x) const;
  // Ruler x of the format's markers; markers use the common value, or the first paragraph's.
  int32_t FirstLineX(const TParFormat& format) const;
  int32_t LeftX(const TParFormat& format) const;
  int32_t RightX(const TParFormat& format) const;
  // The format the markers of that kind show and whether the paragraphs differ there.
  const TParFormat& LeftMarkerFormat(bool* mixed = nullptr) const;
  const TParFormat& RightMarkerFormat(bool* mixed = nullptr) const;
  // The tab table of the markers' format.
  int32_t TabTableIndex() const;
  // Marker and tab rectangles.
  platform::TRect FirstLineRect(int32_t x) const;
  platform::TRect LeftMarkerRect(int32_t x) const;
  platform::TRect LeftBoxRect(int32_t x) const;
  platform::TRect RightMarkerRect(int32_t x) const;
  platform::TRect TabRect(int32_t x, int32_t kind) const;
  platform::TRect SelectorRect() const;
  // Gap i of newspaper columns: end of column i to the start of column i + 1 (Print Layout, 2+).
  std::vector<platform::TRect> ColumnGaps() const;

  TRulerHit HitTest(platform::TPoint point) const;
  // The hint of the element (empty: none); newTab the preview's position when it shows.
  std::u16string HintText(const TRulerHit& hit, std::optional<int32_t> newTab) const;

  // Scale positions (ruler pixels): each label with its whole unit value, and every tick.
  struct TScaleLabel {
    int32_t position;
    int32_t value;
  };
  struct TScaleTick {
    int32_t position;
    int32_t length;
  };
  void Scale(std::vector<TScaleLabel>& labels, std::vector<TScaleTick>& ticks) const;

 private:
  void LayOutHorizontal(platform::TPoint origin);
  void LayOutVertical(platform::TPoint origin);
  void LayOutScale();
  TRulerHit HitHorizontal(platform::TPoint point) const;
  TRulerHit HitVertical(platform::TPoint point) const;

  TRulerState m_state;
  TRulerOrientation m_orientation;
  int32_t m_width;
  int32_t m_height;
};
