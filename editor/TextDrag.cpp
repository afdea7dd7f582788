// Text drags of the document window: tracking the drop caret, the status prompt, the commit of
// an internal move or copy, and the system drag once the pointer leaves the window.

#include "editor/TextDrag.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <string>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "document/model/CaretState.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/SplitView.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/DragDropText.h"
#include "document/ops/HyperlinkOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/ParagraphOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/MouseCursors.h"
#include "formats/ClipboardManager.h"
#include "platform/ui/Capture.h"
#include "platform/ui/WindowTimers.h"

using TWinPoint = platform::TPoint;

namespace {

constexpr int32_t kDragStartSound = 10000;
constexpr int32_t kDropSound = 10020;
constexpr int32_t kDeleteCommand = 3200;
constexpr uint32_t kDropFlags = 0x102;
constexpr uint32_t kDropSmartWholeWords = 0x40;
constexpr uint32_t kDropSmartSeveralRanges = 0x80;
// The window's edge grown by the interface spacing: beyond it the drag leaves the window.
constexpr int32_t kInnerAreaMargin = 2;
// How far inside the other pane of a split view (pixels at 96 dpi) the drag passes into it.
constexpr int32_t kOtherPaneDepth = 40;
constexpr char16_t kCopyPrompt[] = u"Copy to where?";
constexpr char16_t kMovePrompt[] = u"Move to where?   Hold the Ctrl key down to copy.";

// The operation a drop of another window committed, by document and id: nothing is held that
// could dangle.
struct TPublishedDrop {
  // Used only for comparison. The document itself is reached through the matching entry of the
  // open list, so a closed one is never dereferenced.
  const TDoc* doc = nullptr;
  // 0 stands for no operation. PublishDropOperation stores it when the history cursor is before
  // the first entry, and LinkWithDropOperation then gives up.
  uint32_t operationId = 0;
};
TPublishedDrop g_publishedDrop;

TOperation* FindOperation(TDoc& doc, uint32_t id) {
  TUndoHistory& history = doc.History();
  // Searches from the newest entry back, since a drop that has just been committed lies near the
  // end.
  for (int32_t i = history.Count() - 1; i >= 0; --i)
    if (history.At(i).Id() == id) return &history.At(i);
  return nullptr;
}

// Both ends are excluded, which matters for copies: a copy dropped exactly at an end of its own
// range is a real drop, placed beside the original.
bool IsStrictlyInside(const TTextPos& pos, const TTextRange& range) {
  return ComparePositions(pos, range.start) > 0 && ComparePositions(pos, range.end) < 0;
}

// Breaks and note references cannot go into a note; Find's caret codes name them.
bool HoldsBreaksOrNoteReferences(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    const std::u16string text = GetFragmentText(doc, selection.GetRange(i), rtCaretCodes);
    for (size_t k = 0; k + 1 < text.size(); ++k) {
      if (text[k] != u'^') continue;
      // The code after the caret is consumed with it, so the second character of a pair can't
      // start another code: in "^^m" the m is not taken for a break. A lone caret at the very end
      // is never examined, because the loop stops one short.
      const char16_t code = text[++k];
      if (code == u'm' || code == u'n' || code == u'b' || code == u'f' || code == u'e') return true;
    }
  }
  return false;
}

bool IsNoteStory(TStory story) { return story == TStory::Footnotes || story == TStory::Endnotes; }

}  // namespace

std::vector<platform::ui::TDragOffer> TextDragOffers(TDoc& doc) {
  TCopyRequest request;
  request.range = doc.Selection().GetOuterRange();
  request.selection = DescribeSelection(doc);
  std::vector<platform::ui::TDragOffer> offers;
  // A horizontal rule is a single object too, but it is offered as plain text, not as a picture.
  const TClipboardFormat second = request.selection.singleObject && !request.selection.horizontalRule ? TClipboardFormat::Picture
                                                                                                  : TClipboardFormat::UnicodeText;
  for (const TClipboardFormat format : {TClipboardFormat::Rtf, second}) {
    // Rendered while the drag runs, when a target asks: the document may have been closed.
    offers.push_back({std::string(ClipFormatMime(format)), [source = &doc, request, format]() -> std::string {
                        // The offer keeps copies of the request and format but only a pointer to
                        // the document. The pointer must be found among the open documents before
                        // it is used; otherwise the target gets an empty string.
                        const std::vector<TDoc*>& open = OpenDocuments();
                        if (std::find(open.begin(), open.end(), source) == open.end()) return {};
                        const std::vector<uint8_t> bytes = RenderClipboardFormat(*source, request, format, 0);
                        return std::string(bytes.begin(), bytes.end());
                      }});
  }
  return offers;
}

