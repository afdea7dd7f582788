/*
 * Drives a TDocMap directly, with mouse calls instead of window events, over a document built from
 * short lists of texts and levels. The fixture's Load sets the levels setting, fills the document
 * and calls Refill, which builds the item list and hands it to the map; tests that change the
 * document by hand call Refill again so that the rows follow. Helpers turn row numbers into client
 * points, and results are read back from the rows, the selected items, the paragraphs and the undo
 * history. The levels setting is shared, so the fixture saves and restores it.
 */
#include "controls/Headings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ThemeableCtrls.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"
#include "document/model/Section.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// One past the deepest heading level, 8, so no levels setting used here shows such a paragraph.
constexpr int32_t kBody = 9;

// A paragraph: its text and outline level (9 body text).
struct TPara {
  std::u16string text;
  int32_t level;
};

// The map of a shown document with the "DocMapLvls" setting given, the document's headings
// handed over as the Control Board does.
class DocMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLevels = ViewOptions().documentMapLevels;
    map.FontFace = {u"DejaVu Sans", 13};
    map.resize(300, 400);
  }
  void TearDown() override {
    ViewOptions().documentMapLevels = savedLevels;
    // A test that stops at a failed ASSERT in the middle of a drag may leave the mouse captured,
    // which would reach into the next test.
    platform::ui::ReleaseCapture();
  }
  void Load(const std::vector<TPara>& paras, int32_t levels = 8) {
    ViewOptions().documentMapLevels = levels;
    std::vector<TParDescription> pars;
    for (const TPara& p : paras) pars.push_back({TContentBuilder().Text(p.text)});
    FillParagraphs(doc(), pars);
    for (size_t i = 0; i < paras.size(); ++i)
      SetParProp(doc().Par(static_cast<int32_t>(i)).Format(), ppOutlineLevel, paras[i].level);
    Refill();
  }
  // The list made anew from the document, as after every change of its headings.
  void Refill() {
    // The old list is passed in while it is still alive; the assignment frees it only after the
    // new one is built. The map was given a plain pointer to the old one, so SetItems has to
    // follow before the map is used again.
    items = BuildDocMapItems(doc(), items.get());
    map.Doc = &doc();
    map.SetItems(items.get());
    map.Filled = true;
    map.Rebuild(items->HeadingOfParagraph(doc().caret.paragraph));
  }
  TDoc& doc() { return *shown.doc; }
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> texts;
    for (int32_t i = 0; i < doc().StoryLastPar(TStory::Main) + 1; ++i) {
      const TParText text = GetParText(doc().Par(i));
      std::u16string shown;
      for (char16_t c : text.Text())
        if (c >= u' ') shown += c;
      texts.push_back(shown);
    }
    return texts;
  }
  std::vector<std::u16string> RowTexts() {
    std::vector<std::u16string> rows;
    // Rows holds item numbers, and hidden headings keep theirs, so a row number cannot index the
    // items directly.
    for (int32_t index : map.Rows()) rows.push_back((*items)[index].text);
    return rows;
  }
  // The middle of a row's text, client pixels.
  platform::TPoint TextOf(int32_t row) {
    const TDocMapItem& item = (*items)[map.Rows()[static_cast<size_t>(row)]];
    // Rows start 3 pixels below the top edge and are counted from the first visible one. With rows
    // 18 pixels high and nothing scrolled, row 2 gives 36 + 3 + 9 = 48. The row has to be a shown
    // one, as it indexes Rows without a check.
    return {map.TextLeft(item.level) + 3, (row - map.TopIndex()) * map.RowHeight() + 3 + map.RowHeight() / 2};
  }
  platform::TPoint BoxOf(int32_t row) {
    const platform::TPoint text = TextOf(row);
    const TDocMapItem& item = (*items)[map.Rows()[static_cast<size_t>(row)]];
    return {map.TextLeft(item.level) - 6, text.y};
  }
  void Click(platform::TPoint p, TMapClickKeys keys = {}) {
    map.MousePress(p);
    map.MouseRelease(p, keys);
  }
  std::vector<int32_t> SelectedItems() {
    std::vector<int32_t> selected;
    for (int32_t i = 0; i < items->Count(); ++i)
      if ((*items)[i].IsSelected()) selected.push_back(i);
    return selected;
  }
  // Presses on a row's text and drags by (dx, dy) in steps, then releases.
  void Drag(int32_t row, int32_t dx, int32_t dy) {
    const platform::TPoint down = TextOf(row);
    map.MousePress(down);
    // The map sees a path, not a jump: with a dy of 50 the moves go 12, 25, 37 and 50 pixels down
    // by integer division, the last one exactly to the release point.
    for (int step = 1; step <= 4; ++step) map.MouseMove({down.x + dx * step / 4, down.y + dy * step / 4}, true);
    map.MouseRelease({down.x + dx, down.y + dy});
  }
  // Drags a row's heading to the drop row.
  void DragToRow(int32_t row, int32_t dropRow) {
    // The target is the boundary above the drop row; the number of rows as dropRow means below the
    // last one. The scroll position is left out, so this fits an unscrolled map only.
    const int32_t y = dropRow * map.RowHeight() + 3;
    const platform::TPoint down = TextOf(row);
    Drag(row, 0, y - down.y);
  }

  TShownDocument shown;
  TDocMap map;
  std::unique_ptr<TDocMapItems> items;
  int32_t savedLevels = 8;
};

