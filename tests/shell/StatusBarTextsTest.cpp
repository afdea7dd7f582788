/*
 * Composes the status bar's texts and state from documents built in memory and compares them with
 * exact strings. A TStatusTextSources names the active document, the statistics, the selected
 * documents and the typing figures; a test changes these or the document and composes again, as
 * the texts are values, not live views. Word and character counts appear only after
 * TLiveStatistics has counted in slices, which the tests drive with a fake clock.
 */
#include "shell/StatusBarTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ShellServices.h"
#include "document/model/CompoundFragment.h"
#include "platform/TickClock.h"
#include "shell/LiveStatistics.h"
#include "tests/support/ShownPages.h"

namespace {

constexpr uint32_t kAll = 0xFFFFF;

// Paragraphs of "w w w ..." that make `words` words in rows of at most 100.
std::vector<TParDescription> WordParagraphs(int words) {
  // 12345 words make 123 paragraphs of 100 and one of 45, so 124 in all. Zero words give an empty
  // list.
  std::vector<TParDescription> pars;
  while (words > 0) {
    const int here = std::min(words, 100);
    std::u16string text;
    for (int i = 0; i < here; ++i) text += i == 0 ? u"word" : u" word";
    TContentBuilder content;
    content.Text(text);
    pars.push_back({content.Mark()});
    words -= here;
  }
  return pars;
}

// Counts until done with a clock that moves on by `step` ms at every read.
int CountToTheEnd(TLiveStatistics& statistics, TDoc& doc, uint32_t& now) {
  int slices = 0;
  while (!statistics.IsDone(doc)) {
    // 51 ms is just past the 50 that must lie between two slices. `now` has to be the variable the
    // tick source reads, or no further slice would run.
    now += 51;
    if (statistics.RunSlice({&doc})) ++slices;
    if (slices > 10000) break;
  }
  return slices;
}

class StatusBarTextsTest : public ::testing::Test {
 protected:
  // The lambda reads this fixture's counter, so TearDown must take it out again before the fixture
  // goes.
  void SetUp() override { previous = platform::SetTickSource([this] { return now; }); }
  void TearDown() override { platform::SetTickSource(previous); }

