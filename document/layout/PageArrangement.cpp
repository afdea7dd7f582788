#include "document/layout/PageArrangement.h"

#include <algorithm>
#include <vector>

#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

namespace {

constexpr int32_t kDraftMarginPixels = 28;

// The widest table: from the leftmost row start (0 at most) to the rightmost last-cell boundary.
int32_t WidestTable(const TDoc& doc) {
  int32_t widest = 0;
  std::vector<TTableRow*> rows;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    if (GetParProp(doc.Par(i).Format(), ppInTable) <= 0) continue;
    const TTextRange table = GetTableRows(doc, i, rows);
    int32_t left = 0, right = 0;
    for (const TTableRow* row : rows) {
      left = std::min(left, row->format.leftEdge);
      const int32_t cells = std::clamp(row->format.cellCount, 0, kMaxTableCells);
      if (cells > 0) right = std::max(right, row->format.cells[static_cast<size_t>(cells - 1)].rightBoundary);
    }
    widest = std::max(widest, right - left);
    i = std::max(i, table.end.paragraph);
  }
  return widest;
}

int32_t WidestShape(const TDoc& doc) {
  int32_t widest = 0;
  for (const TShape* shape : doc.Shapes()) {
    if (shape->IsRemoved() || shape->IsHorizontalRule()) continue;
    if (shape->IsFloating()) {
      widest = std::max(widest, shape->placedRect.Width());
      continue;
    }
    int32_t w = 0, h = 0, scaleX = 0, scaleY = 0;
    shape->GetNaturalPixelSize(w, h);
    shape->GetScale(scaleX, scaleY);
    widest = std::max(widest, doc.View().PixelsToTwips(w) * scaleX / 100);
  }
  return widest;
}

}  // namespace

TPageSideMargins GetPageSideMargins(const TDoc& doc, const TPageSettings& settings, int32_t pageIndex) {
  TPageSideMargins m{settings.marginLeft, settings.marginRight, 0, 0};
  if (settings.mirrorMargins && pageIndex % 2 == 1) std::swap(m.left, m.right);
  m.leftPixels = doc.View().TwipsToPixelsX(m.left);
  m.rightPixels = doc.View().TwipsToPixelsX(m.right);
  return m;
}

TDraftWidths GetDraftLayoutWidths(TDoc& doc) {
  TDocLayoutState& state = doc.layoutState;
  TDocStateFlags& flags = doc.Flags();
  if (flags.Test(TDocFlag::DraftLayoutFixed)) return {state.draftMargin, state.draftLayoutWidth, state.draftSectionTextWidth};
  TDraftWidths widths;
  widths.margin = doc.View().PixelsToTwips(ScaleToUIFont(kDraftMarginPixels));
  for (const TSection* section : doc.Sections())
    widths.sectionTextWidth =
        std::max(widths.sectionTextWidth, doc.PageSectionOfPar(section->firstPar).pageSettings.textWidth);
  if (doc.View().ViewMode() == TViewMode::DraftWrapped) {
    widths.layoutWidth = doc.View().PixelsToTwips(doc.View().ClientRect().Width()) - 2 * widths.margin;
  } else {
    widths.layoutWidth = std::max({widths.sectionTextWidth, WidestTable(doc), WidestShape(doc)});
  }
  const TDraftWidths cached{state.draftMargin, state.draftLayoutWidth, state.draftSectionTextWidth};
  if (!(widths == cached)) {
    state.draftMargin = widths.margin;
    state.draftLayoutWidth = widths.layoutWidth;
    state.draftSectionTextWidth = widths.sectionTextWidth;
    flags.Set(TDocFlag::DraftWidthsChanged);
  }
  flags.Set(TDocFlag::DraftLayoutFixed);
  return widths;
}
