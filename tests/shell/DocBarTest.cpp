// The document bar in the real main window, worked with the mouse as a user does: clicks that
// activate and select, drags that reorder or close, the close button under the mouse, the edge
// that sets the rows, scroll buttons, red captions of changed documents, and something dragged
// from another program over a button.

#include <QDragEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "commands/Command.h"
#include "commands/DynamicMenus.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarButton.h"
#include "platform/TickClock.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"
#include "shell/CommandSeams.h"
#include "shell/DocBar.h"
#include "shell/DocDispatcher.h"
#include "shell/DocumentSelection.h"
#include "shell/InterfaceRefresh.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

// Each test starts from the same bar settings, and a test that needs another layout changes
// ViewOptions() and then refreshes or shows the window. The mouse helpers work out their points
// from the button rectangles at the moment of the call, so a change to the documents or the layout
// must be followed by Refresh() before the next click or drag.
class DocBarTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    InstallCommandSeams();
    // The second number is the side, 1 for the top and 3 for the left. The third is the row count,
    // which the edge drags change and the tests read back as documentBar[2].
    ViewOptions().documentBar = {1, 1, 1};  // shown, at the top, one row
    // Bit 0x100 hides the bar while a single document is open, so the one test about that sets it
    // again. Bit 0x800, the list layout, is not among the bits cleared here.
    ViewOptions().flags &= ~(0x100u | 0x400u | 0x80u | 0x8000u);
    // The selection is reached through a free function and is not part of the fixture, so it is
    // cleared at both ends of a test. Otherwise one test's Ctrl clicks could show up in the next.
    DocumentSelection().Clear();
  }
  // The hover test installs a tick source that captures the test object, so the source has to be
  // replaced before that object is destroyed. The hooks and the menu source go while the base
  // fixture is still set up, which is why its TearDown comes last.
  void TearDown() override {
    DocumentSelection().Clear();
    platform::SetTickSource({});
    SetCommandHooks(nullptr);
    SetWindowCommandHooks(nullptr);
    SetDynamicMenuSource(nullptr);
    TMainWindowFixture::TearDown();
  }

  TDocBar& Bar() { return form->DocBar(); }
  // The bar's options go back as they were for the tests that follow.
  testsupport::TScopedOptions<TViewOptions> view{ViewOptions()};
  // Runs the interface update by hand and then gives the event loop a short turn for posted work.
  // Without it a test could read the buttons and sizes from before its last change.
  void Refresh() {
    UpdateUserInterface();
    uitest::RunEventLoop(20);
  }
  QPoint Centre(int index) { return CentreOf(Bar(), index); }
  // The button must be in view. One that is scrolled out has an empty rectangle, and the centre of
  // that is no place on the button.
  void Click(int index, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseClick(&Bar(), Qt::LeftButton, keys, Centre(index));
    Refresh();
  }
  // Presses on the button, moves in steps to the point and releases there.
  void Drag(int index, QPoint to) { Drag(Bar(), index, Bar(), to); }
  // The same from a button of `from` to a point in the pixels of `over`, the bar under the mouse
  // at the end; the pressed bar gets every move and the release, as the mouse is held.
  void Drag(TDocBar& from, int index, TDocBar& over, QPoint to) {
    PressAndMove(from, index, over, to);
    // The point goes from the pixels of `over` to the screen and from there into those of `from`.
    // It may come out negative or larger than the pressed bar, which is what a real release
    // outside a widget looks like.
    QTest::mouseRelease(&from, Qt::LeftButton, Qt::NoModifier, from.mapFromGlobal(over.mapToGlobal(to)));
    Refresh();
  }
  // Leaves the mouse button down, so a test can look at the drag marker or press Esc in the middle
  // of a drag. The caller has to send the release itself.
  void PressAndMove(TDocBar& from, int index, TDocBar& over, QPoint to) {
    const QPoint start = CentreOf(from, index);
    const QPoint end = from.mapFromGlobal(over.mapToGlobal(to));
    QTest::mousePress(&from, Qt::LeftButton, Qt::NoModifier, start);
    // Multiplying before dividing makes the last step land exactly on the end point: from x 40 to
    // x 240 the moves go to 90, 140, 190 and 240. The steps between make it a drag that passes
    // over the bar instead of one jump.
    for (int step = 1; step <= 4; ++step) {
      const QPoint p = start + (end - start) * step / 4;
      // A move has no button that caused it, hence NoButton, but the left one is given as held.
      // That is what tells a drag from a plain hover. sendEvent delivers at once, so the bar's
      // state can be read straight after.
      QMouseEvent move(QEvent::MouseMove, p, from.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&from, &move);
    }
  }
  static QPoint CentreOf(const TDocBar& bar, int index) {
    const platform::TRect r = bar.ButtonRect(index);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Just right of the button's left edge: the place before it.
  static QPoint BeforeButton(const TDocBar& bar, int index) {
    const platform::TRect r = bar.ButtonRect(index);
    return {r.left + 3, (r.top + r.bottom) / 2};
  }
  // The documents the main menu's window list names, in its order (the File menu's recent
  // documents left out).
  std::vector<std::string> WindowMenuDocuments() {
    std::vector<std::string> names;
    // A std::function, because a lambda held in `auto` could not call itself for the submenus. It
    // captures itself by reference and so must not outlive this method.
    const std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
      for (QAction* action : actions) {
        if (action->menu()) walk(action->menu()->actions());
        for (const char* name : {"a.rtf", "b.rtf", "c.rtf"})
          if (action->text().contains(QString::fromLatin1(name))) names.emplace_back(name);
      }
    };
    // The File menu is recognised by its exact caption, mnemonic included. If that caption
    // changed, the recent documents would be counted too and names would appear twice.
    for (QAction* top : form->MenuBar()->actions())
      if (top->menu() != nullptr && top->text() != QStringLiteral("&File")) walk(top->menu()->actions());
    return names;
  }
  // The names are opened in alphabetical order, so the sort test can expect `docs` itself as the
  // sorted order. The last one opened, c.rtf, is the active document afterwards.
  std::vector<TDoc*> Open3() {
    std::vector<TDoc*> docs;
    for (const char* name : {"a.rtf", "b.rtf", "c.rtf"}) docs.push_back(&Open(name));
    Refresh();
    return docs;
  }
};

