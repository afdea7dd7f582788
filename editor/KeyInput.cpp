/*
 * Turns key strokes into key messages and passes each through a chain of handlers until one marks
 * it handled. KeyPress sends system keys to WMSysKeyDown and WMSysChar, other keys to CNKeyDown,
 * WMKeyDown and CNChar, with one message shared along the way. CNKeyDown tries the special cases
 * of tables, shapes and lists, then hot keys, then NavigationKey, which moves the caret. Releases
 * end the runs that key presses build up, such as KeyCount and NudgeStart. Commands and hooks can
 * leave the form without an editable document, so CanEdit is asked again after them.
 */
#include "editor/KeyInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/layout/BoxTree.h"
#include "document/layout/Caret.h"
#include "document/layout/Pagination.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/model/EditingTime.h"
#include "document/model/InstanceSearch.h"
#include "document/model/Line.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/model/TemporaryShow.h"
#include "document/model/TextBoundaries.h"
#include "document/layout/LineQueries.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/ShapeOperations.h"
#include "document/ops/StyleListFormat.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/TypingMarks.h"
#include "document/ops/UndoNames.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/WordCompletion.h"
#include "platform/TickClock.h"
#include "platform/ui/Capture.h"
#include "platform/ui/SystemMetrics.h"

namespace {

// The modifier state of a key message as the hot-key hooks take it.
platform::ui::TKeyStroke StrokeOf(const TKeyMessage& message) {
  // Only the modifiers and the keypad flag are rebuilt; the hooks receive the virtual key as a
  // separate argument.
  platform::ui::TKeyStroke stroke;
  stroke.keypad = message.keypad;
  stroke.shift = message.shift & platform::ui::kShiftBit;
  stroke.alt = message.shift & platform::ui::kAltBit;
  stroke.ctrl = message.shift & platform::ui::kCtrlBit;
  return stroke;
}

// Windows virtual-key codes. The range tests below rely on their order: 33 to 40 are the
// navigation keys, with the arrows at 37 to 40.
enum TVirtualKey : int {
  vkBack = 8,
  vkTab = 9,
  vkReturn = 13,
  vkShift = 16,
  vkControl = 17,
  vkMenu = 18,
  vkCapital = 20,
  vkEscape = 27,
  vkPrior = 33,
  vkNext = 34,
  vkEnd = 35,
  vkHome = 36,
  vkLeft = 37,
  vkUp = 38,
  vkRight = 39,
  vkDown = 40,
  vkF1 = 0x70,
  vkF10 = 0x79,
  vkNumLock = 144,
};

constexpr int32_t kCmdEndWrapPoints = 15088;
constexpr int32_t kCmdNormalMouseMode = 700;
constexpr int32_t kCmdLeaveFullScreen = 7000;
constexpr int32_t kCmdClosePrintPreview = 290;
constexpr int32_t kCmdPromoteListItem = 9340;
constexpr int32_t kCmdDemoteListItem = 9341;
// "Tab and &Backspace change list levels" and "Fast na&vigation" (off) in the edit options.
constexpr uint32_t kEditTabChangesListLevels = 0x400;
constexpr uint32_t kEditFastNavigationOff = 0x100000;

bool IsModifierKey(int vk) { return vk == vkShift || vk == vkControl || vk == vkMenu; }
bool IsNavigationKey(int vk) { return vk >= vkPrior && vk <= vkDown; }
bool IsArrowKey(int vk) { return vk >= vkLeft && vk <= vkDown; }
bool IsVerticalKey(int vk) { return vk == vkUp || vk == vkDown || vk == vkPrior || vk == vkNext; }

bool IsCustomizing() { return DocFormHooks().isCustomizing && DocFormHooks().isCustomizing(); }

// Hooks may be unset: a command then does nothing, and the queries below answer false.
void ExecuteCommand(int32_t id) {
  if (DocFormHooks().executeCommand) DocFormHooks().executeCommand(id);
}

bool CommandEnabled(int32_t id) { return DocFormHooks().isCommandEnabled && DocFormHooks().isCommandEnabled(id); }

bool ProcessHotKey(uint8_t shift, int vk) {
  return DocFormHooks().processHotKey && DocFormHooks().processHotKey(shift, vk);
}

void InvalidateInterface() {
  if (DocFormHooks().invalidateUserInterface) DocFormHooks().invalidateUserInterface();
}

// The position before the paragraph mark, which CharCount includes; 0 when the count is 0 or 1.
int32_t LastCharOfPar(const TDoc& doc, int32_t par) { return std::max(0, doc.Par(par).CharCount() - 1); }

// The next / previous paragraph that is shown, -1 when none is left in the range.
int32_t NextVisiblePar(TDoc& doc, int32_t par, const TTextRange& range) {
  // Only the end of the range limits the search downwards, and only its start the search upwards.
  for (int32_t p = par + 1; p <= range.end.paragraph; ++p)
    if (!IsParHidden(doc, p)) return p;
  return -1;
}
int32_t PreviousVisiblePar(TDoc& doc, int32_t par, const TTextRange& range) {
  for (int32_t p = par - 1; p >= range.start.paragraph; --p)
    if (!IsParHidden(doc, p)) return p;
  return -1;
}

}  // namespace

