// The pop-up string chooser as a user drives it: its size on a given screen, typing first
// letters, keys, scroll buttons and the wheel, choosing by mouse and key, and reopening where it
// was left.

#include "commands/BrowseStringList.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/InterfaceColors.h"
#include "platform/SystemBeep.h"
#include "platform/SystemColors.h"

namespace {

// Shows the pop-up list on an assumed screen of 1024 by 768, so that sizes and positions do not
// depend on the machine, and drives it with Qt events and direct calls. Selection, first row and
// typed prefix are read back from the form, while a choice arrives through the callback. The
// position remembered in ChooserMemory outlives a form, so the fixture resets it around each test.
// A closed form is deleted only when its deferred delete is delivered, which the tests bring about
// themselves.
constexpr platform::TScreenRect kScreen{0, 0, 1024, 768};

// Pads the numbers to three digits, Mark_000, Mark_001 and so on, so every name is distinct and
// the list is in sorted order.
std::vector<std::u16string> Bookmarks(int count) {
  std::vector<std::u16string> names;
  for (int i = 0; i < count; ++i) names.push_back(QString("Mark_%1").arg(i, 3, 10, QChar('0')).toStdU16String());
  return names;
}

QPoint Centre(const platform::TRect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

class BrowseStringListTest : public testing::Test {
 protected:
  void SetUp() override {
    ChooserMemory() = TChooserMemory();
    platform::SetBeepListener([this](int code) { beeps.push_back(code); });
  }
  void TearDown() override {
    // The listener captures this fixture and must not outlive it.
    platform::SetBeepListener({});
    ChooserMemory() = TChooserMemory();
  }
  // A chooser of the strings, shown at the screen's top left; closing it deletes it.
  TBrowseStrListForm* Show(std::vector<std::u16string> strings) {
    // The callback is the one place that fills `chosen`, so an empty value means that nothing was
    // chosen.
    auto* form = new TBrowseStrListForm(std::move(strings), [this](int index) { chosen = index; }, kScreen);
    form->ShowAt({10, 10}, {});
    open = form;
    return form;
  }
  // Closes the open chooser the way Esc does and lets it be deleted.
  void Close() {
    // The pointer is already empty when a choice has closed the form and its deletion has been
    // delivered.
    if (!open) return;
    QTest::keyClick(open, Qt::Key_Escape);
    // No event loop runs here to delete the closed form, so the event is sent by hand; otherwise
    // the old form would still exist when the next one is shown.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open = nullptr;
  }

  std::vector<int> beeps;
  std::optional<int> chosen;
  // A QPointer becomes null when its widget is destroyed, which is how a test can tell that the
  // form is gone.
  QPointer<TBrowseStrListForm> open;
};

TEST_F(BrowseStringListTest, AnEmptyListShowsNothing) {
  const size_t before = QApplication::topLevelWidgets().size();
  ShowStringChooser({}, {0, 0}, [](int) {});
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

TEST_F(BrowseStringListTest, ALongListGetsScrollButtonsAndTheRowsThreeQuartersOfTheScreenHold) {
  TBrowseStrListForm* form = Show(Bookmarks(500));
  ASSERT_TRUE(form->HasScrollButtons());
  const int rowHeight = form->RowHeight();
  // Three quarters of 768 is 576, and 6 pixels of the height lie outside the rows. Two rows'
  // height goes to the buttons. With rows 19 pixels high, 570 / 19 = 30 rows fit, 28 of them show
  // strings, and the form is 30 * 19 + 6 = 576 high.
  EXPECT_EQ(form->VisibleRows(), (576 - 6) / rowHeight - 2);
  EXPECT_EQ(form->height(), ((576 - 6) / rowHeight) * rowHeight + 6);
  // The button rows end where the list ends.
  EXPECT_EQ(form->ButtonRect(TChooserButton::RowUp).right, form->ListRect().right);
  EXPECT_EQ(form->ButtonRect(TChooserButton::End).right, form->ListRect().right);
  EXPECT_EQ(form->ButtonRect(TChooserButton::RowDown).top, form->ListRect().bottom);
  Close();

  // A short list gives no space to buttons, so the height is just its five rows and the same 6
  // pixels.
  form = Show(Bookmarks(5));
  EXPECT_FALSE(form->HasScrollButtons());
  EXPECT_EQ(form->VisibleRows(), 5);
  EXPECT_EQ(form->height(), 5 * form->RowHeight() + 6);
  Close();
}

TEST_F(BrowseStringListTest, TypedLettersJumpAndALetterBeginningNothingBeepsAndClearsThePrefix) {
  TBrowseStrListForm* form = Show({u"alpha", u"beta", u"bravo", u"charlie"});
  // beta begins with b as well, so only the two letters taken together lead to bravo.
  QTest::keyClicks(form, "br");
  EXPECT_EQ(form->SelectedRow(), 2);
  EXPECT_EQ(form->TypedPrefix(), u"br");
  EXPECT_TRUE(beeps.empty());

  QTest::keyClick(form, 'z');
  EXPECT_EQ(form->SelectedRow(), 2) << "the selection stays";
  EXPECT_EQ(form->TypedPrefix(), u"");
  EXPECT_EQ(beeps, std::vector<int>{-1});

  // A letter the selected string already begins with keeps the selection.
  QTest::keyClick(form, 'b');
  EXPECT_EQ(form->SelectedRow(), 2);
  QTest::keyClick(form, Qt::Key_Down);
  EXPECT_EQ(form->SelectedRow(), 3);
  EXPECT_EQ(form->TypedPrefix(), u"") << "moving to a string without the prefix clears it";
  Close();
}

TEST_F(BrowseStringListTest, KeysMoveWithinTheListAndEnterChooses) {
  TBrowseStrListForm* form = Show(Bookmarks(500));
  // A page is one row less than the list shows, so one row stays in view from page to page.
  const int page = form->VisibleRows() - 1;
  struct TStep {
    Qt::Key key;
    int selected;
  };
  // The steps run on one form, each starting where the one before ended. Up at row 0 and Down at
  // row 499 stay where they are instead of wrapping round.
  const TStep steps[] = {{Qt::Key_Up, 0}, {Qt::Key_PageDown, page}, {Qt::Key_Down, page + 1}, {Qt::Key_End, 499},
                         {Qt::Key_Down, 499}, {Qt::Key_PageUp, 499 - page}, {Qt::Key_Home, 0}};
  for (const TStep& step : steps) {
    QTest::keyClick(form, step.key);
    EXPECT_EQ(form->SelectedRow(), step.selected) << step.key;
    EXPECT_GE(form->SelectedRow(), form->FirstRow());
    EXPECT_LT(form->SelectedRow(), form->FirstRow() + form->VisibleRows()) << "the selection is in view";
  }
  // Home has left the selection on row 0, so Down and Enter have to report index 1.
  QTest::keyClick(form, Qt::Key_Down);
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_EQ(chosen, 1);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull()) << "choosing closes the chooser";
}

TEST_F(BrowseStringListTest, EscClosesWithoutChoosing) {
  Show(Bookmarks(3));
  Close();
  EXPECT_FALSE(chosen.has_value());
}

TEST_F(BrowseStringListTest, ScrollButtonsMoveTheFirstRowWithinTheList) {
  TBrowseStrListForm* form = Show(Bookmarks(500));
  const int rows = form->VisibleRows();
  // The highest first row that still fills the list: if 28 rows are visible, 500 - 28 = 472.
  const int last = 500 - rows;
  EXPECT_FALSE(form->CanScroll(TChooserButton::Start));
  EXPECT_TRUE(form->CanScroll(TChooserButton::End));
  struct TClick {
    TChooserButton button;
    int first;
  };
  // Each click starts from the result of the one before. A page moves by rows - 1, so Page Down
  // from 1 gives 1 + rows - 1 = rows, and Page Up leads back to 1. Row Up at the start and Page
  // Down at the end change nothing.
  const TClick clicks[] = {{TChooserButton::RowUp, 0},          {TChooserButton::RowDown, 1},
                           {TChooserButton::PageDown, rows},     {TChooserButton::PageUp, 1},
                           {TChooserButton::End, last},          {TChooserButton::PageDown, last},
                           {TChooserButton::Start, 0}};
  for (const TClick& click : clicks) {
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, Centre(form->ButtonRect(click.button)));
    EXPECT_EQ(form->FirstRow(), click.first) << static_cast<int>(click.button);
  }
  EXPECT_FALSE(chosen.has_value()) << "a button press chooses nothing";

  // The selected row in the highlight colour, the others on the bar tint.
  form->SelectRow(1);
  const QImage picture = form->grab().toImage();
  const auto colourAt = [&](int row) {
    const QColor c = picture.pixelColor(form->RowRect(row).left + 2, form->RowRect(row).top + 2);
    // Packs the pixel with red in the lowest byte, the order of the colour values it is compared
    // with.
    return static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
  };
  EXPECT_EQ(colourAt(1), platform::SystemColor(platform::TSystemColor::Highlight));
  EXPECT_EQ(colourAt(2), InterfaceColors().barTint);
  Close();
}

TEST_F(BrowseStringListTest, AHeldRowButtonRepeatsFromTheSecondStepAndDoesNotActAgainOnRelease) {
  TBrowseStrListForm* form = Show(Bookmarks(500));
  const QPoint down = Centre(form->ButtonRect(TChooserButton::RowDown));
  QTest::mousePress(form, Qt::LeftButton, Qt::NoModifier, down);
  // The repeat steps are called directly, so the test need not wait for a timer. Neither the press
  // nor the first tick scrolls; the two ticks after it move one row each, to 2.
  form->RepeatTick();
  EXPECT_EQ(form->FirstRow(), 0);
  form->RepeatTick();
  form->RepeatTick();
  EXPECT_EQ(form->FirstRow(), 2);
  // A plain click scrolls when the button is released. After repeated steps the release must not
  // add another, or the first row would be 3.
  QTest::mouseRelease(form, Qt::LeftButton, Qt::NoModifier, down);
  EXPECT_EQ(form->FirstRow(), 2);
  Close();
}

TEST_F(BrowseStringListTest, TheWheelScrollsRowsOrAPageWithAModifier) {
  TBrowseStrListForm* form = Show(Bookmarks(500));
  // A wheel notch is 120 units and negative values scroll down, so -240 is two notches of Qt's
  // line count each: 6 rows if that is 3. With the modifier flag, one notch moves a page, again
  // one row less than is visible.
  form->MouseWheel(-240, false);
  EXPECT_EQ(form->FirstRow(), 2 * QApplication::wheelScrollLines());
  form->MouseWheel(-120, true);
  EXPECT_EQ(form->FirstRow(), 2 * QApplication::wheelScrollLines() + form->VisibleRows() - 1);
  // A thousand notches up go far past the beginning, and the first row has to stop at 0.
  form->MouseWheel(120 * 1000, false);
  EXPECT_EQ(form->FirstRow(), 0);
  Close();
}

TEST_F(BrowseStringListTest, MovingOverARowSelectsItAndAClickChoosesIt) {
  TBrowseStrListForm* form = Show(Bookmarks(10));
  const QPoint third = Centre(form->RowRect(2));
  QTest::mouseMove(form, third);
  EXPECT_EQ(form->SelectedRow(), 2);
  QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, third);
  EXPECT_EQ(chosen, 2);
}

