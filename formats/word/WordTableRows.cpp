/*
 * Builds the document's TTableRow from the row state the table modifiers have left. It replaces
 * most unset values with 0 or the automatic colour, or leaves the model's own default, and
 * reorders borders from Word's top, left, bottom, right to the model's left, top, right, bottom.
 * The values are copied once, so all modifiers of the row must have been applied before.
 */
#include "formats/word/WordTableRows.h"

#include <algorithm>

#include "document/model/TableRow.h"

namespace {

bool IsSet(int32_t value) { return value != kUnsetProp; }
int32_t OrZero(int32_t value) { return IsSet(value) ? value : 0; }

// Without a style there is no border, even if a modifier has set its colour or width. In a border
// with a style, unset fields become 0.
TBorder ModelBorder(const TBorder& border) {
  if (!IsSet(border.style)) return {0, 0, 0, 0};
  return {OrZero(border.width), border.style, border.color == static_cast<uint32_t>(kUnsetProp) ? 0 : border.color, OrZero(border.spacing)};
}

}  // namespace

std::unique_ptr<TTableRow> BuildWordTableRow(const TWordRowProps& row) {
  auto tableRow = std::make_unique<TTableRow>();
  TRowFormat& format = tableRow->format;
  if (IsSet(row.alignment)) format.alignment = row.alignment;
  format.leftEdge = OrZero(row.boundaries[0]);
  // The gap must be written before the margins, which override it side by side: gap 108 and a left
  // margin of 200 give left 200, right 108.
  format.paddings[0] = format.paddings[2] = OrZero(row.gap);
  // Margins left, top, right, bottom.
  for (size_t i = 0; i < 4; ++i)
    if (IsSet(row.defaultMargins[i])) format.paddings[i] = row.defaultMargins[i];
  if (IsSet(row.height)) format.height = row.height;
  if (IsSet(row.widthPercent)) format.preferredWidth = row.widthPercent;
  if (IsSet(row.cannotSplit)) format.keepTogether = row.cannotSplit != 0 ? 1 : 0;
  if (IsSet(row.headerRow)) format.headerRow = row.headerRow != 0 ? 1 : 0;
  // The row's own borders go among the reader words, where the readers of other formats keep
  // them too: left, top, right, bottom, inside horizontal, inside vertical.
  static constexpr std::array<int, 6> kRowBorderOrder = {wtLeft, wtTop, wtRight, wtBottom, wtInsideH, wtInsideV};
  // Six borders of four words each fill 24 words, so extra2 must have room for them.
  int32_t* words = format.extra2.data();
  for (int source : kRowBorderOrder) {
    const TBorder border = ModelBorder(row.borders[static_cast<size_t>(source)]);
    *words++ = border.width;
    *words++ = border.style;
    *words++ = static_cast<int32_t>(border.color);
    *words++ = border.spacing;
  }
  format.shading = IsSet(row.shading) ? static_cast<uint32_t>(row.shading) : kColorAuto;
  // Unset gives a row without cells; the limit also bounds the loop below.
  format.cellCount = std::clamp(OrZero(row.cellCount), 0, kWordRowCells);
  static constexpr std::array<int, 4> kCellBorderOrder = {wsLeft, wsTop, wsRight, wsBottom};
  for (int i = 0; i < format.cellCount; ++i) {
    const TWordCell& source = row.cells[static_cast<size_t>(i)];
    TCellFormat& cell = format.cells[static_cast<size_t>(i)];
    cell.rightBoundary = OrZero(row.boundaries[static_cast<size_t>(i + 1)]);
    // Copied with kUnsetProp still in it for the margins no modifier has set.
    cell.paddings = source.margins;
    // Modifiers can leave values above 2 here, such as 3, which becomes 2, bottom.
    cell.verticalAlignment = static_cast<uint8_t>(std::clamp(OrZero(source.verticalAlignment), 0, 2));
    cell.mergeStart = OrZero(source.mergeRestart) != 0 ? 1 : 0;
    cell.merged = OrZero(source.verticalMerge) != 0 ? 1 : 0;
    for (size_t side = 0; side < 4; ++side) cell.borders[side].border = ModelBorder(source.borders[static_cast<size_t>(kCellBorderOrder[side])]);
    cell.shading = IsSet(source.shading) ? static_cast<uint32_t>(source.shading) : kColorAuto;
  }
  return tableRow;
}
