/*
 * Checks that laying out one document and painting another can be interleaved without either
 * changing the other's result. Both jobs are first run alone to get a line dump and a bitmap as
 * references. Then fresh documents are used: the line formatter asks a fake provider for
 * hyphenation points, and that call lays out and paints the second document before the first one's
 * line is finished. The provider is registered globally, so the fixture installs it before a test
 * and removes it afterwards.
 */
#include "document/layout/LayoutContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/layout/LayoutDump.h"
#include "document/layout/LineHyphenation.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LinePainter.h"
#include "document/layout/ParLines.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "tests/support/ContentBuilder.h"

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kMargin = 8;
constexpr int32_t kNarrowTwips = 2600;

// Words are runs of letters; every second letter is a hyphenation point. While the formatter asks
// for a word's points, whileAsked runs: the middle of laying out a line.
class TInterruptingHyphenation : public TLineWordQueries, public THyphenationData {
 public:
  // Grows outwards from the index over ASCII letters, so the index may lie anywhere in the word;
  // on a non-letter or outside the text the span has length 0. In "then larger", index 7 gives
  // first 5, last 10 and length 6.
  TTextSpan GetWordAt(const TPar& par, int32_t index, bool) override {
    std::u16string text;
    par.BuildText(text);
    auto isLetter = [&](int32_t i) {
      if (i < 0 || i >= static_cast<int32_t>(text.size())) return false;
      const char16_t c = text[static_cast<size_t>(i)];
      return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (!isLetter(index)) return {par.GetIndex(), index, 0};
    int32_t first = index;
    while (isLetter(first - 1)) --first;
    int32_t last = index;
    while (isLetter(last + 1)) ++last;
    return {par.GetIndex(), first, last - first + 1};
  }
  bool HasLinkAt(const TPar&, int32_t) override { return false; }
  bool HasLanguageData(int32_t) override { return true; }
  std::vector<int32_t> GetHyphenPositions(int32_t, std::u16string_view word) override {
    ++asked;
    // Runs while the caller is still inside a line, with no guard against re-entry. The callback
    // must not lead to another hyphenation query, or the calls would nest without end.
    if (whileAsked) whileAsked();
    std::vector<int32_t> points;
    // Leaves at least two letters on both sides: a word of 7 letters gives 2 and 4, one of 3
    // letters gives none.
    for (int32_t p = 2; p + 2 <= static_cast<int32_t>(word.size()); p += 2) points.push_back(p);
    return points;
  }

  std::function<void()> whileAsked;
  int asked = 0;
};

// Lines that start in a large bold state carried over from the line before, and long words that
// the formatter hyphenates.
void FillLaidOutDocument(TDoc& doc) {
  doc.layoutState.hyphenation.automatic = true;
  TContentBuilder()
      .Text(u"Plain words then ")
      .Token(cpSize, 36)
      .Token(cpBold, 1)
      .Text(u"larger bold text runs onwards through several lines with extraordinarily long words")
      .Token(cpBold, 0)
      .Text(u" and back to plain type")
      .Mark()
      .Into(doc.Par(0));
}

// Italic text in its own size at 150 %: its screen pass selects fonts unlike those above.
void FillPaintedDocument(TDoc& doc) {
  doc.View().SetZoom(150);
  TContentBuilder()
      .Token(cpItalic, 1)
      .Token(cpSize, 18)
      .Text(u"Small italic lines, painted at another zoom while the other document is laid out.")
      .Mark()
      .Into(doc.Par(0));
}

std::string LayOut(TDoc& doc) {
  RebuildParLines(doc.Par(0), TFormatNow::Yes, kNarrowTwips);
  return DumpParLines(doc.Par(0));
}

platform::TBitmap Paint(TDoc& doc) {
  TPar& par = doc.Par(0);
  // Formatting belongs to this step, so a nested call puts both the formatter and the painter to
  // work on the second document.
  RebuildParLines(par, TFormatNow::Yes, kNarrowTwips * 2);
  int32_t height = 2 * kMargin;
  for (TLine* line : par.Lines()) height += GetLinePixelHeight(*line);
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(kWidth, height, platform::TPixelFormat::Bits32));
  bitmap.Fill(0xFFFFFF);
  platform::TPainterCanvas canvas(bitmap);
  int32_t y = kMargin;
  for (TLine* line : par.Lines()) {
    PaintLine(LayoutContextOf(doc), *line, TLinePaintTarget{canvas}, kMargin, plAll, y);
    y += GetLinePixelHeight(*line);
  }
  return bitmap;
}

bool SamePixels(const platform::TBitmap& a, const platform::TBitmap& b) {
  // The sizes must agree first, because the loops index b with the bounds of a.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelColor(x, y) != b.PixelColor(x, y)) return false;
  return true;
}

class LayoutContextTest : public testing::Test {
 protected:
  void SetUp() override {
    SetLineWordQueries(&hyphenation);
    SetHyphenationData(&hyphenation);
  }
  void TearDown() override {
    // Both registered pointers refer to a member of this fixture and must not outlive it.
    SetLineWordQueries(nullptr);
    SetHyphenationData(nullptr);
  }
  TInterruptingHyphenation hyphenation;
};

}  // namespace

TEST_F(LayoutContextTest, PaintingOneDocumentInTheMiddleOfLayingOutAnotherChangesNeither) {
  TDoc laidOutAlone;
  FillLaidOutDocument(laidOutAlone);
  const std::string linesAlone = LayOut(laidOutAlone);
  // Without a single query the callback below would not run, and the comparison would prove
  // nothing.
  ASSERT_GT(hyphenation.asked, 0);
  TDoc paintedAlone;
  FillPaintedDocument(paintedAlone);
  const platform::TBitmap pixelsAlone = Paint(paintedAlone);

  TDoc laidOut;
  FillLaidOutDocument(laidOut);
  TDoc painted;
  FillPaintedDocument(painted);
  std::vector<platform::TBitmap> paintedMeanwhile;
  hyphenation.asked = 0;
  hyphenation.whileAsked = [&] { paintedMeanwhile.push_back(Paint(painted)); };
  EXPECT_EQ(LayOut(laidOut), linesAlone);
  ASSERT_FALSE(paintedMeanwhile.empty());
  for (const platform::TBitmap& pixels : paintedMeanwhile) EXPECT_TRUE(SamePixels(pixels, pixelsAlone));
}
