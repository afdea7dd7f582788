// Painting one full US Letter page (paragraphs of 12-point text with every fifth word underlined,
// and a table of eight rows with shading and a thick border) into the program's off-screen
// bitmap at 100 %, as the screen paint does for each visible page.

#include <benchmark/benchmark.h>

#include <climits>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchApplication.h"
#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "base/ServiceBitmap.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineDecorations.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PageLayout.h"
#include "document/layout/PagePainter.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"

namespace {

// Builds one document with three text paragraphs, a table and three more text paragraphs,
// paginates it once, and then times only clearing the bitmap and painting the first page.
// Paragraphs and rows are appended in reading order, so each table row is its cell paragraphs
// followed by a row-end paragraph that refers to the row record. The random generator has a fixed
// seed, which keeps the page the same from run to run.
constexpr int32_t kParagraphs = 6;
constexpr int32_t kRows = 8;
constexpr int32_t kCells = 4;

// The end token goes in after the text because it closes the paragraph. Inserting at the current
// paragraph count of the main story appends, and the document takes ownership.
void AppendPar(TDoc& doc, const std::u16string& text, uint8_t endTag, int32_t endValue, bool inTable) {
  std::unique_ptr<TPar> par = NewPar(doc);
  par->Format() = inTable ? TableCellParFormat() : DefaultParFormat();
  par->AppendText(text);
  par->AppendToken(endTag, endValue);
  par->Normalize();
  doc.InsertPar(doc.StoryParCount(TStory::Main), std::move(par), TStory::Main);
}

void AppendTextPar(TDoc& doc, std::mt19937& random) {
  static const char16_t* kWords[] = {u"painting", u"page", u"paragraph", u"the", u"of", u"underlined", u"table",
                                     u"a", u"border", u"zoom", u"pixel", u"cell", u"shading", u"and", u"screen"};
  static const int32_t kStyles[] = {usSingle, usDouble, usDotted, usWave};
  std::unique_ptr<TPar> par = NewPar(doc);
  par->Format() = DefaultParFormat();
  for (int32_t w = 0; w < 70; ++w) {
    // Words 0, 5, 10 and so on up to 65 are underlined, 14 of the 70, each in a style drawn at
    // random.
    const bool underline = w % 5 == 0;
    if (underline) par->AppendToken(cpUnderline, kStyles[random() % std::size(kStyles)]);
    par->AppendText(kWords[random() % std::size(kWords)]);
    // Switched off before the space is added, so the underline covers the word alone and each
    // underlined word is a separate run.
    if (underline) par->AppendToken(cpUnderline, 0);
    par->AppendText(u" ");
  }
  par->AppendToken(ttSpecialChar, scParagraphMark);
  par->Normalize();
  doc.InsertPar(doc.StoryParCount(TStory::Main), std::move(par), TStory::Main);
}

std::unique_ptr<TDoc> PageWithTable(TPageLayout& layout) {
  auto doc = std::make_unique<TDoc>(&layout);
  while (doc->ParCount() > 0) doc->RemovePar(0);
  std::mt19937 random(7);
  for (int32_t p = 0; p < kParagraphs / 2; ++p) AppendTextPar(*doc, random);
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t c = 0; c < kCells; ++c) AppendPar(*doc, u"cell text", ttCellEnd, 0, true);
    // A raw pointer that AddTableRow passes to the document; nothing here deletes it.
    auto* row = new TTableRow();
    TRowFormat& f = row->format;
    f.paddings = {108, 0, 108, 0};
    f.shading = kColorAuto;
    f.cellCount = kCells;
    for (int32_t c = 0; c < kCells; ++c) {
      TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      // Boundaries are cumulative rather than widths: 2340, 4680, 7020 and 9360 for the four
      // cells.
      cell.rightBoundary = 2340 * (c + 1);
      cell.paddings = {kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp};
      for (TCellBorder& b : cell.borders) b.border = {10, kBorderStyleSingle, kColorAuto, 0};
      // Gives a diagonal pattern: row 0 shades cells 0 and 3, row 1 cell 2, row 2 cell 1. Over the
      // eight rows 11 of the 32 cells are shaded.
      cell.shading = (r + c) % 3 == 0 ? 0xE0F0FF : kColorAuto;
    }
    // Has to follow the loop, which gives every border of every cell the thin line and would
    // overwrite this one.
    f.cells[1].borders[bsBottom].border = {45, kBorderStyleSingle, 0x0000C0, 0};
    doc->AddTableRow(row);
    // The row-end token carries the row's handle, which ties the preceding four cell paragraphs to
    // this format. The handle is read only after the row was added to the document.
    AppendPar(*doc, u"", ttRowEnd, static_cast<int32_t>(row->Handle()), true);
  }
  for (int32_t p = 0; p < kParagraphs / 2; ++p) AppendTextPar(*doc, random);
  // The paragraphs were inserted one by one, so indexes are renumbered and the derived ranges
  // marked stale before pagination reads them.
  doc->RenumberParIndexes(0);
  doc->Flags().Set(TDocFlag::SectionRangesStale);
  doc->Flags().Set(TDocFlag::RangeObjectsStale);
  Paginate(*doc, 0, INT_MAX);
  return doc;
}

void BM_PaintPageWithTable(benchmark::State& state) {
  EnsureBenchApplication();
  // A screen tall enough for the whole page at 100 %.
  ScreenWidth = 1280;
  // Both screen measures are set before the service bitmap is created.
  ScreenHeight = 1100;
  CreateServiceBitmap();
  // Declared before the document, which is built on its address, so that it is destroyed after it.
  TPageLayout layout;
  std::unique_ptr<TDoc> doc = PageWithTable(layout);
  TPage& page = *doc->Pages().front();
  // Done once outside the loop, so the timing holds painting but not the conversion to pixels.
  ComputeBoxPixelRects(page);
  TServiceBitmap& bitmap = ServiceBitmap();
  const TLinePaintTarget target{bitmap.DC()};
  TLayoutContext& context = LayoutContextOf(*doc);
  for (auto _ : state) {
    // Wipes the previous pass, so each one paints on white; the fill is included in the measured
    // time.
    bitmap.FillRect({0, 0, bitmap.Width(), bitmap.Height()}, 0xFFFFFF);
    PaintBox(context, page, target, 0, 0);
    benchmark::ClobberMemory();
  }
  // Each iteration paints one page, so the rate reads as pages per second.
  state.counters["pages"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  FreeServiceBitmap();
}
BENCHMARK(BM_PaintPageWithTable)->Unit(benchmark::kMillisecond);

}  // namespace
