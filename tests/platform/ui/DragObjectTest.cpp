/*
 * Checks dragging inside the program, from the press through the threshold to the drop or its
 * refusal. The fixture's source starts a drag carrying a command number; two registered targets
 * log enter, move and leave with the x they receive, and the end handler records how it finished.
 * One drag exists at a time for the process, so each test brings its own to an end. The cursor
 * shape shows whether the target under the pointer accepts.
 */
#include "platform/ui/DragObject.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/Capture.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

// A drag of a command id, as toolbar lists drag them.
class TCommandDrag : public TDragObject {
 public:
  TCommandDrag(QWidget* source, int command) : TDragObject(source), command(command) {}
  int command;
};

// A window with a source and two targets: the left one takes even commands, the right one none.
struct TFixture {
  QWidget window;
  QWidget* source = new QWidget(&window);
  QWidget* taking = new QWidget(&window);
  QWidget* refusing = new QWidget(&window);
  std::vector<std::string> events;
  // Filled by the end handler; null after a drag means no target took it.
  QWidget* endTarget = nullptr;
  TPoint endPoint;
  bool endCancelled = false;
  TPoint endScreenPoint;
  int ends = 0;

  TFixture() {
    window.resize(300, 100);
    source->setGeometry(0, 0, 100, 100);
    taking->setGeometry(100, 0, 100, 100);
    refusing->setGeometry(200, 0, 100, 100);
    // Builds the over handler for a target. Its result says whether the object may be dropped
    // there, and is true just for the accepting target with an even number.
    auto over = [this](const char* name, bool takes) {
      return [this, name, takes](QWidget&, TDragObject& object, TPoint point, TDragState state) {
        // The order must match the values of TDragState, which serve as the index.
        static const char* const kStates[] = {"enter", "move", "leave"};
        events.push_back(std::string(name) + " " + kStates[static_cast<int>(state)] + " " + std::to_string(point.x));
        return takes && static_cast<TCommandDrag&>(object).command % 2 == 0;
      };
    };
    SetDragTarget(taking, {over("taking", true), [this](QWidget&, TDragObject& object, TPoint point) {
                             events.push_back("drop " + std::to_string(static_cast<TCommandDrag&>(object).command) +
                                              " at " + std::to_string(point.x));
                           }});
    // This target has no drop handler, as it never accepts.
    SetDragTarget(refusing, {over("refusing", false), {}});
  }

  void Begin(int command, bool immediate = false) {
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(50, 50));
    // The drag measures its threshold from where the pointer is; the offscreen screen does not
    // move it for synthetic events.
    QCursor::setPos(source->mapToGlobal(QPoint(50, 50)));
    auto object = std::make_unique<TCommandDrag>(source, command);
    // The handler refers to the fixture, so the drag has to end before the fixture is destroyed.
    object->OnEndDrag = [this](TDragObject& ended, QWidget* target, TPoint point) {
      ++ends;
      endTarget = target;
      endPoint = point;
      // The details of the end are read here, while the drag object still exists.
      endCancelled = ended.Cancelled();
      endScreenPoint = ended.EndScreenPoint();
    };
    // Ownership passes to the drag. Unless it is immediate, the pointer must travel about 5 pixels
    // before it counts as started.
    BeginDrag(std::move(object), immediate, 5);
  }
};

Qt::CursorShape OverrideShape() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  // A bitmap cursor stands for no override, as the tests never expect that shape.
  return cursor ? cursor->shape() : Qt::BitmapCursor;
}

