#pragma once
// What the Word reader's format units share for one load: the file's variant, its fonts, the
// paragraph border set being built and the states that modifiers of one paragraph or run leave
// for the next. The reader owns it beside the loader context.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/HandleTable.h"
#include "formats/ReaderFrame.h"

// Word 6/95 files have one-byte modifier opcodes and 8-bit text; Word 97-2003 two-byte opcodes.
enum class TWordVersion : uint8_t { Word6, Word97 };

// One font of the file, by its index there.
struct TWordFont {
  THandle record = kNoHandle;  // the font manager's record
  int32_t charset = 0;
};

struct TWordFormatContext {
  TWordFormatContext(TDocLoadContext& load, TWordVersion version) : Load(load), Version(version) {}

  TDocLoadContext& Load;
  TWordVersion Version;
  std::vector<TWordFont> Fonts;
  // The language of text without one of its own (the header's lid, normalised).
  int32_t Language = 0;
  // Reads bytes of the "Data" stream (Word 97) or of the document stream (Word 6) at a byte
  // position; false when they are not all there. Empty when the file has no such stream.
  std::function<bool(uint32_t position, std::span<uint8_t> out)> ReadData;

  // Set by the reader: the document being filled takes no tables (a paste into a cell).
  bool RefusesTables = false;
  // Set by the reader while a table-of-contents field is open.
  bool InTocField = false;
  // Set when a paragraph said it is in a table.
  bool HasTables = false;

  // ---- Working state of the modifiers.
  // While a style is read: the document index of its base style, -1 for none.
  int32_t StyleBase = -1;
  // The paragraph borders being built, and whether a border modifier was met.
  TBorderSet Borders{};
  bool BordersChanged = false;
  // A Word 6 list-level modifier of 12 skips the next auto-numbering record.
  bool SkipAutoNumber = false;
  // Modifiers kept in the data stream are being applied; those cannot name more.
  bool InDataStreamModifiers = false;
  // The effective character properties of the current paragraph's style, without its language.
  TCharProps ParStyleChars = AllUnsetCharProps();
};