TEST_F(DocBarTest, WithOnlyWithSeveralOneDocumentHidesTheBarAndASecondShowsIt) {
  ViewOptions().flags |= 0x100;
  ShowWindow();
  Open("a.rtf");
  Refresh();
  EXPECT_FALSE(Bar().isVisible()) << "one document";
  Open("b.rtf");
  Refresh();
  ASSERT_TRUE(Bar().isVisible());
  ASSERT_EQ(Bar().ButtonCount(), 2);
  EXPECT_EQ(Bar().Button(0).displayName, u"a") << "without the extension";
  EXPECT_EQ(Bar().height(), DocBarThickness(1));
  // A button that is out of view keeps its entry but has an empty rectangle, so the count alone
  // would not show that the second button got a place.
  EXPECT_FALSE(Bar().ButtonRect(1).IsEmpty());
}

TEST_F(DocBarTest, ClicksActivateAndShiftAndCtrlClicksSelect) {
  ShowWindow();
  const std::vector<TDoc*> docs = Open3();
  ASSERT_EQ(Bar().ButtonCount(), 3);
  Click(0);
  EXPECT_EQ(ActiveDocument(), docs[0]);
  EXPECT_TRUE(form->SelectedDocuments().empty()) << "a plain click selects nothing";

  Click(2, Qt::ControlModifier);
  EXPECT_EQ(ActiveDocument(), docs[2]);
  // Documents() gives the selection in the order of the list passed in, here the open order. The
  // Ctrl click found nothing selected, so it took in the active a.rtf before the clicked c.rtf.
  EXPECT_EQ(DocumentSelection().Documents(DispatchedDocuments()), (std::vector<TDoc*>{docs[0], docs[2]}))
      << "the active one joins first";
  Click(0, Qt::ControlModifier);
  EXPECT_EQ(DocumentSelection().Documents(DispatchedDocuments()), (std::vector<TDoc*>{docs[2]})) << "a second Ctrl click removes";

  // The Ctrl clicks left c.rtf selected. With that cleared and a.rtf active, the Shift click has
  // only the active document to start its range from, and 0 to 2 covers all three.
  DocumentSelection().Clear();
  Click(0);
  Click(2, Qt::ShiftModifier);
  EXPECT_EQ(DocumentSelection().Documents(DispatchedDocuments()), docs) << "from the active one to the clicked one";
  // Unlike Documents(), this list does not follow the open order: c.rtf is the last one opened,
  // yet it comes first because the Shift click made it active.
  EXPECT_EQ(form->SelectedDocuments().front(), docs[2]) << "the active one first";
}

