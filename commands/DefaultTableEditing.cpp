/*
 * Manages the document file that holds the look of new tables: it can be opened for editing,
 * deleted to fall back on the built-in properties, or rewritten from the rows of another document.
 * That file may itself be open, so these paths look for an open copy by file name first, and one
 * with unsaved changes is closed only with the user's consent. A rewrite builds the table in a
 * windowless document, turns it into RTF in memory and replaces the file last.
 */
#include "commands/DefaultTableEditing.h"

#include <filesystem>
#include <system_error>

#include "base/MessageBox.h"
#include "base/Memory.h"
#include "commands/FileCommandHooks.h"
#include "commands/TableCommandHooks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Paragraph.h"
#include "document/model/PreviewDocument.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/TableRowFormats.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"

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
constexpr char kMsgMakeDefaultTable[] = "Do you want the current table properties to be used to create new tables?";
constexpr char kMsgReplaceDefaultTableChanges[] =
    "The default table document is open and has unsaved changes. Replacing the default table properties "
    "closes it and discards them.";
constexpr char kMsgDefaultTableNotSaved[] = "The default table file could not be saved:\r\r%s";

// equivalent() recognizes one file under different spellings but needs it to exist; on an error it
// gives false and the lexical comparison decides, which covers a default table not saved yet. An
// empty first path, as of an unnamed document, matches nothing.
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

// An open copy wins over the file on disk, so unsaved edits stay in view and no second copy is
// opened. Null when the document could not be opened or made.
TDoc* OpenDefaultTableDocument(const fs::path& path) {
  if (TDoc* open = OpenCopyOf(path)) return open;
  std::error_code error;
  if (fs::is_regular_file(path, error)) return TableCommandHooks().OpenDocument(path);
  TDoc* made = TableCommandHooks().NewDocument();
  if (!made) return nullptr;
  // Named before any file exists, so OpenCopyOf() finds this document by its path from now on; the
  // names hook runs after that to see the new name.
  made->fileName = path;
  made->saveState.isNew = false;
  TableCommandHooks().DocumentNamesChanged();
  return made;
}

// An open copy of the file is closed; one with unsaved changes only when the user agrees.
bool CloseOpenCopy(const fs::path& path, const char* discardQuestion) {
  TDoc* open = OpenCopyOf(path);
  if (!open) return true;
  if (open->IsModified() && ShowMessageBox(discardQuestion, TMessageKind::Warning, kMbOk | kMbCancel) != kResultOk)
    return false;
  FileCommandHooks().CloseDocument(*open);
  // Looks again instead of assuming the close worked: a copy that stayed open makes the caller
  // stop before it replaces the file.
  return OpenCopyOf(path) == nullptr;
}

// Each cell's first paragraph: its format as a plain cell paragraph and its first character
// properties.
std::vector<std::vector<TDefaultTableCell>> CellLooks(const TDoc& doc, const std::vector<TTableRow*>& rows) {
  std::vector<std::vector<TDefaultTableCell>> looks;
  for (const TTableRow* row : rows) {
    // Added before the row end is checked, so a row without one gets an empty list and looks[i]
    // still belongs to rows[i].
    std::vector<TDefaultTableCell>& cells = looks.emplace_back();
    const int32_t rowEnd = RowEndPar(doc, row);
    if (rowEnd < 0) continue;
    for (const int32_t start : RowCellStarts(doc, rowEnd)) {
      TDefaultTableCell& cell = cells.emplace_back();
      cell.parFormat = doc.Par(start).Format();
      // Zeroing these four keeps a cell that starts with, say, a collapsed list item from passing
      // that on; the rest of its paragraph format is kept.
      SetParProp(cell.parFormat, ppStyle, 0);
      SetParProp(cell.parFormat, ppList, 0);
      SetParProp(cell.parFormat, ppListLevel, 0);
      SetParProp(cell.parFormat, ppCollapsed, 0);
      CharPropsAt(doc.Par(start), 0, cell.charProps);
    }
  }
  return looks;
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
    // A document without a table may still hold text and a selection; resetting both puts the new
    // table at the very start.
    doc->caret = TextPosAt(0, 0);
    doc->Selection().Clear();
    PerformOperation(*doc, TOperationKind::InsertTable,
                     TInsertTableArgs{.rows = kDefaultTableSide, .columns = kDefaultTableSide, .rowFormats = nullptr});
  }
  // Searched again because the insertion may just have added the table; if there is still none,
  // the selection is skipped.
  if (const int32_t first = FirstTablePar(*doc); first >= 0) {
    const TTextRange table = TableRange(*doc, first);
    // Selects the whole table, so the Table Properties command named in the message below has it
    // as its target.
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
  // remove() also returns false when there was no file, but then without an error. That counts as
  // success, since the built-in properties already apply.
  if (!fs::remove(path, error) && error) {
    ShowWarningFmtW(kMsgDefaultTableNotDeleted, path.u16string());
    return false;
  }
  return true;
}

bool SaveDefaultTable(TDoc& doc, const std::vector<TTableRow*>& rows, const std::vector<TRowFormat>& formats) {
  if (formats.empty()) return false;
  if (ShowMessageBox(kMsgMakeDefaultTable, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return false;
  const fs::path path = DefaultTablePath();
  // Closed before anything is built, so a refusal leaves both the open copy and the file as they
  // were.
  if (!CloseOpenCopy(path, kMsgReplaceDefaultTableChanges)) return false;

  std::unique_ptr<TDoc> table = CreateWindowlessDocument();
  InitPreviewDocument(*table);
  TMemory text;
  // The row formats come from the caller and the cell looks from the source document; no cell text
  // is taken over. The returned paragraph count must go along with the text into the insertion.
  const int32_t parEnds = AppendEmptyTableText(text, formats, CellLooks(doc, rows));
  PerformOperation(*table, TOperationKind::InsertFragmentAtCaret, TInsertFragmentArgs{.text = &text, .parEnds = parEnds});
  TMemory written;
  TDocSavingOptions options;
  options.format = TDocFormat::Rtf;
  // Sends the output to memory, so a failed conversion never reaches the file on disk.
  options.target = &written;
  TDocFileResult result = DocumentFiles().WriteToFile(*table, options);
  if (result.Ok()) {
    try {
      // Written whole beside the old file first: a failure keeps the old default.
      platform::WriteFileAtomically(path, written.Data(), static_cast<size_t>(written.Length()));
    } catch (const std::exception& error) {
      // Turns a write failure into the same result type as a conversion failure, so one warning
      // below serves both.
      result = {TDocFileError::CannotWrite, error.what()};
    }
  }
  if (!result.Ok()) {
    // Without a message from the failed step, the warning shows the file's path instead.
    ShowWarningFmtW(kMsgDefaultTableNotSaved, platform::Utf8ToUtf16(result.message.empty() ? path.string() : result.message));
    return false;
  }
  return true;
}
