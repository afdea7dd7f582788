/*
 * Runs the table commands and routes the picture and section commands that share their identifier
 * range. Two static range objects forward to free functions, which look up the target document
 * anew on each call and choose section, picture or table code by identifier. Dialog commands start
 * from the remembered choices, bring the answers into range and then perform one document
 * operation. Cell alignment and shading instead gather changed copies of the touched rows and hand
 * them over together. The enabled test has to come before execution, because the executors rely on
 * it for an existing ObjectDialogs() and for a caret or selection that suits the command.
 */
#include "commands/TableCommands.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DefaultTableEditing.h"
#include "commands/EditCommandHooks.h"
#include "commands/ObjectDialogHooks.h"
#include "commands/PictureCommands.h"
#include "commands/SectionCommands.h"
#include "commands/SelectionCommands.h"
#include "commands/TableRowRules.h"
#include "commands/ViewCommands.h"
#include "document/layout/PageMarks.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/CellOperations.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableConversion.h"
#include "document/ops/TypingMarks.h"

namespace {

constexpr char kMsgNonContiguous[] =
    "Currently, a number of non-contiguous fragments are selected in this document. This operation cannot be "
    "applied to such a multiple selection.\r\rPlease, select a single fragment and try again.";
constexpr char kMsgBookmarksOrFields[] =
    "This operation cannot be applied to the current selection because of the contained bookmarks or fields.";

// Also bounds the rows of a cell split. At 63, both counts fit the bytes of tableData.
constexpr int32_t kMaxTableColumns = 63;
// Applies to a new table only; a conversion is bounded by its paragraph count instead.
constexpr int32_t kMaxInsertedRows = 16384;
constexpr int32_t kSeparatorTab = 9;

// "Flags": the last choices of the Insert Cells and Delete Cells dialogs.
constexpr uint32_t kFlagInsertCellsShiftDown = 0x4000;
// A set bit stands for shifting left, a clear one for shifting up.
constexpr uint32_t kFlagDeleteCellsShiftLeft = 0x2000;

// Relies on these two identifiers being the lowest and highest table commands. The span has gaps,
// and an identifier in a gap counts as a table command too: it falls to the default cases, enabled
// but without effect.
bool IsTableId(int32_t id) { return id >= kCommandInsertTable && id <= kCommandRepeatHeaderRows; }

// The commands that ask a dialog first.
bool OpensDialog(int32_t id, TDoc& doc) {
  switch (id) {
    case kCommandInsertTable:
    case kCommandInsertCells:
    case kCommandSplitCells:
    case kCommandTableToText:
    case kCommandTableProperties: return true;
    // Only a partial selection leaves open how the remaining cells move, so whole rows or a whole
    // table are deleted without a question.
    case kCommandDeleteCells: return GetTableSelectionType(doc) == TTableSelection::Partial;
    default: return false;
  }
}

// No floating objects selected and the selection in a table.
bool TableTest(TDoc& doc) {
  // Selected objects refuse the command without a reason, while a selection outside tables passes
  // one to RefuseCommand.
  if (ObjectsSelected()) return false;
  return IsSelectionInTable(doc) || RefuseCommand(TWhyDisabled::NotInTable);
}

bool NotOnlyRowEnds(TDoc& doc) { return !SelectionOnlyRowEnds(doc) || RefuseCommand(TWhyDisabled::OnlyRowEnds); }

// Walks every paragraph of every range, both ends included, until one lies in a table. The
// ParCount bound keeps a range that ends past the last paragraph from being read there.
bool SelectionHoldsTable(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t k = 0; k < selection.GetCount(); ++k) {
    const TTextRange& range = selection.GetRange(k);
    for (int32_t par = range.start.paragraph; par <= range.end.paragraph && par < doc.ParCount(); ++par)
      if (IsTablePar(doc, par)) return true;
  }
  return false;
}

// Without a selection the caret's paragraph decides; with one, a single table paragraph anywhere
// in it is enough to refuse.
bool CanInsertTable(TDoc& doc) {
  if (ObjectsSelected()) return false;
  const bool inTable = doc.Selection().IsEmpty() ? IsTablePar(doc, doc.caret.paragraph) : SelectionHoldsTable(doc);
  return !inTable || RefuseCommand(TWhyDisabled::SelectionHasTables);
}

