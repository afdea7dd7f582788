// The editing commands on the long document of the shared benchmark generator (20,000
// paragraphs, about 1,000 pages) shown in a document window at page 500: Backspace until the
// window shows the change, and copying 100 pages to the clipboard in every format.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ShownLongDocument.h"
#include "commands/ClipboardCommands.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocShell.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr int32_t kCopiedPages = 100;

// The shown document as the active one, for the commands.
class TActiveLongDocument : public TNullDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return shown ? shown->doc.get() : nullptr; }
  bool CopyInProgress() const override { return ClipboardCopyInProgress(); }
  std::unique_ptr<TShownLongDocument> shown;
};

// The long document shown at page 500, laid out past the copied pages and active for the
// commands; null when it cannot be made.
std::unique_ptr<TActiveLongDocument> ShowActiveLongDocument(benchmark::State& state) {
  auto active = std::make_unique<TActiveLongDocument>();
  active->shown = ShowLongDocument(state, kPage + kCopiedPages);
  if (!active->shown) return nullptr;
  InstallOperationMethods();
  SetDocShellHooks(active.get());
  CreateCommandManager();
  InstallEditCommands();
  return active;
}

void Finish() {
  SetDocShellHooks(nullptr);
  SetOptionRecords(nullptr);
}

// Backspace on page 500 until the window shows it; the character is put back outside the timing.
void BM_BackspaceToScreenOnPage500(benchmark::State& state) {
  std::unique_ptr<TActiveLongDocument> active = ShowActiveLongDocument(state);
  if (!active) return;
  TShownLongDocument* shown = active->shown.get();
  TDoc& doc = *shown->doc;
  const int32_t par = TextParagraphOnPage(doc, kPage);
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
  std::unique_ptr<TActiveLongDocument> active = ShowActiveLongDocument(state);
  if (!active) return;
  TShownLongDocument* shown = active->shown.get();
  TDoc& doc = *shown->doc;
  const int32_t first = TextParagraphOnPage(doc, kPage);
  const int32_t end = TextParagraphOnPage(doc, kPage + kCopiedPages);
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
