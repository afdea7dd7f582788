#include "platform/ui/EscapePoll.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

// Queues a key press and its release for the control, as the desktop delivers them.
void PostKey(QWidget* control, Qt::Key key, const QString& text = {}) {
  QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

TEST(EscapePoll, WhileAJobPollsEscIsKeptAndOtherInputDropped) {
  QWidget window;
  window.resize(200, 60);
  auto* edit = new QLineEdit(&window);
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  edit->setFocus();
  {
    TEscapePoll poll;
    PostKey(edit, Qt::Key_A, "a");
    EXPECT_FALSE(poll.Poll());
    EXPECT_EQ(edit->text(), "") << "typing waits out the job, unseen";
    PostKey(edit, Qt::Key_Escape);
    EXPECT_TRUE(poll.Poll());
    EXPECT_TRUE(poll.Poll()) << "an Esc stays noted";
  }
  // After the job the controls take their keys again.
  PostKey(edit, Qt::Key_B, "b");
  QCoreApplication::processEvents();
  EXPECT_EQ(edit->text(), "b");
  TEscapePoll later;
  EXPECT_FALSE(later.Poll()) << "every job starts without an Esc";
}

}  // namespace
}  // namespace platform::ui
