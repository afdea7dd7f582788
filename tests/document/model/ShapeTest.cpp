/*
 * Exercises a shape and its property set without a window. The property tests cover storage, the
 * RTF text form, wrap polygons and reading properties back through a replaceable document loader.
 * The shape tests cover scaling, resizing, wrapping and the change between inline and floating,
 * which takes sizes from the picture and alignment from the anchor paragraph. A shape that needs a
 * view mode or an anchor gets a windowless document, and the wrap region is cached and must be
 * invalidated after its inputs change.
 */
#include "document/model/Shape.h"

#include <gtest/gtest.h>

#include "base/PictureOptions.h"
#include "base/ShapePropNames.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "tests/support/ScopedOptions.h"

using PRect = platform::TRect;

namespace {

// A call protects its commas inside the test macros, where a bare braced list would be split into
// several macro arguments.
PRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }

std::vector<uint8_t> PngOf(int width, int height) {
  platform::TBitmap bitmap;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x808080);
  return platform::EncodePng(bitmap);
}

// Setting a property to its default or to kShapePropUnset removes the entry, and GetProp then
// answers with the default. An id without a known default reads as kShapePropUnset. Code that must
// tell "set" from "default" therefore needs HasProp.
TEST(ShapePropsTest, SetPropDropsDefaultsExceptTheKeptOnes) {
  TShapeProps props;
  props.SetProp(kShapePropPosRelH, 1);
  EXPECT_EQ(props.GetProp(kShapePropPosRelH), 1);
  props.SetProp(kShapePropPosRelH, 2);  // the default
  EXPECT_FALSE(props.HasProp(kShapePropPosRelH));
  EXPECT_EQ(props.GetProp(kShapePropPosRelH), 2);
  // These two are exempt from the dropping, so they stay present and get written out.
  props.SetProp(kShapePropLayoutInCell, 1);
  props.SetProp(kShapePropLockAspectRatio, 0);
  EXPECT_TRUE(props.HasProp(kShapePropLayoutInCell));
  EXPECT_TRUE(props.HasProp(kShapePropLockAspectRatio));
  props.SetProp(kShapePropFillColor, 0x00FF00);
  props.SetProp(kShapePropFillColor, kShapePropUnset);
  EXPECT_FALSE(props.HasProp(kShapePropFillColor));
  EXPECT_EQ(props.GetProp(kShapePropFillColor), 0xFFFFFF);
  EXPECT_EQ(props.GetProp(4242), kShapePropUnset);
}

// The text follows the order of the name list, not the order of setting: posh is set first but
// comes out second. An id without a name stays stored although the text leaves it out.
TEST(ShapePropsTest, TextFormKeepsListOrderAndLeavesOutUnknownIds) {
  TShapeProps props;
  props.SetProp(kShapePropPosH, 2);
  props.SetProp(4242, 7);
  props.SetProp(kShapePropLockAspectRatio, 1);
  EXPECT_TRUE(props.HasProp(4242));
  EXPECT_EQ(props.GetRtfText(), "{\\sp{\\sn fLockAspectRatio}{\\sv 1}}{\\sp{\\sn posh}{\\sv 2}}");
}

// A polygon counts only if it differs from the default square and has at least three points.
// Coordinates run from 0 to 21600 across the shape, whatever its size.
TEST(ShapePropsTest, DefaultSquareIsNoWrapPolygon) {
  TShapeProps props;
  EXPECT_FALSE(props.HasWrapPolygon());
  SetDefaultWrapPolygon(props.wrapPolygon);
  EXPECT_FALSE(props.HasWrapPolygon());
  WriteWrapPolygon(props.wrapPolygon, {{0, 0}, {21600, 0}, {10800, 21600}});
  EXPECT_TRUE(props.HasWrapPolygon());
  WriteWrapPolygon(props.wrapPolygon, {{0, 0}, {21600, 0}});
  EXPECT_FALSE(props.HasWrapPolygon());
}

