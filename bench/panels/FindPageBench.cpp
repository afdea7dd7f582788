// The Control Board's Find/Replace page searching the long document of the shared generator for
// "the" in the background: slices of 100 ms, each result with its line of the results list, as
// the idle pass runs them; matches per second of the whole search.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "panels/FindInput.h"
#include "panels/FindReplaceState.h"
#include "panels/FindResults.h"

namespace {

constexpr int kParagraphs = 20000;

TDoc* LongDocument() {
  static std::unique_ptr<TDoc> doc = []() -> std::unique_ptr<TDoc> {
    const std::filesystem::path& file = LongRtfFile(kParagraphs);
    return file.empty() ? nullptr : LoadWindowlessDocument(file, TDocFormat::Rtf);
  }();
  return doc.get();
}

void BM_FindPageBackgroundSearch(benchmark::State& state) {
  TDoc* doc = LongDocument();
  if (!doc) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  TFindReplaceState find;
  find.findText = u"the";
  TToken root;
  if (!CompileFindText(find, root)) {
    state.SkipWithError("the pattern did not compile");
    return;
  }
  int64_t matches = 0;
  int64_t slices = 0;
  for (auto _ : state) {
    DropFindResults(*doc);
    PrepareFindResults(*doc);
    while (!SearchDocumentForResults(find, root, *doc)) ++slices;
    ++slices;
    matches += doc->Navigation().find.matches->GetCount();
  }
  state.counters["matches"] = benchmark::Counter(static_cast<double>(matches) / static_cast<double>(state.iterations()));
  state.counters["slices"] = benchmark::Counter(static_cast<double>(slices) / static_cast<double>(state.iterations()));
  state.counters["matches_per_second"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindPageBackgroundSearch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
