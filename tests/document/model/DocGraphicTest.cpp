/*
 * Checks how pictures in a document keep their backing files, load and unload their pixels, paint,
 * and give wrap polygons and colour-reduced copies. A picture gets its kind and then its file,
 * from bytes or from a path; decoding waits until the pixels are needed. Loaded sizes add up in a
 * total shared by all pictures, so the tests compare it with the value at their start. Painting
 * goes to a recording canvas and a fake view, whose logged calls are compared with expected text
 * and rectangles.
 */
#include "document/model/DocGraphic.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/ColorReduction.h"
#include "base/Colors.h"
#include "base/Memory.h"
#include "base/PictureOptions.h"
#include "base/TempFiles.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "platform/EmfWriter.h"
#include "platform/PngCodec.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

using platform::TBitmap;
using platform::TPixelFormat;
using platform::TRect;

namespace {

// At 96 pixels per inch: 1440 twips to the inch divided by 96.
constexpr int kTwipsPerPixel = 15;

class TFakeView : public TPictureView {
 public:
  // Rounds to the nearest pixel by adding 7 before dividing by 15: 7 twips give 0 and 8 give 1.
  int32_t TwipsToPixelsY(int32_t twips) const override { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
  // Half points at 96 pixels per inch, rounded, with a minimum of 3 and a negative sign. For 24
  // half points, which is 12 points, (2304 + 72) / 144 gives 16, so the result is -16.
  int32_t FontHeightFromSize(int32_t halfPoints) const override { return -std::max(3, (halfPoints * 96 + 72) / 144); }
  // Marks pile up over several paints; a test clears them before it counts again.
  void AddSelectionMark(const TRect& rect) override { marks.push_back(rect); }
  bool PaintsForPrint() const override { return printing; }

  bool printing = false;
  std::vector<TRect> marks;
};

// Restores the picture settings and flags a test changes.
class DocGraphicTest : public testing::Test {
 protected:
  // Runs even when a failed ASSERT leaves a test early, so the global flag can't leak into the
  // next test.
  void TearDown() override { UsePictureFilesAsTheyAre = false; }

  testsupport::TScopedOptions<TPictureOptions> pictureOptions{PictureOptions()};
};

// A picture of the given pixels as a PNG shape of its natural size.
std::unique_ptr<TShape> PngShape(const TBitmap& bitmap) {
  auto shape = std::make_unique<TShape>();
  shape->Props().naturalWidth = bitmap.Width() * kTwipsPerPixel;
  shape->Props().naturalHeight = bitmap.Height() * kTwipsPerPixel;
  shape->Graphic().SetKind(TGraphicKind::Png);
  // The empty path makes SetFile take the bytes. ASSERT needs a function returning void, so a
  // failure is only recorded here and the shape is still returned.
  EXPECT_TRUE(shape->Graphic().SetFile({}, platform::EncodePng(bitmap), false));
  return shape;
}

// Colours have red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
TBitmap Filled(int width, int height, uint32_t color) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, TPixelFormat::Bits24));
  bitmap.Fill(color);
  return bitmap;
}

// A black disc of the radius in the middle of a white picture.
TBitmap Disc(int width, int height, int radius) {
  // A pixel belongs to the disc when its squared distance from the middle is at most the squared
  // radius, so the disc is 2 * radius + 1 pixels wide at its widest.
  TBitmap bitmap = Filled(width, height, 0xFFFFFF);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) <= radius * radius) bitmap.SetPixelColor(x, y, 0);
  return bitmap;
}