TEST(ShapePropsTest, AssignCopiesEverythingSameAsCompares) {
  TShapeProps a;
  a.SetProp(kShapePropPosV, 3);
  a.naturalWidth = 100;
  a.scaleX = 50;
  a.wrapKind = swTight;
  a.zOrder = 4;
  a.position = Rect(1, 2, 3, 4);
  WriteWrapPolygon(a.wrapPolygon, {{0, 0}, {21600, 0}, {10800, 21600}});
  TShapeProps b;
  EXPECT_FALSE(b.SameAs(a));
  b.Assign(a);
  EXPECT_TRUE(b.SameAs(a));
  // Clearing the copy makes the two differ, which shows that Assign did not leave them sharing one
  // polygon.
  b.wrapPolygon.Clear();
  EXPECT_FALSE(b.SameAs(a));
}

// The RTF reader stands in: a picture properties group gives one shape with one property.
class TPicturePropsReader : public TDocumentFiles {
 public:
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
    // The text is taken by its length, so it need not end in a zero.
    seen.assign(reinterpret_cast<const char*>(options.data), static_cast<size_t>(options.length));
    if (seen.find("posh") == std::string::npos) return {};
    auto* shape = new TShape(&doc);
    shape->Props().SetProp(kShapePropPosH, 3);
    doc.AddShape(shape);
    return {};
  }
  std::string seen;
};

// The properties are wrapped as the picture properties of a minimal RTF document, loaded, and
// taken from the resulting shape. When the load yields no shape the call returns false and the
// earlier properties stay as they were.
TEST(ShapePropsTest, LoadPicturePropsReadsTheFirstShapeOfTheWrappedText) {
  TPicturePropsReader reader;
  TDocumentFiles* previous = SetDocumentFiles(&reader);
  TShapeProps props;
  EXPECT_TRUE(props.LoadPictureProps("{\\sp{\\sn posh}{\\sv 3}}"));
  EXPECT_EQ(reader.seen, "{\\rtf1\\ansi{\\pict{\\*\\picprop{\\sp{\\sn posh}{\\sv 3}}}}}");
  EXPECT_EQ(props.GetProp(kShapePropPosH), 3);
  EXPECT_FALSE(props.LoadPictureProps("{\\sp{\\sn other}{\\sv 3}}"));
  EXPECT_EQ(props.GetProp(kShapePropPosH), 3);
  // The reader lives on this test's stack, so it must be uninstalled before the test returns.
  SetDocumentFiles(previous);
}

// Each property group stands alone: a bad or unknown one is left out and reading goes on behind
// it, as with posv after the stray brace and the object group. Negative values are kept, while
// 2147483648 is one more than a signed 32-bit integer holds.
TEST(ShapePropsTest, OnlyWellFormedGroupsOfKnownNamesAreRead) {
  const std::pair<std::string, std::string> cases[] = {
      {"{\\sp{\\sn posh}{\\sv 3}}", "{\\sp{\\sn posh}{\\sv 3}}"},
      {"{\\sp{\\sn fillColor}{\\sv -12}}{\\sp{\\sn other}{\\sv 1}}", "{\\sp{\\sn fillColor}{\\sv -12}}"},
      {"{\\sp{\\sn posh}{\\sv 3}}}{\\object\\objemb}{\\sp{\\sn posv}{\\sv 1}}",
       "{\\sp{\\sn posh}{\\sv 3}}{\\sp{\\sn posv}{\\sv 1}}"},
      {"{\\sp{\\sn posh}{\\sv 3\\par}}", ""},         // a value that is no number
      {"{\\sp{\\sn po}{sh}{\\sv 3}}", ""},              // a name with braces
      {"{\\sp{\\sn posh}{\\sv 2147483648}}", ""},       // beyond 32 bits
      {"{\\sp{\\sn posh}{\\sv 3}", ""},                 // cut short
  };
  for (const auto& [stored, kept] : cases) EXPECT_EQ(WellFormedPictureProps(stored), kept) << stored;
}

TEST(ShapeTest, NewShapeIsAPictureFrameAt100PercentUnplaced) {
  TShape shape;
  EXPECT_EQ(shape.Props().GetProp(kShapePropShapeType), kShapeTypePictureFrame);
  EXPECT_EQ(shape.Props().scaleX, 100);
  EXPECT_EQ(shape.Props().scaleY, 100);
  EXPECT_TRUE(shape.Props().IsPositionUnset());
  int32_t x = 0;
  int32_t y = 0;
  // With zoom to fit on, GetScale reports the fit scale for both directions instead of the shape's
  // own 100.
  shape.Props().zoomToFitPage = true;
  shape.Props().zoomToFitScale = 40;
  shape.GetScale(x, y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 40);
}

