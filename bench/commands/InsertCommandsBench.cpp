// Enter pressed on page 500 of the long document of the shared benchmark generator, through the
// insertion command, until the window shows the new paragraph.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ShownLongDocument.h"
#include "commands/InsertCommands.h"
#include "commands/SpecialCharacters.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocShell.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/UndoHistory.h"
#include "proofing/AutoCorrectTyping.h"

namespace {

class TBenchShell : public TNullDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return doc; }
  TDoc* doc = nullptr;
};

// The paragraph is put back outside the timing.
void BM_EnterToScreenOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  InstallOperationMethods();
  InstallAutoCorrectMethods();
  TDoc& doc = *shown->doc;
  TBenchShell shell;
  shell.doc = &doc;
  TDocShellHooks* previous = SetDocShellHooks(&shell);
  const int32_t par = TextParagraphOnPage(doc, kPage);
  if (par < 0) {
    state.SkipWithError("no text paragraph on the page");
    SetDocShellHooks(previous);
    return;
  }
  PlaceCaretAt(doc, TextPosAt(par, 5), TPlaceMode::Place);
  shown->form->UpdateNow();
  for (auto _ : state) {
    ExecuteInsertCommand(kCommandParagraphMark);
    shown->form->UpdateNow();
    state.PauseTiming();
    doc.History().Undo();
    shown->form->UpdateNow();
    state.ResumeTiming();
  }
  SetDocShellHooks(previous);
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_EnterToScreenOnPage500)->Unit(benchmark::kMicrosecond);

}  // namespace
