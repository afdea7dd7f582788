/*
 * Checks that one widget can hold the mouse, receive events outside itself, and be told when it
 * loses that hold. Mouse events are sent to the top-level window, as the window system would, so
 * that routing to the holder is part of the test. The holder is state shared by the process; the
 * controls log their notices as text, which also proves their order.
 */
#include "platform/ui/Capture.h"

#include <QApplication>
#include <algorithm>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

// Takes the capture at a press and notes every mouse event and every capture notice.
class CapturingControl : public QWidget, public TCaptureClient {
 public:
  explicit CapturingControl(QWidget* parent) : QWidget(parent) {}
  std::vector<QPoint> moves;
  std::vector<QPoint> releases;
  std::string notices;

  void CancelMode() override { notices += "cancel;"; }
  // A null new holder means the capture was given up; otherwise another window took it.
  void CaptureChanged(QWidget* newHolder) override { notices += newHolder ? "changed;" : "released;"; }

 protected:
  void mousePressEvent(QMouseEvent*) override { SetCapture(this); }
  void mouseMoveEvent(QMouseEvent* event) override { moves.push_back(event->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent* event) override { releases.push_back(event->position().toPoint()); }
};

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(300, 100);
    // Control a sits at the window's origin, so positions it receives equal window positions, even
    // those beyond its own 100 pixels.
    a = new CapturingControl(&window);
    a->setGeometry(0, 0, 100, 100);
    b = new CapturingControl(&window);
    b->setGeometry(100, 0, 100, 100);
    edit = new QLineEdit(&window);
    edit->setGeometry(200, 0, 100, 30);
    ASSERT_TRUE(uitest::ShowAndWait(&window));
    window.activateWindow();
    // Focus changes are part of these tests and need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // The capture outlives a test unless released, and the next one would start with a holder. The
  // controls still exist here to get the notice.
  void TearDown() override { ReleaseCapture(); }

  QWidget window;
  CapturingControl* a = nullptr;
  CapturingControl* b = nullptr;
  QLineEdit* edit = nullptr;
};

TEST_F(CaptureTest, HolderGetsMovesAndTheReleaseOutsideItself) {
  QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(CaptureHolder(), a);
  EXPECT_TRUE(IsCaptureHeld());
  // x = 150 lies over b, which must see nothing while a holds the capture.
  QTest::mouseMove(window.windowHandle(), QPoint(150, 40));
  QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(160, 30));
  EXPECT_NE(std::find(a->moves.begin(), a->moves.end(), QPoint(150, 40)), a->moves.end());
  ASSERT_EQ(a->releases.size(), 1u);
  EXPECT_EQ(a->releases.back(), QPoint(160, 30));
  EXPECT_TRUE(b->moves.empty());
  ReleaseCapture();
  EXPECT_FALSE(IsCaptureHeld());
  EXPECT_EQ(a->notices, "released;");
}

TEST_F(CaptureTest, AnotherWindowTakingTheCaptureTellsTheFirst) {
  // Capture can be taken without a mouse press; only the change of holder matters here.
  SetCapture(a);
  SetCapture(b);
  EXPECT_EQ(a->notices, "changed;");
  EXPECT_EQ(CaptureHolder(), b);
}

TEST_F(CaptureTest, EscFocusLossDeactivationAndCommandsCancelTheHoldersGesture) {
  // Each way of ending a gesture calls CancelMode on the holder, which then loses the capture.
  const std::vector<std::pair<std::string, std::function<void()>>> endings = {
      {"Esc", [&] { QTest::keyClick(&window, Qt::Key_Escape); }},
      {"focus loss", [&] { edit->setFocus(); }},
      {"deactivation", [] { emit qApp->applicationStateChanged(Qt::ApplicationInactive); }},
      {"command", [] { CancelMode(); }},
  };
  for (const auto& [name, end] : endings) {
    // Focus goes back to the window first, so that moving it to the edit field is a real change
    // each time.
    window.setFocus();
    // Clearing the log drops the notices of the previous ending.
    a->notices.clear();
    SetCapture(a);
    end();
    EXPECT_EQ(a->notices, "cancel;released;") << name;
    EXPECT_FALSE(IsCaptureHeld()) << name;
  }
}

TEST_F(CaptureTest, CursorClipClampsTheHoldersPositionsUntilCancelMode) {
  const QPoint origin = window.mapToGlobal(QPoint(0, 0));
  SetCapture(a);
  // The clip is given in screen coordinates, hence the mapped origin. It is 100 wide and its right
  // edge is exclusive, so x = 250 is clamped to 99.
  ClipCursor(BoundsRect(origin.x(), origin.y(), 100, 100));
  QTest::mouseMove(window.windowHandle(), QPoint(250, 50));
  ASSERT_FALSE(a->moves.empty());
  EXPECT_EQ(a->moves.back(), QPoint(99, 50));
  CancelMode();
  // CancelMode ended the capture along with the clip. It has to be taken again for a to receive x
  // = 260, which now arrives unclamped.
  SetCapture(a);
  QTest::mouseMove(window.windowHandle(), QPoint(260, 60));
  EXPECT_EQ(a->moves.back(), QPoint(260, 60));
}

}  // namespace
}  // namespace platform::ui