TEST_F(DocMapTest, WithoutHeadingsTheMapSaysSoInGreyAlsoAsItsText) {
  Load({{u"just text", kBody}, {u"more", kBody}});
  EXPECT_TRUE(map.Rows().empty());
  EXPECT_EQ(map.MapText(), u"<No heading in document>");
  platform::TRecordingCanvas canvas;
  map.PaintTo(canvas);
  bool grey = false;
  const auto lines = canvas.Lines();
  // The colour is looked for in the line recorded just before the text's, and either of two greys
  // will do.
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i + 1].starts_with("TextOut 3,3 <No heading in document>"))
      grey = lines[i].find("#" + std::string("808080")) != std::string::npos || lines[i].find("#6D6D6D") != std::string::npos;
  EXPECT_TRUE(grey);
}

TEST_F(DocMapTest, RowsFollowTheLevelsSettingAndTheMapTextIndentsByTabs) {
  const std::vector<TPara> paras = {{u"One", 0}, {u"body", kBody}, {u"Two", 1}, {u"Three", 2}, {u"Four", 0}};
  struct Case {
    int32_t levels;
    std::vector<std::u16string> rows;
  };
  // The setting is the deepest level shown, not a number of levels: 1 still shows level 1, and 0
  // shows level 0 alone.
  const Case cases[] = {{8, {u"One", u"Two", u"Three", u"Four"}}, {1, {u"One", u"Two", u"Four"}}, {0, {u"One", u"Four"}}};
  for (const Case& c : cases) {
    Load(paras, c.levels);
    EXPECT_EQ(RowTexts(), c.rows) << c.levels;
  }
  Load(paras, 8);
  EXPECT_EQ(map.MapText(), u"One\r\n\tTwo\r\n\t\tThree\r\nFour");
}

TEST_F(DocMapTest, TextBeforeTheFirstHeadingMakesTheFirstHeadingCurrent) {
  Load({{u"intro", kBody}, {u"One", 0}, {u"deep", 3}, {u"text", kBody}}, 2);
  EXPECT_EQ(items->current, 0);
  EXPECT_EQ(SelectedItems(), (std::vector<int32_t>{0}));
  struct Case {
    int32_t par;
    int32_t heading;
  };
  // "deep" (level 3) is not shown at 2 levels: its text belongs to "One".
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{99, 0}})
    EXPECT_EQ(items->HeadingOfParagraph(c.par), c.heading) << c.par;
  // A first heading that is not shown takes nothing before it.
  Load({{u"intro", kBody}, {u"deep", 3}, {u"One", 0}}, 2);
  // Item 0 is "deep" here, hidden but still in the list, so "One" has number 1 and the intro gets
  // no heading.
  EXPECT_EQ(items->HeadingOfParagraph(0), -1);
  EXPECT_EQ(items->HeadingOfParagraph(2), 1);
  EXPECT_EQ(TDocMapItems().HeadingOfParagraph(0), -1);
}

