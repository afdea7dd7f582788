// Saving the shared benchmark generator's 20,000-paragraph document (formatted paragraphs,
// lists, tables and notes, about 1,000 pages) as a DOCX package into a file: throughput in MB/s of the
// file written.

#include <benchmark/benchmark.h>

#include "bench/LongFileSave.h"

namespace {

void BM_SaveLongDocumentAsDocx(benchmark::State& state) {
  SaveLongDocumentEachIteration(state, 20000, TDocFormat::Docx, ".docx");
}
BENCHMARK(BM_SaveLongDocumentAsDocx)->Unit(benchmark::kMillisecond);

}  // namespace
