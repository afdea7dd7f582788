/*
 * Holds the dialogs and page commands that another layer installs, and runs them on request. Each
 * slot is a function static registered with the hook registry. What the style list dialog returns
 * goes through RunDocumentStylesOperation to the document as a single operation.
 */
#include "commands/StyleDialogHooks.h"

#include <utility>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/HookSlot.h"

namespace {

// Being a function static, the slot is built on first use, so the order in which source files are
// initialized doesn't matter.
TRequiredHookFor<TStyleListDialog>& InstalledDialog() {
  static TRequiredHookFor<TStyleListDialog> dialog{"TStyleListDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledDialog);

TRequiredHookFor<TStyleNameDialog>& InstalledNameDialog() {
  static TRequiredHookFor<TStyleNameDialog> dialog{"TStyleNameDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledNameDialog);

TStylePageCommands& InstalledPageCommands() {
  static TStylePageCommands commands;
  return commands;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledPageCommands);

}  // namespace

TStyleListDialog SetStyleListDialog(TStyleListDialog dialog) { return InstalledDialog().Install(std::move(dialog)); }

bool StyleListDialogInstalled() { return static_cast<bool>(InstalledDialog()); }

void RunStyleListDialog(TDoc& doc) {
  if (!InstalledDialog()) return;
  std::unique_ptr<TFormatStyleListInfo> info = InstalledDialog()(doc);
  // A null result means the dialog was cancelled, and the document isn't touched.
  if (info) RunDocumentStylesOperation(doc, std::move(info));
}

void SetStyleNameDialog(TStyleNameDialog dialog) { InstalledNameDialog() = std::move(dialog); }

bool StyleNameDialogInstalled() { return static_cast<bool>(InstalledNameDialog()); }

bool AskStyleNameOf(const TStyleList& styles, std::u16string& name) {
  // The dialog is called only when one is installed; otherwise the result is false.
  return InstalledNameDialog() && InstalledNameDialog()(styles, name);
}

void RunDocumentStylesOperation(TDoc& doc, std::unique_ptr<TFormatStyleListInfo> info) {
  // Counted before the move below, which leaves info null.
  const auto edited = static_cast<int32_t>(info->ChangedNames.size());
  TFormatDocumentStylesArgs args;
  args.info = std::move(info);
  args.editedStyleCount = edited;
  PerformOperation(doc, TOperationKind::FormatDocumentStyles, args);
}

bool StyleViewFlag(uint32_t bit) { return (ViewOptions().flags & bit) != 0; }

void SetStyleViewFlag(uint32_t bit, bool on) {
  uint32_t& flags = ViewOptions().flags;
  // Changes this bit alone: clearing 0x100000 in 0x300000 leaves 0x200000.
  flags = on ? flags | bit : flags & ~bit;
}

void SetStylePageCommands(TStylePageCommands commands) { InstalledPageCommands() = std::move(commands); }

const TStylePageCommands& StylePageCommands() { return InstalledPageCommands(); }
