/*
 * Checks queries about a selection or range: pictures, table rows, notes, stories, words, field
 * edges and headings. The documents are built from content tokens. A shape, cell end, row end or
 * paragraph mark takes one character position, while the start and end of a field take none, and
 * the expected positions rest on this. Handles in the tokens lead to the shapes, rows and fields
 * given to the document, so found objects are compared by address.
 */
#include "document/model/SelectionQueries.h"

#include <gtest/gtest.h>

#include "base/ContentToken.h"
#include "base/StyleSheet.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/TableRow.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// Token values are signed, so the cast is made here and kept out of the content lines.
int32_t H(THandle handle) { return static_cast<int32_t>(handle); }

// A table row of two cells (a picture in the first), a horizontal rule and a picture in the
// main text.
struct TPictureDoc {
  TPictureDoc() {
    picture = new TShape;
    rule = new TShape;
    other = new TShape;
    // This property makes the shape count as a horizontal rule; the other two stay plain inline
    // pictures.
    rule->Props().SetProp(kShapePropFHorizRule, 1);
    row = new TTableRow;
    doc.AddShape(picture);
    doc.AddShape(rule);
    doc.AddShape(other);
    doc.AddTableRow(row);
    // Paragraphs 0 and 1 are the cells, 2 is the row end, 3 holds the rule and 4 the second
    // picture. The pictures stand at 0:1 and 4:1, behind one letter, so a range can take a picture
    // with or without the text before it.
    FillParagraphs(doc, {{TContentBuilder().Text(u"x").Token(ttShape, H(picture->Handle())).Token(ttCellEnd, 0),
                          TStory::Main, true},
                         {TContentBuilder().Text(u"y").Token(ttCellEnd, 0), TStory::Main, true},
                         {TContentBuilder().Token(ttRowEnd, H(row->Handle())), TStory::Main, true},
                         {TContentBuilder().Token(ttShape, H(rule->Handle())).Mark()},
                         {TContentBuilder().Text(u"z").Token(ttShape, H(other->Handle())).Mark()}});
  }
  TDoc doc;
  TShape* picture;
  TShape* rule;
  TShape* other;
  TTableRow* row;
};

}  // namespace

TEST(SelectionQueries, PicturesCountOncePerShapeAndRulesOnlyWithTheirBit) {
  TPictureDoc d;
  // A cell selection: one range per cell plus one over the whole row covers the picture twice.
  d.doc.Selection().SetRange(0, 0, 0, 3);
  // Besides covering the first picture again, this range runs past the table to 4:2 and so takes
  // in the rule and the second picture.
  d.doc.Selection().InsertRange(1, RangeOf(0, 0, 4, 2));
  std::vector<TShape*> shapes;
  TFragmentPtr ranges = NewCompoundFragment();
  ranges->SetCount(0);
  // Both outputs may be null, as the calls below show; when given, they get one entry per counted
  // picture. A picture's range is just its own character, such as 0:1-0:2.
  EXPECT_EQ(CountSelectedPictures(d.doc, &shapes, ranges.get(), pkInline), 2);
  EXPECT_EQ(shapes, (std::vector<TShape*>{d.picture, d.other}));
  ASSERT_EQ(ranges->GetCount(), 2);
  EXPECT_TRUE(SameRange(ranges->GetRange(0), RangeOf(0, 1, 0, 2)));
  EXPECT_EQ(CountSelectedPictures(d.doc, nullptr, nullptr, pkHorizontalRule), 1);
  EXPECT_EQ(CountSelectedPictures(d.doc, nullptr, nullptr, pkInline | pkHorizontalRule), 3);

  // The range must be exactly the picture's character: taking in the x at 0:0 as well makes the
  // answer false.
  d.doc.Selection().SetRange(0, 1, 0, 2);
  EXPECT_TRUE(IsSinglePictureSelected(d.doc));
  EXPECT_EQ(CountSelectedPictures(d.doc, nullptr, nullptr, pkInline), 1);
  d.doc.Selection().SetRange(0, 0, 0, 2);
  EXPECT_FALSE(IsSinglePictureSelected(d.doc));
  EXPECT_EQ(ShapeAt(d.doc, PosAt(4, 1)), d.other);
  EXPECT_EQ(ShapeAt(d.doc, PosAt(4, 0)), nullptr);
}

