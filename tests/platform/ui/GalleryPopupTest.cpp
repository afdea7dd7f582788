/*
 * Shows a menu's items as cells in a pop-up and checks the layout, keyboard moves, mouse clicks
 * and closing. The fixture's actions note their number when triggered, and ShowFor lays them out
 * below a button's rectangle. A chosen item runs from the event loop after the pop-up has closed,
 * so the tests run that loop before they read what was triggered.
 */
#include "platform/ui/GalleryPopup.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

// A menu of seven items, the fourth and the seventh starting columns, the second disabled, each
// noting its trigger.
struct TGalleryFixture {
  QWidget owner;
  QMenu menu;
  std::vector<int> triggered;

  TGalleryFixture() {
    for (int i = 0; i < 7; ++i) {
      QAction* item = menu.addAction(QString("Item %1").arg(i));
      // Items 0, 2, 4 and 6 get a picture, so cells with and without one are laid out side by
      // side.
      if (i % 2 == 0) {
        QPixmap picture(40, 20);
        picture.fill(Qt::blue);
        item->setIcon(QIcon(picture));
      }
      // Breaks at 3 and 6 give the columns 0 to 2, 3 to 5, and 6 alone.
      item->setProperty(kGalleryColumnBreak, i == 3 || i == 6);
      item->setEnabled(i != 1);
      QObject::connect(item, &QAction::triggered, [this, i] { triggered.push_back(i); });
    }
  }
};

// Cells of one column share their left edge and the set keeps it once, so its size is the number
// of columns.
std::set<int> Lefts(const TGalleryPopup& gallery) {
  std::set<int> lefts;
  for (const QRect& cell : gallery.Cells()) lefts.insert(cell.left());
  return lefts;
}

TEST(GalleryPopup, ItemsFallIntoColumnsAtTheirBreaksAndRunWhenChosen) {
  TGalleryFixture f;
  TGalleryPopup gallery(&f.owner);
  gallery.ShowFor(f.menu, {100, 40, 130, 70});
  ASSERT_TRUE(gallery.isVisible());
  EXPECT_EQ(gallery.pos(), QPoint(100, 70)) << "under the button";
  ASSERT_EQ(gallery.Cells().size(), 7u);
  EXPECT_EQ(Lefts(gallery).size(), 3u);
  EXPECT_EQ(gallery.Cells()[3].top(), gallery.Cells()[0].top()) << "a break starts a column at the top";
  EXPECT_EQ(gallery.Cells()[4].top(), gallery.Cells()[1].top()) << "rows line up across columns";

  // Right goes to the next column, Down stays in it; Enter runs the item once the pop-up closed.
  gallery.setFocus();
  // With no item hot yet, the first Down goes to item 0. Right then keeps the row and reaches item
  // 3, the top of the second column.
  QTest::keyClick(&gallery, Qt::Key_Down);
  EXPECT_EQ(gallery.HotIndex(), 0);
  QTest::keyClick(&gallery, Qt::Key_Right);
  EXPECT_EQ(gallery.HotIndex(), 3);
  QTest::keyClick(&gallery, Qt::Key_Down);
  EXPECT_EQ(gallery.HotIndex(), 4);
  QTest::keyClick(&gallery, Qt::Key_Return);
  EXPECT_FALSE(gallery.isVisible());
  EXPECT_TRUE(f.triggered.empty());
  uitest::RunEventLoop(10);
  EXPECT_EQ(f.triggered, std::vector<int>{4});

  // A click on a disabled item closes without running it; Esc closes too.
  gallery.ShowFor(f.menu, {100, 40, 130, 70});
  QTest::mouseClick(&gallery, Qt::LeftButton, {}, gallery.Cells()[1].center());
  uitest::RunEventLoop(10);
  EXPECT_EQ(f.triggered, std::vector<int>{4});
  gallery.ShowFor(f.menu, {100, 40, 130, 70});
  QTest::mouseClick(&gallery, Qt::LeftButton, {}, gallery.Cells()[6].center());
  uitest::RunEventLoop(10);
  EXPECT_EQ(f.triggered, (std::vector<int>{4, 6}));
  gallery.ShowFor(f.menu, {100, 40, 130, 70});
  QTest::keyClick(&gallery, Qt::Key_Escape);
  EXPECT_FALSE(gallery.isVisible());
}

TEST(GalleryPopup, AnItemFreedWhileShownIsNeverRun) {
  TGalleryFixture f;
  TGalleryPopup gallery(&f.owner);
  gallery.ShowFor(f.menu, {100, 40, 130, 70});
  // Deleting an action also takes it out of the menu, so the former item 3 now stands at position
  // 2 there. Choosing cell 2 must run neither of them, yet still close the pop-up.
  delete f.menu.actions()[2];
  gallery.Choose(2);
  uitest::RunEventLoop(10);
  EXPECT_TRUE(f.triggered.empty());
  EXPECT_FALSE(gallery.isVisible());
}

TEST(GalleryPopup, AButtonAtTheScreensRightEdgeKeepsItOnTheScreen) {
  TGalleryFixture f;
  TGalleryPopup gallery(&f.owner);
  const QRect screen = gallery.screen()->availableGeometry();
  // The button begins 10 pixels before the screen's edge, so a pop-up lined up with its left side
  // would stick out and has to move left.
  gallery.ShowFor(f.menu, {screen.right() - 10, 40, screen.right(), 70});
  EXPECT_LE(gallery.geometry().right(), screen.right());
}

}  // namespace
}  // namespace platform::ui
