// What a document window shows after the edits, selections and scrolls of everyday use: always
// what a full painting of the document shows, whatever other windows left in the shared
// off-screen bitmap between two paints.

#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/model/SelectionFragments.h"
#include "formats/WriterFrame.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/editor/MouseEvents.h"
#include "tests/support/WindowPixels.h"

namespace {

// A user at the window; the shared bitmap is scribbled over before each step.
class TUser {
 public:
  // Both members come from the same form, so keys sent to the widget and mouse events built by the
  // helper reach one window.
  TUser(TDocForm& form, TDoc& doc) : m_form(form), mouse(form, doc) {}

  // Sends one key click, and so one step, per character. toLatin1 gives 0 for a character outside
  // Latin-1, so the text has to stay within that set.
  void Type(const QString& text) {
    for (const QChar c : text) Step([&] { QTest::keyClick(m_form.Widget(), c.toLatin1()); });
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
    for (int i = 0; i < times; ++i) Step([&] { QTest::keyClick(m_form.Widget(), key, modifiers); });
  }
  void Click(platform::TPoint p) { Step([&] { mouse.Click(p); }); }
  void DoubleClick(platform::TPoint p) { Step([&] { mouse.DoubleClick(p); }); }
  // Press on the point, past the drag distance, to the target, release.
  void Drag(platform::TPoint from, platform::TPoint to) {
    // The press, the two moves and the release are separate steps, so the bitmap is also spoiled
    // between the repaints made while the button is held down.
    Step([&] { mouse.Press(from); });
    // Going straight down by twice the drag distance passes the threshold even when the target
    // lies close to the press.
    Step([&] { mouse.Move({from.x, from.y + 2 * platform::ui::DragDistance()}); });
    Step([&] { mouse.Move(to); });
    Step([&] { mouse.Release(to); });
  }
  // Wheel notches, down for positive counts.
  void Wheel(int notches) {
    // Qt counts 120 units to a wheel notch and negative ones turn the wheel towards the user:
    // Wheel(5) sends five events of -120, Wheel(-2) two of 120.
    const int step = notches > 0 ? -120 : 120;
    for (int i = 0; i < std::abs(notches); ++i) {
      Step([&] {
        const QPointF at(200, 150);
        QWheelEvent event(at, m_form.Widget()->mapToGlobal(at), QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_form.Widget(), &event);
      });
    }
  }
  // Every action goes through here. The scribbling has to come before the action: a repaint that
  // copies bitmap areas it did not draw itself then leaves the scribble in the window, where the
  // final comparison finds it.
  void Step(const std::function<void()>& action) {
    testsupport::ScribbleOverSharedBitmap();
    action();
  }

 private:
  TDocForm& m_form;

 public:
  // Public because At and the use cases ask it for the points of characters.
  testsupport::TMouseEvents mouse;
};

// The name becomes the test's suffix and part of the picture names, so it must be unique and made
// of characters GoogleTest accepts in a test name.
struct TUseCase {
  const char* name;
  std::function<void(TUser&)> steps;
};
// GoogleTest finds this by argument lookup and prints the name for a parameter instead of its raw
// bytes.
void PrintTo(const TUseCase& useCase, std::ostream* out) { *out << useCase.name; }

class DocWindowPixelsTest : public DocFormTest, public ::testing::WithParamInterface<TUseCase> {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    InstallDocumentWriter();
    std::vector<TParDescription> pars;
    for (int i = 0; i < 14; ++i) {
      TContentBuilder content;
      // The last letter runs from a to n over the 14 paragraphs, so no two are alike and a line
      // painted in another's place shows up.
      content.Text(u"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu " + std::u16string(1, u'a' + i));
      pars.push_back({content.Mark()});
    }
    doc = &NewDoc(pars);
    form = &Form(*doc);
  }
  void TearDown() override {
    // The edit options are global, so they go back to their defaults before the next test.
    EditOptions() = {};
    DocFormTest::TearDown();
  }
  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
};

