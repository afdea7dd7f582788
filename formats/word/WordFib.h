#pragma once
// The file information block at the start of a Word document's "WordDocument" stream: the
// variant, the story lengths and where each table of the file lies, in the field layout of
// Word 6/95 or of Word 97-2003.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/word/WordDefaults.h"


// The tables the reader uses; each has a position (fc) and a byte count (lcb) 4 bytes later.
enum class TWordTable : uint8_t {
  Stshf, PlcffndRef, PlcffndTxt, PlcfSed, PlcfHdd, PlcfBteChpx, PlcfBtePapx, SttbfFfn,
  PlcfFldMom, PlcfFldHdr, PlcfFldFtn, SttbfBkmk, PlcfBkf, PlcfBkl, Dop, SttbfAssoc, Clx,
  PlcfendRef, PlcfendTxt, PlcfFldEdn, PlcftxbxTxt, PlcfFldTxbx, PlcfHdrtxbxTxt, PlcfFldHdrTxbx,
  PlcSpaMom, PlcSpaHdr, DggInfo, PlfLst, PlfLfo, PlcfBteLvc, SttbListNames,
  Count
};

// The stories in the order of the file's character positions.
enum class TWordStory : uint8_t { Main = 0, Footnotes = 1, Headers = 2, Comments = 3, Endnotes = 4, TextBoxes = 5, HeaderTextBoxes = 6 };
constexpr size_t kWordStoryCount = 7;

struct TWordTableSpan {
  uint32_t fc = 0;
  uint32_t lcb = 0;  // 0 for a table the file does not have
};

struct TWordFib {
  TWordVersion version = TWordVersion::Word97;
  uint16_t lid = 0;
  uint16_t flags = 0;
  uint32_t fcMin = 0;
  // Story lengths in characters, by TWordStory.
  std::array<uint32_t, kWordStoryCount> storyLength{};
  std::array<TWordTableSpan, static_cast<size_t>(TWordTable::Count)> tables{};

  bool IsWord97() const { return version == TWordVersion::Word97; }
  bool IsComplex() const { return (flags & 0x0004) != 0; }
  bool IsEncrypted() const { return (flags & 0x0100) != 0; }
  bool TableStreamIsOne() const { return (flags & 0x0200) != 0; }
  // Word 6/95 made for East Asian languages keeps two bytes per character.
  bool HasTwoByteWord6Text() const { return !IsWord97() && (flags & 0x1000) != 0; }
  const TWordTableSpan& Table(TWordTable table) const { return tables[static_cast<size_t>(table)]; }
  // The first character position of the story: the lengths of the stories before it.
  uint32_t StoryStart(TWordStory story) const;
  // Main text, footnotes, headers and endnotes: what a file without a piece table holds.
  uint32_t PlainTextLength() const;
};

constexpr uint16_t kWordIdentWord97 = 0xA5EC;

// Where a Word 97 block keeps the table's position (its byte count 4 bytes later), and the
// story's length.
uint32_t Word97TableOffset(TWordTable table);
uint32_t Word97StoryLengthOffset(TWordStory story);

// Reads the block from the stream's first bytes (at least the header's 1536); a table whose
// byte count is not positive is empty.
TWordFib ParseWordFib(std::span<const uint8_t> header);
