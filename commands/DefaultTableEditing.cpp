#include "commands/DefaultTableEditing.h"

#include <filesystem>
#include <system_error>

#include "base/MessageBox.h"
#include "commands/FileCommandHooks.h"
#include "commands/TableCommandHooks.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kDefaultTableSide = 10;
constexpr char kMsgDefaultTableUse[] =
    "Use the \"Table | Table Properties...\" menu command to specify the desired default properties (borders, "
    "margins, align, shading, etc) for new tables.\r\rChoose the \"File | Save\" menu command to save changes to "
    "the default table properties.";
constexpr char kMsgRestoreDefaultTable[] =
    "Do you want to revert to the built-in default properties for new tables?";
constexpr char kMsgDiscardDefaultTableChanges[] =
    "The default table document is open and has unsaved changes. Reverting to the built-in default properties "
    "closes it and discards them.";
constexpr char kMsgDefaultTableNotDeleted[] = "The default table file could not be deleted:\r\r%s";

bool SamePath(const fs::path& a, const fs::path& b) {
  if (a.empty()) return false;
  std::error_code error;
  return fs::equivalent(a, b, error) || a.lexically_normal() == b.lexically_normal();
}

TDoc* OpenCopyOf(const fs::path& path) {
  for (TDoc* open : OpenDocuments())
    if (SamePath(open->fileName, path)) return open;
  return nullptr;
}

TDoc* OpenDefaultTableDocument(const fs::path& path) {
  if (TDoc* open = OpenCopyOf(path)) return open;
  std::error_code error;
  if (fs::is_regular_file(path, error)) return TableCommandHooks().OpenDocument(path);
  TDoc* made = TableCommandHooks().NewDocument();
  if (!made) return nullptr;
  made->fileName = path;
  made->saveState.isNew = false;
  TableCommandHooks().DocumentNamesChanged();
  return made;
}

int32_t FirstTablePar(const TDoc& doc) {
  for (int32_t par = 0; par < doc.ParCount(); ++par)
    if (IsTablePar(doc, par)) return par;
  return -1;
}

}  // namespace

bool IsDefaultTableDocument(const TDoc& doc) { return SamePath(doc.fileName, DefaultTablePath()); }

void EditDefaultTable() {
  TDoc* doc = OpenDefaultTableDocument(DefaultTablePath());
  if (!doc) return;
  TableCommandHooks().ActivateDocument(*doc);
  if (FirstTablePar(*doc) < 0) {
    doc->caret = TextPosAt(0, 0);
    doc->Selection().Clear();
    PerformOperation(*doc, TOperationKind::InsertTable,
                     TInsertTableArgs{.rows = kDefaultTableSide, .columns = kDefaultTableSide, .rowFormats = nullptr});
  }
  if (const int32_t first = FirstTablePar(*doc); first >= 0) {
    const TTextRange table = TableRange(*doc, first);
    SelectRange(*doc, table.start, table.end, sfReplace);
  }
  doc->Layout().ScrollToCaret(*doc, TScrollMode::Default);
  ShowInfo(kMsgDefaultTableUse);
}

bool RestoreDefaultTable() {
  if (ShowMessageBox(kMsgRestoreDefaultTable, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return false;
  const fs::path path = DefaultTablePath();
  TDoc* open = OpenCopyOf(path);
  // The user's unsaved edits are not thrown away without asking; Cancel leaves everything as it was.
  if (open && open->IsModified() &&
      ShowMessageBox(kMsgDiscardDefaultTableChanges, TMessageKind::Warning, kMbOk | kMbCancel) != kResultOk)
    return false;
  if (open) FileCommandHooks().CloseDocument(*open);
  std::error_code error;
  if (!fs::remove(path, error) && error) {
    ShowWarningFmtW(kMsgDefaultTableNotDeleted, path.u16string());
    return false;
  }
  return true;
}
