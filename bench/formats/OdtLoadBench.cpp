// Loading a 1,000-page ODT document (the shared benchmark generator's 20,000 paragraphs of
// formatted text, lists, tables and notes, which LibreOffice turns into ".odt" once per run)
// from disk through the loader: throughput in MB/s. Skips without the generator or LibreOffice.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"

namespace {

constexpr int kParagraphs = 20000;  // about 1,000 pages

// The generated RTF as LibreOffice's ODT export; empty when it cannot be made.
const std::filesystem::path& LongOdtFile() {
  static const std::filesystem::path file = LongRtfConverted(kParagraphs, "odt", "odt");
  return file;
}

void BM_LoadLongOdtFile(benchmark::State& state) {
  const std::filesystem::path& file = LongOdtFile();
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
    options.format = TDocFormat::Odt;
    if (!doc->Load(options)) {
      state.SkipWithError("the generated document did not load");
      return;
    }
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_LoadLongOdtFile)->Unit(benchmark::kMillisecond);

}  // namespace
