// The text-width zoom in Print Layout: the window starts at the text area's left edge on the
// caret's page (20 pixels before it), not at the page's edge, by the margins of that page's side.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/Command.h"
#include "commands/ZoomCommands.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/program/ShownDocumentFixture.h"

namespace {

using testsupport::Rtf;

struct TTextWidthCase {
  const char* name;
  const char* pageSetup;
  bool caretOnSecondPage;
  int32_t leftMarginTwips;  // of the caret's page
};

class TextWidthZoomTest : public testsupport::TShownDocumentFixture,
                          public ::testing::WithParamInterface<TTextWidthCase> {};

TEST_P(TextWidthZoomTest, ScrollsToTheTextAreaOfTheCaretsPage) {
  const TTextWidthCase& c = GetParam();
  TDoc& doc = OpenRtf("text-width.rtf", Rtf("first page\\page second page\\par", c.pageSetup));
  ASSERT_EQ(doc.View().ViewMode(), TViewMode::PrintLayout);
  const int32_t last = doc.ParCount() - 1;
  TTextPos caret = c.caretOnSecondPage ? TextPosAt(last, doc.Par(last).CharCount() - 1) : TextPosAt(0, 0);
  doc.Layout().LocatePosition(doc, caret);
  doc.Layout().SetCaretPos(doc, caret, 0);
  ASSERT_EQ(doc.caret.page, c.caretOnSecondPage ? 1 : 0);

  const TZoomParameter zoom{100, TZoomMode::TextWidth};
  ExecuteVarCommand(kCommandZoom, &zoom);
  ASSERT_EQ(doc.View().ZoomMode(), TZoomMode::TextWidth);
  const std::optional<TRect> page = doc.Layout().GetPageRect(doc, doc.caret.page);
  ASSERT_TRUE(page.has_value());
  const int32_t textLeft = page->left + doc.View().TwipsToPixelsX(c.leftMarginTwips);
  EXPECT_EQ(doc.View().ScrollPos().x, textLeft - 20);
}

INSTANTIATE_TEST_SUITE_P(
    Margins, TextWidthZoomTest,
    ::testing::Values(TTextWidthCase{"WideLeftMargin", "\\margl2880\\margr1080", false, 2880},
                      TTextWidthCase{"MirroredMarginsOnTheSecondPage", "\\margmirror\\margl2880\\margr1080", true, 1080}),
    [](const ::testing::TestParamInfo<TTextWidthCase>& info) { return std::string(info.param.name); });

}  // namespace
