/*
 * Binds the table kinds of the operation dispatcher to the functions that do the work. Each method
 * gets the document and a TOperationArgs; where its kind carries values, it takes them out with
 * std::get, which throws when another alternative is held. The bool it returns is the worker's own
 * result, except where that result is not passed on and the method answers true. Nothing is stored
 * here; everything acts on the document handed in.
 */
#include "document/ops/TableOperations.h"

#include "document/model/Document.h"
#include "document/ops/CellOperations.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableConversion.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/TableRowFormats.h"

namespace {

bool InsertTableMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TInsertTableArgs>(args);
  return InsertTable(doc, a.rows, a.columns);
}

bool FormatRowsMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TFormatRowsArgs>(args);
  // A missing row list ends the operation with false before anything is read through the pointer.
  if (a.info == nullptr) return false;
  // FormatRows takes its info by non-const reference and snaps the edges in NewRows in place, so
  // it gets a copy and the arguments stay as they came.
  TFormatRowsInfo info = *a.info;
  return FormatRows(doc, info);
}

bool InsertCellsMethod(TDoc& doc, const TOperationArgs& args) {
  // Zero shifts right; any other value shifts down.
  return InsertCells(doc, std::get<TInsertCellsArgs>(args).shiftDown != 0 ? TCellShift::Down : TCellShift::Right);
}

}  // namespace

void InstallTableOperationMethods() {
  SetOperationMethods(TOperationKind::InsertTable, {.method = InsertTableMethod});
  SetOperationMethods(TOperationKind::NextCell,
                      {.method = [](TDoc& doc, const TOperationArgs&) { return NextCell(doc, doc.caret.paragraph); }});
  SetOperationMethods(TOperationKind::FormatRows, {.method = FormatRowsMethod});
  SetOperationMethods(TOperationKind::SplitTable, {.method = [](TDoc& doc, const TOperationArgs&) { return SplitTable(doc); }});
  SetOperationMethods(TOperationKind::InsertAtMarker,
                      {.method = [](TDoc& doc, const TOperationArgs&) { return InsertAtMarker(doc); }});
  // The method answers true whatever InsertRows did.
  SetOperationMethods(TOperationKind::InsertRowsAbove,
                      {.method = [](TDoc& doc, const TOperationArgs&) { InsertRows(doc, TRowSide::Above); return true; }});
  SetOperationMethods(TOperationKind::InsertRowsBelow,
                      {.method = [](TDoc& doc, const TOperationArgs&) { InsertRows(doc, TRowSide::Below); return true; }});
  SetOperationMethods(TOperationKind::InsertColumnsLeft,
                      {.method = [](TDoc& doc, const TOperationArgs&) { return InsertColumns(doc, TColumnSide::Left); }});
  SetOperationMethods(TOperationKind::InsertColumnsRight,
                      {.method = [](TDoc& doc, const TOperationArgs&) { return InsertColumns(doc, TColumnSide::Right); }});
  SetOperationMethods(TOperationKind::InsertCells, {.method = InsertCellsMethod});
  SetOperationMethods(TOperationKind::MergeCells, {.method = [](TDoc& doc, const TOperationArgs&) { return MergeCells(doc); }});
  SetOperationMethods(TOperationKind::SplitCells, {.method = [](TDoc& doc, const TOperationArgs&) { return SplitCells(doc); }});
  SetOperationMethods(TOperationKind::DeleteCells, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const uint8_t mode = std::get<TDeleteCellsArgs>(args).mode;
                        // The byte is checked before the cast: 0 to 3 reach DeleteCells, while 4
                        // to 255 give false without calling it.
                        return mode <= 3 && DeleteCells(doc, static_cast<TDeleteCellsMode>(mode));
                      }});
  SetOperationMethods(TOperationKind::DistributeRowsEvenly,
                      {.method = [](TDoc& doc, const TOperationArgs&) { return DistributeRowsEvenly(doc); }});
  SetOperationMethods(TOperationKind::DistributeColumnsEvenly, {.method = [](TDoc& doc, const TOperationArgs&) {
                        DistributeColumnsEvenly(doc);
                        return true;
                      }});
  SetOperationMethods(TOperationKind::TableToText, {.method = [](TDoc& doc, const TOperationArgs&) { return TableToText(doc); }});
  SetOperationMethods(TOperationKind::TextToTable, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TTextToTableArgs>(args);
                        // Columns come before rows here, the reverse of the InsertTable call. The
                        // separator is narrowed to a single UTF-16 unit.
                        return TextToTable(doc, a.columns, a.rows, static_cast<char16_t>(a.separator));
                      }});
  SetOperationMethods(TOperationKind::AlignJoinedTable, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        // The paragraph comes from the arguments, not from the caret. It must
                        // begin the lower part, as the rows from it on are fitted to the row just
                        // before it.
                        return AlignJoinedTable(doc, std::get<TParagraphArgs>(args).par);
                      }});
}
