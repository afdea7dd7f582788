/*
 * Turns the table modifiers of a row end into changes on a TWordRowProps. ApplyWordTableModifier
 * picks one of two opcode switches by version; both read little-endian operands and pass the
 * larger jobs to shared helpers that edit the row in place. Modifiers build on each other, so they
 * must be applied in file order: inserting, deleting or resizing cells works on the count and
 * boundaries left by earlier ones. Cell counts and indices taken from an operand are limited to 63
 * cells before they index the fixed arrays.
 */
#include "formats/word/WordTableModifiers.h"

#include <algorithm>

#include "formats/word/WordPropertyModifiers.h"

namespace {

// Operand bytes read past the operand's end count as 0.
uint32_t Byte(std::span<const uint8_t> op, size_t i) { return i < op.size() ? op[i] : 0; }
// The low byte comes first: bytes 34 12 give 0x1234. With the second byte missing the result is
// just the first.
uint32_t Word(std::span<const uint8_t> op, size_t i) { return Byte(op, i) | Byte(op, i + 1) << 8; }
// The int16_t cast extends the sign, so bytes FF FF give -1 and not 65535.
int32_t SignedWord(std::span<const uint8_t> op, size_t i) { return static_cast<int16_t>(Word(op, i)); }
uint32_t Dword(std::span<const uint8_t> op, size_t i) { return Word(op, i) | Word(op, i + 2) << 16; }

// kUnsetProp is a marker, not a measure, so it has to be replaced before any arithmetic.
int32_t ValueOr0(int32_t value) { return value == kUnsetProp ? 0 : value; }
// The clamp lets callers use the count as an index limit: boundaries has one place more than
// cells, so i <= count stays inside it.
int32_t CellCount(const TWordRowProps& row) { return std::clamp(ValueOr0(row.cellCount), 0, kWordRowCells); }

// The cell range [first, limit) that exists in a row of 63 cells.
std::pair<int, int> CellRange(uint32_t first, uint32_t limit) {
  const int f = std::min<int>(static_cast<int>(first), kWordRowCells);
  const int l = std::min<int>(static_cast<int>(limit), kWordRowCells);
  // A limit below first gives an empty range: 5 and 3 become [5, 5), and the callers' loops do
  // nothing.
  return {f, std::max(f, l)};
}

// An unset boundary must stay unset; adding to the marker would turn it into a number that looks
// like a real position.
void MoveBy(int32_t& boundary, int32_t delta) {
  if (boundary != kUnsetProp) boundary += delta;
}

// Boundary 0 lies one gap left of the edge given. Once it is set, the whole row moves with it so
// that cell widths stay: with gap 100, boundaries -100 and 1900 and edge 500, delta is 500 and
// they become 400 and 2400.
void LeftEdge(TWordRowProps& row, int32_t edge) {
  const int32_t gap = ValueOr0(row.gap);
  if (row.boundaries[0] == kUnsetProp) {
    row.boundaries[0] = edge - gap;
    return;
  }
  const int32_t delta = edge - gap - row.boundaries[0];
  for (int i = 0; i <= CellCount(row); ++i) MoveBy(row.boundaries[static_cast<size_t>(i)], delta);
}

// Keeps boundary 0 plus gap, the row's edge, in place: from gap 100 and boundary -100 to gap 150
// the boundary moves to -150. The other boundaries stay, so the first cell takes up the
// difference. The old gap is needed for the move, so row.gap is set last.
void Gap(TWordRowProps& row, int32_t gap) {
  MoveBy(row.boundaries[0], ValueOr0(row.gap) - gap);
  row.gap = gap;
}

void TableBorders(TWordVersion version, uint16_t opcode, std::span<const uint8_t> op, TWordRowProps& row) {
  // A side is replaced only when all its bytes are present (2, 4 or 8 by version and opcode); a
  // short operand leaves the remaining sides as they were.
  for (size_t side = 0; side < row.borders.size(); ++side) {
    if (version == TWordVersion::Word6) {
      if (op.size() < side * 2 + 2) return;
      row.borders[side] = Word6Border(static_cast<uint16_t>(Word(op, side * 2)));
    } else if (opcode == 0xD613) {
      if (op.size() < side * 8 + 8) return;
      row.borders[side] = Word97LongBorder(op.subspan(side * 8).first<8>());
    } else {
      if (op.size() < side * 4 + 4) return;
      row.borders[side] = Word97ShortBorder(Dword(op, side * 4));
    }
  }
}

// Cell count, count + 1 boundaries, then a descriptor per cell while one fits.
void TableDefinition(TWordVersion version, std::span<const uint8_t> op, TWordRowProps& row) {
  if (op.empty()) return;
  const size_t fileCount = op[0];
  // Uses the count the file claims, not the limited one below, because the file lays its
  // descriptors after all its boundaries: for 2 cells they start at 1 + 2 * 3 = 7.
  const size_t descriptorsAt = 1 + 2 * (fileCount + 1);
  // Only boundaries that are wholly in the operand count. A claimed count of 5 in a 7-byte operand
  // has (7 - 1) / 2 = 3 boundaries, which makes 2 cells.
  const size_t boundariesThere = std::min(fileCount + 1, (op.size() - 1) / 2);
  if (boundariesThere == 0) return;
  const int count = std::min<int>(static_cast<int>(boundariesThere) - 1, kWordRowCells);
  row.cellCount = count;
  for (int i = 0; i <= count; ++i) row.boundaries[static_cast<size_t>(i)] = SignedWord(op, 1 + 2 * static_cast<size_t>(i));

  const size_t descriptorSize = version == TWordVersion::Word6 ? 10 : 20;
  for (int i = 0; i < count; ++i) {
    const size_t at = descriptorsAt + descriptorSize * static_cast<size_t>(i);
    // Cells whose descriptor does not fit in full keep the attributes they had, but still count as
    // cells.
    if (at + descriptorSize > op.size()) break;
    TWordCell& cell = row.cells[static_cast<size_t>(i)];
    const auto descriptor = op.subspan(at, descriptorSize);
    if (version == TWordVersion::Word6) {
      // The first 2 bytes are passed over; four 2-byte borders fill the rest of the 10.
      for (size_t side = 0; side < 4; ++side) cell.borders[side] = Word6Border(static_cast<uint16_t>(Word(descriptor, 2 + side * 2)));
      continue;
    }
    const uint32_t flags = Word(descriptor, 0);
    // Flags 0x0060 give a merged cell that also restarts the merge, 0x0020 one that continues it.
    // The two bits from bit 7 hold the alignment: 0x0100 gives 2, bottom.
    cell.verticalMerge = (flags & 0x0020) != 0 ? 1 : 0;
    cell.mergeRestart = (flags & 0x0040) != 0 ? 1 : 0;
    cell.verticalAlignment = static_cast<int32_t>((flags >> 7) & 3);
    cell.hideMark = (flags >> 14) == 1 ? 1 : 0;
    for (size_t side = 0; side < 4; ++side) cell.borders[side] = Word97ShortBorder(Dword(descriptor, 4 + side * 4));
  }
}

// The cells from index on move count places on with their boundaries; the new cells are width
// wide and unset.
void InsertCells(TWordRowProps& row, uint32_t index, uint32_t count, int32_t width) {
  const int cells = CellCount(row);
  // An index past the last cell appends at the row's end.
  const int at = std::min<int>(static_cast<int>(index), cells);
  // Limited to the room right of the insertion point, so the new cells themselves never pass cell
  // 63.
  const int added = std::min<int>(static_cast<int>(count), kWordRowCells - at);
  if (added <= 0) return;
  // Runs from the last cell down because each target lies to the right of its source; going up
  // would overwrite cells not yet moved. Boundaries 0, 1000, 2000 with one cell of 500 inserted at
  // 1 become 0, 1000, 1500, 2500.
  for (int i = cells - 1; i >= at; --i) {
    const int to = i + added;
    // Old cells pushed past the 63rd are dropped.
    if (to >= kWordRowCells) continue;
    row.cells[static_cast<size_t>(to)] = row.cells[static_cast<size_t>(i)];
    row.boundaries[static_cast<size_t>(to + 1)] = row.boundaries[static_cast<size_t>(i + 1)];
    MoveBy(row.boundaries[static_cast<size_t>(to + 1)], added * width);
  }
  const int32_t start = ValueOr0(row.boundaries[static_cast<size_t>(at)]);
  // In a row without boundaries the new cells are laid out from 0.
  if (row.boundaries[static_cast<size_t>(at)] == kUnsetProp) row.boundaries[static_cast<size_t>(at)] = 0;
  for (int k = 0; k < added; ++k) {
    row.cells[static_cast<size_t>(at + k)] = TWordCell{};
    row.boundaries[static_cast<size_t>(at + k + 1)] = start + (k + 1) * width;
  }
  row.cellCount = std::min(cells + added, kWordRowCells);
}

// Removes the cells in [first, limit) and closes the hole: boundaries 0, 1000, 1500, 2500 without
// cell 1 become 0, 1000, 2000. A range that is empty after limiting to the row changes nothing.
void DeleteCells(TWordRowProps& row, uint32_t first, uint32_t limit) {
  const int cells = CellCount(row);
  const int f = std::min<int>(static_cast<int>(first), cells);
  const int l = std::min<int>(static_cast<int>(limit), cells);
  if (l <= f) return;
  const int removed = l - f;
  // Taken before the loop, which overwrites the boundaries it is computed from.
  const int32_t width = ValueOr0(row.boundaries[static_cast<size_t>(l)]) - ValueOr0(row.boundaries[static_cast<size_t>(f)]);
  for (int i = l; i < cells; ++i) {
    row.cells[static_cast<size_t>(i - removed)] = row.cells[static_cast<size_t>(i)];
    row.boundaries[static_cast<size_t>(i + 1 - removed)] = row.boundaries[static_cast<size_t>(i + 1)];
    MoveBy(row.boundaries[static_cast<size_t>(i + 1 - removed)], -width);
  }
  // Resets the freed places at the end, so that nothing of the old cells is left beyond the new
  // count.
  for (int i = cells - removed; i < cells; ++i) {
    row.cells[static_cast<size_t>(i)] = TWordCell{};
    row.boundaries[static_cast<size_t>(i + 1)] = kUnsetProp;
  }
  row.cellCount = cells - removed;
}

// Gives each cell in [first, limit) the same width and moves the cells after them by the change,
// so those keep their widths. Boundaries 0, 1000, 2000, 3000 with width 700 for [0, 2) become 0,
// 700, 1400, 2400.
void SetCellWidths(TWordRowProps& row, uint32_t first, uint32_t limit, int32_t width) {
  const int cells = CellCount(row);
  const int f = std::min<int>(static_cast<int>(first), cells);
  const int l = std::min<int>(static_cast<int>(limit), cells);
  if (l <= f) return;
  auto& b = row.boundaries;
  // The old span has to be read before the boundaries are rewritten.
  const int32_t oldSpan = ValueOr0(b[static_cast<size_t>(l)]) - ValueOr0(b[static_cast<size_t>(f)]);
  if (b[static_cast<size_t>(f)] == kUnsetProp) b[static_cast<size_t>(f)] = 0;
  for (int i = f + 1; i <= l; ++i) b[static_cast<size_t>(i)] = b[static_cast<size_t>(i - 1)] + width;
  const int32_t change = (l - f) * width - oldSpan;
  for (int i = l + 1; i <= cells; ++i) MoveBy(b[static_cast<size_t>(i)], change);
}

// A record is 10 bytes: two colours of 4 bytes and a pattern word. The first colour counts only
// for pattern 1, solid; otherwise the second is the cell's colour. Callers make sure that all 10
// bytes are there.
uint32_t ShadingColor(std::span<const uint8_t> shd, size_t at) {
  return Word(shd, at + 8) == 1 ? Dword(shd, at) : Dword(shd, at + 4);
}

void OldCellShading(std::span<const uint8_t> op, TWordRowProps& row) {
  const size_t cells = std::min<size_t>(op.size() / 2, kWordRowCells);
  for (size_t i = 0; i < cells; ++i) {
    const uint32_t word = Word(op, i * 2);
    // The same choice as in ShadingColor, packed in 16 bits with colour indices: 0x0446 has
    // pattern 1 and gives index 6, 0x00E0 has pattern 0 and gives index 7.
    const int32_t ico = static_cast<int32_t>((word >> 10) == 1 ? word & 0x1F : (word >> 5) & 0x1F);
    row.cells[i].shading = static_cast<int32_t>(WordIcoColor(ico));
  }
}

void CellMargins(std::span<const uint8_t> op, std::array<int32_t, 4>& margins) {
  // Side mask bits 1 top, 2 left, 4 bottom, 8 right; margins are left, top, right, bottom.
  static constexpr std::array<std::pair<uint32_t, size_t>, 4> kSides{{{1, 1}, {2, 0}, {4, 3}, {8, 2}}};
  // Sides missing from the mask keep their margin. Mask 0x0A, for example, sets left and right,
  // margins 0 and 2.
  const uint32_t mask = Byte(op, 2);
  const int32_t width = static_cast<int32_t>(Word(op, 4));
  for (const auto& [bit, side] : kSides) {
    if ((mask & bit) != 0) margins[side] = width;
  }
}

// Returns true for each opcode it knows, even if the operand was too short to change anything, so
// that the caller does not try it as a paragraph modifier.
bool ApplyWord6(uint16_t opcode, std::span<const uint8_t> op, TWordRowProps& row) {
  switch (opcode) {
    case 182: row.alignment = static_cast<int32_t>(Word(op, 0)); return true;
    case 183: LeftEdge(row, SignedWord(op, 0)); return true;
    case 184: Gap(row, SignedWord(op, 0)); return true;
    case 185: row.cannotSplit = static_cast<int32_t>(Byte(op, 0)); return true;
    case 186: row.headerRow = static_cast<int32_t>(Byte(op, 0)); return true;
    case 187: TableBorders(TWordVersion::Word6, opcode, op, row); return true;
    case 189: row.height = SignedWord(op, 0); return true;
    case 190: TableDefinition(TWordVersion::Word6, op, row); return true;
    case 191: OldCellShading(op, row); return true;
    case 194: InsertCells(row, Byte(op, 0), Byte(op, 1), SignedWord(op, 2)); return true;
    // The second byte is a limit here and for 196, but a count for 194: bytes 2 and 3 delete only
    // cell 2, while 194 would insert three cells at 2.
    case 195: DeleteCells(row, Byte(op, 0), Byte(op, 1)); return true;
    case 196: SetCellWidths(row, Byte(op, 0), Byte(op, 1), SignedWord(op, 2)); return true;
    default: return false;
  }
}

bool ApplyWord97(uint16_t opcode, std::span<const uint8_t> op, TWordRowProps& row) {
  switch (opcode) {
    case 0x5400: row.alignment = static_cast<int32_t>(Word(op, 0)); return true;
    case 0x9601: LeftEdge(row, SignedWord(op, 0)); return true;
    case 0x9602: Gap(row, SignedWord(op, 0)); return true;
    case 0x3403: row.cannotSplit = static_cast<int32_t>(Byte(op, 0)); return true;
    case 0x3404: row.headerRow = static_cast<int32_t>(Byte(op, 0)); return true;
    case 0xD605:
    case 0xD613: TableBorders(TWordVersion::Word97, opcode, op, row); return true;
    case 0x9407: row.height = SignedWord(op, 0); return true;
    case 0xD608: TableDefinition(TWordVersion::Word97, op, row); return true;
    case 0xD609: OldCellShading(op, row); return true;
    case 0xD612: {
      // Only whole records count; a cut-off one at the end is ignored.
      const size_t cells = std::min<size_t>(op.size() / 10, kWordRowCells);
      for (size_t i = 0; i < cells; ++i) row.cells[i].shading = static_cast<int32_t>(ShadingColor(op, i * 10));
      return true;
    }
    case 0x7621: InsertCells(row, Byte(op, 0), Byte(op, 1), SignedWord(op, 2)); return true;
    case 0x5622: DeleteCells(row, Byte(op, 0), Byte(op, 1)); return true;
    case 0x7623: SetCellWidths(row, Byte(op, 0), Byte(op, 1), SignedWord(op, 2)); return true;
    case 0xD61A:
    case 0xD61B:
    case 0xD61C:
    case 0xD61D: {
      // The four opcodes follow each other in TWordCellSide order, so the difference is the side:
      // 0xD61C gives 2, bottom.
      const size_t side = opcode - 0xD61A;
      const size_t cells = std::min<size_t>(op.size() / 4, kWordRowCells);
      // Replaces only the colour. A later modifier that sets the whole border overwrites it again,
      // so order matters.
      for (size_t i = 0; i < cells; ++i) row.cells[i].borders[side].color = Dword(op, i * 4);
      return true;
    }
    case 0xD662: {
      const size_t cells = std::min<size_t>(op.size() / 4, kWordRowCells);
      for (size_t i = 0; i < cells; ++i) {
        for (size_t side = 0; side < 4; ++side) {
          const int32_t style = static_cast<int32_t>(Byte(op, i * 4 + side));
          // Styles above 27 are replaced by a single line.
          row.cells[i].borders[side].style = style > 27 ? kBorderStyleSingle : style;
        }
      }
      return true;
    }
    case 0xD62B: {
      const uint32_t index = Byte(op, 0);
      // A cell beyond the row's 63 or a missing state byte has no effect, yet the opcode counts as
      // handled.
      if (op.size() < 2 || index >= kWordRowCells) return true;
      TWordCell& cell = row.cells[index];
      switch (Byte(op, 1)) {
        case 0: cell.verticalMerge = 0; cell.mergeRestart = 0; break;
        case 1: cell.verticalMerge = 1; cell.mergeRestart = 0; break;
        case 3: cell.verticalMerge = 1; cell.mergeRestart = 1; break;
        // Other states leave the cell's merge as it is.
        default: break;
      }
      return true;
    }
    case 0xD62C: {
      if (op.size() < 3) return true;
      const auto [first, limit] = CellRange(Byte(op, 0), Byte(op, 1));
      for (int i = first; i < limit; ++i) row.cells[static_cast<size_t>(i)].verticalAlignment = static_cast<int32_t>(Byte(op, 2));
      return true;
    }
    case 0xD632: {
      if (op.size() < 6) return true;
      const auto [first, limit] = CellRange(Byte(op, 0), Byte(op, 1));
      // CellMargins reads its mask and width from fixed places behind the range bytes, so it gets
      // the whole operand.
      for (int i = first; i < limit; ++i) CellMargins(op, row.cells[static_cast<size_t>(i)].margins);
      return true;
    }
    case 0xD634:
      // The same operand layout as 0xD632, but the range bytes are not used: the margins go to the
      // row's defaults.
      if (op.size() >= 6) CellMargins(op, row.defaultMargins);
      return true;
    case 0xD660:
      if (op.size() >= 10) row.shading = static_cast<int32_t>(ShadingColor(op, 0));
      return true;
    case 0xF614:
      // Bytes 02 88 13 give 5000 fiftieths, which is 100 percent. A width in another unit is
      // stored as 0.
      if (op.size() >= 3) row.widthPercent = Byte(op, 0) == 2 ? static_cast<int32_t>(Word(op, 1)) : 0;
      return true;
    default: return false;
  }
}

}  // namespace

// The versions number their modifiers differently, so the same opcode value must never reach the
// other switch.
bool ApplyWordTableModifier(TWordVersion version, uint16_t opcode, std::span<const uint8_t> operand, TWordRowProps& row) {
  return version == TWordVersion::Word6 ? ApplyWord6(opcode, operand, row) : ApplyWord97(opcode, operand, row);
}
