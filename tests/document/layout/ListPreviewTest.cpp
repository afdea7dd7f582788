/*
 * Draws list previews onto a recording canvas and checks what was drawn, along with the size that
 * picture bullets get. Draw turns the recorded calls into one string with a line per call; TextsOf
 * picks the drawn strings out of it, and two tests also compare the whole string with a stored
 * golden layout. Pixel sizes hang on the global ScreenDpi, so the fixture saves it, sets 96 for
 * the test and puts the old value back afterwards.
 */
#include "document/layout/ListPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/LayoutDump.h"

namespace {

using platform::TRect;

class ListPreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dpi = ScreenDpi;
    ScreenDpi = 96;
  }
  void TearDown() override { ScreenDpi = m_dpi; }

  // Each call records onto a fresh canvas, so two dumps in one test never mix. The metrics stay
  // null for tests that look at the drawing alone.
  std::string Draw(TPreviewedList list, int32_t level, const TRect& rect, TListPreviewMetrics* metrics = nullptr,
                   uint32_t flags = 0, int32_t rows = kPreviewAutoRows) {
    platform::TRecordingCanvas canvas;
    DrawListPreview(list, level, *m_doc, 0xFFFFFF, metrics, {}, flags, rows, rect, canvas);
    std::string dump;
    for (const std::string& line : canvas.Lines()) dump += line + "\n";
    return dump;
  }

  std::unique_ptr<TDoc> m_doc = CreateWindowlessDocument();
  int m_dpi = 96;
};

// An outline list whose level n shows a letter for the level (A for level 1) and its number,
// labels of the size in half points, each level indented 360 twips more.
std::unique_ptr<TAutoList> OutlineList(int32_t halfPoints) {
  std::unique_ptr<TAutoList> list = CreateAutoList();
  for (int n = 0; n < kListLevelCount; ++n) {
    TListLevel& level = list->levels[n];
    // In the label text a character whose value is a level's index stands for that level's number,
    // the rest is literal: level index 4 holds 'E' and the value 4 and is drawn as "E1".
    level.numberText = {static_cast<char16_t>(u'A' + n), static_cast<char16_t>(n)};
    level.charProps.fill(kUnsetProp);
    level.charProps[cpSize] = halfPoints;
    SetParProp(level.parFormat, ppLeftIndent, 360 * (n + 1));
    // The negative first indent hangs the label to the left of its text: at level index 4 the text
    // starts at 1800 twips and the label at 1440.
    SetParProp(level.parFormat, ppFirstIndent, -360);
  }
  return list;
}

std::unique_ptr<TAutoList> SimpleList(int32_t format, std::u16string text) {
  std::unique_ptr<TAutoList> list = CreateAutoList();
  list->flags |= TAutoList::kSingleLevelFlag;
  list->levels[0].numberFormat = format;
  list->levels[0].numberText = std::move(text);
  list->levels[0].charProps.fill(kUnsetProp);
  return list;
}

std::vector<std::string> TextsOf(const std::string& dump) {
  std::vector<std::string> texts;
  size_t at = 0;
  while ((at = dump.find("TextOut ", at)) != std::string::npos) {
    const size_t end = dump.find('\n', at);
    const std::string line = dump.substr(at, end - at);
    // A line reads "TextOut x,y text", and 8 is the length of "TextOut ". The first space from
    // there ends the coordinates, so a text with spaces of its own, such as "(No list)", stays
    // whole.
    texts.push_back(line.substr(line.find(' ', 8) + 1));
    at = end;
  }
  return texts;
}

}  // namespace

TEST_F(ListPreviewTest, NoListAndTheMixedValueDrawTheirTexts) {
  EXPECT_EQ(TextsOf(Draw({}, kNoStressedLevel, {0, 0, 120, 170})), std::vector<std::string>{"(No list)"});
  EXPECT_EQ(TextsOf(Draw({nullptr, true}, kNoStressedLevel, {0, 0, 120, 170})), std::vector<std::string>{"(None)"});
}

TEST_F(ListPreviewTest, AnOutlineStressingTheFifthLevelShowsTheFourthToSixthTruncated) {
  // At 72 dpi a 12-point label makes lines 12 pixels high: (100 - 14) / 24 gives 3 items.
  ScreenDpi = 72;
  const std::unique_ptr<TAutoList> outline = OutlineList(24);
  TListPreviewMetrics metrics;
  metrics.itemIndex = 5;
  // Levels count from 0, so 4 is the fifth. With room for three items it stands in the middle of
  // indexes 3 to 5, which are D, E and F.
  const std::string dump = Draw({outline.get()}, 4, {10, 20, 130, 120}, &metrics);
  EXPECT_EQ(TextsOf(dump), (std::vector<std::string>{"D1", "E1", "F1"}));
  EXPECT_EQ(metrics.truncated, 1);
  EXPECT_EQ(metrics.itemIndex, 5) << "the caller's item stays";
  EXPECT_GT(metrics.offset, 0) << "the fourth level's row lies below the top of the whole list";
  ExpectLayoutGolden("list-preview-outline-stressed", dump);

  // Stressing nothing starts at the first level.
  const std::string top = Draw({outline.get()}, kNoStressedLevel, {10, 20, 130, 120}, &metrics);
  EXPECT_EQ(metrics.offset, 0);
  EXPECT_NE(TextsOf(top), TextsOf(dump));
}

