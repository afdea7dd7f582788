// The document window on the long document of the shared benchmark generator (20,000
// paragraphs, about 1,000 pages), scrolled to page 500: a hit test in the middle of the window,
// one wheel notch with the repaint it causes, and one typed character to the repainted screen.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ShownLongDocument.h"
#include "document/model/CaretPlacement.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/UndoHistory.h"

namespace {

void BM_HitTestOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  const TDocArea& area = shown->form->DocArea;
  TDocHitInfo info;
  for (auto _ : state) {
    shown->form->HitTest(area.left + area.width / 2, area.top + area.height / 3, info);
    benchmark::DoNotOptimize(info.Pos);
  }
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_HitTestOnPage500)->Unit(benchmark::kMicrosecond);

void BM_WheelNotchWithRepaintOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  int32_t direction = 1;
  for (auto _ : state) {
    shown->form->MouseWheel(0, 120, 3, direction);
    direction = -direction;
  }
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_WheelNotchWithRepaintOnPage500)->Unit(benchmark::kMicrosecond);

// A character typed on page 500 until the window shows it; the text is put back outside the timing.
void BM_TypedCharacterToScreenOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  InstallOperationMethods();
  TDoc& doc = *shown->doc;
  const int32_t par = TextParagraphOnPage(doc, kPage);
  if (par < 0) {
    state.SkipWithError("no text paragraph on the page");
    return;
  }
  PlaceCaretAt(doc, TextPosAt(par, 5), TPlaceMode::Place);
  shown->form->UpdateNow();
  for (auto _ : state) {
    shown->form->TypeChar(U'a');
    shown->form->UpdateNow();
    state.PauseTiming();
    doc.History().Undo();
    shown->form->UpdateNow();
    state.ResumeTiming();
  }
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_TypedCharacterToScreenOnPage500)->Unit(benchmark::kMicrosecond);

}  // namespace
