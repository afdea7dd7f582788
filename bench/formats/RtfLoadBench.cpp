// Loading a long RTF file (about 10 MB of formatted paragraphs, lists, tables and notes, written
// by the shared benchmark generator) from disk through the loader: throughput in MB/s.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"

namespace {

constexpr int kParagraphs = 44000;  // about 10 MB

void BM_LoadLongRtfFile(benchmark::State& state) {
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  InstallDocumentLoader();
  for (auto _ : state) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = file;
    options.format = TDocFormat::Rtf;
    if (!doc->Load(options)) {
      state.SkipWithError("the generated file did not load");
      return;
    }
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_LoadLongRtfFile)->Unit(benchmark::kMillisecond);

}  // namespace
