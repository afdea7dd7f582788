#pragma once
// The desktop's measures that the program uses scaled by the interface scale ("qel.dat"), read
// once at start-up after the scale is known.

struct TScaledMetrics {
  int verticalScrollBarWidth = 0;
  int horizontalScrollBarHeight = 0;
  int menuCheckWidth = 0;
  int menuCheckHeight = 0;
  int dragWidth = 0;
  int dragHeight = 0;
  // Font em heights in pixels.
  int menuFontHeight = 0;     // scaled by at most 120 %
  int menuHeight = 0;         // scaled by at most 125 %
  int captionFontHeight = 0;
  int statusFontHeight = 0;
  int messageFontHeight = 0;
  int unscaledMessageFontHeight = 0;
  int caretWidth = 0;         // 2 when the desktop gives none
};

// The measures read last; read on first use when the start-up has not read them yet.
const TScaledMetrics& ScaledMetrics();
// Reads the desktop's measures and scales them by the current interface scale.
void ReadScaledMetrics();
