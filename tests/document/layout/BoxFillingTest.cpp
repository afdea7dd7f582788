/*
 * Fills column boxes with ranges of text and checks which lines land there, which result flags
 * come back and where the text goes on. A test puts paragraphs, fields or tables into the
 * fixture's document, then sets exact line heights, hangs a column on a new page and calls
 * FillBox. FillBox moves the start of the range to the first content it did not place, so passing
 * the same range to the next column continues the text. Letters stand for lines, which lets a
 * whole layout be compared as a short string such as "ab|cd|e". Tests that loop over cases release
 * their pages by hand before the next content replaces the paragraphs.
 */
#include "document/layout/BoxFilling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LinePlacement.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/ParSpacing.h"
#include "document/model/Field.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

// Every line is exactly this high.
constexpr int32_t kLine = 400;

// A paragraph of `lines` lines, split by line breaks.
TContentBuilder Lines(int lines, char16_t first = u'a') {
  TContentBuilder content;
  for (int i = 0; i < lines; ++i) {
    // The break goes before each line but the first, so n lines hold n - 1 breaks and the
    // paragraph mark closes the last one. A line of one letter and its break is two characters
    // long.
    if (i > 0) content.Token(ttSpecialChar, scLineBreak);
    content.Text(std::u16string(1, static_cast<char16_t>(first + i)));
  }
  return content.Mark();
}

// A page whose main-text column holds `rows` lines, with the story area to fill.
class BoxFillingTest : public testing::Test {
 protected:
  // Releases the pages with their box trees and then empties the list, whose pointers are dangling
  // by that time. Looping tests call this between cases; the later call by the framework finds an
  // empty list and does nothing.
  void TearDown() override {
    for (TPage* page : doc.Pages()) ReleaseBox(page);
    doc.Pages().clear();
  }

  void UseParagraphs(const std::vector<TContentBuilder>& pars) {
    std::vector<TParDescription> described;
    for (const TContentBuilder& content : pars) described.push_back({content});
    FillParagraphs(doc, described);
    // Comes after the paragraphs are in place, as new content brings new paragraph formats.
    ExactLines();
  }
  void ExactLines() { UseExactLineHeights(doc, kLine); }
  TParFormat& Format(int32_t par) { return doc.Par(par).Format(); }

  // A new page (listed in the document) whose column is rows lines high; returns its main area.
  TBox& NewColumn(int32_t rows) {
    TPage* page = NewPage(doc);
    // Taken before the page is added to the list, so the first page gets index 0.
    page->pageIndex = static_cast<int32_t>(doc.Pages().size());
    page->section = &doc.SectionOfPar(0);
    page->nextFootnoteNumber = page->nextEndnoteNumber = 1;
    page->rect = {0, 0, 12240, 15840};
    // The margins leave room for exactly the column.
    page->insets = {1440, 1440, 1440, 15840 - 1440 - rows * kLine};
    doc.Pages().push_back(page);
    TBox* part = AppendNewBox(*page, TBoxKind::Plain);
    // The boxes nest as page, section part, column and area. Each rectangle is relative to its
    // parent, which is why the column starts at 0, 0 although the part stands at 1440, 1440.
    part->flags = bfSectionPart;
    part->rect = {1440, 1440, 10800, 1440 + rows * kLine};
    TBox* column = AppendNewBox(*part, TBoxKind::Plain);
    column->flags = bfColumn;
    column->rect = {0, 0, part->Width(), part->Height()};
    TBox* area = AppendNewBox(*column, TBoxKind::Plain);
    area->flags = bfArea;
    area->story = 0;
    // The area starts without height and grows as it is filled. A second pass over the same area
    // must first set its bottom back to its top.
    area->rect = {0, 0, column->Width(), 0};
    return *area;
  }

