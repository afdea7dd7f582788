/*
 * Measures and draws one palette item as a sample of its own formatting. Measuring and drawing
 * both take the font from ItemFont and the string from PaletteItemText, so a width measured here
 * fits the text drawn later with the same withHotKey. DrawPaletteItem paints in layers, each over
 * the last: background, paragraph band, text, then the frames. Nothing is kept between calls; the
 * formats are read from the palette afresh.
 */
#include "commands/FormatPaletteItems.h"

#include <algorithm>

#include "base/FontManager.h"
#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "commands/HotKeys.h"
#include "controls/InterfaceColors.h"
#include "document/ops/FormatPalette.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kMinItemHalfPoints = 8;
constexpr int32_t kMaxItemHalfPoints = 28;
constexpr int kTextLeft = 10;
constexpr uint32_t kBrushFrame = 0x0000FF;     // colour value: red
constexpr uint32_t kSelectedFrame = 0xFF0000;  // colour value: blue
constexpr int32_t kTwipsPerInch = 1440;

// The result is cut to whole pixels: at 96 dpi 20 twips give 1 pixel and 10 twips give 0.
int TwipsToScreen(int32_t twips) { return twips * ScreenDpi / kTwipsPerInch; }

bool Drawn(const TBorder& border) { return border.style != kBorderStyleNone; }

// A drawn border takes at least one pixel, or a thin one would vanish: 10 twips at 96 dpi come to
// 0 and are raised to 1.
int BorderPixels(const TBorder& border) { return std::max(1, TwipsToScreen(border.width)); }

// The item's character formats over the program's defaults, in a font that shows letters.
platform::TCanvasFont ItemFont(const TFormatPalette& palette, int item) {
  TCharProps chars = DefaultCharProps();
  ApplyCharProps(chars, palette.Item(item).CharProps);
  const TRegFont* record = TFontManager::FontOfHandle(static_cast<THandle>(chars[cpFont]));
  // A symbol font would show the name as symbols.
  if (!record || record->IsSymbol) record = TFontManager::FontOfHandle(static_cast<THandle>(DefaultCharProps()[cpFont]));
  platform::TCanvasFont font;
  font.face.family = record ? record->Name : u"Arial";
  // The size is in half points, hence 144 and not 72 to the inch: 24 half points at 96 dpi make 16
  // pixels. The floating divisor keeps fractions, so 20 half points make 13.33.
  font.face.pixelSize = PaletteItemFontSize(palette, item) * ScreenDpi / 144.0;
  font.face.bold = chars[cpBold] == 1;
  font.face.italic = chars[cpItalic] == 1;
  const uint32_t color = static_cast<uint32_t>(chars[cpColor]);
  font.color = color == kColorAuto ? InterfaceColors().text : color;
  font.underline = chars[cpUnderline] > 0;
  font.strikeOut = chars[cpStrike] == 1;
  return font;
}

// The paragraph's shading and borders around the text line, its right edge beyond the item as a
// paragraph's is beyond its text; clipped to the item inside its frame.
void DrawParagraphBand(platform::TCanvas& canvas, const TParFormat& format, const platform::TRect& rect,
                       const platform::TRect& text, uint32_t textColor) {
  const int32_t setIndex = GetParProp(format, ppBorderSet);
  const int32_t shading = GetParProp(format, ppShading);
  // An unset or negative index falls back to set 0, so there is a set to take the band's geometry
  // from; border lines are drawn only for an index above 0.
  const TBorderSet& set = GetBorderSet(setIndex > 0 ? setIndex : 0);
  // How far a border pushes the band out from the text: its spacing plus its thickness. At 96 dpi
  // a spacing of 60 twips and a width of 30 give 4 + 2 = 6 pixels.
  const auto outside = [](const TBorder& border) { return Drawn(border) ? TwipsToScreen(border.spacing) + BorderPixels(border) : 0; };
  platform::TRect band{text.left - outside(set.borders[bsLeft]), text.top - outside(set.borders[bsTop]), rect.right,
                       text.bottom + outside(set.borders[bsBottom])};
  // The clip below takes 2 pixels off the right, so a right border has to end before that to be
  // seen. Without one the band simply runs on to the clip's edge.
  band.right -= Drawn(set.borders[bsRight]) ? 3 : 0;
  canvas.Save();
  canvas.IntersectClip({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2});
  // Unset and "none" are negative.
  if (shading >= 0) canvas.FillRect(band, static_cast<uint32_t>(shading));
  const auto colorOf = [textColor](const TBorder& border) { return border.color == kColorAuto ? textColor : border.color & 0xFFFFFF; };
  if (setIndex > 0) {
    const TBorder& top = set.borders[bsTop];
    const TBorder& bottom = set.borders[bsBottom];
    const TBorder& left = set.borders[bsLeft];
    const TBorder& right = set.borders[bsRight];
    // The band was already widened by each line's thickness, so the lines are laid inside its
    // edges and keep their spacing from the text. Left and right come last and own the corners.
    if (Drawn(top)) canvas.FillRect({band.left, band.top, band.right, band.top + BorderPixels(top)}, colorOf(top));
    if (Drawn(bottom)) canvas.FillRect({band.left, band.bottom - BorderPixels(bottom), band.right, band.bottom}, colorOf(bottom));
    if (Drawn(left)) canvas.FillRect({band.left, band.top, band.left + BorderPixels(left), band.bottom}, colorOf(left));
    if (Drawn(right)) canvas.FillRect({band.right - BorderPixels(right), band.top, band.right, band.bottom}, colorOf(right));
  }
  canvas.Restore();
}

}  // namespace

