/*
 * Drives document windows inside an MDI area through real Qt events and direct form calls, and
 * checks what the form, its scroll bars, the view and the hints report afterwards. The tests share
 * the fixture's state: docs owns the documents, commands collects the command ids that were run,
 * and active records each activation. Several results arrive only through the event loop, so a
 * test runs it for a few rounds before it looks. Windows are held in QPointer wherever a test
 * closes their document, because the widget outlives the document until its deferred deletion is
 * delivered. Hooks and prompt handlers stand in for the rest of the program, so closing and
 * commands can be observed or made to fail.
 */
#include "editor/DocForm.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <functional>
#include <filesystem>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/OptionRecords.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "document/ops/Operation.h"
#include "document/ops/SubOperation.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "editor/DocFormHooks.h"
#include "editor/InactiveCaret.h"
#include "platform/UserPrompt.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Caret.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "platform/ui/Overlay.h"
#include "document/model/SelectionFragments.h"
#include "platform/ui/HintManager.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::TRect;

// A sub-operation that changes nothing, for histories of named operations.
class TNothing : public TSubOperation {
 public:
  using TSubOperation::TSubOperation;
};

// New children are placed 6 pixels in from the area's corner, and each following one is shifted by
// one frame plus one caption, so that the title bars below stay visible. The client size is read
// before any child exists, and all expected positions come from it.
TEST_F(DocFormTest, ChildrenStaggerByFrameAndCaptionAndStartOverNearTheEdge) {
  const TRect client = area->ClientRect();
  const int32_t step = platform::ui::FrameSize() + platform::ui::CaptionHeight();
  TDoc& first = NewDoc(1);
  EXPECT_EQ(area->NormalPlacement(Form(first).Widget()), (TRect{6, 6, client.Width() - 12, client.Height() - 12}));
  TDoc& second = NewDoc(1);
  EXPECT_EQ(area->NormalPlacement(Form(second).Widget()).left, 6 + step);
  EXPECT_EQ(area->NormalPlacement(Form(second).Widget()).top, 6 + step);
  // Children keep coming until fewer than 200 pixels would remain.
  int32_t offset = step;
  // Follows the same rule as the placement: another child fits while 200 pixels are left beyond
  // the next offset. With a smaller side of 500 and a step of 30, the offset grows from 30 to 270,
  // where 200 + 270 + 30 is no longer below 500, and the next child starts over.
  while (200 + offset + step < std::min(client.Width(), client.Height())) {
    TDoc& next = NewDoc(1);
    offset += step;
    ASSERT_EQ(area->NormalPlacement(Form(next).Widget()).left, 6 + offset);
  }
  TDoc& wrapped = NewDoc(1);
  // Starting over means the first child's corner again, with no shift left from the earlier round.
  EXPECT_EQ(area->NormalPlacement(Form(wrapped).Widget()).left, 6);
}

// Twelve pages overflow the window while a single one fits. The document area gives up the bar's
// width only when the bar is visible, so the two are checked together.
TEST_F(DocFormTest, ScrollBarsShowOnlyWhereThereIsSomethingToScroll) {
  TDoc& one = NewDoc(1);
  TDocForm& form = Form(one);
  EXPECT_TRUE(form.VScrollBar->isHidden()) << "the page fits: an empty range hides the bar";
  EXPECT_TRUE(form.HScrollBar->isHidden());
  EXPECT_EQ(form.DocArea.right, form.Widget()->width());

  TDoc& many = NewDoc(12);
  TDocForm& manyForm = Form(many);
  EXPECT_FALSE(manyForm.VScrollBar->isHidden());
  EXPECT_EQ(manyForm.DocArea.right, manyForm.Widget()->width() - platform::ui::VerticalScrollBarWidth());
  // The thumb's page size equals the visible height; if it did not, the thumb would misstate how
  // much of the document is in view.
  EXPECT_EQ(manyForm.VScrollBar->PageSize, manyForm.DocArea.height);

  // Narrower than the page: a horizontal bar, but never at a fit zoom of Print Layout.
  area->SetNormalPlacement(manyForm.Widget(), {0, 0, 300, 400});
  // The new size reaches the form through events, so the bars are read only after the loop has
  // run.
  uitest::RunEventLoop(10);
  EXPECT_FALSE(manyForm.HScrollBar->isHidden());
  EXPECT_TRUE(manyForm.VScrollBar->enabledParts & 0x80) << "the blank square fills the corner";
  many.View().SetZoomMode(TZoomMode::PageWidth);
  // The layout is updated by a direct call, so the next check does not depend on when the new zoom
  // would otherwise reach the bars.
  manyForm.UpdateLayout();
  EXPECT_TRUE(manyForm.HScrollBar->isHidden());
}

