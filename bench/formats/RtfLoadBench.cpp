// Loading a long RTF file (about 10 MB of formatted paragraphs, lists, tables and notes, written
// by the shared benchmark generator) from disk through the loader: throughput in MB/s and the
// heap the document holds.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "formats/DocumentLoader.h"

namespace {

constexpr int kParagraphs = 44000;  // about 10 MB

void BM_LoadLongRtfFile(benchmark::State& state) {
  LoadFileEachIteration(state, LongRtfFile(kParagraphs), TDocFormat::Rtf);
}
BENCHMARK(BM_LoadLongRtfFile)->Unit(benchmark::kMillisecond);

}  // namespace