TEST_P(DocWindowPixelsTest, TheWindowShowsTheFullPaintingAfterward) {
  TUser user(*form, *doc);
  form->Widget()->setFocus();
  uitest::RunEventLoop(5);
  // The window has to match before the steps begin, or a difference that was already there would
  // be blamed on the use case. The separate prefix keeps the two comparisons apart.
  ASSERT_TRUE(testsupport::ShowsFullPainting(*form, std::string("pixels-before-") + GetParam().name));
  GetParam().steps(user);
  EXPECT_TRUE(testsupport::ShowsFullPainting(*form, std::string("pixels-") + GetParam().name));
}

// The middle of character k of paragraph p's first line.
platform::TPoint At(TUser& user, int32_t p, int32_t k) { return user.mouse.CharPoint(p, k); }

INSTANTIATE_TEST_SUITE_P(
    EverydayUse, DocWindowPixelsTest,
    ::testing::Values(
        TUseCase{"TypeThenDelete",
                 [](TUser& user) {
                   user.Click(At(user, 0, 6));
                   user.Type("WXYZ");
                   // Four backspaces take back the four letters, so the text ends as it began and
                   // leftovers of the longer line would show.
                   user.Key(Qt::Key_Backspace, Qt::NoModifier, 4);
                 }},
        TUseCase{"TheSameLinesRepaintedOften",
                 [](TUser& user) {
                   user.Click(At(user, 1, 3));
                   for (int i = 0; i < 4; ++i) {
                     user.Type("m");
                     user.Key(Qt::Key_Backspace);
                   }
                 }},
        TUseCase{"SelectionExtendedAndShrunk",
                 [](TUser& user) {
                   user.Click(At(user, 0, 2));
                   // The selection grows from character 2 to 10 and two lines down, then shrinks
                   // by five characters and two lines. It ends near character 5 of the line it
                   // began on, so most of what was highlighted must be painted plain again.
                   user.Key(Qt::Key_Right, Qt::ShiftModifier, 8);
                   user.Key(Qt::Key_Down, Qt::ShiftModifier, 2);
                   user.Key(Qt::Key_Left, Qt::ShiftModifier, 5);
                   user.Key(Qt::Key_Up, Qt::ShiftModifier, 2);
                 }},
        TUseCase{"DoubleClickSelectsAWord",
                 [](TUser& user) {
                   user.Click(At(user, 1, 8));
                   // Character 8 lies inside "beta", which covers characters 6 to 9.
                   user.DoubleClick(At(user, 1, 8));
                 }},
        TUseCase{"TripleClickSelectsAParagraph",
                 [](TUser& user) {
                   user.Click(At(user, 1, 8));
                   user.DoubleClick(At(user, 1, 8));
                   // This click, at the same point right after the double click, is the third of
                   // the triple.
                   user.Click(At(user, 1, 8));
                 }},
        TUseCase{"AWordDraggedToAnotherParagraph",
                 [](TUser& user) {
                   user.Click(At(user, 0, 8));
                   user.DoubleClick(At(user, 0, 8));
                   // The press lands inside the word just selected, so it picks up the selection;
                   // the drop is at the very start of paragraph 2.
                   user.Drag(At(user, 0, 8), user.mouse.CharEdge(2, 0));
                 }},
        TUseCase{"ScrolledDownAndBack",
                 [](TUser& user) {
                   user.Click(At(user, 0, 3));
                   user.Key(Qt::Key_Right, Qt::ShiftModifier, 6);
                   // The notches add up to zero, 5 - 2 - 3, and the selection is extended in
                   // between, while the window is scrolled.
                   user.Wheel(5);
                   user.Wheel(-2);
                   user.Key(Qt::Key_Right, Qt::ShiftModifier, 3);
                   user.Wheel(-3);
                 }}),
    [](const ::testing::TestParamInfo<TUseCase>& info) { return std::string(info.param.name); });

}  // namespace