TEST(SelectionQueries, PicturesCountSelectedFloatingShapesAndThoseOfWholeParagraphs) {
  TDoc doc;
  TShape* floating[3];
  TField* anchors[3];
  for (int i = 0; i < 3; ++i) {
    floating[i] = new TShape(&doc);
    floating[i]->Props().wrapKind = swSquare;
    doc.AddShape(floating[i]);
    anchors[i] = new TField(TFieldKind::ShapeAnchor);
    anchors[i]->SetAnchoredShape(floating[i]->Handle());
    doc.AddRangeObject(anchors[i]);
  }
  // The anchor field stands before the text and takes no position, so the first paragraph runs
  // from 0 to 3, its mark included.
  const auto anchored = [&](int i, const char16_t* text) {
    return TContentBuilder().Start(anchors[i]->Handle()).End(anchors[i]->Handle()).Text(text).Mark();
  };
  FillParagraphs(doc, {{anchored(0, u"ab")}, {anchored(1, u"cd")}, {anchored(2, u"ef")}});
  // Called for its effect on the document, with the result dropped; it has to follow the filling
  // of the paragraphs.
  DumpDocument(doc);  // normalised: the shapes know their anchors
  doc.selectedShapes = {floating[2]};
  // The first paragraph whole, the second only in part.
  doc.Selection().SetRange(0, 0, 1, 1);
  std::vector<TShape*> shapes;
  EXPECT_EQ(CountSelectedPictures(doc, &shapes, nullptr, pkInline), 2);
  // Shapes selected by themselves come first, then those anchored in covered paragraphs. The range
  // 0:0-1:1 takes only part of paragraph 1, so floating[1] is not listed.
  EXPECT_EQ(shapes, (std::vector<TShape*>{floating[2], floating[0]}));
  EXPECT_EQ(CountSelectedPictures(doc, nullptr, nullptr, pkHorizontalRule), 0);
  // A caret in a paragraph covers nothing; a shape both selected and covered counts once.
  doc.Selection().SetRange(1, 0, 1, 0);
  // The one counted is floating[2], which is still selected by itself.
  EXPECT_EQ(CountSelectedPictures(doc, nullptr, nullptr, pkInline), 1);
  doc.Selection().SetRange(2, 0, 2, doc.Par(2).CharCount());
  EXPECT_EQ(CountSelectedPictures(doc, nullptr, nullptr, pkInline), 1);
}

TEST(SelectionQueries, TableRowSplits) {
  TPictureDoc d;
  struct TCase {
    const char* name;
    TTextRange range;
    bool splits;
  };
  const TCase cases[] = {
      {"inside one cell", RangeOf(0, 0, 0, 2), false},
      {"one cell with its end mark", RangeOf(0, 0, 0, 3), true},
      {"two whole cells", RangeOf(0, 0, 1, 2), true},
      {"the whole row", RangeOf(0, 0, 2, 1), false},
      {"from the second cell on", RangeOf(1, 0, 3, 1), true},
      {"outside the table", RangeOf(3, 0, 4, 1), false},
  };
  // A row is split when the range takes a cell's end mark but not the whole row. 0:0-0:2 stays
  // inside a cell and 0:0-2:1 includes the row end, so neither splits, while 1:0-3:1 has the row
  // end but lacks the first cell.
  for (const TCase& c : cases) EXPECT_EQ(RangeSplitsTableRow(d.doc, c.range), c.splits) << c.name;
}

