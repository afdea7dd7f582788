// The enabled and checked state of every command of the 32 command categories, as a refresh of
// menus and command bars asks for them, with a long document open and a selection at page 500.

#include <benchmark/benchmark.h>

#include "bench/ActiveLongDocument.h"
#include "commands/Command.h"
#include "commands/CommandCategories.h"

namespace {

// The long document with the first paragraph of page 500 selected; null when it cannot be made.
TActiveLongDocument* OpenLongDocument() {
  TActiveLongDocument* opened = OpenActiveLongDocument();
  if (!opened) return nullptr;
  TDoc& doc = *opened->doc;
  const int32_t par = opened->FirstParOfPage(kLongDocumentPage);
  doc.Selection().SetRange(par, 0, par, doc.Par(par).CharCount() - 1);
  doc.caret = doc.Selection().Current().end;
  return opened;
}

template <typename TAsk>
void AskEveryCategoryCommand(benchmark::State& state, TAsk ask) {
  if (!OpenLongDocument()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there, or its file did not load");
    return;
  }
  int64_t asked = 0;
  for (auto _ : state) {
    for (const TCommandCategory& category : CommandCategories()) {
      for (const int32_t id : category.commands) {
        benchmark::DoNotOptimize(ask(id));
        ++asked;
      }
    }
  }
  state.SetItemsProcessed(asked);
  state.counters["selectedPage"] = static_cast<double>(CommandTargetDoc()->PageOfPar(CommandTargetDoc()->caret.paragraph) + 1);
}

void BM_IsEnabledOfEveryCategoryCommand(benchmark::State& state) {
  AskEveryCategoryCommand(state, [](int32_t id) { return CommandManager().IsEnabled(id); });
}
BENCHMARK(BM_IsEnabledOfEveryCategoryCommand)->Unit(benchmark::kMicrosecond);

void BM_GetCheckStateOfEveryCategoryCommand(benchmark::State& state) {
  AskEveryCategoryCommand(state, [](int32_t id) { return CommandManager().GetCheckState(id); });
}
BENCHMARK(BM_GetCheckStateOfEveryCategoryCommand)->Unit(benchmark::kMicrosecond);

}  // namespace