  // The text of the lines placed in the box's tree, in order, paragraphs split by '|'.
  static std::string Placed(const TBox& box) {
    std::string out;
    const TPar* last = nullptr;
    for (const TLine* line : CollectBoxLines(box, 0)) {
      std::u16string text;
      line->Par->BuildText(text);
      // One character stands for the whole line, so a cell with "H1" shows up as H.
      const char16_t c = text[static_cast<size_t>(line->FirstChar)];
      // Skipped lines leave `last` untouched, so paragraphs holding only a mark, such as those at
      // row ends, add no empty item between the bars.
      if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z')) continue;  // marks alone
      if (last && line->Par != last) out += "|";
      out += static_cast<char>(c);
      last = line->Par;
    }
    return out;
  }

  TDoc doc;
};

}  // namespace

TEST_F(BoxFillingTest, AnEmptyRangePlacesNothing) {
  UseParagraphs({Lines(1)});
  TBox& area = NewColumn(5);
  // Start and end are the same position, so there is no text to place although the column has
  // room.
  TTextRange range = RangeOf(0, 0, 0, 0);
  EXPECT_EQ(FillBox(area, range), frNothingPlaced);
  EXPECT_TRUE(area.children.empty());
}

TEST_F(BoxFillingTest, ParagraphsFillTheColumnAndReportWhereTheyStopped) {
  UseParagraphs({Lines(2), Lines(2, 'c'), Lines(2, 'e')});
  TBox& area = NewColumn(5);
  // The end position is exclusive: CharCount() of the last paragraph lies just behind its mark.
  TTextRange range = RangeOf(0, 0, 2, doc.Par(2).CharCount());
  EXPECT_EQ(FillBox(area, range), frBoxFull);
  EXPECT_EQ(Placed(area), "ab|cd|e");
  EXPECT_EQ(range.start.paragraph, 2);
  // The letter e and its line break are characters 0 and 1, so the line with f starts at 2.
  EXPECT_EQ(range.start.character, 2);
  const TLine& last = *doc.Par(2).Lines().front();
  // Four lines stand above it, so the fifth starts at 4 x 400 = 1600.
  EXPECT_EQ(last.Top, 4 * kLine);

  TBox& next = NewColumn(5);
  // The same range goes on from paragraph 2, character 2, where the first column stopped.
  EXPECT_EQ(FillBox(next, range), frComplete);
  EXPECT_EQ(Placed(next), "f");
}

TEST_F(BoxFillingTest, WidowsOrphansAndKeepTogether) {
  struct Case {
    const char* what;
    int lines;
    bool widow;
    bool keep;
    int room;  // lines free after a first paragraph of one line
    const char* placed;
  } cases[] = {
      {"two lines, one fits: both move", 2, true, false, 1, "a"},
      {"five lines, four fit: three stay", 5, true, false, 4, "a|bcd"},
      {"without widow control four stay", 5, false, false, 4, "a|bcde"},
      {"keep together moves the paragraph", 5, false, true, 4, "a"},
  };
  for (const Case& c : cases) {
    UseParagraphs({Lines(1), Lines(c.lines, 'b')});
    // Widow control allows no single line on either side of a split. With five lines and room for
    // four, leaving four would send one on alone, so three stay and two move. Two lines cannot be
    // split at all, so both move.
    SetParProp(Format(1), ppWidowControl, c.widow);
    SetParProp(Format(1), ppKeepLinesTogether, c.keep);
    TBox& area = NewColumn(1 + c.room);
    TTextRange range = RangeOf(0, 0, 1, doc.Par(1).CharCount());
    // The mask leaves other result flags out of the comparison. The column must be full, yet not
    // report that nothing was placed, since the first paragraph fits.
    EXPECT_EQ(FillBox(area, range) & (frBoxFull | frNothingPlaced), frBoxFull) << c.what;
    EXPECT_EQ(Placed(area), c.placed) << c.what;
    // The next round replaces the paragraphs, so the boxes that hold their lines have to go first.
    TearDown();
  }
}

TEST_F(BoxFillingTest, KeepTogetherSplitsAtTheColumnTop) {
  UseParagraphs({Lines(5)});
  SetParProp(Format(0), ppKeepLinesTogether, 1);
  TBox& area = NewColumn(3);
  TTextRange range = RangeOf(0, 0, 0, doc.Par(0).CharCount());
  // Five lines fit no column of three. Moving the paragraph on from the column top would gain
  // nothing and would repeat without end, so the keep is given up and three lines stay.
  EXPECT_EQ(FillBox(area, range), frBoxFull);
  EXPECT_EQ(Placed(area), "abc");
}