// Finds the exact width at which the draft view starts to need its horizontal bar, and tries the
// window 5 pixels on either side of it.
TEST_F(DocFormTest, DraftShowsTheHorizontalBarOnlyBelowMarginAndTextWidth) {
  DocFormOptions().scrollBars = TScrollBarMode::Horizontal;
  TDoc& doc = NewDoc(3);
  TDocForm& form = Form(doc);
  doc.View().SetViewMode(TViewMode::Draft);
  const TDraftWidths widths = GetDraftLayoutWidths(doc);
  // The margin counts 1.8 times. Multiplying by 18 before dividing by 10 keeps the fraction in
  // integer arithmetic: a margin of 105 gives 189, while dividing first would give 180.
  const int32_t needed = doc.View().TwipsToPixelsY(widths.margin * 18 / 10 + widths.layoutWidth);
  // The area places the framed child window, but the rule concerns the form's own width, so the
  // frame's share is measured here and added to each placement.
  const int32_t frame = form.Widget()->parentWidget()->width() - form.Widget()->width();
  for (const int32_t areaWidth : {needed + 5, needed - 5}) {
    area->SetNormalPlacement(form.Widget(), {0, 0, areaWidth + frame, 400});
    uitest::RunEventLoop(10);
    form.UpdateLayout();
    // With needed + 5 the text fits and the bar is hidden; with needed - 5 it is shown.
    EXPECT_EQ(form.HScrollBar->isHidden(), areaWidth >= needed) << areaWidth << " against " << needed;
  }
}

// The sign of the last argument gives the direction: -1 zooms in and 1 zooms out, or scrolls down
// when Ctrl is not held. Which modifier is held decides between zooming, scrolling by lines,
// scrolling by pages and doing nothing.
TEST_F(DocFormTest, CtrlWheelZoomsOncePerMessageAndTheWheelScrollsLinesOrPages) {
  TDoc& doc = NewDoc(12);
  TDocForm& form = Form(doc);
  // A delta of 360 is three wheel notches in one message, yet it must produce one command, not
  // three.
  form.MouseWheel(platform::ui::kCtrlBit, 360, 3, -1);
  form.MouseWheel(platform::ui::kCtrlBit, 120, 3, 1);
  EXPECT_EQ(commands, (std::vector<int32_t>{TDocForm::kZoomIn, TDocForm::kZoomOut}));

  form.MouseWheel(0, 120, 3, 1);
  EXPECT_EQ(doc.View().ScrollPos().y, 48);
  EXPECT_EQ(form.VScrollBar->Position(), 48);
  form.MouseWheel(platform::ui::kShiftBit, 120, 3, 1);
  // Shift moves by the bar's large change from the 48 already scrolled. The expected value passes
  // through the view's own clamping, so the check also holds where the step would overshoot the
  // end.
  EXPECT_EQ(doc.View().ScrollPos().y, doc.View().ClampScrollPos({0, 48 + form.VScrollBar->LargeChange}).y);
  EXPECT_GT(doc.View().ScrollPos().y, 48);
  // With the left button or Alt held, the wheel must leave the position as it is.
  const int32_t before = doc.View().ScrollPos().y;
  form.MouseWheel(TDocForm::kLeftButton, 120, 3, 1);
  form.MouseWheel(platform::ui::kAltBit, 120, 3, 1);
  EXPECT_EQ(doc.View().ScrollPos().y, before);

  // A real wheel message goes the same way.
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  // A positive angle delta of 120 with Ctrl has to come out as the same zoom-in that the direct
  // call gave for direction -1.
  QApplication::sendEvent(form.Widget(), &wheel);
  EXPECT_EQ(commands.back(), TDocForm::kZoomIn);
}

// Bar and view follow each other both ways: setting the bar scrolls the view, and scrolling the
// view moves the bar. The three extra buttons only run commands.
TEST_F(DocFormTest, ScrollBarDrivesTheViewAndBrowseButtonsRunTheirCommands) {
  TDoc& doc = NewDoc(12);
  TDocForm& form = Form(doc);
  form.VScrollBar->SetPosition(300);
  EXPECT_EQ(doc.View().ScrollPos().y, 300);
  doc.View().ScrollToY(100);
  EXPECT_EQ(form.VScrollBar->Position(), 100) << "the program's scrolling moves the bar";
  for (uint8_t part : {TScrollBarEx::Extra1, TScrollBarEx::Extra2, TScrollBarEx::Extra3}) form.BrowseButtonClick(part);
  // The buttons run from top to bottom as previous, select, next, and the recorded order must
  // match the order of the clicks.
  EXPECT_EQ(commands, (std::vector<int32_t>{TDocForm::kBrowsePrevious, TDocForm::kBrowseSelect, TDocForm::kBrowseNext}));
}

