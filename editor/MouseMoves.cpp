// Mouse moves over the document window: the hover cursor, a mouse selection growing by its unit,
// a block selection, a text drag, Easy Hand and the wheel-scroll cursor.

#include <QWidget>
#include <algorithm>

#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "document/layout/BoxTree.h"
#include "document/layout/Caret.h"
#include "document/layout/PageMarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/model/TextBoundaries.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/MouseClicks.h"
#include "editor/MouseCursors.h"
#include "editor/ObjectDrag.h"
#include "platform/ui/Capture.h"

using TWinPoint = platform::TPoint;

namespace {

constexpr uint8_t kHeaderFooterStory = static_cast<uint8_t>(TStory::HeadersFooters);

// The hook is optional; when it is not set the program counts as not customizing.
bool IsCustomizing() { return DocFormHooks().isCustomizing && DocFormHooks().isCustomizing(); }

// Tests the option first, so with it off the character's attributes are not looked up on each
// mouse move.
bool ItalicAt(TDoc& doc, const TTextPos& pos) {
  if (!(GeneralOptions().flagsDOn & kGeneralOnItalicCursors)) return false;
  TCharProps props;
  CharAttrsAt(doc, pos, props);
  return IsItalic(props);
}

// A shape without a polygon of its own wraps around the default square of four points.
bool WrapPolygonAboveThreePoints(const TDoc& doc) {
  const TShape* shape = doc.wrapPointsShape;
  if (shape == nullptr) return false;
  // The missing polygon is tested first, so its data is read only when there is some. A shape
  // without one gives true because its default square has four points.
  return !shape->Props().HasWrapPolygon() || ReadWrapPolygon(shape->Props().wrapPolygon).size() > 3;
}

}  // namespace

