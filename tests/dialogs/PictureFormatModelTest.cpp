// The Picture dialog's rules over property copies: merging mixed values, wrap tiles, the
// position switch, sizes with and without the aspect lock, and the info text.

#include "dialogs/PictureFormatModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Lengths in these tests are in twips, 1440 to the inch, so a 4 x 3 inch picture is 5760 by 4320.
constexpr int32_t kInch = 1440;

// A picture of the given format, file size and pixels; keeping it in place puts its page
// rectangle (its offsets plus a frame origin of 1000, 2000 for the old reference, 0 for the new)
// into the new frame.
class TFakeTarget final : public TPictureFormatTarget {
 public:
  // The kinds used below are 0 for a metafile, 1 for PNG, 2 for JPEG and 3 for SVG, as the
  // expected info texts show. Pictures without known pixels pass nullopt.
  TFakeTarget(int kind, uint64_t size, std::optional<std::pair<int32_t, int32_t>> pixels)
      : m_kind(kind), m_size(size), m_pixels(pixels) {}
  int Kind() const override { return m_kind; }
  uint64_t FileSize() const override { return m_size; }
  std::optional<std::pair<int32_t, int32_t>> PixelSize() override { return m_pixels; }
  // A fixed triangle stands in for an outline traced from the picture. The tests ask whether a
  // polygon is there, not what shape it has.
  void MakeWrapPolygon(TMemory& polygon) override {
    WriteWrapPolygon(polygon, {{0, 0}, {21600, 0}, {10800, 21600}});
  }
  void ApplyWrapKind(TShapeProps& props, int32_t wrapKind) override {
    // A picture leaving the text line needs a rectangle, so one is made at the origin from its
    // natural size and scales: 1440 wide at 50 % gives 720. A picture that floats already keeps
    // the rectangle it has.
    if (wrapKind != swInline && props.wrapKind == swInline)
      props.position = {0, 0, props.naturalWidth * props.scaleX / 100, props.naturalHeight * props.scaleY / 100};
    // Set last because the condition above reads the old wrap kind. Set earlier, a picture coming
    // out of the line would count as floating already and get no rectangle.
    props.wrapKind = wrapKind;
  }
  void KeepInPlace(TShapeProps& props, bool horizontal, int32_t reference) override {
    props.SetProp(horizontal ? kShapePropPosH : kShapePropPosV, saAbsolute);
    props.SetProp(horizontal ? kShapePropPosRelH : kShapePropPosRelV, reference);
    // The same shift goes to both edges, so the picture moves without being resized: 0 to 1440
    // becomes 1000 to 2440 across. It does not depend on the reference asked for.
    const int32_t shift = horizontal ? 1000 : 2000;
    if (horizontal) {
      props.position.left += shift;
      props.position.right += shift;
    } else {
      props.position.top += shift;
      props.position.bottom += shift;
    }
  }

 private:
  int m_kind;
  uint64_t m_size;
  std::optional<std::pair<int32_t, int32_t>> m_pixels;
};

// Sets just the natural size. The wrap kind and the scales stay at the defaults of TShapeProps,
// and the tests below count on these being in line and 100 %.
TShapeProps InLine(int32_t width, int32_t height) {
  TShapeProps props;
  props.naturalWidth = width;
  props.naturalHeight = height;
  return props;
}

// The rectangle is the size shown, given apart from the natural size so that a test can make the
// two disagree, for example a rectangle 400 tall around a picture with no natural size.
TShapeProps Floating(int32_t wrap, platform::TRect rect, int32_t naturalWidth, int32_t naturalHeight) {
  TShapeProps props = InLine(naturalWidth, naturalHeight);
  props.wrapKind = wrap;
  props.position = rect;
  return props;
}

