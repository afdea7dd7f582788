// Left-button clicks of the document window: the press in every mouse mode, with Shift, Ctrl and
// Alt, on text, the left selection bar, the selection, table zones and links; the double click;
// and the release that follows links, ends drags and formats mouse selections by mode.

#include "editor/MouseClicks.h"

#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "document/layout/BoxTree.h"
#include "document/layout/ScrollPositions.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/HyperlinkHistory.h"
#include "document/model/InstanceSearch.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/Shape.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/SplitView.h"
#include "document/model/TableStructure.h"
#include "document/model/TemporaryShow.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/HeaderFooterMode.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/TypingMarks.h"
#include "document/ops/UndoNames.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/WordCompletion.h"
#include "editor/ObjectDrag.h"
#include "editor/TextDrag.h"
#include "platform/TickClock.h"
#include "platform/ui/Capture.h"
#include "platform/ui/SystemMetrics.h"

using TWinPoint = platform::TPoint;

namespace {

constexpr int32_t kClickSound = 13000;
constexpr int32_t kDoubleClickSound = 13100;
constexpr int32_t kClickAddressSound = 10140;
constexpr int32_t kOpenAddressCommand = 202500;
constexpr int32_t kMouseModeOffCommand = 700;
constexpr int32_t kFormatBrushCommand = 15550;
constexpr int32_t kHighlightCommand = 12500;
constexpr int32_t kFontColorCommand = 12520;
constexpr int32_t kPictureFormatCommand = 15000;
constexpr int32_t kHorizontalLineFormatCommand = 15110;
constexpr int32_t kShowWhiteSpaceCommand = 8110;
constexpr int32_t kPageSettingsCommand = 260;
constexpr int32_t kEnlargeSound = 10120;
constexpr int32_t kShrinkSound = 10100;
// Steps handed to the magnifier hook. Shift is tested before Ctrl, so a click with both keys down
// uses 100, not 10.
constexpr int32_t kMagnifierStep = 25;
constexpr int32_t kMagnifierFineStep = 10;
constexpr int32_t kMagnifierCoarseStep = 100;

// The hooks are optional. With none installed nothing counts as customizing, and the sound,
// command and refresh helpers below quietly do nothing.
bool IsCustomizing() { return DocFormHooks().isCustomizing && DocFormHooks().isCustomizing(); }

void Fire(int32_t event) {
  if (DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(event);
}

void RunCommand(int32_t id) {
  if (DocFormHooks().executeCommand) DocFormHooks().executeCommand(id);
}

void InterfaceChanged() {
  if (DocFormHooks().invalidateUserInterface) DocFormHooks().invalidateUserInterface();
}

// Tells that the point is in a zone, not that there is a table to act on; callers still check
// IsTablePar before they ask for cell, row or table ranges.
bool InTableZone(const TDocHitInfo& hit) { return hit.InCellZone || hit.InColumnZone || hit.InRowZone; }

// The cells of the column of the paragraph's cell, row by row.
TFragmentPtr ColumnCellsAt(TDoc& doc, int32_t par) {
  // The left and right boundaries of the paragraph's own cell pick out the column. No row bound is
  // given at either end.
  const auto [left, right] = GetCellBoundaries(doc, par);
  return GetColumnCellRanges(doc, TableRange(doc, par), left, right, kNoRowBound, kNoRowBound);
}

// Story 3, the header and footer story, is left out, so a hit test with this set can find the body
// position for a double click that leaves header editing.
constexpr TStorySet kBodyStories = StoryBit(0) | StoryBit(1) | StoryBit(2);
constexpr uint8_t kHeaderFooterStory = 3;

// A box counts as within itself, and a null on either side gives false, so a page without a header
// or footer box needs no check by the caller.
bool IsWithin(const TBox* box, const TBox* ancestor) {
  return box && ancestor && (box == ancestor || HasAncestor(*box, *ancestor));
}

// The page and the container of the header or footer box under the point: the page's header
// when the box lies in its header box, else its footer.
struct THeaderFooterHit {
  TPage* page = nullptr;
  TField* container = nullptr;
};
std::optional<THeaderFooterHit> HeaderFooterAt(const TDocHitInfo& hit) {
  if (!hit.Box || !hit.Box->page) return std::nullopt;
  TPage& page = *hit.Box->page;
  const bool header = IsWithin(hit.Box, page.headerBox);
  // A box of the header and footer story passes even when it lies in neither of the page's two
  // boxes; it is then given the footer container. The container may be null, which callers must
  // allow for.
  if (!header && !IsWithin(hit.Box, page.footerBox) && hit.Box->story != kHeaderFooterStory) return std::nullopt;
  return THeaderFooterHit{&page, header ? page.headerContainer : page.footerContainer};
}

}  // namespace

uint8_t CurrentMouseMode() { return static_cast<uint8_t>(MouseTool().mode); }

// The modes whose command is run on the selection at release. Presses and double clicks in them
// also skip the click sounds.
bool ModeFormatsSelections(uint8_t mode) {
  const auto m = static_cast<TMouseMode>(mode);
  return m == TMouseMode::FormatBrush || m == TMouseMode::Highlighter || m == TMouseMode::FontColor;
}

TTextRange LineRangeAt(TDoc& doc, const TTextPos& pos) {
  const std::vector<TLine*>& lines = doc.Par(pos.paragraph).Lines();
  TTextRange range;
  if (lines.empty()) return GetParRange(doc, pos.paragraph);
  const int32_t index = std::clamp(pos.line, 0, static_cast<int32_t>(lines.size()) - 1);
  const TLine& line = *lines[static_cast<size_t>(index)];
  range.start = TextPosAt(pos.paragraph, line.FirstChar);
  // The character index where a line starts is also where the line before it ends, so the index of
  // the line is stored to say which of the two is meant.
  range.start.line = index;
  range.end = TextPosAt(pos.paragraph, line.FirstChar + line.CharCount);
  // The last line takes the end of the paragraph's range instead of its own character count, so
  // that selecting all lines ends where selecting the paragraph does.
  if (index + 1 == static_cast<int32_t>(lines.size())) range.end = GetParRange(doc, pos.paragraph).end;
  return range;
}

// The hyperlink of the hit wins over its field; the field counts only if it is itself a hyperlink
// reference. Press and release both ask here, so they agree on what a link is.
TField* FollowableLinkAt(const TDocHitInfo& hit) {
  if (hit.Hyperlink) return hit.Hyperlink;
  if (hit.Field && hit.Field->IsHyperlinkRef()) return hit.Field;
  return nullptr;
}

void FollowLink(TDoc& doc, TField& link) {
  switch (link.FieldType()) {
    case kFieldTypeHyperlink:
      FollowHyperlink(doc, link);
      break;
    case kFieldTypePageRef:
      GoToBookmark(doc, ParsePageRefField(link.text).bookmark, TBookmarkSelect::No, &link);
      break;
    case kFieldTypeNoteRef:
      if (TField* note = FindReferencedNote(doc, link)) {
        // The history entry is made before the caret is moved to the note. A reference whose note
        // cannot be found changes neither.
        PushHyperlinkHistory(doc, link);
        const TTextPos start = FieldRange(doc, *note).start;
        doc.Layout().SetCaretPos(doc, start, cfClearSelection);
        doc.Layout().ScrollToCaret(doc, TScrollMode::Middle);
      }
      break;
    default:
      break;
  }
}

bool TDocForm::BeyondDragDistance(TWinPoint from, TWinPoint to) {
  // A drag without a start point has no distance to pass.
  if (from.x == kNoPoint) return true;
  // Either axis alone is enough, and the limit itself counts: with a distance of 4, a move of 3 by
  // 3 is no drag, while 4 by 0 is. The 64-bit differences cannot overflow for 32-bit coordinates.
  const int64_t distance = platform::ui::DragDistance();
  return std::abs(int64_t{to.x} - from.x) >= distance || std::abs(int64_t{to.y} - from.y) >= distance;
}

// ---- Press

void TDocForm::WMLButtonDown(uint8_t keys, TWinPoint point) {
  // Comes before the checks, so a press closes the pop-up lists even while customizing or when
  // editing is not possible.
  HideInPlacePopupLists();
  if (IsCustomizing() || !CanEdit()) return;
  TDoc& doc = *Doc;
  EndMultiSelectionTyping(doc);
  ResetFindStart(doc);
  EndTemporaryShow(doc);
  {
    // The flag is held just for the focus change; the inner block ends it before PressLeft, whose
    // own scrolling and caret moves must not run under it.
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    Widget()->setFocus(Qt::MouseFocusReason);
  }
  PressLeft(keys, point);
  // The press may have run commands and hooks, so editing is checked again and Doc is read afresh
  // before the caret is remembered.
  if (CanEdit()) RememberEditPos(*Doc, Doc->caret);
}

// Hands out the tick of the press event once and clears it. A second call, or a press that brought
// no tick, gets the current clock; 0 stands for no tick.
uint32_t TDocForm::TakePressTicks() {
  const uint32_t ticks = std::exchange(MousePress.eventTicks, 0);
  return ticks != 0 ? ticks : platform::TickCount();
}

// Offers the press to one handler after another: mouse modes that need no hit test, the format
// picker, object drags, floating shapes, table markers, table zones, text, and last a header or
// footer to switch to. The third click is recognised first, from the tick the double click left:
// with a double-click time of 500, a double click at 1000 and a press at 1300 make a triple.
void TDocForm::PressLeft(uint8_t keys, TWinPoint point) {
  TDoc& doc = *Doc;
  const QPoint global = Widget()->mapToGlobal(QPoint(point.x, point.y));
  MousePress.press = {global.x(), global.y()};
  const bool triple = MousePress.doubleClickTicks != 0 &&
                      platform::TickDiff(TakePressTicks(), MousePress.doubleClickTicks) <=
                          static_cast<uint32_t>(platform::ui::DoubleClickTime());
  ResetWordDrag();
  Flags &= ~kDragStatusShown;
  const auto mode = static_cast<TMouseMode>(CurrentMouseMode());
  if (mode == TMouseMode::EasyHand) {
    BeginHandScroll(point.x, point.y);
    return;
  }
  if (mode == TMouseMode::Magnifier) {
    MagnifierClick(point, true, keys);
    return;
  }
  TDocHitInfo hit;
  HitTest(point.x, point.y, hit);
  if (mode == TMouseMode::FormatPicker) {
    // A press that hits no text picks nothing and leaves the picker mode on.
    if (hit.Pos.paragraph != kNoHitParagraph) {
      if (DocFormHooks().pickFormat) DocFormHooks().pickFormat(doc, hit.Pos);
      RunCommand(kMouseModeOffCommand);
    }
    return;
  }
  // Alt is read from the keyboard and passed beside the key bits, so the tests for a plain left
  // press below have to exclude it themselves.
  const bool alt = IsKeyDown(platform::TInputKey::Alt);
  const TDragKeys dragKeys{.shift = (keys & kKeyShift) != 0, .ctrl = (keys & kKeyCtrl) != 0, .alt = alt};
  const TObjectPress object = BeginObjectDrag(*this, hit, point, dragKeys);
  if (object == TObjectPress::DragStarted) platform::ui::SetCapture(Widget());
  // Any answer but NotObject ends the press here; the mouse is captured only if a drag really
  // started.
  if (object != TObjectPress::NotObject) return;
  // A shape under selected text is passed over, so the press can reach the selection. Table zones
  // are taken here for a plain left press; with Ctrl they go on to PressOnText, which toggles
  // cells.
  if (hit.FloatingShape && !hit.OnSelection) {
    PressOnFloatingShape(keys, hit, point);
  } else if (hit.InsertMarker.kind != TTableHoverKind::None) {
    InsertAtTableMarker(hit);
  } else if (InTableZone(hit) && keys == kKeyLeft && !alt) {
    PressOnTableZone(hit, triple);
  } else if (hit.Pos.paragraph != kNoHitParagraph) {
    PressOnText(keys, hit, triple, alt);
  } else if (SwitchEditedHeaderFooter(hit)) {
    // The press goes to the header or footer now edited.
    PressLeft(keys, point);
    return;
  }
  // Presses that returned earlier, for a mouse mode or an object, leave these two as they were.
  GoalX = kNoGoalX;
  PageKeyCaretRect = {};
}

// Starts the drag that extends a selection by whole units. Callers make the first selection before
// this call, because the caret is moved here without touching the selection. The flag tells the
// release that a mouse selection was under way, and the capture keeps mouse messages coming when
// the pointer leaves the window.
void TDocForm::BeginMouseSelection(const TTextPos& anchor, uint8_t unit) {
  TDoc& doc = *Doc;
  doc.selectionState.anchor = anchor;
  MoveCaretKeepingSelection(anchor);
  SelectionUnit = unit;
  Flags |= kMouseSelection;
  platform::ui::SetCapture(Widget());
}

void TDocForm::PressOnFloatingShape(uint8_t keys, const TDocHitInfo& hit, TWinPoint point) {
  TDoc& doc = *Doc;
  TShape* shape = hit.FloatingShape;
  std::vector<TShape*>& selected = doc.selectedShapes;
  const bool adding = keys & (kKeyShift | kKeyCtrl);
  const auto found = std::find(selected.begin(), selected.end(), shape);
  // A plain press on a shape already in the list keeps the whole list: with A and B selected,
  // pressing A leaves both. A plain press on another shape replaces the list, and Shift or Ctrl
  // adds or removes the pressed shape.
  if (selected.empty() || selected.back() != shape || adding) {
    if (adding) {
      if (found != selected.end()) selected.erase(found);
      else selected.push_back(shape);
    } else if (found == selected.end()) {
      selected = {shape};
    }
    // Ctrl keeps the text selection beside the shapes; a plain or Shift press drops it.
    if (!(keys & kKeyCtrl) && HasSelection(doc)) ClearSelection(doc, sfNoNotify);
    SelectionChanged(doc);
    InterfaceChanged();
    RepaintAll();
  }
  if (BeginShapeMove(*this, hit, point)) platform::ui::SetCapture(Widget());
  doc.CheckWrapPointsEditing();
}

void TDocForm::InsertAtTableMarker(const TDocHitInfo& hit) {
  TDoc& doc = *Doc;
  // The kind must be checked before the cast below, since the hit's box is held as a general box.
  if (!hit.TableBox || hit.TableBox->kind != TBoxKind::Table) return;
  const int32_t tablePar = static_cast<const TTableBox*>(hit.TableBox)->tableStart;
  const TTableHoverMark& mark = hit.InsertMarker;
  TTableInsertMarker& marker = doc.TableEditState().marker;
  // The marker is shared table state, so leftovers of an earlier insertion are cleared before it
  // is filled. It must be complete before InsertAtMarker runs.
  marker = {};
  marker.tablePar = tablePar;
  if (mark.kind == TTableHoverKind::Row) {
    const std::vector<TTableRow*> rows = TableRowsOf(doc, tablePar);
    if (rows.empty()) return;
    // The new row goes before the row the button stands on, as a copy of it; below the table
    // it copies the last row.
    TTableRow* row = mark.rowPar >= 0 ? RowProps(doc, mark.rowPar) : nullptr;
    marker.mode = TMarkerMode::Row;
    // With three rows and the button on the second, source and next are both the second row. With
    // a negative rowPar the source is the third row and next stays null.
    marker.sourceRow = row ? row : rows.back();
    marker.nextRow = row;
  } else {
    marker.mode = TMarkerMode::Column;
    marker.x = mark.edgeX;
    // Tested before the operation starts, so a refusal leaves the table unchanged.
    if (!CheckTableColumnLimit(doc)) return;
  }
  PerformOperation(doc, TOperationKind::InsertAtMarker);
}

// Applies only while a header or footer is being edited. Returns true when editing moved to
// another one, and PressLeft then repeats the press. The same container on another page also
// counts as a move; the same container on the same page gives false, which ends the repetition.
bool TDocForm::SwitchEditedHeaderFooter(const TDocHitInfo& hit) {
  TDoc& doc = *Doc;
  if (!IsEditingHeaderFooter(doc)) return false;
  const std::optional<THeaderFooterHit> under = HeaderFooterAt(hit);
  if (!under || !under->container) return false;
  const int32_t page = under->page->pageIndex;
  if (under->container == EditedContainer(doc) && page == doc.Navigation().headerFooter.page) return false;
  EditHeaderFooter(doc, *under->container, page);
  return true;
}

void TDocForm::PressOnTableZone(const TDocHitInfo& hit, bool triple) {
  TDoc& doc = *Doc;
  const int32_t par = hit.Pos.paragraph;
  if (!IsTablePar(doc, par)) return;
  TTextRange range;
  uint8_t unit = suCell;
  // Clicks widen the selection step by step. In a cell zone they take the cell, the row, then the
  // table; in a row or column zone they take the row or column, the table, then the whole
  // document. The middle step is in WMLButtonDblClk.
  if (triple && (hit.InColumnZone || hit.InRowZone)) {
    SelectAll(doc);
    return;
  }
  if (hit.InRowZone) {
    range = RowRange(doc, par);
    unit = suRow;
  } else if (hit.InColumnZone) {
    TFragmentPtr cells = ColumnCellsAt(doc, par);
    // A column is a set of separate cell ranges, so it is assigned directly instead of through
    // SelectRange. The base is emptied too, so earlier ranges do not come back when the drag goes
    // on.
    doc.selectionState.base->Clear();
    doc.Selection().Assign(*cells);
    SelectionChanged(doc);
    RepaintAll();
    MousePress.anchorTableBox = hit.CellBox;
    BeginMouseSelection(doc.Selection().GetOuterRange().start, suColumn);
    return;
  } else {
    range = triple ? TableRange(doc, par) : CellRange(doc, par);
  }
  SelectRange(doc, range.start, range.end, sfReplace);
  MousePress.anchorTableBox = hit.CellBox;
  BeginMouseSelection(range.start, unit);
}

// Ctrl counterpart of PressOnTableZone: cells that are all selected are taken out, otherwise the
// missing ones are added. In a row of five with three selected, the first click selects all five
// and the next one removes them.
void TDocForm::ToggleZoneCells(const TDocHitInfo& hit, bool triple) {
  TDoc& doc = *Doc;
  const int32_t par = hit.Pos.paragraph;
  if (!IsTablePar(doc, par)) return;
  uint8_t unit = suCell;
  TFragmentPtr cells;
  if (triple) {
    cells = NewCompoundFragmentFromRange(TableRange(doc, par));
  } else if (hit.InColumnZone) {
    cells = ColumnCellsAt(doc, par);
    unit = suColumn;
  } else if (hit.InRowZone) {
    cells = NewCompoundFragmentFromRange(RowRange(doc, par));
    unit = suRow;
  } else {
    cells = NewCompoundFragmentFromRange(CellRange(doc, par));
  }
  // A row or table arrives as one range; it is split at the cells before it is compared with the
  // base and added or subtracted.
  SplitFragmentsAtCells(doc, *cells);
  StoreSelectionBase(doc);
  const bool allSelected = doc.selectionState.base->ContainsAll(*cells);
  TFragmentPtr next = CloneCompoundFragment(*doc.selectionState.base);
  if (allSelected) next->Subtract(*cells);
  else next->AddRanges(*cells);
  doc.Selection().Assign(*next);
  NormalizeSelection(doc);
  SelectionChanged(doc);
  RepaintAll();
  InterfaceChanged();
  // Taking out the last cells can leave no selection; the anchor then falls back to the clicked
  // position.
  const TTextPos anchor = HasSelection(doc) ? doc.Selection().Current().start : hit.Pos;
  // After a removal no drag is started; only anchor and caret are set.
  if (allSelected) {
    doc.selectionState.anchor = anchor;
    MoveCaretKeepingSelection(anchor);
    return;
  }
  MousePress.anchorTableBox = hit.CellBox;
  BeginMouseSelection(anchor, unit);
}

// Takes one cell out of the selection for a Ctrl click on its text rather than its zone. The
// caller must have checked that the paragraph is in a table and that the whole cell is selected,
// as nothing is tested here.
void TDocForm::RemoveSelectedCell(const TDocHitInfo& hit) {
  TDoc& doc = *Doc;
  TFragmentPtr cell = NewCompoundFragmentFromRange(CellRange(doc, hit.Pos.paragraph));
  SplitFragmentsAtCells(doc, *cell);
  StoreSelectionBase(doc);
  TFragmentPtr rest = CloneCompoundFragment(*doc.selectionState.base);
  rest->Subtract(*cell);
  doc.Selection().Assign(*rest);
  NormalizeSelection(doc);
  SelectionChanged(doc);
  RepaintAll();
  InterfaceChanged();
  const TTextPos anchor = HasSelection(doc) ? doc.Selection().Current().start : hit.Pos;
  doc.selectionState.anchor = anchor;
  MoveCaretKeepingSelection(anchor);
}

void TDocForm::PressOnText(uint8_t keys, const TDocHitInfo& hit, bool triple, bool alt) {
  TDoc& doc = *Doc;
  const uint8_t mode = CurrentMouseMode();
  const TTextPos& pos = hit.Pos;
  const bool blockClick = alt && keys == kKeyLeft && !IsEditingHeaderFooter(doc);
  if (!blockClick && !ModeFormatsSelections(mode)) Fire(kClickSound);
  // An exact match: with Shift held as well this is not a Ctrl click.
  const bool ctrlClick = keys == (kKeyLeft | kKeyCtrl);
  TField* link = FollowableLinkAt(hit);

  const bool inZone = InTableZone(hit) && IsTablePar(doc, pos.paragraph);
  // Links, list labels and selected text are left to the cases below. A table zone inside the
  // selection still comes here, since that is how selected cells are toggled off.
  if (ctrlClick && (!hit.OnSelection || inZone) && !hit.OnListLabel && !link) {
    if (inZone) {
      ToggleZoneCells(hit, triple);
    } else if (hit.InLeftBar) {
      if (HasSelection(doc)) {
        const TTextRange line = LineRangeAt(doc, pos);
        // The present selection becomes the base first, because sfAddToBase adds the line to that
        // base.
        StoreSelectionBase(doc);
        SelectRange(doc, line.start, line.end, sfAddToBase);
        BeginMouseSelection(line.start, suLine);
      } else {
        SelectAll(doc);
        WMCancelMode();
      }
    } else if (HasSelection(doc)) {
      // Without cfClearSelection the ranges already selected stay, and the drag that follows
      // starts from the new caret.
      doc.Layout().SetCaretPos(doc, pos, 0);
      BeginMouseSelection(doc.caret, suCharacter);
    } else if (hit.OnAddress) {
      doc.Layout().SetCaretPos(doc, pos, cfClearSelection);
      const std::u16string address = GetRangeText(doc, hit.Address, 0);
      Fire(kClickAddressSound);
      if (DocFormHooks().executeTextCommand) DocFormHooks().executeTextCommand(kOpenAddressCommand, address);
    } else {
      const TTextRange sentence = GetSentenceAt(doc, pos);
      SelectRange(doc, sentence.start, sentence.end, sfReplace);
      BeginMouseSelection(sentence.start, suSentence);
    }
    return;
  }
  // The Ctrl double click before it selected the word, so the third press lands on the selection.
  // It adds the paragraph to what was selected.
  if ((keys & kKeyCtrl) && triple && hit.OnSelection) {
    const TTextRange par = GetParRange(doc, pos.paragraph);
    StoreSelectionBase(doc);
    SelectRange(doc, par.start, par.end, sfAddToBase);
    BeginMouseSelection(par.start, suParagraph);
    return;
  }
  if (keys == (kKeyLeft | kKeyShift)) {
    // A Shift click outside the caret's story is ignored, which keeps a selection from running
    // between stories.
    if (PosInRangeInclusive(pos, CaretStoryRange(doc))) {
      // The caret becomes the anchor only when nothing is selected yet. With the caret at 10,
      // Shift clicks at 25 and then at 18 both extend from 10.
      if (!HasSelection(doc)) doc.selectionState.anchor = doc.caret;
      ExtendSelectionTo(pos, false);
    }
    return;
  }
  // Must come before the general press on a selection further down, which would treat this as the
  // start of a copying drag.
  if (ctrlClick && hit.OnSelection && IsTablePar(doc, pos.paragraph) &&
      doc.Selection().ContainsAll(*NewCompoundFragmentFromRange(CellRange(doc, pos.paragraph)))) {
    RemoveSelectedCell(hit);
    return;
  }
  if (blockClick) {
    doc.Layout().SetCaretPos(doc, pos, cfClearSelection);
    BlockSelection = {};
    BlockSelection.anchor = BlockSelection.current = pos;
    // The horizontal position is kept beside the text position, as a block is bounded by x as well
    // as by lines.
    BlockSelection.anchorX = BlockSelection.currentX = hit.LineX;
    Flags |= kBlockSelecting;
    platform::ui::SetCapture(Widget());
    return;
  }
  if (!hit.InLeftBar) {
    if (!HasSelection(doc) && link) {
      // The link is only noted here. The press goes on as a normal one, so dragging across a link
      // can still select, and the release decides whether to follow it.
      Flags |= kHyperlinkPending;
      MousePress.hyperlinkPress = MousePress.press;
    }
    if (hit.OnSelection) {
      if (triple) {
        const TTextRange par = GetParRange(doc, pos.paragraph);
        SelectRange(doc, par.start, par.end, sfReplace);
        BeginMouseSelection(par.start, suParagraph);
        return;
      }
      const bool dragAndDrop = EditOptions().flags & kEditDragAndDrop;
      if (dragAndDrop || doc.Selection().GetCount() > 1) {
        // The selection is not cleared yet, since the press may begin a drag of the text. A press
        // without Ctrl that never becomes a drag clears it at release. Several ranges take this
        // path even with the drag-and-drop option off.
        Flags |= kInternalTextDrag | ((keys & kKeyCtrl) ? kCopyDrag : kClearOnRelease);
        MousePress.dragStart = MousePress.press;
        MoveCaretKeepingSelection(pos);
      } else {
        doc.Layout().SetCaretPos(doc, pos, cfClearSelection);
      }
      platform::ui::SetCapture(Widget());
      return;
    }
    if (hit.OnObject && hit.CharPos.paragraph != kNoHitParagraph) {
      // An object in the text takes one character: one at 12 is selected as 12 to 13. No selection
      // drag is started.
      TTextPos after = hit.CharPos;
      ++after.character;
      SelectRange(doc, hit.CharPos, after, sfReplace);
      doc.selectionState.anchor = hit.CharPos;
      return;
    }
    doc.Layout().SetCaretPos(doc, pos, cfClearSelection);
    MousePress.charAnchor = pos;
    BeginMouseSelection(doc.caret, suCharacter);
    return;
  }
  // The left selection bar.
  if (hit.OnCollapseMarker) {
    ToggleCollapsed(doc, pos);
  } else if (hit.OnListLabel && mode == 0 && (GeneralOptions().flagsDOn & kGeneralOnClickableListLabels)) {
    // Ctrl toggles only when labels are already selected; its paragraph is then passed on,
    // otherwise -1. The middle argument is the click count, with 2 coming from the double click.
    const bool toggle = ctrlClick && doc.listLabelsSelected;
    if (!toggle && doc.listLabelsSelected) ClearSelection(doc, 0);
    SelectListLabels(pos, triple ? 3 : 1, toggle ? pos.paragraph : -1);
  } else if (triple) {
    SelectAll(doc);
  } else {
    const TTextRange line = LineRangeAt(doc, pos);
    SelectRange(doc, line.start, line.end, sfReplace);
    BeginMouseSelection(line.start, suLine);
  }
}

// ---- Magnifying Glass

void TDocForm::MagnifierClick(std::optional<TWinPoint> point, bool zoomIn, uint8_t keys) {
  if (!CanEdit()) return;
  // Without a point the middle of the document area is used: edges at 100 and 500 give 300.
  const TWinPoint at = point.value_or(TWinPoint{(DocArea.left + DocArea.right) / 2, (DocArea.top + DocArea.bottom) / 2});
  const int32_t step = (keys & kKeyShift) != 0 ? kMagnifierCoarseStep
                       : (keys & kKeyCtrl) != 0 ? kMagnifierFineStep
                                                : kMagnifierStep;
  if (DocFormHooks().stepMagnifier) DocFormHooks().stepMagnifier(*Doc, zoomIn, WindowToDocument(at), step);
  Fire(zoomIn ? kEnlargeSound : kShrinkSound);
}

// ---- Double click

void TDocForm::WMLButtonDblClk(uint8_t keys, TWinPoint point) {
  if (IsCustomizing() || !CanEdit()) return;
  TDoc& doc = *Doc;
  const auto mode = static_cast<TMouseMode>(CurrentMouseMode());
  if (mode == TMouseMode::EasyHand || mode == TMouseMode::FormatPicker) return;
  // The second press of a quick pair arrives as a double click, so it steps the magnifier too;
  // otherwise fast clicking would lose every other step.
  if (mode == TMouseMode::Magnifier) {
    MagnifierClick(point, true, keys);
    return;
  }
  TDocHitInfo hit;
  HitTest(point.x, point.y, hit);
  if (!ModeFormatsSelections(static_cast<uint8_t>(mode))) Fire(kDoubleClickSound);
  const QPoint global = Widget()->mapToGlobal(QPoint(point.x, point.y));
  const bool ctrl = keys & kKeyCtrl;
  const std::optional<THeaderFooterHit> headerFooter = HeaderFooterAt(hit);
  if (hit.FloatingShape || hit.ShapeHandle || hit.OnAnchorMark) {
    RunCommand(kPictureFormatCommand);
  } else if (hit.TableBorder != THitCellBorder::None) {
    // A border drag, not a selection.
  } else if (hit.InsertMarker.kind != TTableHoverKind::None) {
    InsertAtTableMarker(hit);
  } else if (headerFooter && !IsEditingHeaderFooter(doc)) {
    ToggleHeaderFooterEditing(doc, headerFooter->container, headerFooter->page->pageIndex);
  } else if (hit.Box && !headerFooter && IsEditingHeaderFooter(doc)) {
    // Back to the body, the caret where the double click was.
    TDocHitInfo body;
    // The first hit test may have been made for the header being edited, so the point is tested
    // again against the body stories. If no text is found there, no position is passed.
    HitTest(point.x, point.y, body, kBodyStories);
    ToggleHeaderFooterEditing(doc, nullptr, 0, body.Pos.paragraph != kNoHitParagraph ? &body.Pos : nullptr);
  } else if (hit.Pos.paragraph == kNoHitParagraph) {
    // Off any page, in print layout only, the click runs a command chosen by whether it was above
    // a page.
    if (!hit.Box && doc.View().ViewMode() == TViewMode::PrintLayout)
      RunCommand(hit.AbovePage ? kShowWhiteSpaceCommand : kPageSettingsCommand);
  } else if (!ctrl && JumpBetweenNoteAndReference(hit)) {
    // A jump is no double click a third click could follow.
    return;
  } else {
    const TTextPos& pos = hit.Pos;
    if (ctrl && HasSelection(doc)) StoreSelectionBase(doc);
    const uint32_t how = ctrl ? sfAddToBase : sfReplace;
    if (hit.InCellZone && IsTablePar(doc, pos.paragraph)) {
      const TTextRange row = RowRange(doc, pos.paragraph);
      SelectRange(doc, row.start, row.end, how);
      BeginMouseSelection(row.start, suRow);
    } else if ((hit.InColumnZone || hit.InRowZone) && IsTablePar(doc, pos.paragraph)) {
      const TTextRange table = TableRange(doc, pos.paragraph);
      SelectRange(doc, table.start, table.end, how);
    } else if (hit.InLeftBar) {
      if (hit.OnCollapseMarker) {
        ToggleCollapsed(doc, pos);
      } else if (hit.OnListLabel && mode == TMouseMode::Normal) {
        SelectListLabels(pos, 2, -1);
      } else {
        const TTextRange par = GetParRange(doc, pos.paragraph);
        SelectRange(doc, par.start, par.end, how);
        BeginMouseSelection(par.start, suParagraph);
      }
    } else if (hit.OnObject && hit.CharPos.paragraph != kNoHitParagraph) {
      TTextPos after = hit.CharPos;
      ++after.character;
      // Select first, then run the format command, so the command finds the object selected.
      SelectRange(doc, hit.CharPos, after, how);
      RunCommand(hit.InlineShape && hit.InlineShape->IsHorizontalRule() ? kHorizontalLineFormatCommand
                                                                         : kPictureFormatCommand);
    } else if (!ctrl && hit.Field && hit.Field->FieldType() == kFieldTypeSymbol && !hit.NoteMark) {
      EditSymbolField(*hit.Field);
    } else {
      SelectWordAt(hit, how);
    }
    GoalX = kNoGoalX;
    PageKeyCaretRect = {};
  }
  // Remembered for the triple-click test in PressLeft, where 0 means no double click; a tick of 0
  // is therefore stored as 1.
  MousePress.doubleClickTicks = std::max<uint32_t>(1, TakePressTicks());
  MousePress.doubleClickPoint = {global.x(), global.y()};
}

// From a reference the caret goes to the start of its partner, and from a note's mark to the end
// of the partner, just behind the reference. Without a partner it returns false, and the double
// click goes on to select as usual.
bool TDocForm::JumpBetweenNoteAndReference(const TDocHitInfo& hit) {
  TDoc& doc = *Doc;
  TTextPos target;
  if (hit.NoteRef && hit.NoteRef->partner) {
    target = FieldRange(doc, *hit.NoteRef->partner).start;
  } else if (hit.NoteMark && hit.NoteText && hit.NoteText->partner) {
    target = FieldRange(doc, *hit.NoteText->partner).end;
  } else {
    return false;
  }
  FollowIntoOtherPane(doc);
  MoveCaretTo(doc, target.paragraph, target.character, -1, cfClearSelection);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Middle);
  return true;
}