void PublishDropOperation(TDoc& target) {
  const TUndoHistory& history = target.History();
  // Overwrites any earlier publication, so only the latest drop can be linked.
  g_publishedDrop = {&target, history.Cursor() >= 0 ? history.At(history.Cursor()).Id() : 0};
}

bool LinkWithDropOperation(TDoc& source) {
  // Taken and cleared in one step, before any of the failing returns, so a publication serves at
  // most one attempt and can't be linked to a later, unrelated move.
  const TPublishedDrop published = std::exchange(g_publishedDrop, {});
  if (published.doc == nullptr || published.doc == &source || published.operationId == 0) return false;
  const std::vector<TDoc*>& open = OpenDocuments();
  const auto target = std::find(open.begin(), open.end(), published.doc);
  if (target == open.end()) return false;
  TOperation* dropped = FindOperation(**target, published.operationId);
  TUndoHistory& history = source.History();
  if (dropped == nullptr || history.Cursor() < 0) return false;
  // The deletion is taken to be the operation at the source's history cursor. The call therefore
  // has to follow the delete command directly, before anything else is committed there.
  TOperation& deletion = history.At(history.Cursor());
  TOperation::Link(deletion, *dropped);
  dropped->nameIndex = unDragDrop;
  // Each half names the other's document: the drop records the source for undo, the deletion
  // records the target for redo.
  dropped->activateAfterUndo = &source;
  deletion.activateAfterRedo = *target;
  return true;
}

