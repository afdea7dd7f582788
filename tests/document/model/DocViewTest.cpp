/*
 * Checks how a view converts units, fits its zoom, scrolls, switches modes and snaps ruler
 * positions. Plain arithmetic runs on a bare TDoc, while tests that need a client area or a record
 * of window calls use TShownDocument with its fake window and call log. The log keeps growing, so
 * a test clears it just before the step it examines.
 */
#include "document/model/DocView.h"

#include <gtest/gtest.h>

#include "base/FormatProps.h"
#include "base/MeasureUnits.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "document/model/Document.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"

TEST(DocView, CoordinatesRoundHalfUp) {
  ASSERT_EQ(ScreenDpi, 96);
  TDoc doc;
  TDocView& view = doc.View();
  struct TCase {
    int32_t zoom;
    // Worked at 96 dpi, where 1440 twips are one inch: at 150 % that inch is 144 pixels, and at
    // 100 % a pixel is 15 twips. So 7 twips (0.47) give 0 and 8 twips (0.53) give 1, but -8 gives
    // 0, so rounding is not symmetric about zero.
    int32_t twips;
    int32_t pixels;
  };
  for (const TCase& c : {TCase{150, 1440, 144}, TCase{100, 7, 0}, TCase{100, 8, 1}, TCase{100, -8, 0}, TCase{100, -1440, -96},
                         TCase{200, 720, 96}}) {
    view.SetZoom(c.zoom);
    EXPECT_EQ(view.TwipsToPixelsX(c.twips), c.pixels) << c.zoom << " " << c.twips;
    EXPECT_EQ(view.TwipsToPixelsY(c.twips), c.pixels) << c.zoom << " " << c.twips;
  }
  view.SetZoom(100);
  EXPECT_EQ(view.FontHeightFromSize(2), -3);
  // A size of 24 half-points is 12 points, 16 pixels at 96 dpi. Size 2 would come to only 1.33
  // pixels, yet gives 3.
  EXPECT_EQ(view.FontHeightFromSize(24), -16);
  EXPECT_EQ(view.ScaledTwipsToPixelsX(1440, 50), 48);
  EXPECT_EQ(view.PixelsToTwips(96), 1440);
  EXPECT_EQ(view.ZoomScale(7), 7);
  view.SetZoom(150);
  EXPECT_EQ(view.ZoomScale(3), 5);  // 4.5 rounds up
  EXPECT_EQ(view.PixelsPerInchX(), 144);
  // 10 is the lower zoom limit; a smaller request is raised to it, not refused.
  view.SetZoom(5);
  EXPECT_EQ(view.Zoom(), 10);
  EXPECT_FALSE(view.UsesDirectWrite());
}

TEST(DocView, FitZoomFollowsTheWindowWithinLimits) {
  TShownDocument shown;
  TDocView& view = shown.doc->View();
  auto& window = static_cast<TFakeWindow&>(*shown.doc->Window());
  struct TCase {
    // Some pixels stay free around the paper: 836 - 20 = 816 is the full page width, 664 - 40 =
    // 624 the text width, 548 - 20 = 528 half the page height, and 849 - 33 = 816 two half-size
    // pages. The last two cases hit the limits of 10 and 500.
    TZoomMode mode;
    int32_t width;
    int32_t height;
    int32_t zoom;
  };
  // Letter at 96 dpi: 816 x 1056 pixels, text 624 pixels wide.
  for (const TCase& c : {TCase{TZoomMode::PageWidth, 836, 600, 100}, TCase{TZoomMode::TextWidth, 664, 600, 100},
                         TCase{TZoomMode::WholePage, 2000, 548, 50}, TCase{TZoomMode::TwoPages, 849, 5000, 50},
                         TCase{TZoomMode::PageWidth, 30, 30, 10}, TCase{TZoomMode::PageWidth, 100000, 600, 500}}) {
    window.client = {0, 0, c.width, c.height};
    // The test changes the fake window's rectangle directly, so the view has to read it again
    // before it fits the zoom.
    view.RefreshClientRect();
    view.SetZoomMode(c.mode);
    EXPECT_EQ(view.ComputeFitZoom(), c.zoom) << static_cast<int>(c.mode) << " " << c.width;
    EXPECT_EQ(view.Zoom(), c.zoom);
  }
  TDoc windowless;
  windowless.View().SetZoomMode(TZoomMode::PageWidth);
  EXPECT_EQ(windowless.View().ComputeFitZoom(), 100);  // no window: the zoom as it is
}