// Ties the property copies to a model that works on them: tests act through `model` and read the
// outcome in `props`. `props` is declared first, so it is built before the model and destroyed
// after it.
struct TPictures {
  explicit TPictures(std::vector<TShapeProps> list, std::vector<int> kinds = {}, std::vector<uint64_t> sizes = {},
                     std::vector<std::optional<std::pair<int32_t, int32_t>>> pixels = {})
      : props(std::move(list)) {
    std::vector<std::unique_ptr<TPictureFormatTarget>> targets;
    // One target for each picture, at the same index. Where a list is shorter than the pictures,
    // the rest get kind 1, 10 bytes and no pixel size, so a test spells out just what it is about.
    for (size_t i = 0; i < props.size(); ++i)
      targets.push_back(std::make_unique<TFakeTarget>(i < kinds.size() ? kinds[i] : 1, i < sizes.size() ? sizes[i] : 10,
                                                      i < pixels.size() ? pixels[i] : std::nullopt));
    // Reads the member `props`, since `list` was moved from in the initializer. The targets now
    // belong to the model.
    model = std::make_unique<TPictureFormatModel>(std::move(targets), props);
  }
  std::vector<TShapeProps> props;
  std::unique_ptr<TPictureFormatModel> model;
};

TEST(PictureFormatModel, AnInLineAndASquarePictureMergeAsMixed) {
  TPictures pictures({InLine(kInch, kInch), Floating(swSquare, {0, 0, kInch, kInch}, kInch, kInch)});
  const TPictureMerged& merged = pictures.model->Merged();
  EXPECT_EQ(merged.wrapKind, kMixedValue);
  // Two different wrap kinds match no single tile, so the answer is -1 rather than the tile of the
  // first picture.
  EXPECT_EQ(pictures.model->SelectedTile(), -1);
  EXPECT_TRUE(merged.anyInline) << "\"Zoom to fit page\" is offered";
  EXPECT_TRUE(pictures.model->SidesEnabled()) << "mixed wrapping leaves the sides open";
  EXPECT_TRUE(pictures.model->PositionEnabled());

  // The counterpart with one floating picture: the wrap kind is no longer mixed, so a tile is
  // selected.
  TPictures floating({Floating(swSquare, {0, 0, kInch, kInch}, kInch, kInch)});
  EXPECT_EQ(floating.model->SelectedTile(), 1);
  EXPECT_FALSE(floating.model->Merged().anyInline) << "no in-line picture: no zoom to fit";
}

// Runs through the tiles on one picture in sequence, so every step starts from what the tile
// before it left in the properties.
TEST(PictureFormatModel, TilesSetWrappingPolygonAndBehindText) {
  TPictures pictures({InLine(kInch, kInch)});
  pictures.model->ChooseTile(2);  // Tight
  EXPECT_EQ(pictures.props[0].wrapKind, swTight);
  EXPECT_TRUE(pictures.props[0].HasWrapPolygon()) << "traced from the picture";
  // A tight picture carries this property too, so it does not by itself mean the "Behind text"
  // tile: SelectedTile still answers 2 below.
  EXPECT_EQ(pictures.props[0].GetProp(kShapePropBehindDocument), 1);
  EXPECT_EQ(pictures.model->SelectedTile(), 2);

  pictures.model->ChooseTile(5);  // Behind text
  EXPECT_EQ(pictures.model->SelectedTile(), 5);
  pictures.model->ChooseTile(6);  // In front of text
  EXPECT_EQ(pictures.props[0].wrapKind, swNone);
  // The Tight step had set this property, so it must have been taken away since. HasProp is asked
  // rather than GetProp because the property should be gone, not stored as 0.
  EXPECT_FALSE(pictures.props[0].HasProp(kShapePropBehindDocument));
  EXPECT_EQ(pictures.model->SelectedTile(), 6);
  // Without wrapping no text is kept beside, above or below the picture, so neither the sides nor
  // the top and bottom distances can be set.
  EXPECT_FALSE(pictures.model->SidesEnabled());
  EXPECT_FALSE(pictures.model->TopBottomDistancesEnabled());
}

