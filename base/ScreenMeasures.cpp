/*
 * Converts between twips, pixels and layout units, and between date-times and ISO text, with
 * integer arithmetic widened to 64 bits where products could overflow. The twip and font
 * conversions depend on the global screen values, which hold fixed defaults until
 * InitScreenMeasures replaces them. The four layout functions for X and Y pick a zoom and share
 * one pair of helpers, whose roundings are matched so that pixels survive a round trip.
 */
#include "base/ScreenMeasures.h"

#include <charconv>
#include <ctime>

int ScreenDpi = 96;
int ScreenWidth = 1024;
int ScreenHeight = 768;
int UIFontHeight = 13;

namespace {

constexpr int kLayoutUnitsPerPixel = 16;

struct TQuotient {
  int64_t q;
  int64_t r;
};

TQuotient Divide(int64_t value, int64_t divisor) { return {value / divisor, value % divisor}; }

// The inverse of PixelsToLayoutAt. A zoom of 0 or less selects the fixed 16 units per pixel; a
// positive zoom divides by zoom / 100 instead, halves rounding up. At zoom 150, layout 5 gives 500
// / 150 = 3 remainder 50, which is below half, so 3.
int LayoutToPixelsAt(int n, int zoom) {
  // Negative values mirror around 1 so that every pixel survives the round trip.
  const bool negative = n < 0;
  const int64_t t = negative ? 1 - static_cast<int64_t>(n) : n;
  int64_t q;
  bool roundUp;
  if (zoom <= 0) {
    const TQuotient d = Divide(t, kLayoutUnitsPerPixel);
    q = d.q;
    roundUp = d.r >= kLayoutUnitsPerPixel / 2;
  } else {
    const TQuotient d = Divide(t * 100, zoom);
    q = d.q;
    roundUp = 2 * d.r >= zoom;
  }
  if (!negative) return static_cast<int>(roundUp ? q + 1 : q);
  return static_cast<int>(roundUp ? -q : 1 - q);
}

// Negative pixels go to the far end of their layout range, which the mirrored formula in
// LayoutToPixelsAt expects. With zoom 0, pixel -1 becomes -16 - 15 = -31; on the way back t is 32,
// q is 2, and 1 - 2 gives -1 again. Changing the rounding in one helper requires the matching
// change in the other.
int PixelsToLayoutAt(int n, int zoom) {
  if (zoom <= 0) return n >= 0 ? n * kLayoutUnitsPerPixel : n * kLayoutUnitsPerPixel - (kLayoutUnitsPerPixel - 1);
  if (n >= 0) {
    const TQuotient d = Divide(static_cast<int64_t>(n) * zoom, 100);
    return static_cast<int>(d.r >= 50 ? d.q + 1 : d.q);
  }
  const int64_t b = static_cast<int64_t>(zoom) * (1 - static_cast<int64_t>(n));
  const int64_t c = -(b / 100);
  return static_cast<int>(b % 100 >= 50 ? c : c + 1);
}

// 0 means "no zoom" to the helpers; it covers both a null pointer and a document that does not
// measure at its zoom.
int ZoomX(const TLayoutZoom* zoom) { return zoom && zoom->measuresAtZoom ? zoom->zoomX : 0; }
int ZoomY(const TLayoutZoom* zoom) { return zoom && zoom->measuresAtZoom ? zoom->zoomY : 0; }

// Parsing stops at the first character that is no digit, so the end check is what refuses
// "2024010x".
bool ReadDigits(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void InitScreenMeasures() {
  ScreenDpi = platform::ScreenDpi();
  const platform::TScreenRect screen = platform::ScreenRect();
  ScreenWidth = screen.width;
  ScreenHeight = screen.height;
  UIFontHeight = platform::InterfaceFontHeight();
}

// Rounds on absolute values and restores the sign afterwards, which keeps halves symmetric: -5 * 1
// / 2 becomes (5 + 1) / 2 = 3, then -3.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t product = static_cast<int64_t>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const int64_t absProduct = product < 0 ? -product : product;
  const int64_t absC = c < 0 ? -static_cast<int64_t>(c) : c;
  const int64_t q = (absProduct + absC / 2) / absC;
  return static_cast<int>(negative ? -q : q);
}

int PixelsToTwips(int n) { return MulDiv(n, 1440, ScreenDpi); }

// At 96 dpi, 8 twips give 768, past the half of 720, so 1 pixel; 7 twips give 672, so 0.
int TwipsToPixels(int n) {
  const int64_t v = static_cast<int64_t>(n) * ScreenDpi;
  if (v < 0) return static_cast<int>(v / 1440);
  return static_cast<int>(v / 1440 + (v % 1440 >= 720 ? 1 : 0));
}

// The divisor is 1440 twips times 100, because zoom is a percentage.
int TwipsToPixelsZoomed(int n, int zoom) {
  const int64_t v = static_cast<int64_t>(n) * zoom * ScreenDpi;
  if (v < 0) return static_cast<int>(v / 144000);
  return static_cast<int>(v / 144000 + (v % 144000 > 71999 ? 1 : 0));
}

// An inch has 144 half points: 24 of them at 96 dpi give 2304 / 144 = 16, returned as -16.
int HalfPointsToFontHeight(int n) {
  const int64_t v = static_cast<int64_t>(n) * ScreenDpi;
  return -static_cast<int>(v / 144 + (v % 144 > 71 ? 1 : 0));
}

int ScalePercent(int n, int percent) { return MulDiv(n, percent, 100); }

// Sizes never shrink for a small font. With a font of 16 pixels, 17 becomes 272 / 13, rounded to
// 21.
int ScaleToUIFont(int n) { return UIFontHeight >= 14 ? MulDiv(n, UIFontHeight, 13) : n; }

int PanelHeaderHeight() { return ScaleToUIFont(17); }

int PanelItemHeight() { return ScaleToUIFont(18); }

int PixelsToLayoutX(int n, const TLayoutZoom* zoom) { return PixelsToLayoutAt(n, ZoomX(zoom)); }
int PixelsToLayoutY(int n, const TLayoutZoom* zoom) { return PixelsToLayoutAt(n, ZoomY(zoom)); }
int LayoutToPixelsX(int n, const TLayoutZoom* zoom) { return LayoutToPixelsAt(n, ZoomX(zoom)); }
int LayoutToPixelsY(int n, const TLayoutZoom* zoom) { return LayoutToPixelsAt(n, ZoomY(zoom)); }
int LayoutToPixels(int n) { return LayoutToPixelsAt(n, 0); }

platform::TScreenRect GetWorkArea() { return platform::WorkArea(); }

int NonWorkAreaHeight() { return ScreenHeight - GetWorkArea().height; }

bool IsKeyDown(platform::TInputKey key) { return platform::IsInputKeyDown(key); }

int ShiftStateOf(bool shift, bool ctrl, bool leftButton, bool rightButton) {
  return (shift ? kShiftStateShift : 0) | (ctrl ? kShiftStateCtrl : 0) | (leftButton ? kShiftStateLeftButton : 0) |
         (rightButton ? kShiftStateRightButton : 0);
}

int GetAsyncShiftState() {
  using platform::TInputKey;
  return ShiftStateOf(IsKeyDown(TInputKey::Shift), IsKeyDown(TInputKey::Ctrl), IsKeyDown(TInputKey::LeftButton),
                      IsKeyDown(TInputKey::RightButton));
}

// Only the date parts enter the count, so two times on the same day give the same number.
int64_t DateToDayNumber(TDateTime date) {
  const TDateParts parts = DecodeDateTime(date);
  return DaysFromCivil(parts.year, parts.month, parts.day) - DaysFromCivil(1899, 12, 30);
}

std::string FormatIsoDateTime(TDateTime localDateTime) {
  const std::time_t seconds = static_cast<std::time_t>(UnixSecondsFromLocalDateTime(localDateTime));
  std::tm utc {};
  ::gmtime_r(&seconds, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%d-%.2d-%.2dT%.2d:%.2d:%.2dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// Works on a copy without dashes and colons: "2024-03-05T14:07:09.250Z" becomes
// "20240305T140709.250Z", then date 20240305 and time 140709, which are split by division. The
// fraction is dropped, not rounded. On failure localDateTime keeps its old value.
bool ParseIsoDateTime(std::string_view text, TDateTime& localDateTime) {
  std::string compact;
  for (char c : text) {
    if (c != ':' && c != '-') compact += c;
  }
  if (compact.empty()) return false;
  const bool utc = compact.back() == 'Z';
  if (utc) compact.pop_back();
  const size_t t = compact.find('T');
  if (t == std::string::npos) return false;
  const std::string_view date = std::string_view(compact).substr(0, t);
  std::string_view time = std::string_view(compact).substr(t + 1);
  time = time.substr(0, time.find('.'));
  if (date.size() != 8 || time.size() != 6) return false;
  int ymd = 0;
  int hms = 0;
  if (!ReadDigits(date, ymd) || !ReadDigits(time, hms)) return false;
  // An impossible date or time is no date-time (not a time on the origin day).
  TDateParts parts{ymd / 10000, ymd / 100 % 100, ymd % 100, hms / 10000, hms / 100 % 100, hms % 100, 0};
  if (parts.hour > 23 || parts.minute > 59 || parts.second > 59) return false;
  TDateTime value = EncodeDateTime(parts);
  if (value == 0) return false;
  // The first encoding served to check the parts; for UTC text the result is computed again from
  // them.
  if (utc) value = LocalDateTimeFromUtcParts(parts);
  localDateTime = value;
  return true;
}

void FillUnsetInts(int32_t* values, int n) {
  for (int i = 0; i < n; ++i) values[i] = kUnsetInt;
}
