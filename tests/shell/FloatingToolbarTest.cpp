// The "Select object" floating toolbar in the real main window: opened by the browse button of a
// document window, it shows the thirteen browse objects in rows of seven and six, leaves the
// keyboard with the document, and goes when the user clicks into the document or picks an
// object. Also the full-list preview from a fake source near the screen's edge and from one in
// a modal dialog.

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/DynamicMenus.h"
#include "commands/EditCommandHooks.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarButton.h"
#include "controls/ThemeableCtrls.h"
#include "platform/Screen.h"
#include "shell/CommandSeams.h"
#include "shell/FloatingToolbar.h"
#include "shell/FullListPreview.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

// Checks the pure layout functions, with no window: how a kind's entries are split into rows and
// what client size those rows need.
TEST(FloatingToolbarLayout, TheSelectObjectTableGivesRowsOfSevenAndSix) {
  const TFloatingToolbarKind& kind = FloatingToolbarKind(0);
  EXPECT_STREQ(kind.caption, "Select object");
  EXPECT_EQ(kind.helpTopic, 37900);
  const std::vector<std::vector<int32_t>> rows = FloatingToolbarRows(kind);
  ASSERT_EQ(rows.size(), 2u);
  // The order matters as well as the split: it is the order on screen, not that of the numbers.
  EXPECT_EQ(rows[0], (std::vector<int32_t>{4230, 4232, 4236, 4238, 4240, 4242, 4234}));
  EXPECT_EQ(rows[1], (std::vector<int32_t>{4231, 4235, 4237, 4239, 4241, 4233}));
  const platform::TPoint size = FloatingToolbarClientSize(rows, 30, 2);
  // With buttons of 30 and a gap of 2, each takes 32. The longer row sets the width, 7 * 32 + 4 =
  // 228, and two rows give a height of 68.
  EXPECT_EQ(size.x, 2 + 2 + 7 * 32) << "the first row starts at the gap plus 2";
  EXPECT_EQ(size.y, 2 * 32 + 2 + 2);

  // Sixteen ids stand before the closing 0, so the sixteenth must be dropped.
  const TFloatingToolbarKind longer{"x", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0}};
  EXPECT_EQ(FloatingToolbarRows(longer)[0].size(), 15u) << "at most fifteen entries are read";
}

TEST(FloatingToolbarLayout, ItOpensLeftOfTheBrowseButtonAndNeverBelowTheWorkArea) {
  const platform::TRect area{0, 0, 1280, 1000};
  // The right edge meets the button's left, 900 - 230 = 670, and the tops are level. The bottom at
  // 590 is well inside the area, so nothing moves.
  const platform::TPoint high = FloatingToolbarPosition(platform::BoundsRect(900, 500, 16, 16), {230, 90}, area, 0);
  EXPECT_EQ(high.x, 670);
  EXPECT_EQ(high.y, 500);
  // Level with the button, the bottom would be at 980 + 90 = 1070, below the area's 1000. It is
  // pulled up to 901, the last argument (4) and a further 5 being kept free beneath it.
  const platform::TPoint low = FloatingToolbarPosition(platform::BoundsRect(900, 980, 16, 16), {230, 90}, area, 4);
  EXPECT_EQ(low.y, 1000 - 90 - 4 - 5);
}

TEST(FullListPreviewPlace, ThePreviewKeepsInsideTheWorkArea) {
  THoverHit hit;
  hit.previewPosition = {1200, 900};
  // The sides follow the first number: left 10, top 20, right 210, bottom 170.
  hit.item = {0, 10, 20, 210, 170, 6, 0};  // 200 by 150, offset 6
  const platform::TRect rect = FullPreviewRect(hit);
  // One pixel is added on every side: left is 1200 - 1, top is 900 - 6 - 1 with the offset taken
  // off, and the size grows by 2 each way.
  EXPECT_EQ(rect.left, 1199);
  EXPECT_EQ(rect.top, 893);
  EXPECT_EQ(rect.Width(), 202);
  EXPECT_EQ(rect.Height(), 152);
  const platform::TRect area{0, 0, 1280, 1000};
  // The right edge at 1199 + 202 = 1401 and the bottom at 893 + 152 = 1045 both pass the area, so
  // the rectangle is moved back on both axes.
  const platform::TRect kept = KeptInside(rect, area);
  EXPECT_EQ(kept.right, 1280);
  EXPECT_EQ(kept.bottom, 1000);
  const platform::TRect nearOrigin = KeptInside(platform::BoundsRect(-30, -10, 100, 100), area);
  EXPECT_EQ(nearOrigin.left, 0);
  EXPECT_EQ(nearOrigin.top, 0);
}

