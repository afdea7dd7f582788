// Refreshing every command bar of the tool band (each item's enabled and checked state, the undo
// hints and the combo boxes), as each interface refresh does, with the long document shown and a
// selection at page 500.

#include <benchmark/benchmark.h>

#include "bench/ShownLongDocument.h"
#include "commands/Command.h"
#include "commands/CommandBarBinding.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "controls/CommandBarBand.h"
#include "document/model/DocShell.h"

namespace {

class TBenchShell : public TNullDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return doc; }
  TDoc* doc = nullptr;
};

void BM_UpdateAllCommandBars(benchmark::State& state) {
  const std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  TDoc& doc = *shown->doc;
  const int32_t par = TextParagraphOnPage(doc, kPage);
  if (par < 0) {
    state.SkipWithError("no text paragraph on the page");
    return;
  }
  doc.Selection().SetRange(par, 0, par, doc.Par(par).CharCount() - 1);
  doc.caret = doc.Selection().Current().end;
  TBenchShell shell;
  shell.doc = &doc;
  TDocShellHooks* previous = SetDocShellHooks(&shell);
  CreateCommandManager();
  InstallFileCommands();
  InstallFontCommands();
  InstallEditCommands();
  InstallCommandBarBinding();

  TCommandBarBand band;
  band.Build();
  band.Fill();
  band.resize(4000, band.Thickness());
  band.VisibleBars = 0x7FFFFFFF;  // every bar, the context bars included
  band.Arrange(false);
  for (auto _ : state) {
    PushCommandTargetDoc(&doc);
    band.UpdateBars();
    PopCommandTargetDoc();
  }
  SetDocShellHooks(previous);
}
BENCHMARK(BM_UpdateAllCommandBars)->Unit(benchmark::kMillisecond);

}  // namespace
