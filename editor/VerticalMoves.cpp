/*
 * Finds where a vertical caret move lands while keeping its horizontal goal, and also steps
 * through floating shapes. ComputeGoalX records the caret's column once, LineAboveOrBelow picks
 * the target line by row, then box, then page, and CharAtGoalX turns the goal into a character of
 * that line. GoalX is measured from the start of the lines in its box; Goal.boxX and Goal.table
 * record which box and table that was. The goal holds until GoalX is set back to kNoGoalX.
 * KeepCaretAtSelectionEnd and SelectNextFloatingShape work without it.
 */
#include "editor/VerticalMoves.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineQueries.h"
#include "document/layout/Pagination.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "editor/DocForm.h"

namespace {

// Where a box's lines start, document pixels.
TPoint LineOrigin(const TBox& box) {
  return MapBoxPointToDocument(box, {box.pixelInsets.left, box.pixelInsets.top});
}

// Zoomed pixels measured from the start of the box's lines, so positions in different boxes
// compare only after the difference of their origins is added.
int32_t CharX(TDoc& doc, TLine& line, int32_t k) {
  return doc.View().ZoomScale(GetLineCharX(LayoutContextOf(doc), line, k));
}

int32_t LineTop(TDoc& doc, const TLine& line) { return LineOrigin(*line.Box).y + doc.View().TwipsToPixelsY(line.Top); }

// The first paragraph of the table whose cell holds the box; -1 outside tables.
int32_t TableOfBox(TBox* box) {
  const TTableBox* table = FindTableBox(box);
  return table ? table->tableStart : -1;
}

int32_t PageIndexOf(const TLine& line) {
  const TBox* box = line.Box;
  if (!box) return -1;
  // A box without a page pointer is taken to be the page itself, hence the cast.
  const TPage* page = box->page ? box->page : static_cast<const TPage*>(box);
  return page->pageIndex;
}

// The lines of the box that share one row with lines[index] (a line split around an object).
std::pair<size_t, size_t> RowOf(const TBox& box, size_t index) {
  // Grows from the index in both directions while Top is equal. With tops 0, 240, 240, 480, index
  // 2 gives the row 1 to 2.
  size_t first = index, last = index;
  while (first > 0 && box.lines[first - 1]->Top == box.lines[index]->Top) --first;
  while (last + 1 < box.lines.size() && box.lines[last + 1]->Top == box.lines[index]->Top) ++last;
  return {first, last};
}

}  // namespace

TLine* CaretLine(TDoc& doc) {
  TPar& par = doc.Par(doc.caret.paragraph);
  const int32_t index = FindLine(par, doc.caret.character, doc.caret.line, TPreferPrevious::No);
  // Null when no line of the paragraph holds the caret; callers have to check.
  if (index < 0 || index >= static_cast<int32_t>(par.Lines().size())) return nullptr;
  return par.Lines()[static_cast<size_t>(index)];
}

void TDocForm::ComputeGoalX() {
  // A goal already set is kept, so a run of moves through short lines returns to the first column
  // once a line is long enough.
  if (GoalX != kNoGoalX || !CanEdit()) return;
  TDoc& doc = *Doc;
  TLine* caretLine = CaretLine(doc);
  if (!caretLine || !caretLine->Box) return;
  TLine& line = *caretLine;
  GoalX = CharX(doc, line, std::clamp(doc.caret.character - line.FirstChar, 0, line.CharCount));
  Goal.boxX = LineOrigin(*line.Box).x;
  Goal.table = TableOfBox(line.Box);
}

