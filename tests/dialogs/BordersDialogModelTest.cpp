/*
 * Drives the borders dialog's model without a window: the tests place cells, move a pointer with
 * HitTest, press and click at chosen tick counts, then read the borders, menu state or hint. Cells
 * have to be placed before a pointer can hit a border, and HitTest has to make a border hot before
 * a click, copy or paste can act on it. The models share one global border clipboard, so the
 * fixture empties it around each test. Border sets are interned to an index, which a model opens
 * with and Finish hands back.
 */
#include "dialogs/BordersDialogModel.h"

#include <gtest/gtest.h>

#include "base/Colors.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;

// Cells from (25, 25) to (151, 120), as in a 176 by 145 preview.
void PlaceDefaultCells(TBorderModel& model) { model.PlaceCells({25, 25}, {151, 120}); }

// A pointer on the middle of each border's hit rectangle.
platform::TPoint On(const TBorderModel& model, int border) {
  const platform::TRect& r = model.HitRects()[static_cast<size_t>(border)];
  // For the left border's rectangle {20, 25, 29, 120} this gives the point (24, 72).
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The default ticks are 100 ms apart and so make a plain click; a press of more than 1000 ms picks
// up the border's look instead.
void ClickOn(TBorderModel& model, int border, uint32_t pressTick = 0, uint32_t releaseTick = 100) {
  model.HitTest(On(model, border));
  model.Press(pressTick);
  model.Click(releaseTick);
}

// The style comes first here, while a TBorder starts with its width. All five borders get the same
// values and the default spacing.
TBorderSet SetOf(int32_t style, int32_t width, uint32_t color) {
  TBorderSet set;
  InitBorderSet(set);
  for (TBorder& border : set.borders) border = {width, style, color, kBorderSpacingDefault};
  return set;
}

class BordersDialogModelTest : public ::testing::Test {
 protected:
  void SetUp() override { BorderClipboard() = TBorderClipboard(); }
  void TearDown() override { BorderClipboard() = TBorderClipboard(); }
};

}  // namespace

TEST_F(BordersDialogModelTest, MixedBordersOpenUnsetAndAClickSetsAllFive) {
  TBorderModel model(kUnsetBorderSet, kMixedShading, 0);
  for (const TBorder& border : model.Set().borders) EXPECT_EQ(border.style, kUnsetProp);
  EXPECT_EQ(model.ChosenWidth(), 10);
  EXPECT_EQ(model.ChosenColor(), kColorAuto);
  EXPECT_FALSE(model.SpacingEnabled());
  PlaceDefaultCells(model);
  // While the sides are unset, a click on one of them sets all five, so no side is left mixed.
  ClickOn(model, bsTop);
  for (const TBorder& border : model.Set().borders) EXPECT_EQ(border, (TBorder{10, 1, kColorAuto, 80}));
  EXPECT_TRUE(model.SpacingEnabled());
}

TEST_F(BordersDialogModelTest, ASecondClickRemovesTheSameBorderAndReplacesAnother) {
  // Sides that open as "none" count as set, unlike unset ones, so each click below changes a
  // single side.
  TBorderModel model(InternBorderSet(SetOf(kBorderStyleNone, 0, kColorAuto)), kColorAuto, 0);
  PlaceDefaultCells(model);
  model.ChooseWidth(45);
  model.ChooseColor(kRed);
  ClickOn(model, bsLeft);
  EXPECT_EQ(model.Set().borders[bsLeft], (TBorder{45, 1, kRed, 80}));
  EXPECT_EQ(model.Set().borders[bsTop].style, kBorderStyleNone) << "a set side alone";
  model.ChooseWidth(60);
  ClickOn(model, bsLeft);
  EXPECT_EQ(model.Set().borders[bsLeft], (TBorder{60, 1, kRed, 80})) << "another width replaces";
  // The border now equals the chosen width and color, so this click removes it. Width and color
  // fall back to 0 and automatic, while the spacing of 80 stays.
  ClickOn(model, bsLeft);
  EXPECT_EQ(model.Set().borders[bsLeft], (TBorder{0, kBorderStyleNone, kColorAuto, 80})) << "the same removes";
}

