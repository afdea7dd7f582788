/*
 * Carries out the view commands by passing them to the main window, its band, the document forms
 * and the option tables. The main window may not exist, so methods that reach into it test for
 * that and then do nothing or give a neutral answer. Changes to bars end in a request to refresh
 * the interface. The two free functions at the end walk the dispatched documents, one updating
 * windows over the existing layout, the other throwing the layout away first, and each asks for a
 * single refresh after its loop.
 */
#include "shell/ViewCommandServices.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <algorithm>

#include "base/ProgramOptions.h"
#include "commands/ZoomCommands.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarBand.h"
#include "controls/CommandBarHooks.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionQueries.h"
#include "editor/DocForm.h"
#include "platform/ui/MdiArea.h"
#include "controls/InterfaceColors.h"
#include "panels/ControlBoardSet.h"
#include "panels/HeadingsPage.h"
#include "shell/ColorModes.h"
#include "shell/DocDispatcher.h"
#include "shell/FullScreen.h"
#include "shell/InterfaceRefresh.h"
#include "shell/DocBar.h"
#include "shell/DocPreviewForm.h"
#include "shell/MainForm.h"

namespace {

// Null without a main window, so callers test the result before using it.
TCommandBarBand* Band() { return MainForm() ? &MainForm()->CommandBand() : nullptr; }

}  // namespace

bool TViewCommandServices::IsFullScreen() const { return FullScreen().IsOn(); }

void TViewCommandServices::ToggleFullScreen() {
  if (MainForm()) FullScreen().Toggle(*MainForm());
}

// The refresh is requested even without a main window; only the arranging depends on one.
void TViewCommandServices::ArrangeBars() {
  if (MainForm()) MainForm()->ArrangeFrameNow();
  InvalidateUserInterface();
}

bool TViewCommandServices::ToolBandVisible() const { return Band() != nullptr && Band()->isVisible(); }

void TViewCommandServices::HideToolBand() {
  if (Band()) Band()->hide();
}

void TViewCommandServices::ApplyToolbarSettings() {
  // The bars are filled again for the style at the next refresh.
  ArrangeBars();
}

// False means the command was not activated: there is no band, the band is hidden without
// auto-hiding, or the band itself refused the id.
bool TViewCommandServices::ActivateBandCommand(int32_t id) {
  TCommandBarBand* band = Band();
  if (band == nullptr) return false;
  // A hidden band drops nothing down unless it only hides itself until wanted.
  if (!band->isVisible() && !CommandBarHooks().BandsAutoHiding()) return false;
  return band->ActivateCommand(id);
}

// Looks on each bar and then on its extension bar, so a command moved there still counts. Unlike
// activation, this ignores whether the band is visible. The bar list may hold null entries.
bool TViewCommandServices::BandHasCommand(int32_t id) const {
  const TCommandBarBand* band = Band();
  if (band == nullptr) return false;
  for (const TCommandBar* bar : band->Bars) {
    if (bar == nullptr) continue;
    if (bar->FindItem(id) != nullptr) return true;
    if (bar->ExtensionBar() != nullptr && bar->ExtensionBar()->FindItem(id) != nullptr) return true;
  }
  return false;
}

// A stored 0 or negative value still gives one row, while 3 gives three.
int TViewCommandServices::DocumentBarRows() const { return std::max<int>(1, ViewOptions().documentBar[2]); }

void TViewCommandServices::RebuildDocumentBar() {
  if (!MainForm()) return;
  MainForm()->DocBar().RequestRebuild();
  MainForm()->DocBar().RequestActiveInView();
}

// Without a main window or an active child the answer is true, the same as for a maximized window.
bool TViewCommandServices::ActiveWindowMaximized() const {
  if (!MainForm()) return true;
  const platform::ui::TMdiArea& area = MainForm()->MdiArea();
  const QWidget* active = area.ActiveChild();
  return active == nullptr || area.State(active) == platform::ui::TMdiChildState::Maximized;
}

void TViewCommandServices::FocusActiveDocumentWindow() {
  const TDoc* doc = ActiveDocument();
  // A document can be without a form, so both the document and its form are tested before the
  // focus moves.
  TDocForm* form = doc != nullptr ? DocFormOf(*doc) : nullptr;
  if (form == nullptr) return;
  // A pop-up that took the activation (the colour palette) leaves no window active when it hides.
  if (QApplication::activeWindow() == nullptr) form->Widget()->window()->activateWindow();
  form->Widget()->setFocus();
}

void TViewCommandServices::ShowDocumentPreview(const TMemory& bytes, TDocFormat format,
                                               const std::function<void(TDoc&)>& prepare) {
  if (MainForm()) ShowDocumentPreviewPopup(bytes, format, prepare, MainForm()->Window());
}

// The frame is arranged first, so the boards are rearranged within its new layout and refreshed
// last.
void TViewCommandServices::RefreshControlBoards() {
  if (!MainForm()) return;
  MainForm()->ArrangeFrameNow();
  MainForm()->ControlBoards().Rearrange();
  MainForm()->ControlBoards().Refresh();
}

TDocMap* TViewCommandServices::DocumentMap() const { return ShownDocumentMap(); }

TColorModeChoice TViewCommandServices::ColorMode() const { return CurrentColorModeChoice(); }

void TViewCommandServices::SetColorMode(const TColorModeChoice& choice) { SetColorModeChoice(choice); }

platform::TSystemColorScheme TViewCommandServices::SystemColorScheme() const { return DesktopColorScheme(); }

// Each colour mode has its own main colour; this is the one of the chosen mode.
uint32_t TViewCommandServices::MainColor() const {
  const TColorSchemeOptions& options = ColorSchemeOptions();
  return options.modes[static_cast<size_t>(options.choice.mode)].mainColor;
}

void TViewCommandServices::SetMainColor(uint32_t color) {
  TColorSchemeOptions& options = ColorSchemeOptions();
  // Just the low 24 bits are stored, so 0xFF102030 is kept as 0x102030. The other modes keep their
  // colours.
  options.modes[static_cast<size_t>(options.choice.mode)].mainColor = color & 0xFFFFFF;
  SetInterfaceColors(BarColorsFor(color));
}

void RefreshAllDocumentWindows() {
  for (TDoc* doc : DispatchedDocuments()) {
    TDocForm* form = DocFormOf(*doc);
    if (form == nullptr) continue;
    // Minimized windows are passed over, as are documents without a form.
    if (MainForm() && MainForm()->MdiArea().State(form->Widget()) == platform::ui::TMdiChildState::Minimized) continue;
    form->UpdateLayout();
    form->UpdateRulers();
    form->UpdateCaret();
  }
  InvalidateUserInterface();
}

// Works on documents without a form too: their layout is rebuilt and only the window updates are
// skipped.
void RelayoutAllDocuments() {
  for (TDoc* doc : DispatchedDocuments()) {
    // The edited header or footer's boxes go with the pages.
    if (EditedHeaderFooter(*doc) != nullptr) LeaveHeaderFooterEditing(*doc);
    // The order matters: old lines and pages are dropped before the caret is located, so its place
    // comes from the new layout and not from stale lines. The form is updated last, when the
    // layout is ready.
    TLayoutServices& layout = doc->Layout();
    layout.ClearAllParLines(*doc);
    layout.ClearPages(*doc);
    layout.LocatePosition(*doc, doc->caret);
    layout.SetCaretPos(*doc, doc->caret, 0);
    layout.Paint(*doc, nullptr);
    if (TDocForm* form = DocFormOf(*doc)) {
      form->UpdateLayout();
      form->UpdateCaret();
    }
  }
  InvalidateUserInterface();
}