TEST_F(BoxFillingTest, AKeepWithNextChainMovesWholeUnlessItStartsAtTheColumnTop) {
  UseParagraphs({Lines(1), Lines(1, 'b'), Lines(1, 'c'), Lines(1, 'd'), Lines(1, 'e')});
  // Paragraphs 1 to 3 are each tied to their successor, which makes b, c, d and e one chain of
  // four lines. Only two lines are free below a.
  for (int32_t i = 1; i <= 3; ++i) SetParProp(Format(i), ppKeepWithNext, 1);
  TBox& lower = NewColumn(3);
  TTextRange range = RangeOf(0, 0, 4, doc.Par(4).CharCount());
  EXPECT_EQ(FillBox(lower, range), frBoxFull);
  EXPECT_EQ(Placed(lower), "a") << "the chain b..e moves on";
  // The range goes back to the start of the chain, not to the point where the room ran out.
  EXPECT_EQ(range.start.paragraph, 1);
  EXPECT_EQ(range.start.character, 0);

  TBox& top = NewColumn(3);
  EXPECT_EQ(FillBox(top, range), frBoxFull);
  // Four chained lines exceed a column of three even from its top, so as many as fit are placed
  // and e follows later.
  EXPECT_EQ(Placed(top), "b|c|d") << "from the column top the chain splits";
}

TEST_F(BoxFillingTest, PageBreakBeforeOnThePagesFirstParagraphMakesNoEmptyPage) {
  UseParagraphs({Lines(1), Lines(1, 'b')});
  SetParProp(Format(1), ppPageBreakBefore, 1);
  TBox& area = NewColumn(5);
  TTextRange range = RangeOf(0, 0, 1, doc.Par(1).CharCount());
  // The break ends the column with three lines still free, and frPageBreak tells this apart from a
  // column that ran out of room.
  EXPECT_EQ(FillBox(area, range), frBoxFull | frPageBreak);
  EXPECT_EQ(Placed(area), "a");
  TBox& next = NewColumn(5);
  // Paragraph 1 still has the break property, but it now comes first on its page. Obeying it again
  // would leave this page empty, and the next one too.
  EXPECT_EQ(FillBox(next, range), frComplete);
  EXPECT_EQ(Placed(next), "b");
}

TEST_F(BoxFillingTest, SpaceBeforeIsDroppedAtTheColumnTop) {
  UseParagraphs({Lines(1), Lines(1, 'b')});
  SetParProp(Format(1), ppSpaceBefore, kAutoSpaceValue);
  TBox& area = NewColumn(5);
  TTextRange range = RangeOf(0, 0, 1, doc.Par(1).CharCount());
  EXPECT_EQ(FillBox(area, range), frComplete);
  EXPECT_EQ(doc.Par(1).Lines().front()->Top, kLine);
  // Automatic space before amounts to 280 twips and is part of the line's own height. The top
  // stays at 400, right below the first line, and the height becomes 400 + 280 = 680.
  EXPECT_EQ(doc.Par(1).Lines().front()->Height, kLine + 280);

  TBox& top = NewColumn(5);
  // Lays out paragraph 1 alone in a fresh column, where it is the first one and loses its space
  // before.
  range = RangeOf(1, 0, 1, doc.Par(1).CharCount());
  EXPECT_EQ(FillBox(top, range), frComplete);
  EXPECT_EQ(doc.Par(1).Lines().front()->Height, kLine);
}