// Bit n of the mask stands for handle n, counted from the top left to the bottom right. The
// corners 1, 3, 6 and 8 give 2 + 8 + 64 + 256 = 330. Handles 2 and 7 add 4 + 128 once the width
// reaches 3 * 7 = 21, and handles 4 and 5 add 0x30 once the height does.
TEST(ShapeTest, HandleMaskGrowsWithTheShape) {
  struct TCase {
    PRect rect;
    bool editing;
    uint16_t mask;
  };
  const TCase cases[] = {
      {Rect(0, 0, 20, 20), false, 330},      // smaller than three handles each way: corners only
      {Rect(0, 0, 21, 20), false, 462},      // wide enough for the top and bottom middles
      {Rect(0, 0, 20, 21), false, 330 | 0x30},
      {Rect(0, 0, 100, 100), false, 510},
      {Rect(0, 0, 100, 100), true, 0},       // editing wrap points
  };
  for (const TCase& c : cases) EXPECT_EQ(GetShapeHandleMask(c.rect, 7, c.editing), c.mask);
}

// The last two arguments are the dragged size, and its ratio to the start rectangle scales the
// placed one: 300 / 200 = 1.5 and 120 / 100 = 1.2. A locked corner uses the larger factor for both
// sides, giving 3000 x 1500. Handle 1 keeps the bottom right corner fixed, so left and top move
// instead. The minimum of 72 applies to each side separately and wins over the locked proportions.
TEST(ShapeTest, CornerDragKeepsProportionsOfLockedShapesAnd72TwipsAtLeast) {
  TShape shape;
  shape.placedRect = Rect(1000, 1000, 3000, 2000);  // 2000 x 1000 twips
  const PRect start = Rect(0, 0, 200, 100);
  // Unlocked: each side follows its own factor.
  EXPECT_EQ(shape.CalcResizedRect(8, start, 300, 120), Rect(1000, 1000, 4000, 2200));
  shape.Props().SetProp(kShapePropLockAspectRatio, 1);
  EXPECT_EQ(shape.CalcResizedRect(8, start, 300, 120), Rect(1000, 1000, 4000, 2500));
  EXPECT_EQ(shape.CalcResizedRect(1, start, 300, 120), Rect(0, 500, 3000, 2000));
  // A side handle keeps its own factor even when locked.
  EXPECT_EQ(shape.CalcResizedRect(5, start, 100, 100), Rect(1000, 1000, 2000, 2000));
  // Never below 72 twips.
  EXPECT_EQ(shape.CalcResizedRect(8, start, 1, 1), Rect(1000, 1000, 1072, 1072));
  // A start rectangle without size (a damaged picture) keeps 100 %.
  EXPECT_EQ(shape.CalcResizedRect(8, Rect(0, 0, 0, 0), 50, 50), shape.placedRect);
}

// The scale is the smaller of the two fits, here 9000 / 20000 = 45 % against 12000 / 5000 = 240 %,
// and is capped at 100. It is computed from the natural size and not from the current scale, so a
// larger area brings 45 back to 100. Without a natural size there is nothing to divide by and the
// scale is 100.
TEST(ShapeTest, ShrinkToFitScalesDownOnlyAndSurvivesZeroSizes) {
  TShape shape;
  shape.Props().naturalWidth = 20000;
  shape.Props().naturalHeight = 5000;
  shape.ShrinkToFit(9000, 12000, false);  // option off, not forced
  EXPECT_EQ(shape.Props().scaleX, 100);
  shape.ShrinkToFit(9000, 12000, true);
  EXPECT_EQ(shape.Props().scaleX, 45);
  EXPECT_EQ(shape.Props().scaleY, 45);
  shape.ShrinkToFit(90000, 90000, true);
  EXPECT_EQ(shape.Props().scaleX, 100);
  {
    testsupport::TScopedOptions options(PictureOptions());
    options->fitLargePictures = true;
    shape.ShrinkToFit(2000, 12000, false);
    EXPECT_EQ(shape.Props().scaleX, 10);
  }
  shape.Props().naturalWidth = 0;
  shape.Props().naturalHeight = 0;
  shape.ShrinkToFit(2000, 2000, true);
  EXPECT_EQ(shape.Props().scaleX, 100);
}

