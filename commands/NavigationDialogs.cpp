/*
 * Holds the installed Go To window and Hyperlink dialog and passes calls on to them. Each sits in
 * a function-local static, created at first use, so the slot registration can reach it during
 * static initialisation. Showing one that is not installed does nothing.
 */
#include "commands/NavigationDialogs.h"

#include "document/model/HeaderFooterEditing.h"
#include "document/model/SelectionQueries.h"
#include "platform/HookSlot.h"

namespace {

TRequiredHookFor<TGoToWindow>& InstalledGoToWindow() {
  static TRequiredHookFor<TGoToWindow> window{"TGoToWindow"};
  return window;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledGoToWindow);

TRequiredHookFor<THyperlinkDialog>& InstalledHyperlinkDialog() {
  static TRequiredHookFor<THyperlinkDialog> dialog{"THyperlinkDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledHyperlinkDialog);

}  // namespace

void SetGoToWindow(TGoToWindow window) { InstalledGoToWindow() = std::move(window); }

bool GoToWindowInstalled() { return static_cast<bool>(InstalledGoToWindow()); }

void ShowGoToWindow(TDoc& doc, std::optional<uint8_t> kind) {
  // Tested before header and footer editing is left, so without a window the user's editing state
  // stays as it was.
  if (!InstalledGoToWindow()) return;
  if (EditedHeaderFooter(doc) != nullptr) LeaveHeaderFooterEditing(doc);
  InstalledGoToWindow()(doc, kind);
}

void SetHyperlinkDialog(THyperlinkDialog dialog) { InstalledHyperlinkDialog() = std::move(dialog); }

bool HyperlinkDialogInstalled() { return static_cast<bool>(InstalledHyperlinkDialog()); }

void ShowHyperlinkDialog(TDoc& doc, int32_t commandId) {
  if (InstalledHyperlinkDialog()) InstalledHyperlinkDialog()(doc, commandId);
}