// A hint starts with a tooltip event and from then on follows mouse moves, so the test first rests
// on one button and then moves without resting again.
TEST_F(DocFormTest, BrowseButtonsHintTheirCommandsAndTheHintFollowsThePointer) {
  TDoc& doc = NewDoc(12);
  TScrollBarEx& bar = *Form(doc).VScrollBar;
  // Puts the command id into the hint text, so a shown hint tells exactly which command the button
  // asked about.
  DocFormHooks().commandHint = [](int32_t id) { return u"Hint " + QString::number(id).toStdU16String(); };
  auto middle = [&](uint8_t part) {
    const TRect r = bar.PartRect(part);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  auto rest = [&](uint8_t part) {
    QHelpEvent help(QEvent::ToolTip, middle(part), bar.mapToGlobal(middle(part)));
    QApplication::sendEvent(&bar, &help);
  };
  // Sends a move without any button pressed, then waits 300 ms, since the hint need not change
  // within the event itself.
  auto move = [&](uint8_t part) {
    QMouseEvent event(QEvent::MouseMove, middle(part), bar.mapToGlobal(middle(part)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &event);
    QTest::qWait(300);
  };
  // The part rectangles below mean something only if the browse buttons are visible.
  ASSERT_TRUE(bar.IsPartVisible(TScrollBarEx::Extra3));
  rest(TScrollBarEx::Extra1);
  // The ids do not follow the button order: Extra1 gives 4225, Extra2 gives 4227 and Extra3 gives
  // 4226.
  EXPECT_EQ(platform::ui::ShownHintText(), u"Hint 4225");
  // Moved to the next button, the hint changes to it; off the buttons, it goes.
  move(TScrollBarEx::Extra2);
  EXPECT_EQ(platform::ui::ShownHintText(), u"Hint 4227");
  move(TScrollBarEx::Extra3);
  EXPECT_EQ(platform::ui::ShownHintText(), u"Hint 4226");
  move(TScrollBarEx::Thumb);
  EXPECT_EQ(platform::ui::ShownHintText(), u"");
  rest(TScrollBarEx::Track);
  EXPECT_EQ(platform::ui::ShownHintText(), u"") << "no hint on the track";
}

// A window icon with see-through pixels would let other colours show around it, so each pixel must
// have full alpha.
TEST_F(DocFormTest, TheSmallIconIsTheFileTypesOpaqueOverTheBarColour) {
  TDoc& doc = NewDoc(1);
  QWidget& window = *Form(doc).Widget();
  EXPECT_FALSE(window.windowIcon().isNull()) << "a shown document has its icon";
  // A file that does not exist still gives its type's icon.
  doc.fileName = std::filesystem::temp_directory_path() / "no such folder" / "letter.rtf";
  // Changing the file name does not by itself refresh the icon here; the update is asked for
  // explicitly.
  Form(doc).UpdateFileIcon();
  const QList<QSize> sizes = window.windowIcon().availableSizes();
  // An empty list would leave sizes.front() below with nothing to return.
  ASSERT_FALSE(sizes.isEmpty());
  const QImage image = window.windowIcon().pixmap(sizes.front()).toImage().convertToFormat(QImage::Format_ARGB32);
  bool opaque = true;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) opaque = opaque && qAlpha(image.pixel(x, y)) == 255;
  EXPECT_TRUE(opaque);
}

// Laying out a long document is done in portions. Dragging the thumb near the end of what is laid
// out so far must add pages, or the user could not scroll beyond them.
TEST_F(DocFormTest, ThumbPastNineTenthsPaginatesAQuarterMore) {
  TDoc& doc = NewDoc(1, false);
  ShowDocForm(doc);
  std::vector<TParDescription> pars;
  // Each paragraph ends in a page break, so 40 paragraphs make at least 40 pages, far more than
  // the first portion.
  for (int i = 0; i < 40; ++i) {
    TContentBuilder content;
    content.Text(u"Page text");
    content.Token(ttSpecialChar, scPageBreak);
    pars.push_back({content.Mark()});
  }
  FillParagraphs(doc, pars);
  // The paragraphs were replaced, so the section ranges are brought up to date before the
  // sections' page sizes are set.
  doc.UpdateSectionRanges();
  for (TSection* section : doc.Sections()) {
    section->pageSettings.pageWidth = kPageWidth;
    section->pageSettings.pageHeight = kPageHeight;
  }
  // The page sizes were changed behind the view's back, so its metrics are recomputed before
  // pagination uses them.
  doc.View().UpdatePageMetrics();
  Paginate(doc, 0, 8);
  doc.View().SetZoom(100);
  // If the whole document were laid out already, the page count could not grow and the last check
  // would have no meaning.
  ASSERT_FALSE(doc.Flags().Test(TDocFlag::AllPagesExist));
  const auto pages = static_cast<int32_t>(doc.Pages().size());
  TScrollBarEx& bar = *Form(doc).VScrollBar;
  // Lands just past the nine-tenths mark: a Max of 1000 gives 900 + 2 = 902.
  bar.SetPosition(bar.Max * 9 / 10 + 2);
  EXPECT_GT(static_cast<int32_t>(doc.Pages().size()), pages);
}

// Showing the caret takes two steps: a request sets kCaretRequested, and the next idle pass turns
// it into kCaretShown. A selection or a running mouse operation blocks the request.
TEST_F(DocFormTest, TheCaretShowsAtTheNextIdlePassOnlyWithoutSelection) {
  TDoc& doc = NewDoc(2);
  TDocForm& form = Form(doc);
  form.Widget()->setFocus();
  uitest::RunEventLoop(10);
  ASSERT_TRUE(form.HasFocus());
  form.UpdateCaret();
  EXPECT_TRUE(form.Flags & TDocForm::kCaretRequested);
  EXPECT_FALSE(form.Flags & TDocForm::kCaretShown) << "not at once";
  // The form owns the caret as soon as it has asked for it, before anything is visible.
  EXPECT_EQ(platform::ui::CaretOwner(), form.Widget());
  uitest::RunEventLoop(10);
  EXPECT_TRUE(form.Flags & TDocForm::kCaretShown);
  EXPECT_FALSE(form.Flags & TDocForm::kCaretRequested);

  doc.Selection().SetRange(0, 0, 0, 4);
  // The selection from 0 to 4 must stop the request before its flag is set.
  form.UpdateCaret();
  EXPECT_FALSE(form.Flags & TDocForm::kCaretRequested) << "never with a selection";
  doc.Selection().SetRange(0, 0, 0, 0);
  form.Flags |= 0x1;  // a mouse operation runs
  EXPECT_FALSE(form.RequestShowCaret());
  form.Flags &= ~0x1u;
  EXPECT_TRUE(form.RequestShowCaret());
  // Shows the caret without waiting for an idle pass, so that losing the focus has something to
  // take down.
  form.ShowCaretNow();
  form.WMKillFocus();
  EXPECT_FALSE(form.Flags & TDocForm::kCaretShown);
  EXPECT_EQ(platform::ui::CaretOwner(), nullptr);
}

// Cancelling must end the mouse operation and leave unrelated flags untouched.
TEST_F(DocFormTest, CancelModeClearsTheMouseBitsAndReleasesTheCapture) {
  TDoc& doc = NewDoc(1);
  TDocForm& form = Form(doc);
  // Two bits that must survive, one low and one high, show that the form clears a mask and not the
  // whole word.
  constexpr uint32_t kOtherBits = 0x40 | 0x400000;
  form.Flags = TDocForm::kMouseBits | kOtherBits;
  platform::ui::SetCapture(form.Widget());
  platform::ui::ClipCursor(TRect{0, 0, 10, 10});
  platform::ui::CancelMode();
  // The caret bits are left out of the comparison, because the caret may be requested again once
  // the mouse operation has ended.
  EXPECT_EQ(form.Flags & ~(TDocForm::kCaretRequested | TDocForm::kCaretShown), kOtherBits);
  EXPECT_EQ(platform::ui::CaptureHolder(), nullptr);
}

// Cancelling a mouse selection has three effects that are checked together: the drag feedback
// disappears from the overlay, the anchor moves to an end of the selection, and the stored base
// for further ranges is emptied.
TEST_F(DocFormTest, CancelModeErasesDragFeedbackSnapsTheAnchorAndDropsTheMultiRangeBase) {
  TDoc& doc = NewDoc(1);
  TDocForm& form = Form(doc);
  // A mouse selection of "age te" with a multi-range base kept; the caret goes with it.
  SelectRange(doc, TextPosAt(0, 2), TextPosAt(0, 7), sfReplace);
  StoreSelectionBase(doc);
  ASSERT_FALSE(doc.selectionState.base->IsEmpty());
  // The overlay may already hold other shapes, so later counts are compared with this one and not
  // with zero.
  const int overlayBefore = platform::ui::OverlayShapeCount(form.Widget());
  const TDocForm::TDragFeedback outline{TDocForm::TFeedbackKind::FocusRect, {10, 10, 60, 40}};
  const TDocForm::TDragFeedback guide{TDocForm::TFeedbackKind::DottedLine, {30, 0, 31, 200}, true};
  // Toggling works in pairs: the same shape drawn twice is gone. Two shapes give a count of 2, and
  // repeating the outline brings it back to 1.
  form.ToggleDragFeedback(outline);
  form.ToggleDragFeedback(guide);
  EXPECT_EQ(form.DragFeedbackShown(), 2);
  EXPECT_EQ(platform::ui::OverlayShapeCount(form.Widget()), overlayBefore + 2);
  form.ToggleDragFeedback(outline);
  EXPECT_EQ(form.DragFeedbackShown(), 1) << "drawn again, an outline is erased";
  form.ToggleDragFeedback(outline);

  // The anchor inside the selection.
  doc.selectionState.anchor = TextPosAt(0, 3);
  // The flag and the capture together put the form into the state of a selection being dragged,
  // which CancelMode then has to end.
  form.Flags |= TDocForm::kMouseSelection;
  platform::ui::SetCapture(form.Widget());
  platform::ui::CancelMode();
  EXPECT_EQ(form.DragFeedbackShown(), 0);
  EXPECT_EQ(platform::ui::OverlayShapeCount(form.Widget()), overlayBefore);
  // The anchor at 3 lies 1 from the start at 2 and 4 from the end at 7, so it goes to 2.
  EXPECT_EQ(doc.selectionState.anchor.character, 2) << "to the nearer end";
  EXPECT_TRUE(doc.selectionState.base->IsEmpty());
  EXPECT_EQ(doc.Selection().GetRange(0).end.character, 7) << "the selection stays";
}

// The inactive caret is an overlay shape. Showing and hiding it must both be repeatable, or a
// second call would leave a stray shape or erase one too many.
TEST_F(DocFormTest, TheInactiveCaretShowsOnceWhileAnotherWindowHasTheFocusAndNotOverASelection) {
  TDoc& doc = NewDoc(1);
  TDocForm& form = Form(doc);
  QWidget other;
  ASSERT_TRUE(uitest::ShowAndWait(&other));
  // Another window takes the activation, since this caret stands for a form that does not have the
  // focus.
  other.activateWindow();
  uitest::RunEventLoop(5);
  const int overlayBefore = platform::ui::OverlayShapeCount(form.Widget());
  ShowInactiveCaret(form);
  ShowInactiveCaret(form);
  EXPECT_TRUE(InactiveCaretShown(form));
  EXPECT_EQ(platform::ui::OverlayShapeCount(form.Widget()), overlayBefore + 1) << "drawn once";
  HideInactiveCaret(form);
  HideInactiveCaret(form);
  EXPECT_FALSE(InactiveCaretShown(form));
  EXPECT_EQ(platform::ui::OverlayShapeCount(form.Widget()), overlayBefore);

  SelectRange(doc, TextPosAt(0, 2), TextPosAt(0, 7), sfReplace);
  ShowInactiveCaret(form);
  EXPECT_FALSE(InactiveCaretShown(form)) << "a selection shows itself";
}

// Destroying the documents detaches the window but does not delete it at once. Events that arrive
// in between must be ignored, because there is no document left for them to act on.
TEST_F(DocFormTest, AWindowWhoseDocumentIsGoneIgnoresEventsAndIsFreedAfterThem) {
  TDoc& doc = NewDoc(3);
  QPointer<QWidget> window = Form(doc).Widget();
  docs.clear();
  ASSERT_TRUE(window);
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(window, &wheel);
  window->resize(200, 200);
  window->repaint();
  EXPECT_TRUE(commands.empty());
  // Deferred deletion normally waits for control to return to the event loop. Sending the posted
  // deletions by hand makes the moment exact, so the window can be checked before and after.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

// A command run from the window's own event may close its document (a file opened in place of
// the untouched start document, a context menu's Close): the handler ends on a detached form, the window
// ignores whatever comes next and is freed after it.
TEST_F(DocFormTest, ADocumentClosedDuringItsWindowsEventEndsThatEventAndIgnoresTheRest) {
  // Closes the documents for 'O' only and reports only that key as handled.
  DocFormHooks().processHotKey = [this](uint8_t, int virtualKey) {
    if (virtualKey == 'O') docs.clear();
    return virtualKey == 'O';
  };
  // Returning null after closing means there is no menu to open, so the form has to notice that
  // its document is gone before it goes on.
  DocFormHooks().popupMenu = [this](std::string_view) -> QMenu* {
    docs.clear();
    return nullptr;
  };
  // Records the id before closing, so the list shows that the command did run.
  DocFormHooks().executeCommand = [this](int32_t id) {
    commands.push_back(id);
    docs.clear();
  };
  // One way to trigger a close from inside the window's own event, with the name used in failure
  // traces.
  struct TCase {
    const char* what;
    std::function<void(QWidget*)> closingEvent;
  };
  const TCase cases[] = {
      {"Ctrl+O", [](QWidget* w) { QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier); }},
      {"Shift+F10", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier); }},
      {"the menu key's context menu event",
       [](QWidget* w) {
         QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
         QApplication::sendEvent(w, &menu);
       }},
      {"Ctrl+wheel", [](QWidget* w) {
         QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(w, &wheel);
       }},
  };
  // Each case needs a document of its own, because its event destroys all that exist. The hooks
  // stay installed, so any later event that still got through would be seen in commands.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDoc& doc = NewDoc(2);
    QPointer<QWidget> window = Form(doc).Widget();
    window->setFocus();
    uitest::RunEventLoop(5);
    c.closingEvent(window);
    ASSERT_TRUE(docs.empty()) << "the event closed the document";
    ASSERT_TRUE(window) << "the window outlives its own event";

    // Everything a user may still send its way does nothing.
    commands.clear();
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClicks(window, QStringLiteral("ab"));
    QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseMove(window, QPoint(60, 60));
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
    // Text from an input method arrives as a commit string and not as key events, so it is tried
    // separately.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("x"));
    QApplication::sendEvent(window, &typed);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(window, &menu);
    // Closing the detached window must not start another round of closing the document.
    window->close();
    window->resize(300, 200);
    window->repaint();
    EXPECT_TRUE(commands.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
  }
}