void TDocForm::SelectWordAt(const TDocHitInfo& hit, uint32_t how) {
  TDoc& doc = *Doc;
  // A word from 5 with length 4 covers 5 to 9. If the character left of the click is 9, it lies
  // outside the word, so 9 to 10 is selected instead.
  const TTextSpan word = GetWordAt(doc, hit.Pos);
  TTextPos start = TextPosAt(word.paragraph, word.first);
  TTextPos end = TextPosAt(word.paragraph, word.first + word.length);
  // Beside a word that does not reach the click (a punctuation mark), that character alone.
  const TTextPos& left = hit.CharLeftPos;
  if (left.paragraph != kNoHitParagraph && left.character != kSpaceCharacter &&
      (word.length == 0 || left.paragraph != word.paragraph || left.character < word.first ||
       left.character >= word.first + word.length)) {
    start = left;
    end = TextPosAt(left.paragraph, left.character + 1);
  }
  SelectRange(doc, start, end, how);
  WordRange = {start, end};
  TTextPos anchor = start;
  // The line comes from the click, because the rebuilt position does not carry it over.
  anchor.line = hit.Pos.line;
  BeginMouseSelection(anchor, suWord);
  // BeginMouseSelection puts the caret on the anchor, so moving it to the end of the word has to
  // come afterwards.
  MoveCaretKeepingSelection(end);
}

