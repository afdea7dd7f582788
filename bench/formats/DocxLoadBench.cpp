// Loading a 1,000-page DOCX document (the shared benchmark generator's 20,000 paragraphs of
// formatted text, lists, tables and notes, which LibreOffice turns into ".docx" once per run)
// from disk through the loader, and beside it LibreOffice's own headless load of the same file
// (opened and written out as plain text, its profile made beforehand): the aim is ours at least
// ten times faster. Skips without the generator or LibreOffice.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "formats/DocumentLoader.h"
#include "platform/ProcessStart.h"

namespace {

constexpr int kParagraphs = 20000;  // about 1,000 pages

// The generated RTF as LibreOffice's DOCX export; empty when it cannot be made.
const std::filesystem::path& LongDocxFile() {
  static const std::filesystem::path file = LongRtfConverted(kParagraphs, "docx:MS Word 2007 XML", "docx");
  return file;
}

void BM_LoadLongDocxFile(benchmark::State& state) {
  LoadFileEachIteration(state, LongDocxFile(), TDocFormat::Docx);
}
// Several loads, so that the first one's page faults and empty pools do not decide the figure.
BENCHMARK(BM_LoadLongDocxFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// LibreOffice started for each load, as a user's conversion starts it.
void BM_LibreOfficeLoadLongDocxFile(benchmark::State& state) {
  const std::filesystem::path& file = LongDocxFile();
  const std::filesystem::path soffice = platform::FindOnSearchPath("soffice");
  if (file.empty() || soffice.empty()) {
    state.SkipWithError("the generator or LibreOffice (soffice) is not there");
    return;
  }
  const std::filesystem::path folder = file.parent_path();
  const std::filesystem::path out = folder / "txt";
  const std::string command =
      SofficeCommand(soffice, folder, "--convert-to 'txt:Text (encoded):UTF8' --outdir '" + out.string() + "' '" + file.string() + "'");
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("LibreOffice did not load the document");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_LibreOfficeLoadLongDocxFile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
