// Loading a 1,000-page ODT document (the shared benchmark generator's 20,000 paragraphs of
// formatted text, lists, tables and notes, which LibreOffice turns into ".odt" once per run)
// from disk through the loader: throughput in MB/s. Skips without the generator or LibreOffice.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "formats/DocumentLoader.h"

namespace {

constexpr int kParagraphs = 20000;  // about 1,000 pages

// The generated RTF as LibreOffice's ODT export; empty when it cannot be made.
const std::filesystem::path& LongOdtFile() {
  static const std::filesystem::path file = LongRtfConverted(kParagraphs, "odt", "odt");
  return file;
}

void BM_LoadLongOdtFile(benchmark::State& state) {
  LoadFileEachIteration(state, LongOdtFile(), TDocFormat::Odt);
}
BENCHMARK(BM_LoadLongOdtFile)->Unit(benchmark::kMillisecond);

}  // namespace