TKeyMessage KeyMessageOf(const platform::ui::TKeyStroke& stroke) {
  TKeyMessage message;
  message.virtualKey = platform::ui::VirtualKeyOf(stroke);
  message.shift = platform::ui::ShiftStateOf(stroke);
  message.autoRepeat = stroke.autoRepeat;
  message.altGr = stroke.altGr;
  message.keypad = stroke.keypad;
  return message;
}

// One count for all document windows, so releases in different windows add up.
TCtrlReleases& CtrlReleases() {
  static TCtrlReleases releases;
  return releases;
}

// ---- The window system's keys as key messages.

bool TDocForm::KeyPress(const platform::ui::TKeyStroke& stroke) {
  if (!CanEdit()) return false;
  AccountEditingTime(*Doc);
  TKeyMessage message = KeyMessageOf(stroke);
  // Alt without Ctrl, and F10, are system keys; AltGr types characters like any other key.
  const bool system = (stroke.alt && !stroke.ctrl) || message.virtualKey == vkF10;
  // NextCodePoint moves i on, so a surrogate pair reaches the handler as one character.
  auto eachChar = [&](auto&& handle) {
    for (size_t i = 0; i < stroke.text.size();) handle(NextCodePoint(stroke.text, i));
  };
  if (system) {
    WMSysKeyDown(message);
    if (!message.handled) eachChar([&](char32_t ch) { WMSysChar(ch, message); });
    return message.handled;
  }
  // Text that comes without a virtual key skips the key handlers and goes straight to the
  // characters.
  if (message.virtualKey != 0) {
    CNKeyDown(message);
    // A key handled here types nothing: Tab in a table moves to the next cell and inserts no tab.
    if (message.handled) return true;
    WMKeyDown(message);
  }
  eachChar([&](char32_t ch) { CNChar(ch, message); });
  return message.handled;
}

bool TDocForm::KeyRelease(const platform::ui::TKeyStroke& stroke) {
  if (!CanEdit()) return false;
  TKeyMessage message = KeyMessageOf(stroke);
  // The release of Alt itself is a system key whatever modifiers the stroke still reports.
  if (message.virtualKey == vkMenu || (stroke.alt && !stroke.ctrl))
    WMSysKeyUp(message);
  else
    WMKeyUp(message);
  return message.handled;
}

// Characters go to EnterCharCode as decimal digits after "00": é (U+00E9) is passed as "00233".
void TDocForm::InputMethodCommit(std::u16string_view text) {
  if (!CanEdit()) return;
  // A surrogate pair is one character: it goes in whole, never as two lone halves.
  for (size_t i = 0; i < text.size();) EnterCharCode("00" + std::to_string(static_cast<uint32_t>(NextCodePoint(text, i))));
}

