// Table structure queries and row insertion on a table of 1,000 rows of 5 cells.

#include <benchmark/benchmark.h>

#include <string>

#include "document/model/Document.h"
#include "document/model/TableStructure.h"
#include "document/ops/Operation.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/TableBuilder.h"

namespace {

// Each benchmark builds its own table between two plain paragraphs and works on it around the
// middle row. A row takes six paragraphs, five cells and a row end, so row r starts at paragraph 1
// + 6r, and the middle paragraph is 1 + 500 * 6 + 2 = 3003, the third cell of row 500. The queries
// leave the table as it is, while the insertion is undone in every iteration.
constexpr int kRows = 1000;

std::unique_ptr<TDoc> TableDocument() {
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  std::string grid;
  // Bars separate cells and semicolons separate rows, so only the first row goes without a leading
  // semicolon.
  for (int r = 0; r < kRows; ++r) grid += r == 0 ? "a|b|c|d|e" : ";a|b|c|d|e";
  TTableBuilder(*doc).Text(u"before").Grid(grid).Text(u"after");
  return doc;
}

// A paragraph in the middle of the table.
constexpr int32_t kMiddle = 1 + (kRows / 2) * 6 + 2;

void BM_RangeQueriesAfterReset(benchmark::State& state) {
  std::unique_ptr<TDoc> doc = TableDocument();
  for (auto _ : state) {
    // Without the reset, later iterations could be answered from what the first one cached.
    doc->ResetTableCaches();
    benchmark::DoNotOptimize(TableRange(*doc, kMiddle));
    benchmark::DoNotOptimize(RowRange(*doc, kMiddle));
    benchmark::DoNotOptimize(CellRange(*doc, kMiddle));
    benchmark::DoNotOptimize(CellColumn(*doc, kMiddle));
  }
}
BENCHMARK(BM_RangeQueriesAfterReset)->Unit(benchmark::kMicrosecond);

void BM_ColumnGrid(benchmark::State& state) {
  std::unique_ptr<TDoc> doc = TableDocument();
  for (auto _ : state)
    benchmark::DoNotOptimize(GetTableColumnBoundaries(*doc, kMiddle, nullptr, TMergeGrid::MergeNearlyEqual));
}
BENCHMARK(BM_ColumnGrid)->Unit(benchmark::kMicrosecond);

void BM_WholeTableSelectionType(benchmark::State& state) {
  std::unique_ptr<TDoc> doc = TableDocument();
  // Leaves out the paragraphs before and after the table: the selection starts at paragraph 1 and
  // ends in the last paragraph but one.
  doc->Selection().SetRange(1, 0, doc->ParCount() - 2, 1);
  for (auto _ : state) {
    doc->ResetTableCaches();
    benchmark::DoNotOptimize(GetTableSelectionType(*doc));
  }
}
BENCHMARK(BM_WholeTableSelectionType)->Unit(benchmark::kMillisecond);

// Ten rows inserted in the middle with the repair pass, then undone.
void BM_InsertTenRowsAndUndo(benchmark::State& state) {
  std::unique_ptr<TDoc> doc = TableDocument();
  const int32_t firstRow = RowRange(*doc, kMiddle).start.paragraph;
  for (auto _ : state) {
    // Ten rows are 60 paragraphs, firstRow to firstRow + 59; the end at firstRow + 58 is the last
    // cell of the tenth row, just before its row end. Set again each time because the insertion
    // and its undo may move the selection.
    doc->Selection().SetRange(firstRow, 0, firstRow + 6 * 10 - 2, 1);
    std::unique_ptr<TOperation> op = doc->History().BeginOperation(0);
    InsertRows(*doc, TRowSide::Above);
    doc->History().PopOperation();
    // The operation is still owned here after the pop, so it can be undone directly. This brings
    // the table back to 1,000 rows for the next iteration.
    op->Undo();
    benchmark::DoNotOptimize(doc->ParCount());
  }
}
BENCHMARK(BM_InsertTenRowsAndUndo)->Unit(benchmark::kMillisecond);

}  // namespace
