// The enabled and checked state of every command of the 32 command categories, as a refresh of
// menus and command bars asks for them, with a long document open and a selection at page 500.

#include <benchmark/benchmark.h>

#include <climits>
#include <memory>

#include "bench/BenchApplication.h"
#include "bench/LongRtfFile.h"
#include "commands/Command.h"
#include "commands/CommandCategories.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"

namespace {

constexpr int kParagraphs = 20000;  // about 1,000 pages
constexpr int32_t kSelectedPage = 499;

class TBenchShell : public TDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return doc.get(); }
  TPageLayout layout;
  std::unique_ptr<TDoc> doc;
};

// The long document, paginated, active, with the first paragraph of page 500 selected; null when
// the generator cannot run.
TBenchShell* OpenLongDocument() {
  static std::unique_ptr<TBenchShell> shell = []() -> std::unique_ptr<TBenchShell> {
    const std::filesystem::path& file = LongRtfFile(kParagraphs);
    if (file.empty()) return nullptr;
    EnsureBenchApplication();
    InstallDocumentLoader();
    auto opened = std::make_unique<TBenchShell>();
    opened->doc = CreateWindowlessDocument(&opened->layout);
    TDocOpeningOptions options;
    options.fileName = file;
    options.format = TDocFormat::Rtf;
    if (!opened->doc->Load(options)) return nullptr;
    TDoc& doc = *opened->doc;
    Paginate(doc, 0, INT_MAX);
    int32_t par = 0;
    while (par + 1 < doc.ParCount() && doc.PageOfPar(par) < kSelectedPage) ++par;
    doc.Selection().SetRange(par, 0, par, doc.Par(par).CharCount() - 1);
    doc.caret = doc.Selection().Current().end;
    SetDocShellHooks(opened.get());
    CreateCommandManager();
    return opened;
  }();
  return shell.get();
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