TEST(ShapeTest, DraftViewsWrapSquareExceptTopAndBottom) {
  auto doc = CreateWindowlessDocument();
  TShape shape(doc.get());
  shape.Props().wrapKind = swTight;
  WriteWrapPolygon(shape.Props().wrapPolygon, {{0, 0}, {21600, 0}, {10800, 21600}});
  EXPECT_EQ(shape.GetEffectiveWrapKind(), swTight);
  EXPECT_TRUE(shape.IsBehindText());
  // The shape asks its document for the view mode, so the effective kind changes while the stored
  // wrapKind stays swTight.
  doc->View().SetViewMode(TViewMode::Draft);
  EXPECT_EQ(shape.GetEffectiveWrapKind(), swSquare);
  EXPECT_FALSE(shape.IsBehindText());
  shape.Props().wrapKind = swTopAndBottom;
  EXPECT_EQ(shape.GetEffectiveWrapKind(), swTopAndBottom);
  shape.Props().SetProp(kShapePropBehindDocument, 1);
  EXPECT_TRUE(shape.IsBehindText());
}

// Distances are stored at 635 to the twip, so the left edge moves from 1000 to 900. Top and bottom
// wrapping takes the full width and ignores the side distances; tight and through ignore the
// vertical ones. Side 1 leaves text only on the left, so the exclusion runs on to 9000, and side 2
// only on the right, so it starts at 0. Side 3 picks the wider side: the shape's middle, 1500, is
// left of 4500, so it acts like side 2.
TEST(ShapeTest, TextExclusionByWrapKindAndSide) {
  TShape shape;
  shape.placedRect = Rect(1000, 1000, 2000, 2000);
  shape.Props().SetProp(kShapePropWrapDistLeft, 635 * 100);
  shape.Props().SetProp(kShapePropWrapDistRight, 635 * 50);
  shape.Props().SetProp(kShapePropWrapDistTop, 635 * 20);
  shape.Props().SetProp(kShapePropWrapDistBottom, 635 * 10);
  struct TCase {
    int32_t kind;
    int32_t side;
    PRect expected;
  };
  const TCase cases[] = {
      {swTopAndBottom, 0, Rect(0, 980, 9000, 2010)},
      {swSquare, 0, Rect(900, 980, 2050, 2010)},
      {swSquare, 1, Rect(900, 980, 9000, 2010)},
      {swTight, 2, Rect(0, 1000, 2050, 2000)},
      {swThrough, 3, Rect(0, 1000, 2050, 2000)},  // the shape lies left of the middle
      {swNone, 0, Rect(1000, 1000, 2000, 2000)},
  };
  for (const TCase& c : cases) {
    shape.Props().wrapKind = c.kind;
    shape.Props().wrapSide = c.side;
    EXPECT_EQ(shape.GetTextExclusionRect(shape.placedRect, 9000), c.expected) << c.kind << "/" << c.side;
  }
}

TEST(ShapeTest, WrapRegionOfAFrameTightFillsItsHoleThroughKeepsIt) {
  TShape shape;
  shape.placedRect = Rect(0, 0, 800, 800);  // 100 x 100 region units
  const std::vector<PRect>& square = shape.GetWrapRegion();
  ASSERT_EQ(square.size(), 1u);
  EXPECT_EQ(square[0], Rect(0, 0, 100, 100));
  // A U: two arms joined at the bottom, open at the top.
  WriteWrapPolygon(shape.Props().wrapPolygon, {{0, 0}, {5400, 0}, {5400, 10800}, {16200, 10800}, {16200, 0},
                                               {21600, 0}, {21600, 21600}, {0, 21600}});
  shape.Props().wrapKind = swThrough;
  // The region is cached, so a change of polygon or wrap kind has no effect until it is
  // invalidated.
  shape.InvalidateWrapRegion();
  // Copied, because GetWrapRegion returns a reference to the cached list, which the next call
  // rebuilds.
  const std::vector<PRect> through = shape.GetWrapRegion();
  shape.Props().wrapKind = swTight;
  shape.InvalidateWrapRegion();
  const std::vector<PRect>& tight = shape.GetWrapRegion();
  EXPECT_EQ(through.size(), 3u);  // the two arms and the base
  EXPECT_EQ(tight.size(), through.size() + 1);
  // The hole spans 5400 to 16200 of 21600 across and 0 to 10800 down, which is 25 to 75 and 0 to
  // 50 in a region of 100 units.
  EXPECT_EQ(tight.back(), Rect(25, 0, 75, 50));
}

