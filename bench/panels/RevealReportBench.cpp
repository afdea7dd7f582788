// The Reveal formatting report of the whole long document of the shared benchmark generator
// (20,000 paragraphs of formatted text, lists, tables and notes): collecting its formatting and
// writing every category, all expanded, as the pane does after each change with the
// whole-document scope; and the same with only direct formatting reported.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/LongFileLoad.h"
#include "document/model/Document.h"
#include "panels/RevealReport.h"

namespace {

constexpr int kParagraphs = 20000;

TDoc* LongDocument() { return SharedLongRtfDocument(kParagraphs); }

void WholeDocumentReport(benchmark::State& state, bool directOnly) {
  TDoc* doc = LongDocument();
  if (!doc) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  TRevealOptions options;
  options.wholeDocument = true;
  options.directOnly = directOnly;
  const TRevealServices services = ProgramRevealServices();
  size_t characters = 0;
  for (auto _ : state) {
    const TRevealReport report = BuildRevealText(*doc, options, services);
    characters = report.text.size();
    benchmark::DoNotOptimize(characters);
  }
  state.counters["report characters"] = static_cast<double>(characters);
}

void BM_RevealWholeDocument(benchmark::State& state) { WholeDocumentReport(state, false); }
void BM_RevealWholeDocumentDirectOnly(benchmark::State& state) { WholeDocumentReport(state, true); }

}  // namespace

BENCHMARK(BM_RevealWholeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RevealWholeDocumentDirectOnly)->Unit(benchmark::kMillisecond);