TEST_F(BordersDialogModelTest, ALongPressPicksUpWidthAndColour) {
  TBorderSet set = SetOf(kBorderStyleNone, 0, kColorAuto);
  set.borders[bsRight] = {30, 1, kRed, 80};
  set.borders[bsBottom] = {33, 1, kRed, 80};  // a width the list lacks
  TBorderModel model(InternBorderSet(set), kColorAuto, 0);
  PlaceDefaultCells(model);
  struct TCase {
    int border;
    uint32_t press, release;
    int32_t wantWidth;
    uint32_t wantColor;
    TBorder wantBorder;
  };
  // The cases share one model, so their order matters. The first leaves width 30 and red chosen,
  // which is why the last, a plain click on the same border, finds a match and removes it.
  const TCase cases[] = {
      {bsRight, 0xFFFFFF00u, 1000u, 30, kRed, {30, 1, kRed, 80}},  // 1256 ms across the counter's wrap
      {bsBottom, 0, 1001, 30, kRed, {33, 1, kRed, 80}},            // unlisted width: only the colour
      {bsTop, 0, 2000, 30, kRed, {0, kBorderStyleNone, kColorAuto, 80}},  // none: nothing to pick up
      {bsRight, 0, 1000, 30, kRed, {0, kBorderStyleNone, kColorAuto, 80}},  // 1000 ms is a click: removes
  };
  for (const TCase& c : cases) {
    // Fixes the chosen width at 30 for the bottom border, so its own 33 would show if it were
    // taken over.
    model.ChooseWidth(c.border == bsBottom ? 30 : model.ChosenWidth());
    ClickOn(model, c.border, c.press, c.release);
    EXPECT_EQ(model.ChosenWidth(), c.wantWidth) << c.border;
    EXPECT_EQ(model.ChosenColor(), c.wantColor) << c.border;
    EXPECT_EQ(model.Set().borders[static_cast<size_t>(c.border)], c.wantBorder) << c.border;
  }
}

TEST_F(BordersDialogModelTest, OkWritesBordersOnlyWhenTheLeftOneIsSet) {
  // Marker values that a Finish with nothing to write has to leave alone.
  int32_t index = 1234;
  uint32_t shading = 7;
  TBorderModel mixed(kUnsetBorderSet, kMixedShading, 0);
  EXPECT_FALSE(mixed.Finish(index, shading));
  EXPECT_EQ(index, 1234);
  EXPECT_EQ(shading, 7u);

  TBorderModel shaded(kUnsetBorderSet, kMixedShading, 0);
  shaded.SetShading(kRed);
  EXPECT_TRUE(shaded.Finish(index, shading));
  EXPECT_EQ(index, 1234) << "only the shading";
  EXPECT_EQ(shading, kRed);

  TBorderModel boxed(kUnsetBorderSet, kMixedShading, 0);
  boxed.SetAllBorders();
  EXPECT_TRUE(boxed.Finish(index, shading));
  EXPECT_EQ(GetBorderSet(index), boxed.Set());
  // The previous case left red in shading, so this shows that Finish writes the shading out even
  // when it is still mixed.
  EXPECT_EQ(shading, kMixedShading);
}

TEST_F(BordersDialogModelTest, ImageButtonsSetTheirBorders) {
  struct TCase {
    void (TBorderModel::*button)();
    std::array<int32_t, kBorderSides> styles;
  };
  // The fifth entry is the border between the cells. 255 is the style of a removed border and 1
  // that of a line, so the inside and outside buttons also clear the sides they don't draw, rather
  // than leaving them unset.
  const TCase cases[] = {
      {&TBorderModel::RemoveAllBorders, {255, 255, 255, 255, 255}},
      {&TBorderModel::SetInsideBorders, {255, 255, 255, 255, 1}},
      {&TBorderModel::SetOutsideBorders, {1, 1, 1, 1, 255}},
      {&TBorderModel::SetAllBorders, {1, 1, 1, 1, 1}},
  };
  for (const TCase& c : cases) {
    TBorderModel model(kUnsetBorderSet, kMixedShading, 0);
    (model.*c.button)();
    for (int b = 0; b < kBorderSides; ++b) EXPECT_EQ(model.Set().borders[static_cast<size_t>(b)].style, c.styles[static_cast<size_t>(b)]);
  }
}

