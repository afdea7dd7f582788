/*
 * Runs two tables of cases through the functions that tell a picture's kind. The first table gives
 * bare file names, so the extension has to decide; the second pairs leading bytes with a name that
 * may disagree, which shows when the bytes win and when the extension does. A failing case prints
 * its file name.
 */
#include "base/PictureFiles.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Head(std::initializer_list<int> bytes) {
  std::vector<uint8_t> head;
  for (int b : bytes) head.push_back(static_cast<uint8_t>(b));
  // Pads with zeros to the full signature length, so that a case is judged by its bytes and not by
  // being short. The last two signature cases bypass this helper to get heads that are too short.
  head.resize(kPictureSignatureLength, 0);
  return head;
}

}  // namespace

TEST(PictureFiles, KindsByExtensionAndBySignature) {
  const struct {
    const char* name;
    TPictureFileKind kind;
  } extensions[] = {
      {"a.BMP", TPictureFileKind::Bitmap}, {"a.emf", TPictureFileKind::EnhancedMetafile},
      {"a.Wmf", TPictureFileKind::WindowsMetafile}, {"a.jpg", TPictureFileKind::Jpeg}, {"a.JPEG", TPictureFileKind::Jpeg},
      {"a.gif", TPictureFileKind::Gif}, {"a.png", TPictureFileKind::Png}, {"a.svg", TPictureFileKind::Svg},
      {"a.tif", TPictureFileKind::Unknown}, {"png", TPictureFileKind::Unknown},
  };
  for (const auto& e : extensions) EXPECT_EQ(GetPictureFileKind(e.name), e.kind) << e.name;
  EXPECT_TRUE(IsPictureFileName("x/y.Svg"));
  EXPECT_FALSE(IsPictureFileName("x/y.rtf"));

  const struct {
    std::vector<uint8_t> head;
    const char* name;
    TPictureFileKind kind;
  } signatures[] = {
      {Head({0x89, 'P', 'N', 'G', 13, 10, 26, 10}), "photo.jpg", TPictureFileKind::Png},
      {Head({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}), "photo.png", TPictureFileKind::Jpeg},
      {Head({0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f'}), "photo.png", TPictureFileKind::Jpeg},
      {Head({0xFF, 0xD8, 0xFF, 0xDB}), "photo.png", TPictureFileKind::Jpeg},
      {Head({0xFF, 0xD8, 0xFF, 0xEE}), "photo.bmp", TPictureFileKind::Jpeg},
      {Head({0xFF, 0xD8, 0xFF, 0xE2}), "photo.png", TPictureFileKind::Png},  // no known marker: the extension
      {Head({'G', 'I', 'F', '8', '9', 'a'}), "anim.png", TPictureFileKind::Gif},
      {Head({'B', 'M'}), "scan.bmp", TPictureFileKind::Bitmap},
      {Head({'B', 'M'}), "scan.txt", TPictureFileKind::Unknown},
      {{}, "empty.svg", TPictureFileKind::Svg},
      {{0xFF, 0xD8}, "short.gif", TPictureFileKind::Gif},
  };
  // FF D8 FF E0 under "photo.png" gives Jpeg, but "BM" makes a bitmap under "scan.bmp" and not
  // under "scan.txt".
  for (const auto& s : signatures) EXPECT_EQ(DetectPictureFileKind(s.head, s.name), s.kind) << s.name;
}