TEST_F(DocBarTest, DragsReorderOrChangeNothingAndSortedButtonsStay) {
  ShowWindow();
  const std::vector<TDoc*> docs = Open3();
  const platform::TRect second = Bar().ButtonRect(1);

  // The point is in the left part of button 1, so the drop goes before place 1. Button 0 leaves a
  // place in front of that, which makes it place 0, where it already was.
  Drag(0, {second.left + 5, (second.top + second.bottom) / 2});
  EXPECT_EQ(DispatchedDocuments(), docs) << "onto its own place or the next: nothing moves";

  const platform::TRect third = Bar().ButtonRect(2);
  // Near the right edge of the last button the drop goes behind it, to place 3. Less the place
  // that a.rtf leaves, that is 2, so a, b, c becomes b, c, a.
  Drag(0, {third.right - 5, (third.top + third.bottom) / 2});
  EXPECT_EQ(DispatchedDocuments(), (std::vector<TDoc*>{docs[1], docs[2], docs[0]}));
  EXPECT_EQ(Bar().Button(2).doc, docs[0]) << "the button moves with it";
  EXPECT_EQ(WindowMenuDocuments(), (std::vector<std::string>{"b.rtf", "c.rtf", "a.rtf"})) << "the window menu follows";

  ExecuteCommand(6132);  // Sort Buttons
  Refresh();
  EXPECT_EQ(DispatchedDocuments(), docs) << "sorted by name";
  // This is the drag that moved a.rtf to the end before, so only the sorting can be what stops it
  // now.
  Drag(0, {third.right - 5, (third.top + third.bottom) / 2});
  EXPECT_EQ(DispatchedDocuments(), docs) << "sorted buttons cannot be moved";
}

TEST_F(DocBarTest, ADragFarOffClosesTheDocumentAfterItsSaveQuestion) {
  ShowWindow();
  const std::vector<TDoc*> docs = Open3();
  Click(1);
  QTest::keyClicks(DocFormOf(*docs[1])->Widget(), "xy");
  ASSERT_TRUE(docs[1]->IsModified());
  // The answer has to be queued before the drag, because the save question comes up before Drag
  // returns. "No" drops the typed text and lets the document close.
  prompts.PushChoice("No");
  // The x stays at the button's centre and only the distance below the bar grows, so the result
  // depends on how far off the release is and not on a place along the bar.
  Drag(1, {Centre(1).x(), Bar().height() + 200});
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(DispatchedDocuments(), (std::vector<TDoc*>{docs[0], docs[2]}));
  EXPECT_EQ(Bar().ButtonCount(), 2) << "its button goes at once";
}

