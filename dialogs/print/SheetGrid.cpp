/*
 * Works out how pages are scaled and placed on printer sheets. ChooseSheetGrid settles one grid
 * for the whole print list, and SheetForPage then derives the sheet for a single page from it.
 * That sheet goes into PageSlotScale and PlacePage, which fit and centre the page in its slot.
 * CheckPrintMargins repeats the same fit for every page to find how far the sheet must shrink, a
 * factor PlacePage can take as its extra scale. IsPageRotated is the shared test that keeps
 * extents, margins and placement in agreement.
 */
#include "dialogs/print/SheetGrid.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

struct TGridShape {
  int32_t columns;
  int32_t rows;
};

// Candidate grids per "Pages per sheet" index, tried in this order.
const std::vector<TGridShape>& GridShapes(int32_t index) {
  // The index matches the table in PagesPerSheet, and columns times rows of each shape gives that
  // count. Of two shapes with equal scale, ChooseSheetGrid keeps the earlier.
  static const std::vector<TGridShape> kShapes[] = {
      {{1, 1}}, {{1, 2}, {2, 1}}, {{2, 2}}, {{2, 3}, {3, 2}}, {{2, 4}, {4, 2}}, {{2, 8}, {4, 4}, {8, 2}},
  };
  return kShapes[std::clamp(index, 0, 5)];
}

// The order of a and b does not matter: 15840 by 12240 comes back as 12240 by 15840 for portrait.
std::pair<int32_t, int32_t> Oriented(int32_t a, int32_t b, platform::TSheetOrientation orientation) {
  const int32_t shorter = std::min(a, b);
  const int32_t longer = std::max(a, b);
  return orientation == platform::TSheetOrientation::Landscape ? std::pair{longer, shorter} : std::pair{shorter, longer};
}

// The page's extent across the sheet, turned when it lies rotated.
std::pair<double, double> PageExtent(const TSheetGrid& grid, const TPageFrame& page) {
  return IsPageRotated(grid, page) ? std::pair<double, double>{page.height, page.width}
                                   : std::pair<double, double>{page.width, page.height};
}

}  // namespace

int32_t PagesPerSheet(int32_t index) {
  static constexpr int32_t kPages[] = {1, 2, 4, 6, 8, 16};
  return kPages[std::clamp(index, 0, 5)];
}

TSheetGrid ChooseSheetGrid(int32_t pagesPerSheetIndex, std::span<const TPageFrame> pages,
                           std::optional<std::pair<int32_t, int32_t>> paper) {
  TSheetGrid grid;
  grid.pagesPerSide = PagesPerSheet(pagesPerSheetIndex);
  grid.actualPaper = paper.has_value();
  // all_of holds for an empty range, hence the separate test for pages.
  grid.allLandscape = !pages.empty() && std::ranges::all_of(pages, &TPageFrame::landscape);
  // With one page per side the sheet size stays 0 and SheetForPage uses each page's own size or
  // the paper. Leaving on an empty list also keeps pages.front() below valid.
  if (grid.pagesPerSide == 1 || pages.empty()) return grid;
  double largestWidth = 0;
  double largestHeight = 0;
  for (const TPageFrame& page : pages) {
    // In a mixed list landscape pages are measured as they will lie, turned; when all are
    // landscape none is turned.
    const bool turned = page.landscape && !grid.allLandscape;
    largestWidth = std::max<double>(largestWidth, turned ? page.height : page.width);
    largestHeight = std::max<double>(largestHeight, turned ? page.width : page.height);
  }
  // Without a chosen paper the first page in the list sets the sheet size for all.
  const std::pair<int32_t, int32_t> sheet = paper.value_or(std::pair{pages.front().width, pages.front().height});
  double best = -1;
  for (platform::TSheetOrientation orientation : {platform::TSheetOrientation::Portrait, platform::TSheetOrientation::Landscape}) {
    const auto [width, height] = Oriented(sheet.first, sheet.second, orientation);
    for (const TGridShape& shape : GridShapes(pagesPerSheetIndex)) {
      // The scale at which the largest page fits a slot both ways. Two portrait pages of 12240 by
      // 15840 on the same paper reach 0.5 on a portrait sheet, but about 0.647 on a landscape one
      // with 2 columns, which wins.
      const double scale = std::min(width / largestWidth / shape.columns, height / largestHeight / shape.rows);
      // A tie keeps the earlier candidate, so portrait wins over landscape at equal scale.
      if (scale <= best) continue;
      best = scale;
      grid.columns = shape.columns;
      grid.rows = shape.rows;
      grid.orientation = orientation;
      grid.sheetWidth = width;
      grid.sheetHeight = height;
    }
  }
  return grid;
}

platform::TSheetSetup SheetForPage(const TSheetGrid& grid, const TPageFrame& page,
                                   std::optional<std::pair<int32_t, int32_t>> paper) {
  using platform::TSheetOrientation;
  const TSheetOrientation own = page.landscape ? TSheetOrientation::Landscape : TSheetOrientation::Portrait;
  platform::TSheetSetup sheet;
  if (paper) {
    // The orientation must be set first, as the next line turns the paper by it. With one page per
    // side each page turns the paper its own way.
    sheet.orientation = grid.pagesPerSide > 1 ? grid.orientation : own;
    std::tie(sheet.width, sheet.height) = Oriented(paper->first, paper->second, sheet.orientation);
  } else if (grid.pagesPerSide > 1) {
    sheet.orientation = grid.orientation;
    std::tie(sheet.width, sheet.height) = Oriented(grid.sheetWidth, grid.sheetHeight, grid.orientation);
  } else {
    sheet.orientation = own;
    sheet.width = page.width;
    sheet.height = page.height;
  }
  return sheet;
}

