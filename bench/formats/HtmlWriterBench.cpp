// Writing the long generated document (2000 paragraphs with lists, tables and notes) as a web
// page into memory: throughput in MB/s of HTML written.

#include <benchmark/benchmark.h>

#include <memory>

#include "base/Memory.h"
#include "bench/BenchApplication.h"
#include "bench/LongFileLoad.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"

namespace {

constexpr int kParagraphs = 2000;

void BM_WriteWebPageIntoMemory(benchmark::State& state) {
  const std::unique_ptr<TDoc> doc = LoadLongRtfDocumentOrSkip(state, kParagraphs);
  if (!doc) return;
  TMemory target;
  TDocSavingOptions options;
  options.format = TDocFormat::Html;
  options.flags = sfHtml;
  options.target = &target;
  for (auto _ : state) {
    if (!WriteDocument(*doc, options).Ok()) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(target.Data());
  }
  state.SetBytesProcessed(state.iterations() * target.Length());
}
BENCHMARK(BM_WriteWebPageIntoMemory)->Unit(benchmark::kMillisecond);

}  // namespace