// Uses the fake target, whose KeepInPlace adds a known 1000 across, so the expected offsets can be
// written as plain numbers. The flag `true` in the calls means horizontal.
TEST(PictureFormatModel, SwitchingToAnAbsolutePositionKeepsThePictureInPlace) {
  TShapeProps aligned = Floating(swSquare, {0, 0, kInch, kInch}, kInch, kInch);
  aligned.SetProp(kShapePropPosH, saCentre);
  aligned.SetProp(kShapePropPosRelH, srPage);
  TPictures pictures({aligned});
  EXPECT_EQ(pictures.model->Merged().Prop(kShapePropPosH), saCentre);
  // Choosing alignment for a picture that is aligned already must not reset it to some default
  // alignment; it stays centred.
  pictures.model->ChooseAlignment(true);
  EXPECT_EQ(pictures.props[0].GetProp(kShapePropPosH), saCentre) << "already aligned: unchanged";
  // Leaving alignment is where the target is asked to keep the place: left 0 in the page frame
  // becomes 0 + 1000 = 1000 with the column as the new reference.
  pictures.model->ChooseAbsolute(true);
  EXPECT_EQ(pictures.props[0].GetProp(kShapePropPosH), saAbsolute);
  EXPECT_EQ(pictures.props[0].GetProp(kShapePropPosRelH), srColumn);
  EXPECT_EQ(pictures.props[0].position.left, 1000) << "the page place, now measured from the column";
  // An absolute position sets the left edge and carries the right one along: 300 and 300 + 1440 =
  // 1740.
  pictures.model->SetAbsolutePosition(true, 300);
  EXPECT_EQ(pictures.props[0].position.left, 300);
  EXPECT_EQ(pictures.props[0].position.right, 300 + kInch) << "moved, not resized";
  // Distances are given in twips but stored in EMU, 635 to the twip, so 144 is kept as 91440.
  pictures.model->SetDistance(TPictureField::DistLeft, 144);
  EXPECT_EQ(pictures.props[0].GetProp(kShapePropWrapDistLeft), 144 * 635) << "kept in EMU";
}

