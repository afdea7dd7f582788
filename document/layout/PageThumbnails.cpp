/*
 * Draws a small picture of a page, or of two facing pages, with grey bars for text, columns,
 * envelope addresses and a page number mark. PaintPagePreview prepares an off-screen bitmap,
 * PaintPreviewPages picks one scale that fits the pages into it and centres them, and
 * PaintPreviewPage fills each sheet. Page measures stay in twips until they are divided by that
 * scale, while gaps, marks and line sizes are in pixels.
 */
#include "document/layout/PageThumbnails.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/ColorManager.h"
#include "base/FormatProps.h"
#include "base/ScreenMeasures.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"

namespace {

using platform::TCanvas;
using platform::TRect;

// Entries of the default palette.
constexpr int kTextEntry = 0;
constexpr int kPaperEntry = 3;
constexpr int kFrameEntry = 6;
constexpr int kUnaffectedTextEntry = 7;

constexpr int32_t kFacingPageGap = 5;
constexpr int32_t kRectangleMargin = 20;  // pixels the pages leave free around them, together
constexpr int32_t kShortLineEvery = 6;    // a paragraph's last line every third line
constexpr int32_t kShortLineBy = 6;

uint32_t PaletteColor(int entry) { return ColorManager().GetDefaultPalette().PaintColor(entry); }

bool HasUnsetMeasure(const TPageSettings& page) {
  const int32_t measures[] = {page.pageWidth, page.pageHeight, page.marginLeft,
                              page.marginRight, page.marginTop, page.marginBottom};
  return std::ranges::find(measures, kUnsetProp) != std::end(measures) || page.mirrorMargins == kUnsetByte;
}

// How the thumbnail is scaled: twips per pixel, and the frame width that line sizes follow.
struct TPreviewScale {
  // Both values must be at least 1: this one is a divisor, and a frame of 0 would keep the line
  // loop from advancing.
  int32_t twipsPerPixel = 1;
  int32_t frame = 1;
};

// A horizontal band of the text area, from the text's top.
struct TPreviewBand {
  int32_t top = 0;
  int32_t height = 0;
  bool affected = true;  // the columns dialog's choice changes this part
};

// Bands are in pixels, two apart. For a text height of 50, a section choice gives 0 to 12, 14 to
// 36 and 38 to 50, and ThisPointForward gives 0 to 12 and 14 to 50. In a very low text area the
// affected band's height can turn negative, and then no lines are drawn for it.
std::vector<TPreviewBand> GetPreviewBands(TPreviewApplyTo applyTo, int32_t textHeight) {
  const int32_t fifth = textHeight / 5;
  switch (applyTo) {
    case TPreviewApplyTo::ThisPointForward:
      return {{0, fifth + 2, false}, {fifth + 4, 4 * textHeight / 5 - 4, true}};
    case TPreviewApplyTo::SelectedText:
    case TPreviewApplyTo::ThisSection:
    case TPreviewApplyTo::SelectedSections:
      return {{0, fifth + 2, false},
              {fifth + 4, 3 * textHeight / 5 - 8, true},
              {4 * textHeight / 5 - 2, fifth + 2, false}};
    case TPreviewApplyTo::WholeDocument: break;
  }
  return {{0, textHeight, true}};
}

// Grey text lines over the stretch, one every two frame widths.
void PaintPreviewLines(TCanvas& canvas, const TRect& stretch, bool affected, bool multiColumn, int32_t frame) {
  const uint32_t color = PaletteColor(affected ? kTextEntry : kUnaffectedTextEntry);
  for (int32_t y = stretch.top; y < stretch.bottom; y += 2 * frame) {
    int32_t length = stretch.Width();
    // With a frame of 1 the lines start at 0, 2, 4, 6, 8, 10, so those at 4 and 10 are shortened.
    // Affected multi-column text keeps full lines.
    if ((y - stretch.top) % kShortLineEvery == 4 && !(affected && multiColumn))
      length = std::max(length - kShortLineBy, 1);
    canvas.FillRect({stretch.left, y, stretch.left + length, y + frame}, color);
  }
}

void PaintPreviewBand(TCanvas& canvas, const TRect& band, bool affected, const TSectionFormat* columns,
                      const TPageSettings& page, const TPreviewScale& scale) {
  if (!columns || columns->columnCount <= 1 || !affected) {
    PaintPreviewLines(canvas, band, affected, false, scale.frame);
    return;
  }
  const int32_t s = scale.twipsPerPixel;
  // Columns past the band's width in pixels would draw nothing.
  const int32_t count = std::min(columns->columnCount, band.Width());
  for (int32_t i = 0; i < count; ++i) {
    const TColumnBounds bounds = GetColumnBounds(*columns, page, i);
    const int32_t x = band.left + bounds.x / s;
    PaintPreviewLines(canvas, {x, band.top, x + bounds.width / s, band.bottom}, true, true, scale.frame);
    if (i == 0 || !columns->lineBetween) continue;
    const int32_t previousGap = GetColumnBounds(*columns, page, i - 1).gap;
    // Centres the line in the gap before this column: with x 5040, a gap of 720 and 20 twips per
    // pixel it lies (5040 - 360) / 20 = 234 pixels into the band.
    const int32_t lineX = band.left + (bounds.x - previousGap / 2) / s - scale.frame / 2;
    // An odd height lets the line end level with the last text line when the frame is 1: in a band
    // of 10 that text line covers row 8, so the height becomes 9.
    const int32_t height = band.Height() % 2 == 0 ? band.Height() - 1 : band.Height();
    canvas.FillRect({lineX, band.top, lineX + scale.frame, band.top + height}, PaletteColor(kTextEntry));
  }
}

// Every `every` rows of `rows`, a line `length` long, not past the paper's right edge.
void PaintAddressLines(TCanvas& canvas, const TRect& paper, int32_t x, int32_t y, int32_t rows, int32_t every,
                       int32_t length) {
  const int32_t right = std::min(x + length, paper.right);
  for (int32_t row = 0; row < rows; row += every) canvas.FillRect({x, y + row, right, y + row + 1}, PaletteColor(kTextEntry));
}

// Multiplies in 64 bits because the product can exceed 32 bits. PartOf(200, 2500) is 50.
int32_t PartOf(int32_t size, int32_t tenThousandths) {
  return static_cast<int32_t>(static_cast<int64_t>(size) * tenThousandths / 10000);
}

void PaintEnvelope(TCanvas& canvas, const TRect& paper, const TEnvelopePreview& envelope) {
  const int32_t w = paper.Width();
  const int32_t h = paper.Height();
  if (!envelope.omitReturn)
    PaintAddressLines(canvas, paper, paper.left + 1 + PartOf(w, envelope.returnX),
                      paper.top + 1 + PartOf(h, envelope.returnY), h / 7 + 1, 2, w / 4);
  PaintAddressLines(canvas, paper, paper.left + 1 + PartOf(w, envelope.deliveryX),
                    paper.top + 1 + PartOf(h, envelope.deliveryY), h / 3 + 1, 3, w / 2);
  const int32_t side = (w + h) / 16;
  const int32_t right = paper.right - w / 20;
  const int32_t top = paper.top + h / 20;
  canvas.FillRect({right - side, top, right, top + side}, PaletteColor(kTextEntry));
}

void PaintPageNumberMark(TCanvas& canvas, const TRect& paper, const TPageSettings& page, TPageNumberPosition position,
                         TPageNumberAlignment alignment, int32_t s) {
  constexpr int32_t kMarkWidth = 2;
  constexpr int32_t kMarkHeight = 3;
  int32_t x = paper.left + page.marginLeft / s;
  if (alignment == TPageNumberAlignment::Center)
    x += (paper.Width() - (page.marginLeft + page.marginRight) / s - 1) / 2;
  else if (alignment == TPageNumberAlignment::Right)
    x = paper.right - page.marginRight / s - kMarkWidth;
  // Centres the mark's height in the margin: a margin of 15 pixels leaves (15 - 3) / 2 = 6 between
  // the mark and the paper's edge, at top and bottom alike.
  const int32_t y = position == TPageNumberPosition::Top
                        ? paper.top + (page.marginTop / s - kMarkHeight) / 2
                        : paper.bottom - (page.marginBottom / s - kMarkHeight) / 2 - kMarkHeight;
  canvas.FillRect({x, y, x + kMarkWidth, y + kMarkHeight}, PaletteColor(kTextEntry));
}

}  // namespace

