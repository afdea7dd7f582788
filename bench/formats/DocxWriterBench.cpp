// Saving the shared benchmark generator's 20,000-paragraph document (formatted paragraphs,
// lists, tables and notes, about 1,000 pages) as a DOCX package into a file: throughput in
// MB/s of the file written.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"

namespace {

constexpr int kParagraphs = 20000;

void BM_SaveLongDocumentAsDocx(benchmark::State& state) {
  const std::filesystem::path& rtf = LongRtfFile(kParagraphs);
  if (rtf.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  const std::unique_ptr<TDoc> doc = LoadWindowlessDocument(rtf, TDocFormat::Rtf);
  if (!doc) {
    state.SkipWithError("the generated document did not load");
    return;
  }
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "corvanta-bench-save.docx";
  TDocSavingOptions options;
  options.fileName = out;
  options.format = TDocFormat::Docx;
  options.flags = sfCopy;
  for (auto _ : state) {
    if (!WriteDocument(*doc, options).Ok()) {
      state.SkipWithError("the document could not be saved");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(out)));
  std::filesystem::remove(out);
}
BENCHMARK(BM_SaveLongDocumentAsDocx)->Unit(benchmark::kMillisecond);

}  // namespace
