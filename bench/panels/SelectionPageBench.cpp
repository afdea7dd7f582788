// The Control Board's Selection page after Find & Select All selected 10,000 words of the long
// document of the shared generator: its first refresh, which lists every fragment, and a refresh
// that finds nothing changed (what every interface refresh costs while the selection stands).

#include <benchmark/benchmark.h>

#include <QWidget>

#include <memory>

#include "bench/BenchApplication.h"
#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "panels/FindOrReplaceAll.h"
#include "panels/FindReplaceState.h"
#include "panels/SelPanel.h"

namespace {

constexpr int kParagraphs = 20000;
constexpr int32_t kSelectedWords = 10000;

// The long document with 10,000 words selected; null when the generator is not there.
TDoc* SelectedDocument() {
  static std::unique_ptr<TDoc> doc = []() -> std::unique_ptr<TDoc> {
    const std::filesystem::path& file = LongRtfFile(kParagraphs);
    if (file.empty()) return nullptr;
    std::unique_ptr<TDoc> loaded = LoadWindowlessDocument(file, TDocFormat::Rtf);
    if (!loaded) return nullptr;
    TFindReplaceState find;
    find.findText = u"<[a-z]@>";
    find.options.wildcards = true;
    int32_t count = 0;
    (void)FindOrReplaceAll(find, *loaded, TAllAction::Select, TQuiet::Yes, count);
    if (count < kSelectedWords) return nullptr;
    loaded->Selection().SetCount(kSelectedWords);
    return loaded;
  }();
  return doc.get();
}

void BM_SelectionPageFirstRefresh(benchmark::State& state) {
  EnsureBenchWidgetApplication();
  TDoc* doc = SelectedDocument();
  if (!doc) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  QWidget container;
  container.resize(240, 600);
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<TSelPanel>(&container);
    state.ResumeTiming();
    page->Refresh(doc);
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["fragments"] = static_cast<double>(doc->Selection().GetCount());
}
BENCHMARK(BM_SelectionPageFirstRefresh)->Unit(benchmark::kMillisecond);

void BM_SelectionPageUnchangedRefresh(benchmark::State& state) {
  EnsureBenchWidgetApplication();
  TDoc* doc = SelectedDocument();
  if (!doc) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  QWidget container;
  container.resize(240, 600);
  TSelPanel page(&container);
  page.Refresh(doc);
  for (auto _ : state) page.Refresh(doc);
  state.counters["fragments"] = static_cast<double>(page.Texts().size());
}
BENCHMARK(BM_SelectionPageUnchangedRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
