// Write files whose header, run pages, font table or pictures cannot be right are refused as
// damaged: never a crash, a read outside the file or a reader that goes round for ever.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/WmfWriter.h"
#include "tests/formats/write/WriFileBuilder.h"
#include "tests/formats/write/WriLoad.h"

namespace {

using writest::kPage;
using writest::Put16;
using writest::Put32;
using writest::TWriCharFormat;
using writest::TWriParFormat;

struct TSample {
  std::vector<uint8_t> bytes;
  size_t charPage = 0;
  size_t paraPage = 0;
  size_t fontPage = 0;
  uint32_t textEnd = 0;
};

// Two fonts, three paragraphs of several runs and a picture.
TSample Sample() {
  writest::TWriFileBuilder file;
  file.AddFont("Arial");
  file.AddFont("Arial CE");
  file.AddParagraph(TWriParFormat{.kind = writest::kHeaderParagraph}, {{TWriCharFormat{}, "head"}});
  file.AddParagraph(TWriParFormat{.alignment = 1},
                    {{TWriCharFormat{.font = 0, .bold = true}, "one "}, {TWriCharFormat{.font = 1}, "two"}});
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(4, 4, platform::TPixelFormat::Bits24));
  file.AddPicture(platform::WriteBitmapWmf(bitmap), 720, 720);
  file.AddParagraph(TWriParFormat{.leftIndent = 720}, {{TWriCharFormat{.font = 1, .italic = true}, "three\tfour"}});
  TSample sample;
  sample.bytes = file.Build();
  sample.charPage = file.CharPage();
  sample.paraPage = file.ParaPage();
  sample.fontPage = file.FontPage();
  sample.textEnd = static_cast<uint32_t>(sample.bytes[14] | sample.bytes[15] << 8);
  return sample;
}

size_t EntryAt(size_t page, int entry) { return page * kPage + 4 + 6 * static_cast<size_t>(entry); }

}  // namespace

TEST(WriDamagedFile, TheSampleLoads) {
  bool loaded = false;
  auto doc = LoadWriBytes(Sample().bytes, &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainParagraphs(*doc), (std::vector<std::string>{"one two", "three\tfour"}));
}

TEST(WriDamagedFile, BadHeaderAndRunValuesAreRefused) {
  const struct {
    const char* name;
    std::function<void(TSample&)> damage;
  } cases[] = {
      {"text end beyond the file", [](TSample& s) { Put32(s.bytes, 14, static_cast<uint32_t>(s.bytes.size() + 1)); }},
      {"text end inside the header", [](TSample& s) { Put32(s.bytes, 14, 100); }},
      {"paragraph runs beyond the file",
       [](TSample& s) { Put16(s.bytes, 18, static_cast<uint16_t>(s.bytes.size() / kPage)); }},
      {"paragraph runs inside the text", [](TSample& s) { Put16(s.bytes, 18, 1); }},
      {"more runs than a page holds", [](TSample& s) { s.bytes[s.charPage * kPage + 127] = 21; }},
      {"no runs for the text", [](TSample& s) { s.bytes[s.charPage * kPage + 127] = 1; }},
      {"properties beyond their page", [](TSample& s) { Put16(s.bytes, EntryAt(s.charPage, 0) + 4, 123); }},
      {"properties longer than their page",
       [](TSample& s) {
         const size_t offset = s.bytes[EntryAt(s.charPage, 1) + 4] | s.bytes[EntryAt(s.charPage, 1) + 5] << 8;
         s.bytes[s.charPage * kPage + 4 + offset] = 120;
       }},
      {"a run ending before the one before it", [](TSample& s) { Put32(s.bytes, EntryAt(s.charPage, 1), 129); }},
      // After the header paragraph the reader would go back over the text.
      {"a paragraph run that goes back", [](TSample& s) { Put32(s.bytes, EntryAt(s.paraPage, 1), 130); }},
      {"picture data beyond the text",
       [](TSample& s) {
         const size_t picture = 128 + 6 + 11;  // after "head" and "one two", each with its line end
         Put32(s.bytes, picture + 32, s.textEnd);
       }},
      {"font table in the header page", [](TSample& s) { Put16(s.bytes, 28, 0); }},
      {"font table among the paragraph runs",
       [](TSample& s) { Put16(s.bytes, 28, static_cast<uint16_t>(s.paraPage)); }},
      {"font entry beyond its page", [](TSample& s) { Put16(s.bytes, s.fontPage * kPage + 2, 200); }},
      {"font table continued beyond the file", [](TSample& s) { Put16(s.bytes, s.fontPage * kPage + 2, 0xFFFF); }},
      {"font table page cut off", [](TSample& s) { s.bytes.resize(s.fontPage * kPage); }},
      {"no header page", [](TSample& s) { s.bytes.resize(100); }},
  };
  for (const auto& c : cases) {
    TSample sample = Sample();
    c.damage(sample);
    bool loaded = true;
    LoadWriBytes(sample.bytes, &loaded);
    EXPECT_FALSE(loaded) << c.name;
  }
}

// Any one byte of the header's fields, the run pages or the font table turned over either loads
// or is refused; the sanitizers and the test's time limit catch reads outside the file and
// readers that never end.
TEST(WriDamagedFile, EveryStructureByteTurnedOverLoadsOrIsRefused) {
  const TSample sample = Sample();
  std::vector<size_t> places = {14, 15, 16, 17, 18, 19, 28, 29, 96, 97};
  for (const size_t page : {sample.charPage, sample.paraPage, sample.fontPage})
    for (size_t i = 0; i < kPage; ++i) places.push_back(page * kPage + i);
  int refused = 0;
  for (const size_t at : places) {
    std::vector<uint8_t> bytes = sample.bytes;
    bytes[at] ^= 0xFF;
    bool loaded = false;
    LoadWriBytes(bytes, &loaded);
    refused += loaded ? 0 : 1;
  }
  EXPECT_GT(refused, 0);
}
