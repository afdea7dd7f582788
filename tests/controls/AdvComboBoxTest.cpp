/*
 * Drives a drop-down list box and its preview window with real key events, then compares the
 * preview, the selection and three counters. The fixture installs a counting idle hook before it
 * creates the hint, so a rising count shows that the hint's hook passes the call on. The preview
 * follows the open list at idle time, which is why the tests run the event loop between a key and
 * its check. The placement test at the end is plain geometry and needs no window.
 */
#include "controls/AdvComboBox.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Application.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// A box of three items with a preview window that shows the item's text.
class AdvComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedIdle = platform::ui::SetIdleHook([this](bool&) { ++otherIdlePasses; });
    window.resize(300, 200);
    box = new TAdvComboBox(&window, platform::ui::TComboBox::TStyle::DropDownList);
    box->setGeometry(10, 10, 120, 24);
    for (const char* item : {"Arial", "Courier", "Times"}) box->AddItem(item, 0);
    box->SetItemIndexSilently(0);
    box->OnConfirm = [this](platform::ui::TComboBox&) { ++confirmations; };
    // Connected after the items and the first index are set, so filling the box leaves the counter
    // at 0.
    QObject::connect(box, &QComboBox::currentIndexChanged, [this](int) { ++changes; });
    hint = new TComboBoxHint(*box, [](TAdvComboBox& shown, int index) -> std::optional<TComboPreview> {
      if (index < 0) return std::nullopt;
      TComboPreview preview;
      preview.text = QString::fromStdString(shown.ItemText(index)).toStdU16String();
      return preview;
    }, 230, 50);
  }
  void TearDown() override { platform::ui::SetIdleHook(m_savedIdle); }

  // A marker text keeps a missing preview apart from one whose text is empty.
  std::u16string Previewed() const { return hint->Preview() ? hint->Preview()->text : u"(none)"; }

  QWidget window;
  TAdvComboBox* box = nullptr;
  TComboBoxHint* hint = nullptr;
  int changes = 0;
  int confirmations = 0;
  int otherIdlePasses = 0;

 private:
  platform::ui::TIdleHook m_savedIdle;
};

TEST_F(AdvComboBoxTest, ArrowsInTheOpenListChangeThePreviewAtTheNextIdlePassButNotTheSelection) {
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  box->DropDown();
  ASSERT_TRUE(box->IsDroppedDown());
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(Previewed(), u"Arial");
  // The key goes to the list's view, because the highlight moves there while the box keeps its
  // index.
  QTest::keyClick(box->view(), Qt::Key_Down);
  EXPECT_EQ(hint->PaintedIndex(), 0) << "not before the idle pass";
  uitest::RunEventLoop(30);
  EXPECT_EQ(Previewed(), u"Courier");
  EXPECT_GT(otherIdlePasses, 0) << "the hook chains to the one it replaced";
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(changes, 0);

  // Esc closes the list on the old item without telling anyone.
  QTest::keyClick(box->view(), Qt::Key_Escape);
  EXPECT_FALSE(box->IsDroppedDown());
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(confirmations, 0);
  const int passes = otherIdlePasses;
  // An empty posted call gives the loop something to process, so that another idle pass follows
  // it.
  platform::ui::PostCall([] {});
  uitest::RunEventLoop(30);
  EXPECT_GT(otherIdlePasses, passes) << "the replaced idle hook is back";
}

TEST_F(AdvComboBoxTest, UpAndDownOpenAClosedListAndTheListFitsItsWidestItem) {
  box->addItem(QString(60, QLatin1Char('W')));
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_TRUE(box->IsDroppedDown());
  EXPECT_EQ(box->ItemIndex(), 0) << "the key only opened the list";
  EXPECT_GT(box->ListWidth(), box->width());
  box->CloseUp();
}

TEST_F(AdvComboBoxTest, AHookChainedBehindTheHintOutlivesItSafely) {
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  box->DropDown();
  // Someone chains in front of the hint's hook, and the box goes while its list is open.
  int laterPasses = 0;
  // Installing an empty hook is just the way to get the current one back as the return value; the
  // next call puts the counting lambda in front of it.
  platform::ui::TIdleHook hintHook = platform::ui::SetIdleHook({});
  platform::ui::SetIdleHook([&laterPasses, hintHook](bool& done) {
    ++laterPasses;
    if (hintHook) hintHook(done);
  });
  delete box;
  const int passes = otherIdlePasses;
  platform::ui::PostCall([] {});
  uitest::RunEventLoop(30);
  EXPECT_GT(laterPasses, 0);
  EXPECT_GT(otherIdlePasses, passes) << "the freed hint's hook passes the call on";
}

TEST(ComboPreviewPlacement, BesideTheListOrLeftOfABoxAtTheScreensRightEdge) {
  const platform::TRect screen{0, 0, 1000, 800};
  struct TCase {
    platform::TRect box;
    int listWidth;
    platform::TPoint at;
  };
  // The rectangles are left, top, right, bottom, and the preview is 230 wide. Row one: 100 + 150 =
  // 250 leaves room. Row two: 850 + 120 + 230 = 1200 passes 1000, so x is 850 - 230 = 620. Row
  // three: 300 + 600 + 230 = 1130 passes it too. The y is the box's bottom, 74.
  const TCase cases[] = {
      {{100, 50, 220, 74}, 150, {250, 74}},  // room to the right of the list
      {{850, 50, 970, 74}, 120, {620, 74}},  // at the right edge: left of the box
      {{300, 50, 420, 74}, 600, {900, 74}},  // past the edge but in the left half: stays right
  };
  for (const TCase& c : cases) {
    const platform::TPoint at = PlaceComboPreview(c.box, c.listWidth, 230, screen);
    EXPECT_EQ(at.x, c.at.x) << c.box.left;
    EXPECT_EQ(at.y, c.at.y) << c.box.left;
  }
}

}  // namespace
