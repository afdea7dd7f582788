// Painting the document window into the off-screen bitmap and what reaches the (fake) window;
// the pictures are compared with the PNGs in tests/data/images/ (see GoldenImage.h).

#include "document/layout/DocumentPainter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ColorManager.h"
#include "base/Colors.h"
#include "base/ServiceBitmap.h"
#include "document/layout/PageMarks.h"
#include "document/layout/VisiblePages.h"
#include "document/model/DocNavigation.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ShownPages.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

uint32_t Grey(uint8_t v) { return RgbColor(v, v, v); }

platform::TBitmap Filled(int width, int height, uint32_t color) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits32));
  bitmap.Fill(color);
  return bitmap;
}

}  // namespace

TEST(HighlightBlending, ADarkSelectionColourTurnsDarkTextLight) {
  const uint32_t navy = RgbColor(0, 0, 96);
  struct Case {
    uint32_t pixel;
    uint32_t color;
    uint32_t expected;
  } cases[] = {
      {0x000000, navy, RgbColor(255, 255, 255)},   // black text becomes light
      {kWhite, navy, navy},                        // white paper takes the colour
      {kWhite, RgbColor(200, 220, 255), RgbColor(200, 220, 255)},
      {0x000000, RgbColor(200, 220, 255), RgbColor(30, 50, 85)},  // light colour: 2/3 of the way down
  };
  for (const Case& c : cases) {
    platform::TBitmap bitmap = Filled(4, 1, c.pixel);
    BlendHighlightRect(bitmap, {0, 0, 4, 1}, c.color, THighlightKind::Selection, {0, 0});
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap.PixelColor(x, 0), c.expected) << std::hex << c.pixel << " " << c.color;
  }
}

TEST(HighlightBlending, SecondaryHighlightsAreLightPatterns) {
  const uint32_t navy = RgbColor(0, 0, 96);
  // Lightened: each channel max(208, c + (255 - c) / 3), then blended as a light colour.
  const uint32_t tint = RgbColor(208, 208, 208);
  struct Case {
    THighlightKind kind;
    std::string takes;  // per x of a row at document x + 1
  } cases[] = {
      {THighlightKind::Locked, "#....##....##....##"},  // diagonal stripes: (x + y) mod 6 is 0 or 1
      {THighlightKind::Instances, "#.#.#.#.#.#.#.#.#.#"},  // a checkerboard: x + y odd
      {THighlightKind::FindMatches, "#.#.#.#.#.#.#.#.#.#"},
  };
  for (const Case& c : cases) {
    platform::TBitmap bitmap = Filled(19, 1, kWhite);
    BlendHighlightRect(bitmap, {0, 0, 19, 1}, navy, c.kind, {1, 0});
    std::string got;
    for (int x = 0; x < 19; ++x) got += bitmap.PixelColor(x, 0) == kWhite ? '.' : '#';
    EXPECT_EQ(got, c.takes) << static_cast<int>(c.kind);
    for (int x = 0; x < 19; ++x) {
      if (bitmap.PixelColor(x, 0) != kWhite) {
        EXPECT_EQ(bitmap.PixelColor(x, 0), tint);
      }
    }
  }
}

TEST(SpotlightDimming, PixelsOutsideTheBandTurnGrey) {
  struct Case {
    int32_t level;
    bool blur;
    uint32_t pixel;
    uint32_t expected;
  } cases[] = {
      {2, false, kWhite, Grey(170)},  // (6 - 2) x 765 / 18
      {4, false, kWhite, Grey(85)},
      {0, false, kWhite, Grey(255)},
      {1, false, RgbColor(90, 0, 0), Grey(25)},
      {2, true, kWhite, Grey(170)},  // white all round: the blur changes nothing
  };
  for (const Case& c : cases) {
    platform::TBitmap bitmap = Filled(30, 6, c.pixel);
    DimOutsideBand(bitmap, {0, 0, 30, 6}, {10, 2, 20, 4}, c.level, c.blur);
    EXPECT_EQ(bitmap.PixelColor(0, 0), c.expected) << c.level;
    EXPECT_EQ(bitmap.PixelColor(5, 3), c.expected) << c.level;  // beside the band
    EXPECT_EQ(bitmap.PixelColor(15, 3), c.pixel) << c.level;    // inside it
  }

  // The blur averages eleven pixels of the row; past the row's ends counts as white.
  platform::TBitmap bitmap = Filled(30, 1, kWhite);
  for (int x = 0; x < 11; ++x) bitmap.SetPixelColor(x, 0, 0x000000);
  DimOutsideBand(bitmap, {0, 0, 30, 1}, {}, 2, true);
  EXPECT_EQ(bitmap.PixelColor(0, 0), Grey(4 * (5 * 765 + 6 * 0) / 198));
  EXPECT_EQ(bitmap.PixelColor(5, 0), Grey(0));
  EXPECT_EQ(bitmap.PixelColor(16, 0), Grey(170));
}

namespace {

// A page of four short paragraphs in a window a little larger than the page.
class DocumentPainterTest : public testing::Test {
 protected:
  DocumentPainterTest() : shown({0, 0, 460, 320}) {}
  void SetUp() override {
    PageViewOptions().flags = 0;
    shown.Fill({{TContentBuilder().Text(u"Selected dark text stays readable").Mark()},
                {TContentBuilder().Text(u"Locked stripes lie over this line").Mark()},
                {TContentBuilder().Text(u"word and word and word again").Mark()},
                {TContentBuilder().Text(u"The last line of the page").Mark()}});
    shown.PaginateAll();
  }
  void TearDown() override { ColorManager().ApplyColorMode(AllDefaultColorScheme()); }