bool IsCellAlignmentId(int32_t id) { return id >= kCommandFirstCellAlignment && id <= kCommandLastCellAlignment; }

bool IsTableIdEnabled(TDoc& doc, int32_t id) {
  // Asked before any selection test, so a command that needs a missing dialog is refused as
  // NotBuilt wherever the caret is. For Delete Cells this depends on the current selection.
  if (OpensDialog(id, doc) && !ObjectDialogs()) return RefuseCommand(TWhyDisabled::NotBuilt);
  // The nine alignment identifiers are handled as a span here and have no cases in the switch
  // below.
  if (IsCellAlignmentId(id)) {
    if (ObjectsSelected()) return false;
    return (IsTablePar(doc, doc.caret.paragraph) || RefuseCommand(TWhyDisabled::NotInTable)) && NotOnlyRowEnds(doc);
  }
  switch (id) {
    case kCommandInsertTable: return CanInsertTable(doc);
    case kCommandGridlines: return !doc.View().PrintPreview() || RefuseCommand(TWhyDisabled::PrintPreviewOn);
    case kCommandMergeCells: {
      if (ObjectsSelected()) return false;
      // The one test supplies both the answer and the reason to show.
      const TMergeTest test = CanMergeCells(doc);
      return test.possible || RefuseCommand(test.why);
    }
    // These go by the caret's paragraph, whereas TableTest asks about the selection.
    case kCommandSplitCells:
    case kCommandCellShadingButton:
      if (ObjectsSelected()) return false;
      return (IsTablePar(doc, doc.caret.paragraph) || RefuseCommand(TWhyDisabled::NotInTable)) && NotOnlyRowEnds(doc);
    case kCommandSplitTable:
      if (ObjectsSelected()) return false;
      return IsTablePar(doc, doc.caret.paragraph) || RefuseCommand(TWhyDisabled::NotInTable);
    case kCommandDeleteCells: {
      const TTableSelection kind = GetTableSelectionType(doc);
      // Whole rows and whole tables are accepted before the other tests. NotOnlyRowEnds therefore
      // applies only to the remaining kinds of selection.
      if (kind == TTableSelection::Rows || kind == TTableSelection::Table) return true;
      return TableTest(doc) && NotOnlyRowEnds(doc);
    }
    case kCommandDistributeRows:
    case kCommandDistributeColumns: {
      if (ObjectsSelected()) return false;
      if (!IsTablePar(doc, doc.caret.paragraph)) return RefuseCommand(TWhyDisabled::NotInTable);
      // Both tests use None for "allowed", so it must not be passed on to RefuseCommand as if it
      // were a reason.
      const TWhyDisabled why = id == kCommandDistributeRows ? CanDistributeRows(doc) : CanDistributeTableColumns(doc);
      return why == TWhyDisabled::None || RefuseCommand(why);
    }
    case kCommandRepeatHeaderRows: {
      if (ObjectsSelected()) return false;
      if (!IsTablePar(doc, doc.caret.paragraph)) return RefuseCommand(TWhyDisabled::NotInTable);
      const TWhyDisabled why = CanRepeatHeaderRows(doc);
      return why == TWhyDisabled::None || RefuseCommand(why);
    }
    case kCommandInsertRowsAbove:
    case kCommandInsertRowsBelow:
    case kCommandInsertColumnsLeft:
    case kCommandInsertColumnsRight:
    case kCommandInsertCells:
    case kCommandTableInsertItem:
    case kCommandTableSelectItem:
    case kCommandSelectCell:
    case kCommandSelectColumn:
    case kCommandSelectRow:
    case kCommandSelectTable:
    case kCommandTableToText:
    case kCommandTableProperties:
    case kCommandCellAlignmentGrid: return TableTest(doc);
    default: return true;
  }
}