bool IsPageRotated(const TSheetGrid& grid, const TPageFrame& page) {
  return grid.pagesPerSide > 1 && page.landscape && !grid.allLandscape;
}

double PageSlotScale(const TSheetGrid& grid, const platform::TSheetSetup& sheet, const TPageFrame& page) {
  const auto [width, height] = PageExtent(grid, page);
  // A page without extent gets a neutral scale instead of a division by zero.
  if (width <= 0 || height <= 0) return 1.0;
  return std::min(sheet.width / double(grid.columns) / width, sheet.height / double(grid.rows) / height);
}

TMarginCheck CheckPrintMargins(const TSheetGrid& grid, std::span<const TPageFrame> pages,
                               std::optional<std::pair<int32_t, int32_t>> paper,
                               const std::function<platform::TPrinterMargins(const platform::TSheetSetup&)>& minimum) {
  TMarginCheck check;
  // Walks backwards so that the last write to check.section comes from the earliest page that
  // falls short, even if another page needs the smaller factor.
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    const TPageFrame& page = *it;
    const platform::TSheetSetup sheet = SheetForPage(grid, page, paper);
    if (sheet.width <= 0 || sheet.height <= 0) continue;
    const double e = PageSlotScale(grid, sheet, page);
    const platform::TPrinterMargins min = minimum(sheet);
    const auto [extentX, extentY] = PageExtent(grid, page);
    // The blank strip on either side of the centred page; it counts towards the printer's margin.
    const double gapX = (sheet.width / double(grid.columns) - extentX * e) / 2;
    const double gapY = (sheet.height / double(grid.rows) - extentY * e) / 2;
    // A rotated page (a quarter turn anticlockwise) shows its top margin at the slot's left.
    double left = page.left, top = page.top, right = page.right, bottom = page.bottom;
    if (IsPageRotated(grid, page)) {
      left = page.top;
      right = page.bottom;
      top = page.right;
      bottom = page.left;
    }
    double factor = 1.0;
    // Shrinking about the centre moves each edge in by half the loss. With extent 12240, a scaled
    // margin of 240, a printer margin of 360 and no gap, the factor is 12000 / 12240, which brings
    // the edge in by the missing 120. The slot is not known here, so each page is tested against
    // all four edges.
    auto side = [&](double margin, double printerMargin, double gap, double extent) {
      const double m = margin * e;
      const double p = printerMargin - gap;
      if (m < p) factor = std::min(factor, (extent + 2 * m - 2 * p) / extent);
    };
    side(left, min.left, gapX, sheet.width);
    side(right, min.right, gapX, sheet.width);
    side(top, min.top, gapY, sheet.height);
    side(bottom, min.bottom, gapY, sheet.height);
    if (factor < 1.0) check.section = page.section;
    check.extraScale = std::min(check.extraScale, factor);
  }
  return check;
}

TPagePlacement PlacePage(const TSheetGrid& grid, const platform::TSheetSetup& sheet, const TPageFrame& page,
                         int32_t slotOnSide, double extraScale, int32_t deviceDotsPerInch) {
  const double e = PageSlotScale(grid, sheet, page);
  // An extra scale of zero or less counts as no shrinking.
  const double d = extraScale > 0 ? extraScale : 1.0;
  const auto [extentX, extentY] = PageExtent(grid, page);
  // Slots fill row by row: with 2 columns, slot 3 is column 1 of row 1. The row wraps, so a slot
  // number past the grid starts again at the top.
  const int32_t column = slotOnSide % grid.columns;
  const int32_t row = slotOnSide / grid.columns % grid.rows;
  const double slotWidth = sheet.width / double(grid.columns);
  const double slotHeight = sheet.height / double(grid.rows);
  double x = column * slotWidth + (slotWidth - extentX * e) / 2;
  double y = row * slotHeight + (slotHeight - extentY * e) / 2;
  // The extra scale shrinks the whole sheet about its centre.
  x = sheet.width / 2.0 + (x - sheet.width / 2.0) * d;
  y = sheet.height / 2.0 + (y - sheet.height / 2.0) * d;
  TPagePlacement placement;
  // Positions are in twips, 1440 to the inch, so 720 twips at 600 dots per inch become 300 pixels.
  placement.x = static_cast<int32_t>(std::lround(x * deviceDotsPerInch / 1440.0));
  placement.y = static_cast<int32_t>(std::lround(y * deviceDotsPerInch / 1440.0));
  // The scale is carried by the resolution: a page at half size on a 600 dpi device is painted at
  // 300. At least 1 keeps it usable after rounding.
  placement.dotsPerInch = std::max(1, static_cast<int32_t>(std::lround(deviceDotsPerInch * e * d)));
  placement.rotated = IsPageRotated(grid, page);
  return placement;
}
