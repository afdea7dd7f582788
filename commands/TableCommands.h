#pragma once
// The table, picture, section and Format Palette commands (15000 to 17999) and the
// parameterised table commands. The table commands insert, select, change and remove tables and
// their rows, columns and cells, most as one document operation, some after a small dialog
// (commands/ObjectDialogHooks.h) that remembers its last choices in "TblData", "InsTableRows",
// "TableToText_CellSep" and "Flags".
// Picture and section commands live in PictureCommands and SectionCommands; this unit holds the
// range's enabled test, executor and checked states.

#include <cstdint>

class TDoc;

constexpr int32_t kCommandInsertTable = 15900;
constexpr int32_t kCommandInsertRowsAbove = 15910;
constexpr int32_t kCommandInsertRowsBelow = 15911;
constexpr int32_t kCommandInsertColumnsLeft = 15920;
constexpr int32_t kCommandInsertColumnsRight = 15921;
constexpr int32_t kCommandInsertCells = 15930;
constexpr int32_t kCommandTableInsertItem = 15940;
constexpr int32_t kCommandTableSelectItem = 15950;
constexpr int32_t kCommandSelectCell = 15951;
constexpr int32_t kCommandSelectColumn = 15952;
constexpr int32_t kCommandSelectRow = 15953;
constexpr int32_t kCommandSelectTable = 15954;
constexpr int32_t kCommandTableProperties = 16000;
constexpr int32_t kCommandGridlines = 16100;
constexpr int32_t kCommandMergeCells = 16110;
constexpr int32_t kCommandSplitCells = 16111;
constexpr int32_t kCommandSplitTable = 16112;
// 16120 to 16128: vertical alignment (id - 16120) / 3, horizontal the remainder.
constexpr int32_t kCommandFirstCellAlignment = 16120;
constexpr int32_t kCommandLastCellAlignment = 16128;
constexpr int32_t kCommandDeleteCells = 16150;
constexpr int32_t kCommandDistributeRows = 16155;
constexpr int32_t kCommandDistributeColumns = 16156;
constexpr int32_t kCommandTableToText = 16160;
constexpr int32_t kCommandCellAlignmentGrid = 16170;
constexpr int32_t kCommandCellShadingButton = 16180;
constexpr int32_t kCommandRepeatHeaderRows = 16190;

// Parameter: a uint32_t, the colour (kColorAuto: none).
constexpr int32_t kCommandCellShading = 215100;

bool IsTableCommandEnabled(int32_t id);
void ExecuteTableCommand(int32_t id);
// 0 not checked, 1 checked, 2 mixed.
uint8_t GetTableCommandCheckState(int32_t id);

// Shades the cells the selection touches (the caret's cell without one); nothing outside tables,
// and nothing is recorded when every cell has that colour already.
void ShadeSelectedCells(TDoc& doc, uint32_t color);
// The shading the cells the selection touches share; kShadingDiffers when they differ or there
// are none.
constexpr uint32_t kShadingDiffers = 0x80000000;
uint32_t SelectedCellsShading(TDoc& doc);
// 215100; other ids of the range do nothing.
void ExecuteTableVarCommand(int32_t id, const void* parameter);
// Installs the executors of the range and of the parameterised table range.
void InstallTableCommands();