// Counts partly selected paragraphs as well: a selection from paragraph 4 to paragraph 6 gives 3.
// The result is at least 1 for an ordered range, which the clamp in InsertOrConvertTable needs for
// its upper bound.
int32_t SelectedParagraphCount(const TDoc& doc) {
  const TTextRange range = doc.Selection().GetOuterRange();
  return range.end.paragraph - range.start.paragraph + 1;
}

// A selection is converted to a table; without one a new table is inserted. Both refusals come
// before the dialog, so nobody fills it in for a selection that cannot be converted. Only an
// insertion updates the remembered columns and rows.
void InsertOrConvertTable(TDoc& doc) {
  const bool converting = !doc.Selection().IsEmpty();
  if (converting && !IsSelectionOneRange(doc)) {
    ShowWarning(kMsgNonContiguous);
    return;
  }
  if (converting && RangeOverlapsFieldEdge(doc, doc.Selection().GetOuterRange(), false)) {
    ShowWarning(kMsgBookmarksOrFields);
    return;
  }
  TGeneralOptions& options = GeneralOptions();
  // The separator starts below 32 and is not a tab, so if the dialog leaves it alone a conversion
  // splits at paragraphs.
  TInsertTableChoice choice{.columns = options.tableData[0], .rows = options.insertTableRows, .separator = 2};
  const TInsertTableAnswer answer = ObjectDialogs()->ShowInsertTableDialog(doc, converting, choice);
  // Editing the default table abandons this insertion or conversion, and nothing from the dialog
  // is stored.
  if (answer == TInsertTableAnswer::EditDefault) return EditDefaultTable();
  if (answer != TInsertTableAnswer::Ok) return;
  const int32_t columns = std::clamp(choice.columns, 1, kMaxTableColumns);
  if (converting) {
    // A tab (9) and codes from 32 up are taken as they are; any other value, such as 13, becomes
    // kSeparatorParagraphs.
    const int32_t separator = choice.separator == kSeparatorTab || choice.separator >= 32 ? choice.separator
                                                                                            : kSeparatorParagraphs;
    // Each paragraph may become a row, so no more rows than paragraphs.
    const int32_t rows = std::clamp(choice.rows, 1, SelectedParagraphCount(doc));
    // With five selected paragraphs and an answer of eight rows, five rows are passed here.
    PerformOperation(doc, TOperationKind::TextToTable,
                     TTextToTableArgs{.columns = columns, .rows = rows, .separator = separator});
    return;
  }
  const int32_t rows = std::clamp(choice.rows, 1, kMaxInsertedRows);
  // The clamped values are stored, not the raw answers, so the next dialog opens with counts that
  // were really used.
  options.tableData[0] = static_cast<uint8_t>(columns);
  options.insertTableRows = rows;
  PerformOperation(doc, TOperationKind::InsertTable, TInsertTableArgs{.rows = rows, .columns = columns, .rowFormats = nullptr});
}

// The "Flags" bit follows the dialog's choice; false when it was cancelled.
bool AskCellShift(TCellShiftDialog dialog, uint32_t flag) {
  // Held by reference, so the assignment after the dialog works on the current flags and keeps
  // changes made to other bits meanwhile.
  uint32_t& flags = GeneralOptions().flags;
  bool alternative = (flags & flag) != 0;
  if (!ObjectDialogs()->ShowCellShiftDialog(dialog, alternative)) return false;
  // Only the given bit changes: with flag 0x4000 and the alternative not chosen, 0x4001 becomes
  // 0x0001.
  flags = alternative ? flags | flag : flags & ~flag;
  return true;
}

void InsertCellsDialog(TDoc& doc) {
  if (!AskCellShift(TCellShiftDialog::InsertCells, kFlagInsertCellsShiftDown)) return;
  // Reads back the bit that AskCellShift has just written, so the remembered choice and the
  // performed one cannot differ.
  const bool down = (GeneralOptions().flags & kFlagInsertCellsShiftDown) != 0;
  PerformOperation(doc, TOperationKind::InsertCells, TInsertCellsArgs{.shiftDown = static_cast<uint8_t>(down ? 1 : 0)});
}

