#pragma once
// Conversions between the program's units and the screen: twips (1440 per inch), pixels at the
// screen resolution, design sizes scaled to the interface font, layout units (1/16 pixel at
// 100 % zoom); plus the work area, key state and ISO 8601 date-time text.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "platform/Screen.h"

// Screen values read at start-up (InitScreenMeasures); tests set them directly.
extern int ScreenDpi;
extern int ScreenWidth;
extern int ScreenHeight;
// Pixel height of the interface font; design sizes are given for 13.
extern int UIFontHeight;

// Reads the screen values from the platform.
void InitScreenMeasures();

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

int PixelsToTwips(int n);
// Rounds half up; negative values are truncated toward zero.
int TwipsToPixels(int n);
int TwipsToPixelsZoomed(int n, int zoom);
// The negative pixel height of a font of n half points.
int HalfPointsToFontHeight(int n);
int ScalePercent(int n, int percent);

// A design size for a 13-pixel interface font scaled to the real one (from 14 pixels on).
int ScaleToUIFont(int n);
int PanelHeaderHeight();
int PanelItemHeight();

// How a document measures its lines: at its zoom, or (the default) at 100 %.
struct TLayoutZoom {
  bool measuresAtZoom = false;
  int zoomX = 100;
  int zoomY = 100;
};
// Layout units and pixels; a null zoom is a document that measures at 100 %. Every pixel maps to
// a layout value that maps back to the same pixel (at zooms of 100 % and more).
int PixelsToLayoutX(int n, const TLayoutZoom* zoom);
int PixelsToLayoutY(int n, const TLayoutZoom* zoom);
int LayoutToPixelsX(int n, const TLayoutZoom* zoom);
int LayoutToPixelsY(int n, const TLayoutZoom* zoom);
int LayoutToPixels(int n);

// The work area of the screen that holds the application's window.
platform::TScreenRect GetWorkArea();
// The screen height less the work area's: the room panels and docks take vertically.
int NonWorkAreaHeight();

// Bits of GetAsyncShiftState.
constexpr int kShiftStateShift = 1;
constexpr int kShiftStateCtrl = 4;
constexpr int kShiftStateLeftButton = 8;
constexpr int kShiftStateRightButton = 16;
bool IsKeyDown(platform::TInputKey key);
int GetAsyncShiftState();
// The same bits for given states (what GetAsyncShiftState reads from the system).
int ShiftStateOf(bool shift, bool ctrl, bool leftButton, bool rightButton);

// A day count that orders dates and tells equal days apart (days since 1899-12-30).
int64_t DateToDayNumber(TDateTime date);
// "yyyy-mm-ddThh:mm:ssZ" of a local date-time, converted to UTC.
std::string FormatIsoDateTime(TDateTime localDateTime);
// Reads "yyyy-mm-ddThh:mm:ss[.fff][Z]" (dashes and colons optional); a final Z is UTC and is
// converted to local time. False for text that is no date and time, or an impossible one.
[[nodiscard]] bool ParseIsoDateTime(std::string_view text, TDateTime& localDateTime);

// The marker of an unset 32-bit value.
constexpr int32_t kUnsetInt = static_cast<int32_t>(0x80000000u);
void FillUnsetInts(int32_t* values, int n);