TEST_F(BordersDialogModelTest, CopyAllThenPasteAllLeavesAMixedSideAlone) {
  TBorderSet source = SetOf(1, 20, kRed);
  // An unset style marks this side as mixed, whereas the bottom side below is plainly "none";
  // pasting treats the two differently.
  source.borders[bsRight].style = kUnsetProp;
  source.borders[bsBottom] = {0, kBorderStyleNone, kColorAuto, 80};
  TBorderModel copying(InternBorderSet(source), kColorAuto, 0);
  PlaceDefaultCells(copying);
  EXPECT_FALSE(copying.MenuState().pasteAll);
  copying.CopyAllBorders();

  TBorderModel pasting(InternBorderSet(SetOf(1, 60, kColorAuto)), kColorAuto, 0);
  PlaceDefaultCells(pasting);
  const TBorderMenuState menu = pasting.MenuState();
  EXPECT_TRUE(menu.pasteAll);
  // Copying all borders does not offer a single border for pasting, so the two kinds of copy are
  // kept apart.
  EXPECT_FALSE(menu.pasteBorder);
  EXPECT_FALSE(menu.copyBorder) << "no hot border";
  pasting.PasteAllBorders();
  EXPECT_EQ(pasting.Set().borders[bsLeft], (TBorder{20, 1, kRed, 80}));
  EXPECT_EQ(pasting.Set().borders[bsRight], (TBorder{60, 1, kColorAuto, 80})) << "the mixed side left alone";
  // "None" is a definite value, so it is pasted and removes the line of width 60.
  EXPECT_EQ(pasting.Set().borders[bsBottom], (TBorder{0, kBorderStyleNone, kColorAuto, 80}));
}

TEST_F(BordersDialogModelTest, CopyAndPasteOneBorderThroughTheHotBorder) {
  TBorderSet source = SetOf(kBorderStyleNone, 0, kColorAuto);
  source.borders[bsTop] = {45, 1, kRed, 80};
  TBorderModel model(InternBorderSet(source), kColorAuto, 0);
  PlaceDefaultCells(model);
  model.HitTest(On(model, bsTop));
  EXPECT_TRUE(model.MenuState().copyBorder);
  model.CopyBorder();
  // Only the hot border moves; the copied one stays on the clipboard and can go to another side.
  model.HitTest(On(model, bsBetween));
  EXPECT_TRUE(model.MenuState().pasteBorder);
  model.PasteBorder();
  EXPECT_EQ(model.Set().borders[bsBetween], (TBorder{45, 1, kRed, 80}));
}

TEST_F(BordersDialogModelTest, HotBorderStaysWithinAPixelAndHintsDescribeIt) {
  TBorderSet source = SetOf(kBorderStyleNone, 0, kColorAuto);
  source.borders[bsLeft] = {45, 1, kRed, 80};
  source.borders[bsTop].style = kUnsetProp;
  TBorderModel model(InternBorderSet(source), kColorAuto, 0);
  PlaceDefaultCells(model);
  const platform::TRect left = model.HitRects()[bsLeft];
  EXPECT_EQ(left, (platform::TRect{20, 25, 29, 120}));
  EXPECT_TRUE(model.HitTest(On(model, bsLeft)));
  // HitTest returns whether the hot border changed, not whether one was hit. At x = 29, just past
  // the rectangle, the left border stays hot, so the result is false; at 30 it is let go, so the
  // result is true.
  EXPECT_FALSE(model.HitTest(platform::TPoint{left.right, 60})) << "a pixel beyond still hot";
  // Widths are in twentieths of a point: 45 / 20 = 2 1/4.
  EXPECT_EQ(model.Hint(), "Width: 2 1/4 pt\nColor: " + GetColorName(kRed));
  EXPECT_TRUE(model.HitTest(platform::TPoint{left.right + 1, 60}));
  EXPECT_FALSE(model.HotBorder().has_value());
  EXPECT_EQ(model.Hint(), "");
  model.HitTest(On(model, bsTop));
  EXPECT_EQ(model.Hint(), "Mix of different border types");
  // The same set, opened with the flag that allows unset borders, words its unset side
  // differently.
  TBorderModel partial(InternBorderSet(source), kColorAuto, kBordersUnsetAllowed);
  PlaceDefaultCells(partial);
  partial.HitTest(On(partial, bsTop));
  EXPECT_EQ(partial.Hint(), "No border specified");
  partial.HitTest(On(partial, bsBottom));
  EXPECT_EQ(partial.Hint(), "No border");
}

TEST_F(BordersDialogModelTest, SpacingsGoToTheOuterBordersAndTheBetweenTakesTheTop) {
  TBorderModel model(InternBorderSet(SetOf(1, 20, kColorAuto)), kColorAuto, 0);
  model.SetSpacings({10, 20, 30, 40});
  EXPECT_EQ(model.Spacings(), (std::array<int32_t, 4>{10, 20, 30, 40}));
  // 20 is the second of the four values, the one for the top.
  EXPECT_EQ(model.Set().borders[bsBetween].spacing, 20);
}