// In window pixels, at least 1 wide, and empty when there is nothing to edit. PageKey also uses it
// as the starting point of a run of page keys.
platform::TRect TDocForm::InputCaretRect() const {
  if (!CanEdit()) return {};
  const TDoc& doc = *Doc;
  const TCaretState& caret = doc.caretState;
  const platform::TPoint topLeft = DocumentToWindow({caret.x, caret.y});
  return {topLeft.x, topLeft.y, topLeft.x + std::max(1, caret.metrics.width), topLeft.y + caret.metrics.height};
}

// ---- Key messages.

void TDocForm::CNKeyDown(TKeyMessage& message) {
  const int vk = message.virtualKey;
  const uint8_t shift = message.shift;
  // While the interface is being customized only F1 gets through, and only to the hot keys.
  if (IsCustomizing()) {
    if (vk == vkF1) message.handled = ProcessHotKey(shift, vk);
    return;
  }
  if (!CanEdit()) return;
  // A shown completion or quick-insert list takes its keys before anything else.
  if (InPlacePopupKey(*this, vk, shift)) {
    message.handled = true;
    return;
  }
  TDoc& doc = *Doc;
  const bool alt = shift & platform::ui::kAltBit;
  const bool withShift = shift & platform::ui::kShiftBit;

  if (IsNavigationKey(vk)) EndMultiSelectionTyping(doc);
  if (!IsModifierKey(vk)) ++KeyCount;
  ResetFindStart(doc);
  if (!IsModifierKey(vk)) EndTemporaryShow(doc);
  // Has to run before the key is carried out, while doc.caret is still the position being left.
  if (!alt && (vk == vkPrior || vk == vkNext || IsArrowKey(vk))) RemoveEditPos(doc, doc.caret);
  LastKey = vk;

  const bool selected = HasSelection(doc);
  // True when no modifier other than Shift is down.
  const bool plainOrShift = (shift & ~platform::ui::kShiftBit) == 0;
  const int32_t caretPar = doc.caret.paragraph;
  if (vk == vkReturn && shift == 0 && !selected && IsRowEnd(doc, caretPar)) {
    TTableInsertMarker& marker = doc.TableEditState().marker;
    marker = {};
    marker.mode = TMarkerMode::Row;
    marker.tablePar = caretPar;
    // A copy of the caret's row goes in below it.
    marker.sourceRow = RowProps(doc, caretPar);
    const std::vector<TTableRow*> rows = TableRowsOf(doc, caretPar);
    const auto row = std::find(rows.begin(), rows.end(), marker.sourceRow);
    // Null when the caret's row is the last one, or is not found among the table's rows.
    marker.nextRow = row != rows.end() && row + 1 != rows.end() ? *(row + 1) : nullptr;
    message.handled = true;
    PerformOperation(doc, TOperationKind::InsertAtMarker);
  } else if (vk == vkTab && plainOrShift && !selected && !doc.selectedShapes.empty()) {
    // When there is no next shape to select, the key stays unhandled, but the hot keys are not
    // asked.
    message.handled = SelectNextFloatingShape(withShift);
  } else if (IsArrowKey(vk) && plainOrShift && !selected && !doc.selectedShapes.empty()) {
    NudgeSelectedShapes(vk, withShift);
    message.handled = true;
  } else if (vk == vkTab && plainOrShift && IsTablePar(doc, caretPar)) {
    // Taken even before the move is tried, so Tab in a table never reaches the hot keys or the
    // typing code.
    message.handled = true;
    if (!withShift)
      PerformOperation(doc, TOperationKind::NextCell);
    else
      PreviousCell(doc, caretPar);
  } else if ((vk == vkBack || vk == vkTab) && shift == 0 && (EditOptions().flags & kEditTabChangesListLevels) &&
             !selected && doc.caret.character == 0 &&
             (vk == vkBack ? CommandEnabled(kCmdPromoteListItem)
                           : CommandEnabled(kCmdPromoteListItem) || CommandEnabled(kCmdDemoteListItem))) {
    // Tab is accepted when either command is enabled but runs the demote command: an item that can
    // only be promoted still gets no tab character.
    ExecuteCommand(vk == vkBack ? kCmdPromoteListItem : kCmdDemoteListItem);
    message.handled = true;
  } else if (vk == vkBack && shift == 0 && !selected && doc.caret.character == 0 && ListOfPar(doc.Par(caretPar)) != nullptr) {
    // Reached when Backspace did not promote the item above. If the user declines, the key still
    // counts as handled, so nothing is deleted.
    if (ConfirmDirectListFormat(doc)) PerformOperation(doc, TOperationKind::RemoveListFromSelection);
    message.handled = true;
  } else {
    message.handled = ProcessHotKey(shift, vk);
  }
  // The operation or hot key may have taken the document away. The doc reference must not be used
  // from here on without this test.
  if (!message.handled && CanEdit()) message.handled = NavigationKey(message);
  if (!CanEdit()) return;
  // Any key but Page Up and Page Down, modifiers included, ends the run, so the next page key
  // starts from the real caret.
  if (vk != vkPrior && vk != vkNext) PageKeyCaretRect = {};
  Flags &= ~kExtendingNavigation;
  if (IsNavigationKey(vk)) HideInPlacePopupLists();
}