  void PaintAll() { shown.doc->Layout().Paint(*shown.doc, nullptr); }
  const platform::TBitmap& Screen() { return shown.Window().screen; }

  TShownPages shown;
};

}  // namespace

TEST_F(DocumentPainterTest, HighlightsOverTheVisiblePages) {
  TColorScheme scheme = AllDefaultColorScheme();
  scheme[crSelection] = RgbColor(0, 0, 96);
  ColorManager().ApplyColorMode(scheme);
  TDoc& doc = *shown.doc;
  doc.Selection().SetRange(0, 0, 0, 13);
  doc.lockedRangesShown->SetRange(1, 0, 1, 14);
  TInstanceSearchState& instances = doc.Navigation().instances;
  instances.state = kInstanceSearchFinished;
  instances.found->SetRange(2, 0, 2, 4);
  instances.found->InsertRange(1, RangeOf(2, 9, 2, 13));
  instances.found->InsertRange(2, RangeOf(2, 18, 2, 22));
  PaintAll();

  ASSERT_EQ(shown.Window().shownRects.size(), 1u);
  EXPECT_EQ(shown.Window().shownRects[0], (TRect{0, 0, 460, 320}));
  EXPECT_TRUE(testsupport::MatchesGoldenImage(Screen(), "document-highlights"));
}

TEST_F(DocumentPainterTest, SpotlightDimsAllButTheCaretLine) {
  TDoc& doc = *shown.doc;
  doc.View().spotlight = true;
  SpotlightOptions().flags = 0x4;  // level 2, no blur
  SpotlightOptions().bandHeight = 0;
  doc.caret = PosAt(1, 3);
  PaintAll();

  // White paper below the text, far from the lit line.
  EXPECT_EQ(Screen().PixelColor(200, 280), Grey(170));
  int whiteRows = 0;
  for (int y = 0; y < Screen().Height(); ++y) {
    bool white = false;
    for (int x = 0; x < Screen().Width() && !white; ++x) white = Screen().PixelColor(x, y) == kWhite;
    whiteRows += white ? 1 : 0;
  }
  EXPECT_GT(whiteRows, 8);   // the caret's line
  EXPECT_LT(whiteRows, 40);  // and nothing else
  EXPECT_TRUE(testsupport::MatchesGoldenImage(Screen(), "document-spotlight"));
}

TEST_F(DocumentPainterTest, APartialRepaintCopiesOnlyItsRegion) {
  PaintAll();
  shown.Window().shownRects.clear();
  const TTextRange second = RangeOf(1, 0, 1, 6);
  shown.doc->Layout().Paint(*shown.doc, &second);

  const std::vector<TRect>& rects = shown.Window().shownRects;
  ASSERT_FALSE(rects.empty());
  platform::TRegion copied;
  for (const TRect& rect : rects) copied.Unite(rect);
  const TRect bounds = copied.Bounds();
  EXPECT_LT(bounds.Height(), 160);  // the line and a few rows around it, not the window
  const std::optional<TRect> page = GetPageRect(*shown.doc, 0);
  ASSERT_TRUE(page);
  EXPECT_GE(bounds.top, page->top);
  EXPECT_FALSE(copied.Contains({200, 300}));  // the desk below the page
}

TEST_F(DocumentPainterTest, APartialRepaintShowsWhatAFullPaintShowsWhateverTheBitmapHeld) {
  PaintAll();
  const platform::TBitmap full = Screen();
  // Other windows paint into the shared bitmap between two paints of this one.
  TServiceBitmap& bitmap = ServiceBitmap();
  bitmap.FillRect({0, 0, bitmap.Width(), bitmap.Height()}, 0xFF00FF);
  const TTextRange second = RangeOf(1, 0, 1, 6);
  shown.doc->Layout().Paint(*shown.doc, &second);
  EXPECT_TRUE(testsupport::MatchesImage(Screen(), full, "partial-repaint", {.channel = 0, .differingShare = 0}));
}

TEST(DocumentPainting, ScrollingToTheEndPaginatesOnlyToTheLastVisiblePage) {
  TShownPages shown;
  PageViewOptions().flags = 0;
  shown.FillPages(60);
  shown.PaginateAll();
  TDoc& doc = *shown.doc;
  // Loaded afresh: the pages go, the document keeps its height while they come back.
  doc.Layout().ClearPages(doc);
  Paginate(doc, 0, 1);
  ASSERT_FALSE(doc.Flags().Test(TDocFlag::AllPagesExist));
  doc.View().ScrollTo(0, doc.View().DocumentHeight() / 2);
  const int32_t last = LastVisiblePage(doc);
  ASSERT_GT(last, 20);
  ASSERT_LT(last, 50);

  doc.Layout().Paint(doc, nullptr);
  EXPECT_FALSE(doc.Flags().Test(TDocFlag::AllPagesExist));
  EXPECT_EQ(static_cast<int32_t>(doc.Pages().size()), LastVisiblePage(doc) + 1);
  EXPECT_LE(LastVisiblePage(doc), last + 1);
}

TEST_F(DocumentPainterTest, TheFocusedWindowShowsTheCaretAgainAfterAPaint) {
  for (const bool focus : {true, false}) {
    shown.Window().focus = focus;
    shown.log.Clear();
    PaintAll();
    ASSERT_FALSE(shown.log.calls.empty());
    EXPECT_TRUE(shown.log.Has("window.HideCaret"));
    EXPECT_EQ(shown.log.calls.back() == "window.UpdateCaret", focus) << focus;
    EXPECT_EQ(shown.log.Has("window.UpdateCaret"), focus) << focus;
  }
}
