#pragma once
// Painting one laid-out line: the backgrounds behind it (paragraph shading, highlight, field
// shading, the selection's rectangles), its list label, its text run by run in the fonts,
// colours and effects of the character states, the marks of the "Special Symbols" view, and the
// decorations over the text (LineDecorations). Runs are as long as possible: only property
// changes, blanks other than U+0020, visible marks, tabs and objects cut them.

#include <cstdint>

#include "document/layout/LineDecorations.h"
#include "document/model/DocGraphic.h"
#include "platform/Canvas.h"
#include "platform/Region.h"

class TDoc;
class TLayoutContext;
struct TLine;

// The view options line painting reads; the shell fills them from the user's settings.
struct TLinePaintOptions {
  // "Display space characters as dots when the "View | Special S&ymbols" mode is on".
  bool spaceDots = false;
  // Small squares before paragraphs kept with the next, kept together, breaking a page before
  // or without line numbers.
  bool paragraphFormatMarks = true;
  // Field shading: 0 never, 1 while the "Special Symbols" view is on, 2 always.
  int32_t fieldShading = 1;
  // Spotlight lights its range without dimming the rest.
  bool spotlightWithoutDimming = false;
};
TLinePaintOptions& LinePaintOptions();

// Where a line is painted.
struct TLinePaintTarget {
  platform::TCanvas& dc;
  // Previews, thumbnails and printing: no screen-only marks, no selection.
  bool direct = false;
  // On screen: the rectangles of the selected text, and of the other range sets drawn like a
  // selection (locked fragments, other instances of the selected text, the Find page's
  // matches), are added to these (none: not collected).
  platform::TRegion* selectionRegion = nullptr;
  platform::TRegion* lockedRegion = nullptr;
  platform::TRegion* instanceRegion = nullptr;
  platform::TRegion* findRegion = nullptr;
  // On screen, while a partial repaint finds what it must paint again: the rectangles are
  // collected here (none: not collected).
  platform::TRegion* repaintRegion = nullptr;
  // On screen: lines that do not meet it are skipped (none: every line is painted).
  const platform::TRegion* updateRegion = nullptr;
  // On screen: the bands inside floating shapes whose anchor is selected (none: not collected).
  platform::TRegion* shapeFrameRegion = nullptr;
  // On screen: the paragraph under the mouse pointer, whose heading shows its collapse box.
  int32_t hoveredPar = -1;
};

// What picture painting asks of the document that shows the picture.
class TDocPictureView : public TPictureView {
 public:
  TDocPictureView(const TDoc& doc, bool direct, platform::TRegion* selection);
  int32_t TwipsToPixelsY(int32_t twips) const override;
  int32_t FontHeightFromSize(int32_t halfPoints) const override;
  void AddSelectionMark(const platform::TRect& rect) override;
  bool PaintsForPrint() const override;

 private:
  const TDoc& m_doc;
  bool m_direct;
  platform::TRegion* m_selection;
};

// Paints the line placed in a box whose origin is (x, y of the line's top) on the target, the
// layers a set of TPaintLayer bits; the context measures the line's screen positions.
void PaintLine(TLayoutContext& context, TLine& line, const TLinePaintTarget& target, int32_t x, uint32_t layers,
               int32_t y);