TEST_F(DocMapTest, ClicksSelectWithCtrlAndShiftAndMoveTheCaret) {
  Load({{u"A", 0}, {u"a", kBody}, {u"B", 0}, {u"C", 0}, {u"D", 0}});
  Click(TextOf(2));
  EXPECT_EQ(doc().caret.paragraph, 3);
  EXPECT_EQ(SelectedItems(), (std::vector<int32_t>{2}));
  Click(TextOf(0), {.ctrl = true});
  EXPECT_EQ(SelectedItems(), (std::vector<int32_t>{0, 2}));
  Click(TextOf(3), {.shift = true});  // from the current row (0) to row 3
  EXPECT_EQ(SelectedItems(), (std::vector<int32_t>{0, 1, 2, 3}));
  Click(TextOf(1));
  EXPECT_EQ(SelectedItems(), (std::vector<int32_t>{1}));
  EXPECT_EQ(doc().caret.paragraph, 2);
}

TEST_F(DocMapTest, CollapsingTheHeadingOfTheOnlySelectedDescendantSelectsThatHeading) {
  Load({{u"A", 0}, {u"A1", 1}, {u"A1a", 2}, {u"B", 0}});
  Click(TextOf(2));
  EXPECT_EQ(SelectedItems(), (std::vector<int32_t>{2}));
  Click(BoxOf(0));
  EXPECT_TRUE((*items)[0].IsCollapsed());
  EXPECT_TRUE(IsCollapsedHeading(doc(), 0)) << "the mark is the paragraph's, shared with the document window";
  EXPECT_EQ(RowTexts(), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(SelectedItems(), (std::vector<int32_t>{0}));
  // A selection that stays visible stays.
  Click(BoxOf(0));
  // "B" is in row 3 again because the second click on the box of "A" opened it. Collapsing "A1"
  // then hides only "A1a", which is not selected.
  Click(TextOf(3));
  Click(BoxOf(1));
  EXPECT_EQ(SelectedItems(), (std::vector<int32_t>{3}));
}

TEST_F(DocMapTest, DoubleClickingABoxTogglesItTwiceAndOnTheTextOnce) {
  Load({{u"A", 0}, {u"A1", 1}, {u"B", 0}});
  const platform::TPoint box = BoxOf(0);
  // The calls follow the order a window gets for a double click: press, release, double click,
  // release. On the box the first click and the double click each toggle, which ends expanded; on
  // the text only the double click does.
  map.MousePress(box);
  map.MouseRelease(box);
  map.MouseDoubleClick(box);
  map.MouseRelease(box);
  EXPECT_FALSE((*items)[0].IsCollapsed());
  const platform::TPoint text = TextOf(0);
  map.MousePress(text);
  map.MouseRelease(text);
  map.MouseDoubleClick(text);
  map.MouseRelease(text);
  EXPECT_TRUE((*items)[0].IsCollapsed());
}

TEST_F(DocMapTest, GetSelectedHeadingsTakesTheHiddenSubHeadingsOfACollapsedOne) {
  Load({{u"A", 0}, {u"A1", 1}, {u"A1a", 2}, {u"B", 0}, {u"B1", 1}});
  (*items)[0].SetSelected(true);
  (*items)[3].SetSelected(true);
  // The mark is set on the paragraph with no Refill after it, so the map has to see the change in
  // the document itself. "A" brings "A1" and "A1a" along, while "B" is expanded and leaves "B1"
  // out.
  SetParProp(doc().Par(0).Format(), ppCollapsed, 1);
  std::vector<int32_t> taken;
  for (const TDocMapItem* item : map.GetSelectedHeadings()) taken.push_back(item->parIndex);
  EXPECT_EQ(taken, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(DocMapTest, ABodyEndsAtEveryParagraphThatIsAShownRow) {
  // "Custom" is a level-2 heading in a style of its own, exactly at the setting of 2 levels.
  Load({{u"Top", 0}, {u"text", kBody}, {u"Custom", 2}, {u"custom text", kBody}, {u"Next", 0}}, 2);
  (*items)[0].SetSelected(true);
  const TFragmentPtr body = map.GetSelectedHeadingsFragment(true);
  ASSERT_EQ(body->GetCount(), 1);
  EXPECT_EQ(body->GetRange(0).start.paragraph, 0);
  EXPECT_EQ(body->GetRange(0).end.paragraph, 1) << "the custom heading is no body of the heading above";
  // A drag moves the heading with its body only.
  map.Rebuild(0);
  DragToRow(0, 3);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Custom", u"custom text", u"Next", u"Top", u"text"}));
}

TEST_F(DocMapTest, ACollapsedHeadingMovesWithItsHiddenSubHeadingsAnExpandedOneWithItsBody) {
  const std::vector<TPara> paras = {{u"A", 0}, {u"a", kBody}, {u"A1", 1}, {u"a1", kBody}, {u"B", 0}, {u"b", kBody}};
  Load(paras);
  // The rows are "A", "A1" and "B", so the drop lies below all of them and goes to the end. "A"
  // takes its own body text but leaves the expanded "A1" where it is.
  DragToRow(0, 4);  // below B1's row: after the last row
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"A1", u"a1", u"B", u"b", u"A", u"a"}));
  ASSERT_EQ(doc().History().Count(), 1);
  EXPECT_EQ(doc().History().At(0).nameIndex, unDragDrop);
  doc().History().Undo();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"A", u"a", u"A1", u"a1", u"B", u"b"}));

  Load(paras);
  SetParProp(doc().Par(0).Format(), ppCollapsed, 1);
  // The hidden row has to leave the map first, as drop row 2 is meant to be the boundary after
  // "B".
  Refill();
  ASSERT_EQ(RowTexts(), (std::vector<std::u16string>{u"A", u"B"}));
  DragToRow(0, 2);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"B", u"b", u"A", u"a", u"A1", u"a1"}));
  EXPECT_EQ(doc().caret.paragraph, 2) << "the caret goes to the first moved paragraph";
}