int32_t TDocForm::CharAtGoalX(TLine& line) {
  TDoc& doc = *Doc;
  const bool extending = Flags & kExtendingNavigation;
  // An extension that starts without a selection takes its goal afresh from the caret.
  if (extending && !HasSelection(doc)) {
    GoalX = kNoGoalX;
    ComputeGoalX();
  }
  // Without Shift the caret never lands behind the paragraph mark or a break that ends the line.
  int32_t last = line.CharCount;
  // A last line of 6 characters allows positions 0 to 5, so the caret stays before the mark.
  if (!extending && (IsLastLineOfPar(line) || LineEndsWithBreak(line))) last = std::max(0, last - 1);
  // Without Shift the goal is a place in the document: with GoalX 250 in a box at 100 and this box
  // at 300, d is 200 and the character at 50 matches. With Shift d is 0, and the column counts
  // from each box's own edge.
  const int32_t d = extending || !line.Box ? 0 : LineOrigin(*line.Box).x - Goal.boxX;
  int32_t k = 0;
  while (k < last && CharX(doc, line, k) + d < GoalX) ++k;
  // The loop stops at the first character at or past the goal, and the one before it wins if
  // strictly nearer. With edges 40 and 50, goal 44 picks 40, and goal 45 stays at 50.
  if (k > 0 && std::abs(CharX(doc, line, k - 1) + d - GoalX) < std::abs(CharX(doc, line, k) + d - GoalX)) --k;
  return k;
}

// Works in two stages: first the box whose facing edge is nearest to referenceY, then the line in
// that box whose top is nearest. Returns null when no box qualifies, which sends LineAboveOrBelow
// to its next attempt.
TLine* TDocForm::FindNearestLine(TBox& root, TLine& current, int32_t referenceY, uint8_t story, bool goalTableOnly,
                                 bool upwards) {
  TDoc& doc = *Doc;
  const TDocView& view = doc.View();
  const int32_t goal = Goal.boxX + GoalX;
  TBox* best = nullptr;
  int64_t bestVertical = INT64_MAX;
  int32_t bestHorizontal = INT_MAX;
  auto visit = [&](auto&& self, TBox& box) -> void {
    // Children are visited before their parent and the last child first. As only a strictly better
    // box replaces the best, this order decides ties.
    for (size_t i = box.children.size(); i-- > 0;) self(self, *box.children[i]);
    if (box.lines.empty() || box.HasFlag(bfHiddenCell)) return;
    if (story != kAnyStory && box.story != story) return;
    // The goal's table first; then any line, so that a move from above or below a table enters
    // its nearest row.
    if (goalTableOnly && TableOfBox(&box) != Goal.table) return;
    const TPoint origin = MapBoxPointToDocument(box, {0, 0});
    const int32_t top = origin.y;
    const int32_t bottom = origin.y + view.TwipsToPixelsY(box.Height());
    // The edge that the move meets first: the bottom going up, the top going down.
    const int32_t edge = upwards ? bottom : top;
    // A box around the current one reaches past the reference on both sides, so the side test
    // would wrongly drop it, for instance the page around a table cell whose own lines lie above
    // the table.
    const bool inside = current.Box && HasAncestor(*current.Box, box);
    if (!inside && (upwards ? edge > referenceY : edge < referenceY)) return;
    const int32_t left = origin.x;
    const int32_t right = origin.x + view.TwipsToPixelsX(box.Width());
    // Zero when the goal is within the box's width, else the distance to the nearer side: 40 for a
    // box from 100 to 300 and a goal of 340.
    const int32_t horizontal = goal >= left && goal <= right ? 0 : std::min(std::abs(goal - left), std::abs(goal - right));
    const int64_t vertical = std::llabs(static_cast<int64_t>(referenceY) - edge);
    // The horizontal distance only breaks ties, as between the cells of one table row.
    if (vertical < bestVertical || (vertical == bestVertical && horizontal < bestHorizontal)) {
      best = &box;
      bestVertical = vertical;
      bestHorizontal = horizontal;
    }
  };
  visit(visit, root);
  if (!best) return nullptr;
  TLine* chosen = nullptr;
  int64_t chosenDistance = INT64_MAX;
  auto consider = [&](TLine* line) {
    if (line == &current) return;
    const int64_t distance = std::llabs(static_cast<int64_t>(LineTop(doc, *line)) - referenceY);
    if (distance < chosenDistance) {
      chosen = line;
      chosenDistance = distance;
    }
  };
  // With a reference beyond the page, upwards ends at the lowest line and downwards at the
  // highest. For equal tops the first line considered wins.
  if (upwards)
    for (size_t i = best->lines.size(); i-- > 0;) consider(best->lines[i]);
  else
    for (TLine* line : best->lines) consider(line);
  return chosen;
}

