#include "document/model/SpotlightRange.h"

#include <gtest/gtest.h>

#include "document/model/Line.h"
#include "document/model/NavigationOptions.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

struct TSpotlightDoc {
  // "one two" laid out as two lines of four and four characters, then a one-row table.
  TSpotlightDoc() {
    TTableBuilder(doc()).Text(u"one two").Grid("a|b");
    for (int32_t first : {0, 4}) {
      TLine* line = doc().Layout().NewLine();
      line->FirstChar = first;
      line->CharCount = 4;
      doc().Par(0).Lines().push_back(line);
    }
  }
  TDoc& doc() { return *shown.doc; }
  std::string Lit(bool paragraphs) {
    options->spotlightParagraphs = paragraphs;
    const TTextRange r = GetSpotlightRange(doc());
    return std::to_string(r.start.paragraph) + ":" + std::to_string(r.start.character) + "-" +
           std::to_string(r.end.paragraph) + ":" + std::to_string(r.end.character);
  }
  TShownDocument shown;
  testsupport::TScopedOptions<TNavigationOptions> options{NavigationOptions()};
};

}  // namespace

TEST(SpotlightRange, TheCaretsLineOrParagraphAndSelectionsWidenedToRows) {
  TSpotlightDoc d;
  TDoc& doc = d.doc();
  doc.Selection().Clear();
  doc.caret = TextPosAt(0, 5);
  EXPECT_EQ(d.Lit(false), "0:4-0:8");  // the caret's line
  EXPECT_EQ(d.Lit(true), "0:0-0:8");   // its paragraph
  // Laid out only up to the first line.
  doc.Layout().ReleaseLine(doc.Par(0).Lines().back());
  doc.Par(0).Lines().pop_back();
  EXPECT_EQ(d.Lit(false), "0:0-0:8");

  // Within one cell the selection stays as it is; reaching from the text into the table takes
  // the whole row.
  doc.Selection().SetRange(1, 0, 1, 1);
  EXPECT_EQ(d.Lit(false), "1:0-1:1");
  doc.Selection().SetRange(0, 2, 2, 1);
  EXPECT_EQ(d.Lit(false), "0:2-3:1");
  EXPECT_EQ(d.Lit(true), "0:0-3:1");
}
