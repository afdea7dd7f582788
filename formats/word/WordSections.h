#pragma once
// Sections of a Word file: the section table, the section record its modifiers fill, and the
// document's sections made from it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/FormatProps.h"
#include "formats/word/WordDefaults.h"

class TSection;

// The slots of the section record, in its order.
enum TWordSepSlot : int {
  wsOrientation, wsPageWidth, wsPageHeight, wsMarginLeft, wsMarginRight, wsMarginTop, wsMarginBottom,
  wsHeaderDistance, wsFooterDistance, wsTitlePage, wsHeaderPresence, wsColumnCount, wsBreakKind,
  wsEvenlySpaced, wsColumnSpacing, wsLineBetween, wsPageNumberFormat, wsPageNumberStart,
  wsRestartPageNumbers, wsFootnotePosition, wsFootnoteFormat, wsFootnoteStart, wsFootnoteRestart,
  wsEndnoteFormat, wsEndnoteStart, wsEndnoteRestart, wsEndnotesAtSectionEnd, wsLineNumberRestart,
  wsLineNumberCountBy, wsLineNumberDistance, wsLineNumberStart
};
static_assert(wsLineNumberStart + 1 == kWordSectionSlotCount);

constexpr int kWordSepColumns = 64;

struct TWordSepColumn {
  int32_t width = 0;
  int32_t spaceAfter = 0;
};

struct TWordSep {
  std::array<int32_t, kWordSectionSlotCount> slots{};
  std::array<TWordSepColumn, kWordSepColumns> columns{};
};

// Applies one section modifier (Word 6 one-byte or Word 97 two-byte opcode and its operand);
// column indexes beyond the 64 columns a section holds are ignored.
void ApplyWordSectionModifier(TWordVersion version, uint16_t opcode, std::span<const uint8_t> operand, TWordSep& sep);

class TWordSectionTable {
 public:
  // plcfSed: the section table's bytes; wordStream: where each section's modifiers lie.
  TWordSectionTable(TWordVersion version, std::span<const uint8_t> plcfSed, std::span<const uint8_t> wordStream);

  int32_t Count() const { return static_cast<int32_t>(m_descriptors.size()); }
  // The section holding the character position; the last one beyond them all.
  int32_t SectionAt(uint32_t cp) const;
  // True when a section ends with the character at cp.
  bool EndsAt(uint32_t cp) const;
  // The record of section i (the last one when i is out of range), the piece's modifiers
  // applied after the section's own.
  TWordSep Properties(int32_t i, std::span<const uint8_t> pieceModifiers) const;

 private:
  TWordVersion m_version;
  std::span<const uint8_t> m_wordStream;
  std::vector<uint32_t> m_cps;
  std::vector<uint32_t> m_descriptors;  // positions of the modifiers; 0xFFFFFFFF none
};

// Gives the document's section the record's settings; note settings the record leaves unset
// come from the first section, which holds the document's.
void ApplyWordSepToSection(const TWordSep& sep, const TSection& firstSection, TSection& section);
// The break that begins the next section, from its break kind: 0 continuous, 2 new page,
// 3 even page, 4 odd page; a new column (1) or anything else keeps the current break.
void ApplyWordBreakKind(int32_t breakKind, TSection& section);
