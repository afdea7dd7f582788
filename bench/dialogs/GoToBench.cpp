// The Go To window's update, which runs at every interface refresh while the window is shown:
// the current target and the count of the kinds "Line" (every line of the laid-out pages) and
// "Paragraph" (every paragraph of the searched range), with the caret at page 500 of the long
// document of the shared generator.

#include <benchmark/benchmark.h>

#include "bench/ShownLongDocument.h"
#include "dialogs/GoToModel.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"

namespace {

void UpdateForKind(benchmark::State& state, TGoToKind kind) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  TDoc& doc = *shown->doc;
  MoveCaretTo(doc, TextParagraphOnPage(doc, kPage), 0, -1, cfClearSelection);
  TGoToModel model;
  model.SelectKind(kind);
  model.Update(&doc);  // the first update lays out every page
  for (auto _ : state) {
    model.Update(&doc);
    benchmark::DoNotOptimize(model.Current());
  }
  state.counters["targets"] = model.Count();
}

void BM_GoToUpdateLine(benchmark::State& state) { UpdateForKind(state, TGoToKind::Line); }
void BM_GoToUpdateParagraph(benchmark::State& state) { UpdateForKind(state, TGoToKind::Paragraph); }

BENCHMARK(BM_GoToUpdateLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoToUpdateParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
