#pragma once
// The table commands built so far: cell shading (215100), the cell shading drop-down's
// parameterised command. It colours every cell whose text meets the selection as one "format
// table" step.

#include <cstdint>

class TDoc;

// Parameter: a uint32_t, the colour (kColorAuto: none).
constexpr int32_t kCommandCellShading = 215100;

// Shades the cells the selection touches (the caret's cell without one); nothing outside tables,
// and nothing is recorded when every cell has that colour already.
void ShadeSelectedCells(TDoc& doc, uint32_t color);
// 215100; other ids of the range do nothing.
void ExecuteTableVarCommand(int32_t id, const void* parameter);
// Installs the executor of the parameterised table range.
void InstallTableCommands();
