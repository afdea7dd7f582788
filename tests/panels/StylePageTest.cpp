// The Styles page: its rows drawn on a recording canvas, its highlight, selecting a style's
// paragraphs and re-basing styles by dropping.

#include "panels/StylePage.h"

#include <gtest/gtest.h>

#include <string>

#include "base/FormatRecords.h"
#include "controls/ThemeableCtrls.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "commands/HotKeys.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"
#include "platform/RecordingCanvas.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TextDocument.h"

namespace {

// Returns the new style's index, taken as the last in the list, for use as a paragraph's ppStyle
// or as another style's base. The style is built for the same list that then takes ownership of
// it.
int32_t AddStyle(TDoc& doc, const char16_t* name, int32_t base) {
  TStyleList& styles = doc.Styles();
  auto style = std::make_unique<TStyle>(styles);
  style->Name = name;
  style->DisplayName = name;
  style->BaseIndex = base;
  styles.AddStyle(std::move(style));
  return styles.Count() - 1;
}

// The TextOut line of the row: its x and its text.
std::pair<int, std::string> PaintedText(const TStyle& style, const platform::TRect& row = {0, 0, 200, 34}) {
  platform::TRecordingCanvas canvas;
  PaintStyleRow(canvas, style, row, false);
  const std::vector<std::string> lines = canvas.LinesOf("TextOut");
  // EXPECT lets the function go on after a failure, so the empty case must return before front()
  // is called. ASSERT can't be used here, since it needs a function returning void.
  EXPECT_EQ(lines.size(), 1u);
  if (lines.empty()) return {};
  // "TextOut x,y <text>"
  const std::string& line = lines.front();
  // "TextOut " takes 8 characters, so x starts at index 8. In "TextOut 12,20 Keyed (M)" the comma
  // is at 10, which gives "12"; the space is looked for after the comma, so it is the one behind
  // y, and spaces inside the text stay in the result.
  const size_t comma = line.find(',');
  const size_t space = line.find(' ', comma);
  return {std::stoi(line.substr(8, comma - 8)), line.substr(space + 1)};
}

}  // namespace

TEST(StylePage, RowsDrawSizesBetweenFourAndFourteenPointsWithTheHotKeyAndADeepIndentInSight) {
  TTextDoc text({{Text(u"x")}});
  TDoc& doc = text.doc();
  struct TCase {
    const char* name;
    int32_t halfPoints;
    double points;
  };
  // Sizes are held in half points, and so is the result: 144 (72 points) is limited to 28, 6 (3
  // points) is raised to 8, and 22 lies between the limits and stays.
  for (const TCase& c : std::vector<TCase>{{"72 points at 14", 144, 14}, {"3 points at 4", 6, 4}, {"11 points as they are", 22, 11}}) {
    SCOPED_TRACE(c.name);
    const int32_t index = AddStyle(doc, u"Sized", 0);
    doc.Styles()[index].CharProps[cpSize] = c.halfPoints;
    EXPECT_EQ(StyleRowFontSize(doc.Styles()[index]), static_cast<int32_t>(c.points * 2));
  }
  const int32_t keyed = AddStyle(doc, u"Keyed", 0);
  doc.Styles()[keyed].HotKey = MakeHotKey(4, 'M');
  // The expected key text comes from HotKeyToText itself, so this checks how name and key are put
  // together, not how keys are spelled.
  EXPECT_EQ(PaintedText(doc.Styles()[keyed]).second, "Keyed (" + HotKeyToText(MakeHotKey(4, 'M')) + ")");

  const int32_t deep = AddStyle(doc, u"Deep", 0);
  SetParProp(doc.Styles()[deep].ParFormat, ppLeftIndent, 14400);
  // The default row is 200 wide, so 80 percent of it is 160.
  EXPECT_LE(PaintedText(doc.Styles()[deep]).first, 160) << "the text starts before 80 percent of the row";
}

TEST(StylePage, TheHighlightFollowsTheRememberedNameElseTheCaretsStyle) {
  TTextDoc text({{Text(u"one")}, {Text(u"two")}});
  TDoc& doc = text.doc();
  const int32_t quote = AddStyle(doc, u"Quote", 0);
  // Only the second paragraph gets the style, and the caret is put there, so a result of quote can
  // come from the caret's paragraph but not from the first one.
  SetParProp(doc.Par(1).Format(), ppStyle, quote);
  doc.caret = At(1, 1);
  EXPECT_EQ(HighlightedStyle(doc, u""), quote);
  EXPECT_EQ(HighlightedStyle(doc, u"Normal"), doc.Styles().IndexOfName(u"Normal"));
  EXPECT_EQ(HighlightedStyle(doc, u"Gone"), quote) << "a name no style has falls back to the caret's";
  struct TCase {
    int32_t highlighted, top, rows, expected;
  };
  // The top row moves no further than needed. With top 5 and 4 rows, rows 5 to 8 are in sight: 2
  // lies above and becomes the top, 9 lies below and gives 9 - 4 + 1 = 6, and 6 is in sight
  // already, so 5 stays. With -1, no highlight, the top is left alone.
  for (const TCase& c : std::vector<TCase>{{2, 5, 4, 2}, {9, 5, 4, 6}, {6, 5, 4, 5}, {-1, 3, 4, 3}})
    EXPECT_EQ(TopRowFor(c.highlighted, c.top, c.rows), c.expected);
}

