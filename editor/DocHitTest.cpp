#include "editor/DocHitTest.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <cstdlib>
#include <vector>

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
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/model/TextBoundaries.h"
#include "editor/DocForm.h"

namespace {

using TPixel = ::TPoint;  // document or page pixels

bool IsSpace(char16_t c) {
  return c == 0x000B || c == 0x0020 || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The page under the document point, or the band above one (Print Layout).
struct TPageHit {
  TPage* page = nullptr;
  bool abovePage = false;
};

TPageHit FindPage(TDoc& doc, TPixel point) {
  std::vector<TPage*>& pages = doc.Pages();
  if (pages.empty()) return {};
  const TDocView& view = doc.View();
  const bool draft = view.IsDraft();
  const auto last = static_cast<int32_t>(pages.size()) - 1;
  const int32_t from = std::clamp(FirstVisiblePage(doc) - 1, 0, last);
  const int32_t to = std::clamp(LastVisiblePage(doc) + 1, 0, last);
  for (int32_t i = from; i <= to; ++i) {
    TPage& page = *pages[static_cast<size_t>(i)];
    const TRect& r = page.pixelRect;
    if (!draft && !view.PrintPreview()) {
      // With the space between pages shown, a first page near the top takes the whole gap.
      const int32_t band = !PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages) && r.top <= 10 ? 10 : 5;
      if (point.x >= r.left && point.x < r.right && point.y >= r.top - band && point.y <= r.top + 1)
        return {nullptr, true};
    }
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
  for (size_t i = 0; i < box.lines.size(); ++i)
    if (box.pixelInsets.top + view.TwipsToPixelsY(box.lines[i]->Top) <= y) index = i;
  // Pieces of one band (a line split around a shape): the leftmost whose right end reaches x.
  TLayoutContext& context = LayoutContextOf(doc);
  const TPixel origin = MapBoxPointToPage(box, {box.pixelInsets.left, 0});
  const int32_t band = box.lines[index]->Top;
  size_t last = index;
  while (last + 1 < box.lines.size() && box.lines[last + 1]->Top == band) ++last;
  size_t chosen = last;
  for (size_t i = last + 1; i-- > 0 && box.lines[i]->Top == band;) {
    TLine& piece = *box.lines[i];
    if (origin.x + view.ZoomScale(GetLineCharX(context, piece, piece.CharCount)) >= x) chosen = i;
  }
  return box.lines[chosen];
}

}  // namespace

TField* TDocForm::FieldAtHit(const TTextPos& pos, TFieldKind kind, uint8_t fieldType, const TFieldTypeSet* excluded,
                             int32_t pointX) const {
  TTextRange range;
  TField* field = FindInnermostField(*Doc, pos, &range, excluded, fieldType, static_cast<uint8_t>(kind));
  if (!field || !SamePos(range.start, pos)) return field;
  // A field starting at the character counts only from that character's left edge on.
  return CharWindowX(pos) >= pointX ? nullptr : field;
}

int32_t TDocForm::CharWindowX(const TTextPos& pos) const {
  TDoc& doc = *Doc;
  TPar& par = doc.Par(pos.paragraph);
  for (TLine* line : par.Lines()) {
    if (!line->Box || pos.character < line->FirstChar || pos.character > line->FirstChar + line->CharCount) continue;
    const TPixel origin = MapBoxPointToDocument(*line->Box, {line->Box->pixelInsets.left, line->Box->pixelInsets.top});
    const int32_t x = origin.x + doc.View().ZoomScale(GetLineCharX(LayoutContextOf(doc), *line, pos.character - line->FirstChar));
    return DocumentToWindow({x, 0}).x;
  }
  return 0;
}

bool TDocForm::HitTest(int32_t x, int32_t y, TDocHitInfo& info, TStorySet stories) const {
  info = TDocHitInfo{};
  info.Pos.paragraph = kNoHitParagraph;
  info.Pos.page = -1;
  if (!CanEdit()) return false;
  TDoc& doc = *Doc;
  // A drag never leaves the story it began in.
  if (Flags & kMouseSelection)
    stories = StoryBit(static_cast<uint8_t>(doc.StoryOfPar(std::clamp(doc.selectionState.anchor.paragraph, 0, doc.ParCount() - 1))));
  const bool keyboard = (Flags & kKeyboardContextMenu) != 0;
  const TDocView& view = doc.View();
  const TPixel point = [&] {
    const platform::TPoint p = WindowToDocument({x, y});
    return TPixel{p.x, p.y};
  }();

  TLine* line = nullptr;
  int32_t pageIndex = -1;
  TPage* page = nullptr;
  if (keyboard) {
    TTextPos caret = doc.caret;
    doc.Layout().LocatePosition(doc, caret);
    TPar& par = doc.Par(caret.paragraph);
    if (caret.line >= 0 && caret.line < static_cast<int32_t>(par.Lines().size())) line = par.Lines()[static_cast<size_t>(caret.line)];
    pageIndex = caret.page;
  } else {
    const TPageHit hit = FindPage(doc, point);
    info.AbovePage = hit.abovePage;
    page = hit.page;
    if (!page) return false;
    pageIndex = page->pageIndex;
  }

  TPixel inPage{point.x, point.y};
  if (page) {
    inPage = {point.x - page->pixelRect.left, point.y - page->pixelRect.top};
    // Floating shapes of the page, topmost first.
    for (auto it = page->floatingShapes.rbegin(); it != page->floatingShapes.rend(); ++it) {
      const TRect r = (*it)->GetPixelRect();
      if (inPage.x >= r.left && inPage.x < r.right && inPage.y >= r.top && inPage.y < r.bottom) {
        info.FloatingShape = *it;
        break;
      }
    }
    const TStorySet filter = stories;
    info.Box = FindBoxAt(*page, inPage.x, inPage.y, filter, TAnyBox::Any);
    info.TextBox = FindBoxAt(*page, inPage.x, inPage.y, filter, TAnyBox::LinesOnly);
    if (!filter && info.Box && info.Box->story == 3 && !doc.Flags().Test(TDocFlag::HideDocumentText)) {
      // Outside header and footer editing the headers and footers give no text.
      info.TextBox = FindBoxAt(*page, inPage.x, inPage.y, kMainTextOnly | StoryBit(1) | StoryBit(2), TAnyBox::LinesOnly);
    }
    TableZones(info, inPage);
    if (!info.TextBox) return false;
    const TPixel boxOrigin = MapBoxPointToPage(*info.TextBox, {0, 0});
    line = LineAt(doc, *info.TextBox, inPage.x, inPage.y - boxOrigin.y);
  }
  if (!line || !line->Box || !line->Par) return false;

  TLayoutContext& context = LayoutContextOf(doc);
  const int32_t parIndex = line->Par->GetIndex();
  info.Pos = {.paragraph = parIndex, .character = line->FirstChar, .page = pageIndex, .line = line->Index};
  const TPixel origin = MapBoxPointToDocument(*line->Box, {line->Box->pixelInsets.left, line->Box->pixelInsets.top});
  auto charX = [&](int32_t k) { return origin.x + view.ZoomScale(GetLineCharX(context, *line, k)); };
  const int32_t start = charX(0);
  const int32_t end = charX(line->CharCount);
  const int32_t lineTop = origin.y + view.TwipsToPixelsY(line->Top);

  int32_t j = 0;
  if (keyboard) {
    j = std::clamp(doc.caret.character - line->FirstChar, 0, line->CharCount);
    info.CharPos = info.Pos;
    info.CharPos.character = line->FirstChar + j;
    info.Pos.character = info.CharPos.character;
    info.OnSelection = HasSelection(doc);
    info.InLineVert = info.InLineHoriz = true;
  } else {
    int32_t px = point.x;
    info.LineX = px - MapBoxPointToDocument(*line->Box, {0, 0}).x;
    info.InLineHoriz = true;
    if (px > end) {
      px = end;
      info.InLineHoriz = false;
    }
    if (px < start) {
      const bool label = LineShowsListLabel(*line);
      info.InLeftBar = point.x < start - (label ? 4 : 8);
      if (info.InLeftBar) LeftBarMarkers(info, *line, point.x - start);
      px = start;
      info.InLineHoriz = false;
    }
    info.InLineVert = point.y - lineTop >= 0 && point.y - lineTop < GetLinePixelHeight(*line);
    while (j < line->CharCount && charX(j) < px) ++j;
    info.CharPos = info.Pos;
    info.CharPos.character = line->FirstChar + (px < charX(j) ? std::max(j - 1, 0) : j);
    // The nearer boundary; a point exactly between two goes right.
    int32_t boundary = j;
    if (j > 0 && px - charX(j - 1) < charX(j) - px) boundary = j - 1;
    info.Pos.character = line->FirstChar + boundary;
    const bool within = info.InLineVert && info.InLineHoriz;
    info.OnSelection = within && IsPosSelected(doc, info.CharPos) && !doc.listLabelsSelected;
  }
  const int32_t leftIndex = std::max(info.Pos.character - line->FirstChar - 1, 0);
  info.CharLeftPos = info.Pos;
  info.CharLeftPos.character = IsSpace(LineChar(*line, leftIndex)) ? kSpaceCharacter : line->FirstChar + leftIndex;

  info.Address = GetAddressAt(doc, info.Pos);
  const bool within = info.InLineVert && info.InLineHoriz;
  info.OnAddress = within && info.Address.length > 0 && info.CharPos.character < info.Address.first + info.Address.length;
  info.OnObject = within && LineChar(*line, info.CharPos.character - line->FirstChar) == 10;
  if (info.OnObject) InlinePicture(info, *line, charX(info.CharPos.character - line->FirstChar), lineTop, point);

  if (info.InLineVert && doc.StoryOfPar(parIndex) == TStory::Main) {
    const int32_t level = OutlineLevelOf(doc, parIndex);
    if (level < kBodyTextLevel && !IsTablePar(doc, parIndex)) info.HeadingPar = parIndex;
  }
  if (within) {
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
    const TTextPos notePos = info.CharLeftPos.character == kSpaceCharacter ? info.CharPos : info.CharLeftPos;
    info.NoteRef = FieldAtHit(notePos, TFieldKind::NoteReference, 255, nullptr, x);
    if (doc.IsNotePar(parIndex)) info.NoteMark = FieldAtHit(notePos, TFieldKind::NoteNumberMark, 255, nullptr, x);
  }
  // A shape behind the text is the text's, but for Alt or the selected shape's border.
  if (info.FloatingShape && info.FloatingShape->IsBehindText() && !IsKeyDown(platform::TInputKey::Alt) &&
      !OnSelectedShapeBorder(info.FloatingShape, inPage))
    info.FloatingShape = nullptr;
  return info.OutsideSpotlight;
}

void TDocForm::LeftBarMarkers(TDocHitInfo& info, TLine& line, int32_t fromStart) const {
  TDoc& doc = *Doc;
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
  const int32_t offset = props[cpVerticalOffset] == kUnsetProp ? 0 : props[cpVerticalOffset] * 20;
  const TRect rect = InlineObjectRect(doc, *info.InlineShape, line, left, lineTop, offset, std::nullopt);
  info.PictureRect = rect;
  const bool onPicture = point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
  if (!onPicture || !IsSinglePictureSelected(doc) || info.InlineShape->Props().zoomToFitPage ||
      info.InlineShape->IsHorizontalRule())
    return;
  // A handle takes a square twice its size; of several, the nearest centre wins.
  constexpr int32_t kHandleSize = 8;
  int32_t nearest = INT32_MAX;
  const std::array<TRect, 8> handles = SizingHandleRects(rect, kHandleSize);
  for (size_t i = 0; i < handles.size(); ++i) {
    const TRect& h = handles[i];
    const int32_t cx = (h.left + h.right) / 2;
    const int32_t cy = (h.top + h.bottom) / 2;
    const int32_t dx = std::abs(point.x - cx);
    const int32_t dy = std::abs(point.y - cy);
    if (dx >= kHandleSize || dy >= kHandleSize || dx + dy >= nearest) continue;
    nearest = dx + dy;
    info.PictureHandle = static_cast<uint8_t>(i + 1);
  }
}

bool TDocForm::OnSelectedShapeBorder(const TShape* shape, const ::TPoint& inPage) const {
  const std::vector<TShape*>& selected = Doc->selectedShapes;
  if (std::find(selected.begin(), selected.end(), shape) == selected.end()) return false;
  const int32_t tolerance = 3 * ScreenDpi / 96;
  const TRect r = shape->GetPixelRect();
  return !(inPage.x >= r.left + tolerance && inPage.x < r.right - tolerance && inPage.y >= r.top + tolerance &&
           inPage.y < r.bottom - tolerance);
}

void TDocForm::TableZones(TDocHitInfo& info, const ::TPoint& inPage) const {
  if (!info.Box) return;
  // The cell around the box: its selection strip and, in the first row, the column strip.
  for (TBox* box = info.Box; box; box = box->parent) {
    if (box->kind != TBoxKind::Cell) continue;
    info.CellBox = box;
    const TPixel o = MapBoxPointToPage(*box, {0, 0});
    const TRect cell{o.x, o.y, o.x + box->pixelRect.Width(), o.y + box->pixelRect.Height()};
    if (inPage.x >= cell.left + 2 && inPage.x < cell.left + 6 && inPage.y > cell.top && inPage.y < cell.bottom - 1)
      info.InCellZone = true;
    if (box->HasFlag(bfFirstRowCell) && box->HasFlag(bfCellStarts) && inPage.x >= cell.left + 1 &&
        inPage.x < cell.right - 1 && inPage.y >= cell.top + 1 && inPage.y < cell.top + 5)
      info.InColumnZone = true;
    break;
  }
  if (info.Box->kind == TBoxKind::Table) {
    // Left of a row: the row zone, with the cell right of the point.
    for (auto it = info.Box->children.rbegin(); it != info.Box->children.rend(); ++it) {
      TBox& cell = **it;
      if (cell.kind != TBoxKind::Cell) continue;
      const TPixel o = MapBoxPointToPage(cell, {0, 0});
      if (inPage.x < o.x - 5 && inPage.y >= o.y && inPage.y < o.y + cell.pixelRect.Height()) {
        info.InRowZone = true;
        info.CellBox = &cell;
        break;
      }
    }
  }
  // Cell borders: bands of 4 pixels on the left, right and bottom edges.
  std::vector<TBox*> stack{info.Box->page ? info.Box->page : info.Box};
  while (!stack.empty()) {
    TBox* box = stack.back();
    stack.pop_back();
    for (TBox* child : box->children) stack.push_back(child);
    if (box->kind != TBoxKind::Cell || box->HasFlag(bfHiddenCell)) continue;
    const TPixel o = MapBoxPointToPage(*box, {0, 0});
    const int32_t left = o.x, top = o.y, right = o.x + box->pixelRect.Width(), bottom = o.y + box->pixelRect.Height();
    const bool inBottom = inPage.y >= bottom - 2 && inPage.y < bottom + 2 && inPage.x >= left && inPage.x < right;
    const bool sideHeight = inPage.y >= top + 2 && inPage.y < top + 2 + std::max(1, bottom - top - 4);
    if (!inBottom && sideHeight && std::abs(inPage.x - right) <= 2 && inPage.x < right + 2) {
      info.TableBorder = THitCellBorder::Right;
      info.GrabDX = right - inPage.x;
    } else if (!inBottom && sideHeight && inPage.x >= left - 2 && inPage.x < left + 2) {
      info.TableBorder = THitCellBorder::Left;
      info.GrabDX = left - inPage.x;
    } else if (inBottom && box->HasFlag(bfCellComplete)) {
      info.TableBorder = THitCellBorder::Bottom;
      info.GrabDY = bottom - inPage.y;
    }
    if (info.TableBorder != THitCellBorder::None) {
      info.BorderBox = box;
      return;
    }
  }
}