TEST(SelectionQueries, NotesStoriesAndSearchRanges) {
  TDoc doc;
  // release() gives up ownership here; the raw pointers are passed to FillParagraphs together with
  // the paragraphs that carry their handles.
  TField* first = CreateFieldOfKind(TFieldKind::NoteText).release();
  TField* second = CreateFieldOfKind(TFieldKind::NoteText).release();
  TField* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  FillParagraphs(doc,
                 {{TContentBuilder().Text(u"main").Mark()},
                  {TContentBuilder().Text(u"two").Mark()},
                  {TContentBuilder().Start(first->Handle()).Text(u"n1").Mark(), TStory::Footnotes},
                  {TContentBuilder().Text(u"more").Mark().End(first->Handle()), TStory::Footnotes},
                  {TContentBuilder().Start(second->Handle()).Text(u"n2").Mark().End(second->Handle()), TStory::Footnotes},
                  {TContentBuilder().Start(header->Handle()).Text(u"header").Mark().End(header->Handle()),
                   TStory::HeadersFooters}},
                 {first, second, header});
  EXPECT_EQ(ListNotesOfStory(doc, TStory::Footnotes), (std::vector<TField*>{first, second}));
  EXPECT_TRUE(ListNotesOfStory(doc, TStory::Endnotes).empty());
  // The first note covers paragraphs 2 and 3, and its closing mark is character 4 of paragraph 3.
  // So 3:4 is the end of its text, and a range holds the mark once it reaches 3:5. The mark of
  // paragraph 2 lies inside the note and does not count.
  EXPECT_TRUE(IsAtNoteEnd(doc, PosAt(3, 4)));
  EXPECT_FALSE(IsAtNoteEnd(doc, PosAt(2, 2)));
  EXPECT_TRUE(RangeHasNoteEndMark(doc, RangeOf(3, 2, 3, 5)));
  EXPECT_FALSE(RangeHasNoteEndMark(doc, RangeOf(2, 0, 3, 4)));
  EXPECT_TRUE(RangeCrossesNotes(doc, RangeOf(3, 0, 4, 1)));
  EXPECT_FALSE(RangeCrossesNotes(doc, RangeOf(2, 0, 3, 1)));
  EXPECT_FALSE(SelectionInNotes(doc));
  doc.Selection().SetRange(3, 0, 3, 1);
  EXPECT_TRUE(SelectionInNotes(doc));

  EXPECT_TRUE(SameRange(MainTextRange(doc), RangeOf(0, 0, 1, 4)));
  EXPECT_TRUE(SameRange(SearchRange(doc), RangeOf(0, 0, 4, 3)));  // headers and footers left out
  EXPECT_TRUE(SameRange(GetWholeDocRange(doc), RangeOf(0, 0, 5, 7)));
  doc.caret = PosAt(3, 1);
  EXPECT_TRUE(SameRange(CaretStoryRange(doc), RangeOf(2, 0, 4, 3)));
  TFragmentPtr stories = NewCompoundFragment();
  FillStoryRanges(doc, *stories);
  // One range for the main text and one for the footnotes; the header gets none while no header
  // container is set.
  ASSERT_EQ(stories->GetCount(), 2);
  EXPECT_TRUE(SameRange(stories->GetRange(1), RangeOf(2, 0, 4, 3)));

  // With a container set, the story list and the search range narrow to that header. The list is
  // filled anew, going from two ranges to one, and the search range is read before the reset
  // because it depends on this state.
  doc.Navigation().headerFooter.container = header->Handle();
  FillStoryRanges(doc, *stories);
  const TTextRange searched = SearchRange(doc);
  doc.Navigation().headerFooter.container = kNoHandle;
  EXPECT_EQ(stories->GetCount(), 1);
  EXPECT_TRUE(SameRange(searched, RangeOf(5, 0, 5, 7)));
}