TEST_F(DocBarTest, TheButtonUnderTheMouseShowsTheCloseButtonWhichClosesItsDocument) {
  ShowWindow();
  const std::vector<TDoc*> docs = Open3();
  QTest::mouseMove(&Bar(), Centre(0));
  EXPECT_EQ(Bar().CloseButtonOwner(), 0);
  EXPECT_TRUE(Bar().CloseButton().isVisible());
  QTest::mouseMove(&Bar(), Centre(1));
  EXPECT_EQ(Bar().CloseButtonOwner(), 1) << "it follows the mouse";

  // The close button is a widget of its own, so the point is in its pixels and not the bar's. The
  // mouse move before is needed, as it puts the close button on button 1. The active document is
  // c.rtf, the last one opened, so closing b.rtf shows which one the click is meant for.
  QTest::mouseClick(&Bar().CloseButton(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  Refresh();
  EXPECT_EQ(DispatchedDocuments(), (std::vector<TDoc*>{docs[0], docs[2]})) << "not the active one, but its own";
}

TEST_F(DocBarTest, DraggingTheInnerEdgeSetsOneToFiveRows) {
  ShowWindow();
  Open3();
  // For a bar at the top the inner edge is its last pixel row. A press there takes hold of the
  // edge and not of a button.
  const int edge = Bar().height() - 1;
  QTest::mousePress(&Bar(), Qt::LeftButton, Qt::NoModifier, {50, edge});
  // Each move writes the row count at once, before any release. A y of 400 is far more than the
  // bar may take and is held at 5, and a y of 5 still leaves one row.
  for (const auto& [y, rows] : std::vector<std::pair<int, int>>{{82, 3}, {400, 5}, {5, 1}}) {
    QMouseEvent move(QEvent::MouseMove, QPoint(50, y), Bar().mapToGlobal(QPoint(50, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&Bar(), &move);
    EXPECT_EQ(ViewOptions().documentBar[2], rows) << y;
  }
  QTest::mouseRelease(&Bar(), Qt::LeftButton, Qt::NoModifier, {50, 5});
  Refresh();
  // The drag changed the stored row count, and the height is checked only after the refresh has
  // laid the bar out from it.
  EXPECT_EQ(Bar().height(), DocBarThickness(1));
}

TEST_F(DocBarTest, ASideListIsWidenedByItsEdgeAndUprightButtonsSnapToRows) {
  ViewOptions().documentBar = {1, 3, 1};  // at the left
  ViewOptions().flags |= 0x800;           // as a list
  // Zero means that no width has been stored yet. The bar then shows at 120, twice the least width
  // of 60, and the option gets a value only from a drag of the edge.
  ViewOptions().documentBarWidth = 0;
  ShowWindow();
  Open3();
  ASSERT_EQ(Bar().width(), 120) << "twice the least width until one is stored";
  // The list starts 2 pixels down and each button takes 26, so the third one begins at 2 + 52 =
  // 54.
  EXPECT_EQ(Bar().ButtonRect(2).top, 2 + 2 * 26) << "one button under the other";
  // Presses on the edge at `from`, moves through the points of `to` and releases at the last of
  // them, so `to` must not be empty. The y of 200 plays no part in the width.
  const auto dragEdge = [&](int from, std::vector<int> to) {
    QTest::mousePress(&Bar(), Qt::LeftButton, Qt::NoModifier, {from, 200});
    for (int x : to) {
      QMouseEvent move(QEvent::MouseMove, QPoint(x, 200), Bar().mapToGlobal(QPoint(x, 200)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(&Bar(), &move);
    }
    QTest::mouseRelease(&Bar(), Qt::LeftButton, Qt::NoModifier, {to.back(), 200});
    Refresh();
  };
  // The bar is 120 wide, so its edge is pixel 119. With the edge at pixel 199 the bar covers 0 to
  // 199, which gives the stored width of 200.
  dragEdge(119, {199});
  EXPECT_EQ(ViewOptions().documentBarWidth, 200);
  EXPECT_EQ(Bar().width(), 200);
  // The edge at pixel 10 would leave a bar of 11 pixels, which is raised to 60.
  dragEdge(199, {10});
  EXPECT_EQ(ViewOptions().documentBarWidth, 60) << "never narrower than the least width";

  ViewOptions().flags &= ~0x800u;  // upright buttons
  Refresh();
  ASSERT_EQ(Bar().width(), DocBarThickness(1));
  // With upright buttons the edge changes the row count in documentBar[2] and not
  // documentBarWidth, so the bar ends at the thickness of two rows and not at the pixel where the
  // mouse stopped.
  dragEdge(Bar().width() - 1, {80});
  EXPECT_EQ(ViewOptions().documentBar[2], 2) << "the width snaps to whole rows";
  EXPECT_EQ(Bar().width(), DocBarThickness(2));
}

TEST_F(DocBarTest, MoreDocumentsThanFitGetScrollButtonsThatMoveAPageLessOne) {
  ShowWindow();
  // Narrow enough that eight buttons do not fit in one row, which is what brings up the scroll
  // buttons.
  form->Window()->resize(500, 500);
  for (int i = 0; i < 8; ++i) Open("doc" + std::to_string(i) + ".rtf");
  Refresh();
  ASSERT_TRUE(Bar().Arrangement().scrollShown);
  const int visible = Bar().Arrangement().visible;
  ASSERT_GT(visible, 1);
  // One button of the old page stays in view after a scroll. At least two must fit, as asserted
  // above, or the step would be 0 and a click would move nothing.
  const int step = visible - 1;
  const int first = Bar().Arrangement().first;
  EXPECT_EQ(first, 8 - visible) << "the last opened was brought into view";
  EXPECT_FALSE(Bar().ScrollButton(+1).IsItemEnabled());
  QTest::mouseClick(&Bar().ScrollButton(-1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(Bar().Arrangement().first, std::max(0, first - step));
  EXPECT_TRUE(Bar().ScrollButton(+1).IsItemEnabled());
  // With three buttons in view the first one shown goes 5, 3, 1, 0 over the three clicks, the last
  // step being held at the start. The window must have room for at least three buttons: with two
  // the clicks would go 6, 5, 4, 3 and not reach 0.
  QTest::mouseClick(&Bar().ScrollButton(-1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseClick(&Bar().ScrollButton(-1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(Bar().Arrangement().first, 0);
  EXPECT_FALSE(Bar().ScrollButton(-1).IsItemEnabled());
  QTest::mouseClick(&Bar().ScrollButton(+1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // The step forward is limited by the last page. With three in view this is min(2, 5) = 2, with
  // five it is min(4, 3) = 3.
  EXPECT_EQ(Bar().Arrangement().first, std::min(step, 8 - visible)) << "a page less one";
}

TEST_F(DocBarTest, ThirtyDocumentsAcrossTheTopAreEachReachedByTheScrollButtons) {
  ShowWindow();
  std::vector<TDoc*> docs;
  for (int i = 0; i < 30; ++i) docs.push_back(&Open("doc" + std::to_string(i) + ".rtf"));
  Refresh();
  ASSERT_TRUE(Bar().Arrangement().scrollShown);
  ASSERT_LT(Bar().Arrangement().visible, 30);
  // Opening the documents scrolled the bar to the last one, so it is first taken back to the
  // start. The button turns itself off there, and that ends the loop.
  while (Bar().ScrollButton(-1).IsItemEnabled())
    QTest::mouseClick(&Bar().ScrollButton(-1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // Page by page to the end: every document's button shows, and a click on it activates it.
  std::vector<bool> reached(docs.size(), false);
  // A click moves by at least one button as long as two are in view, so thirty rounds are enough
  // for thirty documents. The bound also keeps a scroll button that never turns off from hanging
  // the test.
  for (int pages = 0; pages < 30; ++pages) {
    for (int i = 0; i < Bar().ButtonCount(); ++i) {
      if (Bar().ButtonRect(i).IsEmpty()) continue;
      // Looked up by document and not by index, so the check does not depend on the order in which
      // the bar keeps its buttons.
      const auto at = std::find(docs.begin(), docs.end(), Bar().Button(i).doc);
      ASSERT_NE(at, docs.end());
      reached[static_cast<size_t>(at - docs.begin())] = true;
    }
    // Tested after the buttons of this page were noted, so the last page is counted before the
    // loop ends.
    if (!Bar().ScrollButton(+1).IsItemEnabled()) break;
    QTest::mouseClick(&Bar().ScrollButton(+1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  }
  EXPECT_EQ(std::count(reached.begin(), reached.end(), true), 30);
  const int shown = Bar().Arrangement().first;
  Click(shown);
  EXPECT_EQ(ActiveDocument(), Bar().Button(shown).doc);
}

TEST_F(DocBarTest, ThirtyDocumentsInTheToolBandOverflowIntoItsExtensionAndMoreListsThemAll) {
  ShowWindow();
  std::vector<TDoc*> docs;
  for (int i = 0; i < 30; ++i) docs.push_back(&Open("doc" + std::to_string(i) + ".rtf"));
  ExecuteCommand(6120);  // Document Bar Position: Embedded in Toolbars
  Refresh();
  ASSERT_EQ(Bar().Side(), TDocBarSide::Band);
  ASSERT_TRUE(Bar().isVisible());
  const int onBar = Bar().Arrangement().visible;
  ASSERT_GT(onBar, 0);
  ASSERT_LT(onBar, 30);
  EXPECT_FALSE(Bar().Arrangement().scrollShown) << "the tool band's bar has no scroll buttons";
  TDocBar* overflow = Bar().OverflowBar();
  ASSERT_NE(overflow, nullptr);
  EXPECT_TRUE(overflow->IsOverflowBar());
  const TDocBarArrangement& rest = overflow->Arrangement();
  // Both bars number their buttons by the whole open list, so the overflow bar's first index is
  // simply the count on the main bar and not 0.
  EXPECT_EQ(rest.first, onBar) << "the overflow bar goes on where the bar ends";
  ASSERT_GT(rest.visible, 0);
  for (int i = 0; i < 30; ++i) {
    // With 4 buttons on the bar and 20 on the overflow bar, 0 to 3 belong to the first, 4 to 23 to
    // the second and 24 to 29 to neither. An index must never show on both.
    const bool inBar = i < onBar, inOverflow = i >= onBar && i < onBar + rest.visible;
    EXPECT_EQ(!Bar().ButtonRect(i).IsEmpty(), inBar) << i;
    EXPECT_EQ(!overflow->ButtonRect(i).IsEmpty(), inOverflow) << i;
  }
  // Compares two truths: the rectangle is empty exactly when the two bars together show all 30
  // documents.
  EXPECT_EQ(overflow->MoreButtonRect().IsEmpty(), onBar + rest.visible == 30) << "More... exactly when some remain";

  // The extension window shows the overflow bar: a click there activates its document.
  auto* host = dynamic_cast<TCommandBar*>(Bar().parentWidget());
  ASSERT_NE(host, nullptr);
  host->ShowExtension();
  uitest::RunEventLoop(20);
  ASSERT_TRUE(overflow->isVisible());
  // Index onBar is the first button that did not fit on the main bar, so it must have a rectangle
  // here.
  const platform::TRect r = overflow->ButtonRect(onBar);
  QTest::mouseClick(overflow, Qt::LeftButton, Qt::NoModifier, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  Refresh();
  EXPECT_EQ(ActiveDocument(), docs[static_cast<size_t>(onBar)]);

  // More documents than the overflow bar has room for: "More..." below its rows lists every open
  // document, and the one chosen is activated.
  while (overflow->MoreButtonRect().IsEmpty() && docs.size() < 100) {
    // The name is built before the push, so the numbering goes on without a gap: doc30, doc31 and
    // so on. The loop stops at 100, the dispatcher's own limit on open documents, even if
    // "More..." has not appeared.
    docs.push_back(&Open("doc" + std::to_string(docs.size()) + ".rtf"));
    Refresh();
  }
  ASSERT_FALSE(overflow->MoreButtonRect().IsEmpty());
  // The loop ended with the first document that found no room, so exactly one has no button on
  // either bar.
  EXPECT_EQ(Bar().Arrangement().visible + overflow->Arrangement().visible + 1, static_cast<int>(docs.size()));
  host->ShowExtension();
  uitest::RunEventLoop(20);
  const std::string last = std::to_string(docs.size() - 1);
  // Queued before the click, because the list asks while the click is handled. The value is a
  // position in the list as text, counted from 0: with 31 documents "30" picks the last line.
  prompts.Push({.choice = 0, .optionChecked = false, .value = last});
  const platform::TRect more = overflow->MoreButtonRect();
  QTest::mouseClick(overflow, Qt::LeftButton, Qt::NoModifier, QPoint((more.left + more.right) / 2, (more.top + more.bottom) / 2));
  Refresh();
  ASSERT_FALSE(prompts.Asked().empty());
  EXPECT_EQ(prompts.Asked().back().caption, "Activate Window");
  // The lines are parted by line breaks with none after the last, so n documents give n - 1 of
  // them. That also lets the text after the last break be taken as the last line.
  EXPECT_EQ(static_cast<size_t>(std::count(prompts.Asked().back().text.begin(), prompts.Asked().back().text.end(), '\n')),
            docs.size() - 1)
      << "every open document is listed";
  const std::string& listed = prompts.Asked().back().text;
  ASSERT_NE(ActiveDocument(), nullptr);
  // Searched for within the line and not compared with it, as the line may hold more than the file
  // name.
  EXPECT_NE(listed.substr(listed.rfind('\n') + 1).find(ActiveDocument()->fileName.filename().string()), std::string::npos)
      << "the chosen document is active: " << listed.substr(listed.rfind('\n') + 1);
  host->HideExtension();
}

TEST_F(DocBarTest, InTheToolBandButtonsAreDraggedBetweenTheBarAndItsOverflowBar) {
  ShowWindow();
  std::vector<TDoc*> docs;
  for (int i = 0; i < 30; ++i) docs.push_back(&Open("doc" + std::to_string(i) + ".rtf"));
  ExecuteCommand(6120);  // Document Bar Position: Embedded in Toolbars
  Refresh();
  ASSERT_EQ(Bar().Side(), TDocBarSide::Band);
  auto* host = dynamic_cast<TCommandBar*>(Bar().parentWidget());
  ASSERT_NE(host, nullptr);
  TDocBar* overflow = Bar().OverflowBar();
  ASSERT_NE(overflow, nullptr);
  // Points on the overflow bar are turned into screen positions, which needs its window to be up.
  // Each part of the test therefore calls this before it drags.
  const auto showOverflow = [&] {
    host->ShowExtension();
    uitest::RunEventLoop(20);
    ASSERT_TRUE(overflow->isVisible());
  };
  const int onBar = Bar().Arrangement().visible;
  ASSERT_GE(onBar, 2);
  ASSERT_GE(overflow->Arrangement().visible, 3);
  // The third button on the overflow bar; the assertion above makes sure it is in view. With 4
  // buttons on the main bar this is index 6.
  const int target = onBar + 2;

  // From the bar onto the overflow bar: the marker shows where the mouse is, and the document goes
  // to that place in the open list (one less, as it leaves a place before it).
  showOverflow();
  // The drag is held here without a release, because the marker can only be seen while it is under
  // way. The pressed bar handles the events, yet the marker has to appear on the other one.
  PressAndMove(Bar(), 0, *overflow, BeforeButton(*overflow, target));
  EXPECT_FALSE(overflow->DragMarker().IsEmpty()) << "on the bar under the mouse";
  EXPECT_TRUE(Bar().DragMarker().IsEmpty());
  QTest::mouseRelease(&Bar(), Qt::LeftButton, Qt::NoModifier,
                      Bar().mapFromGlobal(overflow->mapToGlobal(BeforeButton(*overflow, target))));
  Refresh();
  std::vector<TDoc*> moved = docs;
  // With target 6 the documents 1 to 5 move up one place and document 0 lands at index 5, just
  // before the one it was dropped in front of.
  std::rotate(moved.begin(), moved.begin() + 1, moved.begin() + target);
  EXPECT_EQ(DispatchedDocuments(), moved);
  EXPECT_TRUE(overflow->DragMarker().IsEmpty()) << "gone with the drop";
  EXPECT_EQ(overflow->Button(target - 1).doc, docs[0]);
  EXPECT_FALSE(overflow->ButtonRect(target - 1).IsEmpty()) << "its button now on the overflow bar";
  EXPECT_EQ(Bar().Button(0).doc, docs[1]);

  // And back, from the overflow bar to the front of the bar.
  showOverflow();
  // Moving towards the front leaves no gap before the target, so place 0 stays 0 and nothing is
  // taken off. The open list is then back in its first order.
  PressAndMove(*overflow, target - 1, Bar(), BeforeButton(Bar(), 0));
  EXPECT_FALSE(Bar().DragMarker().IsEmpty());
  EXPECT_TRUE(overflow->DragMarker().IsEmpty());
  QTest::mouseRelease(overflow, Qt::LeftButton, Qt::NoModifier,
                      overflow->mapFromGlobal(Bar().mapToGlobal(BeforeButton(Bar(), 0))));
  Refresh();
  EXPECT_EQ(DispatchedDocuments(), docs);
  EXPECT_EQ(Bar().Button(0).doc, docs[0]);

  // Esc during the drag cancels it: the marker goes and the release moves nothing.
  showOverflow();
  const QPoint onOverflow = BeforeButton(*overflow, target);
  PressAndMove(Bar(), 0, *overflow, onOverflow);
  ASSERT_FALSE(overflow->DragMarker().IsEmpty());
  // The key goes to the bar where the mouse was pressed, as that one runs the drag, though the
  // marker is on the other.
  QTest::keyClick(&Bar(), Qt::Key_Escape);
  EXPECT_TRUE(overflow->DragMarker().IsEmpty());
  // The mouse button is still down after Esc and has to come up some time. That late release must
  // not count as a drop.
  QTest::mouseRelease(&Bar(), Qt::LeftButton, Qt::NoModifier, Bar().mapFromGlobal(overflow->mapToGlobal(onOverflow)));
  Refresh();
  EXPECT_EQ(DispatchedDocuments(), docs);

  // Dropped just below the overflow bar, far from the bar itself: near enough to close nothing.
  const int drag = platform::ui::DragDistance();
  showOverflow();
  // Only the drag distance below the overflow bar, while the main bar where the press was is much
  // further away. The document stays open only if the distance to the nearer of the two bars
  // counts.
  Drag(Bar(), 1, *overflow, {overflow->width() / 2, overflow->height() + drag});
  EXPECT_EQ(DispatchedDocuments(), docs) << "still open, in their places";
  showOverflow();
  // The same beyond the right edge, now with the drag begun on the overflow bar by its first
  // button.
  Drag(*overflow, onBar, *overflow, {overflow->width() + drag, overflow->height() / 2});
  EXPECT_EQ(DispatchedDocuments(), docs);

  // Far off both bars the document closes, as ever.
  showOverflow();
  // At 200 pixels the release is beyond the reach of either bar. The document is unchanged, so no
  // save question has to be answered first.
  Drag(Bar(), 1, *overflow, {overflow->width() / 2, overflow->height() + 200});
  EXPECT_EQ(DispatchedDocuments().size(), 29u);
  EXPECT_EQ(std::find(DispatchedDocuments().begin(), DispatchedDocuments().end(), docs[1]), DispatchedDocuments().end());
  showOverflow();
  // After the close above, index onBar is a different document from before, but it is still the
  // first one on the overflow bar.
  Drag(*overflow, onBar, *overflow, {overflow->width() / 2, overflow->height() + 200});
  EXPECT_EQ(DispatchedDocuments().size(), 28u) << "from the overflow bar too";
  host->HideExtension();
}

TEST_F(DocBarTest, AChangedDocumentsCaptionIsRed) {
  ShowWindow();
  const std::vector<TDoc*> docs = Open3();
  // Draws the bar into an image and counts strong red pixels inside one button. The button's
  // rectangle is used directly as image pixels, which holds while the screen scale is 1.
  const auto redPixels = [&](int index) {
    const QImage image = Bar().grab().toImage();
    const platform::TRect r = Bar().ButtonRect(index);
    int red = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const QColor c = image.pixelColor(x, y);
        // Letter edges blended with the background often miss these limits, so the test asks for
        // more than 5 such pixels and not for an exact number.
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++red;
      }
    return red;
  };
  // Makes sure nothing else on the button, such as an icon, counts as red, so that the pixels
  // found later can only come from the change.
  EXPECT_EQ(redPixels(2), 0);
  QTest::keyClicks(DocFormOf(*docs[2])->Widget(), "xy");
  Refresh();
  EXPECT_GT(redPixels(2), 5);
  EXPECT_EQ(redPixels(1), 0);
}

// Something dragged from another program, as the drag events of the desktop bring it.
class DocBarHoverTest : public DocBarTest {
 protected:
  // Builds the event by hand and gives it straight to the bar, with no desktop drag behind it. A
  // move or a drop leaves its answer in lastAccepted, an enter leaves that as it was. A negative
  // index stands for a point at the bar's corner.
  void Send(QEvent::Type type, int index, const QMimeData& data) {
    const QPoint at = index >= 0 ? Centre(index) : QPoint(1, 1);
    if (type == QEvent::DragEnter) {
      QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&Bar(), &event);
    } else if (type == QEvent::DragMove) {
      QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&Bar(), &event);
      lastAccepted = event.isAccepted();
    } else {
      QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&Bar(), &event);
      // An event can be accepted and still carry the ignore action, which tells the source that
      // nothing was taken. Only both together count as a drop the bar took.
      lastAccepted = event.isAccepted() && event.dropAction() != Qt::IgnoreAction;
    }
  }
  // The clock moves only here and the timers that have come due run at once, so a wait of a second
  // costs the test no time and cannot vary.
  void Advance(uint32_t ms) {
    now += ms;
    platform::ui::FireDueTimers();
  }
  uint32_t now = 1000;
  bool lastAccepted = false;
};

TEST_F(DocBarHoverTest, AFileHeldOverAnotherButtonActivatesItsDocumentAfterASecond) {
  ShowWindow();
  const std::vector<TDoc*> docs = Open3();
  // From here on time stands still between calls of Advance, so the waits below are exact.
  platform::SetTickSource([this] { return now; });
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/x.txt")});
  Send(QEvent::DragEnter, 2, files);
  Send(QEvent::DragMove, 2, files);
  // Longer than the one second that would activate another document, so a wait wrongly started on
  // the active button would show.
  Advance(1500);
  EXPECT_EQ(ActiveDocument(), docs[2]) << "over the active document's button nothing starts";

  Send(QEvent::DragMove, 0, files);
  EXPECT_TRUE(lastAccepted) << "over a button the drag is shown as welcome";
  EXPECT_EQ(Bar().DropHoverDocument(), docs[0]);
  Advance(600);
  // By the next check 1200 ms have gone since the drag came to button 0, but only 600 on button 1.
  // Another 400 make the full 1000 there, and b.rtf is activated.
  Send(QEvent::DragMove, 1, files);
  Advance(600);
  EXPECT_EQ(ActiveDocument(), docs[2]) << "a third button restarts the wait";
  Advance(400);
  EXPECT_EQ(ActiveDocument(), docs[1]);

  // The drop also has to end the hover, or a wait still running could activate a document after
  // the drag is over.
  Send(QEvent::Drop, 1, files);
  EXPECT_FALSE(lastAccepted) << "the bar never takes the drop";
  EXPECT_EQ(Bar().DropHoverDocument(), nullptr);
  EXPECT_EQ(QueuedMessageBoxCount(), 0u) << "files are not refused with the box";
}

TEST_F(DocBarHoverTest, DroppedDataThatAreNotFilesBringTheBoxOnce) {
  ShowWindow();
  Open3();
  QMimeData text;
  text.setText("words");
  Send(QEvent::DragEnter, 0, text);
  Send(QEvent::Drop, 0, text);
  EXPECT_FALSE(lastAccepted);
  // The answer can follow the drop because the box is only queued by it. It appears when the event
  // loop runs, outside the handling of the drop.
  prompts.PushChoice("OK");
  uitest::RunEventLoop(50);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  // The constant breaks its lines with '\r' while the recorded text has '\n', so one is changed
  // before comparing.
  EXPECT_EQ(QString::fromStdString(prompts.Asked()[0].text), QString(kDocBarDropRefusedText).replace('\r', '\n'));
  // A second turn of the loop gives a box that was queued twice the chance to appear.
  uitest::RunEventLoop(50);
  EXPECT_EQ(prompts.Asked().size(), 1u) << "once";
}

}  // namespace
