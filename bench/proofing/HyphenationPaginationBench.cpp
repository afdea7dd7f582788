// Paginating the long document of the shared generator (20,000 paragraphs) with automatic
// hyphenation on, Debian's en_US patterns giving the points of every word that overflows a line,
// against the same pagination without hyphenation.

#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "bench/BenchApplication.h"
#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/layout/LineHyphenation.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "proofing/HyphManager.h"

namespace {

// Both runs load this same document, so the difference between their times comes from hyphenation
// alone.
constexpr int kParagraphs = 20000;

// Passes the layout's hyphenation queries on to HyphManager() and keeps no state, so a local
// instance is enough for a run.
class TManagerHyphenation final : public THyphenationData {
 public:
  bool HasLanguageData(int32_t language) override { return HyphManager().HasLanguageData(language); }
  std::vector<int32_t> GetHyphenPositions(int32_t language, std::u16string_view word) override {
    return HyphManager().GetHyphenPositions(language, word);
  }
};

void PaginateLongDocument(benchmark::State& state, bool hyphenate) {
  EnsureBenchApplication();
  // Only the hyphenating run needs the pattern file; the run without hyphenation goes ahead when
  // it is absent.
  if (hyphenate && !std::filesystem::exists("/usr/share/hyphen/hyph_en_US.dic"))
    return state.SkipWithError("hyphen-en-us is not installed");
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) return state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
  // Declared before the document that is loaded with its address, so it is destroyed after that
  // document.
  TPageLayout layout;
  const std::unique_ptr<TDoc> doc = LoadWindowlessDocument(file, TDocFormat::Rtf, &layout);
  if (!doc) return state.SkipWithError("the generated file did not load");
  TManagerHyphenation hyphenation;
  // The installed pointer refers to a local object, so it has to be taken out again before this
  // function returns. Both runs install it; the automatic flag below is what tells them apart.
  SetHyphenationData(&hyphenation);
  doc->layoutState.hyphenation.automatic = hyphenate;
  doc->layoutState.hyphenation.zone = 360;
  for (auto _ : state) {
    state.PauseTiming();
    // Throws away the lines of the previous iteration outside the timed part, so that each of the
    // three iterations lays out the whole document instead of finding it already done.
    layout.ClearAllParLines(*doc);
    state.ResumeTiming();
    Paginate(*doc, 0, INT_MAX);
  }
  // Counts over the lines that the last iteration left, after the timed loop, so the walk adds
  // nothing to the measurement.
  int64_t hyphenated = 0;
  for (int32_t p = 0; p < doc->ParCount(); ++p)
    for (const TLine* line : doc->Par(p).Lines()) hyphenated += line->HasFlag(lfHyphenated) ? 1 : 0;
  SetHyphenationData(nullptr);
  state.counters["pages"] = static_cast<double>(doc->Pages().size());
  state.counters["hyphenated lines"] = static_cast<double>(hyphenated);
}

void BM_PaginateLongDocumentWithAutomaticHyphenation(benchmark::State& state) { PaginateLongDocument(state, true); }
BENCHMARK(BM_PaginateLongDocumentWithAutomaticHyphenation)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaginateLongDocumentWithoutHyphenation(benchmark::State& state) { PaginateLongDocument(state, false); }
BENCHMARK(BM_PaginateLongDocumentWithoutHyphenation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