// Offers the last column and row counts and remembers the new ones after clamping. A cancelled
// dialog changes neither.
void SplitCellsDialog(TDoc& doc) {
  TGeneralOptions& options = GeneralOptions();
  int32_t columns = options.tableData[1];
  int32_t rows = options.tableData[2];
  if (!ObjectDialogs()->ShowSplitCellsDialog(doc, columns, rows)) return;
  columns = std::clamp(columns, 1, kMaxTableColumns);
  rows = std::clamp(rows, 1, kMaxTableColumns);
  // Stored before the check for a single cell, so a row count of 1 is remembered even when no
  // split follows.
  options.tableData[2] = static_cast<uint8_t>(rows);
  if (columns == 1 && rows == 1) {
    // Nothing to split; the next time the dialog offers two columns.
    options.tableData[1] = 2;
    return;
  }
  options.tableData[1] = static_cast<uint8_t>(columns);
  // The operation is started without arguments, so its counts have to be in the shared settings
  // beforehand.
  SplitCellsSettings() = {.columns = columns, .rows = rows};
  PerformOperation(doc, TOperationKind::SplitCells);
}

void DeleteCellsCommand(TDoc& doc) {
  const TTableSelection kind = GetTableSelectionType(doc);
  // The cast needs TTableSelection and TDeleteCellsMode to keep matching numeric values for every
  // kind except Partial, whose mode is replaced below. Reordering either enumeration would delete
  // the wrong thing.
  TDeleteCellsMode mode = static_cast<TDeleteCellsMode>(kind);
  if (kind == TTableSelection::Partial) {
    if (!AskCellShift(TCellShiftDialog::DeleteCells, kFlagDeleteCellsShiftLeft)) return;
    const bool left = (GeneralOptions().flags & kFlagDeleteCellsShiftLeft) != 0;
    mode = left ? TDeleteCellsMode::ShiftLeft : TDeleteCellsMode::ShiftUp;
  }
  PerformOperation(doc, TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = static_cast<uint8_t>(mode)});
}

// Asks for the cell separator, starting from the remembered one, and converts the table. A
// cancelled dialog leaves both the setting and the document alone.
void TableToTextDialog(TDoc& doc) {
  TGeneralOptions& options = GeneralOptions();
  int32_t separator = options.tableToTextCellSeparator;
  if (!ObjectDialogs()->ShowTableToTextDialog(separator)) return;
  // Another character below 32 stands for a tab.
  if (separator != kSeparatorParagraphs && separator < 32) separator = kSeparatorTab;
  // A code above 0xFFFF does not fit one char16_t; the command then ends without converting or
  // storing anything.
  if (separator > 0xFFFF) return;
  // The setting holds one 8-bit code; a character past it is used this time only.
  if (separator <= 255) options.tableToTextCellSeparator = separator;
  // Must be set before the operation, which gets no arguments. Code 59 is both used and
  // remembered, while 8212 is used here but leaves the remembered separator as it was.
  TableToTextSettings().separator = static_cast<char16_t>(separator);
  PerformOperation(doc, TOperationKind::TableToText);
}

// The dialog edits copies of every row format of the caret's table; OK hands them to one "format
// table" step, which records nothing when no format changed.
void TablePropertiesDialog(TDoc& doc) {
  const std::vector<TTableRow*> rows = TableRowsOf(doc, doc.caret.paragraph);
  // The calls below use the first and last row, so an empty list must end here.
  if (rows.empty()) return;
  PaginateToPar(doc, RowEndPar(doc, rows.back()));
  TFormatRowsInfo info;
  info.Rows = rows;
  for (const TTableRow* row : rows) info.NewRows.push_back(row->format);
  // NewRows[k] is the new format of Rows[k]. The dialog can change the vector, and a different
  // length would break that pairing, so such an answer is dropped like a cancelled one.
  if (!ObjectDialogs()->ShowTablePropertiesDialog(doc, info.NewRows) || info.NewRows.size() != rows.size()) return;
  info.Par = TableRange(doc, RowEndPar(doc, rows.front())).start.paragraph;
  // The edges move to the table's existing edges nearby.
  doc.Flags().Set(TDocFlag::TablePropertiesRunning);
  (void)PerformOperation(doc, TOperationKind::FormatRows, TFormatRowsArgs{.info = &info});
  // The flag covers this one operation. Left set, it would make later row formatting look as if it
  // came from this dialog.
  doc.Flags().Clear(TDocFlag::TablePropertiesRunning);
}

