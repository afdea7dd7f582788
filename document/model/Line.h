#pragma once
// TLine: one laid-out line of a paragraph (or one piece of a row cut around floating shapes).
// Horizontal positions and vertical metrics are layout units, 1/16 pixel at 100 % zoom;
// heights and tops are twips. The model keeps the record so that its queries can read lines;
// the layout fills them.

#include <cstdint>

#include "document/model/LinePositions.h"

class TField;
class TPar;
struct TBox;

enum TLineFlag : uint32_t {
  lfHyphenated = 0x1,         // ends at an automatic hyphenation point
  lfPainting = 0x2,
  lfFitPicture = 0x4,         // holds a picture sized to fit the page
  lfHorizontalRule = 0x8,     // holds a horizontal rule, alone
  lfShadeFields = 0x10,       // may hold fields to shade; every new line has it
  lfSectionBreak = 0x20,
  lfHighlight = 0x40,
  lfWrapPiece = 0x80,         // a piece of a row cut around floating shapes
  lfFirstPiece = 0x100,       // the first piece of its row
  lfFirstRow = 0x200,         // a piece of the paragraph's first row
  lfLastRow = 0x400,          // a piece of the paragraph's last row
  lfFixedTop = 0x800,         // Top was set by the wrapping
  lfJoinsNextRow = 0x1000,
  lfOnPreviousRow = 0x2000,
  lfPageBreakKept = 0x4000,   // a page break keeps the paragraph mark on its line
  lfScreenWidthsValid = 0x8000,
  lfDropCap = 0x10000,        // the paragraph's drop-cap line
};

// The wrap and row flags that a placement snapshot gives back.
constexpr uint32_t kWrapRowFlags = 0xF80;

struct TLine {
  TPar* Par = nullptr;
  TBox* Box = nullptr;  // null while not placed
  TField* FootnoteRef = nullptr;  // the last footnote reference ending on the line
  TField* EndnoteRef = nullptr;
  // The fields after it pack against its end (see TLinePositions).
  [[no_unique_address]] TLinePositions Positions;
  int32_t ScreenX = 0;  // first character's x in screen pixels at 100 % zoom
  int32_t RightLimit = 0;  // twips, from the origin of the paragraph's indents
  int32_t ContentOffset = 0;  // bytes into the paragraph content
  int32_t ContentLength = 0;
  int32_t Height = 0;  // twips, spacing, space before and after and borders included
  int32_t Top = 0;     // twips within the box
  int32_t FirstChar = 0;
  int32_t CharCount = 0;
  int32_t Index = 0;
  uint32_t Flags = lfShadeFields;
  int32_t VisualLine = 0;  // the row within the paragraph; pieces of one row share it
  int32_t LineNumber = 0;  // shown by line numbering, 0 for none
  uint16_t StartState = 0;  // index of the interned character state at the line's start
  int16_t Ascent = 0;
  int16_t TextAscent = 0;  // greatest font ascent (inline objects count with their font's)
  int16_t Descent = 0;
  uint16_t BoxSlot = 0;

  bool HasFlag(TLineFlag flag) const { return (Flags & flag) != 0; }
};

// A paginated document holds a line for every line of every page: 104 bytes is a heap block of 112.
static_assert(sizeof(TLine) <= 104, "a line grew past its heap block");

// Takes a placed line out of its box's line list.
void UnlinkLineFromBox(TLine& line);

// What pagination keeps of a line's placement while it lays out again.
struct TPaginatedLineInfo {
  explicit TPaginatedLineInfo(const TLine& line)
      : Box(line.Box), Top(line.Top), BoxSlot(line.BoxSlot), Flags(line.Flags), Height(line.Height),
        LineNumber(line.LineNumber) {}

  TBox* Box;
  int32_t Top;
  uint16_t BoxSlot;
  uint32_t Flags;
  int32_t Height;
  int32_t LineNumber;
};

// Writes box, slot, top and line number back and adds the saved wrap and row flags; the height
// stays the line's own.
void RestoreLinePlacement(const TPaginatedLineInfo& info, TLine& line);