TEST_F(BoxFillingTest, AnchoringAFloatingShapeAsksForARelayoutAndTheTextThenWraps) {
  // At the margin's corner, relative to the paragraph.
  const auto [shape, anchor] = AddFloatingShape(doc, 3000, 1000, swSquare);
  shape->Props().wrapSide = 0;
  TContentBuilder content;
  // The anchor encloses no text; it only marks the place in the paragraph where the shape belongs.
  content.Start(anchor->Handle()).End(anchor->Handle());
  for (int i = 0; i < 6; ++i) {
    if (i > 0) content.Token(ttSpecialChar, scLineBreak);
    content.Text(u"word");
  }
  FillParagraphs(doc, {{content.Mark()}}, {anchor});
  ExactLines();
  TBox& area = NewColumn(10);
  TTextRange range = RangeOf(0, 0, 0, doc.Par(0).CharCount());
  const uint8_t first = FillBox(area, range);
  // The shape becomes known only while the line with its anchor is being placed. Text laid out up
  // to then did not wrap around it, so the caller has to fill the area again.
  EXPECT_TRUE(first & frRelayout);
  ASSERT_EQ(area.page->floatingShapes.size(), 1u);
  EXPECT_EQ(shape->page, area.page);

  // The next pass finds the shape on the page and wraps the lines beside it.
  ReleaseChildBoxes(area);
  // The shape stays in the page's list while the boxes are released. The second pass therefore
  // wraps from the start and asks for no further relayout.
  area.rect.bottom = area.rect.top;
  range = RangeOf(0, 0, 0, doc.Par(0).CharCount());
  EXPECT_EQ(FillBox(area, range), frComplete);
  const TLine& line = *doc.Par(0).Lines().front();
  EXPECT_TRUE(line.HasFlag(lfWrapPiece));
  // The shape is 3000 twips wide and stands at the left margin, so the first line beside it cannot
  // start before 3000. Line positions are in layout units and need converting before they are
  // compared.
  EXPECT_GE(LayoutToTwipsX(doc, line.Positions.front()), 3000);
}