  uint32_t now = 5000;
  platform::TTickSource previous;
};

TEST_F(StatusBarTextsTest, BeforeTheFirstPageIsLaidOutThePageTextHasNoCount) {
  // Counts the requests to refresh the user interface, the way the layout has the texts composed
  // again.
  struct TRefreshes : TNullShellServices {
    void InvalidateUserInterface() override { ++count; }
    int count = 0;
  } refreshes;
  SetShellServices(&refreshes);
  TShownPages shown;
  shown.FillPages(3);
  TStatusTextSources sources;
  sources.active = shown.doc.get();
  EXPECT_EQ(ComposeStatusBarTexts(sources, kAll)[ssPagePosition].toStdString(), "Page 1   Sec 1/1");

  // The window's first paint lays out the pages it shows and has the texts composed again.
  shown.doc->Layout().Paint(*shown.doc, nullptr);
  // Comes before the first ASSERT, which leaves the test on failure: `refreshes` is a local and
  // must not stay installed after it is gone.
  SetShellServices(nullptr);
  ASSERT_FALSE(shown.doc->Pages().empty());
  // The number of requests is left open; one is enough for the texts to be composed again.
  EXPECT_GE(refreshes.count, 1);
  EXPECT_EQ(ComposeStatusBarTexts(sources, kAll)[ssPagePosition].toStdString(),
            "Page 1/" + std::to_string(shown.doc->Pages().size()) + "   Sec 1/1");
}

TEST_F(StatusBarTextsTest, PositionTextsFollowTheView) {
  TShownPages shown;
  shown.FillPages(3);
  shown.PaginateAll();
  TStatusTextSources sources;
  sources.active = shown.doc.get();
  auto texts = ComposeStatusBarTexts(sources, kAll);
  EXPECT_EQ(texts[ssPagePosition].toStdString(), "Page 1/3   Sec 1/1");
  EXPECT_TRUE(texts[ssLinePosition].startsWith("At ")) << texts[ssLinePosition].toStdString();
  // Only the start and the end are compared, as the measure between them depends on the layout.
  EXPECT_TRUE(texts[ssLinePosition].endsWith("  Line 1  Col 1")) << texts[ssLinePosition].toStdString();
  // The caret counts from zero and the text from one: character 4 is shown as Col 5, and paragraph
  // 2 stands on the third page.
  shown.doc->caret = {.paragraph = 2, .character = 4};
  texts = ComposeStatusBarTexts(sources, kAll);
  EXPECT_EQ(texts[ssPagePosition].toStdString(), "Page 3/3   Sec 1/1");
  EXPECT_TRUE(texts[ssLinePosition].endsWith("  Line 1  Col 5")) << texts[ssLinePosition].toStdString();

  // Background pagination stopped at its ceiling: the count carries a "+".
  shown.doc->layoutState.paginationSuspended = true;
  EXPECT_EQ(ComposeStatusBarTexts(sources, kAll)[ssPagePosition].toStdString(), "Page 3/3+   Sec 1/1");
  shown.doc->layoutState.paginationSuspended = false;

  shown.doc->View().SetViewMode(TViewMode::Draft);
  texts = ComposeStatusBarTexts(sources, kAll);
  EXPECT_EQ(texts[ssPagePosition].toStdString(), "Sec 1/1");

  // Only switched-on sections get a text.
  texts = ComposeStatusBarTexts(sources, 1u << ssZoom);
  EXPECT_TRUE(texts[ssPagePosition].isEmpty());
  EXPECT_EQ(texts[ssZoom].toStdString(), "100%");
  // No document: nothing.
  for (const QString& text : ComposeStatusBarTexts(TStatusTextSources{}, kAll)) EXPECT_TRUE(text.isEmpty());
}

TEST_F(StatusBarTextsTest, ModeTimeAndSpeedTexts) {
  TShownPages shown;
  shown.FillPages(1);
  TStatusTextSources sources;
  sources.active = shown.doc.get();
  // 3723 seconds are 1 hour, 2 minutes and 3 seconds; the 999 ms left over are dropped, not
  // rounded up.
  sources.writingTimeMs = 3723999;
  auto texts = ComposeStatusBarTexts(sources, kAll);
  EXPECT_EQ(texts[ssInsertMode].toStdString(), "Ins");
  EXPECT_EQ(texts[ssModified].toStdString(), "");
  EXPECT_EQ(texts[ssWritingTime].toStdString(), "01:02:03");
  EXPECT_EQ(texts[ssFileSize].toStdString(), "") << "no file";
  sources.overwriteMode = true;
  shown.doc->SetModified(true);
  texts = ComposeStatusBarTexts(sources, kAll);
  EXPECT_EQ(texts[ssInsertMode].toStdString(), "Ovr");
  EXPECT_EQ(texts[ssModified].toStdString(), "Modified");

  struct TCase {
    int64_t typed, timeMs;
    std::string text;
  };
  // A speed needs at least 15 seconds and something typed: 100 characters in 15000 ms are 400 a
  // minute, while 14999 ms give no text. 1000 in 61000 ms are 983.6, cut to 983.
  for (const TCase& c : {TCase{100, 14999, ""}, {0, 60000, ""}, {100, 15000, "400 chars/min"}, {1000, 61000, "983 chars/min"}}) {
    sources.charsTyped = c.typed;
    sources.writingTimeMs = c.timeMs;
    EXPECT_EQ(ComposeStatusBarTexts(sources, kAll)[ssWritingSpeed].toStdString(), c.text) << c.typed << " in " << c.timeMs;
    // The flag that selects the hint for the writing speed must agree with whether the text is
    // there.
    EXPECT_EQ(ComposeStatusBarState(sources).writingSpeedKnown, !c.text.empty());
  }
}

TEST(GroupedNumberTest, GroupsByThreesWithSpaces) {
  // Groups are counted from the right, so the first may be shorter, and a minus sign stays outside
  // them.
  for (const auto& [value, text] : std::vector<std::pair<int64_t, std::string>>{
           {0, "0"}, {999, "999"}, {1000, "1 000"}, {12345, "12 345"}, {1234567, "1 234 567"}, {-4500, "-4 500"}})
    EXPECT_EQ(GroupedNumber(value).toStdString(), text);
}

TEST_F(StatusBarTextsTest, CountsComeFromTheLiveStatisticsInSlices) {
  TShownPages shown;
  shown.Fill(WordParagraphs(12345));
  TDoc& doc = *shown.doc;
  TLiveStatistics statistics;
  TStatusTextSources sources;
  sources.active = &doc;
  sources.statistics = &statistics;
  EXPECT_TRUE(ComposeStatusBarTexts(sources, kAll)[ssWords].isEmpty()) << "nothing counted yet";

  // A clock that moves on 1 ms at every read: a slice stops after 10 ms, and the next waits 50.
  platform::TTickSource fixed = platform::SetTickSource([] {
    static uint32_t ticks = 100000;
    return ticks += 1;
  });
  ASSERT_TRUE(statistics.RunSlice({&doc}));
  EXPECT_FALSE(statistics.IsDone(doc)) << "124 paragraphs take more than one slice";
  // The few reads since the last slice have moved the clock by only a few milliseconds.
  EXPECT_FALSE(statistics.RunSlice({&doc})) << "less than 50 ms since the last slice";
  platform::SetTickSource(fixed);

  uint32_t& clock = now;
  CountToTheEnd(statistics, doc, clock);
  auto texts = ComposeStatusBarTexts(sources, kAll);
  EXPECT_EQ(texts[ssWords].toStdString(), "Words: 12 345");
  // Each word has four letters: 4 * 12345 is 49380.
  EXPECT_EQ(texts[ssCharsWithoutSpaces].toStdString(), "Chars: 49 380");
  // Adds the spaces between words, one fewer than the words in each of the 124 paragraphs: 12345 -
  // 124 is 12221, and 49380 + 12221 is 61601. Paragraph ends are not counted.
  EXPECT_EQ(texts[ssCharsWithSpaces].toStdString(), "Chars: 61 601");

  // A selection over two whole paragraphs and part of a third: counted for the selection; the
  // whole counts stay.
  doc.Selection().SetRange(0, 0, 2, 9);
  CountToTheEnd(statistics, doc, clock);
  texts = ComposeStatusBarTexts(sources, kAll);
  EXPECT_EQ(texts[ssWords].toStdString(), "Words: 202");
  EXPECT_EQ(statistics.WholeCounts(doc)->words, 12345);

  // A change counts only the changed paragraph again and the totals follow.
  doc.Selection().Clear();
  TContentBuilder more;
  more.Text(u"two more");
  // Fills the same document again with the same text and one more paragraph of two words, so the
  // total must become 12347.
  shown.Fill([&] {
    auto pars = WordParagraphs(12345);
    pars.push_back({more.Mark()});
    return pars;
  }());
  CountToTheEnd(statistics, doc, clock);
  EXPECT_EQ(ComposeStatusBarTexts(sources, kAll)[ssWords].toStdString(), "Words: 12 347");
}

TEST_F(StatusBarTextsTest, SelectedDocumentsAddUpTheirWholeCounts) {
  TShownPages first, second;
  first.Fill(WordParagraphs(30));
  second.Fill(WordParagraphs(12));
  TLiveStatistics statistics;
  // Each document is counted to its end by itself, but in the same statistics object, which keeps
  // both results apart.
  CountToTheEnd(statistics, *first.doc, now);
  CountToTheEnd(statistics, *second.doc, now);
  TStatusTextSources sources;
  sources.active = first.doc.get();
  sources.statistics = &statistics;
  sources.selectedDocuments = {first.doc.get(), second.doc.get()};
  // 30 + 12: the selected documents replace the active one as the source of the count, they are
  // not added to it.
  EXPECT_EQ(ComposeStatusBarTexts(sources, kAll)[ssWords].toStdString(), "Words: 42");
  EXPECT_EQ(ComposeStatusBarState(sources).selectedDocuments, 2);
}

}  // namespace
