/*
 * Lays out texts that carry one-character control codes in a THyperBox and compares its lines,
 * links, painting and mouse behaviour with expected values. The fixture owns one box: Layout gives
 * it a text and a width, Shown reads the lines back, and PointOf turns a text index into a client
 * point for the mouse tests. Lines, links and points belong to the latest Reflow, so they have to
 * be read after the layout they are used with. Painting is checked in the call list of a recording
 * canvas or in the pixels of a bitmap.
 */
#include "controls/HyperBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "base/PictureConversions.h"
#include "controls/InterfaceColors.h"
#include "controls/ThemeableCtrls.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

using platform::TPoint;

// Joins the pieces into one owned string. The views may point into temporaries such as C(17),
// which live until the calling expression ends, so the text has to be copied before returning.
// Separate pieces also keep a code apart from what follows it: in a literal, "\x11cd" would be
// read as one long hex escape.
std::u16string Markup(std::initializer_list<std::u16string_view> parts) {
  std::u16string text;
  for (std::u16string_view part : parts) text += part;
  return text;
}
std::u16string C(char16_t c) { return std::u16string(1, c); }

// Each test gets a fresh instance, so texts, colours and handlers set on the box do not carry over
// to the next test.
class HyperBoxTest : public ::testing::Test {
 protected:
  // Font and size are fixed because the expected positions are computed from the line height, the
  // character widths and box.width().
  void SetUp() override {
    box.FontFace = {u"DejaVu Sans", 13};
    box.resize(400, 200);
  }
  // Lays the text out for a layout width of exactly `width`.
  void Layout(std::u16string text, int32_t width) {
    box.Text = std::move(text);
    // Reflow takes a width that includes both side margins. Adding them here makes the layout
    // width come out as the number the test asked for.
    box.Reflow(width + 2 * THyperBox::LeftMargin());
  }
  // The widths of the characters of a text laid out on one line.
  std::vector<int32_t> Widths(std::u16string text) {
    Layout(std::move(text), 100000);
    return box.Lines()[0].widths;
  }
  // ShownLineText leaves out markup and line ends, so a line that holds only a code comes back as
  // an empty string.
  std::vector<std::u16string> Shown() {
    std::vector<std::u16string> lines;
    for (int32_t i = 0; i < box.LineCount(); ++i) lines.push_back(box.ShownLineText(i));
    return lines;
  }
  // The client point in the middle of the character at the index of the line.
  TPoint PointOf(int32_t line, int32_t index) {
    const THyperBoxLine& l = box.Lines()[static_cast<size_t>(line)];
    int32_t x = THyperBox::LeftMargin() + l.ContentOffset(box.LayoutWidth());
    for (int32_t i = l.start; i < index; ++i) x += l.widths[static_cast<size_t>(i - l.start)];
    const int32_t y = box.TopMargin() + (line - box.FirstLine()) * box.GetLineHeight() + box.GetLineHeight() / 2;
    return {x + l.widths[static_cast<size_t>(index - l.start)] / 2, y};
  }

  THyperBox box;
};

