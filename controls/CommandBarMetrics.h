#pragma once
// The program-wide pixel sizes of command-bar items. The 96-dpi values are scaled once at
// start-up for the screen; the button sizes follow the toolbar layout's button size and spacing
// and are set again whenever that layout is applied.

#include <cstdint>

enum class TBarButtonSize : uint8_t { Small = 0, Normal = 1, Large = 2 };

struct TCommandBarMetrics {
  int IconSize = 24;         // edge of a command image
  int ButtonSize = 30;       // edge of a square button: IconSize plus the padding
  int ButtonGap = 2;         // between items and around a row
  int ArrowWidth = 11;       // the drop-down arrow part of a button, and a separator
  int ArrowImageWidth = 9;   // the arrow image and the separator image
  int HintGap = 4;           // a hint or label window from its bar
  int TextMargin = 4;        // inner margin of the hint and label windows
  int ScrollButtonSize = 24; // the band's scroll buttons
  int CustomizeEdgeWidth = 1;  // the coloured edges of the bar being customised
  int LeastBandWidth = 36;
};

const TCommandBarMetrics& CommandBarMetrics();

// The resolution the metrics were scaled for (96 until the start-up scaled them).
int CommandBarDpi();
// A size given at 96 dpi, at the resolution of the metrics (truncated).
int ScaleToScreen(int valueAt96);
// Start-up: scales the fixed metrics (and the frame width) to the screen's resolution.
void ScaleCommandBarMetrics(int dpi);
// Sets the button metrics for the layout's spacing and button size.
void SetCommandBarMetrics(bool compactSpacing, TBarButtonSize size);