// Calls visit with the row, column and first paragraph of every cell the selection touches (the
// caret's cell without one).
template <typename TVisit>
void ForEachSelectedCell(TDoc& doc, TVisit visit) {
  for (const int32_t cellStart : GetSelectedCellStarts(doc)) {
    // The starts can include paragraphs outside tables and row ends, and neither has a cell to
    // visit.
    if (!IsTablePar(doc, cellStart) || IsRowEnd(doc, cellStart)) continue;
    TTableRow* row = RowProps(doc, cellStart);
    const int32_t column = CellColumn(doc, cellStart);
    // Visitors index the row's cells array with this column without checking it again, so it must
    // lie below both the row's cell count and the array's size.
    if (!row || column < 0 || column >= std::min(row->format.cellCount, kMaxTableCells)) continue;
    visit(*row, column, cellStart);
  }
}

// Every cell the selection touches changed in a copy of its row format, as one "format table"
// step; nothing is recorded when no format changes.
template <typename TChange>
void ChangeSelectedCells(TDoc& doc, TFormatRowsInfo& info, TChange change) {
  // The first touched cell of a row adds a copy of its format, and later cells of that row change
  // the same copy. Three touched cells in two rows thus give two copies. Without the search a row
  // would be listed twice, each copy holding only part of the change.
  ForEachSelectedCell(doc, [&info, &change](TTableRow& row, int32_t column, int32_t cellStart) {
    auto found = std::ranges::find(info.Rows, &row);
    if (found == info.Rows.end()) {
      // Par is the start of the first visited cell, whichever row that cell is in.
      if (info.Rows.empty()) info.Par = cellStart;
      info.Rows.push_back(&row);
      info.NewRows.push_back(row.format);
      // push_back may move the vector's storage, which makes the earlier iterator invalid, so it
      // is taken again.
      found = std::prev(info.Rows.end());
    }
    // Rows and NewRows grow together, so the row's position in one finds its copy in the other.
    change(info.NewRows[static_cast<size_t>(found - info.Rows.begin())].cells[static_cast<size_t>(column)]);
  });
  // No table cell was touched, so there is no row to pass and Par was never set.
  if (info.Rows.empty()) return;
  (void)PerformOperation(doc, TOperationKind::FormatRows, TFormatRowsArgs{.info = &info});
}

// Every cell the selection touches: vertical alignment in its row copy, horizontal alignment of
// its paragraphs.
void AlignCells(TDoc& doc, int32_t id) {
  // The nine commands form a 3 by 3 grid: identifier 16125 gives step 5, which is vertical 1 and
  // horizontal 2.
  const int32_t step = id - kCommandFirstCellAlignment;
  TFormatRowsInfo info;
  // Horizontal alignment belongs to paragraphs, not to the row format, so it travels beside the
  // row copies.
  info.Alignment = step % 3;
  ChangeSelectedCells(doc, info, [step](TCellFormat& cell) { cell.verticalAlignment = static_cast<uint8_t>(step / 3); });
}

// 1 when every touched cell is aligned as the command aligns, 0 when none is, 2 for a mix.
uint8_t CellAlignmentState(TDoc& doc, int32_t id) {
  const int32_t step = id - kCommandFirstCellAlignment;
  int matching = 0;
  int cells = 0;
  ForEachSelectedCell(doc, [&](const TTableRow& row, int32_t column, int32_t cellStart) {
    ++cells;
    const int32_t vertical = row.format.cells[static_cast<size_t>(column)].verticalAlignment;
    // Only the cell's first paragraph is read, so differently aligned paragraphs further down do
    // not show in the result.
    const int32_t horizontal = GetParProp(doc.Par(cellStart).Format(), ppAlignment);
    if (vertical == step / 3 && horizontal == step % 3) ++matching;
  });
  // This test must come first: with no cells both counters are 0, and the comparison below would
  // report "checked". Two matches among three cells give 2.
  if (matching == 0) return 0;
  return matching == cells ? 1 : 2;
}