// The close question's box runs the event loop, where something else may close the document
// (a file handed over in its place): the answer then saves and closes nothing.
TEST_F(DocFormTest, ADocumentClosedWhileItsCloseQuestionIsOpenIsNeitherSavedNorClosedAgain) {
  // Answers the close question with "Yes", but destroys the documents first, as if something else
  // had closed them while the box was open.
  class TClosingMeanwhile : public platform::TPromptHandler {
   public:
    explicit TClosingMeanwhile(std::vector<std::unique_ptr<TDoc>>& docs) : m_docs(docs) {}
    platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>&) override {
      m_docs.clear();
      platform::TPromptAnswer yes;
      // The answer is an index into the offered choices, so the position of "Yes" is looked up: in
      // a list of No, Yes it would be 1.
      yes.choice = static_cast<int>(std::find(prompt.choices.begin(), prompt.choices.end(), "Yes") - prompt.choices.begin());
      return yes;
    }

   private:
    std::vector<std::unique_ptr<TDoc>>& m_docs;
  };
  int closings = 0;
  DocFormHooks().closeDocument = [&](TDoc&) { ++closings; };
  TDoc& doc = NewDoc(1);
  const std::filesystem::path saved = testsupport::TempDir() / "closed-meanwhile.rtf";
  // Removes a file left by an earlier run; otherwise the check that nothing was saved could fail
  // for the wrong reason.
  std::filesystem::remove(saved);
  doc.fileName = saved;
  doc.SetModified(true);
  QPointer<QWidget> window = Form(doc).Widget();
  TClosingMeanwhile closing(docs);
  // The handler is a local object, so the previous one is put back before it goes out of scope.
  platform::TPromptHandler* previous = platform::SetPromptHandler(&closing);
  window->close();
  platform::SetPromptHandler(previous);
  // With closeDocument replaced by a counter, only the handler empties docs, so this also proves
  // that the question was asked.
  EXPECT_TRUE(docs.empty());
  EXPECT_EQ(closings, 0);
  EXPECT_FALSE(std::filesystem::exists(saved));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