// An in-line picture stores its size as scales of the natural size, a floating one as its
// rectangle, so the same SetSize call is checked in two different places.
TEST(PictureFormatModel, SizesFollowTheAspectLock) {
  // A case fills the results for its own kind of picture. In-line cases leave the rectangle empty,
  // and the 0, 0 scales of floating cases are not compared.
  struct TCase {
    const char* what;
    TShapeProps props;
    bool locked;
    TPictureField field;
    int32_t value;
    int32_t scaleX, scaleY;     // in-line results
    platform::TRect rect;       // floating results
  };
  // In line, 2 inches of a natural 4 are 2880 / 5760 = 50 %, and the lock carries the 50 to the
  // height. A width of 10 would be about 0.2 % and is raised to 5. Floating, the locked height
  // follows the rectangle: 4320 * 2880 / 5760 = 2160, so the bottom is 100 + 2160. Unlocked, the
  // width of 5760 stays while the height becomes 1440.
  const TCase cases[] = {
      {"2 in on a 4 x 3 in in-line picture, locked", InLine(4 * kInch, 3 * kInch), true, TPictureField::Width, 2 * kInch,
       50, 50, {}},
      {"the same unlocked", InLine(4 * kInch, 3 * kInch), false, TPictureField::Width, 2 * kInch, 50, 100, {}},
      {"a tiny width never scales below 5 %", InLine(4 * kInch, 3 * kInch), true, TPictureField::Width, 10, 5, 5, {}},
      {"scale 200 % locked", InLine(4 * kInch, 3 * kInch), true, TPictureField::ScaleY, 200, 200, 200, {}},
      {"a floating width keeps the ratio", Floating(swSquare, {100, 100, 100 + 4 * kInch, 100 + 3 * kInch}, 4 * kInch,
                                                    3 * kInch),
       true, TPictureField::Width, 2 * kInch, 0, 0, {100, 100, 100 + 2 * kInch, 100 + 3 * kInch / 2}},
      {"a floating height unlocked", Floating(swSquare, {0, 0, 4 * kInch, 3 * kInch}, 4 * kInch, 3 * kInch), false,
       TPictureField::Height, kInch, 0, 0, {0, 0, 4 * kInch, kInch}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TPictures pictures({c.props});
    // The lock is set before the size because SetSize acts on the lock in force at that moment; a
    // lock set afterwards would not be part of the result.
    pictures.model->SetLockAspectRatio(c.locked);
    pictures.model->SetSize(c.field, c.value);
    const TShapeProps& p = pictures.props[0];
    if (p.wrapKind == swInline) {
      EXPECT_EQ(p.scaleX, c.scaleX);
      EXPECT_EQ(p.scaleY, c.scaleY);
    } else {
      EXPECT_EQ(p.position, c.rect);
    }
  }
}

// A scale outside the range is ignored and the old 100 stays. This differs from a tiny width,
// whose computed scale is raised to 5 in the test above.
TEST(PictureFormatModel, ScalesOutsideFiveToAThousandAreRefused) {
  TPictures pictures({InLine(kInch, kInch)});
  for (const int32_t refused : {4, 0, 1001}) {
    pictures.model->SetSize(TPictureField::ScaleX, refused);
    EXPECT_EQ(pictures.props[0].scaleX, 100) << refused;
  }
  // The lower limit itself is accepted.
  pictures.model->SetSize(TPictureField::ScaleX, 5);
  EXPECT_EQ(pictures.props[0].scaleX, 5);
  EXPECT_EQ(pictures.model->MaxSize(), 10 * kInch) << "1000 % of the largest natural size";
}

// A picture or rectangle with no width or height has no ratio: nothing divides by zero, the
// lock does not act and the scales stay.
TEST(PictureFormatModel, ZeroWidthOrHeightKeepsScalesAndIgnoresTheLock) {
  // Has a natural width but no natural height, so a width can be turned into a scale and a height
  // cannot.
  TShapeProps flat = InLine(kInch, 0);
  flat.scaleX = 80;
  flat.scaleY = 70;
  flat.SetProp(kShapePropLockAspectRatio, 1);
  // The rectangle is 0 wide and 400 tall, and there is no natural size either, so neither gives a
  // ratio to lock to.
  TShapeProps empty = Floating(swSquare, {500, 500, 500, 900}, 0, 0);
  empty.scaleX = 60;
  empty.scaleY = 40;
  empty.SetProp(kShapePropLockAspectRatio, 1);
  TPictures pictures({flat, empty});
  // One call goes to both pictures, so the in-line and the floating case are tested together. The
  // floating one gets its new height, bottom 500 + 1440 = 1940, while its width stays 0.
  pictures.model->SetSize(TPictureField::Height, kInch);
  EXPECT_EQ(pictures.props[0].scaleX, 80) << "no natural height: nothing to compute";
  EXPECT_EQ(pictures.props[0].scaleY, 70);
  EXPECT_EQ(pictures.props[1].position, (platform::TRect{500, 500, 500, 500 + kInch})) << "the lock does not act";
  pictures.model->SetSize(TPictureField::Width, kInch);
  // The width can be computed, 1440 / 1440 = 100 %. The height scale stays at 70 although the lock
  // is on, because the picture has no ratio to pass on.
  EXPECT_EQ(pictures.props[0].scaleX, 100);
  EXPECT_EQ(pictures.props[0].scaleY, 70);
  EXPECT_EQ(pictures.props[1].scaleX, 60) << "no natural size: the scales stay";
  EXPECT_EQ(pictures.props[1].scaleY, 40);
}

// The text is built from what the targets report, with \r between its parts. The formats, the file
// size and the pixel size are worded by separate rules, which the cases combine.
TEST(PictureFormatModel, TheInfoTextNamesFormatsSizesAndPixels) {
  struct TCase {
    const char* what;
    std::vector<int> kinds;
    std::vector<uint64_t> sizes;
    std::vector<std::optional<std::pair<int32_t, int32_t>>> pixels;
    std::string info;
  };
  // One format is named alone, several with a count each. The size says "Total" for more than one
  // picture and groups digits by thousands with spaces. The pixel size appears when all pictures
  // share it: 10 x 10 with 20 x 10 drops it, and so do unknown pixels, but the two \r after the
  // file size remain.
  const TCase cases[] = {
      {"one PNG", {1}, {1234567}, {std::pair{1024, 768}},
       "Graphic format: PNG\r\rGraphic file size: 1 234 567 bytes\r\rOriginal size in pixels: 1 024 x 768"},
      {"a JPEG and a PNG of another size", {2, 1}, {100, 20}, {std::pair{10, 10}, std::pair{20, 10}},
       "Graphic formats: JPEG (1), PNG (1)\r\rTotal graphic file size: 120 bytes\r\r"},
      {"two PNGs of one size", {1, 1}, {1000, 1000}, {std::pair{5, 6}, std::pair{5, 6}},
       "Graphic format: PNG\r\rTotal graphic file size: 2 000 bytes\r\rOriginal size in pixels: 5 x 6"},
      {"an SVG and a metafile", {3, 0, 0}, {1, 1, 1}, {},
       "Graphic formats: SVG (1), metafile (2)\r\rTotal graphic file size: 3 bytes\r\r"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The number of kinds decides how many pictures there are. Their properties are alike, since
    // the cases differ in what the targets report.
    TPictures pictures(std::vector<TShapeProps>(c.kinds.size(), InLine(kInch, kInch)), c.kinds, c.sizes, c.pixels);
    EXPECT_EQ(pictures.model->InfoText(), c.info);
  }
}

}  // namespace

#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/model/ShapePlacement.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// A centred picture on a laid-out page: "A&bsolute position" measures it from the column and
// it stays where it showed; so does changing the frame it is measured from.
TEST(PictureFormatModel, AnAbsolutePositionKeepsALaidOutPictureWhereItWas) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  FillParagraphs(doc, {{TContentBuilder().Text(u"ab").Mark()}});
  shown.layout.PlaceOnPage(doc, 0, 0);
  TLine* line = doc.Par(0).Lines().front();
  // The line's top must agree with the 500 handed to the placement frame in `placed`, so that the
  // shape is measured from where its line is.
  line->Top = 500;
  const TBox* page = line->Box;
  TFloatingShape floating = AddFloatingShape(doc, 1000, 1000, swSquare);
  doc.AddRangeObject(floating.anchor);
  TShape& picture = *floating.shape;
  picture.SetAnchorPosition(&doc.Par(0), 0);
  TShapeProps& own = picture.Props();
  own.SetProp(kShapePropPosH, saCentre);
  own.SetProp(kShapePropPosRelH, srPage);
  own.SetProp(kShapePropPosV, saAbsolute);
  own.SetProp(kShapePropPosRelV, srPage);
  // Across, centring decides where the picture shows, so the left offset of 0 is not its real
  // place. An absolute position therefore has to compute a new left.
  own.position = {0, 2000, 1000, 3000};
  // Works out where given properties put the picture on the page. Offsets measured from different
  // frames cannot be compared directly, but the resulting rectangles can. `draftAlign` is needed
  // for the call and its value is not used.
  const auto placed = [&](const TShapeProps& props) {
    uint8_t draftAlign = 0;
    return CalcPlacedRect(props, props.position, MakeShapePlacementFrame(picture, *page, 500), draftAlign);
  };
  const platform::TRect before = placed(own);
  // The model edits this copy, so the shape's own properties keep describing the picture as it
  // was.
  std::vector<TShapeProps> copies{own};
  std::vector<std::unique_ptr<TPictureFormatTarget>> targets;
  // The target made for a real shape takes the place of the fake here, so the place is kept by
  // actual layout arithmetic.
  targets.push_back(MakePictureFormatTarget(picture));
  TPictureFormatModel model(std::move(targets), copies);
  model.ChooseAbsolute(true);
  EXPECT_EQ(copies[0].GetProp(kShapePropPosH), saAbsolute);
  EXPECT_EQ(copies[0].GetProp(kShapePropPosRelH), srColumn);
  EXPECT_EQ(placed(copies[0]).left, before.left);
  EXPECT_EQ(placed(copies[0]).right, before.right);
  // The flag `false` means vertical. The position was absolute already, so just the frame changes,
  // from page to margin, and the offset has to make up for the difference.
  model.SetAbsoluteReference(false, srMargin);
  EXPECT_EQ(copies[0].GetProp(kShapePropPosRelV), srMargin);
  EXPECT_EQ(placed(copies[0]).top, before.top) << "the vertical frame changed, the place did not";
}

}  // namespace
