#pragma once
// How document pages sit on printer sheets: the grid chosen for several pages per sheet side,
// each page's scale and place in its slot, and the margin check against the printer's minimum
// margins that may ask for an extra scale shrinking the whole sheet about its centre.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <span>
#include <vector>

#include "platform/Printer.h"
#include "platform/PrinterMargins.h"

// The index of the "Pages per sheet" box (0..5): 1, 2, 4, 6, 8 or 16 pages.
int32_t PagesPerSheet(int32_t index);

// A page as the job sees it, twips.
struct TPageFrame {
  int32_t width = 0;
  int32_t height = 0;
  bool landscape = false;
  // The margins printing must keep clear: top and bottom are the header and footer distances
  // when the page has a header or footer.
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t section = 0;  // 0-based
};

struct TSheetGrid {
  int32_t pagesPerSide = 1;
  int32_t columns = 1;
  int32_t rows = 1;
  platform::TSheetOrientation orientation = platform::TSheetOrientation::Portrait;
  int32_t sheetWidth = 0;  // twips, as oriented; 0 with one page per side: each page's own
  int32_t sheetHeight = 0;
  bool allLandscape = false;
  bool actualPaper = false;  // a paper size chosen in the dialog
};

// Chooses the grid (the largest scale over the candidate grids, portrait first) for the pages of
// the print list; `paper` is the chosen actual paper (width, height portrait), if any.
TSheetGrid ChooseSheetGrid(int32_t pagesPerSheetIndex, std::span<const TPageFrame> pages,
                           std::optional<std::pair<int32_t, int32_t>> paper);

// The sheet a page is printed on.
platform::TSheetSetup SheetForPage(const TSheetGrid& grid, const TPageFrame& page,
                                   std::optional<std::pair<int32_t, int32_t>> paper);

// The page lies turned a quarter turn on the sheet (several per side, landscape among portrait).
bool IsPageRotated(const TSheetGrid& grid, const TPageFrame& page);

// Sheet twips per page twip in the page's slot.
double PageSlotScale(const TSheetGrid& grid, const platform::TSheetSetup& sheet, const TPageFrame& page);

struct TMarginCheck {
  double extraScale = 1.0;
  int32_t section = -1;  // the earliest page's in print order whose margins fall short
};

// The factor that brings every page's margins inside the printable area; `minimum` gives the
// printer's minimum margins (twips) for a sheet. Pages are given in print order.
TMarginCheck CheckPrintMargins(const TSheetGrid& grid, std::span<const TPageFrame> pages,
                               std::optional<std::pair<int32_t, int32_t>> paper,
                               const std::function<platform::TPrinterMargins(const platform::TSheetSetup&)>& minimum);

// Where a page goes on its sheet, device pixels from the paper's corner, and the pixels per inch
// the document is painted at.
struct TPagePlacement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t dotsPerInch = 0;
  bool rotated = false;
};
TPagePlacement PlacePage(const TSheetGrid& grid, const platform::TSheetSetup& sheet, const TPageFrame& page,
                         int32_t slotOnSide, double extraScale, int32_t deviceDotsPerInch);
