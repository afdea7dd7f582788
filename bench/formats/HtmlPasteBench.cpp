// Reading clipboard HTML: LibreOffice's web-page export of the long generated document (2000
// paragraphs with lists, tables and notes) given the clipboard header and loaded as a paste
// loads it; throughput in MB/s of HTML read.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/BenchApplication.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/ClipboardHtmlHeader.h"

namespace {

constexpr int kParagraphs = 2000;

void BM_PasteLibreOfficeWebPage(benchmark::State& state) {
  EnsureBenchApplication();
  const std::filesystem::path page = LongRtfConverted(kParagraphs, "html:HTML (StarWriter)", "html");
  if (page.empty()) {
    state.SkipWithError("the generator or LibreOffice (soffice) is not there");
    return;
  }
  std::ifstream in(page, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<uint8_t> clip = platform::WithHtmlClipboardHeader(bytes, {});
  InstallDocumentLoader();
  for (auto _ : state) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    InitOpeningOptionsFromMemory(options, clip.data(), static_cast<int32_t>(clip.size()));
    options.format = TDocFormat::Html;
    if (!doc->Load(options)) state.SkipWithError("the page did not load");
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(clip.size()));
}
BENCHMARK(BM_PasteLibreOfficeWebPage)->Unit(benchmark::kMillisecond);

}  // namespace
