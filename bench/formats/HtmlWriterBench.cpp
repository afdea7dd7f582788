// Writing the long generated document (2000 paragraphs with lists, tables and notes) as a web
// page into memory: throughput in MB/s of HTML written.

#include <benchmark/benchmark.h>

#include <memory>

#include "base/Memory.h"
#include "bench/BenchApplication.h"
#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"

namespace {

constexpr int kParagraphs = 2000;

void BM_WriteWebPageIntoMemory(benchmark::State& state) {
  EnsureBenchApplication();
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  const std::unique_ptr<TDoc> doc = LoadWindowlessDocument(file, TDocFormat::Rtf);
  if (!doc) {
    state.SkipWithError("the generated file did not load");
    return;
  }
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