TEST(StylePage, SelectingAStylesParagraphsTakesACellWholeOnlyWhenAllOfItHasTheStyle) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  {
    TTableBuilder table(doc);
    table.Text(u"before");
    // Paragraph 0 is "before", so "a", "b" and "c" are 1, 2 and 3; the checks below count on these
    // numbers.
    table.Grid("a/b|c");
  }
  const int32_t quote = AddStyle(doc, u"Quote", 0);
  const int32_t unused = AddStyle(doc, u"Unused", 0);
  // "a" and "b" fill the first cell; "c" the second.
  for (int32_t p = 0; p < doc.ParCount(); ++p)
    if (IsTablePar(doc, p) && !IsRowEnd(doc, p)) SetParProp(doc.Par(p).Format(), ppStyle, quote);
  EXPECT_EQ(SelectStyleParagraphs(doc, unused, true), 0) << "no paragraph: the command stays disabled";
  // The result counts paragraphs, not cells: "a", "b" and "c" make 3. After "a" leaves the style,
  // 2 remain.
  EXPECT_EQ(SelectStyleParagraphs(doc, quote, true), 3);
  SetParProp(doc.Par(1).Format(), ppStyle, 0);  // "a" leaves the style
  EXPECT_EQ(SelectStyleParagraphs(doc, quote, false), 2);
  const TCompoundFragment& selected = doc.Selection();
  // Both flags start false, so a cell counts as whole only if a fragment ends in its last
  // paragraph, at CharCount(), which takes in the cell's end mark.
  bool firstCellWhole = false;
  bool secondCellWhole = false;
  for (int32_t i = 0; i < selected.GetCount(); ++i) {
    const TTextRange& range = selected.GetRange(i);
    if (range.end.paragraph == 2) firstCellWhole = range.end.character == doc.Par(2).CharCount();
    if (range.end.paragraph == 3) secondCellWhole = range.end.character == doc.Par(3).CharCount();
  }
  EXPECT_FALSE(firstCellWhole) << "\"a\" lacks the style: the cell's end mark stays out";
  EXPECT_TRUE(secondCellWhole);
}

TEST(StylePage, DroppingAStyleOnOneBasedOnItIsRefused) {
  TTextDoc text({{Text(u"x")}});
  TDoc& doc = text.doc();
  const int32_t quote = AddStyle(doc, u"Quote", 0);
  const int32_t small = AddStyle(doc, u"Quote Small", quote);
  const int32_t other = AddStyle(doc, u"Other", 0);
  // The dragged style comes first, the target second. Quote Small already rests on Quote, so
  // basing Quote on it would close a loop that has no root.
  EXPECT_FALSE(DropStyleOnStyle(doc, quote, small));
  EXPECT_TRUE(DropStyleOnStyle(doc, small, other));
  // Both styles are looked up by name again, so the check doesn't depend on the old indexes
  // surviving the drop.
  EXPECT_EQ(doc.Styles()[doc.Styles().IndexOfName(u"Quote Small")].BaseIndex, doc.Styles().IndexOfName(u"Other"));
}

TEST(StylePage, ThePageListsTheStylesWithTheHighlightedOneSelected) {
  TTextDoc text({{Text(u"x")}});
  TDoc& doc = text.doc();
  AddStyle(doc, u"Quote", 0);
  TStylePanel page;
  page.resize(220, 400);
  // The name is set before the refresh, which is what picks the selected row.
  page.HighlightedName = u"Quote";
  page.RefreshFromDocument(&doc);
  EXPECT_EQ(page.List().Count(), doc.Styles().Count());
  // Without a selected row the index would be negative, so the test stops here before asking for
  // that row's text.
  ASSERT_GE(page.List().ItemIndex(), 0);
  EXPECT_EQ(page.List().ItemText(page.List().ItemIndex()), "Quote");
}

TEST(StylePage, TheTreeViewShowsTheStylesUnderTheirBasesInTheListsPlace) {
  TTextDoc text({{Text(u"x")}});
  TDoc& doc = text.doc();
  const int32_t quote = AddStyle(doc, u"Quote", 0);
  AddStyle(doc, u"Quote Small", quote);
  // Thirty more styles overfill the 400 pixel page, which the scroll bar check below needs. They
  // also put distance between the highlighted style and the end of the list.
  for (int i = 0; i < 30; ++i) AddStyle(doc, (u"Filler " + platform::Utf8ToUtf16(std::to_string(i))).c_str(), 0);
  TStylePanel page;
  // The view is chosen before the refresh, so the styles go straight into the tree.
  page.ListView = false;
  page.resize(220, 400);
  page.show();
  page.HighlightedName = u"Quote Small";
  page.RefreshFromDocument(&doc);
  TTreeViewEx& tree = page.Tree();
  EXPECT_TRUE(tree.isVisibleTo(&page));
  EXPECT_FALSE(page.List().isVisibleTo(&page));
  EXPECT_EQ(tree.RowCount(), doc.Styles().Count()) << "every style is a row: the base styles' nodes are expanded";
  EXPECT_GT(tree.Box().LinesPerPage, 5) << "the rows fill the list's height";
  EXPECT_LE(tree.height(), page.List().height());
  EXPECT_GT(tree.height(), page.List().height() / 2);
  EXPECT_TRUE(tree.VerticalBar().isVisibleTo(&tree)) << "more styles than fit";
  const platform::TRect highlighted = tree.NodeRect(doc.Styles().IndexOfName(u"Quote Small"));
  EXPECT_FALSE(highlighted.IsEmpty()) << "the highlighted style's node is in sight";
  // Nested under its base: further right than the base's node.
  const platform::TRect base = tree.NodeRect(quote);
  // The base's node may be scrolled out of sight. Its rectangle is then empty and its left edge
  // says nothing about nesting.
  if (!base.IsEmpty()) EXPECT_GT(highlighted.left, base.left);

  page.resize(220, 600);
  EXPECT_GT(tree.Box().LinesPerPage, 5) << "a new size lays the tree out again";
}
