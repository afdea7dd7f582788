/*
 * Works out what lies under a window point in the document and records it in one TDocHitInfo.
 * HitTest calls FillHitInfo and then compares the result with the spotlight range. FillHitInfo
 * finds the page, has helpers mark shapes, boxes, table zones, borders and insert buttons, and
 * then resolves the line and character. The order matters: HitBoxes sets the Box that the table
 * helpers read, and NearbyTable sets the TableBox that InsertMarker needs. Window, document, page
 * and box pixels all occur, so points are converted before they are compared. For a keyboard
 * context menu the caret replaces the point and the page helpers are skipped.
 */
#include "editor/DocHitTest.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <vector>

#include "base/InterfaceMetrics.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxHitTest.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/layout/PageMarks.h"
#include "document/layout/ScreenPositions.h"
#include "document/layout/VisiblePages.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/SpotlightRange.h"
#include "document/model/TableStructure.h"
#include "document/model/TextBoundaries.h"
#include "editor/DocForm.h"

namespace {

using TPixel = ::TPoint;  // document or page pixels

// Wider than ASCII: no-break, zero-width and ideographic spaces count, but tab and line feed do
// not. FillHitInfo uses it to decide whether the character left of the point is reported as a
// space.
bool IsSpace(char16_t c) {
  return c == 0x000B || c == 0x0020 || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// From the point to the nearest point of the segment a-b.
double DistanceToSegment(platform::TPoint p, platform::TPoint a, platform::TPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  // t is where the point projects on the segment, 0 at a and 1 at b. A zero-length segment keeps t
  // at 0 and gives the distance to a. For a (0,0), b (10,0) and p (13,4), t is 1.3, clamped to 1,
  // and the distance is 5.
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The page under the document point, or the band above one (Print Layout).
struct TPageHit {
  // Null for a miss and also for the band above a page; abovePage tells the two apart.
  TPage* page = nullptr;
  bool abovePage = false;
};

TPageHit FindPage(TDoc& doc, TPixel point) {
  std::vector<TPage*>& pages = doc.Pages();
  if (pages.empty()) return {};
  const TDocView& view = doc.View();
  const bool draft = view.IsDraft();
  const auto last = static_cast<int32_t>(pages.size()) - 1;
  // Searches one page more than is visible on either side, clamped to the existing pages, so the
  // loop's indexes stay in range.
  const int32_t from = std::clamp(FirstVisiblePage(doc) - 1, 0, last);
  const int32_t to = std::clamp(LastVisiblePage(doc) + 1, 0, last);
  for (int32_t i = from; i <= to; ++i) {
    TPage& page = *pages[static_cast<size_t>(i)];
    const TRect& r = page.pixelRect;
    if (!draft && !view.PrintPreview()) {
      // With the space between pages shown, a first page near the top takes the whole gap.
      const int32_t band = !PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages) && r.top <= 10 ? 10 : 5;
      // Tested before the page itself, so the page's top two pixel rows belong to the band. With
      // r.top 10 and the gaps shown, the band is 10 and y from 0 to 11 counts.
      if (point.x >= r.left && point.x < r.right && point.y >= r.top - band && point.y <= r.top + 1)
        return {nullptr, true};
    }
    // Draft ignores x here: a point beside the page still belongs to the page at its height.
    const bool inside = point.y >= r.top && point.y < r.bottom && (draft || (point.x >= r.left && point.x < r.right));
    if (inside) return {&page, false};
  }
  if (!draft) return {};
  // The Draft views find a page for any point.
  return {point.y >= pages.front()->pixelRect.top ? pages[static_cast<size_t>(to)] : pages.front(), false};
}

// The line of the text box at y (pixels from the box's top) and x (page pixels).
TLine* LineAt(TDoc& doc, TBox& box, int32_t x, int32_t y) {
  if (box.lines.empty()) return nullptr;
  const TDocView& view = doc.View();
  size_t index = 0;
  // Ends on the last line whose top is at or above y. A point above the first line keeps index 0,
  // and one below the text gets the last line.
  for (size_t i = 0; i < box.lines.size(); ++i)
    if (box.pixelInsets.top + view.TwipsToPixelsY(box.lines[i]->Top) <= y) index = i;
  // Pieces of one band (a line split around a shape): the leftmost whose right end reaches x.
  TLayoutContext& context = LayoutContextOf(doc);
  const TPixel origin = MapBoxPointToPage(box, {box.pixelInsets.left, 0});
  const int32_t band = box.lines[index]->Top;
  size_t last = index;
  while (last + 1 < box.lines.size() && box.lines[last + 1]->Top == band) ++last;
  // Starts from the band's last piece, which stays chosen when x lies beyond the right end of each
  // piece. With two pieces ending at 100 and 300, x 80 gives the first, and both 150 and 400 give
  // the second.
  size_t chosen = last;
  for (size_t i = last + 1; i-- > 0 && box.lines[i]->Top == band;) {
    TLine& piece = *box.lines[i];
    if (origin.x + view.ZoomScale(GetLineCharX(context, piece, piece.CharCount)) >= x) chosen = i;
  }
  return box.lines[chosen];
}

}  // namespace

// Finds the innermost matching field and drops it when the point has not passed the left edge of
// its first character. pointX is in window pixels, as CharWindowX returns, not in document pixels.
TField* TDocForm::FieldAtHit(const TTextPos& pos, TFieldKind kind, uint8_t fieldType, const TFieldTypeSet* excluded,
                             int32_t pointX) const {
  TTextRange range;
  TField* field = FindInnermostField(*Doc, pos, &range, excluded, fieldType, static_cast<uint8_t>(kind));
  // A field that began before pos covers the character completely, so the check of the edge is
  // skipped.
  if (!field || !SamePos(range.start, pos)) return field;
  // A field starting at the character counts only from that character's left edge on.
  return CharWindowX(pos) >= pointX ? nullptr : field;
}

int32_t TDocForm::CharWindowX(const TTextPos& pos) const {
  TDoc& doc = *Doc;
  TPar& par = doc.Par(pos.paragraph);
  for (TLine* line : par.Lines()) {
    // A line without a box has no place on a page and cannot give a pixel position.
    if (!line->Box || pos.character < line->FirstChar || pos.character > line->FirstChar + line->CharCount) continue;
    const TPixel origin = MapBoxPointToDocument(*line->Box, {line->Box->pixelInsets.left, line->Box->pixelInsets.top});
    const int32_t x = origin.x + doc.View().ZoomScale(GetLineCharX(LayoutContextOf(doc), *line, pos.character - line->FirstChar));
    return DocumentToWindow({x, 0}).x;
  }
  // No placed line holds the position. FieldAtHit then compares with 0, so a field is kept for a
  // pointX above 0.
  return 0;
}

// The return value does not say whether something was hit: it is true when the spotlight is on and
// the point lies outside it. Callers read the hit itself from info, which is filled in either
// case.
bool TDocForm::HitTest(int32_t x, int32_t y, TDocHitInfo& info, TStorySet stories) const {
  FillHitInfo(x, y, info, stories);
  if (!CanEdit() || !Doc->View().IsSpotlightOn()) return false;
  TDoc& doc = *Doc;
  const TTextRange lit = GetSpotlightRange(doc);
  const bool found = info.Pos.paragraph != kNoHitParagraph && info.Pos.page >= 0 && info.InLineVert;
  // A point without text, or above or below its line, counts as outside. Both ends of the lit
  // range are inclusive, so a position equal to lit.end is still inside.
  info.OutsideSpotlight = !found || ComparePositions(info.Pos, lit.start) < 0 || ComparePositions(info.Pos, lit.end) > 0;
  return info.OutsideSpotlight;
}

void TDocForm::FillHitInfo(int32_t x, int32_t y, TDocHitInfo& info, TStorySet stories) const {
  info = TDocHitInfo{};
  // These two values mean "no text hit". They survive each early return below, so a caller must
  // check them before using Pos, even when Box or a shape was found.
  info.Pos.paragraph = kNoHitParagraph;
  info.Pos.page = -1;
  if (!CanEdit()) return;
  TDoc& doc = *Doc;
  // A drag never leaves the story it began in.
  if (Flags & kMouseSelection)
    stories = StoryBit(static_cast<uint8_t>(doc.StoryOfPar(std::clamp(doc.selectionState.anchor.paragraph, 0, doc.ParCount() - 1))));
  const bool keyboard = (Flags & kKeyboardContextMenu) != 0;
  const TDocView& view = doc.View();
  // Runs before the page search because a wrap polygon can reach past the page, where the search
  // for a page would end the method.
  WrapPolygonMarks(info, {x, y});
  const TPixel point = [&] {
    const platform::TPoint p = WindowToDocument({x, y});
    return TPixel{p.x, p.y};
  }();

  TLine* line = nullptr;
  int32_t pageIndex = -1;
  TPage* page = nullptr;
  if (keyboard) {
    // A copy is located, so the line and page are looked up without writing to the document's
    // caret. page stays null on this path, which skips the block of page helpers below.
    TTextPos caret = doc.caret;
    doc.Layout().LocatePosition(doc, caret);
    TPar& par = doc.Par(caret.paragraph);
    if (caret.line >= 0 && caret.line < static_cast<int32_t>(par.Lines().size())) line = par.Lines()[static_cast<size_t>(caret.line)];
    pageIndex = caret.page;
  } else {
    const TPageHit hit = FindPage(doc, point);
    info.AbovePage = hit.abovePage;
    page = hit.page;
    // AbovePage is already set here, so the band between pages is reported although there is no
    // text position.
    if (!page) return;
    pageIndex = page->pageIndex;
  }

  TPixel inPage{point.x, point.y};
  if (page) {
    inPage = {point.x - page->pixelRect.left, point.y - page->pixelRect.top};
    ShapeMarks(info, *page, inPage, {x, y});
    HitBoxes(info, *page, inPage, stories);
    // TableZones and CellBorders read info.Box, so they must follow HitBoxes.
    TableZones(info, inPage);
    CellBorders(info, inPage);
    NearbyTable(info, *page, inPage);
    // The move handle takes precedence: over it no insert button is offered.
    if (info.TableBox && !info.OnTableMoveHandle)
      InsertMarker(info, static_cast<const TTableBox&>(*info.TableBox), inPage, {x, y});
    // Shape, box and table results stay valid without a text box; the text position keeps its "no
    // hit" values.
    if (!info.TextBox) return;
    const TPixel boxOrigin = MapBoxPointToPage(*info.TextBox, {0, 0});
    // LineAt takes mixed coordinates: x in page pixels, but y counted from the top of the box.
    line = LineAt(doc, *info.TextBox, inPage.x, inPage.y - boxOrigin.y);
  }
  if (!line || !line->Box || !line->Par) return;

  TLayoutContext& context = LayoutContextOf(doc);
  const int32_t parIndex = line->Par->GetIndex();
  info.Pos = {.paragraph = parIndex, .character = line->FirstChar, .page = pageIndex, .line = line->Index};
  const TPixel origin = MapBoxPointToDocument(*line->Box, {line->Box->pixelInsets.left, line->Box->pixelInsets.top});
  // Document x of the left edge of the line's k-th character; k equal to CharCount gives the
  // line's right end. The layout's position is scaled by the zoom before the origin is added.
  auto charX = [&](int32_t k) { return origin.x + view.ZoomScale(GetLineCharX(context, *line, k)); };
  const int32_t start = charX(0);
  const int32_t end = charX(line->CharCount);
  const int32_t lineTop = origin.y + view.TwipsToPixelsY(line->Top);

  int32_t j = 0;
  if (keyboard) {
    // The caret may stand outside the line's characters, so it is clamped. Both positions are the
    // same here, and the two InLine flags are set so that the address, object and field lookups
    // below run as for a point on the text.
    j = std::clamp(doc.caret.character - line->FirstChar, 0, line->CharCount);
    info.CharPos = info.Pos;
    info.CharPos.character = line->FirstChar + j;
    info.Pos.character = info.CharPos.character;
    info.OnSelection = HasSelection(doc);
    info.InLineVert = info.InLineHoriz = true;
  } else {
    int32_t px = point.x;
    // Taken before px is clamped to the line, so LineX keeps the true distance from the box's left
    // edge.
    info.LineX = px - MapBoxPointToDocument(*line->Box, {0, 0}).x;
    info.InLineHoriz = true;
    // px is clamped to the line for the character search, while InLineHoriz remembers that the
    // point was beside the text.
    if (px > end) {
      px = end;
      info.InLineHoriz = false;
    }
    if (px < start) {
      const bool label = LineShowsListLabel(*line);
      // The left bar begins a little before the text: with start at 100 and no label, x 91 is in
      // it and 92 is not. A label narrows the gap to 4 pixels.
      info.InLeftBar = point.x < start - (label ? 4 : 8);
      if (info.InLeftBar) LeftBarMarkers(info, *line, point.x - start);
      px = start;
      info.InLineHoriz = false;
    }
    info.InLineVert = point.y - lineTop >= 0 && point.y - lineTop < GetLinePixelHeight(*line);
    while (j < line->CharCount && charX(j) < px) ++j;
    info.CharPos = info.Pos;
    // CharPos is the character under the point, Pos the nearest boundary between characters. With
    // edges at 0, 10 and 20, px 13 gives j 2, CharPos 1 and boundary 1; px 16 keeps CharPos 1 but
    // gives boundary 2.
    info.CharPos.character = line->FirstChar + (px < charX(j) ? std::max(j - 1, 0) : j);
    // The nearer boundary; a point exactly between two goes right.
    int32_t boundary = j;
    if (j > 0 && px - charX(j - 1) < charX(j) - px) boundary = j - 1;
    info.Pos.character = line->FirstChar + boundary;
    const bool within = info.InLineVert && info.InLineHoriz;
    // Keeps a hit that TableZones set for a selected cell, which also holds where the cell has no
    // text. Selected list labels do not make the text beside them count as selected.
    info.OnSelection = info.OnSelection || (within && IsPosSelected(doc, info.CharPos) && !doc.listLabelsSelected);
  }
  const int32_t leftIndex = std::max(info.Pos.character - line->FirstChar - 1, 0);
  info.CharLeftPos = info.Pos;
  // The character before the boundary, or the line's first one at the line start. A space is
  // replaced by the marker kSpaceCharacter, so this field is not always a usable index.
  info.CharLeftPos.character = IsSpace(LineChar(*line, leftIndex)) ? kSpaceCharacter : line->FirstChar + leftIndex;

  info.Address = GetAddressAt(doc, info.Pos);
  const bool within = info.InLineVert && info.InLineHoriz;
  // The address is looked up at the boundary, which can be its very end, so the character under
  // the point is tested too. With first 5 and length 5, character 9 is on the address and 10 is
  // not.
  info.OnAddress = within && info.Address.length > 0 && info.CharPos.character < info.Address.first + info.Address.length;
  info.OnObject = within && LineChar(*line, info.CharPos.character - line->FirstChar) == 10;
  if (info.OnObject) InlinePicture(info, *line, charX(info.CharPos.character - line->FirstChar), lineTop, point);

  // Needs just the line's height, so a point in the margin beside a heading still finds it.
  // Headings inside tables and outside the main story are left out.
  if (info.InLineVert && doc.StoryOfPar(parIndex) == TStory::Main) {
    const int32_t level = OutlineLevelOf(doc, parIndex);
    if (level < kBodyTextLevel && !IsTablePar(doc, parIndex)) info.HeadingPar = parIndex;
  }
  if (within) {
    // These types are passed over for info.Field, so the lookup can return another field around
    // the point. Hyperlinks get their own lookup below. The set is built once and shared by later
    // calls.
    static const TFieldTypeSet excluded = [] {
      TFieldTypeSet set;
      set.set(kFieldTypeIndex);
      set.set(kFieldTypeToc);
      set.set(kFieldTypeHyperlink);
      return set;
    }();
    info.Field = FieldAtHit(info.CharPos, TFieldKind::Field, 255, &excluded, x);
    info.Hyperlink = FieldAtHit(info.CharPos, TFieldKind::Field, kFieldTypeHyperlink, nullptr, x);
    info.NoteText = FieldAtHit(info.CharPos, TFieldKind::NoteText, 255, nullptr, x);
    // Notes are looked up on the character before the boundary, so a point just behind a note
    // reference still finds it. The space marker is no real index, so CharPos is used in its
    // place.
    const TTextPos notePos = info.CharLeftPos.character == kSpaceCharacter ? info.CharPos : info.CharLeftPos;
    info.NoteRef = FieldAtHit(notePos, TFieldKind::NoteReference, 255, nullptr, x);
    if (doc.IsNotePar(parIndex)) info.NoteMark = FieldAtHit(notePos, TFieldKind::NoteNumberMark, 255, nullptr, x);
  }
  // A shape behind the text is the text's, but for Alt or the selected shape's border.
  if (info.FloatingShape && info.FloatingShape->IsBehindText() && !IsKeyDown(platform::TInputKey::Alt) &&
      !OnSelectedShapeBorder(info.FloatingShape, inPage))
    info.FloatingShape = nullptr;
  // A shape anchored in selected text was painted as selected: the point is on the selection.
  if (info.FloatingShape && info.FloatingShape->anchorSelected) {
    info.CharPos = info.Pos;
    info.OnSelection = true;
  }
}

platform::TPoint TDocForm::PointToWrapPolygon(int32_t x, int32_t y) const {
  // Returns (0,0) when no shape has its wrap points shown or the shape is on no page. That is also
  // a valid corner, so a caller must check the shape itself.
  if (!CanEdit() || !Doc->wrapPointsShape || !Doc->wrapPointsShape->page) return {};
  const TShape& shape = *Doc->wrapPointsShape;
  const TDocView& view = Doc->View();
  const platform::TPoint p = WindowToDocument({x, y});
  const TRect& r = shape.placedRect;
  const int32_t tx = view.PixelsToTwips(p.x - shape.page->pixelRect.left);
  const int32_t ty = view.PixelsToTwips(p.y - shape.page->pixelRect.top);
  // Scales from the shape's rectangle to the range of its own coordinates: 500 twips into a width
  // of 2000 gives a quarter of kShapeCoordinateRange. Points outside the shape give values below 0
  // or above the range; they are not clamped. A zero width or height gives 0.
  return {r.Width() > 0 ? MulDiv(tx - r.left, kShapeCoordinateRange, r.Width()) : 0,
          r.Height() > 0 ? MulDiv(ty - r.top, kShapeCoordinateRange, r.Height()) : 0};
}

void TDocForm::WrapPolygonMarks(TDocHitInfo& info, platform::TPoint client) const {
  TDoc& doc = *Doc;
  TShape* shape = doc.wrapPointsShape;
  // Wrap points can be hit while their shape is the sole selected one and the view is not a print
  // preview.
  if (!shape || doc.selectedShapes.size() != 1 || doc.selectedShapes.front() != shape || doc.View().PrintPreview()) return;
  // The polygon is given in document-area pixels.
  std::vector<platform::TPoint> polygon = GetShapeWrapPolygon(*shape, {});
  if (polygon.size() < 2) return;
  // Moves the polygon into window pixels, the scale of client.
  for (platform::TPoint& p : polygon) p = {p.x + DocArea.left, p.y + DocArea.top};
  TMemory square;
  if (!shape->Props().HasWrapPolygon()) SetDefaultWrapPolygon(square);
  // The stored points run parallel to the pixel polygon and share its index n. A shape without its
  // own polygon is given the default one, so that a hit still has coordinates to report.
  const std::vector<platform::TPoint> stored = ReadWrapPolygon(shape->Props().HasWrapPolygon() ? shape->Props().wrapPolygon : square);
  // Three pixels at 96 dpi, scaled with the screen and rounded down: 144 dpi gives 4.
  const int32_t tolerance = 3 * ScreenDpi / 96;
  // A point is hit on the square drawn for it; the last point repeats the first.
  const int32_t half = HandleSize / 2;
  bool pointFound = false;
  bool edgeFound = false;
  // Starts at the last point but one, which skips the repeated closing point and keeps polygon[n +
  // 1] valid. Counting down, the highest index wins where several points or edges are in reach.
  for (size_t n = polygon.size() - 1; n-- > 0;) {
    const platform::TPoint& p = polygon[n];
    if (!pointFound && std::abs(client.x - p.x) <= half && std::abs(client.y - p.y) <= half && n < stored.size()) {
      pointFound = true;
      info.WrapPoint = static_cast<int32_t>(n);
      info.WrapPointPos = stored[n];
    }
    if (!edgeFound && DistanceToSegment(client, p, polygon[n + 1]) <= tolerance) {
      edgeFound = true;
      // An edge is named by its end point: the one from point 2 to point 3 is reported as 3.
      info.WrapEdge = static_cast<int32_t>(n + 1);
      info.WrapPointPos = PointToWrapPolygon(client.x, client.y);
    }
    if (pointFound && edgeFound) break;
  }
}

void TDocForm::ShapeMarks(TDocHitInfo& info, TPage& page, const ::TPoint& inPage, platform::TPoint client) const {
  TDoc& doc = *Doc;
  // While a header or footer is edited, marks are looked for on the page being edited and no
  // other.
  if (IsEditingHeaderFooter(doc) && doc.Navigation().headerFooter.page != page.pageIndex) return;
  // The mark's rectangle is kept in the view and is read after this call has placed it.
  if (PlaceAnchorMark(LayoutContextOf(doc), page)) {
    const TRect& mark = doc.View().anchorMarkRect;
    // The mark is placed in document-area pixels.
    const platform::TPoint p{client.x - DocArea.left, client.y - DocArea.top};
    info.OnAnchorMark = p.x >= mark.left && p.x < mark.right && p.y >= mark.top && p.y < mark.bottom;
  }
  // Floating shapes of the caret's story, topmost first.
  const TTextRange story = CaretStoryRange(doc);
  for (auto it = page.floatingShapes.rbegin(); it != page.floatingShapes.rend(); ++it) {
    const int32_t anchor = (*it)->AnchorParIndex();
    // Leaves out shapes anchored outside the caret's story, so one from another story cannot cover
    // a shape that is.
    if (anchor < story.start.paragraph || anchor > story.end.paragraph) continue;
    const TRect r = (*it)->GetPixelRect();
    if (inPage.x >= r.left && inPage.x < r.right && inPage.y >= r.top && inPage.y < r.bottom) {
      info.FloatingShape = *it;
      break;
    }
  }
  // The sizing handles of the selected shapes, drawn and hit at one size.
  for (auto it = page.floatingShapes.rbegin(); it != page.floatingShapes.rend(); ++it) {
    TShape* shape = *it;
    if (std::find(doc.selectedShapes.begin(), doc.selectedShapes.end(), shape) == doc.selectedShapes.end()) continue;
    const TRect r = shape->GetPixelRect();
    const uint16_t mask = GetShapeHandleMask(r, HandleSize, shape == doc.wrapPointsShape);
    const std::array<TRect, 8> handles = SizingHandleRects(r, HandleSize);
    for (size_t i = 0; i < handles.size(); ++i) {
      const TRect& h = handles[i];
      // Handle i has bit i + 1 in the mask and is reported as i + 1, so the first handle is bit 1
      // and number 1.
      if ((mask & (1u << (i + 1))) == 0) continue;
      if (inPage.x < h.left || inPage.x >= h.right || inPage.y < h.top || inPage.y >= h.bottom) continue;
      info.ShapeHandle = static_cast<uint8_t>(i + 1);
      info.HandleShape = shape;
    }
    // The first selected shape with a hit, from the top down, ends the search. Within one shape a
    // later handle replaces an earlier one where they overlap.
    if (info.HandleShape) return;
  }
}

// Sets Box to the box under the point and TextBox to the one whose lines give the text position;
// TextBox can stay null while Box is set. A stories set passed by the caller, or by a drag,
// switches off the special treatment of headers and footers.
void TDocForm::HitBoxes(TDocHitInfo& info, TPage& page, const ::TPoint& inPage, TStorySet stories) const {
  TDoc& doc = *Doc;
  constexpr uint8_t kHeaderFooterStory = 3;
  auto inside = [](const TBox* box, const TBox* ancestor) {
    return box && ancestor && (box == ancestor || HasAncestor(*box, *ancestor));
  };
  info.Box = FindBoxAt(page, inPage.x, inPage.y, stories, TAnyBox::Any);
  if (!info.Box) return;
  if (!stories && IsEditingHeaderFooter(doc)) {
    // Only the header or footer being edited gives text.
    const TField* edited = EditedContainer(doc);
    // The box and its container must both match, since a page can hold a different header from the
    // one being edited.
    const bool inHeader = inside(info.Box, page.headerBox) && page.headerContainer == edited;
    const bool inFooter = inside(info.Box, page.footerBox) && page.footerContainer == edited;
    if (inHeader || inFooter)
      info.TextBox = FindBoxAt(page, inPage.x, inPage.y, StoryBit(kHeaderFooterStory), TAnyBox::LinesOnly);
    // Body text gets no TextBox during header or footer editing, so FillHitInfo reports no text
    // position there.
    return;
  }
  // Outside header and footer editing their text cannot be hit, though Box still tells that the
  // point is on them.
  const bool headerFooterBox = !stories && (inside(info.Box, page.headerBox) || inside(info.Box, page.footerBox) ||
                                            info.Box->story == kHeaderFooterStory);
  if (!headerFooterBox) info.TextBox = FindBoxAt(page, inPage.x, inPage.y, stories, TAnyBox::LinesOnly);
  if (info.TextBox && !inside(info.TextBox, info.Box)) {
    // Text inside the box under the point comes before nearer text outside it.
    const TPixel origin = MapBoxPointToPage(*info.Box, {0, 0});
    // The search inside one box takes coordinates from that box's corner, hence the subtraction.
    // If the box has no lines to offer, the earlier, nearer text is kept.
    if (TBox* within = FindBoxAt(*info.Box, inPage.x - origin.x, inPage.y - origin.y, stories, TAnyBox::LinesOnly))
      info.TextBox = within;
  }
}
void TDocForm::LeftBarMarkers(TDocHitInfo& info, TLine& line, int32_t fromStart) const {
  TDoc& doc = *Doc;
  // fromStart is negative to the left of the text. With a label 20 pixels wide, -15 is on the
  // label; a collapse marker takes a further 18 pixels, down to -37. The label is tested first, so
  // the two are not both reported.
  const int32_t labelWidth = doc.View().ZoomScale(GetListLabelWidth(LayoutContextOf(doc), line));
  info.OnListLabel = LineShowsListLabel(line) && (GeneralOptions().flagsDOn & kGeneralOnClickableListLabels) &&
                     fromStart > -labelWidth;
  // The marker stands left of the label on the heading's first line.
  info.OnCollapseMarker = !info.OnListLabel && IsFirstTextLine(line) && IsCollapsibleHeading(doc, line.Par->GetIndex()) &&
                          fromStart > -labelWidth - 18;
}

void TDocForm::InlinePicture(TDocHitInfo& info, const TLine& line, int32_t left, int32_t lineTop,
                             const ::TPoint& point) const {
  TDoc& doc = *Doc;
  info.InlineShape = ShapeAt(doc, info.CharPos);
  if (!info.InlineShape) return;
  TCharProps props;
  CharAttrsAt(doc, info.CharPos, props);
  // An unset offset must count as 0; used as a number it would shift the rectangle away from the
  // picture.
  const int32_t offset = props[cpVerticalOffset] == kUnsetProp ? 0 : props[cpVerticalOffset] * 20;
  const TRect rect = InlineObjectRect(doc, *info.InlineShape, line, left, lineTop, offset, std::nullopt);
  // Stored even when the point misses the picture, as the character's cell can be larger than the
  // picture's rectangle.
  info.PictureRect = rect;
  const bool onPicture = point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
  // Handles count when this is the one selected picture, is not zoomed to fit the page and is no
  // horizontal rule.
  if (!onPicture || !IsSinglePictureSelected(doc) || info.InlineShape->Props().zoomToFitPage ||
      info.InlineShape->IsHorizontalRule())
    return;
  // A handle, drawn at the interface's handle size, takes a square twice its size; of several,
  // the nearest centre wins.
  int32_t nearest = INT32_MAX;
  const std::array<TRect, 8> handles = SizingHandleRects(rect, HandleSize);
  for (size_t i = 0; i < handles.size(); ++i) {
    const TRect& h = handles[i];
    const int32_t cx = (h.left + h.right) / 2;
    const int32_t cy = (h.top + h.bottom) / 2;
    const int32_t dx = std::abs(point.x - cx);
    const int32_t dy = std::abs(point.y - cy);
    // Both distances must be below HandleSize: a size of 7 reaches 6 pixels to either side of the
    // centre. On a tie the earlier handle stays. Since the point is already on the picture, the
    // outer half of a handle gives no hit.
    if (dx >= HandleSize || dy >= HandleSize || dx + dy >= nearest) continue;
    nearest = dx + dy;
    info.PictureHandle = static_cast<uint8_t>(i + 1);
  }
}

bool TDocForm::OnSelectedShapeBorder(const TShape* shape, const ::TPoint& inPage) const {
  const std::vector<TShape*>& selected = Doc->selectedShapes;
  if (std::find(selected.begin(), selected.end(), shape) == selected.end()) return false;
  const int32_t tolerance = 3 * ScreenDpi / 96;
  const TRect r = shape->GetPixelRect();
  // True outside the inner rectangle, without a test of the outer one, so the point must already
  // lie in the shape. From 100 to 200 at 96 dpi, x 100 to 102 and 197 to 199 are border.
  return !(inPage.x >= r.left + tolerance && inPage.x < r.right - tolerance && inPage.y >= r.top + tolerance &&
           inPage.y < r.bottom - tolerance);
}

void TDocForm::TableZones(TDocHitInfo& info, const ::TPoint& inPage) const {
  if (!info.Box) return;
  TDoc& doc = *Doc;
  // The cell around the box: its selection strip and, in the first row, the column strip.
  if (TCellBox* cell = FindCellBox(info.Box)) {
    info.CellBox = cell;
    const TPixel o = MapBoxPointToPage(*cell, {0, 0});
    const TRect r{o.x, o.y, o.x + cell->pixelRect.Width(), o.y + cell->pixelRect.Height()};
    const bool inCell = inPage.x >= r.left && inPage.x < r.right && inPage.y >= r.top && inPage.y < r.bottom;
    // A cell that lies wholly in a selected range counts as selected over its full area, including
    // the part without text.
    if (inCell && HasSelection(doc) && doc.Selection().IndexOfContainingRange(cell->cellRange) >= 0) info.OnSelection = true;
    if (!IsParDimmed(doc, cell->cellRange.start.paragraph)) {
      // A strip from 2 to 5 pixels inside the left edge. The two pixels nearest the edge are left
      // to the border band of CellBorders.
      if (inPage.x >= r.left + 2 && inPage.x < r.left + 6 && inPage.y > r.top && inPage.y < r.bottom - 1)
        info.InCellZone = true;
      if (cell->HasFlag(bfFirstRowCell) && cell->HasFlag(bfCellStarts) && inPage.x >= r.left + 1 &&
          inPage.x < r.right - 1 && inPage.y >= r.top + 1 && inPage.y < r.top + 5)
        info.InColumnZone = true;
    }
  }
  // Reached with the table itself as the box, so the point is in the table's box but a cell was
  // not the box found.
  if (info.Box->kind != TBoxKind::Table) return;
  if (IsParDimmed(doc, static_cast<TTableBox*>(info.Box)->tableStart)) return;
  // Left of a row: the row zone, with the row's first cell, right of the point.
  TBox* first = nullptr;
  int32_t firstLeft = 0;
  for (TBox* cell : info.Box->children) {
    if (cell->kind != TBoxKind::Cell || cell->HasFlag(bfRowEnd | bfHiddenCell)) continue;
    const TPixel o = MapBoxPointToPage(*cell, {0, 0});
    // Keeps the leftmost cell whose height covers the point; the order of the children does not
    // matter.
    if (inPage.y < o.y || inPage.y >= o.y + cell->pixelRect.Height() || (first && o.x >= firstLeft)) continue;
    first = cell;
    firstLeft = o.x;
  }
  if (first && inPage.x < firstLeft - 5) {
    info.InRowZone = true;
    // The row's first cell stands for the row, as the point itself is in no cell.
    info.CellBox = first;
  }
}

void TDocForm::CellBorders(TDocHitInfo& info, const ::TPoint& inPage) const {
  if (!info.Box) return;
  // Bands of 4 pixels on the left, right and bottom edges of the page's cells.
  std::vector<TBox*> stack{info.Box->page ? info.Box->page : info.Box};
  // Walks the whole page instead of info.Box, because a border band reaches 2 pixels outside its
  // cell. Later children are taken from the stack first, and the first border found ends the
  // search.
  while (!stack.empty()) {
    TBox* box = stack.back();
    stack.pop_back();
    for (TBox* child : box->children) stack.push_back(child);
    if (box->kind != TBoxKind::Cell || box->HasFlag(bfHiddenCell | bfRowEnd)) continue;
    const TPixel o = MapBoxPointToPage(*box, {0, 0});
    const int32_t left = o.x, top = o.y, right = o.x + box->pixelRect.Width(), bottom = o.y + box->pixelRect.Height();
    const bool inBottom = inPage.y >= bottom - 2 && inPage.y < bottom + 2 && inPage.x >= left && inPage.x < right;
    // Leaves 2 pixels free at the top and bottom so that corners do not count as sides. A cell 20
    // pixels high has 16 rows of side; a very low one keeps at least 1.
    const bool sideHeight = inPage.y >= top + 2 && inPage.y < top + 2 + std::max(1, bottom - top - 4);
    if (!inBottom && sideHeight && inPage.x >= right - 2 && inPage.x < right + 2) {
      info.TableBorder = THitCellBorder::Right;
      // Edge minus pointer: adding it to the pointer's x gives the exact edge, so a drag can start
      // without a jump.
      info.GrabDX = right - inPage.x;
    } else if (!inBottom && sideHeight && inPage.x >= left - 2 && inPage.x < left + 2) {
      info.TableBorder = THitCellBorder::Left;
      info.GrabDX = left - inPage.x;
    } else if (inBottom && box->HasFlag(bfCellComplete)) {
      info.TableBorder = THitCellBorder::Bottom;
      info.GrabDY = bottom - inPage.y;
    }
    if (info.TableBorder == THitCellBorder::None) continue;
    info.BorderBox = box;
    // The border of a dimmed cell cannot be dragged.
    if (IsParDimmed(*Doc, static_cast<TCellBox*>(box)->cellRange.start.paragraph)) {
      info.TableBorder = THitCellBorder::None;
      info.BorderBox = nullptr;
      // A dimmed cell's border still ends the search, but all that was recorded for it is taken
      // back first.
      info.GrabDX = info.GrabDY = 0;
    }
    return;
  }
}

namespace {

// The table's rectangle (its cells) in page pixels.
TRect TableRectOnPage(const TTableBox& table) {
  const TPixel o = MapBoxPointToPage(table, {table.tablePixelRect.left, table.tablePixelRect.top});
  return {o.x, o.y, o.x + table.tablePixelRect.Width(), o.y + table.tablePixelRect.Height()};
}

// Turns a rectangle given from the table box's corner into page pixels; the size is kept and just
// the corner is mapped.
TRect OnPage(const TTableBox& table, const TRect& r) {
  const TPixel o = MapBoxPointToPage(table, {r.left, r.top});
  return {o.x, o.y, o.x + r.Width(), o.y + r.Height()};
}

// Right and bottom edges are exclusive, so two adjoining rectangles do not both contain a point.
bool Contains(const TRect& r, const TPixel& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Searches depth first, so nested tables are found too. It returns the box of the table on this
// page, or null when the table has none here.
TTableBox* FindPageTable(TBox& box, int32_t tableStart) {
  if (box.kind == TBoxKind::Table && static_cast<TTableBox&>(box).tableStart == tableStart) return &static_cast<TTableBox&>(box);
  for (TBox* child : box.children)
    if (TTableBox* table = FindPageTable(*child, tableStart)) return table;
  return nullptr;
}

// The shown cells of the table box grouped by row, rows in order.
std::vector<std::vector<const TCellBox*>> TableBoxRows(const TTableBox& table) {
  std::vector<std::vector<const TCellBox*>> rows;
  for (const TBox* child : table.children) {
    if (child->kind != TBoxKind::Cell || child->HasFlag(bfHiddenCell | bfRowEnd)) continue;
    const auto& cell = static_cast<const TCellBox&>(*child);
    // A new row begins when the row's first paragraph differs from that of the group before, so
    // cells of a row must be adjacent among the children. A group is created together with its
    // first cell, so front() is valid for each row.
    if (rows.empty() || rows.back().front()->rowRange.start.paragraph != cell.rowRange.start.paragraph) rows.emplace_back();
    rows.back().push_back(&cell);
  }
  return rows;
}

}  // namespace

void TDocForm::NearbyTable(TDocHitInfo& info, TPage& page, const ::TPoint& inPage) const {
  TDoc& doc = *Doc;
  const TDocView& view = doc.View();
  TTableBox* table = nullptr;
  // The table showing its handles reaches further, so that the handles outside it are found.
  if (view.hoveredTable >= 0) {
    // The hovered table may have no box on this page; the search then goes on with the table
    // around the point.
    table = FindPageTable(page, view.hoveredTable);
    if (table) {
      const TRect r = TableRectOnPage(*table);
      if (!Contains({r.left - 30, r.top - 15, r.right + 30, r.bottom + 15}, inPage)) table = nullptr;
    }
  }
  if (!table && info.Box) {
    table = FindTableBox(info.Box);
    if (table) {
      const TRect r = TableRectOnPage(*table);
      // A table not yet hovered is found up to 30 pixels to either side, but not above or below
      // it.
      if (!Contains({r.left - 30, r.top, r.right + 30, r.bottom}, inPage)) table = nullptr;
    }
  }
  if (!table || IsParDimmed(doc, table->tableStart)) return;
  info.TableBox = table;
  const TRect r = TableRectOnPage(*table);
  // A table can be split into several boxes: the move handle belongs to the box where it starts,
  // the resize handle to the box where it ends.
  if (table->HasFlag(bfTableStarts) && Contains(OnPage(*table, table->moveHandle), inPage)) {
    info.OnTableMoveHandle = view.ViewMode() == TViewMode::PrintLayout;
    info.GrabDX = r.left - inPage.x;
    info.GrabDY = r.top - inPage.y;
  } else if (table->HasFlag(bfTableEnds) && Contains(OnPage(*table, table->resizeHandle), inPage)) {
    info.OnTableResizeHandle = true;
    // The signs differ between the handles. Moving stores corner minus pointer, resizing pointer
    // minus corner: a right edge at 300 with the pointer at 304 gives 4.
    info.GrabDX = inPage.x - r.right;
    info.GrabDY = inPage.y - r.bottom;
  }
}

void TDocForm::InsertMarker(TDocHitInfo& info, const TTableBox& table, const ::TPoint& inPage, platform::TPoint client) const {
  TDoc& doc = *Doc;
  const TDocView& view = doc.View();
  const TTableHoverMark& shown = view.tableHoverMark;
  // The button on show stays hit while the pointer is on it. It is larger than the zone that
  // brings it up, so without this test it would vanish as the pointer moves onto it.
  if (shown.kind != TTableHoverKind::None && client.x >= shown.button.left && client.x < shown.button.right &&
      client.y >= shown.button.top && client.y < shown.button.bottom) {
    info.InsertMarker = shown;
    return;
  }
  // Cells are measured in page pixels but the button is kept in window pixels, so the page's
  // corner is converted once and added.
  const platform::TPoint pageOrigin = DocumentToWindow({table.page ? table.page->pixelRect.left : 0, table.page ? table.page->pixelRect.top : 0});
  auto toWindow = [&](const TRect& r) {
    return TRect{r.left + pageOrigin.x, r.top + pageOrigin.y, r.right + pageOrigin.x, r.bottom + pageOrigin.y};
  };
  const std::vector<std::vector<const TCellBox*>> rows = TableBoxRows(table);
  if (rows.empty()) return;
  auto cellRect = [&](const TCellBox& cell) {
    const TPixel o = MapBoxPointToPage(cell, {0, 0});
    return TRect{o.x, o.y, o.x + cell.pixelRect.Width(), o.y + cell.pixelRect.Height()};
  };
  // A row's button stands left of its first cell, on the row's top edge (or on the bottom edge of
  // the table's last row).
  auto rowMarker = [&](const TCellBox& first, int32_t edge, int32_t rowPar) {
    const TRect c = cellRect(first);
    // The zone is 4 pixels above and below the edge and 3 wide: with the cell's left at 100, x 98,
    // 99 and 100 count.
    if (std::abs(inPage.y - edge) > 4 || inPage.x <= c.left - 3 || inPage.x > c.left) return false;
    info.InsertMarker.kind = TTableHoverKind::Row;
    info.InsertMarker.button = toWindow({c.left - 20, edge - 10, c.left, edge + 10});
    // The first paragraph of the row the button stands for, or -1 for the place below the last
    // row.
    info.InsertMarker.rowPar = rowPar;
    return true;
  };
  // Goes from the bottom up, so the lower row wins when the top edges of two low rows are both in
  // reach.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    const TCellBox& first = **std::min_element(row->begin(), row->end(), [](const TCellBox* a, const TCellBox* b) {
      return a->cellIndex < b->cellIndex;
    });
    if (rowMarker(first, cellRect(first).top, first.rowRange.start.paragraph)) return;
  }
  if (table.HasFlag(bfTableEnds)) {
    const std::vector<const TCellBox*>& last = rows.back();
    const TCellBox* lowest = last.front();
    // Cells of the last row can end at different heights; the lowest one gives the table's bottom
    // edge.
    for (const TCellBox* cell : last)
      if (cellRect(*cell).bottom > cellRect(*lowest).bottom) lowest = cell;
    int32_t right = cellRect(*last.front()).right;
    for (const TCellBox* cell : last) right = std::max(right, cellRect(*cell).right);
    if (rowMarker(*lowest, cellRect(*lowest).bottom, -1)) {
      // Below the table the line runs along the widest extent of the last row.
      info.InsertMarker.lineEnd = pageOrigin.x + right + 2;
      return;
    }
  }
  // A column's button stands above the table's top edge at a column boundary.
  const TRect tableRect = TableRectOnPage(table);
  // Column buttons appear at the real top of the table, not where it continues in a further box.
  if (!table.HasFlag(bfTableStarts) || std::abs(inPage.y - tableRect.top) > 4) return;
  const TCellBox& reference = *rows.front().front();
  const TCellEdges edges = GetCellEdges(reference);
  const int32_t referenceX = cellRect(reference).left;
  const int32_t firstRowTop = cellRect(reference).top;
  for (int32_t boundary : GetTableColumnBoundaries(doc, table.tableStart, nullptr, TMergeGrid::MergeNearlyEqual)) {
    // The reference cell links the two scales: its left edge is edges.left in table units and
    // referenceX in pixels. A boundary equal to edges.left therefore falls exactly on referenceX,
    // and others are offset from it by the zoomed difference.
    const int32_t bx = referenceX + view.TwipsToPixelsX(boundary - edges.left);
    if (std::abs(inPage.x - bx) > 4) continue;
    info.InsertMarker.kind = TTableHoverKind::Column;
    info.InsertMarker.button = toWindow({bx - 10, firstRowTop - 20, bx + 10, firstRowTop});
    // Kept in the table's own units, not in pixels, so the value does not depend on the zoom. The
    // first boundary within 4 pixels is taken.
    info.InsertMarker.edgeX = boundary;
    return;
  }
}
