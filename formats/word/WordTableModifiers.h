#pragma once
// The table row a Word file describes with modifiers on the row-end paragraph: cell boundaries,
// cell records, borders, shading and margins, as the modifiers leave them. A row holds at most
// 63 cells; modifiers that name cells beyond leave those out.

#include <array>
#include <cstdint>
#include <span>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "formats/word/WordFormatContext.h"

constexpr int kWordRowCells = kMaxTableCells;  // 63
constexpr int kWordRowBoundaries = kWordRowCells + 1;

// A border whose fields are all unset.
constexpr TBorder kUnsetWordBorder{kUnsetProp, kUnsetProp, static_cast<uint32_t>(kUnsetProp), kUnsetProp};

enum TWordCellSide : int { wsTop = 0, wsLeft = 1, wsBottom = 2, wsRight = 3 };
enum TWordTableBorder : int { wtTop = 0, wtLeft = 1, wtBottom = 2, wtRight = 3, wtInsideH = 4, wtInsideV = 5 };

struct TWordCell {
  int32_t verticalMerge = kUnsetProp;  // 1: merged with the cell above
  int32_t mergeRestart = kUnsetProp;   // 1: first of a vertical merge
  int32_t verticalAlignment = kUnsetProp;  // 0 top, 1 centre, 2 bottom
  std::array<TBorder, 4> borders{kUnsetWordBorder, kUnsetWordBorder, kUnsetWordBorder, kUnsetWordBorder};  // TWordCellSide
  int32_t hideMark = kUnsetProp;
  int32_t shading = kUnsetProp;  // colour
  std::array<int32_t, 4> margins{kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp};  // left, top, right, bottom
};

struct TWordRowProps {
  int32_t rowEnd = kUnsetProp;
  int32_t alignment = kUnsetProp;
  int32_t gap = kUnsetProp;  // half the space between two cells' text
  int32_t height = kUnsetProp;  // twips; negative: exactly
  int32_t cannotSplit = kUnsetProp;
  int32_t headerRow = kUnsetProp;
  int32_t shading = kUnsetProp;  // colour
  int32_t cellCount = kUnsetProp;
  // Boundary 0 is the row's left edge, boundary i + 1 the right edge of cell i.
  std::array<int32_t, kWordRowBoundaries> boundaries;
  std::array<TWordCell, kWordRowCells> cells{};
  std::array<TBorder, 6> borders;  // TWordTableBorder
  std::array<int32_t, 4> defaultMargins{kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp};  // left, top, right, bottom
  int32_t widthPercent = kUnsetProp;  // fiftieths of a percent

  TWordRowProps() {
    boundaries.fill(kUnsetProp);
    borders.fill(kUnsetWordBorder);
  }
};

// Applies the table modifier with that opcode and operand; false when the opcode is none of
// the table modifiers (the caller goes on with the paragraph modifiers).
bool ApplyWordTableModifier(TWordVersion version, uint16_t opcode, std::span<const uint8_t> operand, TWordRowProps& row);
