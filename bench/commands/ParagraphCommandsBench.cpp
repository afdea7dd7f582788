// The paragraph, style and list commands with 50 pages selected from page 500 of the long
// document: the enabled and checked state of every id of their range, as menus and bars ask for
// them, and Centered align applied to the selection (alternating with Left align, so that every
// run changes the paragraphs).

#include <benchmark/benchmark.h>

#include "bench/ActiveLongDocument.h"
#include "commands/Command.h"
#include "commands/ParagraphCommands.h"
#include "document/ops/OperationMethods.h"

namespace {

constexpr int32_t kSelectedPages = 50;

// The long document with pages 500 to 549 selected; null when it cannot be made.
TActiveLongDocument* SelectFiftyPages() {
  TActiveLongDocument* opened = OpenActiveLongDocument();
  if (!opened) return nullptr;
  InstallParagraphCommands();
  TDoc& doc = *opened->doc;
  const int32_t first = opened->FirstParOfPage(kLongDocumentPage);
  const int32_t last = opened->FirstParOfPage(kLongDocumentPage + kSelectedPages) - 1;
  doc.Selection().SetRange(first, 0, last, doc.Par(last).CharCount());
  doc.caret = doc.Selection().Current().end;
  return opened;
}

template <typename TAsk>
void AskEveryParagraphCommand(benchmark::State& state, TAsk ask) {
  if (!SelectFiftyPages()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there, or its file did not load");
    return;
  }
  int64_t asked = 0;
  for (auto _ : state) {
    for (int32_t id = 9000; id <= 11999; ++id) {
      benchmark::DoNotOptimize(ask(id));
      ++asked;
    }
  }
  state.SetItemsProcessed(asked);
}

void BM_IsEnabledOfEveryParagraphCommand(benchmark::State& state) {
  AskEveryParagraphCommand(state, [](int32_t id) { return CommandManager().IsEnabled(id); });
}
BENCHMARK(BM_IsEnabledOfEveryParagraphCommand)->Unit(benchmark::kMillisecond);

void BM_GetCheckStateOfEveryParagraphCommand(benchmark::State& state) {
  AskEveryParagraphCommand(state, [](int32_t id) { return CommandManager().GetCheckState(id); });
}
BENCHMARK(BM_GetCheckStateOfEveryParagraphCommand)->Unit(benchmark::kMillisecond);

void BM_CenteredAlignOverFiftyPages(benchmark::State& state) {
  if (!SelectFiftyPages()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there, or its file did not load");
    return;
  }
  InstallOperationMethods();
  bool centred = false;
  for (auto _ : state) {
    ExecuteCommand(centred ? kCommandAlignLeft : kCommandAlignCenter);
    centred = !centred;
  }
  state.counters["paragraphs"] = static_cast<double>(CommandTargetDoc()->Selection().Current().end.paragraph -
                                                     CommandTargetDoc()->Selection().Current().start.paragraph + 1);
}
BENCHMARK(BM_CenteredAlignOverFiftyPages)->Unit(benchmark::kMillisecond);

}  // namespace
