// Writing the long generated document (2000 paragraphs with lists, tables and notes) as an EPUB
// book under the chapter size rule: throughput in MB/s of chapter files written.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchApplication.h"
#include "bench/LongFileLoad.h"
#include "document/model/Document.h"
#include "formats/epub/EpubPackage.h"

namespace {

constexpr int kParagraphs = 2000;

void BM_WriteEpubBook(benchmark::State& state) {
  const std::unique_ptr<TDoc> doc = LoadLongRtfDocumentOrSkip(state, kParagraphs);
  if (!doc) return;
  TSaveDocAsEbook_Options options;
  options.title = u"Long";
  const std::filesystem::path book = std::filesystem::temp_directory_path() / "corvanta-bench-long.epub";
  int64_t bytes = 0;
  for (auto _ : state) {
    const TEpubResult result = WriteEpubWithSizeRule(*doc, options, {}, book, true);
    bytes += result.totalSize;
  }
  state.SetBytesProcessed(bytes);
  std::error_code error;
  std::filesystem::remove(book, error);
}
BENCHMARK(BM_WriteEpubBook)->Unit(benchmark::kMillisecond);

}  // namespace
