/*
 * Draws the wrapping and page-position pictures on large sheets, scales them down smoothly and
 * caches the results for the whole program. A request clamps its index, lets CurrentPreviews drop
 * pictures made in old colours, and builds the wanted one if its slot is empty. Both builders lay
 * down a page-coloured sheet, bars that stand for text and the silhouette as a mask. The returned
 * references point into the cache, so they must not be kept across a palette change or
 * FreeLayoutPreviews.
 */
#include "base/LayoutPreviews.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/ColorManager.h"
#include "base/PictureConversions.h"
#include "platform/PainterCanvas.h"

namespace {

constexpr int kWrapCanvasSize = 400;
constexpr int kPageWidth = 600;
constexpr int kPageHeight = 800;

// The colours a preview set was made in.
struct TPreviewColors {
  uint32_t text = 0;
  uint32_t page = 0;
  uint32_t border = 0;
  uint32_t bars = 0;
  // Compares every field, so a colour added here takes part in the staleness check without further
  // code.
  friend bool operator==(const TPreviewColors&, const TPreviewColors&) = default;
};

// An empty optional means not made yet. A bitmap that could not be sized still fills its slot, so
// it is not tried again until the slots are cleared.
struct TPreviews {
  std::array<std::optional<platform::TBitmap>, kWrapPreviewCount> wrap;
  std::array<std::optional<platform::TBitmap>, kPositionPreviewCount> position;
  std::optional<platform::TBitmap> silhouette;
  TPreviewColors colors{};
};

TPreviews& Previews() {
  static TPreviews previews;
  return previews;
}

TPreviewColors CurrentColors() {
  const TColorPalette& palette = ColorManager().ActivePalette();
  // The order must match the fields of TPreviewColors, which are filled by position.
  return {palette.PaintColor(crAutoText), palette.PaintColor(crPageBackground), palette.PaintColor(crPageBorder),
          palette.PaintColor(crRulerMargin)};
}

// Previews made in other colours go; the silhouette stays.
TPreviews& CurrentPreviews() {
  TPreviews& previews = Previews();
  const TPreviewColors colors = CurrentColors();
  // The silhouette can outlive a colour change because it serves as a mask and takes its colour
  // when it is drawn.
  if (colors != previews.colors) {
    previews.wrap = {};
    previews.position = {};
    previews.colors = colors;
  }
  return previews;
}

const platform::TBitmap& Silhouette(TPreviews& previews) {
  if (!previews.silhouette) previews.silhouette = LoadPngResource("CAT");
  return *previews.silhouette;
}

platform::TBitmap ScaledSmooth(const platform::TBitmap& source, int width, int height) {
  platform::TBitmap result;
  if (!result.SetSize(width, height, platform::TPixelFormat::Bits24)) return result;
  platform::TPainterCanvas canvas(result);
  canvas.DrawBitmap({0, 0, width, height}, source, platform::TStretchMode::Smooth);
  return result;
}

// The text bars of wrapping preview lines 2 to 7: pairs of start and end, by style.
struct TBar {
  int left;
  int right;
};

std::vector<TBar> WrapBars(int style, int line) {
  constexpr int kTightLeft[6] = {80, 80, 90, 93, 130, 140};
  constexpr int kTightRight[6] = {310, 315, 310, 302, 297, 285};
  if (line < 2 || line > 7) return {{20, 380}};
  const int k = line - 2;
  switch (style) {
    case 0:
      return line == 7 ? std::vector<TBar>{{224, 380}} : std::vector<TBar>{};
    case 1:
      return {{20, 76}, {324, 380}};
    case 2:
    case 3: {
      std::vector<TBar> bars = {{20, kTightLeft[k]}, {kTightRight[k], 380}};
      if (style == 2) return bars;
      // Through: the text runs on inside the picture's outline too.
      if (line == 2) bars.push_back({175, 260});
      if (line == 3) bars.push_back({170, 270});
      if (line == 6) bars.push_back({193, 225});
      if (line == 7) bars.push_back({190, 235});
      return bars;
    }
    case 4:
      return {};
    default:
      // Styles 5 and 6 both get full bars; they differ in whether MakeWrapPreview draws the
      // picture before or after them.
      return {{20, 380}};
  }
}

// A sheet of the page colour to draw a preview on before it is scaled down.
platform::TBitmap PageSheet(const TPreviews& previews, int width, int height) {
  platform::TBitmap sheet;
  if (sheet.SetSize(width, height, platform::TPixelFormat::Bits24)) sheet.Fill(previews.colors.page);
  return sheet;
}

platform::TBitmap MakeWrapPreview(TPreviews& previews, int style) {
  const platform::TBitmap& cat = Silhouette(previews);
  const TPreviewColors& colors = previews.colors;
  platform::TBitmap canvasBitmap = PageSheet(previews, kWrapCanvasSize, kWrapCanvasSize);
  if (canvasBitmap.IsEmpty()) return canvasBitmap;
  {
    platform::TPainterCanvas canvas(canvasBitmap);
    const int top = (kWrapCanvasSize - cat.Height()) / 2;
    // The in-line picture starts near the left end of the text, which leaves room for the bar that
    // begins at 224.
    const int left = style == 0 ? 25 : (kWrapCanvasSize - cat.Width()) / 2;
    const platform::TRect picture{left, top, left + cat.Width(), top + cat.Height()};
    auto drawBars = [&] {
      for (int line = 0; line < 10; ++line) {
        // Ten bars, 15 high and 37 apart: the first covers 25 to 40, the last 358 to 373.
        const int y = 25 + 37 * line;
        for (const TBar& bar : WrapBars(style, line)) canvas.FillRect({bar.left, y, bar.right, y + 15}, colors.bars);
      }
    };
    // Behind text: the bars cover the picture.
    if (style == 5) canvas.FillMask(picture, cat, colors.text);
    drawBars();
    // Drawn after the bars, so in style 6 the picture covers the text.
    if (style != 5) canvas.FillMask(picture, cat, colors.text);
  }
  return ScaledSmooth(canvasBitmap, kWrapPreviewSize, kWrapPreviewSize);
}

platform::TBitmap MakePositionPreview(TPreviews& previews, int position) {
  const platform::TBitmap& cat = Silhouette(previews);
  const TPreviewColors& colors = previews.colors;
  platform::TBitmap pageBitmap = PageSheet(previews, kPageWidth, kPageHeight);
  if (pageBitmap.IsEmpty()) return pageBitmap;
  {
    platform::TPainterCanvas canvas(pageBitmap);
    for (int i = 0; i < 12; ++i) canvas.FillRect({80, 75 + 57 * i, 520, 95 + 57 * i}, colors.bars);
    // Positions run down one column before the next: 5 gives horizontal 1 and vertical 2, which is
    // centre bottom.
    const int horizontal = position / 3;
    const int vertical = position % 3;
    // The text column runs from 80 to 520. A picture 200 wide starts at 80, 200 or 320.
    const int left = horizontal == 0 ? 80 : horizontal == 1 ? (80 + 520 - cat.Width()) / 2 : 520 - cat.Width();
    const int top = vertical == 0 ? 75 : vertical == 1 ? (kPageHeight - cat.Height()) / 2 : 725 - cat.Height();
    const platform::TRect picture{left, top, left + cat.Width(), top + cat.Height()};
    // The text keeps a quarter of the picture's size away from it.
    const int marginX = cat.Width() / 4;
    const int marginY = cat.Height() / 4;
    // Page colour over the bars makes the gap around the picture. It must come after the bars and
    // before the silhouette, which it would otherwise wipe out.
    canvas.FillRect({picture.left - marginX, picture.top - marginY, picture.right + marginX, picture.bottom + marginY},
                    colors.page);
    canvas.FillMask(picture, cat, colors.text);
  }
  platform::TBitmap preview = ScaledSmooth(pageBitmap, kPositionPreviewWidth, kPositionPreviewHeight);
  {
    // The border is drawn after scaling, since the sheet shrinks fifteenfold in width and a thin
    // line on it would fade.
    platform::TPainterCanvas canvas(preview);
    canvas.FrameRect({0, 0, preview.Width(), preview.Height()}, colors.border);
  }
  return preview;
}

}  // namespace