// The mouse mode is applied to the current selection, so the range has to be selected first.
void SelectAndApplyMouseMode(TDoc& doc, const TTextRange& range) {
  SelectRange(doc, range.start, range.end, sfReplace);
  ApplyMouseModeToSelection(doc);
}

// Finds the column by the left and right edges of the caret's cell, not by cell index, over all
// rows of the table. Rows with different cell counts can therefore still contribute the cells at
// that place.
void SelectColumn(TDoc& doc) {
  const auto [left, right] = GetCellBoundaries(doc, doc.caret.paragraph);
  TFragmentPtr cells =
      GetColumnCellRanges(doc, TableRange(doc, doc.caret.paragraph), left, right, kNoRowBound, kNoRowBound);
  // Nothing found: the existing selection stays as it is.
  if (cells->IsEmpty()) return;
  // The column can consist of several separate ranges, so the selection is assigned whole, and the
  // change notice and repaint follow explicitly.
  doc.Selection().Assign(*cells);
  SelectionChanged(doc);
  doc.Layout().Paint(doc, nullptr);
  ApplyMouseModeToSelection(doc);
}

// The option is not tied to one document, hence the refresh of all document windows.
void ToggleGridlines() {
  FlipPaintedViewFlag(TPageViewOptions::kGridlines);
  ShellServices().RefreshAllDocumentWindows();
}

void ExecuteTableId(TDoc& doc, int32_t id) {
  if (IsCellAlignmentId(id)) return AlignCells(doc, id);
  switch (id) {
    case kCommandInsertTable: return InsertOrConvertTable(doc);
    case kCommandInsertRowsAbove: PerformOperation(doc, TOperationKind::InsertRowsAbove); return;
    case kCommandInsertRowsBelow: PerformOperation(doc, TOperationKind::InsertRowsBelow); return;
    case kCommandInsertColumnsLeft: PerformOperation(doc, TOperationKind::InsertColumnsLeft); return;
    case kCommandInsertColumnsRight: PerformOperation(doc, TOperationKind::InsertColumnsRight); return;
    case kCommandInsertCells: return InsertCellsDialog(doc);
    // These three do not edit the document here; the toolbar gets the identifier and takes over.
    case kCommandTableInsertItem:
    case kCommandTableSelectItem:
    case kCommandCellAlignmentGrid: return EditCommandHooks().ActivateToolbarCommand(id);
    case kCommandSelectCell: return SelectAndApplyMouseMode(doc, CellRange(doc, doc.caret.paragraph));
    case kCommandSelectColumn: return SelectColumn(doc);
    case kCommandSelectRow: return SelectAndApplyMouseMode(doc, RowRange(doc, doc.caret.paragraph));
    case kCommandSelectTable: return SelectAndApplyMouseMode(doc, TableRange(doc, doc.caret.paragraph));
    case kCommandGridlines: return ToggleGridlines();
    case kCommandMergeCells: PerformOperation(doc, TOperationKind::MergeCells); return;
    case kCommandSplitCells: return SplitCellsDialog(doc);
    case kCommandSplitTable: PerformOperation(doc, TOperationKind::SplitTable); return;
    case kCommandDeleteCells: return DeleteCellsCommand(doc);
    case kCommandDistributeRows: PerformOperation(doc, TOperationKind::DistributeRowsEvenly); return;
    case kCommandDistributeColumns: PerformOperation(doc, TOperationKind::DistributeColumnsEvenly); return;
    case kCommandTableToText: return TableToTextDialog(doc);
    case kCommandTableProperties: return TablePropertiesDialog(doc);
    case kCommandRepeatHeaderRows: return ToggleHeaderRows(doc);
    default: return;
  }
}

