#include "commands/TableCommands.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "document/model/Document.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TypingMarks.h"

namespace {

class TTableVarCommandRange final : public TCommandRange {
 public:
  void Execute(int32_t id, const void* parameter) override { ExecuteTableVarCommand(id, parameter); }
};

}  // namespace

void ShadeSelectedCells(TDoc& doc, uint32_t color) {
  TFormatRowsInfo info;
  for (const int32_t cellStart : GetSelectedCellStarts(doc)) {
    if (!IsTablePar(doc, cellStart) || IsRowEnd(doc, cellStart)) continue;
    TTableRow* row = RowProps(doc, cellStart);
    const int32_t column = CellColumn(doc, cellStart);
    if (!row || column < 0 || column >= std::min(row->format.cellCount, kMaxTableCells)) continue;
    auto found = std::ranges::find(info.Rows, row);
    if (found == info.Rows.end()) {
      if (info.Rows.empty()) info.Par = cellStart;
      info.Rows.push_back(row);
      info.NewRows.push_back(row->format);
      found = std::prev(info.Rows.end());
    }
    info.NewRows[static_cast<size_t>(found - info.Rows.begin())].cells[static_cast<size_t>(column)].shading = color;
  }
  if (info.Rows.empty()) return;
  (void)PerformOperation(doc, TOperationKind::FormatRows, TFormatRowsArgs{.info = &info});
}

void ExecuteTableVarCommand(int32_t id, const void* parameter) {
  TDoc* doc = CommandTargetDoc();
  if (!doc || !parameter || id != kCommandCellShading) return;
  EndMultiSelectionTyping(*doc);
  ShadeSelectedCells(*doc, *static_cast<const uint32_t*>(parameter));
}

void InstallTableCommands() {
  static TTableVarCommandRange range;
  SetCommandRange(TCommandRangeKind::TableVar, &range);
}