// Returns true when the key is used up, even if the caret had nowhere to go. Most cases only work
// out a target, which the code after the switch places; page keys and collapsing a selection place
// the caret themselves.
bool TDocForm::NavigationKey(const TKeyMessage& message) {
  TDoc& doc = *Doc;
  const int vk = message.virtualKey;
  const uint8_t shift = message.shift;
  const bool alt = shift & platform::ui::kAltBit;
  const bool ctrl = shift & platform::ui::kCtrlBit;
  const bool withShift = shift & platform::ui::kShiftBit;

  if (vk == vkCapital || vk == vkNumLock) {
    // A held key plays its sound and sets its flag once. The key stays unhandled in either case.
    if (!message.autoRepeat) {
      const bool typingSounds = DocFormHooks().typingSoundsEnabled && DocFormHooks().typingSoundsEnabled();
      if (typingSounds && DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(vk == vkCapital ? kSoundCapsLock : kSoundNumLock);
      Flags |= vk == vkCapital ? kCapsLockPressed : kNumLockPressed;
    }
    return false;
  }
  if (IsNavigationKey(vk) && withShift)
    Flags |= kExtendingNavigation;
  else
    Flags &= ~kExtendingNavigation;
  // GoalX is the column that vertical moves aim for, so passing a short line does not lose it.
  // Modifier keys leave it alone, and other keys forget it.
  const bool keepsGoal = IsModifierKey(vk) || (!alt && IsVerticalKey(vk));
  if (!keepsGoal) GoalX = kNoGoalX;
  if (!IsNavigationKey(vk) || alt) return false;
  if (ctrl && (vk == vkPrior || vk == vkNext)) {
    ExecuteCommand(vk == vkPrior ? kBrowsePrevious : kBrowseNext);
    return true;
  }
  if (IsVerticalKey(vk)) ComputeGoalX();

  const TPlaceMode mode = withShift ? TPlaceMode::Extend : TPlaceMode::Place;
  if (HasSelection(doc) && !ctrl) {
    // The caret goes to the end of the range holding the anchor first.
    const TCompoundFragment& selection = doc.Selection();
    // With several ranges selected, the one holding the anchor counts, its ends included. The
    // first range serves when none holds it.
    TTextRange range = selection.GetRange(0);
    for (int32_t i = 0; i < selection.GetCount(); ++i) {
      const TTextRange r = selection.GetRange(i);
      if (ComparePositions(r.start, doc.selectionState.anchor) <= 0 && ComparePositions(doc.selectionState.anchor, r.end) <= 0) range = r;
    }
    if (!withShift) {
      const bool toStart = vk == vkPrior || vk == vkHome || vk == vkLeft || vk == vkUp;
      const TTextPos target = toStart ? range.start : range.end;
      // Left and Right only collapse the selection: with characters 5 to 9 selected, Left stops at
      // 5 and Right at 9.
      if (vk == vkLeft || vk == vkRight) {
        PlaceCaretAt(doc, target, TPlaceMode::Place);
        KeepCaretAtSelectionEnd();
        return true;
      }
      // The other keys go on from the selection's edge, so the goal column is computed anew from
      // there before the move itself.
      MoveCaretKeepingSelection(target);
      GoalX = kNoGoalX;
      ComputeGoalX();
    }
  } else if (!HasSelection(doc)) {
    // The anchor is set before the move, so that Shift extends from where the caret stands now.
    doc.selectionState.anchor = doc.caret;
  }

  const TTextRange navigation = GetNavigationRange(doc);
  // Read only here because the block above may have moved the caret.
  const TTextPos caret = doc.caret;
  TTextPos target = caret;
  switch (vk) {
    case vkLeft:
      if (ctrl) {
        target = GetWordLeft(doc, caret);
      } else if (caret.character > 0) {
        target.character = caret.character - 1;
      } else {
        const int32_t previous = PreviousVisiblePar(doc, caret.paragraph, navigation);
        // With no visible paragraph before this one, the target remains the caret's own position.
        if (previous < 0) break;
        target = TextPosAt(previous, LastCharOfPar(doc, previous));
      }
      break;
    case vkRight: {
      if (ctrl) {
        target = GetWordRight(doc, caret);
        break;
      }
      const int32_t last = LastCharOfPar(doc, caret.paragraph);
      // Take a paragraph with count 4, so last is 3. From 3, Shift+Right first aims at 4, past the
      // paragraph mark, then at the start of the next visible paragraph; 4 remains only when there
      // is none. Without Shift, the caret at 3 goes to the next paragraph or stays.
      if (caret.character < last || (withShift && caret.character == last)) {
        target.character = caret.character + 1;
        if (target.character <= last) break;
      }
      const int32_t next = NextVisiblePar(doc, caret.paragraph, navigation);
      if (next >= 0) target = TextPosAt(next, 0);
      break;
    }
    case vkUp:
    case vkDown: {
      if (ctrl) {
        if (vk == vkUp) {
          // Ctrl+Up goes to the start of the current paragraph first, and to the previous visible
          // one only from there.
          const int32_t previous = caret.character > 0 ? caret.paragraph : PreviousVisiblePar(doc, caret.paragraph, navigation);
          target = TextPosAt(previous < 0 ? caret.paragraph : previous, 0);
        } else {
          const int32_t next = NextVisiblePar(doc, caret.paragraph, navigation);
          target = next >= 0 ? TextPosAt(next, 0) : TextPosAt(navigation.end.paragraph, LastCharOfPar(doc, navigation.end.paragraph));
        }
        break;
      }
      TLine* line = CaretLine(doc);
      if (!line) return true;
      TLine* other = LineAboveOrBelow(*line, kAnyStory, vk == vkUp ? TVerticalDirection::Up : TVerticalDirection::Down);
      if (!other) return true;
      target = TextPosAt(other->Par->GetIndex(), other->FirstChar + CharAtGoalX(*other));
      // The line is passed along because the position at a line wrap is both the end of one line
      // and the start of the next.
      target.line = other->Index;
      break;
    }
    case vkHome:
      if (ctrl) {
        target = navigation.start;
        break;
      }
      if (TLine* line = CaretLine(doc)) {
        target = TextPosAt(caret.paragraph, line->FirstChar);
        target.line = line->Index;
      }
      break;
    case vkEnd:
      if (ctrl) {
        if (!withShift) PaginateAll(doc);
        const int32_t last = navigation.end.paragraph;
        // An extension takes in the last paragraph mark, while a plain move stops before it.
        target = TextPosAt(last, withShift ? doc.Par(last).CharCount() : LastCharOfPar(doc, last));
        break;
      }
      if (TLine* line = CaretLine(doc)) {
        int32_t end = line->FirstChar + line->CharCount;
        // For a line starting at 40 with 30 characters the end is 70 when the text wraps, but 69
        // on the paragraph's last line or before a break, so the caret stays in front of the mark.
        if (IsLastLineOfPar(*line) || LineEndsWithBreak(*line)) end = std::max(line->FirstChar, end - 1);
        target = TextPosAt(caret.paragraph, end);
        target.line = line->Index;
      }
      break;
    case vkPrior:
    case vkNext:
      // PageKey places the caret itself, so the common placement after the switch is skipped.
      if (!PageKey(vk == vkPrior, mode)) return true;
      KeepCaretAtSelectionEnd();
      return true;
    default:
      return false;
  }
  PlaceCaretAt(doc, target, mode);
  KeepCaretAtSelectionEnd();
  return true;
}

// Scrolls by up to nine tenths of the area and puts the caret at the same place in the window.
// When the view cannot scroll further, the caret goes to the start or end of the navigation range
// instead.
bool TDocForm::PageKey(bool up, TPlaceMode mode) {
  TDoc& doc = *Doc;
  TDocView& view = doc.View();
  const int32_t scrollY = view.ScrollPos().y;
  const int32_t areaHeight = DocArea.height;
  const TTextRange navigation = GetNavigationRange(doc);
  // The largest scroll offset; 0 when the document fits in the area.
  const int32_t bottom = std::max(0, view.DocumentHeight() - areaHeight);
  if (up ? scrollY <= 0 : scrollY >= bottom) {
    const TTextPos target =
        up ? navigation.start : TextPosAt(navigation.end.paragraph, LastCharOfPar(doc, navigation.end.paragraph));
    PlaceCaretAt(doc, target, mode);
    return true;
  }
  // An empty rectangle marks the first key of a run. Later keys reuse the stored place, so the
  // caret does not drift as it snaps to lines.
  if (PageKeyCaretRect.Width() == 0 && PageKeyCaretRect.Height() == 0) {
    platform::TRect rect = InputCaretRect();
    if (rect.top < DocArea.top || rect.bottom > DocArea.bottom) {
      const int32_t height = rect.Height();
      // A caret out of view is assumed 10 pixels inside the edge: with the bottom at 800 and a
      // height of 20, Page Down uses 770 to 790.
      rect.top = up ? DocArea.top + 10 : DocArea.bottom - 10 - height;
      rect.bottom = rect.top + height;
    }
    PageKeyCaretRect = rect;
  }
  // An area 1000 high scrolls by 900, or by 300 when only 300 remain.
  const int32_t d = up ? std::min(scrollY, areaHeight * 9 / 10) : std::min(bottom - scrollY, areaHeight * 9 / 10);
  const int32_t x = (PageKeyCaretRect.left + PageKeyCaretRect.right) / 2;
  // The hit test comes before the scrolling, so the point is shifted by the distance to come: a
  // caret at 400 and a scroll of 900 test 1300, which is at 400 afterwards.
  const int32_t y = (PageKeyCaretRect.top + PageKeyCaretRect.bottom) / 2 + (up ? -d : d);
  TDocHitInfo info;
  // Only the caret's own story is searched, so paging does not jump into another one.
  HitTest(x, y, info, StoryBit(static_cast<uint8_t>(doc.StoryOfPar(doc.caret.paragraph))));
  if (info.Pos.paragraph != kNoHitParagraph) PlaceCaretAt(doc, info.Pos, mode);
  view.ScrollToY(scrollY + (up ? -d : d));
  RepaintAll();
  return true;
}

void TDocForm::NudgeSelectedShapes(int vk, bool resize) {
  TDoc& doc = *Doc;
  const uint32_t now = platform::TickCount();
  // 0 means that no run is under way; a key release sets it back, and with it the small step.
  if (NudgeStart == 0) NudgeStart = now;
  const int32_t step = platform::TickDiff(now, NudgeStart) > kFastNudgeAfterMs ? kFastNudgeStep : kNudgeStep;
  TShapeFormat format;
  // Works on copies of the properties. One entry is added for each shape, changed or not, so the
  // list matches the selected shapes in order.
  for (TShape* shape : doc.selectedShapes) {
    TShapeProps props = shape->Props();
    platform::TRect& r = props.position;
    if (resize) {
      // Left and Down shrink, Right and Up grow, keeping the shape's proportions.
      const int32_t sign = vk == vkRight || vk == vkUp ? 1 : -1;
      const int32_t height = std::max(1, r.Height());
      // The width changes in proportion: for 1440 by 720 and a step of 20, dx is 40, giving 1520
      // by 760. Both sides move, so the centre stays put. The height of at least 1 prevents a
      // division by zero.
      const int32_t dx = static_cast<int32_t>(std::lround(static_cast<double>(step) * r.Width() / height));
      const int32_t newWidth = r.Width() + 2 * sign * dx;
      const int32_t newHeight = r.Height() + 2 * sign * step;
      // If either side would leave these limits, neither changes, which keeps the proportions.
      if (newWidth >= 360 && newWidth <= 31680 && newHeight >= 360 && newHeight <= 31680) {
        r.left -= sign * dx;
        r.right += sign * dx;
        r.top -= sign * step;
        r.bottom += sign * step;
      }
    } else if (doc.View().IsDraft() && (vk == vkLeft || vk == vkRight)) {
      // In Draft views Left and Right step through the alignments 1 to 3: from 2, Right gives 3,
      // and another Right stays there.
      const int32_t align = std::clamp(props.GetProp(kShapePropPosH), 1, 3) + (vk == vkRight ? 1 : -1);
      props.SetProp(kShapePropPosH, std::clamp(align, 1, 3));
    } else {
      const int32_t dx = vk == vkLeft ? -step : vk == vkRight ? step : 0;
      const int32_t dy = vk == vkUp ? -step : vk == vkDown ? step : 0;
      r.left += dx;
      r.right += dx;
      r.top += dy;
      r.bottom += dy;
      // Only the axis that moved loses its alignment value; the other keeps its own.
      props.SetProp(dx != 0 ? kShapePropPosH : kShapePropPosV, 0);
    }
    format.props.push_back(props);
  }
  doc.nameOverride = unFormatPicture;
  // Holds the flag until the function returns, so the shapes stay selected for the next arrow key.
  TFlagGuard keepShapes(doc.Flags(), TDocFlag::KeepShapeSelection);
  PerformOperation(doc, TOperationKind::FormatShapes,
                   TFormatShapesArgs{.shapes = doc.selectedShapes, .mode = static_cast<uint8_t>(TShapeFormatMode::NewProps), .format = &format});
}

void TDocForm::WMKeyDown(TKeyMessage& message) {
  const int vk = message.virtualKey;
  if (vk < 32 && !IsModifierKey(vk)) ++KeyCount;
  // Another key breaks a run of Ctrl releases. This stands before the early return so that it also
  // works while customizing.
  if (vk != vkControl) CtrlReleases().tick = 0;
  if (IsCustomizing() || !CanEdit() || message.handled) return;
  TDoc& doc = *Doc;
  if (vk == vkControl) {
    // Ctrl turns a text drag into a copy while it is held; WMKeyUp turns it back.
    if ((Flags & kInternalTextDrag) && (Flags & kInvertedCaret)) SwitchTextDragCopy(true);
    else if (IsSelectionOneRange(doc) && HasSelection(doc)) InvalidateInterface();
    return;
  }
  if (vk != vkEscape) return;
  // Escape ends one thing at a time, the first that applies in this order. When the flag says a
  // capture was already cancelled, the list is skipped and the flag cleared below.
  if (!(Flags & kEscCancelledCapture)) {
    // A drag under way is cancelled first, a wrap point's too.
    if (IsMouseOperationRunning() || platform::ui::CaptureHolder()) {
      WMCancelMode();
    } else if (doc.wrapPointsShape) {
      ExecuteCommand(kCmdEndWrapPoints);
    } else if (DocFormOptions().fullScreen) {
      ExecuteCommand(kCmdLeaveFullScreen);
    } else if (doc.View().PrintPreview()) {
      ExecuteCommand(kCmdClosePrintPreview);
    } else if (DocFormHooks().mouseModeIsSpecial && DocFormHooks().mouseModeIsSpecial()) {
      ExecuteCommand(kCmdNormalMouseMode);
    }
  }
  EndMultiSelectionTyping(doc);
  RequestShowCaret();
  Flags &= ~kEscCancelledCapture;
  // Escape counts as handled even when there was nothing to end.
  message.handled = true;
}

void TDocForm::WMKeyUp(TKeyMessage& message) {
  const int vk = message.virtualKey;
  KeyCount = 0;
  NudgeStart = 0;
  // While Alt digits are being collected, releases belong to the system-key hook, and the Ctrl
  // count is left as it is.
  if (DocFormHooks().collectingAltDigits && DocFormHooks().collectingAltDigits()) {
    WMSysKeyUp(message);
    return;
  }
  if (vk != vkControl) CtrlReleases().tick = 0;
  if (IsCustomizing() || !CanEdit() || vk != vkControl) return;
  SwitchTextDragCopy(false);
  InvalidateInterface();
  // The third release of Ctrl alone, each within the double-click time of the one before, opens
  // Fast Navigation.
  TCtrlReleases& releases = CtrlReleases();
  const bool otherModifiers = message.shift & (platform::ui::kShiftBit | platform::ui::kAltBit);
  const bool allowed = !otherModifiers && !(EditOptions().flags & kEditFastNavigationOff) &&
                       !platform::ui::CaptureHolder() && !EditedHeaderFooter(*Doc);
  // A release under the wrong conditions also discards the releases counted so far.
  if (!allowed) {
    releases.tick = 0;
    return;
  }
  const uint32_t now = platform::TickCount();
  // The first release stores count 1, the second in time makes it 2, and the third opens the
  // dialog. One that comes too late starts again at 1. A tick of 0 means no run, so a clock
  // reading of 0 is stored as 1.
  if (releases.tick == 0 || platform::TickDiff(now, releases.tick) > static_cast<uint32_t>(platform::ui::DoubleClickTime())) {
    releases = {now == 0 ? 1u : now, 1};
  } else if (releases.count >= 2) {
    // Cleared before the hook is called, so the next release starts a new count whatever the hook
    // does.
    releases = {};
    if (DocFormHooks().openFastNavigation) DocFormHooks().openFastNavigation(*this);
  } else {
    releases.tick = now == 0 ? 1u : now;
    ++releases.count;
  }
}

void TDocForm::CNChar(char32_t ch, TKeyMessage& message) {
  // Asked before the other tests, so the hook is called even for a character that is then dropped.
  const bool suppressed = DocFormHooks().takeSuppressedChar && DocFormHooks().takeSuppressedChar();
  // Control characters such as Tab and Enter, below 32, are not typed here.
  if (IsCustomizing() || !CanEdit() || message.handled || ch < 32 || suppressed) return;
  TypeChar(ch, &message.handled);
  LastKey = 0;
}

void TDocForm::WMSysKeyDown(TKeyMessage& message) {
  if (!CanEdit()) return;
  // An Alt combination forgets the goal column, while Alt alone keeps it.
  if (!IsModifierKey(message.virtualKey)) GoalX = kNoGoalX;
  const TDocFormHooks& hooks = DocFormHooks();
  if (!hooks.sysKeyDown) return;
  message.handled = hooks.sysKeyDown(StrokeOf(message), message.virtualKey);
}

void TDocForm::WMSysKeyUp(TKeyMessage& message) {
  // These releases don't pass through WMKeyUp unless Alt digits are collected, so the counters are
  // reset here too.
  KeyCount = 0;
  NudgeStart = 0;
  if (!CanEdit()) return;
  const TDocFormHooks& hooks = DocFormHooks();
  if (!hooks.sysKeyUp) return;
  message.handled = hooks.sysKeyUp(StrokeOf(message), message.virtualKey);
}

void TDocForm::WMSysChar(char32_t ch, TKeyMessage& message) {
  // The hook takes a single UTF-16 unit, so characters above 0xFFFF cannot be passed to it.
  if (!CanEdit() || ch > 0xFFFF) return;
  const TDocFormHooks& hooks = DocFormHooks();
  if (hooks.lastKeyUsed && hooks.lastKeyUsed()) return;
  if (hooks.sysChar) message.handled = hooks.sysChar(static_cast<char16_t>(ch), message.shift);
}