// The flag makes the start sound play once per drag, while the prompt is set on every call so that
// it follows the Ctrl key. TrackTextDrag also reads the flag to tell that the drag has begun, and
// the drop sound depends on it.
void TDocForm::ShowDragStatus() {
  if (!(Flags & kDragStatusShown)) {
    if (DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(kDragStartSound);
    Flags |= kDragStatusShown;
  }
  if (DocFormHooks().showStatusMessage) DocFormHooks().showStatusMessage((Flags & kCopyDrag) ? kCopyPrompt : kMovePrompt);
}

void TDocForm::SwitchTextDragCopy(bool copy) {
  // Without a drop caret on screen there is nothing to switch. TrackTextDrag takes the copy state
  // from the keys anyway at the next mouse move.
  if (!CanEdit() || !(Flags & kInternalTextDrag) || !(Flags & kInvertedCaret)) return;
  if (copy) Flags |= kCopyDrag;
  else Flags &= ~kCopyDrag;
  SetDocCursor(Widget(), copy ? crDupText : crDragText);
  ShowDragStatus();
}

void TDocForm::ToggleDropCaret() {
  TDoc& doc = *Doc;
  const TCaretMetrics& metrics = doc.caretState.metrics;
  const TWinPoint at = DocumentToWindow({doc.caretState.x + metrics.xOffset, doc.caretState.y + metrics.yOffset});
  // The rectangle is inverted, so toggling the same one again erases it. It is kept in window
  // coordinates and must be toggled off before the view scrolls or the caret's place is reused.
  // The minimum of 2 by 1 pixels keeps a caret without width visible.
  m_dropCaret = {TFeedbackKind::InvertedRect, {at.x, at.y, at.x + std::max(2, metrics.width), at.y + std::max(1, metrics.height)}};
  ToggleDragFeedback(m_dropCaret);
}

// Returns the cursor to show, or 0 when the drag has not begun, is switched off or has gone over
// to the system drag.
int32_t TDocForm::TrackTextDrag(uint8_t keys, TWinPoint point, const TDocHitInfo& hit, bool onText) {
  TDoc& doc = *Doc;
  if (!(EditOptions().flags & kEditDragAndDrop)) return 0;
  const QPoint global = Widget()->mapToGlobal(QPoint(point.x, point.y));
  // The distance from the press counts only until the drag has started. After that, coming back
  // close to the starting point doesn't suspend it.
  if (!(Flags & kDragStatusShown) && !BeyondDragDistance(MousePress.dragStart, {global.x(), global.y()})) return 0;
  if (keys & kKeyCtrl) Flags |= kCopyDrag;
  else Flags &= ~kCopyDrag;
  StartDragAutoScroll(point, keys & kKeyCtrl);
  // The negative adjustments enlarge the rectangle: a window 800 pixels wide accepts x from -2 to
  // 801, and -3 starts the system drag.
  const QRect inner = Widget()->rect().adjusted(-kInnerAreaMargin, -kInnerAreaMargin, kInnerAreaMargin, kInnerAreaMargin);
  if (!inner.contains(point.x, point.y) && !(Flags & kDropTargetState)) {
    StartSystemDrag();
    return 0;
  }
  if (DocShell().ActiveDocument() != &doc) DocShell().ActivateDocument(doc);
  ShowDragStatus();
  if (EnterPaneUnder(point)) {
    // The hit belonged to the pane just left.
    TDocHitInfo inPane;
    HitTest(point.x, point.y, inPane);
    const bool onPaneText = inPane.Pos.paragraph != kNoHitParagraph && !IsParDimmed(doc, inPane.Pos.paragraph);
    // Runs the step again with the hit from the new pane. Its pane is the active one by now, so
    // the second pass goes on to place the drop caret.
    return TrackTextDrag(keys, point, inPane, onPaneText);
  }
  TTextPos target = onText ? hit.Pos : doc.caret;
  if (!(Flags & kInvertedCaret) || !SamePos(target, MousePress.dropTarget)) {
    // The position is stored before it is snapped to a word, so that further moves over the same
    // character compare equal and don't redraw the caret.
    MousePress.dropTarget = target;
    const TCompoundFragment& selection = doc.Selection();
    const bool singlePicture = selection.GetCount() == 1 && IsSingleObjectRange(doc, selection.GetRange(0));
    if (onText && DocFormOptions().selectWholeWords && !singlePicture && FragmentsAreWholeWords(doc, selection)) {
      const TTextSpan word = GetWordAt(doc, target);
      if (word.length > 0) {
        // The drop goes to the nearer end of the word, a tie to its start. For a word at 10 with
        // length 5, position 12 gives 2 <= 3 and snaps to 10, while 13 gives 3 <= 2, which fails,
        // and snaps to 15.
        const bool nearerStart = target.character - word.first <= word.first + word.length - target.character;
        target = TextPosAt(word.paragraph, nearerStart ? word.first : word.first + word.length);
      }
    }
    // The order matters: the old caret is erased at its old window place, then the caret moves and
    // the view scrolls, and only then is the new one drawn. Scrolling first would leave the old
    // inversion behind.
    if (Flags & kInvertedCaret) ToggleDragFeedback(m_dropCaret);
    MoveCaretKeepingSelection(target);
    doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
    ToggleDropCaret();
    Flags |= kInvertedCaret;
    // The caret has moved, so the column remembered for vertical moves no longer applies.
    GoalX = kNoGoalX;
    PageKeyCaretRect = {};
  }
  return (Flags & kCopyDrag) ? crDupText : crDragText;
}

bool TDocForm::EnterPaneUnder(TWinPoint point) {
  TDoc& doc = *Doc;
  if (!doc.Navigation().split.on || IsEditingHeaderFooter(doc)) return false;
  // At 144 dpi the 40 pixels become 60. The pointer must be deeper than that from all four edges,
  // so a pane no more than twice the depth wide or high is never entered.
  const int32_t depth = MulDiv(kOtherPaneDepth, ScreenDpi, 96);
  const platform::TRect pane = SplitPaneHost().InactivePaneRect(doc);
  if (point.x <= pane.left + depth || point.x >= pane.right - depth || point.y <= pane.top + depth ||
      point.y >= pane.bottom - depth)
    return false;
  if (Flags & kInvertedCaret) {
    ToggleDragFeedback(m_dropCaret);
    // With the flag cleared, TrackTextDrag draws a new drop caret in the other pane even if the
    // target position is the same.
    Flags &= ~kInvertedCaret;
  }
  ActivateOtherPane(doc, TKeepSelection::Yes);
  return true;
}

void TDocForm::StartSystemDrag() {
  TDoc& doc = *Doc;
  platform::ui::KillTimer(Widget(), kAutoScrollTimer);
  EraseDragFeedback();
  Flags |= kSystemDragRunning;
  if (DocFormHooks().clearStatusMessage) DocFormHooks().clearStatusMessage();
  const platform::ui::TDropEffect effect = platform::ui::RunSystemDrag(Widget(), TextDragOffers(doc));
  Flags &= ~kSystemDragRunning;
  // Other code ran during the system drag, so the state is checked again before the document is
  // touched.
  if (!CanEdit()) return;
  if (effect == platform::ui::TDropEffect::Returned) {
    // Back over this window: the drag goes on inside it.
    platform::ui::SetCapture(Widget());
    // Leaves without ending the mouse state, so the drag flags survive and the next mouse move
    // continues the internal drag.
    return;
  }
  if (effect == platform::ui::TDropEffect::Move) {
    // The override gives the deletion the drag-and-drop undo name. It is put back to 255 right
    // after the command, so later operations keep their own names.
    doc.nameOverride = unDragDrop;
    if (DocFormHooks().executeCommandOn) DocFormHooks().executeCommandOn(doc, kDeleteCommand);
    doc.nameOverride = 255;
    LinkWithDropOperation(doc);
  }
  // The desktop's drag took the button's release: the mouse state ends here.
  WMCancelMode();
}

void TDocForm::EndTextDrag(uint32_t state, const TDocHitInfo& hit) {
  TDoc& doc = *Doc;
  const TCompoundFragment& selection = doc.Selection();
  const bool copy = state & kCopyDrag;
  if (selection.GetCount() == 1) {
    const TTextRange& range = selection.GetRange(0);
    // Moving text to either end of its own range changes nothing, so the ends count as inside.
    // With the range 5 to 9, a move to 9 only clears the selection, while a copy to 9 goes on to
    // the drop.
    const bool inside = copy ? IsStrictlyInside(doc.caret, range) : PosInRangeInclusive(doc.caret, range);
    if (inside) {
      doc.Layout().SetCaretPos(doc, doc.caret, cfClearSelection);
      return;
    }
  }
  if (state & kInvertedCaret) {
    CommitTextDrop(copy, state & kDragStatusShown);
    return;
  }
  // No drop caret was shown, so the press and release were a plain click. On a selection of one
  // range it clears the selection; with several it takes out just the range that was clicked.
  if (!hit.OnSelection) return;
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    if (!PosInRangeInclusive(hit.Pos, selection.GetRange(i))) continue;
    if (selection.GetCount() == 1) {
      doc.Layout().SetCaretPos(doc, doc.caret, cfClearSelection);
    } else {
      TFragmentPtr rest = CloneCompoundFragment(selection);
      rest->DeleteRange(i);
      doc.Selection().Assign(*rest);
      SelectionChanged(doc);
      RepaintAll();
    }
    // The ranges have changed, so the loop must not go on with its old index.
    return;
  }
}