TEST(SelectionQueries, WordsControlCharsFieldEdgesAndHeadings) {
  TDoc doc;
  TField* link = CreateField(kFieldTypeHyperlink).release();
  TField* spanning = CreateBookmark(u"Spanning").release();
  const int heading = doc.Styles().IndexOfBuiltIn(1);
  // Stops the test here, since a negative index could not serve as the heading style of paragraph
  // 1.
  ASSERT_GE(heading, 0);
  FillParagraphs(doc, {{TContentBuilder().Start(spanning->Handle()).Text(u"one two").Mark()},
                       {TContentBuilder().Text(u"a ").Start(link->Handle()).Text(u"link").End(link->Handle())
                            .Text(u"\tb").Mark(), TStory::Main, false, heading},
                       {TContentBuilder().Text(u"end").Mark().End(spanning->Handle())}},
                 {spanning, link});
  struct TWordCase {
    TTextRange range;
    bool whole;
  };
  const TWordCase words[] = {
      {RangeOf(0, 0, 0, 3), true},  {RangeOf(0, 4, 0, 7), true}, {RangeOf(0, 1, 0, 3), false},
      {RangeOf(0, 0, 0, 2), false}, {RangeOf(0, 2, 0, 2), false}, {RangeOf(0, 0, 1, 1), true},
  };
  // Both ends must lie at word edges and the range must not be empty. It may hold several words
  // and cross a paragraph mark, as 0:0-1:1 does.
  for (const TWordCase& c : words)
    EXPECT_EQ(IsWholeWordRange(doc, c.range), c.whole) << c.range.start.character << ".." << c.range.end.character;
  // In paragraph 1 the link text takes characters 2 to 5 and the tab is character 6, so 1:5-1:7
  // holds it and 1:0-1:6 stops just before it.
  EXPECT_TRUE(RangeContainsControlChars(doc, RangeOf(1, 5, 1, 7)));
  EXPECT_FALSE(RangeContainsControlChars(doc, RangeOf(1, 0, 1, 6)));
  EXPECT_TRUE(RangeContainsControlChars(doc, RangeOf(0, 5, 1, 0)));  // the paragraph mark

  // When true, the last argument leaves out fields that begin and end in the same paragraph.
  EXPECT_TRUE(RangeOverlapsFieldEdge(doc, RangeOf(1, 0, 1, 3), false));   // half of the link
  EXPECT_FALSE(RangeOverlapsFieldEdge(doc, RangeOf(1, 0, 1, 3), true));   // it stays in the paragraph
  EXPECT_FALSE(RangeOverlapsFieldEdge(doc, RangeOf(1, 7, 1, 8), false));  // the bookmark lies around it
  EXPECT_TRUE(RangeOverlapsFieldEdge(doc, RangeOf(0, 2, 1, 0), true));    // the bookmark goes on

  doc.Selection().SetRange(0, 1, 0, 2);
  EXPECT_FALSE(SelectionHasHeadings(doc));
  doc.Selection().InsertRange(1, RangeOf(1, 0, 1, 1));
  EXPECT_TRUE(SelectionHasHeadings(doc));
  EXPECT_EQ(FirstSelectedPar(doc), 0);
  doc.Selection().Clear();
  doc.caret = PosAt(2, 1);
  // With nothing selected, the copy takes the caret's whole paragraph, its mark included.
  TFragmentPtr copy = SelectionCopy(doc);
  EXPECT_TRUE(SameRange(copy->GetRange(0), RangeOf(2, 0, 2, 4)));
  TTextPos pos = PosAt(2, 0);
  // The number is an offset here, so -1 from paragraph 2 gives paragraph 1, but it is a paragraph
  // index in the next call. This call lands before the mark, at 1:8; the next one lands behind it,
  // at 0:8, as paragraph 0 has 8 characters.
  SetPosToParLastChar(doc, pos, -1);
  EXPECT_TRUE(SamePos(pos, PosAt(1, 8)));
  SetPosToParEnd(doc, pos, 0);
  EXPECT_TRUE(SamePos(pos, PosAt(0, 8)));
}
