#pragma once
// The table operations that take cells away, join them, cut them up or make them even: Delete
// Cells (also whole rows and the whole table), Merge Cells with its test, Split Cells and the
// two Distribute commands. Each runs inside the operation of its dispatcher kind.

#include <cstdint>

#include "document/ops/WhyDisabled.h"

class TDoc;

enum class TDeleteCellsMode : uint8_t { ShiftUp = 0, ShiftLeft = 1, Rows = 2, Table = 3 };
bool DeleteCells(TDoc& doc, TDeleteCellsMode mode);

struct TMergeTest {
  bool possible = false;
  int32_t left = 0;
  int32_t right = 0;
  int32_t firstRow = 0;
  int32_t lastRow = 0;
  TWhyDisabled why = TWhyDisabled::None;
};
// Tests whether the selected cells form a rectangle that can become one cell.
TMergeTest CanMergeCells(TDoc& doc);
bool MergeCells(TDoc& doc);

// The Split Cells settings; each is clamped to 1..63.
struct TSplitCellsSettings {
  int32_t columns = 2;
  int32_t rows = 1;
};
TSplitCellsSettings& SplitCellsSettings();
// False, after the column-limit message, when a row would pass 63 cells; nothing changes then.
bool SplitCells(TDoc& doc);

bool DistributeRowsEvenly(TDoc& doc);
bool DistributeColumnsEvenly(TDoc& doc);
// Why Distribute Columns Evenly is disabled (NotDistributable), or None.
TWhyDisabled CanDistributeColumns(TDoc& doc);

// The size of part a when b things are shared among c parts: at least 1.
int32_t SplitShare(int32_t a, int32_t b, int32_t c);
