// The word count of the long document of the shared generator (20,000 paragraphs): the full
// statistics of the statistics box on a paginated document, and the count-only pass of the live
// counts.

#include <benchmark/benchmark.h>

#include <climits>
#include <memory>

#include "bench/BenchApplication.h"
#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/TextStatistics.h"

namespace {

constexpr int kParagraphs = 20000;

void CountLongDocument(benchmark::State& state, TCountMode mode) {
  EnsureBenchApplication();
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  TPageLayout layout;
  std::unique_ptr<TDoc> doc = LoadWindowlessDocument(file, TDocFormat::Rtf, &layout);
  if (!doc) {
    state.SkipWithError("the generated file did not load");
    return;
  }
  // Pagination is the layout's own benchmark; the first count pays it once.
  Paginate(*doc, 0, INT_MAX);
  TStatistics counts;
  for (auto _ : state) counts = CountRanges(*doc, mode, WholeTextRanges(*doc));
  state.counters["words"] = static_cast<double>(counts.words);
  state.counters["pages"] = static_cast<double>(counts.pages);
  state.SetItemsProcessed(state.iterations() * kParagraphs);
}

void BM_FullStatisticsOfLongDocument(benchmark::State& state) { CountLongDocument(state, TCountMode::Full); }
BENCHMARK(BM_FullStatisticsOfLongDocument)->Unit(benchmark::kMillisecond);

void BM_LiveCountsOfLongDocument(benchmark::State& state) { CountLongDocument(state, TCountMode::CountOnly); }
BENCHMARK(BM_LiveCountsOfLongDocument)->Unit(benchmark::kMillisecond);

}  // namespace