TEST_F(DocMapTest, AMainTextThatThenEndsWithASectionBreakGetsAnEmptyLastParagraph) {
  Load({{u"A", 0}, {u"a", kBody}, {u"B", 0}, {u"b", kBody}});
  auto* section = new TSection(doc());
  section->SetDefaults();
  // The break is put at the end of "a" by hand, so moving "A" with its body carries it to the end
  // of the document. The flag below marks the section ranges as out of date after this change.
  TContentBuilder().Text(u"a").Token(ttSectionBreak, static_cast<int32_t>(section->Handle())).Into(doc().Par(1));
  doc().AddSectionFront(section);
  doc().Flags().Set(TDocFlag::SectionRangesStale);
  Refill();
  DragToRow(0, 2);  // after the last row
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"B", u"b", u"A", u"a", u""}));
  EXPECT_NE(doc().Par(3).GetSectionBreak(), kNoHandle);
  EXPECT_EQ(doc().History().Count(), 1) << "one step with the move";
  doc().History().Undo();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"A", u"a", u"B", u"b"}));
}

TEST_F(DocMapTest, ADropInsideTheBlockChangesNothing) {
  Load({{u"A", 0}, {u"A1", 1}, {u"B", 0}});
  SetParProp(doc().Par(0).Format(), ppCollapsed, 0);
  Refill();
  const int32_t history = doc().History().Count();
  // "A" is expanded, so its block is its own paragraph and ends at the top of row 1, where the
  // drop falls.
  DragToRow(0, 1);  // onto its own end
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"A", u"A1", u"B"}));
  EXPECT_EQ(doc().History().Count(), history);
}

