// Loading a 1,000-page Word 97 document (the shared benchmark generator's 20,000 paragraphs of
// formatted text, lists, tables and notes, which LibreOffice turns into ".doc" once per run)
// from disk through the loader: throughput in MB/s. Skips without the generator or LibreOffice.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "formats/DocumentLoader.h"

namespace {

constexpr int kParagraphs = 20000;  // about 1,000 pages

// The generated RTF as LibreOffice's Word 97 export; empty when it cannot be made.
const std::filesystem::path& LongDocFile() {
  static const std::filesystem::path file = LongRtfConverted(kParagraphs, "doc:MS Word 97", "doc");
  return file;
}

void BM_LoadLongDocFile(benchmark::State& state) {
  LoadFileEachIteration(state, LongDocFile(), TDocFormat::WordBinary);
}
BENCHMARK(BM_LoadLongDocFile)->Unit(benchmark::kMillisecond);

}  // namespace
