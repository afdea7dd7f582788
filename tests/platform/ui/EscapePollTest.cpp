#include "platform/ui/EscapePoll.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "platform/ui/Application.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

TEST(EscapePoll, EscInTheProgramReachesThePollNotTheControl) {
  QWidget window;
  window.resize(200, 60);
  auto* edit = new QLineEdit(&window);
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  std::vector<int> otherKeys;
  const TSystemHotKeyHandler saved = SetSystemHotKeyHandler([&](int id) { otherKeys.push_back(id); });
  ASSERT_TRUE(RegisterSystemHotKey(845, kCtrlBit, 'N'));
  {
    TEscapePoll poll;
    EXPECT_FALSE(poll.Poll());
    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(otherKeys, std::vector<int>{845}) << "the program's other hot keys still arrive";
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(poll.Poll());
  }
  // After the job Esc is the controls' again, and the program's handler is back.
  QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(otherKeys, (std::vector<int>{845, 845}));
  TEscapePoll later;
  EXPECT_FALSE(later.Poll()) << "every job starts without an Esc";
  UnregisterSystemHotKey(845);
  SetSystemHotKeyHandler(saved);
}

}  // namespace
}  // namespace platform::ui
