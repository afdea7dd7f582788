/*
 * Holds the one set of command-bar pixel sizes and the resolution they derive from. The resolution
 * must be scaled before the button sizes are set, because scaling leaves those untouched.
 */
#include "controls/CommandBarMetrics.h"

#include "base/InterfaceMetrics.h"

namespace {

constexpr int kTextMarginAt96 = 4;
constexpr int kHintGapHalfAt96 = 2;
constexpr int kScrollButtonAt96 = 24;
constexpr int kLeastBandWidthAt96 = 36;
constexpr int kIconSizesAt96[] = {20, 24, 28};

TCommandBarMetrics g_metrics;
int g_dpi = 96;

}  // namespace

const TCommandBarMetrics& CommandBarMetrics() { return g_metrics; }

int CommandBarDpi() { return g_dpi; }

int ScaleToScreen(int valueAt96) { return valueAt96 * g_dpi / 96; }

void ScaleCommandBarMetrics(int dpi) {
  g_dpi = dpi > 0 ? dpi : 96;
  ScaleInterfaceMetrics(g_dpi);
  g_metrics.TextMargin = ScaleToScreen(kTextMarginAt96);
  // Doubling after the truncation keeps the gap even: at 120 dpi the half stays 2 and the gap is
  // 4, not 5.
  g_metrics.HintGap = 2 * ScaleToScreen(kHintGapHalfAt96);
  g_metrics.ScrollButtonSize = ScaleToScreen(kScrollButtonAt96);
  g_metrics.LeastBandWidth = ScaleToScreen(kLeastBandWidthAt96);
  g_metrics.CustomizeEdgeWidth = FrameWidth * 3 / 2;
}

void SetCommandBarMetrics(bool compactSpacing, TBarButtonSize size) {
  TCommandBarMetrics& m = g_metrics;
  // Set first, since the sizes below derive from it: an icon of 20 gives an arrow image of 20 * 9
  // / 24 = 7.
  m.IconSize = ScaleToScreen(kIconSizesAt96[static_cast<int>(size)]);
  // The padding and the gap are scaled on their own, then added.
  m.ButtonSize = ScaleToScreen(compactSpacing ? 6 : 8) + m.IconSize;
  m.ButtonGap = ScaleToScreen(compactSpacing ? 2 : 4);
  m.ArrowImageWidth = m.IconSize * 9 / 24;
  m.ArrowWidth = (compactSpacing ? 11 : 13) * m.IconSize / 24;
}