TEST(ShapeTest, FloatingToInlineTakesItsSizeFromThePicture) {
  TShape shape;
  shape.Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(shape.Graphic().SetFile({}, PngOf(40, 20), false));
  TShapeProps& props = shape.Props();
  props.wrapKind = swSquare;
  props.SetProp(kShapePropPosH, 2);
  props.SetProp(kShapePropLockAspectRatio, 1);
  props.SetProp(4242, 1);
  shape.placedRect = Rect(0, 0, 300, 600);
  // The picture's 40 x 20 pixels become a natural size of 600 x 300 twips at 15 twips a pixel. The
  // placed 300 x 600 is then kept as scales of 50 % and 200 %. Properties that only matter to a
  // floating shape go, while the aspect lock and unknown ids stay.
  props.SetFloating(shape, false);
  EXPECT_EQ(props.naturalWidth, 600);
  EXPECT_EQ(props.naturalHeight, 300);
  EXPECT_EQ(props.scaleX, 50);
  EXPECT_EQ(props.scaleY, 200);
  EXPECT_EQ(props.position, Rect(0, 0, 0, 0));
  EXPECT_FALSE(props.HasProp(kShapePropPosH));
  EXPECT_FALSE(props.HasProp(kShapePropShapeType));
  EXPECT_TRUE(props.HasProp(kShapePropLockAspectRatio));
  EXPECT_TRUE(props.HasProp(4242));
}

TEST(ShapeTest, InlineToFloatingIsAPictureFrameAlignedLikeItsParagraph) {
  auto doc = CreateWindowlessDocument();
  TShape shape(doc.get());
  TPar par(*doc);
  SetParProp(par.Format(), ppAlignment, 1);
  shape.SetAnchorPosition(&par, 0);
  TShapeProps& props = shape.Props();
  // A new shape already has this type. Removing it shows that SetFloating restores it, and puts it
  // before the aspect lock that was set earlier.
  props.DeleteProp(kShapePropShapeType);
  props.SetProp(kShapePropLockAspectRatio, 1);
  props.naturalWidth = 1000;
  props.naturalHeight = 400;
  props.zoomToFitPage = true;
  props.SetFloating(shape, true);
  EXPECT_EQ(props.Pairs().front(), std::make_pair(kShapePropShapeType, kShapeTypePictureFrame));
  EXPECT_EQ(props.GetProp(kShapePropPosH), saCentre);
  EXPECT_TRUE(props.HasProp(kShapePropLayoutInCell));
  EXPECT_EQ(props.position, Rect(0, -400, 1000, 0));  // the baseline of an unlaid line is 0
  EXPECT_FALSE(props.zoomToFitPage);
}

TEST(ShapeTest, AnchorNeverLaidOutGivesNoLine) {
  auto doc = CreateWindowlessDocument();
  TShape shape(doc.get());
  TPar par(*doc);
  shape.SetAnchorPosition(&par, 0);
  EXPECT_FALSE(shape.IsAnchorPlaced());
  EXPECT_EQ(shape.GetAnchorLine(), nullptr);
}

TEST(ShapeTest, FillColorPictureIsOnePixelOfTheColour) {
  TShape rule;
  rule.Props().SetProp(kShapePropFHorizRule, 1);
  rule.Props().SetProp(kShapePropFillColor, 0x0000FF);
  ASSERT_TRUE(rule.MakeFillColorPicture());
  EXPECT_EQ(rule.Graphic().Kind(), TGraphicKind::Png);
  EXPECT_TRUE(rule.Graphic().OwnsFile());
  const platform::TBitmap* pixel = rule.Graphic().GetRasterImage();
  ASSERT_NE(pixel, nullptr);
  EXPECT_EQ(pixel->Width(), 1);
  EXPECT_EQ(pixel->PixelColor(0, 0), 0x0000FFu);
}

}  // namespace