// Returns the piece that spans the goal, else the one with the nearest edge. With pieces from 0 to
// 120 and 200 to 400, goal 150 is 30 from the first and 50 from the second, so the first is taken.
// The box offset applies here with Shift as well.
TLine* TDocForm::PieceAtGoalX(TBox& box, size_t first, size_t last) {
  TDoc& doc = *Doc;
  const int32_t d = LineOrigin(box).x - Goal.boxX;
  size_t nearest = first;
  int32_t nearestDistance = INT_MAX;
  for (size_t i = first; i <= last; ++i) {
    TLine& piece = *box.lines[i];
    const int32_t left = CharX(doc, piece, 0) + d;
    const int32_t right = CharX(doc, piece, piece.CharCount) + d;
    if (GoalX >= left && GoalX <= right) return &piece;
    const int32_t distance = std::min(std::abs(GoalX - left), std::abs(GoalX - right));
    if (distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return box.lines[nearest];
}

TLine* TDocForm::LineAboveOrBelow(TLine& line, uint8_t story, TVerticalDirection direction) {
  TDoc& doc = *Doc;
  const bool upwards = direction == TVerticalDirection::Up;
  if (!line.Box) return nullptr;
  TBox& box = *line.Box;
  // Relies on the line being listed in its own box; the index is used without a check.
  const auto it = std::find(box.lines.begin(), box.lines.end(), &line);
  const auto [rowFirst, rowLast] = RowOf(box, static_cast<size_t>(it - box.lines.begin()));
  // Steps by rows, not lines, so the other pieces of the caret's own row are passed over.
  if (upwards ? rowFirst > 0 : rowLast + 1 < box.lines.size()) {
    const auto [first, last] = RowOf(box, upwards ? rowFirst - 1 : rowLast + 1);
    return PieceAtGoalX(box, first, last);
  }
  const int32_t boxTop = MapBoxPointToDocument(box, {0, 0}).y;
  const int32_t reference = upwards ? boxTop : boxTop + doc.View().TwipsToPixelsY(box.Height());
  // On the pages past the line's, every line lies beyond the reference.
  const int32_t beyondReference = upwards ? INT_MAX / 2 : -INT_MAX / 2;
  const int32_t pageIndex = PageIndexOf(line);
  auto& pages = doc.Pages();
  const int32_t laidOut = static_cast<int32_t>(pages.size());
  const bool inTable = TableOfBox(&box) >= 0 && Goal.table >= 0;
  for (int32_t p = upwards ? pageIndex : std::max(0, pageIndex); p >= 0 && p < laidOut; p += upwards ? -1 : 1) {
    // Only the line's own page has a real reference, the near edge of its box.
    const int32_t y = p == pageIndex ? reference : beyondReference;
    auto& page = *pages[static_cast<size_t>(p)];
    TLine* found = nullptr;
    // On each page the goal's table is tried first and wins even over a nearer line outside it.
    if (inTable) found = FindNearestLine(page, line, y, story, true, upwards);
    if (!found) found = FindNearestLine(page, line, y, story, false, upwards);
    if (found) {
      // A row of pieces is entered at its piece under the goal.
      TBox& foundBox = *found->Box;
      const auto at = std::find(foundBox.lines.begin(), foundBox.lines.end(), found);
      const auto [first, last] = RowOf(foundBox, static_cast<size_t>(at - foundBox.lines.begin()));
      return PieceAtGoalX(foundBox, first, last);
    }
  }
  // Nothing below on the pages laid out: lay out a few more, which the next move searches.
  if (!upwards && laidOut > 0) Paginate(doc, laidOut, laidOut - 1 + kDownPaginationPages);
  return nullptr;
}

void TDocForm::KeepCaretAtSelectionEnd() {
  if (!CanEdit()) return;
  TDoc& doc = *Doc;
  // Table cell selections and selections of several ranges keep their caret where it is.
  if (IsSelectionOneRange(doc) && HasSelection(doc) && !IsTableCellSelection(doc, doc.Selection())) {
    const TTextRange range = doc.Selection().GetRange(0);
    if (!SamePos(doc.caret, range.start) && !SamePos(doc.caret, range.end))
      MoveCaretKeepingSelection(ComparePositions(doc.caret, doc.selectionState.anchor) <= 0 ? range.start : range.end);
  }
  // The position is remembered even when the caret did not have to move.
  RememberEditPos(doc, doc.caret);
}

// Returns true whether or not another shape was found.
bool TDocForm::SelectNextFloatingShape(bool backwards) {
  TDoc& doc = *Doc;
  // The search walks the shape lists of the pages and wraps round, so it needs the whole document
  // laid out.
  PaginateAll(doc);
  const TTextRange searched = SearchRange(doc);
  auto shapesOn = [&](const TPage& page) {
    std::vector<TShape*> shapes;
    for (TShape* shape : page.floatingShapes) {
      const int32_t par = shape->AnchorParIndex();
      if (par >= searched.start.paragraph && par <= searched.end.paragraph) shapes.push_back(shape);
    }
    std::stable_sort(shapes.begin(), shapes.end(), [&](const TShape* a, const TShape* b) {
      const platform::TRect& ra = a->Props().position;
      const platform::TRect& rb = b->Props().position;
      const auto ka = std::tuple(ra.top, ra.left, a->Props().zOrder);
      const auto kb = std::tuple(rb.top, rb.left, b->Props().zOrder);
      // Reversing the order here lets the code below treat both directions alike: the following
      // entry is next, and the front one is first on a page.
      return backwards ? kb < ka : ka < kb;
    });
    return shapes;
  };
  TShape* current = doc.selectedShapes.empty() ? nullptr : doc.selectedShapes.front();
  auto& pages = doc.Pages();
  const int32_t count = static_cast<int32_t>(pages.size());
  int32_t home = 0;
  for (int32_t p = 0; p < count; ++p) {
    const auto& on = pages[static_cast<size_t>(p)]->floatingShapes;
    if (std::find(on.begin(), on.end(), current) != on.end()) home = p;
  }
  TShape* next = nullptr;
  {
    const std::vector<TShape*> same = count > 0 ? shapesOn(*pages[static_cast<size_t>(home)]) : std::vector<TShape*>{};
    const auto at = std::find(same.begin(), same.end(), current);
    if (at != same.end() && at + 1 != same.end()) next = *(at + 1);
  }
  // Then the other pages in order, wrapping round; a header or footer being edited stays on its page.
  for (int32_t step = 1; !next && step < count && !EditedHeaderFooter(doc); ++step) {
    // Adding count keeps the remainder from going negative: from page 0 of 5 one step back gives
    // 4.
    const int32_t p = backwards ? (home - step + count) % count : (home + step) % count;
    const std::vector<TShape*> shapes = shapesOn(*pages[static_cast<size_t>(p)]);
    if (!shapes.empty()) next = shapes.front();
  }
  if (!next && count > 0) {
    const std::vector<TShape*> same = shapesOn(*pages[static_cast<size_t>(home)]);
    // Wraps to the first shape of the same page. If the current shape is the only one, the
    // selection is left alone.
    if (!same.empty() && same.front() != current) next = same.front();
  }
  if (!next) return true;
  doc.selectedShapes = {next};
  ScrollToNextSelectedPart(doc);
  const int32_t anchorPar = next->AnchorParIndex();
  if (anchorPar >= 0 && anchorPar != doc.caret.paragraph) {
    // The caret follows the shape to its anchor. The flags are held for this move so that it
    // neither drops the shape selection just made nor shifts the view.
    TFlagGuard keep(doc.Flags(), {TDocFlag::KeepShapeSelection, TDocFlag::KeepView});
    MoveCaretTo(doc, anchorPar, next->AnchorChar(), 0, 0);
  }
  RepaintAll();
  return true;
}