TEST_F(BrowseStringListTest, AnUnchangedListReopensWhereItWasLeftAChangedOneOnlyWhereTheSameTextStands) {
  std::vector<std::u16string> names = Bookmarks(500);
  TBrowseStrListForm* form = Show(names);
  form->Scroll(TChooserButton::PageDown);
  form->Scroll(TChooserButton::PageDown);
  const int first = form->FirstRow();
  // Puts the selection three rows below the first row, so that the two remembered values differ
  // and are checked separately.
  form->SelectRow(first + 3);
  Close();

  form = Show(names);
  EXPECT_EQ(form->FirstRow(), first);
  EXPECT_EQ(form->SelectedRow(), first + 3);
  Close();

  // A bookmark added before them moves every text down by one.
  names.insert(names.begin(), u"Added");
  form = Show(names);
  EXPECT_EQ(form->FirstRow(), 0);
  EXPECT_EQ(form->SelectedRow(), 0);
  Close();

  // The same texts at the remembered rows again: restored.
  names.erase(names.begin());
  form = Show(names);
  // Closing the list with the added name stored its position at the start, so the earlier place
  // further down does not come back.
  EXPECT_EQ(form->FirstRow(), 0);
  form->Scroll(TChooserButton::PageDown);
  form->SelectRow(form->FirstRow() + 1);
  const int kept = form->FirstRow();
  Close();
  names.back() = u"Renamed";
  form = Show(names);
  EXPECT_EQ(form->FirstRow(), kept) << "a change after the rows keeps them";
  EXPECT_EQ(form->SelectedRow(), kept + 1);
  Close();
}