// Both refusals come before anything is changed, so the text and selection stay as they were. A
// note's end mark blocks the drop anywhere; breaks and note references block it only when the
// target is a note.
void TDocForm::CommitTextDrop(bool copy, bool statusShown) {
  TDoc& doc = *Doc;
  if (SelectionHasNoteEndMark(doc)) {
    ShowInfo(kMsgNoteLastMarkInSelection);
    return;
  }
  const TTextPos drop = doc.caret;
  if (IsNoteStory(doc.StoryOfPar(drop.paragraph)) && HoldsBreaksOrNoteReferences(doc)) {
    ShowInfo(kMsgNotOnNotes);
    return;
  }
  const TCompoundFragment& selection = doc.Selection();
  uint32_t flags = kDropFlags;
  if (EditOptions().flags & kEditSmartCutAndPaste) {
    // A single range must consist of whole words to get smart spacing; several ranges get their
    // own flag without that test.
    if (selection.GetCount() == 1 && FragmentsAreWholeWords(doc, selection)) flags |= kDropSmartWholeWords;
    else if (selection.GetCount() > 1) flags |= kDropSmartSeveralRanges;
  }
  if (!copy) flags |= ddMove;
  // The arguments carry a raw pointer, so the copy has to outlive the call. It also keeps the
  // fragments steady if the operation changes the live selection.
  const TFragmentPtr kept = CloneCompoundFragment(selection);
  PerformOperation(doc, TOperationKind::DragDropText, TDragDropArgs{.fragments = kept.get(), .sourceStart = {}, .flags = flags, .dropPos = drop, .sourceEnd = {}});
  if (statusShown && DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(kDropSound);
}
