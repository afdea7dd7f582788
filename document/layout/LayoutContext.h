#pragma once
// The working state of laying out and painting one document: the selected layout font, the
// formatter's hyphenation lists and forced break, the decimal separator, and the scratch storage
// that the formatter, the screen pass and table-border painting keep between calls so that they
// allocate nothing once grown. Each document has its own, so that painting one document while
// another is laid out disturbs neither.

#include <cstdint>
#include <vector>

#include "base/FormatProps.h"
#include "document/layout/LayoutFont.h"
#include "document/layout/TableBorderGrid.h"
#include "document/model/DocLayoutState.h"
#include "document/model/TextRange.h"

class TDoc;

// The hyphenation state of the word last hyphenated: its hyphenation points (a point p breaks
// after the word's p-th character, optional hyphens not counted) and the paragraph indexes of the
// optional hyphens inside it.
struct THyphenationLists {
  std::vector<int32_t> points;
  std::vector<int32_t> optionalHyphens;
};

class TLayoutContext : public TLayoutContextBase {
 public:
  // The current character state, its font and metrics; formatting carries it from one line to
  // the next.
  TLayoutFontState& Font() { return m_font; }
  // Makes the font of the state current (the state is copied into Font().state).
  void SelectLayoutFont(const TDoc& doc, const TCharProps& state, uint32_t options);

  THyphenationLists& HyphenationLists() { return m_hyphenation; }

  // The character index at which box filling forces a line to end in paragraphs flagged for it.
  int32_t ForcedBreakIndex() const { return m_forcedBreakIndex; }
  void SetForcedBreakIndex(int32_t index) { m_forcedBreakIndex = index; }

  // The decimal separator that decimal tabs align on; the locale's unless set.
  char16_t DecimalSeparator();
  void SetDecimalSeparator(char16_t separator) { m_decimalSeparator = separator; }

  // Scratch storage: the wrap pieces a line puts back when a character does not fit, the positions
  // of the line being measured, the screen pass's widths, and the grid of a table's borders.
  std::vector<TRect>& SavedWrapPieces() { return m_savedWrapPieces; }
  std::vector<int32_t>& LinePositionRoom() { return m_linePositionRoom; }
  std::vector<int32_t>& ScreenWidths() { return m_screenWidths; }
  TTableBorderGrid& BorderGrid() { return m_borderGrid; }

  // The range Spotlight lit at the last paint: a caret that lights another one paints again.
  TTextRange& PaintedSpotlightRange() { return m_paintedSpotlightRange; }

 private:
  TLayoutFontState m_font;
  THyphenationLists m_hyphenation;
  int32_t m_forcedBreakIndex = -1;
  char16_t m_decimalSeparator = 0;  // 0: the locale's, looked up on first use
  std::vector<TRect> m_savedWrapPieces;
  std::vector<int32_t> m_linePositionRoom;
  std::vector<int32_t> m_screenWidths;
  TTableBorderGrid m_borderGrid;
  TTextRange m_paintedSpotlightRange;
};

// The document's layout context, made on first use.
TLayoutContext& LayoutContextOf(TDoc& doc);
