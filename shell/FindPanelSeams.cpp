/*
 * Lets the find page of the control board stand in for the find dialog when the user's view
 * options ask for it. InstallFindPanelSeams connects both directions: the shower opens the page on
 * request, and the hooks tell the documents' side about the page's results and highlights. It has
 * to run before either takes effect.
 */
#include "shell/FindPanelSeams.h"

#include <algorithm>
#include <vector>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/ViewCommands.h"
#include "document/model/ControlBoardHooks.h"
#include "panels/ControlBoard.h"
#include "panels/ControlBoardSet.h"
#include "panels/FindPanel.h"
#include "panels/FindReplaceForm.h"
#include "panels/FindReplaceModel.h"
#include "panels/FindResults.h"
#include "shell/MainForm.h"

namespace {

// The page's bit in both hiddenPages and secondBoardPages.
uint32_t PageBit() { return 1u << kFindPage; }

// Documents that change lose their results on the find page, which searches them again. The
// page highlights the matches of the documents it searches while it shows and works.
class TFindPageHooks final : public TControlBoardHooks {
 public:
  bool FindPageExists() const override { return FindPanel() != nullptr; }
  void RefreshFindHighlights(TDoc& doc) override { DropFindResults(doc); }
  bool HighlightsMatchesOf(TDoc& doc) const override {
    TFindPanel* panel = FindPanel();
    // While the floating window shows, the page stands aside.
    if (!panel || !panel->isVisible() || panel->Model().Window().State().windowVisible) return false;
    const std::vector<TDoc*> scope = panel->Model().ScopeDocuments();
    return std::find(scope.begin(), scope.end(), &doc) != scope.end();
  }
};

}  // namespace

bool FindPanelReplacesDialog() { return (ViewOptions().flags & kViewFlagFindInControlBoard) != 0; }

void SetFindPanelReplacesDialog(bool on) {
  uint32_t& flags = ViewOptions().flags;
  flags = on ? flags | kViewFlagFindInControlBoard : flags & ~kViewFlagFindInControlBoard;
}

// False means the page was not brought up with the focus, so the caller can fall back on the
// dialog.
bool ShowFindPanelInstead(TFindPage page) {
  const TViewOptions& view = ViewOptions();
  if (!FindPanelReplacesDialog() || (view.hiddenPages & PageBit()) != 0 || !MainForm()) return false;
  if (!CommandManager().IsEnabled(kCommandControlBoard)) return false;
  // The board is shown first, since a page on a hidden board would not be seen.
  if (!view.controlBoardShown) ExecuteCommand(kCommandControlBoard);
  TControlBoard* board = MainForm()->ControlBoards().Board((ViewOptions().secondBoardPages & PageBit()) != 0 ? 1 : 0);
  if (!board) return false;
  board->ShowPage(kFindPage);
  TFindPanel* panel = FindPanel();
  if (!panel) return false;
  panel->TakeFocus(page == TFindPage::Replace);
  return true;
}

void InstallFindPanelSeams() {
  SetFindPanelShower(ShowFindPanelInstead);
  // Static because the hooks are installed by address and used after this function returns.
  static TFindPageHooks hooks;
  SetControlBoardHooks(&hooks);
}