void MakeLayoutPreviews() {
  // Called for the side effect of filling the cache; previews that are present and current are
  // left alone.
  for (int style = kWrapPreviewCount - 1; style >= 0; --style) WrapPreview(style);
  for (int position = kPositionPreviewCount - 1; position >= 0; --position) PositionPreview(position);
}

void FreeLayoutPreviews() {
  TPreviews& previews = Previews();
  previews.wrap = {};
  previews.position = {};
  previews.silhouette.reset();
}

const platform::TBitmap& WrapPreview(int style) {
  // Must come before the slot is looked up, because it may empty the slots.
  TPreviews& previews = CurrentPreviews();
  // Taken by reference so that the new picture is stored in the cache. Style -1 is treated as 0
  // and 9 as 6.
  auto& preview = previews.wrap[static_cast<size_t>(std::clamp(style, 0, kWrapPreviewCount - 1))];
  if (!preview) preview = MakeWrapPreview(previews, std::clamp(style, 0, kWrapPreviewCount - 1));
  return *preview;
}

const platform::TBitmap& PositionPreview(int position) {
  TPreviews& previews = CurrentPreviews();
  auto& preview = previews.position[static_cast<size_t>(std::clamp(position, 0, kPositionPreviewCount - 1))];
  if (!preview) preview = MakePositionPreview(previews, std::clamp(position, 0, kPositionPreviewCount - 1));
  return *preview;
}