// Settles what the move means in a fixed order: customizing, wheel scrolling, the Easy Hand and
// Magnifier modes, a drag under way, and last a plain hover. The chosen branch does its work and
// leaves a cursor number, which is shown at the end. Only the branches after Magnifier run the hit
// test and update the hover marks.
void TDocForm::WMMouseMove(uint8_t keys, TWinPoint point) {
  // While the user customizes the program, the move has no effect on the document; the arrow is
  // shown unless some widget holds the mouse capture.
  if (IsCustomizing()) {
    if (!platform::ui::CaptureHolder()) SetDocCursor(Widget(), crArrow);
    return;
  }
  if (!CanEdit() || (Flags & kSystemDragRunning)) return;
  TDoc& doc = *Doc;
  const uint8_t mode = CurrentMouseMode();
  // 0 stands for "leave the cursor as it is"; branches that have no cursor to offer keep it.
  int32_t cursor = 0;
  if (Flags & kWheelScrolling) {
    const TDocView& view = doc.View();
    // Sideways scrolling needs a fixed zoom and a document wider than the window's area; otherwise
    // WheelCursor ignores the horizontal distance.
    const bool canScrollHorizontally = view.ZoomMode() == TZoomMode::Fixed && view.DocumentWidth() > DocArea.width;
    cursor = WheelCursor(point.x - WheelPress.x, point.y - WheelPress.y, canScrollHorizontally);
  } else if (static_cast<TMouseMode>(mode) == TMouseMode::EasyHand) {
    // Scrolls before the flag is read, so the cursor reflects the state after the scroll.
    HandScroll(point.x, point.y);
    cursor = (Flags & kHandScrolling) ? crFist : crHand;
  } else if (static_cast<TMouseMode>(mode) == TMouseMode::Magnifier) {
    cursor = crMagnifier;
  } else {
    TDocHitInfo hit;
    HitTest(point.x, point.y, hit);
    // A dimmed paragraph counts as no text, so the selection and block branches below do not
    // extend into it.
    const bool onText = hit.Pos.paragraph != kNoHitParagraph && !IsParDimmed(doc, hit.Pos.paragraph);
    // The drag start and double-click points are compared in screen coordinates, so the window
    // point is converted first.
    const QPoint global = Widget()->mapToGlobal(QPoint(point.x, point.y));
    const TWinPoint screen{global.x(), global.y()};
    // Once the pointer has gone beyond the drag distance the press is no longer a plain click, so
    // the pending clear at the release is called off.
    if ((Flags & kClearOnRelease) && BeyondDragDistance(MousePress.dragStart, screen)) Flags &= ~kClearOnRelease;
    // Ticks of 0 mean that no double click is pending; moving too far from its point ends the
    // wait.
    if (MousePress.doubleClickTicks != 0 && BeyondDragDistance(MousePress.doubleClickPoint, screen))
      MousePress.doubleClickTicks = 0;
    if (Flags & kMouseSelection) {
      cursor = TrackSelection(keys, point, hit, onText);
    } else if (Flags & kInternalTextDrag) {
      cursor = TrackTextDrag(keys, point, hit, onText);
    } else if (Flags & kBlockSelecting) {
      // Comes before the text test, so auto-scroll also gets the points that lie off the text.
      StartDragAutoScroll(point, keys & kKeyCtrl);
      // Where the block cannot reach the paragraph, it keeps its last extent and the cursor stays
      // unchanged.
      if (onText && CanBlockSelectTo(hit.Pos.paragraph, BlockSelection.anchor.paragraph)) {
        // Works on a copy in which only the moving end is replaced, so the anchor passed on is the
        // one the block started with.
        TBlockSelection block = BlockSelection;
        block.current = hit.Pos;
        block.currentX = hit.LineX;
        UpdateBlockSelection(block);
        cursor = ArrowOfMode(mode);
      }
    } else if (Flags & kObjectDragStates) {
      StartDragAutoScroll(point, keys & kKeyCtrl);
      // Shift and Ctrl come with the mouse message, but Alt is asked of the keyboard. The drag is
      // tracked before its cursor is fetched, so the cursor can follow the new state.
      TrackObjectDrag(*this, point, {.shift = (keys & kKeyShift) != 0, .ctrl = (keys & kKeyCtrl) != 0,
                                     .alt = IsKeyDown(platform::TInputKey::Alt)});
      cursor = ObjectDragCursor(*this);
    } else if (!(Flags & kDragStates)) {
      // Reached only when no drag flag is set; during a drag without a branch above, the cursor
      // stays 0 and so unchanged.
      THoverState state;
      state.mode = mode;
      state.ctrl = keys & kKeyCtrl;
      state.hasSelection = HasSelection(doc);
      state.onText = onText;
      // Prefers the character under the point to the caret position, which can lie on the far side
      // of a character boundary. Off text neither position is looked up.
      state.italicAtPoint = onText && ItalicAt(doc, hit.CharPos.paragraph != kNoHitParagraph ? hit.CharPos : hit.Pos);
      state.followableLink = FollowableLinkAt(hit) != nullptr;
      state.ctrlFollowsLinks = EditOptions().flags & kEditCtrlClickFollowsHyperlink;
      state.onNote = hit.NoteRef != nullptr || hit.NoteMark != nullptr;
      // The polygon is read only when a wrap point is under the pointer, the one case in which the
      // hover rules use the answer.
      state.wrapPolygonPointsAbove3 = hit.WrapPoint >= 0 && WrapPolygonAboveThreePoints(doc);
      state.shapeOnSelection = hit.FloatingShape && std::ranges::find(doc.selectedShapes, hit.FloatingShape) != doc.selectedShapes.end();
      state.editingHeaderFooter = IsEditingHeaderFooter(doc);
      state.inHeaderFooterBox = hit.Box && hit.Box->story == kHeaderFooterStory;
      state.spotlight = doc.View().IsSpotlightOn();
      state.whiteSpaceHidden = PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages);
      cursor = HoverCursor(hit, state);
    }
    // The table's handles, its insertion buttons and the heading's collapse mark follow the pointer.
    FollowHover(hit);
  }
  const QWidget* capture = platform::ui::CaptureHolder();
  // When another widget holds the capture the cursor is left to it.
  if (cursor != 0 && (!capture || capture == Widget())) SetDocCursor(Widget(), cursor);
}

// Records in the view which table, insertion mark and heading lie under the pointer, and repaints
// only when one of them changes. With one of the mouse bits set it does nothing, so the marks stay
// as they were.
void TDocForm::FollowHover(const TDocHitInfo& hit) {
  if (Flags & kMouseBits) return;
  TDocView& view = Doc->View();
  // -1 stands for no table, so leaving a table counts as a change and its handles are repainted
  // away.
  const int32_t table = hit.TableBox && hit.TableBox->kind == TBoxKind::Table ? static_cast<const TTableBox*>(hit.TableBox)->tableStart : -1;
  const TTableHoverMark& mark = hit.InsertMarker;
  const TTableHoverMark& shown = view.tableHoverMark;
  // A field of the mark that affects its drawing must be compared here too, or a change in it
  // alone would not be repainted.
  const bool sameMark = mark.kind == shown.kind && mark.button == shown.button && mark.rowPar == shown.rowPar &&
                        mark.lineEnd == shown.lineEnd && mark.edgeX == shown.edgeX;
  if (table == view.hoveredTable && sameMark && hit.HeadingPar == view.hoveredPar) return;
  view.hoveredTable = table;
  view.tableHoverMark = mark;
  view.hoveredPar = hit.HeadingPar;
  RepaintAll();
}