TEST_F(HyperBoxTest, LinesBreakAtSpacesCutLongWordsAndTakeOneCharacterAtLeast) {
  // Limits are built from measured widths, not fixed pixels, so the expected breaks hold for
  // whatever widths the font yields. Both measurements must come before the loop, since Widths
  // lays out its own text in the same box.
  const std::vector<int32_t> w = Widths(u"abcdefgh");
  const int32_t four = w[0] + w[1] + w[2] + w[3];
  const std::vector<int32_t> s = Widths(u"one two three");
  const int32_t oneTwo = std::accumulate(s.begin(), s.begin() + 8, 0);  // "one two "
  struct Case {
    const char* what;
    std::u16string text;
    int32_t width;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"empty text: one empty line", u"", 50, {u""}},
      {"a word wider than the box is cut before the character that does not fit", u"abcdefgh", four,
       {u"abcd", u"efgh"}},
      {"breaks after the last space that fits", u"one two three", oneTwo, {u"one two ", u"three"}},
      {"a no-break space never breaks", u"one\u00A0two three", oneTwo, {u"one two ", u"three"}},
      {"width 0: one character a line", u"abc", 0, {u"a", u"b", u"c"}},
      {"negative width: one character a line", u"ab", -20, {u"a", u"b"}},
      {"end of line belongs to the line it ends", u"ab\rcd", 1000, {u"ab", u"cd"}},
      {"a rule mid-line ends the line and stands on the next", Markup({u"ab", C(17), u"cd"}), 1000,
       {u"ab", u"", u"cd"}},
      {"a rule at the line start is the line", Markup({C(17), u"cd"}), 1000, {u"", u"cd"}},
      {"markup takes no width", Markup({C(12), C(12), u"ab", C(14), u"255", C(14), u"cd"}), w[0] + w[1] + w[2] + w[3],
       {u"abcd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout(c.text, c.width);
    EXPECT_EQ(Shown(), c.lines);
    // Every character is on exactly one line.
    int32_t next = 0;
    for (const THyperBoxLine& line : box.Lines()) {
      EXPECT_EQ(line.start, next);
      // One width per character, zero-width markup included, is what lets PointOf index the widths
      // by text position.
      EXPECT_EQ(line.widths.size(), static_cast<size_t>(line.count));
      next += line.count;
    }
    EXPECT_EQ(next, static_cast<int32_t>(c.text.size()));
  }
  Layout(u"", 50);
  EXPECT_TRUE(box.Links().empty());
}

// The shown text of a rule line is empty, just like that of a blank line. This looks at the raw
// characters instead: the middle line is one character long, and that character is the code 17 at
// index 2.
TEST_F(HyperBoxTest, TheRuleLineHoldsOnlyTheRule) {
  Layout(Markup({u"ab", C(17), u"cd"}), 1000);
  ASSERT_EQ(box.LineCount(), 3);
  EXPECT_EQ(box.Lines()[1].count, 1);
  EXPECT_EQ(box.Text[static_cast<size_t>(box.Lines()[1].start)], 17);
}

// Only markup before the first visible character of a line changes that line's background. The
// second line "cd…ef" therefore keeps 0xFF although it contains 65280, and the third line is the
// first to start with 0xFF00.
TEST_F(HyperBoxTest, LineBackgroundAtTheStartColoursThatLineLaterMarkupTheNext) {
  box.BackgroundColor = 0xF0F0F0;
  Layout(Markup({C(16), u"255", C(16), u"ab\r", u"cd", C(16), u"65280", C(16), u"ef\r", u"gh", C(16), C(16), u"\rij"}),
         1000);
  ASSERT_EQ(box.LineCount(), 4);
  EXPECT_EQ(box.Lines()[0].startState.background, 0xFFu);
  EXPECT_EQ(box.Lines()[1].startState.background, 0xFFu);  // carried over from the line before
  EXPECT_EQ(box.Lines()[2].startState.background, 0xFF00u);
  EXPECT_EQ(box.Lines()[3].startState.background, 0xF0F0F0u);  // empty markup: the box's own

  platform::TRecordingCanvas canvas;
  box.PaintTo(canvas);
  const int32_t lh = box.GetLineHeight();
  const int32_t top = box.TopMargin();
  const auto fills = canvas.LinesOf("FillRect");
  // A band reaches from 0 to the full box width, margins included, and is one line high. Colour
  // values keep red in the lowest byte while the canvas writes red first, so 255 appears as
  // #FF0000 and 65280 as #00FF00.
  auto band = [&](int line, const char* color) {
    return "FillRect 0," + std::to_string(top + line * lh) + "," + std::to_string(box.width()) + "," +
           std::to_string(top + (line + 1) * lh) + " " + color;
  };
  EXPECT_NE(std::find(fills.begin(), fills.end(), band(0, "#FF0000")), fills.end());
  EXPECT_NE(std::find(fills.begin(), fills.end(), band(2, "#00FF00")), fills.end());
}

TEST_F(HyperBoxTest, IndentAndCentreFlagsAtTheLineStartBelongToTheLine) {
  const int32_t plain = Widths(u"ab")[0] + Widths(u"ab")[1];
  Layout(Markup({C(20), u"ab\r", C(20), C(22), u"ab", C(22), u"\rab"}), 1000);
  ASSERT_EQ(box.LineCount(), 3);
  EXPECT_TRUE(box.Lines()[0].startState.indent12);
  EXPECT_EQ(box.Lines()[0].width, plain + 12);
  EXPECT_TRUE(box.Lines()[1].startState.centre);
  EXPECT_FALSE(box.Lines()[1].startState.indent12);
  // The offset halves the free space: a 16 pixel text in a width of 1000 would start at 492.
  EXPECT_EQ(box.Lines()[1].ContentOffset(1000), (1000 - plain) / 2);
  EXPECT_EQ(box.Lines()[2].width, plain);
}

// Expected links list the plain flag, start, end, id, second id and hint. The start is the index
// of the opening marker and the end that of the closing one. In the plain case the markers stand
// at 0 and 5, with code 2, the digit, code 3 and "x" between them.
TEST_F(HyperBoxTest, LinksTakeTheirIdsHintsAndClosingMarkers) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<THyperBoxHLink> links;
  };
  // Kept in a variable because the expected end is derived from its length: the closing marker is
  // the last character, at size - 1.
  const std::u16string hinted = Markup({C(1), C(2), u"5:7", C(3), C(4), u"the hint", C(4), u"go", C(1)});
  const Case cases[] = {
      {"id, second id and hint", hinted, {{false, 0, static_cast<int32_t>(hinted.size()) - 1, 5, 7, u"the hint"}}},
      {"a plain link", Markup({C(5), C(2), u"9", C(3), u"x", C(5)}), {{true, 0, 5, 9, 0, u""}}},
      {"either marker closes", Markup({C(1), C(2), u"9", C(3), u"x", C(5)}), {{false, 0, 5, 9, 0, u""}}},
      {"a missing closing marker: the next opening closes it",
       Markup({C(1), C(2), u"1", C(3), u"a ", C(1), C(2), u"2", C(3), u"b"}),
       {{false, 0, 6, 1, 0, u""}}},
      {"an id too long for 32 bits counts as 0", Markup({C(1), C(2), u"4294967296", C(3), u"a", C(1)}),
       {{false, 0, 14, 0, 0, u""}}},
      {"the largest 32-bit id", Markup({C(1), C(2), u"4294967295", C(3), u"a", C(1)}),
       {{false, 0, 14, 0xFFFFFFFFu, 0, u""}}},
      {"a negative id keeps its bits", Markup({C(1), C(2), u"-6", C(3), u"a", C(1)}),
       {{false, 0, 6, static_cast<uint32_t>(-6), 0, u""}}},
      {"an id that is no number counts as 0", Markup({C(1), C(2), u"1x", C(3), u"a", C(1)}),
       {{false, 0, 6, 0, 0, u""}}},
      {"an id without its closing marker is read to the end", Markup({C(1), C(2), u"12ab"}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout(c.text, 1000);
    // A wrong count has to stop the test here, since the loop indexes the box's links by the
    // expected number.
    ASSERT_EQ(box.Links().size(), c.links.size());
    for (size_t i = 0; i < c.links.size(); ++i) {
      const THyperBoxHLink& got = box.Links()[i];
      EXPECT_EQ(got.plain, c.links[i].plain);
      EXPECT_EQ(got.start, c.links[i].start);
      EXPECT_EQ(got.end, c.links[i].end);
      // Ids are compared as unsigned 32-bit values, so -6 arrives as 4294967290. A number past
      // 4294967295 gives 0 instead of wrapping around.
      EXPECT_EQ(got.id, c.links[i].id);
      EXPECT_EQ(got.secondId, c.links[i].secondId);
      EXPECT_EQ(got.hint, c.links[i].hint);
    }
  }
}

TEST_F(HyperBoxTest, MarkupWithoutItsClosingMarkerIsReadToTheEndAndNoFurther) {
  // A text colour other than 0 is needed for the last check: otherwise a 0 from the overlong
  // colour could not be told from the box's own colour.
  box.TextColor = 0x123456;
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string shown;
  };
  const Case cases[] = {
      {"colour", Markup({u"ab", C(14), u"123cd"}), u"ab"},
      {"background", Markup({u"ab", C(16), u"1"}), u"ab"},
      {"glyph", Markup({u"ab", C(18), u"2"}), u"ab"},
      {"hint", Markup({C(1), C(2), u"1", C(3), C(4), u"hint"}), u""},
      {"marker alone at the end", Markup({u"ab", C(19)}), u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout(c.text, 1000);
    ASSERT_EQ(box.LineCount(), 1);
    // The count covers the swallowed characters too. In the colour case, "123cd" after code 14 is
    // taken as the unfinished number, so "cd" stays in the line but is not shown.
    EXPECT_EQ(box.Lines()[0].count, static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(box.ShownLineText(0), c.shown);
    platform::TRecordingCanvas canvas;
    box.PaintTo(canvas);  // the sanitizers watch for reads past the text
  }
  // 99999999999 is above 4294967295, the largest 32-bit value. The markup is closed here, so the
  // "b" after it is still painted and carries the resulting colour.
  Layout(Markup({u"a", C(14), u"99999999999", C(14), u"b"}), 1000);
  platform::TRecordingCanvas canvas;
  box.PaintTo(canvas);
  ASSERT_FALSE(canvas.Texts().empty());
  EXPECT_EQ(canvas.Texts().back().text, u"b");
  EXPECT_EQ(canvas.Texts().back().font.color, 0u) << "a colour too long for 32 bits counts as 0";
}

// The expected strings spell out the format the layout parses: marker, code 2, id, code 3, name,
// marker. Characters beyond Latin-1 in the name show that it passes through unchanged.
TEST_F(HyperBoxTest, MakeHyperBoxLinkBuildsWideTextLikeMakeHyperBoxLinkById) {
  const std::u16string name = u"\u00DCberschrift \u03A9 \u898B\u51FA\u3057";
  EXPECT_EQ(MakeHyperBoxLink(3, 4, name), Markup({C(1), C(2), u"3:4", C(3), name, C(1)}));
  EXPECT_EQ(MakeHyperBoxLinkById(-8, name), Markup({C(1), C(2), u"-8", C(3), name, C(1)}));
  Layout(MakeHyperBoxLink(3, 4, name) + MakeHyperBoxLinkById(-8, u"x"), 1000);
  ASSERT_EQ(box.Links().size(), 2u);
  EXPECT_EQ(box.Links()[0].id, 3u);
  EXPECT_EQ(box.Links()[0].secondId, 4u);
  EXPECT_EQ(box.Links()[1].id, static_cast<uint32_t>(-8));
  // The two links follow each other directly, and each consumes its own closing marker; without
  // that, the first would run on into the second.
  EXPECT_EQ(box.ShownLineText(0), name + u"x");
}

// A link covers the indices from its start up to, but not including, its end. The first takes 0 to
// 4 with its marker at 5, the second 6 to 10 with its marker at 11. Indices 4 and 10 are the
// visible "a" and "b", the only places here with a width a point can hit.
TEST_F(HyperBoxTest, LinkAtIndexTakesTheLastLinkThatHoldsIt) {
  Layout(Markup({C(1), C(2), u"1", C(3), u"a", C(1), C(1), C(2), u"2", C(3), u"b", C(1)}), 1000);
  ASSERT_EQ(box.Links().size(), 2u);
  EXPECT_EQ(box.LinkAtIndex(0)->id, 1u);
  EXPECT_EQ(box.LinkAtIndex(4)->id, 1u);
  EXPECT_EQ(box.LinkAtIndex(5), nullptr);  // the closing marker is outside
  EXPECT_EQ(box.LinkAtIndex(6)->id, 2u);
  EXPECT_EQ(box.LinkAtPoint(PointOf(0, 4))->id, 1u);
  EXPECT_EQ(box.LinkAtPoint(PointOf(0, 10))->id, 2u);
}

TEST_F(HyperBoxTest, TheHotLinkIsUnderlinedInTheHotColourOthersInTheLinkColour) {
  box.LinkColor = 0xFF0000;
  box.HotLinkColor = 0x0000FF;
  box.TextColor = 0x000000;
  int hotChanges = 0;
  box.OnHotLinkChange = [&] { ++hotChanges; };
  Layout(Markup({u"x ", MakeHyperBoxLinkById(1, u"one"), u" ", MakeHyperBoxLinkById(2, u"two")}), 1000);
  // With a one-digit id the visible name begins four characters after the link's start, so start +
  // 5 is the "w" of "two". Pointing at a visible character matters because markup has no width.
  box.MouseMove(PointOf(0, box.Links()[1].start + 5), false);
  ASSERT_NE(box.HotLink(), nullptr);
  EXPECT_EQ(box.HotLink()->id, 2u);
  EXPECT_EQ(hotChanges, 1);
  platform::TRecordingCanvas canvas;
  box.PaintTo(canvas);
  std::map<std::u16string, platform::TCanvasFont> fonts;
  // Each link and each stretch of text between links is painted as its own run, so the run's text
  // can serve as the key. If a text occurred twice, the later font would replace the earlier.
  for (const platform::TRecordedText& text : canvas.Texts()) fonts[text.text] = text.font;
  ASSERT_TRUE(fonts.contains(u"one") && fonts.contains(u"two") && fonts.contains(u"x "));
  EXPECT_TRUE(fonts[u"two"].underline);
  EXPECT_EQ(fonts[u"two"].color, 0x0000FFu);
  EXPECT_FALSE(fonts[u"one"].underline);
  EXPECT_EQ(fonts[u"one"].color, 0xFF0000u);
  EXPECT_EQ(fonts[u"x "].color, 0x000000u);

  // Leaving the box clears the hot link, and that counts as a change of its own: one call for
  // entering, a second for leaving.
  box.MouseLeave();
  EXPECT_EQ(box.HotLink(), nullptr);
  EXPECT_EQ(hotChanges, 2);
}

// Index 5 is the "n" of "one" and index 13 the "p" of "plain". A single click is reported once
// press and release fall on the same link; a double click is reported straight from its own call,
// with no release needed.
TEST_F(HyperBoxTest, ClicksReachTheOwnerButNotForPlainLinks) {
  std::vector<std::string> clicks;
  box.OnLinkClick = [&](const THyperBoxHLink& link, TPoint, bool doubleClick) {
    clicks.push_back(std::to_string(link.id) + (doubleClick ? " double" : " single"));
  };
  Layout(Markup({MakeHyperBoxLinkById(1, u"one"), u" ", C(5), C(2), u"2", C(3), u"plain", C(5)}), 1000);
  const TPoint one = PointOf(0, 5);
  const TPoint plain = PointOf(0, 13);
  box.MousePress(one);
  box.MouseRelease(one);
  box.MousePress(plain);
  box.MouseRelease(plain);
  box.MouseDoubleClick(one);
  // Pressed on one link, released on another: no click.
  box.MousePress(one);
  box.MouseRelease(plain);
  EXPECT_EQ(clicks, (std::vector<std::string>{"1 single", "1 double"}));
}

TEST_F(HyperBoxTest, LinkHintsComeFromTheOwnerAndNeverForPlainLinks) {
  std::vector<uint32_t> asked;
  // The id is noted before the handler decides about a text, so link 3 appears in the list
  // although no hint is set for it. Adding the id to '0' gives a digit only for values up to 9.
  box.OnLinkHint = [&](platform::ui::THintInfo& info, uint32_t id, uint32_t secondId) {
    asked.push_back(id);
    if (id != 3) info.text = u"hint " + std::u16string(1, u'0' + id) + u":" + std::u16string(1, u'0' + secondId);
  };
  Layout(Markup({MakeHyperBoxLink(1, 2, u"one"), u" ", MakeHyperBoxLinkById(3, u"three"), u" ", C(5), C(2), u"4",
                 C(3), u"plain", C(5)}),
         1000);
  // A tooltip event carries the point twice, in box and in screen coordinates. sendEvent delivers
  // it before returning, so the hint text can be read at once.
  auto askAt = [&](TPoint point) {
    QHelpEvent event(QEvent::ToolTip, QPoint(point.x, point.y), box.mapToGlobal(QPoint(point.x, point.y)));
    QApplication::sendEvent(&box, &event);
    return platform::ui::ShownHintText();
  };
  EXPECT_EQ(askAt(PointOf(0, 8)), u"hint 1:2");
  // The hint from the first link is taken down so that the next question starts with none shown.
  platform::ui::HideHint();
  EXPECT_EQ(askAt(PointOf(0, box.Links()[1].start + 4)), u"") << "the owner set no text";
  EXPECT_EQ(askAt(PointOf(0, box.Links()[2].start + 4)), u"");
  EXPECT_EQ(asked, (std::vector<uint32_t>{1, 3})) << "plain links are never asked about";
  platform::ui::HideHint();
}

TEST_F(HyperBoxTest, BoxesAndCheckBoxesAreDrawnOnTheCanvas) {
  box.TextColor = 0x000000;
  Layout(Markup({C(6), C(7), C(11), C(8), C(9), u"a"}), 1000);
  // Codes 6, 7 and 11 take 13 pixels each and codes 8 and 9 take 18, which puts the items at 0,
  // 13, 26, 39 and 57 from the left margin. The width of "a" depends on the font and is therefore
  // taken from the box.
  EXPECT_EQ(box.Lines()[0].widths, (std::vector<int32_t>{13, 13, 13, 18, 18, box.Lines()[0].widths[5]}));
  platform::TRecordingCanvas canvas;
  box.PaintTo(canvas);
  const auto frames = canvas.LinesOf("FrameRect");
  // The 9 pixel boxes are centred in the line with the remainder rounded down: a line height of 16
  // gives an offset of 3.
  const int32_t boxTop = box.TopMargin() + (box.GetLineHeight() - 9) / 2;
  auto frameAt = [&](int32_t x) {
    const std::string line = "FrameRect " + std::to_string(x) + "," + std::to_string(boxTop) + "," +
                             std::to_string(x + 9) + "," + std::to_string(boxTop + 9) + " #000000";
    return std::count(frames.begin(), frames.end(), line);
  };
  const int32_t left = THyperBox::LeftMargin();
  EXPECT_EQ(frameAt(left), 1);
  EXPECT_EQ(frameAt(left + 13), 1);
  EXPECT_EQ(frameAt(left + 26), 0);  // the blank box draws nothing
  // The minus has one bar, the plus two.
  const auto fills = canvas.LinesOf("FillRect");
  // Both bars leave two pixels free on either side of the 9 pixel box. The minus fills columns 2
  // to 6 of row 4, the middle row; the plus adds an upright bar in column 4 over rows 2 to 6.
  const std::string minus = "FillRect " + std::to_string(left + 2) + "," + std::to_string(boxTop + 4) + "," +
                            std::to_string(left + 7) + "," + std::to_string(boxTop + 5) + " #000000";
  const std::string plusUpright = "FillRect " + std::to_string(left + 13 + 4) + "," + std::to_string(boxTop + 2) +
                                  "," + std::to_string(left + 13 + 5) + "," + std::to_string(boxTop + 7) + " #000000";
  EXPECT_NE(std::find(fills.begin(), fills.end(), minus), fills.end());
  EXPECT_NE(std::find(fills.begin(), fills.end(), plusUpright), fills.end());
  // Check boxes: white inside, the tick only in the checked one.
  const int32_t checkTop = box.TopMargin() + (box.GetLineHeight() - 13) / 2;
  for (int32_t x : {left + 39, left + 57}) {
    const std::string white = "FillRect " + std::to_string(x) + "," + std::to_string(checkTop) + "," +
                              std::to_string(x + 13) + "," + std::to_string(checkTop + 13) + " #FFFFFF";
    EXPECT_NE(std::find(fills.begin(), fills.end(), white), fills.end()) << x;
  }
  // Two check boxes drawn alike would give an even number of polylines, so three shows that they
  // differ.
  EXPECT_EQ(canvas.LinesOf("Polyline").size(), 3u);
}

TEST_F(HyperBoxTest, RuleIsDrawnAcrossTheLayoutWidthOnItsOwnLine) {
  Layout(Markup({u"ab", C(17), u"cd"}), 300);
  platform::TRecordingCanvas canvas;
  box.PaintTo(canvas);
  // The rule is one pixel high in the middle of the second line. It spans the 300 pixels of the
  // layout width, not the 400 of the box.
  const int32_t y = box.TopMargin() + box.GetLineHeight() + box.GetLineHeight() / 2;
  const int32_t left = THyperBox::LeftMargin();
  const auto fills = canvas.LinesOf("FillRect");
  const std::string rule = "FillRect " + std::to_string(left) + "," + std::to_string(y) + "," +
                           std::to_string(left + 300) + "," + std::to_string(y + 1) + " #C0C0FF";
  EXPECT_NE(std::find(fills.begin(), fills.end(), rule), fills.end());
}

TEST_F(HyperBoxTest, GlyphsAreNegativeWithInvertedPicturesInTheDarkMode) {
  // The interface colours are global and must be put back at the end. Both ASSERTs that can leave
  // the test early stand before the first change, so an early exit leaves the colours as they
  // were.
  const TInterfaceColors saved = InterfaceColors();
  const platform::TBitmap glyph = GetSharedGlyph(3, 0x000000);
  ASSERT_FALSE(glyph.IsEmpty());
  // A pixel of the glyph that differs from its top-left (transparent) colour.
  int gx = -1, gy = -1;
  // Takes the first suitable pixel row by row; the inner break ends the row and the gx test ends
  // the outer loop. Black pixels are passed over as well, since they could not be told from the
  // black background the box gets below.
  for (int y = 0; y < glyph.Height() && gx < 0; ++y)
    for (int x = 0; x < glyph.Width(); ++x)
      if (glyph.PixelColor(x, y) != glyph.PixelColor(0, 0) && glyph.PixelColor(x, y) != 0) {
        gx = x;
        gy = y;
        break;
      }
  ASSERT_GE(gx, 0);
  const uint32_t original = glyph.PixelColor(gx, gy);

  // Paints glyph 3 under the given settings and returns the colour at the chosen pixel. The
  // glyph's place is rebuilt from the left margin and from centring its height in the line.
  auto painted = [&](bool dark, bool invert) {
    SetInterfaceColors(BarColorsFor(dark ? 0x202020 : 0xFFFFFF));
    box.BackgroundColor = 0x000000;
    box.SunkenFrame = false;
    box.InvertPicturesWhenDark = invert;
    Layout(Markup({C(18), u"3", C(18)}), 300);
    platform::TBitmap bitmap;
    EXPECT_TRUE(bitmap.SetSize(box.width(), box.height(), platform::TPixelFormat::Bits32));
    {
      platform::TPainterCanvas canvas(bitmap);
      box.PaintTo(canvas);
    }
    const int32_t top = box.TopMargin() + (box.GetLineHeight() - glyph.Height()) / 2;
    return bitmap.PixelColor(THyperBox::LeftMargin() + gx, top + gy);
  };
  EXPECT_EQ(painted(false, true), original);
  EXPECT_EQ(painted(true, false), original);
  // The exclusive or turns each channel c into 255 - c, so 0x102030 would become 0xEFDFCF. Dark
  // colours and the option are both needed: either alone leaves the glyph unchanged.
  EXPECT_EQ(painted(true, true), original ^ 0xFFFFFFu);
  SetInterfaceColors(saved);
}

// A long text in a box of five lines a page.
class HyperBoxScrollTest : public HyperBoxTest {
 protected:
  // The base set-up has to run first, as the box height is computed from the line height of the
  // font it sets.
  void SetUp() override {
    HyperBoxTest::SetUp();
    std::u16string text;
    // Link i stands on line i, so a line number and the id of its link can be compared directly.
    // The letters start again at A after 26 lines.
    for (int i = 0; i < 40; ++i) text += MakeHyperBoxLinkById(i, u"line " + std::u16string(1, u'A' + i % 26)) + u"\r";
    box.LinesPerPage = 5;
    box.resize(300, 5 * box.GetLineHeight() + 8);
    box.Text = text;
    box.Reflow();
  }
};

TEST_F(HyperBoxScrollTest, ManyLinesUseTheScrollBarAndClampTheFirstLine) {
  EXPECT_TRUE(box.ScrollBarInUse());
  EXPECT_EQ(box.LineCount(), 40);  // the last line end ends the last line
  EXPECT_EQ(box.LayoutWidth(), 300 - 2 * THyperBox::LeftMargin() - platform::ui::VerticalScrollBarWidth());
  // Reflow keeps the address it is given: it corrects the value from 100 to 35, the last position
  // that still fills a page, and the scroll bar later writes 3 to it. The variable must stay alive
  // as long as the box can scroll.
  int32_t first = 100;
  box.Reflow(0, &first);
  EXPECT_EQ(first, 40 - 5);
  EXPECT_EQ(box.ScrollBar()->Position(), 35);
  box.ScrollBar()->SetPosition(3);
  EXPECT_EQ(first, 3);
  box.Text = u"short";
  box.Reflow(0, &first);
  EXPECT_FALSE(box.ScrollBarInUse());
  EXPECT_EQ(first, 0);
}

TEST_F(HyperBoxScrollTest, DraggingALinkPastTheDragDistanceScrollsEvery200MsOutsideTheBox) {
  // Time advances only through Advance, which makes the 200 ms steps exact and independent of the
  // speed of the machine.
  uitest::TManualTicks ticks;
  box.LinksCanBeDragged = true;
  std::vector<std::string> events;
  box.OnLinkClick = [&](const THyperBoxHLink& link, TPoint, bool) { events.push_back("click " + std::to_string(link.id)); };
  box.OnLinkDrag = [&](THyperBox&, int& cursor) {
    cursor = 8;
    events.push_back("drag");
  };
  box.OnLinkDragEnd = [&](THyperBox&) { events.push_back("end"); };
  int32_t first = 10;
  box.Reflow(0, &first);
  const TPoint down = PointOf(10, box.Lines()[10].start + 5);
  box.MousePress(down);
  const int32_t distance = platform::ui::DragDistance();
  box.MouseMove({down.x + distance - 1, down.y}, true);
  EXPECT_TRUE(events.empty()) << "within the drag distance nothing starts";
  // The distance is measured from the point of the press, and a vertical move counts like a
  // horizontal one. Starting the drag reports a click first and then the drag, before the button
  // is released.
  box.MouseMove({down.x, down.y + distance}, true);
  EXPECT_EQ(events, (std::vector<std::string>{"click 10", "drag"}));
  EXPECT_TRUE(box.IsDraggingLink());
  EXPECT_EQ(box.CursorNumber(), 8);

  const int32_t lh = box.GetLineHeight();
  // The further outside the pointer is, the more lines a step moves: at -3 line heights it goes
  // from 10 to 7 and then to 4. Nothing moves before the full 200 ms have passed.
  box.MouseMove({down.x, -3 * lh}, true);  // three lines above the box
  ticks.Advance(199);
  EXPECT_EQ(first, 10);
  ticks.Advance(1);
  EXPECT_EQ(first, 7);
  ticks.Advance(200);
  EXPECT_EQ(first, 4);
  box.MouseMove({down.x, box.height() + 1}, true);  // just below: one line a step
  ticks.Advance(200);
  EXPECT_EQ(first, 5);
  box.MouseMove({down.x, box.height() / 2}, true);  // inside: the timer runs but nothing moves
  ticks.Advance(400);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(box.ScrollBar()->Position(), 5);

  events.clear();
  // The release ends the drag without a second click and must also stop the scroll timer, or the
  // box would go on scrolling with no drag under way.
  box.MouseRelease({down.x, box.height() / 2});
  EXPECT_EQ(events, (std::vector<std::string>{"end"}));
  EXPECT_FALSE(platform::ui::IsTimerSet(&box, THyperBox::kDragScrollTimer));
}

}  // namespace