// ---- Release

void TDocForm::WMLButtonUp(uint8_t keys, TWinPoint point) {
  if (IsCustomizing() || !CanEdit()) return;
  TDoc& doc = *Doc;
  TDocHitInfo hit;
  HitTest(point.x, point.y, hit);
  const QPoint global = Widget()->mapToGlobal(QPoint(point.x, point.y));
  const TWinPoint screen{global.x(), global.y()};
  if (TField* link = FollowableLinkAt(hit)) {
    const bool ctrlNeeded = EditOptions().flags & kEditCtrlClickFollowsHyperlink;
    // The link is followed if the press noted one, the Ctrl option is met, and the release is on
    // exactly the same screen point. Any movement makes it an ordinary release.
    if ((Flags & kHyperlinkPending) && (!ctrlNeeded || (keys & kKeyCtrl)) && screen == MousePress.hyperlinkPress) {
      WMCancelMode();
      FollowLink(doc, *link);
      return;
    }
  }
  if (Flags & kObjectDragStates) {
    EndObjectDrag(*this, point, {.shift = (keys & kKeyShift) != 0, .ctrl = (keys & kKeyCtrl) != 0,
                                 .alt = IsKeyDown(platform::TInputKey::Alt)});
    WMCancelMode();
    return;
  }
  // The flags are copied before WMCancelMode ends the drag; the steps below judge by this copy
  // what was going on.
  const uint32_t state = Flags;
  // A press on the selection that stayed a click ends here without a selection, so the text-drag
  // branch below does nothing. A moving drag reaches EndTextDrag only if this flag was removed
  // before the release.
  if (state & kClearOnRelease) {
    ClearSelection(doc, 0);
    Flags &= ~kClearOnRelease;
  }
  WMCancelMode();
  if (!CanEdit()) return;
  if (state & kInternalTextDrag) {
    if (HasSelection(doc)) EndTextDrag(state, hit);
  } else if (state & kHandScrolling) {
    return;
  }
  const uint8_t mode = CurrentMouseMode();
  if ((state & (kMouseSelection | kBlockSelecting)) && ModeFormatsSelections(mode)) {
    const auto m = static_cast<TMouseMode>(mode);
    if (m == TMouseMode::FormatBrush) {
      RunCommand(kFormatBrushCommand);
    } else {
      // The name is set before the command runs, so that it is in place for the change the command
      // makes.
      doc.nameOverride = m == TMouseMode::Highlighter ? unHighlight : unFontColor;
      RunCommand(m == TMouseMode::Highlighter ? kHighlightCommand : kFontColorCommand);
      // Highlighting and font color drop the selection afterwards, leaving the caret where it is.
      // The command may have ended editing, hence the check.
      if (CanEdit()) doc.Layout().SetCaretPos(doc, doc.caret, cfClearSelection);
    }
  }
  if (!CanEdit()) return;
  if (HasSelection(doc)) AdjustAnchorToSelection(doc);
  // Uses the copied state, so the search starts after a mouse selection but not after a text drag
  // or block selection.
  if (state & kMouseSelection) StartInstanceSearch(doc);
  InterfaceChanged();
}
