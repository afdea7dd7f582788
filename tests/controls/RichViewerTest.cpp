/*
 * Checks how TRichViewer turns caret codes in a text into line breaks, weight and colour, and how
 * a message form uses it for its explanation. Layout is compared through the shown lines, painting
 * through bitmaps: against a plain text, by the extent and colours of the ink, or against a stored
 * image. Expected widths are measured in the tooltip font, so the tests hold only while the viewer
 * draws in that same font.
 */
#include "controls/RichViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/MessageDlgForm.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/ui/SystemFonts.h"
#include "tests/support/GoldenImage.h"

namespace {

using TColorCode = TRichViewer::TColorCode;

// Red sits in the lowest byte: 0x64 is 100, 0x95 is 149 and 0xED is 237, the reverse of the usual
// RRGGBB order.
constexpr uint32_t kCornflowerBlue = 0xED9564;  // RGB(100, 149, 237)
constexpr uint32_t kBlue = 0xFF0000;            // RGB(0, 0, 255)

// Paints straight into a bitmap of the viewer's size, so the viewer need not be on screen.
platform::TBitmap Painted(TRichViewer& viewer) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(viewer.width(), viewer.height(), platform::TPixelFormat::Bits32));
  platform::TPainterCanvas canvas(bitmap);
  viewer.PaintTo(canvas);
  return bitmap;
}

// The columns that hold ink (any pixel not of the background) and the colours of the ink.
struct TInk {
  int left = -1;
  int right = -1;  // exclusive
  std::vector<uint32_t> colors;
};

// Going column by column makes the first hit the left edge, while the right edge moves along to
// one past the latest hit: ink in columns 4 to 9 gives 4 and 10. An empty picture leaves both at
// -1. The mask drops the top byte, so the background must be passed without one.
TInk InkOf(const platform::TBitmap& bitmap, uint32_t background) {
  TInk ink;
  for (int x = 0; x < bitmap.Width(); ++x)
    for (int y = 0; y < bitmap.Height(); ++y) {
      const uint32_t color = bitmap.PixelColor(x, y) & 0xFFFFFF;
      if (color == background) continue;
      if (ink.left < 0) ink.left = x;
      ink.right = x + 1;
      if (std::find(ink.colors.begin(), ink.colors.end(), color) == ink.colors.end()) ink.colors.push_back(color);
    }
  return ink;
}

// The pixel width of the text in the tooltip font.
int TextWidth(std::u16string_view text, bool bold) {
  // The bitmap only gives the canvas something to work on; its 4 by 4 pixels do not limit the
  // measured width.
  platform::TBitmap bitmap;
  (void)bitmap.SetSize(4, 4, platform::TPixelFormat::Bits32);
  platform::TPainterCanvas canvas(bitmap);
  platform::TCanvasFont font;
  font.face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Tooltip);
  font.face.bold = bold;
  canvas.SetFont(font);
  return canvas.TextExtent(text).width;
}

std::vector<std::u16string> ShownLines(const TRichViewer& viewer) {
  std::vector<std::u16string> lines;
  for (int32_t line = 0; line < viewer.LineCount(); ++line) lines.push_back(viewer.ShownLineText(line));
  return lines;
}

class RichViewerTest : public testing::Test {
 protected:
  void SetUp() override { viewer.resize(400, 60); }

  TRichViewer viewer;
};

TEST_F(RichViewerTest, CodesPaintNothingAndTakeNoWidth) {
  // Each text paints what its plain twin paints: exactly when the codes stand before the text,
  // else (the text drawn in two runs) with the same ink extent.
  const struct {
    std::u16string text;
    bool exact;
  } cases[] = {
      {u"^dword", true},
      {u"^b^bword", true},  // bold on and off again
      {u"^Aword", true},
      {u"wo^Qrd", false},   // an unknown code letter shows nothing and changes nothing
      {u"^i^u^Rwo^drd", false},
  };
  viewer.SetText(u"word");
  const platform::TBitmap twin = Painted(viewer);
  const TInk twinInk = InkOf(twin, viewer.BackColor());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    viewer.SetText(c.text);
    EXPECT_EQ(viewer.LineCount(), 1);
    const platform::TBitmap painted = Painted(viewer);
    if (c.exact) {
      EXPECT_TRUE(testsupport::MatchesImage(painted, twin, "rich-codes", {.channel = 0, .differingShare = 0}));
    }
    // A code inside the word splits it into two runs, so the right edge may differ by a pixel
    // while the left one must match.
    const TInk ink = InkOf(painted, viewer.BackColor());
    EXPECT_EQ(ink.left, twinInk.left);
    EXPECT_NEAR(ink.right, twinInk.right, 1);
  }
}