// Whether the user is asked depends on the modified flag and on which operations the history
// holds. Headers and footers, locks and fast navigation alone do not count as changes worth a
// question, while typing does.
TEST_F(DocFormTest, CloseAsksOnlyForRealChangesAndKeepsTheWindowUnlessSaved) {
  struct Case {
    const char* what;
    std::vector<uint8_t> operations;  // done after the last save
    bool modified;
    const char* answer;  // none: no question
    bool closes;
  };
  const Case cases[] = {
      {"unmodified", {}, false, nullptr, true},
      {"only a header and footer", {unHeaderFooter}, true, nullptr, true},
      {"only a lock", {unLockSelection}, true, nullptr, true},
      {"only fast navigation", {unFastNavigation}, true, nullptr, true},
      {"typing, then cancel", {unTextInput}, true, "Cancel", false},
      {"typing, then no", {unTextInput}, true, "No", true},
      {"two operations, yes with a failing save", {unTextInput, unFastNavigation}, true, "Yes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDoc& doc = NewDoc(1);
    // The folder does not exist, so answering "Yes" makes the save fail and the window must stay.
    // "No" closes without trying to save.
    doc.fileName = testsupport::TempDir() / "missing-folder" / "Letter.rtf";
    for (uint8_t name : c.operations) {
      TUndoHistory& history = doc.History();
      // Builds a committed operation that has a name but changes no text, since the close decision
      // looks at the names.
      std::unique_ptr<TOperation> op = history.BeginOperation(name);
      Perform(std::make_unique<TNothing>(doc));
      history.PopOperation();
      history.CommitOperation(std::move(op));
    }
    // Set after the operations, so the case's value decides whatever committing them did to the
    // flag.
    doc.SetModified(c.modified);
    platform::TScriptedPrompts prompts;
    if (c.answer) prompts.PushChoice(c.answer);
    QPointer<QWidget> window = Form(doc).Widget();
    // A case that keeps its window also keeps its document, so later cases start with more than
    // one. The count is compared before and after for that reason.
    const size_t before = docs.size();
    window->close();
    // A question must have been asked exactly when the case supplies an answer.
    ASSERT_EQ(prompts.Asked().empty(), c.answer == nullptr);
    if (c.answer) {
      EXPECT_EQ(prompts.Asked()[0].text, "Document \"Letter.rtf\" has been modified. Save changes?");
    }
    EXPECT_EQ(docs.size(), c.closes ? before - 1 : before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(static_cast<bool>(window), !c.closes);
  }
}

// The last entry in active must follow the child that is in front, and become null once no child
// is left.
TEST_F(DocFormTest, ActivationFollowsTheActiveChildAndEndsWithNone) {
  TDoc& first = NewDoc(1);
  TDoc& second = NewDoc(1);
  ASSERT_FALSE(active.empty());
  EXPECT_EQ(active.back(), &second);
  area->Activate(Form(first).Widget());
  uitest::RunEventLoop(5);
  EXPECT_EQ(active.back(), &first);
  docs.clear();
  uitest::RunEventLoop(10);
  EXPECT_EQ(active.back(), nullptr);
}

// A context menu opened from the keyboard has no pointer position, so it opens at the caret and
// must leave the caret's line readable.
TEST_F(DocFormTest, ShiftF10OpensTheContextMenuAtTheCaretClearOfItsLine) {
  TDoc& doc = NewDoc(1);
  TDocForm& form = Form(doc);
  form.Widget()->setFocus();
  uitest::RunEventLoop(5);
  const TCaretMetrics& metrics = doc.caretState.metrics;
  // The caret's position is kept in document pixels; it is turned into window pixels here, and
  // into screen pixels below to compare it with the menu's geometry.
  const platform::TPoint caret = form.DocumentToWindow({doc.caretState.x + metrics.xOffset, doc.caretState.y});
  const QPoint lineTop = form.Widget()->mapToGlobal(QPoint(0, caret.y));
  QRect shown;
  // Registered before the key press, because the menu is open only while the key event is being
  // handled.
  OnNextMenu([&](QMenu& menu) { shown = menu.geometry(); });
  QTest::keyClick(form.Widget(), Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_FALSE(shown.isEmpty());
  // The menu may lie below or above the line: with the line's top at 100 and a height of 20, its
  // top must be at least 120 or its bottom below 100.
  EXPECT_TRUE(shown.top() >= lineTop.y() + metrics.height || shown.bottom() < lineTop.y())
      << "the menu covers the caret's line";
  EXPECT_GE(shown.left(), form.Widget()->mapToGlobal(QPoint(caret.x, 0)).x());
  EXPECT_TRUE(SamePos(form.ContextPos, doc.caret));
  // The flag and the exclusion rectangle apply only while the menu is open; left behind, they
  // would affect the next mouse hit test or menu.
  EXPECT_FALSE(form.Flags & TDocForm::kKeyboardContextMenu);
  EXPECT_EQ(form.MenuExclusion, nullptr);
}

// The hint appears when the thumb is pressed, names the page closest to the middle of the view,
// and goes when the thumb is released.
TEST_F(DocFormTest, ThePageHintNamesThePageNearestToTheViewsMiddle) {
  TDoc& doc = NewDoc(6);
  TDocForm& form = Form(doc);
  area->SetNormalPlacement(form.Widget(), {0, 0, 500, 300});  // one page a row, the first in the middle
  uitest::RunEventLoop(10);
  TScrollBarEx& bar = *form.VScrollBar;
  bar.MousePress({bar.PartRect(TScrollBarEx::Thumb).left + 1, bar.PartRect(TScrollBarEx::Thumb).top + 1});
  EXPECT_TRUE(form.Flags & TDocForm::kPageHintShown);
  EXPECT_EQ(form.PageHintText(), u"Page 1");
  const TRect third = doc.Pages()[2]->pixelRect;
  // Scrolls so that the third page's middle is the view's middle: for a page from 2000 to 2400 and
  // a view 300 high, 2200 - 150 = 2050.
  bar.SetPosition((third.top + third.bottom) / 2 - form.DocArea.height / 2);
  form.ShowPageHint();
  EXPECT_EQ(form.PageHintText(), u"Page 3");
  bar.MouseRelease({0, 0});
  EXPECT_FALSE(form.Flags & TDocForm::kPageHintShown);
}

// Compares pixels on both sides of the page's left edge, which shows that the painting and the
// coordinate mapping agree.
TEST_F(DocFormTest, PaintingShowsWhatTheDocumentPaints) {
  TDoc& doc = NewDoc(2);
  TDocForm& form = Form(doc);
  form.Widget()->repaint();
  const QImage shown = uitest::ShownPixels(form.Widget());
  // The widget may not start at its top-level window's corner, so its offset is added to each
  // point looked up in the picture.
  const QPoint origin = form.Widget()->mapTo(form.Widget()->window(), QPoint(0, 0));
  const TRect page = doc.Pages()[0]->pixelRect;
  const platform::TPoint inside = form.DocumentToWindow({page.left + 5, page.top + 5});
  const platform::TPoint outside = form.DocumentToWindow({page.left - 5, page.top + 5});
  EXPECT_EQ(uitest::PixelColor(shown, origin.x() + inside.x, origin.y() + inside.y), 0xFFFFFFu) << "the page";
  EXPECT_NE(uitest::PixelColor(shown, origin.x() + outside.x, origin.y() + outside.y), 0xFFFFFFu) << "the desk";
}

}  // namespace

namespace {

// The hint lists the headings above the view's position, one line for each level, even when a
// heading stands on an earlier page.
TEST_F(DocFormTest, ThePageHintShowsTheHeadingPathThatGovernsTheView) {
  // Page 1: "Chapter" (level 0) and text; page 2: "Section" (level 1) and text.
  auto par = [](const char16_t* text, bool pageBreak) {
    TContentBuilder content;
    content.Text(text);
    if (pageBreak) content.Token(ttSpecialChar, scPageBreak);
    return TParDescription{content.Mark()};
  };
  // Created without being shown, so the outline levels are set before the first layout.
  TDoc& doc = NewDoc({par(u"Chapter", false), par(u"Body one", true), par(u"Section", false), par(u"Body two", false)}, false);
  SetParProp(doc.Par(0).Format(), ppOutlineLevel, 0);
  SetParProp(doc.Par(2).Format(), ppOutlineLevel, 1);
  ShowDocForm(doc);
  uitest::RunEventLoop(5);
  Paginate(doc, 0, INT_MAX);
  doc.View().SetZoom(100);
  TDocForm& form = Form(doc);
  area->SetNormalPlacement(form.Widget(), {0, 0, 500, 300});
  uitest::RunEventLoop(10);
  // The positions below use the second page, so the page break must have produced exactly two.
  ASSERT_EQ(doc.Pages().size(), 2u);
  const platform::TRect second = doc.Pages()[1]->pixelRect;
  form.VScrollBar->SetPosition(second.top);
  form.ShowPageHint();
  // "Chapter" stands on page 1 but still governs page 2, so it comes before "Section", which is
  // indented as the lower level.
  EXPECT_EQ(form.PageHintText(), u"Page 2\nChapter\n       Section");
  form.HidePageHint();
}

}  // namespace
