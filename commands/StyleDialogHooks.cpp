#include "commands/StyleDialogHooks.h"

#include <utility>

#include "document/model/Document.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/OperationDispatcher.h"

namespace {

TStyleListDialog& InstalledDialog() {
  static TStyleListDialog dialog;
  return dialog;
}

}  // namespace

TStyleListDialog SetStyleListDialog(TStyleListDialog dialog) { return std::exchange(InstalledDialog(), std::move(dialog)); }

bool StyleListDialogInstalled() { return static_cast<bool>(InstalledDialog()); }

void RunStyleListDialog(TDoc& doc) {
  if (!InstalledDialog()) return;
  std::unique_ptr<TFormatStyleListInfo> info = InstalledDialog()(doc);
  if (!info) return;
  const auto edited = static_cast<int32_t>(info->ChangedNames.size());
  TFormatDocumentStylesArgs args;
  args.info = std::move(info);
  args.editedStyleCount = edited;
  PerformOperation(doc, TOperationKind::FormatDocumentStyles, args);
}