TEST(DragObjects, ADropGoesToTheAcceptingTargetUnderThePointer) {
  TFixture f;
  ASSERT_TRUE(uitest::ShowAndWait(&f.window));
  f.Begin(200);
  // The drag is prepared but not started: a press alone may still become a click.
  EXPECT_FALSE(Dragging());
  QTest::mouseMove(f.source, QPoint(53, 52));  // within the threshold
  EXPECT_FALSE(Dragging());
  // 30 pixels from the press is well past the threshold. The source is no registered target, hence
  // the forbidden cursor.
  QTest::mouseMove(f.source, QPoint(80, 50));
  EXPECT_TRUE(Dragging());
  EXPECT_EQ(OverrideShape(), Qt::ForbiddenCursor);
  QTest::mouseMove(f.taking, QPoint(10, 50));
  EXPECT_EQ(OverrideShape(), Qt::DragMoveCursor);
  QTest::mouseMove(f.taking, QPoint(20, 50));
  QTest::mouseRelease(f.taking, Qt::LeftButton, {}, QPoint(30, 50));
  // The release at x = 30 first reports a move there and then drops, with x measured from the
  // target's own left edge.
  EXPECT_EQ(f.events, (std::vector<std::string>{"taking enter 10", "taking move 20", "taking move 30", "drop 200 at 30"}));
  EXPECT_EQ(f.ends, 1);
  EXPECT_EQ(f.endTarget, f.taking);
  EXPECT_EQ(f.endPoint, (TPoint{30, 50}));
  EXPECT_EQ(DragObject(), nullptr);
  // The override cursor must be removed, or the whole program would keep the drag shape.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DragObjects, RefusedReleasesEscAndClicksEndWithoutADrop) {
  enum class TEnd { RefusedRelease, OddCommand, Escape, ClickBeforeThreshold, Cancelled };
  struct TCase {
    TEnd end;
    std::vector<std::string> events;
  };
  // A refused release still reports one last move before the leave. Escape and cancelling report
  // the leave alone, at the last known point.
  const TCase cases[] = {
      {TEnd::RefusedRelease, {"refusing enter 10", "refusing move 10", "refusing leave 10"}},
      {TEnd::OddCommand, {"taking enter 10", "taking move 10", "taking leave 10"}},
      {TEnd::Escape, {"taking enter 10", "taking leave 10"}},
      {TEnd::ClickBeforeThreshold, {}},
      {TEnd::Cancelled, {"taking enter 10", "taking leave 10"}},
  };
  for (const TCase& c : cases) {
    TFixture f;
    ASSERT_TRUE(uitest::ShowAndWait(&f.window));
    // Command 201 is odd, so even the accepting target refuses it. All cases but the click start
    // at once, which removes the threshold from the test.
    f.Begin(c.end == TEnd::OddCommand ? 201 : 200, c.end != TEnd::ClickBeforeThreshold);
    QWidget* over = c.end == TEnd::RefusedRelease ? f.refusing : f.taking;
    switch (c.end) {
      // One pixel of movement stays below the threshold, so no target hears of the drag, though
      // the end handler still runs.
      case TEnd::ClickBeforeThreshold: QTest::mouseRelease(f.source, Qt::LeftButton, {}, QPoint(51, 50)); break;
      case TEnd::Escape:
        QTest::mouseMove(over, QPoint(10, 50));
        QTest::keyClick(&f.window, Qt::Key_Escape);
        break;
      case TEnd::Cancelled:
        QTest::mouseMove(over, QPoint(10, 50));
        CancelDrag();
        break;
      default:
        QTest::mouseMove(over, QPoint(10, 50));
        QTest::mouseRelease(over, Qt::LeftButton, {}, QPoint(10, 50));
    }
    EXPECT_EQ(f.events, c.events) << int(c.end);
    EXPECT_EQ(f.ends, 1) << int(c.end);
    EXPECT_EQ(f.endTarget, nullptr) << int(c.end);
    // A release of a started drag is no cancel: the source may act on where it went.
    const bool cancelled = c.end == TEnd::Escape || c.end == TEnd::Cancelled || c.end == TEnd::ClickBeforeThreshold;
    EXPECT_EQ(f.endCancelled, cancelled) << int(c.end);
    if (c.end == TEnd::RefusedRelease) {
      const QPoint released = f.refusing->mapToGlobal(QPoint(10, 50));
      // The screen position is kept even without a target, so the source can act on where the
      // object was let go.
      EXPECT_EQ(f.endScreenPoint, (TPoint{released.x(), released.y()}));
    }
    EXPECT_EQ(DragObject(), nullptr);
  }
}

TEST(DragObjects, AStartedDragTakesTheMouseFromTheControlHoldingItForAClick) {
  TFixture f;
  ASSERT_TRUE(uitest::ShowAndWait(&f.window));
  // The source holds the capture as a pressed button does; the release will go to the drag.
  SetCapture(f.source);
  f.Begin(200);
  EXPECT_EQ(CaptureHolder(), f.source) << "still a click until the pointer moves far enough";
  QTest::mouseMove(f.source, QPoint(80, 50));
  ASSERT_TRUE(Dragging());
  // Starting the drag takes the capture away from the source, so it will not see the release as
  // the end of a click.
  EXPECT_EQ(CaptureHolder(), nullptr);
  // Ends the drag while the fixture that its handler refers to is still alive.
  CancelDrag();
}

TEST(DragObjects, AFreedTargetOrSourceIsNeverReached) {
  TFixture f;
  ASSERT_TRUE(uitest::ShowAndWait(&f.window));
  f.Begin(200, true);
  QTest::mouseMove(f.taking, QPoint(10, 50));
  // The pointer is over this target when it is freed. The log must end with its enter: no leave
  // may be sent to it.
  delete f.taking;
  f.taking = nullptr;
  QTest::mouseMove(f.source, QPoint(20, 50));
  EXPECT_EQ(DragObject()->Source(), f.source);
  // The drag outlives its source and then reports a null one instead of a dangling pointer.
  delete f.source;
  EXPECT_EQ(DragObject()->Source(), nullptr);
  // The source is gone, so the release goes to the window, and the end handler must still run
  // once.
  QTest::mouseRelease(&f.window, Qt::LeftButton, {}, QPoint(20, 50));
  EXPECT_EQ(f.events, std::vector<std::string>{"taking enter 10"});
  EXPECT_EQ(f.ends, 1);
  EXPECT_EQ(f.endTarget, nullptr);
}

}  // namespace
}  // namespace platform::ui
