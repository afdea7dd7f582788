// Printing 100 pages of the shared generator's long document (20,000 paragraphs) to the
// recording print device at 600 dots per inch: the whole job from the print list to the last
// sheet, each page laid out at the printer's resolution and painted into a sheet bitmap.
// Reported as pages per second.

#include <benchmark/benchmark.h>

#include <climits>
#include <memory>

#include "base/OptionRecords.h"
#include "bench/BenchApplication.h"
#include "bench/LongRtfFile.h"
#include "dialogs/print/PrintJob.h"
#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/Printer.h"

namespace {

constexpr int kParagraphs = 20000;
constexpr int32_t kPrintedPages = 100;
constexpr int32_t kDotsPerInch = 600;

class TBenchHost : public TPrintJobHost {
 public:
  std::unique_ptr<platform::TPrintDevice> ExecutePrintDialog(TDoc&, int32_t, TPrintChoices& choices) override {
    choices = TPrintChoices{};
    choices.ranges = {{0, kPrintedPages - 1}};
    return std::make_unique<platform::TRecordingPrintDevice>(kDotsPerInch);
  }
  bool AskTurnPaperOver(const std::string&, int32_t, int32_t, const TDuplexSettings&) override { return true; }
  void OfferEnvelopes(TDoc&, int32_t) override {}
  void FlipWhiteSpace() override {}
};

void BM_PrintHundredPagesAt600Dpi(benchmark::State& state) {
  EnsureBenchWidgetApplication();
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  InstallDocumentLoader();
  TOptionRecords records;
  TOptionRecords* previous = SetOptionRecords(&records);
  TPageLayout layout;
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
  TDocOpeningOptions options;
  options.fileName = file;
  options.format = TDocFormat::Rtf;
  if (!doc->Load(options)) {
    state.SkipWithError("the generated file did not load");
    SetOptionRecords(previous);
    return;
  }
  TBenchHost host;
  for (auto _ : state) {
    const TPrintOutcome outcome = PrintDocument(*doc, host);
    if (outcome != TPrintOutcome::Printed) state.SkipWithError("the job did not print");
  }
  state.counters["pages/s"] =
      benchmark::Counter(static_cast<double>(kPrintedPages), benchmark::Counter::kIsIterationInvariantRate);
  doc.reset();
  SetOptionRecords(previous);
}
BENCHMARK(BM_PrintHundredPagesAt600Dpi)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
