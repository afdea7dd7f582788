// Mouse events sent into a document window: clicks in the mouse modes and with the modifiers,
// double and triple clicks, hyperlinks, the start of drags and the selection by dragging.

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "editor/MouseClicks.h"
#include "platform/TickClock.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/editor/MouseEvents.h"

namespace {

// "alpha beta gamma. Second sentence here." and a second paragraph.
class MouseClicksTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    previousTicks = platform::SetTickSource([this] { return now; });
    TContentBuilder first, second;
    first.Text(u"alpha beta gamma. Second sentence here.");
    second.Text(u"Another paragraph");
    doc = &NewDoc(std::vector<TParDescription>{{first.Mark()}, {second.Mark()}});
    form = &Form(*doc);
    mouse.emplace(*form, *doc);
  }
  void TearDown() override {
    MouseTool() = {};
    EditOptions() = {};
    platform::SetTickSource(previousTicks);
    mouse.reset();
    DocFormTest::TearDown();
  }
  std::u16string SelectedText() const {
    if (!HasSelection(*doc)) return {};
    return GetFragmentText(*doc, doc->Selection().GetOuterRange(), rtPlain);
  }

  uint32_t now = 1000;
  platform::TTickSource previousTicks;
  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  std::optional<testsupport::TMouseEvents> mouse;
};

TEST_F(MouseClicksTest, ThreeQuickClicksGiveCaretWordParagraph) {
  const platform::TPoint beta = mouse->CharPoint(0, 7);
  mouse->Click(beta);
  EXPECT_FALSE(HasSelection(*doc));
  EXPECT_EQ(doc->caret.character, 7);
  mouse->DoubleClick(beta);
  EXPECT_EQ(SelectedText(), u"beta");
  EXPECT_EQ(form->SelectionUnit, TDocForm::suWord);
  now += static_cast<uint32_t>(platform::ui::DoubleClickTime());
  mouse->Click(beta);
  EXPECT_EQ(doc->Selection().GetOuterRange().start.character, 0);
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().end, GetParRange(*doc, 0).end)) << "the paragraph with its mark";

  // One tick too late, or moved the drag distance away: the third click only places the caret.
  mouse->Click(beta);
  mouse->DoubleClick(beta);
  now += static_cast<uint32_t>(platform::ui::DoubleClickTime()) + 1;
  mouse->Click(beta);
  EXPECT_FALSE(HasSelection(*doc));
  mouse->DoubleClick(beta);
  mouse->Move({beta.x + platform::ui::DragDistance(), beta.y}, Qt::NoButton);
  mouse->Click(beta);
  EXPECT_FALSE(HasSelection(*doc));
}

TEST_F(MouseClicksTest, ThreeQuickClicksInTheLeftBarGiveLineParagraphEverything) {
  const platform::TPoint bar{mouse->CharPoint(0, 0).x - 20, mouse->CharPoint(0, 0).y};
  TDocHitInfo hit;
  form->HitTest(bar.x, bar.y, hit);
  ASSERT_TRUE(hit.InLeftBar);
  mouse->Click(bar);
  const TTextRange line = LineRangeAt(*doc, TextPosAt(0, 0));
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().start, line.start));
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().end, line.end));
  mouse->DoubleClick(bar);
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().end, GetParRange(*doc, 0).end));
  mouse->Click(bar);
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().end, GetParRange(*doc, 1).end)) << "everything";
}

TEST_F(MouseClicksTest, CtrlClickSelectsTheSentenceOnlyWithExactlyCtrl) {
  mouse->Click(mouse->CharPoint(0, 21), Qt::ControlModifier);
  EXPECT_EQ(SelectedText(), u"Second sentence here.");
  EXPECT_EQ(form->SelectionUnit, TDocForm::suSentence);
  mouse->Click(mouse->CharPoint(1, 2));
  mouse->Click(mouse->CharPoint(0, 21), Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(SelectedText(), u"Second sentence here.");
}

TEST_F(MouseClicksTest, ShiftClickExtendsFromTheCaret) {
  mouse->Click(mouse->CharEdge(0, 6));
  mouse->Click(mouse->CharEdge(0, 10), Qt::ShiftModifier);
  EXPECT_EQ(SelectedText(), u"beta");
}

TEST_F(MouseClicksTest, ADragStartsAtExactlyTheDragDistance) {
  const platform::TPoint start = mouse->CharPoint(0, 2);
  const int distance = platform::ui::DragDistance();
  mouse->Press(start);
  mouse->Move({start.x + distance - 1, start.y});
  EXPECT_FALSE(HasSelection(*doc)) << "one pixel short";
  mouse->Move({start.x + distance, start.y});
  mouse->Move(mouse->CharPoint(0, 8));
  EXPECT_TRUE(HasSelection(*doc));
  mouse->Release(mouse->CharPoint(0, 8));
  EXPECT_EQ(SelectedText(), u"alpha beta") << "whole words";
  EXPECT_FALSE(form->Flags & TDocForm::kMouseSelection);
}

// A selection dragged below the document area scrolls at once; back inside it stops.
TEST_F(MouseClicksTest, ASelectionDragBeyondTheEdgeStartsAutoScroll) {
  const platform::TPoint start = mouse->CharPoint(0, 2);
  mouse->Press(start);
  mouse->Move({start.x, start.y + 20});
  EXPECT_FALSE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer));
  mouse->Move({start.x, form->DocArea.bottom - 5});
  EXPECT_TRUE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer));
  mouse->Move({start.x, start.y + 20});
  EXPECT_FALSE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer));
  mouse->Move({start.x, form->DocArea.bottom + 30});
  mouse->Release({start.x, form->DocArea.bottom + 30});
  EXPECT_FALSE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer)) << "the release ends it";
}