TEST(DocView, ShortScrollsMoveTheContentsLongOnesRepaint) {
  TShownDocument shown;
  TDocView& view = shown.doc->View();
  view.SetDocumentSize(800, 20000);
  shown.log.Clear();
  view.ScrollTo(0, 480);  // 80 % of a 600-pixel window
  // Scrolling down moves the existing pixels up, hence the negative distance.
  EXPECT_TRUE(shown.log.Has("window.ScrollContents 0 -480"));
  EXPECT_FALSE(shown.log.Has("window.RepaintAll"));
  shown.log.Clear();
  view.ScrollTo(0, 480 + 540);  // 90 %
  EXPECT_FALSE(shown.log.Has("window.ScrollContents 0 -540"));
  EXPECT_TRUE(shown.log.Has("window.RepaintAll"));
  EXPECT_EQ(view.ScrollPos().y, 1020);

  // Clamping: not above the top, not past the end, nothing while clamping is off.
  view.ScrollTo(-5, -5);
  EXPECT_EQ(view.ScrollPos(), (TPoint{0, 0}));
  view.ScrollTo(0, 50000);
  // The furthest position is the document height less the window height, here 19400.
  EXPECT_EQ(view.ScrollPos().y, 20000 - 600);
  shown.doc->Flags().Set(TDocFlag::NoScrollClamp);
  EXPECT_EQ(view.ClampScrollPos({-5, 50000}), (TPoint{-5, 50000}));
  shown.doc->Flags().Clear(TDocFlag::NoScrollClamp);

  // Recording only.
  shown.log.Clear();
  {
    // While this flag is set a scroll stores the new position without calling the window, so the
    // log stays empty.
    TFlagGuard recordOnly(shown.doc->Flags(), TDocFlag::ScrollRecordsOnly);
    view.ScrollTo(0, 100);
  }
  EXPECT_TRUE(shown.log.calls.empty());
  EXPECT_EQ(view.ScrollPos().y, 100);
}

TEST(DocView, TemporaryViewModeRestoresModeAndFlags) {
  TShownDocument shown;
  TDocView& view = shown.doc->View();
  TDocStateFlags& flags = shown.doc->Flags();
  // The temporary mode pushes flags, so an equal depth afterwards proves that each push was
  // popped.
  const int depth = flags.Depth();
  view.SetViewMode(TViewMode::Draft);
  view.EnterTemporaryViewMode(TViewMode::PrintLayout);
  EXPECT_EQ(view.ViewMode(), TViewMode::PrintLayout);
  EXPECT_TRUE(flags.Test(TDocFlag::ScrollRecordsOnly));
  view.LeaveTemporaryViewMode(true);
  EXPECT_EQ(view.ViewMode(), TViewMode::Draft);
  EXPECT_EQ(flags.Depth(), depth);
  EXPECT_FALSE(flags.Test(TDocFlag::ScrollRecordsOnly));
  view.LeaveTemporaryViewMode(true);  // nothing active: nothing happens
  EXPECT_EQ(flags.Depth(), depth);
}

TEST(DocView, PrintPreviewKeepsItsOwnZoom) {
  TShownDocument shown;
  TDocView& view = shown.doc->View();
  testsupport::TScopedOptions options(PreviewOptions());
  options->zoomKind = static_cast<int32_t>(TZoomMode::Fixed);
  options->zoom = 60;
  view.SetZoom(120);
  view.SetViewMode(TViewMode::Draft);
  view.SetPrintPreview(true);
  EXPECT_EQ(view.Zoom(), 60);
  EXPECT_EQ(view.ViewMode(), TViewMode::PrintLayout);
  view.SetPrintPreview(false);
  EXPECT_EQ(view.Zoom(), 120);
  EXPECT_EQ(view.ViewMode(), TViewMode::Draft);
}

TEST(DocView, RulerPositionsSnapToTheGridOrToNearValues) {
  SetMeasurementUnit(TMeasureUnit::Inches);
  struct TCase {
    int32_t x;
    // Positions that compete with the measurement grid. With x at 100, the candidates 40, 150 and
    // 120 lie 60, 50 and 20 twips away, so 120 is taken.
    std::vector<int32_t> list;
    int32_t extra;
    int32_t result;
  };
  for (const TCase& c : {TCase{100, {}, kUnsetProp, 86},         // 90 twips, 0.06 inch
                         TCase{100, {150}, kUnsetProp, 150},     // 50 twips away: nearer than 96
                         TCase{100, {196}, kUnsetProp, 86},      // 96 away: not nearer
                         TCase{100, {40, 150}, 120, 120},        // the nearest competitor wins
                         TCase{1440, {}, kUnsetProp, 1440}}) {
    EXPECT_EQ(SnapRulerPosition(c.x, c.extra, c.list, false), c.result) << c.x;
  }
  // The grid depends on the unit: the same 100 twips that gave 86 in inches now go to 120, which
  // is 6 points.
  SetMeasurementUnit(TMeasureUnit::Points);
  EXPECT_EQ(SnapRulerPosition(100, kUnsetProp, {}, false), 120);
}