// Grows the selection to the pointer and returns the cursor to show, 0 for no change. The
// selection stays as it is until the pointer leaves the drag distance, and also when it is off
// text or in another story than the anchor.
int32_t TDocForm::TrackSelection(uint8_t keys, TWinPoint point, const TDocHitInfo& hit, bool onText) {
  TDoc& doc = *Doc;
  if (MousePress.press.x != kNoPoint) {
    const QPoint global = Widget()->mapToGlobal(QPoint(point.x, point.y));
    if (!BeyondDragDistance(MousePress.press, {global.x(), global.y()})) return 0;
    // Clearing the press point switches the distance test off for the rest of the drag; without
    // this the selection would stop following when the pointer came back near the press.
    MousePress.press = {kNoPoint, kNoPoint};
  }
  // Runs before the text test, so a pointer dragged off the text can still scroll the document.
  StartDragAutoScroll(point, keys & kKeyCtrl);
  if (!onText) return 0;
  const TTextPos& pos = hit.Pos;
  const TTextPos anchor = doc.selectionState.anchor;
  if (anchor.paragraph < 0 || doc.StoryOfPar(anchor.paragraph) != doc.StoryOfPar(pos.paragraph)) return 0;
  {
    // The guard holds KeepView for this block only, so that extending the selection does not move
    // the view under the pointer; auto-scroll is handled separately above.
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    ExtendByUnit(keys, pos);
  }
  // Both were remembered for the caret's earlier place, and the caret has just moved.
  GoalX = kNoGoalX;
  PageKeyCaretRect = {};
  // The line, paragraph and table units keep the cursor they have; only characters, words and
  // sentences show a text caret.
  if (SelectionUnit != suCharacter && SelectionUnit != suSentence && SelectionUnit != suWord) return 0;
  return TextCursorOfMode(CurrentMouseMode(), ItalicAt(doc, pos));
}

// Selects from the anchor to the pointer in whole units of the kind the selection began with. The
// caret goes to the moving end, so it sits at the start when the pointer is before the anchor.
void TDocForm::ExtendByUnit(uint8_t keys, const TTextPos& pos) {
  TDoc& doc = *Doc;
  const TTextPos anchor = doc.selectionState.anchor;
  // An exact match: with Shift held as well, the keys differ and the range replaces the selection.
  const bool adding = keys == (kKeyLeft | kKeyCtrl);
  // The range selected from the anchor, the caret at its moving end; the anchor stays.
  auto select = [&](const TTextPos& start, const TTextPos& end, const TTextPos& caret, uint32_t how) {
    // The anchor is written back after SelectRange, so the next move measures from the same place
    // whatever the selecting did to it. The caret moves last, by the call that keeps the
    // selection.
    SelectRange(doc, start, end, how);
    doc.selectionState.anchor = anchor;
    MoveCaretKeepingSelection(caret);
  };
  switch (SelectionUnit) {
    case suLine: {
      const TTextRange mouseLine = LineRangeAt(doc, pos);
      const bool forward = anchor.paragraph < pos.paragraph || (anchor.paragraph == pos.paragraph && anchor.line < pos.line);
      if (forward) select(anchor, mouseLine.end, mouseLine.end, adding ? sfAddToBase : sfReplace);
      else select(mouseLine.start, LineRangeAt(doc, anchor).end, mouseLine.start, adding ? sfAddToBase : sfReplace);
      break;
    }
    case suParagraph: {
      // Both end paragraphs are taken whole. With the anchor in paragraph 7 and the pointer in 4,
      // the range runs from the start of 4 to the end of 7 with the caret at the start of 4.
      const bool forward = anchor.paragraph <= pos.paragraph;
      const TTextRange from = GetParRange(doc, std::min(anchor.paragraph, pos.paragraph));
      const TTextRange to = GetParRange(doc, std::max(anchor.paragraph, pos.paragraph));
      const TTextRange mouse = GetParRange(doc, pos.paragraph);
      select(from.start, to.end, forward ? mouse.end : mouse.start, adding ? sfAddToBase : sfReplace);
      break;
    }
    case suSentence: {
      const TTextRange anchorSentence = GetSentenceAt(doc, anchor);
      const TTextRange mouseSentence = GetSentenceAt(doc, pos);
      const bool mouseLater = ComparePositions(mouseSentence.start, anchorSentence.start) >= 0;
      const TTextPos start = mouseLater ? anchorSentence.start : mouseSentence.start;
      const TTextPos end = mouseLater ? mouseSentence.end : anchorSentence.end;
      const TTextRange& current = doc.Selection().Current();
      // Moves within the same sentence give the same range, so they skip the reselection.
      if (!SamePos(current.start, start) || !SamePos(current.end, end))
        select(start, end, mouseLater ? end : start, sfReplace);
      break;
    }
    case suCell: {
      // Within the anchor's cell the selection reaches that cell's end; beyond it, text.
      const bool inAnchorCell = IsTablePar(doc, pos.paragraph) && IsTablePar(doc, anchor.paragraph) &&
                                InSameCell(doc, pos.paragraph, anchor.paragraph);
      ExtendSelectionTo(inAnchorCell ? CellRange(doc, anchor.paragraph).end : pos, adding);
      break;
    }
    case suColumn:
      ExtendColumnsTo(pos, adding);
      break;
    case suRow: {
      if (!IsTablePar(doc, anchor.paragraph)) break;
      const TTextRange anchorRow = RowRange(doc, anchor.paragraph);
      if (IsTablePar(doc, pos.paragraph) && InSameTable(doc, pos.paragraph, anchor.paragraph)) {
        const TTextRange mouseRow = RowRange(doc, pos.paragraph);
        // With the anchor in row 2, a pointer in row 4 selects rows 2 to 4 with the caret at the
        // end of row 4; a pointer in row 1 selects rows 1 and 2 with the caret at the start of row
        // 1.
        const bool forward = ComparePositions(anchorRow.start, mouseRow.start) <= 0;
        select(forward ? anchorRow.start : mouseRow.start, forward ? mouseRow.end : anchorRow.end,
               forward ? mouseRow.end : mouseRow.start, adding ? sfAddToBase : sfReplace);
        break;
      }
      // Out of the table the selection goes on as text from the far end of the anchor's row.
      doc.selectionState.anchor = ComparePositions(pos, anchorRow.start) < 0 ? anchorRow.end : anchorRow.start;
      ExtendSelectionTo(pos, adding);
      break;
    }
    default: {
      TTextPos target = pos;
      // The anchor can lie before the position recorded at the press. With the anchor at 4 and
      // that position at 5, a pointer at 5 is taken back to 4 and selects nothing, while one at 6
      // selects from 4 to 6.
      if (SelectionUnit == suCharacter && SamePos(pos, MousePress.charAnchor) && ComparePositions(anchor, pos) < 0)
        target = anchor;
      ExtendSelectionTo(target, adding);
      break;
    }
  }
}