// A polygon is stored as pairs of 32-bit x and y values, 8 bytes to a point. The loop takes whole
// points only, and memcpy avoids relying on the alignment of the buffer.
std::vector<platform::TPoint> PointsOf(const TMemory& polygon) {
  std::vector<platform::TPoint> points;
  for (int32_t at = 0; at + 8 <= polygon.Length(); at += 8) {
    int32_t x = 0, y = 0;
    std::memcpy(&x, polygon.Data() + at, 4);
    std::memcpy(&y, polygon.Data() + at + 4, 4);
    points.push_back({x, y});
  }
  return points;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on. Binary mode keeps them unchanged.
void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST_F(DocGraphicTest, BackingFilesArePrivateCopiesAndUsersFilesAreNeverDeleted) {
  std::filesystem::path copy;
  {
    const std::string bytes = "picture bytes";
    TShape shape;
    ASSERT_TRUE(shape.Graphic().SetFile({}, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), false));
    // Remembered outside the block because the shape, and with it the file, is gone when the path
    // is checked again.
    copy = shape.Graphic().FileName();
    EXPECT_TRUE(IsInTempFolder(copy));
    EXPECT_TRUE(shape.Graphic().OwnsFile());
    EXPECT_TRUE(shape.Graphic().IsFileOpen());
    struct stat st {};
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    // The mask leaves only the permission bits: reading and writing for the owner, nothing for
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::vector<uint8_t> stored = shape.Graphic().FileBytes();
    EXPECT_EQ(std::string(stored.begin(), stored.end()), bytes);
  }
  EXPECT_FALSE(std::filesystem::exists(copy));

  const std::filesystem::path users = testsupport::TempDir() / "holiday.png";
  Write(users, "the user's own picture");
  const struct {
    const char* what;
    bool adopt;
    bool asTheyAre;
    bool copied;
  } cases[] = {
      {"copied", false, false, true},
      {"adopted", true, false, false},
      {"used as it is", false, true, false},
  };
  for (const auto& c : cases) {
    UsePictureFilesAsTheyAre = c.asTheyAre;
    std::filesystem::path backing;
    {
      TShape shape;
      ASSERT_TRUE(shape.Graphic().SetFile(users, {}, c.adopt)) << c.what;
      backing = shape.Graphic().FileName();
      EXPECT_EQ(backing == users, !c.copied) << c.what;
      EXPECT_EQ(shape.Graphic().OwnsFile(), c.copied) << c.what;
      // The length of the text written above: the full content is readable whichever file backs
      // the picture.
      EXPECT_EQ(shape.Graphic().FileBytes().size(), 22u) << c.what;
    }
    EXPECT_TRUE(std::filesystem::exists(users)) << c.what;
    // A copy is deleted with its shape. Without a copy the backing path is the user's own file,
    // which must remain.
    EXPECT_EQ(std::filesystem::exists(backing), !c.copied) << c.what;
  }
  UsePictureFilesAsTheyAre = false;

  // A file the program extracted into its temporary folder is adopted and goes with the picture.
  const std::filesystem::path extracted = MakeTempFileOfKind(TTempKind::Temporary);
  Write(extracted, "extracted");
  {
    TShape shape;
    ASSERT_TRUE(shape.Graphic().SetFile(extracted, {}, true));
    EXPECT_TRUE(shape.Graphic().OwnsFile());
    // Setting another file lets go of the first.
    const std::filesystem::path first = shape.Graphic().FileName();
    ASSERT_TRUE(shape.Graphic().SetFile(users, {}, false));
    EXPECT_FALSE(std::filesystem::exists(first));
  }
  EXPECT_TRUE(std::filesystem::exists(users));

  TShape missing;
  // A path that doesn't exist makes SetFile fail and leaves no file open.
  EXPECT_FALSE(missing.Graphic().SetFile(testsupport::TempDir() / "gone.png", {}, false));
  EXPECT_FALSE(missing.Graphic().IsFileOpen());
}

