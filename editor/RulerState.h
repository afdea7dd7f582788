#pragma once
// TRulerState: the snapshot a ruler draws from, taken from the document at the caret. The ruler
// keeps the one it shows and a drag works on its own copy, so a caret move that changes nothing
// the ruler shows repaints nothing.

#include <cstdint>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/MeasureUnits.h"
#include "document/model/DocView.h"
#include "document/model/LayoutServices.h"
#include "document/model/Section.h"
#include "document/model/TextRange.h"

class TDoc;
class TField;

enum class TRulerOrientation : uint8_t { Horizontal, Vertical };
// Which container of the page is edited instead of the main text.
enum class TEditedArea : uint8_t { None, Header, Footer };

// The space between two cells of the caret's row, padding taken off, twips from the text column.
struct TRulerCellGap {
  int32_t start = 0;
  int32_t end = 0;
  bool operator==(const TRulerCellGap&) const = default;
};
constexpr int kMaxRulerCellGaps = 64;

struct TRulerState {
  TParFormat commonFormat;  // unset attributes: the selected paragraphs differ
  TParFormat firstFormat;   // the first selected paragraph's
  TPageSettings page;       // left and right exchanged on odd pages with mirror margins
  TTextPos caret;
  TRect pageRect;           // the caret's page, document pixels
  int32_t zoom = 100;
  int32_t screenDpi = 96;
  TPoint scroll;
  TRect docArea;            // window pixels
  int32_t defaultTabWidth = 720;
  TMeasureUnit unit = TMeasureUnit::Inches;
  bool printPreview = false;
  bool whiteSpaceHidden = false;
  TViewMode viewMode = TViewMode::PrintLayout;
  int32_t draftMargin = 0;     // twips, the Draft views
  int32_t draftTextWidth = 0;  // twips, the text width of wrapped Draft
  TSectionFormat section;      // one column while a header or footer is edited
  int32_t caretColumn = -1;
  const TField* editedContainer = nullptr;
  TEditedArea editedArea = TEditedArea::None;
  bool atRowEnd = false;
  std::vector<TRulerCellGap> cellGaps;  // at most kMaxRulerCellGaps
  int32_t cellLeft = 0;   // twips of the caret's cell from its text column's edges
  int32_t cellRight = 0;
  bool valid = false;     // false: nothing taken yet

  // Pixels of the zoom (the document's own rounding) and back.
  int32_t Ppi() const;
  int32_t Pixels(int32_t twips) const;
  int32_t Twips(int32_t pixels) const;
  bool MirroredOddPage() const { return page.mirrorMargins != 0 && (caret.page & 1) != 0; }
};

// True when the two states draw the same ruler of that orientation.
bool SameState(const TRulerState& a, const TRulerState& b, TRulerOrientation orientation);

// The state at the document's caret; docArea in window pixels.
TRulerState BuildRulerState(TDoc& doc, const TRect& docArea);
// The boundaries of the row's cells as the ruler marks them (at most 64; none past them).
std::vector<TRulerCellGap> RowCellGaps(const TRowFormat& row, int32_t rowOffset);