int32_t PaletteItemFontSize(const TFormatPalette& palette, int item) {
  TCharProps chars = DefaultCharProps();
  ApplyCharProps(chars, palette.Item(item).CharProps);
  // Very small or large formats are drawn at the nearest limit: 72 half points become 28, and 6
  // become 8.
  return std::clamp(chars[cpSize], kMinItemHalfPoints, kMaxItemHalfPoints);
}

std::u16string PaletteItemText(const TFormatPalette& palette, int item, bool withHotKey) {
  const TStyle& style = palette.Item(item);
  if (!withHotKey || style.HotKey == 0) return style.Name;
  return style.Name + u" (" + platform::Utf8ToUtf16(HotKeyToText(style.HotKey)) + u")";
}

int MeasurePaletteItem(platform::TCanvas& canvas, const TFormatPalette& palette, int item, bool withHotKey) {
  // The item's font stays set on the canvas afterwards; a caller that goes on drawing must set its
  // own.
  canvas.SetFont(ItemFont(palette, item));
  return canvas.TextExtent(PaletteItemText(palette, item, withHotKey)).width + kTextLeft;
}

void DrawPaletteItem(platform::TCanvas& canvas, const TFormatPalette& palette, int item, const platform::TRect& rect,
                     int inset, bool withHotKey, bool onBrush, bool selected) {
  const TInterfaceColors& colors = InterfaceColors();
  const uint32_t background = colors.window;
  canvas.FillRect({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}, background);
  const platform::TCanvasFont font = ItemFont(palette, item);
  canvas.SetFont(font);
  canvas.SetTextBackground(false, background);
  const std::u16string text = PaletteItemText(palette, item, withHotKey);
  const platform::TTextExtent extent = canvas.TextExtent(text);
  const int textTop = (rect.top + rect.bottom - extent.height) / 2;
  DrawParagraphBand(canvas, palette.Item(item).ParFormat, rect,
                    {rect.left + kTextLeft, textTop, rect.left + kTextLeft + extent.width, textTop + extent.height},
                    font.color);
  canvas.Save();
  // A long name is cut 3 pixels from the sides, clear of the thin frame.
  canvas.IntersectClip({rect.left + 3, rect.top, rect.right - 3, rect.bottom});
  canvas.TextOut(rect.left + kTextLeft, textTop, text);
  canvas.Restore();
  canvas.FrameRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, colors.line);
  if (onBrush) {
    // Three nested rings make a frame 3 pixels thick, which also covers the thin frame drawn at 1.
    for (const int at : {2, 1, 0}) canvas.FrameRect({rect.left + at, rect.top + at, rect.right - at, rect.bottom - at}, kBrushFrame);
  }
  // The selection frame comes after the brush frames, so it stays visible on an item that has
  // both.
  if (selected) {
    canvas.FrameRect({rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset}, kSelectedFrame);
  } else if (!onBrush) {
    // Wipes the outermost ring. Together with the background fill and the thin frame, this paints
    // over all three rings of an earlier brush frame.
    canvas.FrameRect(rect, background);
  }
}
