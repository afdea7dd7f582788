// The Borders page preview of Table Properties for the whole-table scope of a 500-row, 10-column
// table: finding every cell's neighbours, the six edge summaries with the facing borders across
// each side, and painting the preview picture. Also setting all borders on the whole table.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchApplication.h"
#include "dialogs/TableBordersPreview.h"
#include "dialogs/TablePropsModel.h"
#include "platform/Bitmap.h"

namespace {

constexpr int kRows = 500;
constexpr int kColumns = 10;
constexpr int kPreviewWidth = 200;
constexpr int kPreviewHeight = 145;

std::vector<TRowFormat> LargeTable() {
  TRowFormat row;
  row.cellCount = kColumns;
  row.shading = kColorAuto;
  for (int c = 0; c < kColumns; ++c) {
    TCellFormat& cell = row.cells[static_cast<size_t>(c)];
    cell.rightBoundary = 900 * (c + 1);
    cell.shading = kColorAuto;
    for (TCellBorder& side : cell.borders) side.border = {10, kBorderStyleSingle, kColorAuto, 0};
  }
  return std::vector<TRowFormat>(kRows, row);
}

TTablePropsSelection Caret() {
  TTablePropsSelection selection;
  selection.rows = {0};
  selection.cells = {{0, 0}};
  return selection;
}

void BM_WholeTableBorderPreview(benchmark::State& state) {
  EnsureBenchApplication();
  TTablePropsModel model(LargeTable(), 9000, Caret());
  model.SetBorderScopeWholeTable(true);
  platform::TBitmap picture;
  (void)picture.SetSize(kPreviewWidth, kPreviewHeight, platform::TPixelFormat::Bits32);
  for (auto _ : state) {
    model.SummariseBorders();
    PaintTableBordersPreview(picture, model.Borders(), {});
    benchmark::DoNotOptimize(model.Borders().Summaries());
  }
}
BENCHMARK(BM_WholeTableBorderPreview)->Unit(benchmark::kMillisecond);

void BM_WholeTableSetAllBorders(benchmark::State& state) {
  EnsureBenchApplication();
  TTablePropsModel model(LargeTable(), 9000, Caret());
  model.SetBorderScopeWholeTable(true);
  model.SummariseBorders();
  for (auto _ : state) {
    model.ApplyBorders(0, kAllTableEdges, false);
    benchmark::DoNotOptimize(model.Rows().data());
  }
}
BENCHMARK(BM_WholeTableSetAllBorders)->Unit(benchmark::kMillisecond);

}  // namespace
