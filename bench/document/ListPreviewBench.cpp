// Drawing the twenty cells of the built-in List Gallery at 120 x 170 pixels into one off-screen
// bitmap, the current level stressed and the defaults marked, as the lists dialog fills its
// gallery.

#include <benchmark/benchmark.h>

#include "base/Colors.h"
#include "bench/BenchApplication.h"
#include "document/layout/ListPreview.h"
#include "document/model/Document.h"
#include "document/ops/ListGallery.h"
#include "formats/DocumentLoader.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"

namespace {

// The benchmark gets the gallery's document once, sizes a bitmap to a grid of four columns, and
// then times repeated passes that draw each list into its own cell. The lists stay owned by the
// gallery's document; the drawing call only gets raw pointers to them.
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 170;
constexpr int kColumns = 4;

void BM_DrawGalleryCells(benchmark::State& state) {
  EnsureBenchApplication();
  InstallDocumentLoader();
  const TListGallery& gallery = ListGallery();
  const auto& lists = gallery.Document().AutoLists();
  platform::TBitmap bitmap;
  // Rounds up so that a partly filled last row still gets its height: 20 lists give (20 + 3) / 4 =
  // 5 rows, a bitmap of 480 x 850 pixels.
  const int rows = static_cast<int>((lists.size() + kColumns - 1) / kColumns);
  if (!bitmap.SetSize(kColumns * kCellWidth, rows * kCellHeight, platform::TPixelFormat::Bits32)) {
    state.SkipWithError("no bitmap");
    return;
  }
  const TGenerateListPreviewOptions options;
  for (auto _ : state) {
    // Made anew for each pass, so its setup and teardown are part of the measured time.
    platform::TPainterCanvas canvas(bitmap);
    for (size_t i = 0; i < lists.size(); ++i) {
      // Cells fill row by row: list 6 has column 2 and row 1, so its corner is at (240, 170).
      const int left = static_cast<int>(i % kColumns) * kCellWidth;
      const int top = static_cast<int>(i / kColumns) * kCellHeight;
      const uint32_t flags = gallery.IsDefault(*lists[i]) ? kPreviewDefaultMarker : 0;
      DrawListPreview({lists[i].get()}, 2, gallery.Document(), kColorWhite, nullptr, options, flags, kPreviewAutoRows,
                      {left, top, left + kCellWidth, top + kCellHeight}, canvas);
    }
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lists.size()));
}
BENCHMARK(BM_DrawGalleryCells)->Unit(benchmark::kMillisecond);

}  // namespace
