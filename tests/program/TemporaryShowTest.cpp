// A fragment a pane shows for a moment (a Find result, a heading, a field under the mouse): the
// main window's idle time selects it and scrolls it into view, and the end of the show gives the
// user's caret, selection and scroll position back.

#include <gtest/gtest.h>

#include <string>

#include "document/model/Document.h"
#include "document/model/TemporaryShow.h"
#include "tests/program/ShownDocumentFixture.h"

namespace {

using testsupport::Rtf;

// Fifteen pages of one paragraph each.
std::string PagesRtf() {
  std::string body;
  for (int page = 0; page < 15; ++page) body += "Part " + std::to_string(page) + "\\page\\par ";
  return Rtf(body);
}

class TemporaryShowTest : public testsupport::TShownDocumentFixture {};

TEST_F(TemporaryShowTest, ShowsAFarFragmentAndGivesTheViewBack) {
  TDoc& doc = OpenRtf("pages.rtf", PagesRtf());
  doc.Layout().SetCaretPos(doc, TextPosAt(0, 0), 0);
  doc.View().ScrollTo(0, 0);
  const TTextRange far{TextPosAt(13, 0), TextPosAt(13, 4)};
  ASSERT_FALSE(doc.Layout().IsRangeOnScreen(doc, far));

  ShowRangeTemporarily(doc, far, TShowSymbols::No);
  // The first step comes half a second later, in an idle pass.
  for (int wait = 0; wait < 100 && doc.Selection().IsEmpty(); ++wait) uitest::RunEventLoop(100);
  ASSERT_EQ(doc.Selection().GetCount(), 1);
  EXPECT_EQ(doc.Selection().GetRange(0).start.paragraph, 13);
  EXPECT_TRUE(doc.Layout().IsRangeOnScreen(doc, far)) << "scrolled to y " << doc.View().ScrollPos().y;

  EndTemporaryShow(doc);
  EXPECT_EQ(doc.View().ScrollPos().y, 0);
  EXPECT_EQ(doc.caret.paragraph, 0);
  EXPECT_FALSE(doc.Layout().IsRangeOnScreen(doc, far));
}

}  // namespace