TEST_F(BrowseStringListTest, TheWindowStaysOnTheScreen) {
  // Built directly because Show fixes the position; the callback may be empty since nothing is
  // chosen here.
  auto* form = new TBrowseStrListForm(Bookmarks(5), {}, kScreen);
  const int w = form->width();
  const int h = form->height();
  // The form would cross the right edge at 1024 and the bottom at 768, so its left side moves to
  // 1024 - w and its bottom edge to the requested y of 760.
  form->ShowAt({1020, 760}, {});
  EXPECT_EQ(form->pos(), QPoint(1024 - w, 760 - h)) << "moved left into the screen and up by its height";
  form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  form = new TBrowseStrListForm(Bookmarks(500), {}, kScreen);
  // The long list is almost 576 high, which fits neither the 468 pixels below y = 300 nor the 300
  // above it.
  form->ShowAt({100, 300}, {});
  EXPECT_EQ(form->pos(), QPoint(100, 768 - form->height())) << "taller than the room above: from the screen's bottom";
  form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  form = new TBrowseStrListForm(Bookmarks(5), {}, kScreen);
  // kChooserCentred in place of x centres the form in the rectangle in both directions, so the y
  // of 0 has no effect. The rectangle starts at 100, 100 and is 400 wide and 300 high.
  form->ShowAt({kChooserCentred, 0}, platform::BoundsRect(100, 100, 400, 300));
  EXPECT_EQ(form->pos(), QPoint(100 + (400 - form->width()) / 2, 100 + (300 - form->height()) / 2));
  form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