TEST_F(ListPreviewTest, ASimpleListCountsUpFromItsStartAndFits) {
  // The length is given because the text begins with a zero character, the placeholder for level
  // 0; read as a C string it would be empty.
  std::unique_ptr<TAutoList> numbers = SimpleList(kListFormatDecimal, std::u16string(u"\0)", 2));
  numbers->levels[0].startNumber = 3;
  TListPreviewMetrics metrics;
  const std::string dump = Draw({numbers.get()}, 0, {0, 0, 120, 170}, &metrics);
  const std::vector<std::string> texts = TextsOf(dump);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "3)");
  EXPECT_EQ(texts[1], "4)");
  EXPECT_EQ(metrics.truncated, 0);
  ExpectLayoutGolden("list-preview-simple-numbered", dump);
}

TEST_F(ListPreviewTest, TheDefaultMarkerIsColouredByKind) {
  const std::unique_ptr<TAutoList> bullets = SimpleList(kListFormatBullet, u"\u2022");
  const std::unique_ptr<TAutoList> numbers = SimpleList(kListFormatDecimal, std::u16string(u"\0.", 2));
  const std::unique_ptr<TAutoList> outline = OutlineList(20);
  struct TCase {
    const TAutoList* list;
    const char* colour;
  } const cases[] = {{bullets.get(), "#FF0000"}, {numbers.get(), "#008000"}, {outline.get(), "#0000FF"}};
  for (const TCase& c : cases) {
    const std::string dump = Draw({c.list}, 0, {0, 0, 120, 170}, nullptr, kPreviewDefaultMarker);
    // The marker's "D" is the last text drawn, so the last Times New Roman font in the dump is the
    // one it uses.
    const size_t font = dump.rfind("Font Times New Roman");
    ASSERT_NE(font, std::string::npos) << c.colour;
    const std::string line = dump.substr(font, dump.find('\n', font) - font);
    EXPECT_NE(line.find("bold"), std::string::npos) << line;
    EXPECT_NE(line.find(c.colour), std::string::npos) << line;
    EXPECT_EQ(TextsOf(dump).back(), "D");
  }
}

TEST_F(ListPreviewTest, PictureBulletsKeepTheirAspectWithinTheirBox) {
  auto* picture = new TShape(m_doc.get());
  m_doc->AddShape(picture);
  struct TCase {
    int32_t width, height;  // twips
    int32_t halfPoints, box;
    // For the first case 24 half points are 12 points or 16 pixels at 96 dpi, and 85 % of that is
    // 13.6, drawn as 14. Four times 13.6 gives the width 54; four times the rounded 14 would give
    // 56.
    platform::TPoint drawn;
  } const cases[] = {
      {400, 100, 24, 60, {54, 14}},   // 85 % of 16 pixels high, four times as wide
      {4000, 100, 24, 60, {60, 2}},   // shrunk into the box, at least 2 pixels high
      {0, 100, 24, 60, {2, 2}},       // a damaged picture without a width
      {400, 0, 24, 60, {2, 2}},       // nor a height
      {600, 600, 72, 20, {20, 20}},   // a single label: 90 % of a small cell
  };
  for (const TCase& c : cases) {
    picture->Props().naturalWidth = c.width;
    picture->Props().naturalHeight = c.height;
    const platform::TPoint drawn = PictureBulletSize(*picture, c.halfPoints, c.box, c.box);
    EXPECT_EQ(drawn.x, c.drawn.x) << c.width << "x" << c.height;
    EXPECT_EQ(drawn.y, c.drawn.y) << c.width << "x" << c.height;
  }
  // A list with a picture of no size still draws, its bars after the least picture.
  std::unique_ptr<TAutoList> list = SimpleList(kListFormatBullet, u"\u2022");
  // The list refers to the picture by handle, which belongs to a shape in m_doc, the same document
  // that Draw passes on.
  list->levels[0].pictureBullet = picture->Handle();
  picture->Props().naturalWidth = 0;
  const std::string dump = Draw({list.get()}, 0, {0, 0, 120, 170});
  EXPECT_FALSE(dump.find("FillRect") == std::string::npos);
}
