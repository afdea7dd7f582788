// Loading a 1,000-page Word 97 document (the shared benchmark generator's 20,000 paragraphs of
// formatted text, lists, tables and notes, which LibreOffice turns into ".doc" once per run)
// from disk through the loader: throughput in MB/s. Skips without the generator or LibreOffice.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"

namespace {

constexpr int kParagraphs = 20000;  // about 1,000 pages

// The generated RTF as LibreOffice's Word 97 export; empty when it cannot be made.
const std::filesystem::path& LongDocFile() {
  static const std::filesystem::path file = LongRtfConverted(kParagraphs, "doc:MS Word 97", "doc");
  return file;
}

void BM_LoadLongDocFile(benchmark::State& state) {
  const std::filesystem::path& file = LongDocFile();
  if (file.empty()) {
    state.SkipWithError("the generator or LibreOffice (soffice) is not there to make the document");
    return;
  }
  InstallDocumentLoader();
  platform::TScriptedPrompts noAnswers;
  for (auto _ : state) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = file;
    options.format = TDocFormat::WordBinary;
    if (!doc->Load(options)) {
      state.SkipWithError("the generated document did not load");
      return;
    }
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_LoadLongDocFile)->Unit(benchmark::kMillisecond);

}  // namespace
