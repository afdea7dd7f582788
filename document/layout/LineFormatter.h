#pragma once
// The line formatter: fills one line of a paragraph from a content cursor on. It measures every
// character with the font of the layout context's current character state, resolves tabs, sizes
// inline pictures and rules, decides where the line breaks (break opportunities, overflowing
// blanks, hyphenation, hard breaks) and records the line's metrics. With a wrap context the line
// is one piece of a row between floating shapes. AlignLine then shifts a finished line for its
// paragraph's alignment.

#include <cstdint>
#include <string_view>

class TLayoutContext;
struct TLine;
struct TWrapContext;

// The part of a paragraph's content still to be formatted: byte offsets into the content.
struct TContentCursor {
  int32_t offset = 0;
  int32_t end = 0;
  bool Exhausted() const { return offset >= end; }
};

// Fills the line from the cursor and moves the cursor past it. The caller has set the line's
// FirstChar, ContentOffset, StartState, RightLimit and Index, and made the state at the cursor
// current with its font selected in the context. text is the paragraph's plain text.
void FormatLine(TLayoutContext& context, TLine& line, TContentCursor& cursor, std::u16string_view text, TWrapContext* wrap);

// Shifts a line with characters for its paragraph's alignment (the drop-cap line stays).
void AlignLine(TLine& line);

// The x (layout units) where the line starts: its indent, the wrap piece's left, the list label.
int32_t LineStartX(const TLine& line, const TWrapContext* wrap);

class TPar;
// The indent at a character in layout units: left indent, plus the first-line indent at the
// paragraph's first text; in the Draft views (outside list labels) moved right so that no line
// starts left of 0.
int32_t IndentAt(const TPar& par, int32_t index);
