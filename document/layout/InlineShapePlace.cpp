/*
 * Finds the laid-out line holding an inline shape's anchor character and measures the shape's
 * place from the paragraph's first line in the same box.
 */
#include "document/layout/InlineShapePlace.h"

#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Shape.h"

std::optional<TInlineShapePlace> GetInlineShapePlace(TDoc& doc, const TShape& shape) {
  TPar* par = shape.AnchorPar();
  if (!par || &par->Owner() != &doc) return std::nullopt;
  const int32_t index = FindLine(*par, shape.AnchorChar(), 0, TPreferPrevious::No);
  if (index < 0) return std::nullopt;
  TLine& line = *par->Lines()[static_cast<size_t>(index)];
  if (!line.Box) return std::nullopt;
  // The paragraph's vertical offset: where its first line in the same box begins.
  int32_t parTop = line.Top;
  for (const TLine* other : par->Lines())
    if (other->Box == line.Box) {
      parTop = other->Top;
      break;
    }
  const int32_t x = GetLineCharX(LayoutContextOf(doc), line, shape.AnchorChar() - line.FirstChar);
  TInlineShapePlace place;
  place.x = LayoutToTwipsX(doc, x * kLayoutScale);
  // Tops are already twips, while the ascent is in layout units and must be converted before
  // adding.
  place.baseline = line.Top - parTop + GetLineSpaceAbove(line) + LayoutToTwipsY(doc, line.Ascent);
  return place;
}
