// Loading a 1,000-page DOCX document (the shared benchmark generator's 20,000 paragraphs of
// formatted text, lists, tables and notes, which LibreOffice turns into ".docx" once per run)
// from disk through the loader, and beside it LibreOffice's own headless load of the same file
// (opened and written out as plain text, its profile made beforehand): the aim is ours at least
// ten times faster. Skips without the generator or LibreOffice.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"

namespace {

constexpr int kParagraphs = 20000;  // about 1,000 pages

std::filesystem::path BenchFolder() { return std::filesystem::temp_directory_path() / "corvanta-bench-long-docx"; }

std::string SofficeCommand(const std::filesystem::path& soffice, const std::string& arguments) {
  return "'" + soffice.string() + "' -env:UserInstallation=file://" + (BenchFolder() / "profile").string() + " --headless " +
         arguments + " >/dev/null 2>&1";
}

// The generated RTF as LibreOffice's DOCX export; empty when it cannot be made.
const std::filesystem::path& LongDocxFile() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path& rtf = LongRtfFile(kParagraphs);
    const std::filesystem::path soffice = platform::FindOnSearchPath("soffice");
    if (rtf.empty() || soffice.empty()) return std::filesystem::path();
    std::filesystem::path docx = BenchFolder() / (rtf.stem().string() + ".docx");
    if (std::filesystem::exists(docx)) return docx;
    const std::string command = SofficeCommand(
        soffice, "--convert-to 'docx:MS Word 2007 XML' --outdir '" + BenchFolder().string() + "' '" + rtf.string() + "'");
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(docx)) docx.clear();
    return docx;
  }();
  return file;
}

void BM_LoadLongDocxFile(benchmark::State& state) {
  const std::filesystem::path& file = LongDocxFile();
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
    options.format = TDocFormat::Docx;
    if (!doc->Load(options)) {
      state.SkipWithError("the generated document did not load");
      return;
    }
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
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
  const std::filesystem::path out = BenchFolder() / "txt";
  const std::string command =
      SofficeCommand(soffice, "--convert-to 'txt:Text (encoded):UTF8' --outdir '" + out.string() + "' '" + file.string() + "'");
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
