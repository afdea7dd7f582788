#pragma once
// Filling a layout box with a text range: paragraphs one at a time, tables row by row, keep
// chains and rows undone with page snapshots when they do not fit.

#include <cstdint>

#include "document/model/LayoutBox.h"

enum TFillResult : uint8_t {
  frNothingPlaced = 0x1,  // the range is unchanged
  frRelayout = 0x2,       // a floating shape was anchored: lay the page out again
  frComplete = 0x4,
  frBoxFull = 0x8,
  frPageBreak = 0x10,
  frColumnBreak = 0x20,
  frSectionBreak = 0x40,
};
constexpr uint8_t kFillBreakBits = frPageBreak | frColumnBreak | frSectionBreak;

// Lays the range out into the box; the range's start advances to the first position not placed.
uint8_t FillBox(TBox& box, TTextRange& range);