// Turns Inside and Outside into a real side; the other alignments pass unchanged. A page shown
// alone is painted as a left-hand page, so there Inside means right.
TPageNumberAlignment PageNumberSide(TPageNumberAlignment alignment, bool rightHandPage) {
  if (alignment == TPageNumberAlignment::Inside)
    return rightHandPage ? TPageNumberAlignment::Left : TPageNumberAlignment::Right;
  if (alignment == TPageNumberAlignment::Outside)
    return rightHandPage ? TPageNumberAlignment::Right : TPageNumberAlignment::Left;
  return alignment;
}

namespace {

void PaintPreviewPage(TCanvas& canvas, const TRect& paper, const TPageSettings& page, bool rightHandPage,
                      const TPagePreview& preview, const TPreviewScale& scale) {
  const int32_t s = scale.twipsPerPixel;
  canvas.FillRect(paper, PaletteColor(kPaperEntry));
  // An envelope replaces the text and also suppresses the page number mark. An unset column count
  // leaves the text area blank, as there is no single layout to show.
  if (preview.envelope) {
    PaintEnvelope(canvas, paper, *preview.envelope);
  } else if (!preview.columns || preview.columns->columnCount != kUnsetProp) {
    const int32_t textHeight = (page.pageHeight - page.marginTop - page.marginBottom) / s;
    const int32_t textTop = paper.top + page.marginTop / s;
    const int32_t textLeft = paper.left + page.marginLeft / s;
    const int32_t textRight = paper.left + (page.pageWidth - page.marginRight) / s;
    for (const TPreviewBand& band : GetPreviewBands(preview.applyTo, textHeight)) {
      const TRect rect{textLeft, textTop + band.top, textRight, textTop + band.top + band.height};
      PaintPreviewBand(canvas, rect, band.affected, preview.columns, page, scale);
    }
  }
  if (preview.pageNumbers && !preview.envelope)
    PaintPageNumberMark(canvas, paper, page, preview.pageNumbers->position,
                        PageNumberSide(preview.pageNumbers->alignment, rightHandPage), s);
  if (preview.frame)
    canvas.FrameRect({paper.left - 1, paper.top - 1, paper.right + 1, paper.bottom + 1}, PaletteColor(kFrameEntry));
}

}  // namespace

