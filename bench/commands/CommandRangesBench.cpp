// The enabled and checked states of every identifier of the view, paragraph, font and table
// ranges (6000 to 17999), as a refresh of menus and bars asks for them, and centring 50 pages
// (9081) from page 500 of the long document, in a shown window.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ShownLongDocument.h"
#include "commands/Command.h"
#include "commands/FontCommands.h"
#include "commands/ParagraphCommands.h"
#include "commands/StyleCommands.h"
#include "commands/TableCommands.h"
#include "commands/ViewCommands.h"
#include "commands/ZoomCommands.h"
#include "document/model/DocShell.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr int32_t kFirstId = 6000;
constexpr int32_t kLastId = 17999;
constexpr int32_t kCentred = 9081;
constexpr int32_t kSelectedPages = 50;

class TBenchShell : public TNullDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return doc; }
  TDoc* doc = nullptr;
};

// The long document shown, active, with the executors of the four ranges installed and the text
// of pages 500 to 549 selected; null when it cannot be made.
struct TRangesBench {
  std::unique_ptr<TShownLongDocument> shown;
  TBenchShell shell;
};

std::unique_ptr<TRangesBench> OpenSelection(benchmark::State& state) {
  auto bench = std::make_unique<TRangesBench>();
  bench->shown = ShowLongDocument(state, kPage + kSelectedPages);
  if (!bench->shown) return nullptr;
  TDoc& doc = *bench->shown->doc;
  const int32_t first = TextParagraphOnPage(doc, kPage);
  const int32_t after = TextParagraphOnPage(doc, kPage + kSelectedPages);
  if (first < 0 || after <= first) {
    state.SkipWithError("no text paragraph on the pages");
    return nullptr;
  }
  doc.Selection().SetRange(first, 0, after - 1, doc.Par(after - 1).CharCount() - 1);
  doc.caret = doc.Selection().Current().end;
  bench->shell.doc = &doc;
  SetDocShellHooks(&bench->shell);
  CreateCommandManager();
  InstallOperationMethods();
  InstallViewCommands();
  InstallZoomCommands();
  InstallParagraphCommands();
  InstallFontCommands();
  InstallStyleCommands();
  InstallTableCommands();
  return bench;
}

// Arguments: the first and the last identifier asked.
void BM_StatesOfTheFourRanges(benchmark::State& state) {
  const std::unique_ptr<TRangesBench> bench = OpenSelection(state);
  if (!bench) return;
  const auto first = static_cast<int32_t>(state.range(0));
  const auto last = static_cast<int32_t>(state.range(1));
  int64_t asked = 0;
  for (auto _ : state) {
    for (int32_t id = first; id <= last; ++id) {
      benchmark::DoNotOptimize(CommandManager().IsEnabled(id));
      benchmark::DoNotOptimize(CommandManager().GetCheckState(id));
      ++asked;
    }
  }
  state.SetItemsProcessed(asked);
  SetDocShellHooks(nullptr);
}
// All four ranges, then each: view, paragraph, font, table.
BENCHMARK(BM_StatesOfTheFourRanges)
    ->Args({kFirstId, kLastId})
    ->Args({6000, 8999})
    ->Args({9000, 11999})
    ->Args({12000, 14999})
    ->Args({15000, kLastId})
    ->Unit(benchmark::kMillisecond);

void BM_CentreFiftyPages(benchmark::State& state) {
  const std::unique_ptr<TRangesBench> bench = OpenSelection(state);
  if (!bench) return;
  TDoc& doc = *bench->shown->doc;
  const int32_t stepsBefore = doc.History().Count();
  for (auto _ : state) {
    ExecuteCommand(kCentred);
    state.PauseTiming();
    if (doc.History().Count() > stepsBefore) doc.History().Undo();
    state.ResumeTiming();
  }
  // 1 when the centring made an undo step.
  state.counters["applied"] = doc.History().CanRedo() ? 1 : 0;
  SetDocShellHooks(nullptr);
}
BENCHMARK(BM_CentreFiftyPages)->Unit(benchmark::kMillisecond);

}  // namespace
