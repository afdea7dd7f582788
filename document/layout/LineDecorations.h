#pragma once
// What line painting draws around and over a line's text: the paragraph band with its shading
// and borders, highlight and field shading, underlines of every style, strike-through, tab
// arrows and leaders, bar tabs, the marks of the "Special Symbols" view and the spelling marks.
// All geometry is in pixels of the target; the unit is the program-wide pixel unit (FrameWidth).

#include <cstdint>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "platform/Canvas.h"

class TDoc;
class TLayoutContext;
class TPar;
class TSharedFont;
struct TLine;

// The layers of one paint call (a set of bits).
enum TPaintLayer : uint32_t {
  plBackground = 1,  // shading, highlights, objects and marks
  plText = 2,
  plDecoration = 4,  // underlines, strike-through, borders and rules over the text
  plAll = 7,
};

// Underline styles (character property 6).
enum TUnderlineStyle : int32_t {
  usNone = 0,
  usSingle = 1,
  usWords = 2,
  usDouble = 3,
  usDotted = 4,
  usThick = 6,
  usDash = 7,
  usDashDot = 9,
  usDashDotDot = 10,
  usWave = 11,
  usThickDotted = 20,
  usThickDash = 23,
  usThickDashDot = 25,
  usThickDashDotDot = 26,
  usHeavyWave = 27,
  usLongDash = 39,
  usDoubleWave = 43,
  usThickLongDash = 55,
};

// One run's underline, collected while the text is walked and merged before drawing.
struct TUnderlineSegment {
  int32_t first = 0;  // character indexes within the line
  int32_t end = 0;    // exclusive
  int32_t top = 0;    // the run's top, pixels
  int32_t ascent = 0;
  int32_t descent = 0;
  uint32_t textColor = 0;  // the run's text colour, for an automatic underline colour
  TCharProps state{};
};

// The state of one PaintLine call that the decorations read.
struct TLinePaint {
  TLinePaint(TLayoutContext& context, TLine& l, TPar& p, TDoc& d, platform::TCanvas& c)
      : context(context), line(l), par(p), doc(d), dc(c) {}

  TLayoutContext& context;
  TLine& line;
  TPar& par;
  TDoc& doc;
  platform::TCanvas& dc;
  uint32_t layers = plAll;
  bool direct = false;      // previews and printing: no screen-only marks
  bool symbols = false;     // the "Special Symbols" view (off in Print Preview)
  bool listLabel = false;   // the paragraph is a list label
  bool dimmed = false;
  bool marksInColor = false;
  int32_t x = 0;            // the box's origin
  int32_t originX = 0;      // where x positions of the line count from: x + the box's text offset
  int32_t y = 0;            // the line's top
  int32_t height = 0;       // the line's pixel height
  int32_t boxWidth = 0;     // twips
  int32_t spaceAbove = 0;   // pixels
  uint32_t background = 0;  // the line's background colour, kColorAuto for none
  uint32_t textColor = 0;
  uint32_t markColor = 0;
  int32_t scrollX = 0;      // fixes the phase of patterns and waves on screen
  std::u16string text;      // the line's characters, mark glyphs in place where shown
  TCharProps state{};       // the current character state, sizes in half points
  std::vector<TUnderlineSegment> underlines;

  // The x of the line's character k (0..CharCount) on the target.
  int32_t CharX(int32_t k) const;
};

// Mark glyphs of the "Special Symbols" view for a plain code; 0 when the code shows none.
char16_t MarkGlyph(char16_t code, bool spaceDots);

// The band a paragraph's shading and borders cover on this line (left, top, right, bottom).
platform::TRect ParagraphBand(TLinePaint& p);
void PaintParagraphShading(TLinePaint& p, const platform::TRect& band);
void PaintParagraphBorders(TLinePaint& p, platform::TRect band);
// The rectangle of characters a to b, for highlight and field shading.
platform::TRect SpanBand(TLinePaint& p, int32_t a, int32_t b);
void PaintHighlight(TLinePaint& p);
void PaintFieldShading(TLinePaint& p);

// Adds the run's underline (the paragraph mark left out); empty segments are dropped.
void CollectUnderline(TLinePaint& p, int32_t first, int32_t end, int32_t top, const TSharedFont& font);
// Merges the collected segments and draws them with the state's effects.
void PaintUnderlines(TLinePaint& p);
// One underline of the segment's style, moved by (dx, dy).
void DrawUnderline(TLinePaint& p, const TUnderlineSegment& segment, int32_t dx, int32_t dy, uint32_t color);
void DrawStrike(TLinePaint& p, int32_t first, int32_t end, int32_t top, const TSharedFont& font);

// The tab at character k: its arrow in the "Special Symbols" view and its leader.
void DrawTab(TLinePaint& p, int32_t k, int32_t top, int32_t alignment, int32_t leader, TSharedFont& font);
void PaintBarTabs(TLinePaint& p);
// Break marks by label index: 0 page, 1 column, 2..5 section breaks by kind.
void DrawBreakMark(TLinePaint& p, int32_t k, int32_t index, int32_t baseline);
void DrawLineBreakMark(TLinePaint& p, int32_t k, int32_t top, int32_t ascent);
void DrawOptionalHyphenMark(TLinePaint& p, int32_t k, int32_t top, int32_t fontHeight);
// The marks of bookmark starts and ends, of the places multi-selection typing goes to and of
// index entries, at character k's left edge.
enum class TFieldBracket : uint8_t { BookmarkStart, BookmarkEnd, TypingPoint, IndexEntry };
void DrawFieldBracket(TLinePaint& p, int32_t k, TFieldBracket bracket);

// Spelling marks are shown for this line now.
bool SpellMarksReady(TLinePaint& p);
void PaintSpellMarks(TLinePaint& p);
// What spell checking hands painting: shown marks, the document's check started.
struct TSpellMarkDisplay {
  bool shown = false;  // check as you type (or background mode) with the display option on
};
TSpellMarkDisplay& SpellMarkDisplay();
// Marks are shown while checking as you type (0x80) and underlining misspellings (0x100) are on.
void ApplySpellMarkDisplay(int32_t spellCheckFlags);
