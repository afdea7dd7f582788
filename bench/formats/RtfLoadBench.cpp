// Loading a long RTF file (about 10 MB of formatted paragraphs, lists, tables and notes, written
// by the shared benchmark generator) from disk through the loader: throughput in MB/s.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"

namespace {

constexpr int kParagraphs = 44000;  // about 10 MB

// The generated file, made once per run; empty when the generator cannot run.
const std::filesystem::path& LongRtfFile() {
  static const std::filesystem::path file = [] {
    // A worktree outside the project's folder names the generator explicitly.
    const char* named = std::getenv("CORVANTA_LONG_RTF_GENERATOR");
    const std::filesystem::path script = named && *named ? std::filesystem::path(named)
                                                         : std::filesystem::path(CORVANTA_SOURCE_DIR) / ".." / "shared" /
                                                               "bench" / "make-long-rtf.py";
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "corvanta-bench-long.rtf";
    if (!std::filesystem::exists(script)) return std::filesystem::path();
    const std::string command = "python3 '" + script.string() + "' " + std::to_string(kParagraphs) + " '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) return std::filesystem::path();
    return out;
  }();
  return file;
}

void BM_LoadLongRtfFile(benchmark::State& state) {
  const std::filesystem::path& file = LongRtfFile();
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