TEST_F(DocMapTest, ElevenPixelsSidewaysChangeTheLevelByOneAsOneFormatParagraphStep) {
  Load({{u"A", 0}, {u"B", 0}, {u"C", 0}});
  Click(TextOf(1));
  const platform::TPoint down = TextOf(1);
  map.MousePress(down);
  // A drag starts once the pointer has gone DragDistance. Going sideways makes it a level change,
  // mode 1, where going down makes it a move, mode 0.
  map.MouseMove({down.x + platform::ui::DragDistance(), down.y}, true);
  ASSERT_TRUE(map.IsDragging());
  EXPECT_EQ(map.DragMode(), 1);
  EXPECT_EQ(map.CursorNumber(), 41);
  // The pointer is held to the strip of levels 0 (here) to 8.
  ASSERT_TRUE(map.CursorClip().has_value());
  const QPoint screenDown = map.mapToGlobal(QPoint(down.x, down.y));
  EXPECT_EQ(map.CursorClip()->left, screenDown.x());
  // The strip spans eight level steps, from level 0 to level 8, and is one pixel high, so the
  // pointer can only go sideways.
  EXPECT_EQ(map.CursorClip()->right, screenDown.x() + 8 * ScaleToScreen(22) + 1);
  EXPECT_EQ(map.CursorClip()->Height(), 1);
  // With a step of 22 pixels the level is rounded at the half: 11 gives 1, 10 gives 0, and 33, one
  // and a half steps, gives 2. The hint counts from 1, so level 1 reads "Level 2".
  map.MouseMove({down.x + 11, down.y}, true);
  EXPECT_EQ((*items)[1].newLevel, 1);
  EXPECT_EQ(map.LevelHintText(), u"Level 2");
  map.MouseMove({down.x + 10, down.y}, true);
  EXPECT_EQ((*items)[1].newLevel, 0);
  map.MouseMove({down.x - 40, down.y}, true);  // left of level 0: held there
  EXPECT_EQ((*items)[1].newLevel, 0);
  map.MouseMove({down.x + 33, down.y}, true);
  EXPECT_EQ((*items)[1].newLevel, 2);
  map.MouseRelease({down.x + 33, down.y});
  EXPECT_FALSE(map.CursorClip().has_value());
  EXPECT_EQ(OutlineLevelOf(doc(), 1), 2);
  ASSERT_EQ(doc().History().Count(), 1);
  EXPECT_EQ(doc().History().At(0).nameIndex, unFormatParagraph);
  doc().History().Undo();
  EXPECT_EQ(OutlineLevelOf(doc(), 1), 0);
}

TEST_F(DocMapTest, WithZeroLevelsOnlyLevelZeroShowsAndNoSidewaysDragStarts) {
  Load({{u"A", 0}, {u"A1", 1}, {u"B", 0}}, 0);
  EXPECT_EQ(RowTexts(), (std::vector<std::u16string>{u"A", u"B"}));
  const platform::TPoint down = TextOf(0);
  map.MousePress(down);
  map.MouseMove({down.x + 40, down.y}, true);
  EXPECT_FALSE(map.IsDragging());
  map.MouseRelease({down.x + 40, down.y});
  EXPECT_EQ(doc().History().Count(), 0);
}