// Selects whole table columns from the anchor's to the pointer's by the left and right edges of
// their cells, not by cell index, so rows divided differently can still be matched.
void TDocForm::ExtendColumnsTo(const TTextPos& pos, bool adding) {
  TDoc& doc = *Doc;
  const TTextPos anchor = doc.selectionState.anchor;
  if (!IsTablePar(doc, anchor.paragraph)) return;
  const TTextRange table = TableRange(doc, anchor.paragraph);
  const auto [anchorLeft, anchorRight] = GetCellBoundaries(doc, anchor.paragraph);
  TFragmentPtr anchorColumn = GetColumnCellRanges(doc, table, anchorLeft, anchorRight, kNoRowBound, kNoRowBound);
  if (anchorColumn->IsEmpty()) return;
  // A row end mark is no cell of a column, so the pointer there is treated like one outside the
  // table.
  if (!IsTablePar(doc, pos.paragraph) || !InSameTable(doc, pos.paragraph, anchor.paragraph) || IsRowEnd(doc, pos.paragraph)) {
    // Out of the table the selection goes on as text from the far end of the anchor's column.
    const bool before = ComparePositions(pos, table.start) < 0;
    // Before the table the anchor becomes the end of the column's last cell, otherwise the start
    // of its first, so the text range covers the whole column.
    doc.selectionState.anchor = before ? anchorColumn->GetRange(anchorColumn->GetCount() - 1).end : anchorColumn->GetRange(0).start;
    ExtendSelectionTo(pos, adding);
    return;
  }
  // Every cell between the outer edges of the anchor's column and the pointer's.
  const auto [mouseLeft, mouseRight] = GetCellBoundaries(doc, pos.paragraph);
  // With the anchor's column at 100 to 200 and the pointer's at 300 to 400, the span is 100 to
  // 400; it is the same when the two are swapped.
  TFragmentPtr cells = GetColumnCellRanges(doc, table, std::min(anchorLeft, mouseLeft), std::max(anchorRight, mouseRight),
                                           kNoRowBound, kNoRowBound);
  // Starts again from a copy of the base on each move, so columns the pointer has left drop out
  // and the base itself stays unchanged.
  TFragmentPtr next = CloneCompoundFragment(*doc.selectionState.base);
  next->AddRanges(*cells);
  doc.Selection().Assign(*next);
  // The steps keep this order: the new ranges are normalized before the change is announced and
  // drawn, and the caret moves last without giving up the selection.
  NormalizeSelection(doc);
  SelectionChanged(doc);
  if (DocFormHooks().invalidateUserInterface) DocFormHooks().invalidateUserInterface();
  RepaintAll();
  MoveCaretKeepingSelection(pos);
}
