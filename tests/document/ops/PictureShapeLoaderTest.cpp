/*
 * Checks how a picture file becomes a shape in a document. The fixture writes encoded bytes under
 * a chosen name into a temporary folder, hands the path to LoadPictureShape and then inspects the
 * returned shape, its graphic and its properties. File names and contents often disagree on
 * purpose, so the results show whether the bytes or the requested kind decided. Scripted prompts
 * stand in for message boxes and record what would have been shown.
 */
#include "document/ops/PictureShapeLoader.h"

#include <fstream>
#include <gtest/gtest.h>

#include "base/MessageBox.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "platform/Bitmap.h"
#include "platform/BmpCodec.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace {

// One corner pixel differs from the fill, so the picture holds exactly two colours, few enough for
// a palette.
platform::TBitmap Picture(int width, int height) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x336699);
  bitmap.SetPixelColor(0, 0, 0xFFFFFF);
  return bitmap;
}

class PictureShapeLoader : public testing::Test {
 protected:
  void SetUp() override {
    // The message settings outlive a single test, so they are reset here; otherwise an earlier
    // suppression could hide the error box expected below.
    MessageBoxesSuppressed = false;
    MessageDlgInfo() = TMessageDlgInfo{};
    folder = testsupport::TempDir() / "pictures";
    std::filesystem::create_directories(folder);
  }
  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = folder / name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  platform::TScriptedPrompts prompts;
  std::filesystem::path folder;
};

TEST_F(PictureShapeLoader, SignatureWinsWhenAskedAndOtherLoadersFollowAFailure) {
  // JPEG bytes under a .png name: whichever of the three kinds is asked for, the graphic must come
  // out as JPEG.
  const auto path = Write("photo.png", platform::EncodeJpeg(Picture(8, 4), 90));
  for (const uint8_t kind : {uint8_t{7}, uint8_t{8}, uint8_t{5}}) {
    TShape* shape = LoadPictureShape(*doc, path, kind, 0);
    ASSERT_NE(shape, nullptr) << int{kind};
    EXPECT_EQ(shape->Graphic().Kind(), TGraphicKind::Jpeg) << int{kind};
    // Natural sizes count 15 units per pixel: 8 by 4 pixels give 120 by 60.
    EXPECT_EQ(shape->Props().naturalWidth, 8 * 15);
    EXPECT_EQ(shape->Props().naturalHeight, 4 * 15);
    EXPECT_EQ(shape->Props().GetProp(kShapePropLockAspectRatio), 1);
    EXPECT_EQ(doc->Shapes().back(), shape);
  }
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(PictureShapeLoader, BitmapsBecomePalettedPngCopies) {
  const auto path = Write("two.bmp", platform::EncodeBmp(Picture(5, 3)));
  TShape* shape = LoadPictureShape(*doc, path, 0, plNoLockAspect);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Graphic().Kind(), TGraphicKind::Png);
  EXPECT_NE(shape->Graphic().FileName(), path);
  EXPECT_TRUE(shape->Graphic().OwnsFile());
  const std::vector<uint8_t> png = shape->Graphic().FileBytes();
  ASSERT_GT(png.size(), 25u);
  // A PNG starts with an 8-byte signature, then the header chunk's length and type (8), width and
  // height (8) and bit depth (1), which puts the colour type at offset 25.
  EXPECT_EQ(png[25], 3);  // colour type: palette
  EXPECT_EQ(shape->Props().naturalWidth, 75);
  // With the option given the property is absent altogether, not stored as 0.
  EXPECT_FALSE(shape->Props().HasProp(kShapePropLockAspectRatio));
}

TEST_F(PictureShapeLoader, AFailedSvgGoesToTheOtherLoaders) {
  const auto path = Write("drawing.svg", platform::EncodePng(Picture(6, 6)));
  TShape* shape = LoadPictureShape(*doc, path, 6, 0);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Graphic().Kind(), TGraphicKind::Png);
}

TEST_F(PictureShapeLoader, UnreadablePictureGivesTheErrorUnlessSuppressed) {
  const auto path = Write("broken.svg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  // One answer is queued for the one box expected; the second load must not ask, so the count
  // stays at 1.
  prompts.Push({});
  EXPECT_EQ(LoadPictureShape(*doc, path, 6, 0), nullptr);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Error opening picture \"" + path.string() + "\".");
  EXPECT_EQ(LoadPictureShape(*doc, folder / "missing.png", 7, plNoErrorMessage), nullptr);
  EXPECT_EQ(prompts.Asked().size(), 1u);
  EXPECT_TRUE(doc->Shapes().empty());
}

TEST_F(PictureShapeLoader, FilesAsTheyAreAreReferencedNeverDeleted) {
  const auto path = Write("mine.png", platform::EncodePng(Picture(4, 4)));
  TShape* shape = LoadPictureShape(*doc, path, 5, plUseFileAsIs | plKeepAsFiles);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Graphic().FileName(), path);
  EXPECT_FALSE(shape->Graphic().OwnsFile());
  EXPECT_TRUE(shape->Graphic().IsUnloaded());  // kept as a file: only its header was read
  EXPECT_EQ(shape->Props().naturalWidth, 60);
  // The option applied to this one load; the global switch of the same meaning is still off
  // afterwards.
  EXPECT_FALSE(UsePictureFilesAsTheyAre);
  doc->RemoveShape(shape);
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