TEST_F(RichViewerTest, CodesChangeWeightAndColourFromWhereTheyStand) {
  const int plain = TextWidth(u"Word", false);
  const int bold = TextWidth(u"Word", true);
  // Without a wider bold face, the check that bold ink reaches further right would mean nothing,
  // so the test stops here.
  ASSERT_GT(bold, plain);  // the font has a bold face wider than the regular one
  const uint32_t text = viewer.TextColor();
  const struct {
    std::u16string text;
    int inkWiderThanPlainBy;  // at least, 0: exactly as wide as plain
    uint32_t inkColor;
  } cases[] = {
      {u"^bWord^d", bold - plain, text},
      {u"^CWord", 0, kCornflowerBlue},
      {u"^BWord", 0, kBlue},  // B is blue, not bold
      {u"^RWord", 0, 0x0000FF},
      {u"^GWord", 0, 0x008000},
      {u"^DWord", 0, 0x3C14DC},
  };
  viewer.SetText(u"Word");
  const TInk reference = InkOf(Painted(viewer), viewer.BackColor());
  for (const auto& c : cases) {
    viewer.SetText(c.text);
    const TInk ink = InkOf(Painted(viewer), viewer.BackColor());
    EXPECT_EQ(ink.left, reference.left);
    // Zero asks for the same right edge as the plain word; any other value asks for an edge
    // further right.
    if (c.inkWiderThanPlainBy == 0) {
      EXPECT_EQ(ink.right, reference.right);
    } else {
      EXPECT_GT(ink.right, reference.right);
    }
    // Antialiased edges blend with the background; the full colour is always among the ink.
    EXPECT_NE(std::find(ink.colors.begin(), ink.colors.end(), c.inkColor), ink.colors.end())
        << std::string(c.text.begin(), c.text.end());
  }
}

// The only paragraph code stands after "under", so two lines also mean that nothing wrapped at a
// width of 260.
TEST_F(RichViewerTest, PaintsBoldAndColouredRunsInTheirPlaces) {
  viewer.resize(260, 70);
  viewer.SetText(u"Plain ^bbold^d and ^Ccornflower^A, ^iitalic^i ^uunder^u^p^Dcrimson ^GGreen ^Rred ^Bblue");
  EXPECT_EQ(viewer.LineCount(), 2);
  EXPECT_TRUE(testsupport::MatchesGoldenImage(Painted(viewer), "rich-viewer-codes"));
}

TEST_F(RichViewerTest, LinesBreakAtParagraphCodesAndWrapAtSpaces) {
  const struct {
    const char* what;
    std::u16string text;
    int width;  // 0: the fixture's
    std::vector<std::u16string> lines;
  } cases[] = {
      {"two paragraph codes leave an empty line", u"one^p^ptwo", 0, {u"one", u"", u"two"}},
      {"a closing paragraph code adds no line", u"one^p", 0, {u"one"}},
      {"words wrap at spaces", u"aaaa bbbb cccc",
       2 * viewer.Margin() + TextWidth(u"aaaa ", false) + TextWidth(u"bbbb ", false) + 1, {u"aaaa bbbb ", u"cccc"}},
      {"a caret before a non-letter shows", u"1 ^ 2", 0, {u"1 ^ 2"}},
      {"a word wider than the viewer stays on its line", u"Incomprehensibilities word", 30,
       {u"Incomprehensibilities ", u"word"}},
      {"a code at a line start leaves room for a long word", u"^bIncomprehensibilities ^dword", 30,
       {u"Incomprehensibilities ", u"word"}},
  };
  for (const auto& c : cases) {
    // All cases share one viewer, so the width is set each time; otherwise the 30 pixels of one
    // case would remain for the next.
    viewer.SetWidth(c.width ? c.width : 400);
    viewer.SetText(c.text);
    EXPECT_EQ(ShownLines(viewer), c.lines) << c.what;
  }
}