TEST_F(BoxFillingTest, ADropCapStandsInItsOwnBoxAndTheTextWrapsBesideIt) {
  struct Case {
    const char* what;
    uint8_t type;  // 1 dropped, 2 in the margin
    int32_t leftIndent;
    int32_t columnInset;
  } cases[] = {{"dropped", 1, 0, 0}, {"dropped, indented", 1, 720, 0}, {"in the margin", 2, 0, 1440},
               {"in the margin, no margin to stand in", 2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* dropCap = new TField(TFieldKind::DropCap);
    dropCap->dropCap = {c.type, 3, 60, 0, 900};
    TContentBuilder content;
    // The field encloses the T, set at size 96, and the size returns to 24 before the field
    // closes, so the text after it has its normal height.
    content.Start(dropCap->Handle()).Token(cpSize, 96).Text(u"T").Token(cpSize, 24).End(dropCap->Handle());
    // The letters b to f each end in a line break and g ends in the paragraph mark. With the drop
    // cap's own line that makes seven lines, enough to run on below the box.
    for (const char16_t letter : std::u16string_view(u"bcdef")) content.Text(std::u16string(1, letter)).Token(ttSpecialChar, scLineBreak);
    FillParagraphs(doc, {{content.Text(u"g").Mark()}}, {dropCap});
    SetParProp(Format(0), ppLeftIndent, c.leftIndent);
    TBox& area = NewColumn(10);
    // The inset creates the margin that a drop cap of type 2 stands in. Where it is 0, the box
    // falls back to the place of a dropped one.
    area.parent->insets.left = c.columnInset;
    TTextRange range = RangeOf(0, 0, 0, doc.Par(0).CharCount());
    ASSERT_EQ(FillBox(area, range), frComplete);

    const std::vector<TLine*>& lines = doc.Par(0).Lines();
    ASSERT_GT(lines.size(), 5u);
    TLine& cap = *lines.front();
    ASSERT_NE(cap.Box, nullptr);
    const TBox& holder = *cap.Box;
    const TBox& text = *area.children.front();
    // The drop cap's box is a child of the text box beside it, so its rectangle shares the
    // coordinates of the text lines.
    EXPECT_EQ(holder.parent, &text);
    EXPECT_EQ(holder.flags, uint32_t{bfTextBox | bfDropCapBox});
    EXPECT_EQ(holder.lines, std::vector<TLine*>{&cap});
    EXPECT_EQ(cap.Top, 0);
    EXPECT_EQ(holder.insets.left, 280);
    EXPECT_EQ(holder.Height(), cap.Height);
    // As wide as the letter and its distance from the text, 280 twips of it left of the text.
    const int32_t width = LayoutToTwipsX(doc, cap.Positions.back()) + 60 + 280;
    EXPECT_EQ(holder.Width(), width);
    // The box starts 280 twips left of the indent and has a left inset of 280, which puts the
    // letter itself exactly at the indent. With an indent of 720 the box starts at 440.
    const int32_t dropped = c.leftIndent - 280;
    if (c.type == 2 && c.columnInset > 0) EXPECT_EQ(holder.rect.right, c.leftIndent);  // left of the text
    else EXPECT_EQ(holder.rect.left, dropped);

    // Lines beside the drop cap start right of its box; those below it at the indent.
    int32_t beside = 0;
    for (size_t k = 1; k < lines.size(); ++k) {
      const TLine& line = *lines[k];
      EXPECT_EQ(line.Box, &text);
      const int32_t x = LayoutToTwipsX(doc, line.Positions.front());
      // A line is beside the box if it starts above the box's bottom and the box reaches past the
      // indent. In the margin case the right edge equals the indent, so no line counts as beside.
      if (line.Top < holder.rect.bottom && holder.rect.right > c.leftIndent) {
        ++beside;
        EXPECT_GE(x, holder.rect.right) << "line " << k;
      } else {
        EXPECT_LT(x, holder.rect.right > c.leftIndent ? holder.rect.right : c.leftIndent + 1) << "line " << k;
      }
    }
    // Keeps the loop above from passing with no line ever checked against the box: only a drop cap
    // that really stands in the margin may leave the text unmoved.
    EXPECT_EQ(beside > 0, c.type == 1 || c.columnInset == 0);
    TearDown();
  }
}

TEST_F(BoxFillingTest, DraftViewsStackShapesThatWouldOverlap) {
  doc.View().SetViewMode(TViewMode::Draft);
  const auto [first, firstAnchor] = AddFloatingShape(doc, 3000, 1000, swSquare);
  const auto [second, secondAnchor] = AddFloatingShape(doc, 2000, 600, swSquare);
  // Both anchors sit at the start of the same paragraph, so the two shapes ask for the same
  // corner.
  FillParagraphs(doc, {{TContentBuilder().Start(firstAnchor->Handle()).End(firstAnchor->Handle())
                            .Start(secondAnchor->Handle()).End(secondAnchor->Handle()).Text(u"w").Mark()}},
                 {firstAnchor, secondAnchor});
  ExactLines();
  TBox& area = NewColumn(10);
  // Each pass anchors one more shape and asks for a relayout.
  for (int pass = 0; pass < 3; ++pass) {
    ReleaseChildBoxes(area);
    // Shapes anchored by earlier passes remain on the page; only the text boxes are built anew.
    area.rect.bottom = area.rect.top;
    TTextRange range = RangeOf(0, 0, 0, doc.Par(0).CharCount());
    // Two passes anchor the two shapes and the third settles. The limit of three also keeps a
    // layout that never settles from looping forever.
    if (!(FillBox(area, range) & frRelayout)) break;
  }
  ASSERT_EQ(area.page->floatingShapes.size(), 2u);
  // Both would stand at the paragraph's corner: the second goes below the first.
  EXPECT_EQ(second->placedRect.top, first->placedRect.bottom);
  // Only the vertical place changes: the second shape keeps its left edge and its height.
  EXPECT_EQ(second->placedRect.left, first->placedRect.left);
  EXPECT_EQ(second->placedRect.Height(), 600);
}

namespace {

// The text boxes and cell boxes of a table box as "cells of row r: texts".
std::vector<const TCellBox*> CellBoxes(const TBox& area) {
  // Collects the cells in reading order across the area's table boxes. Row ends also have boxes of
  // kind Cell, marked bfRowEnd, and are left out so that indices match the visible cells.
  std::vector<const TCellBox*> out;
  for (const TBox* child : area.children)
    if (child->kind == TBoxKind::Table)
      for (const TBox* cell : child->children)
        if (cell->kind == TBoxKind::Cell && !cell->HasFlag(bfRowEnd)) out.push_back(static_cast<const TCellBox*>(cell));
  return out;
}

// Returns the first table box of the area, or null if it has none.
const TTableBox* TableIn(const TBox& area) {
  for (const TBox* child : area.children)
    if (child->kind == TBoxKind::Table) return static_cast<const TTableBox*>(child);
  return nullptr;
}

}  // namespace

class TableFillingTest : public BoxFillingTest {
 protected:
  // Reads the paragraph count when called, so the content has to be built first.
  TTextRange WholeDocument() { return RangeOf(0, 0, doc.ParCount() - 1, doc.Par(doc.ParCount() - 1).CharCount()); }
};

TEST_F(TableFillingTest, AContinuedTableRepeatsItsHeaderRows) {
  std::vector<TRowFormat> formats(5, MakeRowFormat(2));
  // Only the first row is a header row; the four others are body rows.
  formats[0].headerRow = 1;
  {
    TTableBuilder builder(doc);
    builder.Grid("H1|H2;a|b;c|d;e|f;g|h", 1000, formats).Text(u"after");
  }
  ExactLines();
  TBox& first = NewColumn(3);
  TTextRange range = WholeDocument();
  EXPECT_EQ(FillBox(first, range), frBoxFull);
  const TTableBox* part1 = TableIn(first);
  ASSERT_NE(part1, nullptr);
  EXPECT_TRUE(part1->HasFlag(bfTableStarts));
  EXPECT_FALSE(part1->HasFlag(bfTableEnds));
  EXPECT_EQ(part1->headerRows, 1);
  EXPECT_GT(part1->headerHeight, 0);
  EXPECT_EQ(Placed(first), "H|H|a|b");
  // A row takes three paragraphs, one for each of its two cells and one for the row end. The
  // header row and a|b use 0 to 5, so c is paragraph 6.
  EXPECT_EQ(range.start.paragraph, 6) << "the row c|d starts the next part";

  TBox& second = NewColumn(3);
  EXPECT_EQ(FillBox(second, range), frBoxFull);
  const TTableBox* part2 = TableIn(second);
  ASSERT_NE(part2, nullptr);
  EXPECT_FALSE(part2->HasFlag(bfTableStarts));
  // The page is flagged as repeating header rows, while the box itself is marked as not starting
  // the table.
  EXPECT_TRUE(second.page->HasFlag(bfRepeatsHeaderRows));
  const std::vector<const TCellBox*> cells = CellBoxes(second);
  ASSERT_FALSE(cells.empty());
  // The repeated header gets no lines of its own in this part. Its height is kept free above the
  // first cell, and so the placed text is just "c|d" without an H.
  EXPECT_EQ(cells.front()->rect.top, part2->headerHeight) << "below the repeated header rows";
  EXPECT_EQ(Placed(second), "c|d");
}

TEST_F(TableFillingTest, AHeadingKeptWithNextMovesWithARowThatDoesNotFit) {
  {
    TTableBuilder builder(doc);
    builder.Text(u"a").Text(u"Heading").Grid("x|y");
  }
  ExactLines();
  SetParProp(Format(1), ppKeepWithNext, 1);
  // Two lines hold a and the heading, but the row no longer fits. The heading would be left alone
  // at the bottom, so it moves on with the row and the range resumes at paragraph 1.
  TBox& area = NewColumn(2);
  TTextRange range = WholeDocument();
  EXPECT_EQ(FillBox(area, range), frBoxFull);
  EXPECT_EQ(Placed(area), "a");
  EXPECT_EQ(range.start.paragraph, 1);
}

TEST_F(TableFillingTest, ARowSplitsUnlessKeptTogether) {
  for (const bool keep : {false, true}) {
    std::vector<TRowFormat> formats{MakeRowFormat(2)};
    formats[0].keepTogether = keep;
    {
      TTableBuilder builder(doc);
      builder.Text(u"z").Grid("a/b/c|d/e/f", 1000, formats);
    }
    ExactLines();
    TBox& area = NewColumn(3);
    TTextRange range = WholeDocument();
    EXPECT_EQ(FillBox(area, range) & frBoxFull, frBoxFull) << keep;
    // A row that may split leaves the first lines of both cells, a and d, below z. A row kept
    // together moves on whole, since it does not start at the column top.
    EXPECT_EQ(Placed(area), keep ? "z" : "z|a|d") << keep;
    TearDown();
  }
}

TEST_F(TableFillingTest, SharedCellEdgesResolveToTheWiderBorderInsetsFollowTheirOwn) {
  std::vector<TRowFormat> formats{MakeRowFormat(2)};
  // Without padding, the insets checked below come from the borders alone.
  formats[0].paddings = {0, 0, 0, 0};
  formats[0].cells[0].borders[bsRight].border.width = 10;
  formats[0].cells[1].borders[bsLeft].border.width = 30;
  {
    TTableBuilder builder(doc);
    builder.Grid("a|b", 1000, formats);
  }
  ExactLines();
  TBox& area = NewColumn(5);
  TTextRange range = WholeDocument();
  EXPECT_EQ(FillBox(area, range), frComplete);
  const std::vector<const TCellBox*> cells = CellBoxes(area);
  ASSERT_EQ(cells.size(), 2u);
  // The two cells share one edge with widths of 10 and 30. Both sides resolve to the wider 30, so
  // the edge looks the same whichever cell it is read from.
  EXPECT_EQ(ResolvedBorderWidth(*cells[0]->cellRecord, bsRight), 30);
  EXPECT_EQ(ResolvedBorderWidth(*cells[1]->cellRecord, bsLeft), 30);
  // An inset is half the cell's own border width, not half the resolved one: 10 / 2 = 5 here and
  // 30 / 2 = 15 in the neighbour.
  EXPECT_EQ(cells[0]->insets.right, 5);
  EXPECT_EQ(cells[1]->insets.left, 15);
  EXPECT_TRUE(TableIn(area)->HasFlag(bfTableEnds));
}

TEST_F(TableFillingTest, LowerPartsOfAVerticalMergeAreHiddenCells) {
  std::vector<TRowFormat> formats(3, MakeRowFormat(2));
  // The cell in row 0 opens the merge, and the cells below it in rows 1 and 2 only continue it.
  formats[0].cells[0].merged = formats[0].cells[0].mergeStart = 1;
  formats[1].cells[0].merged = formats[2].cells[0].merged = 1;
  {
    TTableBuilder builder(doc);
    builder.Grid("m|a;n|b;o|c", 1000, formats);
  }
  ExactLines();
  TBox& area = NewColumn(6);
  TTextRange range = WholeDocument();
  EXPECT_EQ(FillBox(area, range), frComplete);
  const TTableBox& table = *TableIn(area);
  int hidden = 0;
  const TCellBox* merged = nullptr;
  const TCellBox* lowest = nullptr;
  for (const TBox* child : table.children) {
    const auto* cell = static_cast<const TCellBox*>(child);
    if (cell->HasFlag(bfHiddenCell)) {
      ++hidden;
      // A covered cell keeps a box in the table, but one without height.
      EXPECT_EQ(cell->Height(), 0);
    } else if (!cell->HasFlag(bfRowEnd)) {
      // Covered cells took the branch above, so the only visible cell with index 0 is m. `lowest`
      // ends up as the last visible cell, c in row 2.
      if (cell->cellIndex == 0) merged = cell;
      lowest = cell;
    }
  }
  EXPECT_EQ(hidden, 2);
  ASSERT_NE(merged, nullptr);
  // mergeEnd is the index of the last row covered, not a count of rows.
  EXPECT_EQ(merged->mergeEnd, 2);
  EXPECT_EQ(merged->rect.bottom, lowest->rect.bottom) << "the merged cell spans its rows";
}

TEST_F(BoxFillingTest, AFootnoteThatDoesNotFitTakesItsReferenceLineAlong) {
  auto* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  auto* note = CreateFieldOfKind(TFieldKind::NoteText).release();
  // The reference in the text and the note's text point at each other, so either one leads to the
  // other.
  reference->partner = note;
  note->partner = reference;
  reference->flags = ffAutoNumber;
  const auto h = [](const TField* f) { return f->Handle(); };
  // The lines a, b and n take 3 x 400 = 1200 twips, and the separator adds 270, which makes 1470.
  // Three rows give 1200 and are too few; four give 1600 and suffice.
  for (const int rows : {3, 4}) {
    FillParagraphs(doc, {{Lines(1)},
                         {TContentBuilder().Text(u"b").Start(h(reference)).Text(u"*").End(h(reference)).Mark()},
                         {TContentBuilder().Start(h(note)).Text(u"n").Mark().End(h(note)), TStory::Footnotes}});
    ExactLines();
    // The same two fields serve both rounds, so they are registered with the document only in the
    // first.
    if (rows == 3) {
      doc.AddRangeObject(reference);
      doc.AddRangeObject(note);
    }
    // The paragraphs have just been replaced, so what the document knows of where its range
    // objects stand is out of date.
    doc.Flags().Set(TDocFlag::RangeObjectsStale);
    TBox& area = NewColumn(rows);
    TTextRange range = RangeOf(0, 0, 1, doc.Par(1).CharCount());
    const uint8_t result = FillBox(area, range);
    if (rows == 3) {
      EXPECT_EQ(result, frBoxFull);
      EXPECT_EQ(Placed(area), "a") << "the note needs the separator and its line";
      // The reference may not stand on a page without its note, so b moves on although its own
      // line would fit.
      EXPECT_EQ(range.start.paragraph, 1);
    } else {
      EXPECT_EQ(result, frComplete);
      EXPECT_EQ(Placed(area), "a|b");
      // Footnotes have an area of their own in the same column, next to the main text's area.
      const TBox& notes = GetStoryArea(*area.parent, static_cast<uint8_t>(TStory::Footnotes));
      EXPECT_EQ(Placed(notes), "n");
      EXPECT_EQ(notes.insets.top, 270);
      // The page's counter started at 1 and has moved on by the one note placed.
      EXPECT_EQ(area.page->nextFootnoteNumber, 2);
    }
    TearDown();
  }
}

TEST_F(BoxFillingTest, LineNumbersRestartPerPageOrSectionOrContinue) {
  struct Case {
    uint8_t restart;
    std::vector<int32_t> numbers;
  } cases[] = {{0, {1, 2, 1}}, {1, {1, 2, 3}}, {2, {1, 2, 3}}};
  for (const Case& c : cases) {
    UseParagraphs({Lines(1), Lines(2, 'b')});
    // The lines a and b fill the first page and c opens the second. Restart code 0 begins again at
    // 1 there, while codes 1 and 2 both go on to 3, because the two pages belong to one section.
    TLineNumbering& numbering = doc.SectionOfPar(0).lineNumbering;
    numbering.countBy = 1;
    numbering.restart = c.restart;
    TTextRange range = RangeOf(0, 0, 1, doc.Par(1).CharCount());
    EXPECT_EQ(FillBox(NewColumn(2), range), frBoxFull);
    EXPECT_EQ(FillBox(NewColumn(2), range), frComplete);
    const std::vector<int32_t> numbers{doc.Par(0).Lines()[0]->LineNumber, doc.Par(1).Lines()[0]->LineNumber,
                                       doc.Par(1).Lines()[1]->LineNumber};
    EXPECT_EQ(numbers, c.numbers) << int{c.restart};
    TearDown();
  }
}

TEST_F(TableFillingTest, LineNumbersSkipTables) {
  {
    TTableBuilder builder(doc);
    builder.Text(u"a").Grid("x|y").Text(u"b");
  }
  ExactLines();
  doc.SectionOfPar(0).lineNumbering.countBy = 1;
  // Numbering starts at 5 for a. The table's lines keep 0 and use up no number, so the paragraph
  // after the table gets 6.
  doc.SectionOfPar(0).lineNumbering.start = 5;
  TTextRange range = WholeDocument();
  EXPECT_EQ(FillBox(NewColumn(10), range), frComplete);
  EXPECT_EQ(doc.Par(0).Lines()[0]->LineNumber, 5);
  EXPECT_EQ(doc.Par(1).Lines()[0]->LineNumber, 0);
  EXPECT_EQ(doc.Par(doc.ParCount() - 1).Lines()[0]->LineNumber, 6);
}
