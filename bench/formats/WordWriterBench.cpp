// Saving the shared benchmark generator's 20,000-paragraph document (formatted paragraphs,
// lists, tables and notes, about 1,000 pages) as a Word 97-2003 file: throughput in MB/s of the
// file written.

#include <benchmark/benchmark.h>

#include "bench/LongFileSave.h"

namespace {

void BM_SaveLongDocumentAsWord(benchmark::State& state) {
  SaveLongDocumentEachIteration(state, 20000, TDocFormat::WordBinary, ".doc");
}
BENCHMARK(BM_SaveLongDocumentAsWord)->Unit(benchmark::kMillisecond);

}  // namespace
