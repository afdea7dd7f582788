#include "commands/StyleDialogHooks.h"

#include <utility>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/OperationDispatcher.h"

namespace {

TStyleListDialog& InstalledDialog() {
  static TStyleListDialog dialog;
  return dialog;
}

TStylePageCommands& InstalledPageCommands() {
  static TStylePageCommands commands;
  return commands;
}

}  // namespace

TStyleListDialog SetStyleListDialog(TStyleListDialog dialog) { return std::exchange(InstalledDialog(), std::move(dialog)); }

bool StyleListDialogInstalled() { return static_cast<bool>(InstalledDialog()); }

void RunStyleListDialog(TDoc& doc) {
  if (!InstalledDialog()) return;
  std::unique_ptr<TFormatStyleListInfo> info = InstalledDialog()(doc);
  if (info) RunDocumentStylesOperation(doc, std::move(info));
}

void RunDocumentStylesOperation(TDoc& doc, std::unique_ptr<TFormatStyleListInfo> info) {
  const auto edited = static_cast<int32_t>(info->ChangedNames.size());
  TFormatDocumentStylesArgs args;
  args.info = std::move(info);
  args.editedStyleCount = edited;
  PerformOperation(doc, TOperationKind::FormatDocumentStyles, args);
}

bool StyleViewFlag(uint32_t bit) { return (ViewOptions().flags & bit) != 0; }

void SetStyleViewFlag(uint32_t bit, bool on) {
  uint32_t& flags = ViewOptions().flags;
  flags = on ? flags | bit : flags & ~bit;
}

void SetStylePageCommands(TStylePageCommands commands) { InstalledPageCommands() = std::move(commands); }

const TStylePageCommands& StylePageCommands() { return InstalledPageCommands(); }