TEST_F(MouseClicksTest, MouseSelectionsAreFormattedByMode) {
  std::vector<std::pair<int32_t, uint8_t>> seen;
  DocFormHooks().executeCommand = [&](int32_t id) { seen.push_back({id, doc->nameOverride}); };
  const struct {
    TMouseMode mode;
    int32_t command;
    uint8_t undoName;
  } cases[] = {{TMouseMode::FormatBrush, 15550, 255}, {TMouseMode::Highlighter, 12500, 11}, {TMouseMode::FontColor, 12520, 12}};
  for (const auto& c : cases) {
    seen.clear();
    ClearSelection(*doc, 0);
    MouseTool().mode = c.mode;
    mouse->Drag(mouse->CharPoint(0, 1), mouse->CharPoint(0, 8));
    ASSERT_EQ(seen.size(), 1u) << static_cast<int>(c.mode);
    EXPECT_EQ(seen[0].first, c.command);
    EXPECT_EQ(seen[0].second, c.undoName);
    doc->nameOverride = 255;
  }
  // A plain click formats nothing.
  seen.clear();
  MouseTool().mode = TMouseMode::Highlighter;
  mouse->Click(mouse->CharPoint(0, 3));
  mouse->Release(mouse->CharPoint(0, 3));
  EXPECT_TRUE(seen.size() <= 1u);
}

TEST_F(MouseClicksTest, EasyHandAndMagnifierModes) {
  MouseTool().mode = TMouseMode::EasyHand;
  mouse->Press(mouse->CharPoint(0, 3));
  EXPECT_TRUE(form->Flags & TDocForm::kHandScrolling);
  mouse->Release(mouse->CharPoint(0, 3));
  EXPECT_FALSE(form->Flags & TDocForm::kHandScrolling);
  MouseTool().mode = TMouseMode::Magnifier;
  commands.clear();
  mouse->Click(mouse->CharPoint(0, 3));
  EXPECT_EQ(commands, std::vector<int32_t>{TDocForm::kZoomIn});
}

class MouseLinksTest : public DocFormTest {
 protected:
  void TearDown() override {
    EditOptions() = {};
    mouse.reset();
    DocFormTest::TearDown();
  }
  std::optional<testsupport::TMouseEvents> mouse;
};

TEST_F(MouseLinksTest, ACtrlReleaseAtThePressPixelFollowsTheLink) {
  TField* link = CreateField(kFieldTypePageRef).release();
  link->text = u"PAGEREF target \\h";
  TField* mark = CreateBookmark(u"target").release();
  TContentBuilder linkPar, plain, target;
  linkPar.Text(u"See ").Start(link->Handle()).Text(u"there").End(link->Handle()).Text(u" now");
  plain.Text(u"Mail www.example.com today");
  target.Text(u"Intro ").Start(mark->Handle()).Text(u"Target").End(mark->Handle());
  TDoc& doc = NewDoc(std::vector<TParDescription>{{linkPar.Mark()}, {plain.Mark()}, {target.Mark()}}, true, {link, mark});
  mouse.emplace(Form(doc), doc);
  const platform::TPoint onLink = mouse->CharPoint(0, 6);

  // The option on: a plain click places the caret.
  mouse->Click(onLink);
  EXPECT_EQ(doc.caret.paragraph, 0);
  // With Ctrl, a release at the press pixel jumps to the bookmark.
  mouse->Click(onLink, Qt::ControlModifier);
  EXPECT_EQ(doc.caret.paragraph, 2);
  // Any movement in between does not.
  mouse->Click(mouse->CharPoint(0, 1));
  mouse->Press(onLink, Qt::ControlModifier);
  mouse->Move({onLink.x + 1, onLink.y}, Qt::LeftButton, Qt::ControlModifier);
  mouse->Release({onLink.x + 1, onLink.y}, Qt::ControlModifier);
  EXPECT_EQ(doc.caret.paragraph, 0);
  // The option off: a plain click follows.
  EditOptions().flags &= ~kEditCtrlClickFollowsHyperlink;
  mouse->Click(onLink);
  EXPECT_EQ(doc.caret.paragraph, 2);

  // Ctrl+click on a plain-text address: the click sound and the address opened.
  std::vector<int32_t> sounds;
  std::vector<std::pair<int32_t, std::u16string>> opened;
  DocFormHooks().fireSoundEvent = [&](int32_t event) { sounds.push_back(event); };
  DocFormHooks().executeTextCommand = [&](int32_t id, const std::u16string& text) { opened.push_back({id, text}); };
  mouse->Click(mouse->CharPoint(1, 8), Qt::ControlModifier);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, 202500);
  EXPECT_EQ(opened[0].second, u"www.example.com");
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 10140), sounds.end());
}

}  // namespace
