/*
 * Checks which keys typed into an edit reach the program's hot-key handlers. The fixture shows an
 * active window with the edit focused and swaps both handlers for ones that record their calls. A
 * control hands on its unused keys only if flagged, whereas a registered system hot key is taken
 * before the control sees it.
 */
#include "platform/ui/KeyRouting.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "platform/ui/Application.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

class KeyRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 60);
    edit = new QLineEdit(&window);
    ASSERT_TRUE(uitest::ShowAndWait(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    m_savedHandler = SetHotKeyHandler([this](const TKeyStroke& stroke, int virtualKey) {
      // The modifier bits go above the key number, so Ctrl+F5 is noted as 0x74 | 4 << 8 = 0x474.
      handled.push_back(virtualKey | ShiftStateOf(stroke) << 8);
      // The result tells whether the key was used. F8 is noted before it is refused, so it still
      // appears in the list.
      return virtualKey != 0x77;  // F8 stays unused
    });
    m_savedSystem = SetSystemHotKeyHandler([this](int id) { systemIds.push_back(id); });
  }
  void TearDown() override {
    // The recording handlers hold this fixture's address, so they must be gone before it is
    // destroyed.
    SetHotKeyHandler(m_savedHandler);
    SetSystemHotKeyHandler(m_savedSystem);
  }

  QWidget window;
  QLineEdit* edit = nullptr;
  std::vector<int> handled;
  std::vector<int> systemIds;

 private:
  THotKeyHandler m_savedHandler;
  TSystemHotKeyHandler m_savedSystem;
};

TEST_F(KeyRoutingTest, FlaggedControlHandsOnlyUnhandledKeysButEnterAndDel) {
  QTest::keyClick(edit, Qt::Key_F5);
  EXPECT_TRUE(handled.empty());  // no flag, no handler

  SetHotKeyFlag(edit, true);
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(edit->text(), "ab");
  EXPECT_TRUE(handled.empty());  // typed by the control itself
  QTest::keyClick(edit, Qt::Key_F5, Qt::ControlModifier);
  // Return and Del leave no entry in the expected list, although the edit is flagged.
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClick(edit, Qt::Key_F8);
  // Ctrl itself reaches the handler too, which leaves modifier keys alone.
  EXPECT_EQ(handled, (std::vector<int>{17 | 4 << 8, 0x74 | 4 << 8, 0x77}));
  SetHotKeyFlag(edit, false);
}

TEST_F(KeyRoutingTest, SystemHotKeysComeBeforeAnyControlWhileActive) {
  ASSERT_TRUE(IsApplicationActive());
  ASSERT_TRUE(RegisterSystemHotKey(845, kCtrlBit | kShiftBit, 'N'));
  // The same keys can't be registered twice, even under another id. The first registration stays,
  // so the key press below reports 845.
  EXPECT_FALSE(RegisterSystemHotKey(50, kCtrlBit | kShiftBit, 'N'));
  QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(edit, Qt::Key_N);
  EXPECT_EQ(systemIds, std::vector<int>{845});
  EXPECT_EQ(edit->text(), "n");
  UnregisterSystemHotKey(845);
  QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(systemIds.size(), 1u);
}

TEST_F(KeyRoutingTest, UnknownKeyIsIgnored) {
  SetHotKeyFlag(edit, true);
  // This key has no virtual key number, so there is nothing to hand to the handler.
  QTest::keyClick(edit, Qt::Key_LaunchMail);
  EXPECT_TRUE(handled.empty());
  SetHotKeyFlag(edit, false);
}

}  // namespace
}  // namespace platform::ui
