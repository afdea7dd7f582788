/*
 * Holds the pixel sizes of interface marks, which start at their values for 96 dots per inch and
 * are recomputed from those constants on each call, so repeated scaling does not add up.
 */
#include "base/InterfaceMetrics.h"

#include <algorithm>

namespace {

constexpr int kFrameWidthAt96 = 1;
constexpr int kHandleSizeAt96 = 15;
constexpr int kBaseMarginAt96 = 5;
constexpr int kShapeSelectionBandAt96 = 6;
constexpr int kShapeSelectionOutsetAt96 = 8;
constexpr int kTableHoverButtonAt96 = 20;
constexpr int kAnchorMarkWidthAt96 = 14;
constexpr int kAnchorMarkHeightAt96 = 15;

}  // namespace

int FrameWidth = kFrameWidthAt96;
int DoubleFrameWidth = 2 * kFrameWidthAt96;
int HandleSize = kHandleSizeAt96;
int BaseMargin = kBaseMarginAt96;
int MarkThickness = 2 * kFrameWidthAt96;
int LabelGap = 2 * kFrameWidthAt96;
int LabelMargin = 2 * kBaseMarginAt96;
int ShapeSelectionBand = kShapeSelectionBandAt96;
int ShapeSelectionOutset = kShapeSelectionOutsetAt96;
int TableHoverButtonSize = kTableHoverButtonAt96;
int AnchorMarkWidth = kAnchorMarkWidthAt96;
int AnchorMarkHeight = kAnchorMarkHeightAt96;

void ScaleInterfaceMetrics(int dpi) {
  if (dpi <= 0) dpi = 96;
  // Integer division cuts fractions off: at 144 the handle is 15 * 144 / 96 = 22, and the frame
  // stays 1.
  FrameWidth = std::max(1, kFrameWidthAt96 * dpi / 96);
  // Doubled after rounding, so it is exactly two frames: 2 at 144, not 3.
  DoubleFrameWidth = 2 * FrameWidth;
  HandleSize = std::max(kHandleSizeAt96, kHandleSizeAt96 * dpi / 96);
  BaseMargin = std::max(kBaseMarginAt96, kBaseMarginAt96 * dpi / 96);
  MarkThickness = 2 * FrameWidth;
  LabelGap = 2 * FrameWidth;
  LabelMargin = 2 * BaseMargin;
  // These two have no lower limit and shrink below 96: at 72 the band is 4 and the outset 6.
  ShapeSelectionBand = kShapeSelectionBandAt96 * dpi / 96;
  ShapeSelectionOutset = kShapeSelectionOutsetAt96 * dpi / 96;
  TableHoverButtonSize = std::max(kTableHoverButtonAt96, kTableHoverButtonAt96 * dpi / 96);
  AnchorMarkWidth = std::max(kAnchorMarkWidthAt96, kAnchorMarkWidthAt96 * dpi / 96);
  AnchorMarkHeight = std::max(kAnchorMarkHeightAt96, kAnchorMarkHeightAt96 * dpi / 96);
}
