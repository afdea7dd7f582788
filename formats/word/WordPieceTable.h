#pragma once
// The piece table of a Word document (the Clx): which byte range of the "WordDocument" stream
// holds each stretch of character positions, whether as 8-bit or 16-bit text, and the property
// modifiers a piece carries of its own.

#include <cstdint>
#include <span>
#include <vector>

#include "formats/word/WordFib.h"

struct TWordPiece {
  uint32_t cpStart = 0;
  uint32_t cpEnd = 0;    // exclusive
  uint32_t fc = 0;       // byte position of the first character
  bool eightBit = false;
  // The piece's modifier word: 0 none; odd, (prm >> 1) indexes a modifier record of the Clx;
  // even, one modifier in the word itself.
  uint16_t prm = 0;
};

struct TWordPieceTable {
  std::vector<TWordPiece> pieces;
  // The Clx's modifier records (type 1), in their order.
  std::vector<std::vector<uint8_t>> modifierRecords;
};

// Walks the Clx; a record or descriptor that runs past the end ends the walk with what was read.
TWordPieceTable ParseWordPieceTable(std::span<const uint8_t> clx, TWordVersion version);
// A file without a piece table: one 8-bit piece of the main text and the stories after it.
TWordPieceTable PlainWordPieceTable(const TWordFib& fib);

// The property modifiers a piece applies, in the operand layout of the version: the bytes of a
// Clx record, or the one modifier of an even prm made whole (Word 97 through its opcode table).
std::vector<uint8_t> PieceModifiers(const TWordPieceTable& table, uint16_t prm, TWordVersion version);