TEST_F(DocGraphicTest, LoadedSizesCountOnceInSixtyFourBitsAndOneOffUsersUnload) {
  // Other pictures may already be counted, so later checks are relative to this value.
  const uint64_t before = LoadedPictureTotal();
  auto shape = PngShape(Disc(40, 30, 10));
  TDocGraphic& graphic = shape->Graphic();
  // Setting the file alone decodes nothing and adds nothing to the total.
  EXPECT_TRUE(graphic.IsUnloaded());
  EXPECT_EQ(LoadedPictureTotal(), before);
  graphic.SetUnloaded(false);
  ASSERT_FALSE(graphic.IsUnloaded());
  // Three bytes per pixel: rows of 40 * 3 = 120 bytes, 30 of them, 3600 in all.
  EXPECT_EQ(graphic.LoadedSize(), 40u * 3 * 30);
  // Loading a loaded picture again must neither add its size twice nor list it twice.
  graphic.SetUnloaded(false);
  EXPECT_EQ(LoadedPictureTotal(), before + 3600);
  EXPECT_EQ(std::count(LoadedPictures().begin(), LoadedPictures().end(), &graphic), 1);
  graphic.SetUnloaded(true);
  EXPECT_EQ(LoadedPictureTotal(), before);
  // The picture was just unloaded, so asking for the image has to decode it again.
  EXPECT_EQ(graphic.GetRasterImage()->Width(), 40);

  // Jobs done once leave the picture loaded until the total passes the threshold.
  EXPECT_EQ(graphic.GetColorCount(), 2);
  EXPECT_FALSE(graphic.IsUnloaded());
  {
    testsupport::TScopedOptions lowThreshold(PictureOptions());
    lowThreshold->memoryThreshold = 1000;
    // Zero clears the count found before, so the next call has to go through the pixels again. The
    // 3600 bytes are over the threshold of 1000, and the picture is unloaded once the job is done.
    graphic.SetColorCount(0);
    EXPECT_EQ(graphic.GetColorCount(), 2);
    EXPECT_TRUE(graphic.IsUnloaded());
    TMemory polygon;
    graphic.MakeWrapPolygon(polygon);
    EXPECT_TRUE(graphic.IsUnloaded());
  }

  // Pictures over the pixel limit are not decoded.
  pictureOptions->maxPixels = 1000;
  graphic.SetUnloaded(false);
  EXPECT_TRUE(graphic.IsUnloaded());
  EXPECT_EQ(graphic.GetRasterImage(), nullptr);
  EXPECT_EQ(graphic.CreateBitmap(), nullptr);

  // Totals beyond 32 bits are counted whole: ten SVGs of 12000 x 12000 pixels (never rendered).
  pictureOptions->maxPixels = 200'000'000;
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='12000' height='12000'><rect width='1' height='1'/></svg>";
  std::vector<std::unique_ptr<TShape>> huge;
  for (int i = 0; i < 10; ++i) {
    huge.push_back(std::make_unique<TShape>());
    TDocGraphic& large = huge.back()->Graphic();
    large.SetKind(TGraphicKind::Svg);
    ASSERT_TRUE(large.SetFile({}, std::span(reinterpret_cast<const uint8_t*>(svg.data()), svg.size()), false));
    large.SetUnloaded(false);
    ASSERT_FALSE(large.IsUnloaded());
    // Three bytes for each of the 144,000,000 pixels. Ten such pictures make 4,320,000,000, more
    // than the 4,294,967,295 that 32 bits can hold.
    EXPECT_EQ(large.LoadedSize(), uint64_t{432'000'000});
  }
  EXPECT_EQ(LoadedPictureTotal(), before + uint64_t{4'320'000'000});
  EXPECT_TRUE(IsPictureMemoryHigh());
  // Destroying a loaded picture must take its size out of the total.
  huge.clear();
  EXPECT_EQ(LoadedPictureTotal(), before);

  // A damaged backing file leaves the picture unloaded.
  TShape damaged;
  damaged.Graphic().SetKind(TGraphicKind::Jpeg);
  // Begins like a JPEG and goes on as plain text. SetFile only stores the bytes, so it succeeds,
  // and the damage shows when the picture is decoded.
  const std::string junk = "\xFF\xD8\xFF\xE0 not really";
  ASSERT_TRUE(damaged.Graphic().SetFile({}, std::span(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()), false));
  damaged.Graphic().SetUnloaded(false);
  EXPECT_TRUE(damaged.Graphic().IsUnloaded());
}

TEST_F(DocGraphicTest, PaintingPlaceholdersHighlightsRulesAndHandles) {
  auto shape = PngShape(Filled(20, 10, 0x0000FF));
  TDocGraphic& graphic = shape->Graphic();
  TFakeView view;
  platform::TRecordingCanvas canvas;
  TShapePaintInfo info{&canvas, {10, 10, 30, 20}, 0xFF000000, 0, &view};

  // The placeholder shows on screen; printing draws the picture.
  pictureOptions->showPlaceholders = true;
  graphic.Paint(info);
  EXPECT_EQ(canvas.LinesOf("FrameRect").size(), 1u);
  ASSERT_EQ(canvas.LinesOf("TextOut").size(), 1u);
  EXPECT_NE(canvas.LinesOf("TextOut")[0].find("Picture"), std::string::npos);
  EXPECT_TRUE(canvas.LinesOf("DrawBitmap").empty());
  // Drawing the placeholder must not decode the picture; it isn't counted as a use either, as the
  // count of 1 after printing shows.
  EXPECT_TRUE(graphic.IsUnloaded());
  canvas.Clear();
  view.printing = true;
  graphic.Paint(info);
  EXPECT_TRUE(canvas.LinesOf("TextOut").empty());
  EXPECT_EQ(canvas.LinesOf("DrawBitmap"), std::vector<std::string>{"DrawBitmap 10,10,30,20 <- 0,0,20,10 20x10 fast"});
  EXPECT_EQ(graphic.UseCount, 1u);
  EXPECT_EQ(LastPaintedPicture(), &graphic);
  view.printing = false;
  pictureOptions->showPlaceholders = false;

  // A highlighted picture is rendered once per size, lightened.
  info.flags = kPaintHighlighted;
  graphic.Paint(info);
  const TBitmap* highlight = graphic.HighlightBitmap();
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(highlight->PixelColor(5, 5), LightenColor(0x0000FF));
  // The same size again must return the same bitmap; the larger destination below forces a new
  // one, 40 pixels wide.
  graphic.Paint(info);
  EXPECT_EQ(graphic.HighlightBitmap(), highlight);
  info.dest = {0, 0, 40, 20};
  graphic.Paint(info);
  EXPECT_EQ(graphic.HighlightBitmap()->Width(), 40);

  // Selected: eight handles and four frame bars; a picture zoomed to fit the page only the bars.
  info.flags = kPaintSelectedShape;
  graphic.Paint(info);
  EXPECT_EQ(view.marks.size(), 12u);
  // Small: the corner handles move out to keep two handle sizes from the middle.
  EXPECT_EQ(view.marks[0], platform::BoundsRect(20 - 30, 10 - 30, 15, 15));
  EXPECT_EQ(view.marks[7], platform::BoundsRect(20 + 15, 10 + 15, 15, 15));
  view.marks.clear();
  shape->Props().zoomToFitPage = true;
  graphic.Paint(info);
  // One-pixel bars in the order top, bottom, left, right. The side bars run from 1 to 19, so no
  // corner is covered twice.
  EXPECT_EQ(view.marks, (std::vector<TRect>{{0, 0, 40, 1}, {0, 19, 40, 20}, {0, 1, 1, 19}, {39, 1, 40, 19}}));

  // A horizontal rule: a bar from 50 twips below the top, 100 twips shorter than its height.
  TShape rule;
  rule.Props().SetProp(kShapePropFHorizRule, 1);
  rule.Props().SetProp(kShapePropFillColor, 0x0000FF);
  rule.Props().naturalWidth = 3000;
  rule.Props().naturalHeight = 300;
  canvas.Clear();
  rule.Graphic().Paint({&canvas, {0, 100, 200, 120}, 0, 0, &view});
  rule.Graphic().Paint({&canvas, {0, 100, 200, 120}, 0, kPaintHighlighted, &view});
  // 50 twips are 3 pixels, so the bar starts at 100 + 3 = 103. Its height is 300 - 100 = 200
  // twips, 13 pixels, which ends it at 116. The width is that of the whole destination.
  EXPECT_EQ(canvas.LinesOf("FillRect"),
            (std::vector<std::string>{"FillRect 0,103,200,116 #FF0000", "FillRect 0,103,200,116 " + platform::ColorText(LightenColor(0x0000FF))}));
}

TEST_F(DocGraphicTest, PaintingUnloadsTheLeastUsedPictureWhenMemoryIsHigh) {
  auto first = PngShape(Filled(20, 10, 0x0000FF));
  auto second = PngShape(Filled(20, 10, 0x00FF00));
  TFakeView view;
  platform::TRecordingCanvas canvas;
  pictureOptions->memoryThreshold = 700;  // one picture of 600 bytes fits, two do not
  first->Graphic().Paint({&canvas, {0, 0, 20, 10}, 0, 0, &view});
  EXPECT_FALSE(first->Graphic().IsUnloaded());
  // The second is not the one painted last and is used no more than the first: it goes itself.
  second->Graphic().Paint({&canvas, {0, 0, 20, 10}, 0, 0, &view});
  EXPECT_TRUE(second->Graphic().IsUnloaded());
  EXPECT_FALSE(first->Graphic().IsUnloaded());
  // Painted again it is the last one painted: now the less used first picture goes.
  second->Graphic().Paint({&canvas, {0, 0, 20, 10}, 0, 0, &view});
  EXPECT_FALSE(second->Graphic().IsUnloaded());
  EXPECT_TRUE(first->Graphic().IsUnloaded());
  // Each of the three paints drew its picture, including the one whose pixels were unloaded right
  // afterwards.
  EXPECT_EQ(canvas.LinesOf("DrawBitmap").size(), 3u);
  // The last painted picture is remembered by pointer, so its destruction has to clear that
  // pointer.
  second.reset();
  EXPECT_EQ(LastPaintedPicture(), nullptr);
}

TEST_F(DocGraphicTest, WrapPolygonsColourCountsAndReducedCopies) {
  // A dark figure on white: the polygon hugs it.
  auto disc = PngShape(Disc(200, 200, 50));
  TMemory polygon;
  disc->Graphic().MakeWrapPolygon(polygon);
  const std::vector<platform::TPoint> hugging = PointsOf(polygon);
  EXPECT_GT(hugging.size(), 4u);
  for (const platform::TPoint& point : hugging) {
    // Polygon coordinates run from 0 to 21600 whatever the picture's size. One pixel is 108 units
    // here, so the bounds leave a margin of under four pixels around the disc.
    EXPECT_GE(point.x, 5000);  // the disc spans 50..150 of 200: 5400..16200 of 21600
    EXPECT_LE(point.x, 16600);
    EXPECT_GE(point.y, 5000);
    EXPECT_LE(point.y, 16600);
  }
  // No white at all: the rectangle.
  auto grey = PngShape(Filled(60, 40, 0x808080));
  grey->Graphic().MakeWrapPolygon(polygon);
  const std::vector<platform::TPoint> rectangle = PointsOf(polygon);
  // The four corners must be present; further points are accepted as long as they lie on an edge.
  for (const platform::TPoint corner : {platform::TPoint{0, 0}, {0, 21600}, {21600, 21600}, {21600, 0}})
    EXPECT_NE(std::find(rectangle.begin(), rectangle.end(), corner), rectangle.end());
  for (const platform::TPoint& point : rectangle)
    EXPECT_TRUE(point.x == 0 || point.y == 0 || point.x == 21600 || point.y == 21600);
  // All white: the default square.
  auto white = PngShape(Filled(30, 30, 0xFFFFFF));
  white->Graphic().MakeWrapPolygon(polygon);
  // The same buffer served the earlier calls, so an exact match also shows that MakeWrapPolygon
  // replaces the old content.
  EXPECT_EQ(PointsOf(polygon), (std::vector<platform::TPoint>{{21600, 0}, {21600, 21600}, {0, 21600}, {0, 0}}));

  // Reducing colours: a two-colour picture is left alone at level 0; a richer one gets a copy.
  EXPECT_EQ(disc->Graphic().GetColorCount(), 2);
  EXPECT_EQ(disc->Graphic().MakeColorReducedCopy(0, false), nullptr);
  TBitmap rainbow;
  ASSERT_TRUE(rainbow.SetSize(16, 16, TPixelFormat::Bits24));
  // Red follows x and green follows y in steps of 16, which gives each of the 256 pixels a colour
  // of its own.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) rainbow.SetPixelColor(x, y, static_cast<uint32_t>(x * 16) | (static_cast<uint32_t>(y * 16) << 8));
  auto rich = PngShape(rainbow);
  EXPECT_EQ(rich->Graphic().GetColorCount(), 256);
  // Level 1 brings the 256 colours down to four. The copy has a file of its own but already names
  // the same shape as its owner.
  std::unique_ptr<TDocGraphic> reduced = rich->Graphic().MakeColorReducedCopy(1, false);
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->Owner(), rich.get());
  EXPECT_EQ(reduced->Kind(), TGraphicKind::Png);
  EXPECT_TRUE(reduced->OwnsFile());
  EXPECT_NE(reduced->FileName(), rich->Graphic().FileName());
  EXPECT_EQ(reduced->GetColorCount(), 4);
  TColorList colors;
  CollectBitmapColors(*reduced->CreateBitmap(), colors);
  EXPECT_LE(colors.size(), 4u);
  // Noted before the copy is moved into the shape, since reduced is empty afterwards.
  const std::filesystem::path reducedFile = reduced->FileName();
  // SwapGraphic installs the copy and hands back the former graphic. From then on the shape owns
  // the copy, and destroying the shape deletes the reduced file.
  std::unique_ptr<TDocGraphic> original = rich->SwapGraphic(std::move(reduced));
  EXPECT_EQ(rich->Graphic().FileName(), reducedFile);
  original.reset();
  rich.reset();
  EXPECT_FALSE(std::filesystem::exists(reducedFile));
}

TEST_F(DocGraphicTest, MetafileAndSvgPictures) {
  TBitmap checker;
  ASSERT_TRUE(checker.SetSize(8, 4, TPixelFormat::Bits24));
  // The left half is black and the right half green, so a pixel from either side shows that the
  // picture was drawn the right way round.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) checker.SetPixelColor(x, y, x < 4 ? 0x000000 : 0x00FF00);
  TShape shape;
  // Twice the size of the bitmap inside the metafile, which tells rendering at the shape's size
  // from rendering at the bitmap's.
  shape.Props().naturalWidth = 16 * kTwipsPerPixel;
  shape.Props().naturalHeight = 8 * kTwipsPerPixel;
  shape.Graphic().SetKind(TGraphicKind::Metafile);
  ASSERT_TRUE(shape.Graphic().SetFile({}, platform::WriteBitmapEmf(checker), false));
  EXPECT_NE(shape.Graphic().GetMetafile(), nullptr);
  // A metafile has no raster image of its own; its pixels come from CreateBitmap, which renders
  // it.
  EXPECT_EQ(shape.Graphic().GetRasterImage(), nullptr);
  // Rendered at the shape's natural size.
  const std::unique_ptr<TBitmap> bitmap = shape.Graphic().CreateBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 16);
  EXPECT_EQ(bitmap->Format(), TPixelFormat::Bits24);
  EXPECT_EQ(bitmap->PixelColor(15, 7), 0x00FF00u);
  TBitmap png;
  ASSERT_EQ(platform::DecodePng(shape.Graphic().MakePngCopy(), {100000}, png), platform::TDecodeStatus::Ok);
  EXPECT_EQ(png.Width(), 16);
  EXPECT_EQ(png.PixelColor(0, 0), 0u);
  TFakeView view;
  platform::TRecordingCanvas canvas;
  shape.Graphic().Paint({&canvas, {5, 5, 21, 13}, 0, 0, &view});
  // Playing a metafile is confined to the destination rectangle by a clip.
  EXPECT_EQ(canvas.LinesOf("IntersectClip"), std::vector<std::string>{"IntersectClip 5,5,21,13"});
  EXPECT_EQ(canvas.LinesOf("DrawBitmap").size(), 1u);

  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='12' height='6'><rect width='6' height='6' fill='#0000ff'/></svg>";
  TShape vector;
  vector.Graphic().SetKind(TGraphicKind::Svg);
  ASSERT_TRUE(vector.Graphic().SetFile({}, std::span(reinterpret_cast<const uint8_t*>(svg.data()), svg.size()), false));
  const std::unique_ptr<TBitmap> drawn = vector.Graphic().CreateBitmap();
  ASSERT_NE(drawn, nullptr);
  // No natural size is set on this shape, and the bitmap comes out at the SVG's own width.
  EXPECT_EQ(drawn->Width(), 12);
  EXPECT_EQ(drawn->PixelColor(2, 2), 0xFF0000u);
  EXPECT_EQ(drawn->PixelColor(9, 2), 0xFFFFFFu);  // transparent parts over white
  canvas.Clear();
  vector.Graphic().Paint({&canvas, {0, 0, 24, 12}, 0, 0, &view});
  // The source is 24 x 12 as well: the SVG is rendered anew at the size of the destination, not
  // stretched from 12 x 6.
  EXPECT_EQ(canvas.LinesOf("DrawBitmap"), std::vector<std::string>{"DrawBitmap 0,0,24,12 <- 0,0,24,12 24x12 fast"});
}

TEST(Shape, NaturalPixelSizeAndPictures) {
  TShape shape;
  shape.Props().naturalWidth = 1500;
  shape.Props().naturalHeight = 100000;
  int32_t width = 0, height = 0;
  // 1500 / 15 gives 100 pixels. 100000 / 15 would give over 6600, so the height is cut to the
  // limit, and the width is not scaled down with it.
  shape.GetNaturalPixelSize(width, height);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 4000);  // at most 4000
  EXPECT_EQ(shape.Graphic().Owner(), &shape);
  EXPECT_EQ(shape.Graphic().Kind(), TGraphicKind::None);
  EXPECT_TRUE(shape.Graphic().IsUnloaded());
  EXPECT_EQ(shape.Graphic().MetafileMappingMode, 8);
  TMemory polygon;
  SetDefaultWrapPolygon(polygon);
  // Four corner points of 8 bytes each.
  EXPECT_EQ(polygon.Length(), 32);
}
