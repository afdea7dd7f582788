/*
 * Turns a Clx into a list of pieces and a list of modifier records, and resolves a piece's prm
 * against them into modifier bytes. Parsing collects modifier records until it meets the piece
 * table, which ends the walk. A document without a Clx gets a table of the same shape with a
 * single piece. PieceModifiers finds a record by its place in the list, so records must stay in
 * the order in which parsing stored them.
 */
#include "formats/word/WordPieceTable.h"

#include <array>

#include "platform/ByteOrder.h"

namespace {

constexpr uint8_t kClxModifierRecord = 1;
constexpr uint8_t kClxPieceTable = 2;
constexpr size_t kPieceDescriptorSize = 8;
constexpr uint32_t kEightBitMark = 0x40000000;

// The two-byte opcode of each single-modifier index of a Word 97 piece (0: none); the indexes are
// the one-byte opcodes of Word 6, of those modifiers whose operand fits in one byte.
constexpr std::array<uint16_t, 128> kSinglePieceModifiers = {
    0x0000, 0x0000, 0x0000, 0x0000, 0x2602, 0x2403, 0x0000, 0x2405,
    0x2406, 0x2407, 0x0000, 0x0000, 0x0000, 0x0000, 0x240C, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x2416, 0x2417, 0x0000, 0x0000, 0x0000, 0x261B, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x2423, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x242A, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x2430, 0x2431, 0x0000, 0x2433,
    0x2434, 0x2435, 0x2436, 0x2437, 0x2438, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0800, 0x0801, 0x0802, 0x0000, 0x0000, 0x0000, 0x0806,
    0x0000, 0x0000, 0x0000, 0x080A, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0835, 0x0836, 0x0837,
    0x0838, 0x0839, 0x083A, 0x083B, 0x083C, 0x0000, 0x2A3E, 0x0000,
    0x0000, 0x0000, 0x2A42, 0x0000, 0x2A44, 0x0000, 0x2A46, 0x0000,
    0x2A48, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0855, 0x0856, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
};

}  // namespace

TWordPieceTable ParseWordPieceTable(std::span<const uint8_t> clx, TWordVersion version) {
  TWordPieceTable table;
  size_t pos = 0;
  while (pos < clx.size()) {
    const uint8_t type = clx[pos];
    if (type == kClxModifierRecord) {
      if (pos + 3 > clx.size()) break;
      const size_t size = platform::ReadU16LE(clx.data() + pos + 1);
      if (pos + 3 + size > clx.size()) break;
      table.modifierRecords.emplace_back(clx.begin() + static_cast<ptrdiff_t>(pos + 3),
                                         clx.begin() + static_cast<ptrdiff_t>(pos + 3 + size));
      pos += 3 + size;
      continue;
    }
    if (type != kClxPieceTable || pos + 5 > clx.size()) break;
    const uint32_t size = platform::ReadU32LE(clx.data() + pos + 1);
    if (size < 4) break;
    // A table of n pieces holds n + 1 positions of 4 bytes and n descriptors of 8, so a size of 28
    // gives (28 - 4) / 12 = 2 pieces.
    const size_t count = (size - 4) / 12;
    const uint8_t* cps = clx.data() + pos + 5;
    const size_t descriptorsAt = pos + 5 + 4 * (count + 1);
    for (size_t i = 0; i < count; ++i) {
      const size_t at = descriptorsAt + i * kPieceDescriptorSize;
      // The descriptors lie behind all the positions, so a descriptor that fits also proves that
      // the positions read below fit.
      if (at + kPieceDescriptorSize > clx.size()) break;
      TWordPiece piece;
      piece.cpStart = platform::ReadU32LE(cps + 4 * i);
      piece.cpEnd = platform::ReadU32LE(cps + 4 * (i + 1));
      const uint32_t fc = platform::ReadU32LE(clx.data() + at + 2);
      piece.eightBit = version == TWordVersion::Word6 || (fc & kEightBitMark) != 0;
      // With the mark set, the rest of the value is twice the byte position: 0x40000800 gives
      // 0x400.
      piece.fc = (fc & kEightBitMark) != 0 ? (fc & ~kEightBitMark) / 2 : fc;
      piece.prm = platform::ReadU16LE(clx.data() + at + 6);
      // Empty and reversed pieces are dropped, so a parsed piece always covers at least one
      // character.
      if (piece.cpEnd > piece.cpStart) table.pieces.push_back(piece);
    }
    break;
  }
  return table;
}

TWordPieceTable PlainWordPieceTable(const TWordFib& fib) {
  TWordPieceTable table;
  table.pieces.push_back({0, fib.PlainTextLength(), fib.fcMin, true, 0});
  return table;
}

std::vector<uint8_t> PieceModifiers(const TWordPieceTable& table, uint16_t prm, TWordVersion version) {
  if (prm == 0) return {};
  if ((prm & 1) != 0) {
    // A prm of 5 names record 2; an index past the stored records gives no modifiers.
    const size_t index = prm >> 1;
    return index < table.modifierRecords.size() ? table.modifierRecords[index] : std::vector<uint8_t>{};
  }
  // A prm of 0x010A gives opcode 5 and operand 1. Word 6 takes these two bytes as they are; Word
  // 97 finds 0x2403 in the table and gets the bytes 03 24 01.
  const auto opcode = static_cast<uint8_t>((prm >> 1) & 0x7F);
  const auto operand = static_cast<uint8_t>(prm >> 8);
  if (version == TWordVersion::Word6) return {opcode, operand};
  const uint16_t word97 = kSinglePieceModifiers[opcode];
  if (word97 == 0) return {};
  return {static_cast<uint8_t>(word97 & 0xFF), static_cast<uint8_t>(word97 >> 8), operand};
}
