/*
 * Runs the paragraph sort directly through Redo and Undo, without a history, and compares dumps.
 * The range is given by its first and last paragraph, both included, and paragraphs outside it
 * must stay put.
 */
#include "document/ops/SortParsOperation.h"

#include <gtest/gtest.h>

#include "tests/support/DocumentDump.h"
#include "tests/support/ParagraphDoc.h"

namespace {

TContentBuilder Par(std::u16string_view text) { return TContentBuilder().Text(text).Mark(); }

}  // namespace

TEST(SortParsOperation, SortsByCollationAndUndoesExactly) {
  TDoc doc;
  FillParagraphs(doc, {{Par(u"keep")}, {Par(u"pear")}, {Par(u"apple")}, {Par(u"Banana")}, {Par(u"apple")}});
  SetParProp(doc.Par(2).Format(), ppAlignment, 1);  // tells the two "apple" paragraphs apart
  const std::string before = DumpDocument(doc);
  TSortParsOperation sort(doc, 1, 4, false);
  EXPECT_TRUE(sort.NeedsSorting());
  sort.Redo();
  const std::string sorted = DumpDocument(doc);
  // Banana lands between apple and pear, where a plain comparison of character codes would put the
  // capital first. The two equal paragraphs keep their order, here and in the descending sort
  // below.
  EXPECT_EQ(sorted, "0|keep<mark>\n0|apple<mark> {5=1}\n0|apple<mark>\n0|Banana<mark>\n0|pear<mark>\n");
  sort.Undo();
  EXPECT_EQ(DumpDocument(doc), before);
  sort.Redo();
  EXPECT_EQ(DumpDocument(doc), sorted);

  TSortParsOperation descending(doc, 1, 4, true);
  descending.Redo();
  EXPECT_EQ(DumpDocument(doc), "0|keep<mark>\n0|pear<mark>\n0|Banana<mark>\n0|apple<mark> {5=1}\n0|apple<mark>\n");
}

TEST(SortParsOperation, ParagraphsInOrderRecordNoExchange) {
  TDoc doc;
  // The equal neighbours must not count as out of order.
  FillParagraphs(doc, {{Par(u"a")}, {Par(u"b")}, {Par(u"b")}, {Par(u"c")}});
  const std::string before = DumpDocument(doc);
  TSortParsOperation sort(doc, 0, 3, false);
  EXPECT_FALSE(sort.NeedsSorting());
  sort.Redo();
  sort.Undo();
  EXPECT_EQ(DumpDocument(doc), before);
}

TEST(SortParsOperation, CellEndMarksStayInTheirCells) {
  TDoc doc;
  // One cell of two paragraphs, then a cell of one.
  FillParagraphs(doc, {{Par(u"zeta"), TStory::Main, true},
                       {TContentBuilder().Text(u"beta").Token(ttCellEnd, 0), TStory::Main, true},
                       {TContentBuilder().Text(u"alpha").Token(ttCellEnd, 0), TStory::Main, true}});
  const std::string before = DumpDocument(doc);
  TSortParsOperation sort(doc, 0, 2, false);
  sort.Redo();
  // Texts move but paragraph ends stay at their positions: alpha takes over the plain mark of
  // place 0 and zeta a cell end. Had the ends travelled along, the first cell would have ended
  // after alpha.
  EXPECT_EQ(DumpDocument(doc), "0|alpha<mark> {20=1}\n0|beta<25:0> {20=1}\n0|zeta<25:0> {20=1}\n");
  sort.Undo();
  EXPECT_EQ(DumpDocument(doc), before);
}