void PaintPreviewPages(TCanvas& canvas, int32_t width, int32_t height, const TPagePreview& preview) {
  TPageSettings page = preview.page;
  if (HasUnsetMeasure(page) || page.pageWidth <= 0 || page.pageHeight <= 0) return;
  // Serves as both a flag and the number of extra pages in the sums below. Passing columns forces
  // a single page even with mirrored margins.
  const int32_t m = page.mirrorMargins == 1 && !preview.columns ? 1 : 0;
  const int32_t availableWidth = width - kFacingPageGap * m - kRectangleMargin;
  const int32_t availableHeight = height - kRectangleMargin;
  if (availableWidth <= 0 || availableHeight <= 0) return;
  // The larger ratio wins so that both directions fit. A 12240 by 15840 page in a 185 by 200
  // rectangle has 165 by 180 pixels available, giving ratios 74 and 88; at 88 it is drawn 139 by
  // 180.
  TPreviewScale scale;
  // A page smaller in twips than the rectangle in pixels is drawn at one twip per pixel.
  scale.twipsPerPixel = std::max({static_cast<int32_t>(static_cast<int64_t>(page.pageWidth) * (1 + m) / availableWidth),
                                  page.pageHeight / availableHeight, 1});
  scale.frame = std::max(MulDiv(1, ScreenDpi, 96), 1);
  const int32_t s = scale.twipsPerPixel;
  page.textWidth = page.pageWidth - page.marginLeft - page.marginRight;

  const int32_t w = page.pageWidth / s;
  const int32_t h = page.pageHeight / s;
  const int32_t left = (width - static_cast<int32_t>(static_cast<int64_t>(page.pageWidth) * (1 + m) / s) - kFacingPageGap * m) / 2;
  const int32_t top = (height - h) / 2;
  TPageSettings leftHandPage = page;
  // The settings describe the right-hand page, so the left one gets its side margins exchanged.
  if (m == 1) std::swap(leftHandPage.marginLeft, leftHandPage.marginRight);
  PaintPreviewPage(canvas, {left, top, left + w, top + h}, leftHandPage, false, preview, scale);
  if (m == 1) {
    const int32_t secondLeft = left + w + kFacingPageGap;
    PaintPreviewPage(canvas, {secondLeft, top, secondLeft + w, top + h}, page, true, preview, scale);
  }
}

void PaintPagePreview(TCanvas& canvas, const TRect& rect, const TPagePreview& preview) {
  if (rect.IsEmpty()) return;
  // The bitmap has the rectangle's own size, so pages are laid out from (0, 0) and copied over in
  // one step. If it cannot be created, the canvas is left untouched; if the page measures are
  // unusable, only the background appears.
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(rect.Width(), rect.Height(), platform::TPixelFormat::Bits24)) return;
  bitmap.Fill(preview.background);
  {
    // The inner scope ends the painter before the bitmap is drawn from.
    platform::TPainterCanvas painter(bitmap);
    PaintPreviewPages(painter, rect.Width(), rect.Height(), preview);
  }
  canvas.DrawBitmap(rect, bitmap, platform::TStretchMode::Fast);
}
