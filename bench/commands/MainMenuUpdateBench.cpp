// Updating the whole main menu (every item's enabled, checked, visible and computed caption, then
// the accelerators), as the idle refresh does, with the long document shown and a selection at
// page 500.

#include <benchmark/benchmark.h>

#include <QMenu>
#include <QMenuBar>

#include "base/ResourceMenus.h"
#include "bench/ShownLongDocument.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "document/model/DocShell.h"

namespace {

class TBenchShell : public TNullDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return doc; }
  TDoc* doc = nullptr;
};

void BM_UpdateMainMenu(benchmark::State& state) {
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

  QMenu items;
  LoadMenuResource(&items, "MAIN");
  QMenuBar bar;
  bar.addActions(items.actions());
  BindMenu(&bar, TMenuPlace::MainMenu);
  for (auto _ : state) {
    // The refresh pushes the active document as the target for the whole update.
    PushCommandTargetDoc(&doc);
    UpdateMenu(&bar);
    PopCommandTargetDoc();
  }
  SetDocShellHooks(previous);
}
BENCHMARK(BM_UpdateMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
