// The editing commands on the long document of the shared benchmark generator (20,000
// paragraphs, about 1,000 pages) shown in a document window at page 500: Backspace until the
// window shows the change, and copying 100 pages to the clipboard in every format.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <vector>

#include "base/OptionRecords.h"
#include "bench/BenchApplication.h"
#include "bench/LongRtfFile.h"
#include "commands/ClipboardCommands.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/UndoHistory.h"
#include "editor/DocForm.h"
#include "formats/DocumentLoader.h"

namespace {

constexpr int kParagraphs = 20000;
constexpr int32_t kPage = 499;
constexpr int32_t kCopiedPages = 100;

class TShownLongDocument : public TDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return doc.get(); }
  bool CopyInProgress() const override { return ClipboardCopyInProgress(); }
  TOptionRecords records;
  TPageLayout layout;
  std::unique_ptr<TDoc> doc;
  TDocForm* form = nullptr;
};

// The first paragraph whose first line lies on the page, -1 when none.
int32_t FirstParOnPage(TDoc& doc, int32_t page) {
  const TBox* pageBox = doc.Pages()[static_cast<size_t>(page)];
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    const std::vector<TLine*>& lines = doc.Par(i).Lines();
    if (!lines.empty() && lines.front()->Box && lines.front()->Box->page == pageBox && doc.Par(i).CharCount() > 10) return i;
  }
  return -1;
}

// The long document shown, paginated past the pages used, scrolled to page 500 and active for
// the commands; null when it cannot be made.
std::unique_ptr<TShownLongDocument> ShowLongDocument(benchmark::State& state) {
  EnsureBenchWidgetApplication();
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return nullptr;
  }
  InstallDocumentLoader();
  InstallDocFormFactory();
  InstallOperationMethods();
  auto shown = std::make_unique<TShownLongDocument>();
  SetOptionRecords(&shown->records);
  shown->doc = CreateDocument(&shown->layout);
  TDocOpeningOptions options;
  options.fileName = file;
  options.format = TDocFormat::Rtf;
  if (!shown->doc->Load(options)) {
    state.SkipWithError("the generated file did not load");
    return nullptr;
  }
  TDoc& doc = *shown->doc;
  shown->form = DocFormOf(doc);
  shown->form->Widget()->resize(1000, 700);
  shown->form->Widget()->show();
  QApplication::processEvents();
  Paginate(doc, 0, kPage + kCopiedPages + 2);
  doc.View().SetZoom(100);
  if (static_cast<int32_t>(doc.Pages().size()) <= kPage + kCopiedPages) {
    state.SkipWithError("the document has fewer pages");
    return nullptr;
  }
  doc.View().ScrollToY(doc.Pages()[kPage]->pixelRect.top);
  shown->form->UpdateNow();
  SetDocShellHooks(shown.get());
  CreateCommandManager();
  InstallEditCommands();
  return shown;
}

void Finish() {
  SetDocShellHooks(nullptr);
  SetOptionRecords(nullptr);
}

// Backspace on page 500 until the window shows it; the character is put back outside the timing.
void BM_BackspaceToScreenOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  TDoc& doc = *shown->doc;
  const int32_t par = FirstParOnPage(doc, kPage);
  if (par < 0) {
    state.SkipWithError("no text paragraph on the page");
    return;
  }
  PlaceCaretAt(doc, TextPosAt(par, 5), TPlaceMode::Place);
  shown->form->UpdateNow();
  for (auto _ : state) {
    ExecuteCommand(kCmdBackspace);
    shown->form->UpdateNow();
    state.PauseTiming();
    doc.History().Undo();
    shown->form->UpdateNow();
    state.ResumeTiming();
  }
  Finish();
}
BENCHMARK(BM_BackspaceToScreenOnPage500)->Unit(benchmark::kMicrosecond);

// Copy of pages 500 to 599 in every format a copy offers.
void BM_Copy100PagesFromPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  TDoc& doc = *shown->doc;
  const int32_t first = FirstParOnPage(doc, kPage);
  const int32_t end = FirstParOnPage(doc, kPage + kCopiedPages);
  if (first < 0 || end <= first) {
    state.SkipWithError("the pages hold no text paragraphs");
    return;
  }
  doc.Selection().SetRange(first, 0, end, 0);
  doc.caret = doc.Selection().Current().end;
  for (auto _ : state) benchmark::DoNotOptimize(CopyToClipboard(doc));
  state.counters["paragraphs"] = end - first;
  Finish();
}
BENCHMARK(BM_Copy100PagesFromPage500)->Unit(benchmark::kMillisecond);

}  // namespace