TEST_F(RichViewerTest, ACommaThatDoesNotFitStaysOnItsLine) {
  // "Longword" fits; with the comma after it the line would overflow.
  const int word = TextWidth(u"Longword", true);
  const int comma = TextWidth(u",", false);
  ASSERT_GT(comma, 0);
  // The room is one pixel short: with a word of 60 and a comma of 4 it would be 63 where 64 are
  // needed. The comma still stays, because the change of run before it is no place to break.
  viewer.SetWidth(2 * viewer.Margin() + word + comma - 1);
  viewer.SetText(u"^bLongword^d, next");
  EXPECT_EQ(ShownLines(viewer), (std::vector<std::u16string>{u"Longword, ", u"next"}));
  // The next line starts in the state the codes left.
  ASSERT_EQ(viewer.LineCount(), 2);
  EXPECT_EQ(viewer.Lines()[1].startState, TRichViewer::TTextState{});
  // Without ^d the bold state runs on over the line break, so the second line has to start bold.
  viewer.SetText(u"^bLongword, next");
  EXPECT_TRUE(viewer.Lines()[1].startState.bold);
}

TEST_F(RichViewerTest, ResizingWrapsTheTextAgainAtOnce) {
  viewer.SetText(u"alpha beta gamma");
  // Qt delivers a resize event at once only to a visible widget, so the viewer is shown before
  // resize. SetWidth further down wraps the text again even while it is hidden.
  viewer.show();
  ASSERT_EQ(viewer.LineCount(), 1);
  viewer.resize(TextWidth(u"alpha ", false) + TextWidth(u"beta ", false) + 2 * viewer.Margin() + 1, viewer.height());
  EXPECT_EQ(ShownLines(viewer), (std::vector<std::u16string>{u"alpha beta ", u"gamma"}));
  EXPECT_EQ(viewer.TextHeight(), 2 * viewer.Margin() + 2 * viewer.LineHeight());
  viewer.hide();
  viewer.SetWidth(400);
  EXPECT_EQ(viewer.LineCount(), 1);
}

TEST(MessageViewer, TheExplanationShowsInARichViewerAsTallAsItsLines) {
  InstallMessageViewer();
  TMessageDlgInfo info;
  info.Buttons = kMbYes | kMbNo;
  info.Kind = TMessageKind::Confirmation;
  info.OptMsgId = 10;
  info.Text = "Save?";
  TMessageDlgForm form(info);
  // The form has created its viewer by now, so the global factory can be cleared. Doing it before
  // the first ASSERT keeps a failure from leaving it set for later tests.
  SetRichTextViewerFactory(nullptr);
  auto* viewer = dynamic_cast<TRichViewer*>(form.Viewer());
  ASSERT_TRUE(viewer);
  EXPECT_NE(viewer->Text().find(u"(^bYes^d or ^bNo^d)"), std::u16string::npos);
  EXPECT_NE(viewer->Text().find(u"^b^RCaution!^d ^BIf you"), std::u16string::npos);
  EXPECT_GT(viewer->LineCount(), 5);
  EXPECT_EQ(viewer->height(), viewer->TextHeight());
  EXPECT_EQ(viewer->width(), form.width() - 15 - 4);
  form.DontAskBox()->setChecked(true);
  // The form is never shown, so isVisible would be false in any case; isHidden tells whether the
  // viewer itself was hidden.
  EXPECT_FALSE(viewer->isHidden());
  // Qt's bottom() is the last row inside the rectangle, so + 1 gives the edge, and 8 pixels remain
  // below it.
  EXPECT_EQ(form.height(), viewer->geometry().bottom() + 1 + 8);
}

}  // namespace
