/*
 * Moves blocks of whole paragraphs to another place and, by undoing and redoing, checks that the
 * document comes back exactly. The operation object is used directly, without dispatcher or
 * history: building it moves nothing, the first Redo does the move, and Undo must follow a Redo.
 */
#include "document/ops/MoveParsOperation.h"

#include <gtest/gtest.h>

#include "document/model/FieldList.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/ParagraphDoc.h"

namespace {

TContentBuilder Par(std::u16string_view text) { return TContentBuilder().Text(text).Mark(); }

// One letter for each paragraph is enough to show the order. text[0] exists even for an empty
// paragraph, because the mark is part of the text.
std::string Texts(TDoc& doc) {
  std::string out;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    out += static_cast<char>(text[0]);
  }
  return out;
}

}  // namespace

TEST(MoveParsOperation, BlocksMoveBothWaysAndComeBack) {
  struct TCase {
    int32_t from, count, to;
    const char* moved;
  };
  // The target counts in the order before the move: {0, 2, 4} puts A and B in front of E, giving
  // CDABE. 5, the paragraph count, means the end, and {2, 2, 2} leaves all in place.
  const TCase cases[] = {{3, 2, 1, "ADEBC"}, {0, 2, 4, "CDABE"}, {1, 1, 5, "ACDEB"}, {2, 2, 2, "ABCDE"}};
  for (const TCase& c : cases) {
    TDoc doc;
    TField* mark = CreateBookmark(u"Mark").release();
    TField* entry = CreateField(kFieldTypeIndexEntry).release();
    FillParagraphs(doc, {{Par(u"A")}, {Par(u"B")}, {Par(u"C")},
                         {TContentBuilder().Text(u"D").Start(mark->Handle()).Start(entry->Handle()).Text(u"d")
                              .End(entry->Handle()).End(mark->Handle()).Mark()},
                         {Par(u"E")}},
                   {mark, entry});
    const std::string before = DumpDocument(doc);
    TMoveParsOperation move(doc, {.from = c.from, .count = c.count, .to = c.to});
    move.Redo();
    EXPECT_EQ(Texts(doc), c.moved) << c.from << "->" << c.to;
    const std::string after = DumpDocument(doc);
    // The marks go with their paragraph.
    const int32_t dPar = static_cast<int32_t>(std::string(c.moved).find('D'));
    // "D" is character 0 and "d" character 1, so both ranges still enclose just the "d".
    EXPECT_TRUE(SameRange(FieldRange(doc, *mark), RangeOf(dPar, 1, dPar, 2)));
    EXPECT_TRUE(SameRange(FieldRange(doc, *entry), RangeOf(dPar, 1, dPar, 2)));
    move.Undo();
    EXPECT_EQ(DumpDocument(doc), before) << c.from << "->" << c.to;
    move.Redo();
    EXPECT_EQ(DumpDocument(doc), after);
  }
}

TEST(MoveParsOperation, ParagraphsChangeStoryAndBack) {
  TDoc doc;
  FillParagraphs(doc, {{Par(u"A")}, {Par(u"B")}, {Par(u"N"), TStory::Footnotes}});
  // Paragraph 3 is the end of the document, so B lands behind N and the counts go from 2 and 1 to
  // 1 and 2.
  TMoveParsOperation move(doc, {.from = 1, .count = 1, .to = 3, .changeStory = true, .fromStory = TStory::Main,
                                .toStory = TStory::Footnotes});
  move.Redo();
  EXPECT_EQ(Texts(doc), "ANB");
  EXPECT_EQ(doc.StoryParCount(TStory::Main), 1);
  EXPECT_EQ(doc.StoryParCount(TStory::Footnotes), 2);
  move.Undo();
  EXPECT_EQ(Texts(doc), "ABN");
  EXPECT_EQ(doc.StoryParCount(TStory::Main), 2);
  EXPECT_EQ(doc.StoryParCount(TStory::Footnotes), 1);
}