// Connects the command system to the public functions below and keeps no state of its own.
class TTableCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsTableCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteTableCommand(id); }
  uint8_t GetCheckState(int32_t id, const TCheckFormats&) override { return GetTableCommandCheckState(id); }
  // The checked states read the caret's table, pictures and sections, never the text's formats.
  bool ChecksFormats(int32_t) const override { return false; }
};

// Overrides execution only, so enabled and checked answers come from TCommandRange.
class TTableVarCommandRange final : public TCommandRange {
 public:
  void Execute(int32_t id, const void* parameter) override { ExecuteTableVarCommand(id, parameter); }
};

}  // namespace

bool IsTableCommandEnabled(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  // Section commands are asked before the null check because their test accepts a missing
  // document; everything after it dereferences the document.
  if (IsSectionCommand(id)) return IsSectionCommandEnabled(doc, id);
  if (!doc) return RefuseCommand(TWhyDisabled::None);
  if (IsPictureCommand(id)) return IsPictureCommandEnabled(*doc, id);
  if (IsTableId(id)) return IsTableIdEnabled(*doc, id);
  // Every other identifier of the range needs only a document.
  return true;
}

void ExecuteTableCommand(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  // Ends typing at several selections before any command of the range runs, so that the command
  // starts from a finished edit.
  if (doc) EndMultiSelectionTyping(*doc);
  if (IsSectionCommand(id)) {
    ExecuteSectionCommand(doc, id);
  } else if (doc && IsPictureCommand(id)) {
    ExecutePictureCommand(*doc, id);
  } else if (doc && IsTableId(id)) {
    ExecuteTableId(*doc, id);
  }
  // Runs even when no branch was taken or a dialog was cancelled, so buttons and check marks are
  // always brought up to date.
  ShellServices().InvalidateUserInterface();
}

uint8_t GetTableCommandCheckState(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (IsSectionCommand(id)) return GetSectionCommandCheckState(doc, id);
  if (!doc) return 0;
  if (IsPictureCommand(id)) return GetPictureCommandCheckState(*doc, id);
  // Answered before the table test, since gridlines can be on while the caret is outside a table.
  if (id == kCommandGridlines) return PageViewOptions().Has(TPageViewOptions::kGridlines) ? 1 : 0;
  if (!IsTablePar(*doc, doc->caret.paragraph)) return 0;
  if (id == kCommandRepeatHeaderRows) return HeaderRowsState(TouchedRows(*doc));
  if (IsCellAlignmentId(id)) return CellAlignmentState(*doc, id);
  return 0;
}

// Compares each cell with the one before it. Once two neighbours differ the answer is settled, so
// for the shadings 1, 2, 1 the equal ends do not hide the difference.
uint32_t SelectedCellsShading(TDoc& doc) {
  std::optional<uint32_t> common;
  bool differ = false;
  ForEachSelectedCell(doc, [&](const TTableRow& row, int32_t column, int32_t) {
    const uint32_t shading = row.format.cells[static_cast<size_t>(column)].shading;
    if (common && *common != shading) differ = true;
    common = shading;
  });
  return !common || differ ? kShadingDiffers : *common;
}

// Rows that already have the colour are passed on as well; it is the format step that finds
// nothing to record.
void ShadeSelectedCells(TDoc& doc, uint32_t color) {
  TFormatRowsInfo info;
  ChangeSelectedCells(doc, info, [color](TCellFormat& cell) { cell.shading = color; });
}

// The parameter must point to a uint32_t that stays valid during the call, because the colour is
// read from it directly.
void ExecuteTableVarCommand(int32_t id, const void* parameter) {
  TDoc* doc = CommandTargetDoc();
  if (!doc || !parameter || id != kCommandCellShading) return;
  EndMultiSelectionTyping(*doc);
  ShadeSelectedCells(*doc, *static_cast<const uint32_t*>(parameter));
}

// The range objects are static because their addresses stay registered after this function
// returns. A second call registers the same two objects.
void InstallTableCommands() {
  static TTableCommandRange range;
  static TTableVarCommandRange varRange;
  SetCommandRange(TCommandRangeKind::Table, &range);
  SetCommandRange(TCommandRangeKind::TableVar, &varRange);
}
