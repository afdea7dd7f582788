/*
 * Plays metafiles and checks what reaches the canvas. Most pictures are built record by record and
 * played into a recording canvas, whose lines of text are compared with coordinates worked out by
 * hand. Others are painted into a bitmap and judged by their pixels, among them pictures taken out
 * of RTF documents. Damaged and foreign data is tested for how loading and playback end, since a
 * file can load well and still fail when played.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/EmfWriter.h"
#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "tests/platform/MetafileBuilder.h"
#include "tests/support/TestSupport.h"

using platform::TBitmap;
using platform::TMetafile;
using platform::TPixelFormat;
using testmetafile::TEmfBuilder;
using testmetafile::TWmfBuilder;

namespace {

const platform::TDecodeLimits kLimits{4'000'000};

// A frame of n pixels at 96 per inch, in 0.01 mm.
int32_t FrameOf(int pixels) { return pixels * 2540 / 96 + 1; }

std::vector<std::string> Play(const std::vector<uint8_t>& bytes, const platform::TRect& dest) {
  TMetafile metafile;
  // EXPECT is used because ASSERT needs a function that returns void. After a failed load the
  // playback below still runs, and both failures are reported.
  EXPECT_TRUE(metafile.LoadFromBytes(bytes));
  platform::TRecordingCanvas canvas;
  EXPECT_TRUE(platform::PlayMetafile(metafile, canvas, dest, kLimits));
  return canvas.Lines();
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Pictures of RTF "pict" groups that hold metafiles: their hex digits as bytes.
std::vector<std::vector<uint8_t>> MetafilePictures(const std::string& rtf) {
  std::vector<std::vector<uint8_t>> pictures;
  // The search goes on one character after the last match, not after the end of that group, so a
  // group that is never closed cannot hide the ones behind it.
  for (size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1)) {
    int depth = 0;
    bool metafile = false;
    std::string hex;
    for (size_t i = at; i < rtf.size(); ++i) {
      const char c = rtf[i];
      if (c == '{') {
        ++depth;
        if (depth > 1) {  // a nested destination: skip it whole
          // Stops with i on the brace that closes the nested group, or at the end of the text.
          // Without this skip, hex digits inside a nested group would be mixed into the picture's
          // bytes.
          for (int inner = 1; inner > 0 && ++i < rtf.size();) inner += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
          --depth;
        }
        continue;
      }
      if (c == '}') break;
      // A control word is passed over with its number and one following space, because letters
      // such as the "b" in "emfblip" and the digits of a size would otherwise count as hex digits
      // of the picture.
      if (c == '\\') {
        size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        // The word is taken before its number is skipped, so "wmetafile8" is compared as
        // "wmetafile".
        const std::string word = rtf.substr(i + 1, end - i - 1);
        if (word == "emfblip" || word == "wmetafile") metafile = true;
        while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-')) ++end;
        if (end < rtf.size() && rtf[end] == ' ') ++end;
        // The loop's own ++i then lands on end.
        i = end - 1;
        continue;
      }
      if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
    }
    if (!metafile) continue;
    std::vector<uint8_t> bytes;
    // Two digits make one byte, and an odd digit at the end is dropped: "0A1" gives just 0A.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    pictures.push_back(bytes);
  }
  return pictures;
}

}  // namespace

TEST(EmfWriter, BitmapsComeBackAsTheyWent) {
  // Five pixels of 24 bits fill 15 bytes, which is no multiple of four, so the padding of bitmap
  // rows takes part in the test.
  TBitmap checker;
  ASSERT_TRUE(checker.SetSize(5, 3, TPixelFormat::Bits24));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) checker.SetPixelColor(x, y, (x + y) % 2 ? 0x0000FF : 0x00C000);
  TMetafile metafile;
  ASSERT_TRUE(metafile.LoadFromBytes(platform::WriteBitmapEmf(checker)));
  EXPECT_EQ(metafile.Kind(), platform::TMetafileKind::Enhanced);
  EXPECT_EQ(metafile.FramePixelWidth(), 5);
  EXPECT_EQ(metafile.FramePixelHeight(), 3);
  for (int scale : {1, 2}) {
    TBitmap target;
    ASSERT_TRUE(target.SetSize(5 * scale, 3 * scale, TPixelFormat::Bits24));
    {
      // The canvas is gone before the pixels are read, so anything it does on destruction has been
      // done by then.
      platform::TPainterCanvas canvas(target);
      EXPECT_TRUE(platform::PlayMetafile(metafile, canvas, {0, 0, 5 * scale, 3 * scale}, kLimits));
    }
    // Each source pixel is looked up inside its own block: at scale 2, pixel 3 covers columns 6
    // and 7 and column 7 is read.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(target.PixelColor(x * scale + scale / 2, y * scale + scale / 2), checker.PixelColor(x, y)) << x << "," << y;
  }
}

TEST(MetafilePlayer, EnhancedRecordsMapPensBrushesTextAndStates) {
  TEmfBuilder emf(FrameOf(100), FrameOf(100));
  // Colours hold red in the lowest byte, so 0x0000FF comes out as #FF0000. The 16-bit points and
  // the text are packed two values to a field, the first in the low half: 1000 is (1000,0) and
  // 1000 << 16 is (0,1000). The 76 in the text record is the offset of its characters from the
  // start of the record: 8 bytes of type and size plus 17 fields of 4.
  emf.Record(17, {8})                     // anisotropic
      .Record(9, {1000, 1000})            // window extent
      .Record(11, {100, 100})             // viewport extent: 1000 logical units are the 100-pixel frame
      .Record(38, {1, 0, 50, 0, 0x0000FF})  // pen 1: solid, 50 units wide, red
      .Record(37, {1})
      .Record(39, {2, 0, 0x00FF00, 0})    // brush 2: solid green
      .Record(37, {2})
      .Record(43, {100, 100, 500, 500})   // rectangle
      .Record(33, {})                     // save
      .Record(37, {int32_t(0x80000005)})  // the null brush
      .Record(19, {2})                    // winding
      .Record(34, {-1})                   // restore: green again, alternate again
      .Record(86, {0, 0, 0, 0, 3, 0, 1000, 1000 << 16, 0})  // polygon16: (0,0) (1000,0) (0,1000)
      .Record(27, {0, 500})
      .Record(54, {1000, 500})
      .Record(22, {6})                    // text centred
      .Record(84, {0, 0, 0, 0, 1, 0, 0, 500, 300, 2, 76, 0, 0, 0, 0, 0, 0, 'H' | ('i' << 16)});
  // 1000 logical units fill the 100-pixel frame, and the frame is stretched to 200 pixels, so
  // logical values are multiplied by 0.2. The pen of 50 becomes 10 wide, and the rectangle from
  // 100 to 500 runs from 20 to 100.
  const std::vector<std::string> lines = Play(emf.Bytes(), {0, 0, 200, 200});
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Save");
  EXPECT_EQ(lines[1], "IntersectClip 0,0,200,200");
  EXPECT_TRUE(Has(lines, "Pen #FF0000 w10 solid"));
  EXPECT_TRUE(Has(lines, "Brush #00FF00 solid"));
  EXPECT_TRUE(Has(lines, "Rectangle 20,20,100,100"));
  EXPECT_TRUE(Has(lines, "Brush #000000 clear"));
  EXPECT_TRUE(Has(lines, "PolyPolygon alternate 0,0 200,0 0,200"));
  EXPECT_TRUE(Has(lines, "Polyline 0,100 200,100"));
  // Text is measured at 16 pixels here: "Hi" is 16 wide, so centring moves it 8 to the left.
  EXPECT_TRUE(Has(lines, "TextOut 92,60 Hi"));
  EXPECT_EQ(lines.back(), "Restore");
  // The brush after the restore is green again.
  const auto nullBrush = std::find(lines.begin(), lines.end(), "Brush #000000 clear");
  // The search starts at the null brush because green was also selected before it, and that
  // earlier line would satisfy a search from the top. If the null brush is missing, this fails
  // too.
  EXPECT_NE(std::find(nullBrush, lines.end(), "Brush #00FF00 solid"), lines.end());
}

TEST(MetafilePlayer, WindowsRecordsFollowTheirWindow) {
  TWmfBuilder wmf;
  // Parameters stand in reverse order, y before x. Objects are selected by the order of their
  // creation, the brush as 0 and the font as 1. The font name is packed two characters to a
  // parameter.
  wmf.Record(0x020B, {0, 0})                    // window origin (y, x)
      .Record(0x020C, {1440, 1440})             // window extent
      .Record(0x02FC, {0, 0x00FF, 0x0000, 0})   // brush: solid, red
      .Record(0x012D, {0})
      .Record(0x041B, {720, 720, 0, 0})         // rectangle: bottom, right, top, left
      .Record(0x02FB, {-240, 0, 0, 0, 700, 0, 0, 0, 0, 'T' | ('i' << 8), 'm' | ('e' << 8), 's' << 0, 0})  // font 1
      .Record(0x012D, {1})
      .Record(0x0521, {1, 0xE9, 360, 360});     // text "é" at (360, 360)
  // 1440 units cover 96 pixels, so 15 units make one pixel, and 10 is added for the corner of the
  // target. The rectangle ends at 720 / 15 + 10 = 58, the text stands at 360 / 15 + 10 = 34, and
  // the font height of 240 gives 16 pixels.
  const std::vector<std::string> lines = Play(wmf.Bytes(true), {10, 10, 106, 106});
  EXPECT_TRUE(Has(lines, "Brush #FF0000 solid"));
  EXPECT_TRUE(Has(lines, "Rectangle 10,10,58,58"));
  EXPECT_TRUE(Has(lines, "Font Times 16px bold #000000"));
  EXPECT_TRUE(Has(lines, "TextOut 34,34 \xC3\xA9"));

  TMetafile metafile;
  ASSERT_TRUE(metafile.LoadFromBytes(wmf.Bytes(true)));
  EXPECT_EQ(metafile.Kind(), platform::TMetafileKind::Windows);
  // The box of 1440 units at 1440 to the inch is one inch, or 96 pixels.
  EXPECT_EQ(metafile.FramePixelWidth(), 96);
  // Without the placeable header the window gives the size.
  ASSERT_TRUE(metafile.LoadFromBytes(wmf.Bytes(false)));
  EXPECT_EQ(metafile.FramePixelWidth(), 1440);
}

TEST(MetafilePlayer, DamagedRecordsStopPlaybackAndOtherDataIsRefused) {
  std::vector<uint8_t> bytes = TEmfBuilder(FrameOf(10), FrameOf(10)).Record(43, {0, 0, 5, 5}).Record(43, {1, 1, 2, 2}).Bytes();
  // The second rectangle claims to run past the end.
  platform::WriteU32LE(&bytes[88 + 24 + 4], 4096);
  TMetafile metafile;
  ASSERT_TRUE(metafile.LoadFromBytes(bytes));
  platform::TRecordingCanvas canvas;
  EXPECT_FALSE(platform::PlayMetafile(metafile, canvas, {0, 0, 10, 10}, kLimits));
  // The rectangle before the damage stays drawn, and the canvas state is restored although
  // playback failed.
  EXPECT_EQ(canvas.LinesOf("Rectangle").size(), 1u);
  EXPECT_EQ(canvas.Lines().back(), "Restore");

  // Objects out of range, short records and absurd counts are passed over.
  const std::vector<uint8_t> odd = TEmfBuilder(FrameOf(10), FrameOf(10))
                                       .Record(37, {70000})
                                       .Record(40, {-5})
                                       .Record(38, {1})
                                       .Record(4, {0, 0, 0, 0, 0x40000000})
                                       .Record(8, {0, 0, 0, 0, 2, 4, 3})
                                       .Record(84, {0, 0, 0, 0, 1, 0, 0, 5, 5, 1000, 5000})
                                       .Record(81, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 80, 4000, 200, 4000, 0, 0xCC0020, 5, 5})
                                       .Bytes();
  // Play() itself expects playback to succeed, so these records must be skipped without ending it,
  // unlike the record above that ran past the end.
  EXPECT_FALSE(Play(odd, {0, 0, 10, 10}).empty());

  for (const std::vector<uint8_t>& junk : {std::vector<uint8_t>{}, std::vector<uint8_t>{'%', 'P', 'D', 'F'},
                                          std::vector<uint8_t>(100, 0)}) {
    EXPECT_FALSE(platform::IsMetafileData(junk));
    EXPECT_FALSE(metafile.LoadFromBytes(junk));
    // The object still held the picture loaded above when the first junk came, so a failed load
    // must also clear what was there.
    EXPECT_TRUE(metafile.IsEmpty());
  }
  EXPECT_TRUE(platform::IsMetafileData(TWmfBuilder().Bytes(false)));
  // An empty frame still measures one pixel.
  ASSERT_TRUE(metafile.LoadFromBytes(TEmfBuilder(0, 0).Bytes()));
  EXPECT_EQ(metafile.FramePixelWidth(), 1);
  EXPECT_EQ(metafile.FramePixelHeight(), 1);
}

TEST(MetafilePlayer, AClipPathFarBeyondThePictureClipsOnlyThePicture) {
  // A path ten million pixels tall clips as the small triangle of the same diagonal does.
  auto clipOf = [](int32_t size) {
    // The triangle has the corners (0,0), (0,size) and (size,size). Inside a picture of 10 by 10
    // pixels it looks the same for every size from 10 up, so the clip lines can be compared as
    // text.
    const std::vector<uint8_t> bytes = TEmfBuilder(FrameOf(10), FrameOf(10))
                                           .Record(59, {})  // begin path
                                           .Record(3, {0, 0, 0, 0, 3, 0, 0, 0, size, size, size})  // polygon
                                           .Record(60, {})  // end path
                                           .Record(67, {1})  // select it as the clip
                                           .Bytes();
    const std::vector<std::string> lines = Play(bytes, {0, 0, 10, 10});
    const auto clip = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("SetClipRegion"); });
    // An empty text stands for a clip that was never set, and it fails the check on how the small
    // one starts.
    return clip == lines.end() ? std::string() : *clip;
  };
  const std::string small = clipOf(10);
  EXPECT_TRUE(small.starts_with("SetClipRegion 0,1,1,2")) << small;
  EXPECT_EQ(clipOf(10'000'000), small);

  // The damaged picture found by fuzzing, a path about 1.3 million pixels tall, plays into a bitmap.
  std::ifstream found(testsupport::FuzzRegressionsDir() / "fuzz_metafile" / "emf-clip-path-huge-polygon.emf", std::ios::binary);
  TMetafile metafile;
  // If the file cannot be opened there are no bytes, the load is refused and the test stops here.
  ASSERT_TRUE(metafile.LoadFromBytes({std::istreambuf_iterator<char>(found), std::istreambuf_iterator<char>()}));
  TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(320, 240, TPixelFormat::Bits24));
  // The result of playing is dropped: the picture is damaged, so what counts is that playback
  // comes to an end, not whether it reports success.
  platform::TPainterCanvas canvas(bitmap);
  (void)platform::PlayMetafile(metafile, canvas, {0, 0, 320, 240}, kLimits);
}

TEST(MetafilePlayer, PlaysThePicturesOfRealDocuments) {
  const std::filesystem::path folder = testsupport::CorpusDir() / "rtf";
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no corpus";
  int played = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".rtf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::vector<uint8_t>& bytes : MetafilePictures(text.str())) {
      TMetafile metafile;
      ASSERT_TRUE(metafile.LoadFromBytes(bytes)) << entry.path();
      TBitmap bitmap;
      // Each side is limited to 800 by itself and the picture is stretched to the whole bitmap, so
      // a large one may change its proportions.
      ASSERT_TRUE(bitmap.SetSize(std::min(metafile.FramePixelWidth(), 800), std::min(metafile.FramePixelHeight(), 800),
                                 TPixelFormat::Bits24));
      bitmap.Fill(0xFFFFFF);
      {
        platform::TPainterCanvas canvas(bitmap);
        EXPECT_TRUE(platform::PlayMetafile(metafile, canvas, {0, 0, bitmap.Width(), bitmap.Height()}, kLimits)) << entry.path();
      }
      // Any pixel that differs from the white ground counts as drawn, and both loops end at the
      // first one found.
      bool drawn = false;
      for (int y = 0; y < bitmap.Height() && !drawn; ++y)
        for (int x = 0; x < bitmap.Width() && !drawn; ++x) drawn = bitmap.PixelColor(x, y) != 0xFFFFFF;
      EXPECT_TRUE(drawn) << entry.path();
      ++played;
    }
  }
  // Without this count the test would also pass if no picture had been found in the documents.
  EXPECT_GT(played, 3);
}