TEST_F(DocMapTest, TheDropLineIsDrawnThroughTheOverlayAndGoesWithTheDrag) {
  Load({{u"A", 0}, {u"B", 0}, {u"C", 0}});
  const platform::TPoint down = TextOf(0);
  map.MousePress(down);
  map.MouseMove({down.x, 2 * map.RowHeight() + 3}, true);  // the boundary above row 2
  ASSERT_TRUE(map.IsDragging());
  EXPECT_EQ(map.DragMode(), 0);
  EXPECT_EQ(map.CursorNumber(), 8);
  ASSERT_TRUE(map.ShownDropLine().has_value());
  // Two pixels high and starting one above the boundary, the line lies evenly over it.
  EXPECT_EQ(map.ShownDropLine()->top, 2 * map.RowHeight() + 3 - 1);
  EXPECT_EQ(map.ShownDropLine()->Height(), 2);
  EXPECT_EQ(platform::ui::OverlayShapeCount(&map), 1);
  map.RightButtonPress();  // cancels the drag
  EXPECT_FALSE(map.ShownDropLine().has_value());
  EXPECT_EQ(platform::ui::OverlayShapeCount(&map), 0) << "drawn again, the line is gone";
  EXPECT_FALSE(map.IsDragging());
  // The button is still down when the drag is cancelled, so a release follows; it must not count
  // as a drop.
  map.MouseRelease({down.x, 2 * map.RowHeight() + 3});  // ignored after the cancel
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
}

TEST_F(DocMapTest, AMoveDraggedOutsideScrollsARowEvery200Ms) {
  std::vector<TPara> paras;
  for (int i = 0; i < 40; ++i) paras.push_back({u"Heading " + std::u16string(1, u'A' + i % 26), 0});
  Load(paras);
  map.resize(300, 10 * map.RowHeight());
  map.Rebuild(0);
  ASSERT_FALSE(map.VerticalBar().isHidden());
  // Time moves only when the test says so, which makes the 200 ms exact: nothing at 199, one row
  // at 200, two more after another 400. It is in place before the drag sets its timer.
  uitest::TManualTicks ticks;
  const platform::TPoint down = TextOf(0);
  map.MousePress(down);
  map.MouseMove({down.x, down.y + 2 * map.RowHeight()}, true);
  ASSERT_TRUE(map.IsDragging());
  map.MouseMove({down.x, map.height() + 20}, true);  // below the map
  EXPECT_TRUE(platform::ui::IsTimerSet(&map, TDocMap::kAutoScrollTimer));
  ticks.Advance(199);
  EXPECT_EQ(map.TopIndex(), 0);
  ticks.Advance(1);
  EXPECT_EQ(map.TopIndex(), 1);
  ticks.Advance(400);
  EXPECT_EQ(map.TopIndex(), 3);
  map.MouseMove({down.x, -5}, true);  // above it
  ticks.Advance(200);
  EXPECT_EQ(map.TopIndex(), 2);
  map.MouseMove({down.x, map.height() / 2}, true);  // back inside: the timer stops
  EXPECT_FALSE(platform::ui::IsTimerSet(&map, TDocMap::kAutoScrollTimer));
  map.RightButtonPress();
}

TEST_F(DocMapTest, ALongHeadingGetsAHintExactlyOverItsRow) {
  Load({{u"A heading far too long to show whole in a narrow map at all", 0}, {u"B", 0}});
  map.resize(120, 200);
  map.Rebuild(0);
  const platform::TPoint over = TextOf(0);
  map.MouseMove(over, false);
  ASSERT_NE(map.RowHint(), nullptr);
  EXPECT_TRUE(map.RowHint()->isVisible());
  EXPECT_EQ(map.RowHint()->Text(), (*items)[0].text);
  const QPoint origin = map.mapToGlobal(QPoint(0, 0));
  // The hint begins one pixel left of the text and one above the row and is two pixels higher than
  // it, which leaves a one-pixel edge around the row's own place.
  EXPECT_EQ(map.RowHint()->ScreenRect().left, origin.x() + map.TextLeft(0) - 1);
  EXPECT_EQ(map.RowHint()->ScreenRect().top, origin.y() + 3 - 1);
  EXPECT_EQ(map.RowHint()->ScreenRect().Height(), map.RowHeight() + 2);
  map.MouseMove(TextOf(1), false);  // "B" fits
  EXPECT_FALSE(map.RowHint()->isVisible());
}

}  // namespace