// Adds the command seams to the main window, so that clicks on the scroll bar and the toolbar
// reach the program's own code. The toolbar is reached through FloatingToolbar(), not through a
// member.
class FloatingToolbarTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    InstallCommandSeams();
  }
  // The hooks are set through free functions and would stay in place for the next test, so they go
  // before the base tears down.
  void TearDown() override {
    SetEditCommandHooks(nullptr);
    SetWindowCommandHooks(nullptr);
    SetDynamicMenuSource(nullptr);
    TMainWindowFixture::TearDown();
  }
  // The user clicks the browse button between the two browse arrows of the scroll bar.
  void ClickBrowseButton(TDoc& doc) {
    TScrollBarEx& bar = *DocFormOf(doc)->VScrollBar;
    const platform::TRect part = bar.PartRect(TScrollBarEx::Extra2);
    // An ASSERT in a helper leaves only the helper. The calling test goes on, and its own checks
    // of the toolbar have to stop it.
    ASSERT_FALSE(part.IsEmpty());
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint((part.left + part.right) / 2, (part.top + part.bottom) / 2));
    uitest::RunEventLoop(30);
  }
};

TEST_F(FloatingToolbarTest, TheBrowseButtonOpensItBesideItselfWithoutTakingTheFocus) {
  ShowWindow();
  TDoc& doc = Open("a.rtf");
  QWidget* docWindow = DocFormOf(doc)->Widget();
  // The document gets the focus first, so that the later check can tell whether the toolbar took
  // it.
  docWindow->setFocus();
  uitest::RunEventLoop(20);
  ClickBrowseButton(doc);
  TFloatingToolbar* toolbar = FloatingToolbar();
  ASSERT_NE(toolbar, nullptr);
  ASSERT_TRUE(toolbar->isVisible());
  EXPECT_EQ(toolbar->windowTitle(), "Select object");

  std::vector<int> rowTops;
  // Items of one row share the same y, so counting equal tops gives the length of each row.
  for (QWidget* item : toolbar->Bar().Items()) rowTops.push_back(item->y());
  ASSERT_EQ(rowTops.size(), 13u);
  EXPECT_EQ(std::count(rowTops.begin(), rowTops.end(), rowTops.front()), 7) << "seven in the first row";
  EXPECT_EQ(std::count(rowTops.begin(), rowTops.end(), rowTops.back()), 6) << "six in the second";

  const TScrollBarEx& bar = *DocFormOf(doc)->VScrollBar;
  const QPoint browse = bar.mapToGlobal(QPoint(bar.PartRect(TScrollBarEx::Extra2).left, 0));
  // QRect::right() is the last pixel inside, so 1 is added to get the edge that touches the
  // button.
  EXPECT_EQ(toolbar->frameGeometry().right() + 1, browse.x()) << "its right edge at the browse button";
  // No focus widget at all passes too, since then the toolbar does not hold the keyboard either.
  EXPECT_TRUE(QApplication::focusWidget() == nullptr || docWindow->isAncestorOf(QApplication::focusWidget()) ||
              QApplication::focusWidget() == docWindow)
      << "the document keeps the keyboard";

  // Pressing a button of the toolbar does not take the keyboard either, and picking hides it.
  QWidget* graphic = toolbar->Bar().FindItem(4231);
  ASSERT_NE(graphic, nullptr);
  QTest::mouseClick(graphic, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  uitest::RunEventLoop(20);
  EXPECT_FALSE(toolbar->isVisible()) << "picking an object hides it";
  // Picking also has to run the command: the chosen object type arrives in the general options.
  EXPECT_EQ(GeneralOptions().navigationObjectType, 1);
}

TEST_F(FloatingToolbarTest, AClickIntoTheDocumentClosesIt) {
  ShowWindow();
  TDoc& doc = Open("a.rtf");
  ClickBrowseButton(doc);
  ASSERT_NE(FloatingToolbar(), nullptr);
  ASSERT_TRUE(FloatingToolbar()->isVisible());
  QTest::mouseClick(DocFormOf(doc)->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  uitest::RunEventLoop(20);
  // The pointer is followed again after the click, so closing has to hide the toolbar and not
  // destroy it.
  EXPECT_FALSE(FloatingToolbar()->isVisible());
}

TEST_F(FloatingToolbarTest, AFullPreviewFromAFakeSourceOpensInsideTheWorkAreaNearItsEdge) {
  ShowWindow();
  QWidget list;
  list.setWindowFlags(Qt::Tool);
  list.setGeometry(10, 10, 200, 200);
  list.show();
  uitest::RunEventLoop(20);
  const platform::TScreenRect area = platform::WorkArea();
  int painted = 0;
  THoverPreviewSource source;
  source.control = &list;
  // The callbacks hold references to this test's locals, so the source must be removed before they
  // go out of scope.
  source.hitTest = [&](platform::TPoint, THoverHit& hit) {
    hit.buttonPosition = {60, 60};
    // Only 50 by 40 pixels remain to the corner of the work area, far too few for a 300 by 200
    // item.
    hit.previewPosition = {area.left + area.width - 50, area.top + area.height - 40};
    hit.item = {0, 0, 0, 300, 200, 0, 0};
    return true;
  };
  // item[3] is the item's right side, 300 here, so each paint with this very item adds 300.
  source.paint = [&](platform::TCanvas&, const TItemDescription& item) { painted += item[3]; };
  AddHoverPreviewSource(source);
  QCursor::setPos(list.mapToGlobal(QPoint(50, 50)));
  // Nothing calls UpdateButton here: the button has to appear by itself while events run.
  uitest::RunEventLoop(50);
  QWidget* button = form->HoverPreviews().Button();
  ASSERT_NE(button, nullptr) << "the mouse rests on an item with a full preview";
  ASSERT_TRUE(button->isVisible());
  EXPECT_EQ(button->pos(), QPoint(60, 60));

  // Checked before the offscreen platform hands the activation around, which no user would see.
  form->HoverPreviews().ShowFullPreview();
  TFullListPreviewForm* preview = form->HoverPreviews().Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(button->isVisible());
  const QRect placed = preview->geometry();
  EXPECT_EQ(placed.size(), QSize(302, 202));
  EXPECT_LE(placed.right() + 1, area.left + area.width);
  EXPECT_LE(placed.bottom() + 1, area.top + area.height);
  // Equality, not just "inside", shows that the preview moved no further than it had to.
  EXPECT_EQ(placed.right() + 1, area.left + area.width) << "moved in from the edge";
  (void)preview->grab();
  // grab() renders the widget before it returns, so the paint callback has already run.
  EXPECT_GT(painted, 0) << "the source paints the preview";

  // Back on the item: the button would show, but not while the full preview is open.
  ASSERT_NE(form->HoverPreviews().Preview(), nullptr);
  form->HoverPreviews().UpdateButton();
  EXPECT_FALSE(button->isVisible()) << "while the full preview is open the button stays away";
  form->HoverPreviews().Preview()->close();
  // Deferred deletion normally waits for the event loop; sending those events now destroys the
  // closed form before the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form->HoverPreviews().Preview(), nullptr) << "its reference goes with it";
  // The list is 200 by 200, so this point lies outside it.
  QCursor::setPos(list.mapToGlobal(QPoint(300, 300)));
  form->HoverPreviews().UpdateButton();
  EXPECT_FALSE(button->isVisible()) << "off the list the button hides";
  RemoveHoverPreviewSource(&list);
}

// A source whose every point offers a full preview, the button at (150, 150) of the control.
THoverPreviewSource ClaimingSource(QWidget& control) {
  THoverPreviewSource source;
  source.control = &control;
  // The control is held by reference, so callers remove the source while the control still exists.
  // The corner is mapped anew on each call and so follows a control that moves.
  source.hitTest = [&control](platform::TPoint, THoverHit& hit) {
    const QPoint corner = control.mapToGlobal(QPoint(150, 150));
    hit.buttonPosition = {corner.x(), corner.y()};
    hit.previewPosition = {corner.x(), corner.y()};
    hit.item = {1, 0, 0, 100, 100, 0, 0};
    return true;
  };
  source.paint = [](platform::TCanvas&, const TItemDescription&) {};
  return source;
}

TEST_F(FloatingToolbarTest, AFullPreviewFromASourceInAModalDialogOpensOnTheButtonsClick) {
  ShowWindow();
  {
    QDialog dialog(form->Window());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setGeometry(100, 100, 300, 300);
    // Declared after the dialog, so it is destroyed first and takes itself off the dialog's
    // children; the dialog then does not delete it a second time.
    QWidget cells(&dialog);
    cells.setGeometry(10, 10, 200, 200);
    ASSERT_TRUE(uitest::ShowAndWait(&dialog));
    AddHoverPreviewSource(ClaimingSource(cells));
    QCursor::setPos(cells.mapToGlobal(QPoint(50, 50)));
    // Called directly, so the button is there without waiting for the event loop.
    form->HoverPreviews().UpdateButton();
    QWidget* button = form->HoverPreviews().Button();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // The click is aimed at the command bar button inside the hover button's window, so its centre
    // is needed.
    auto* image = button->findChild<TCommandBarButton*>();
    ASSERT_NE(image, nullptr);
    // Through the window system, as a user's click comes, where a modal dialog blocks other windows.
    QTest::mouseClick(button->windowHandle(), Qt::LeftButton, {}, image->geometry().center());
    uitest::RunEventLoop(20);
    EXPECT_NE(form->HoverPreviews().Preview(), nullptr) << "the modal dialog leaves its own source's button working";
    RemoveHoverPreviewSource(&cells);
  }
  // The block's end destroyed the dialog. Both getters must now give null, not a pointer to a
  // widget that is gone.
  EXPECT_EQ(form->HoverPreviews().Preview(), nullptr) << "the preview went with the dialog";
  EXPECT_EQ(form->HoverPreviews().Button(), nullptr) << "so did the button";

  // A source of the main window gets a button of its own again.
  QWidget list(form->Window());
  list.setGeometry(10, 10, 200, 200);
  list.show();
  AddHoverPreviewSource(ClaimingSource(list));
  QCursor::setPos(list.mapToGlobal(QPoint(50, 50)));
  form->HoverPreviews().UpdateButton();
  ASSERT_NE(form->HoverPreviews().Button(), nullptr);
  EXPECT_TRUE(form->HoverPreviews().Button()->isVisible());
  // The parent is now the main window, so the new button no longer depends on any dialog's life.
  EXPECT_EQ(form->HoverPreviews().Button()->parentWidget(), form->Window());
  RemoveHoverPreviewSource(&list);
}

}  // namespace
