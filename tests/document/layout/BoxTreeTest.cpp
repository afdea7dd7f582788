/*
 * Exercises the box tree of a page: making and pooling boxes, asking for lines by story, saving
 * and restoring snapshots, growing boxes within height limits, and finding the box at a pixel. The
 * fixture builds the chain of page, section part, column and main-text area, and tests hang text
 * boxes and tables below the area. Lines are mostly local variables linked in by hand, while the
 * page lives until teardown. Tests therefore unlink such lines before they go out of scope, or the
 * page would be released with dangling pointers.
 */
#include "document/layout/BoxTree.h"

#include <gtest/gtest.h>

#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxHitTest.h"
#include "document/layout/PageSnapshots.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/NullLayout.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"

namespace {

// One page of 12240 x 15840 twips holding a section part, a column and a main-text area.
class BoxTreeTest : public testing::Test {
 protected:
  // Part and column start with top equal to bottom, so their height is zero and whatever height a
  // test reads later came from growing.
  void SetUp() override {
    page = NewPage(doc);
    page->section = doc.Sections().front();
    page->rect = {0, 0, 12240, 15840};
    page->insets = {1800, 1440, 1800, 1440};
    part = AppendNewBox(*page, TBoxKind::Plain);
    part->flags = bfSectionPart;
    part->rect = {0, 1440, 12240, 1440};
    column = AppendNewBox(*part, TBoxKind::Plain);
    column->flags = bfColumn;
    column->rect = {0, 0, 12240, 0};
    column->insets = {1800, 0, 1800, 0};
    // Taken after the column is filled in, because the area is expected to show the same width of
    // 12240 and left inset of 1800.
    area = &GetStoryArea(*column, 0);
  }
  // Runs before the fixture's members are destroyed, so the page is released while the document
  // and layout still exist.
  void TearDown() override { ReleaseBox(page); }

  // Copies the story from the parent, since a new box starts with kNoStory and line queries select
  // by story.
  TBox* NewTextBox(TBox& parent) {
    TBox* box = AppendNewBox(parent, TBoxKind::Plain);
    box->flags = bfTextBox;
    box->story = parent.story;
    box->rect.right = parent.Width();
    return box;
  }
  // Links both directions without passing ownership. Whoever calls it must undo both links before
  // the line dies.
  static void Place(TLine& line, TBox& box) {
    line.Box = &box;
    box.lines.push_back(&line);
  }

  // Declared before the document that keeps its address, so it is also destroyed after it.
  TNullLayout layout;
  TDoc doc{&layout};
  TPage* page = nullptr;
  TBox* part = nullptr;
  TBox* column = nullptr;
  TBox* area = nullptr;
};

}  // namespace

TEST_F(BoxTreeTest, NewBoxesHangUnderTheirPageAndReturnToTheirPools) {
  TBox* text = NewTextBox(*area);
  EXPECT_EQ(text->page, page);
  EXPECT_EQ(part->page, page);
  EXPECT_EQ(text->doc, &doc);
  EXPECT_EQ(area->story, 0);
  EXPECT_EQ(area->rect.right, 12240);
  EXPECT_EQ(area->insets.left, 1800);
  EXPECT_EQ(&GetStoryArea(*text, 0), area);  // found, not made again
  TBox* cell = AppendNewBox(*text, TBoxKind::Cell);
  EXPECT_NE(dynamic_cast<TCellBox*>(cell), nullptr);
  // Both lookups climb from the cell past the text box and the area to the same column.
  EXPECT_EQ(FindColumnBox(cell), column);
  EXPECT_EQ(FindTextFlowBox(cell), column);

  // Releasing the text box takes its child cell along, so the pool of each of the two kinds gains
  // one box.
  ReleaseBox(text);
  EXPECT_TRUE(area->children.empty());
  EXPECT_EQ(layout.PooledBoxCount(TBoxKind::Plain), 1u);
  EXPECT_EQ(layout.PooledBoxCount(TBoxKind::Cell), 1u);
  // The pool hands back the very box just released, so its old bfTextBox flag and story 0 must
  // have been reset.
  TBox* again = AppendNewBox(*area, TBoxKind::Plain);
  EXPECT_EQ(again, text);
  EXPECT_EQ(again->flags, 0u);
  EXPECT_EQ(again->story, kNoStory);
  EXPECT_EQ(again->heightLimit, kUnlimitedHeight);
}

TEST_F(BoxTreeTest, ReleasingABoxLeavesLinesAnotherBoxTookAlone) {
  TBox* first = NewTextBox(*area);
  TBox* second = NewTextBox(*area);
  TLine kept, moved;
  Place(kept, *first);
  Place(moved, *first);
  moved.Box = second;  // taken over by the next box without leaving the first's list
  second->lines.push_back(&moved);

  // Both boxes list the second line now. Release clears the back pointer only where it still names
  // the released box, so that line keeps its new owner.
  ReleaseBox(first);
  EXPECT_EQ(kept.Box, nullptr);
  EXPECT_EQ(moved.Box, second);
  second->lines.clear();
  moved.Box = nullptr;
}

TEST_F(BoxTreeTest, LineQueriesFollowTheStorySet) {
  TBox* header = AppendNewBox(*page, TBoxKind::Plain);
  header->flags = bfArea;
  // Differs from story 0 of the area, which is what keeps this box out of main-text queries.
  header->story = 3;
  TBox* headerText = NewTextBox(*header);
  TBox* body = NewTextBox(*area);
  TLine h, a, b;
  Place(h, *headerText);
  Place(a, *body);
  Place(b, *body);

  EXPECT_EQ(GetFirstBoxLine(*page, kMainTextOnly), &a);  // searched through part, column and area
  EXPECT_EQ(GetLastBoxLine(*page, kMainTextOnly), &b);
  // A story set of 0 does not restrict the search, so the header, appended to the page after the
  // part, supplies the last line.
  EXPECT_EQ(GetLastBoxLine(*page, 0), &h);
  EXPECT_EQ(CountBoxLines(*page, kMainTextOnly), 2);
  EXPECT_EQ(CollectBoxLines(*page, 0), (std::vector<TLine*>{&a, &b, &h}));
  EXPECT_EQ(GetLineOrdinal(*page, b), 1);
  EXPECT_EQ(GetLineOrdinal(*page, h), 0);  // header lines count apart
  EXPECT_FALSE(IsEmptyTree(*part));
  for (TLine* line : {&h, &a, &b}) line->Box = nullptr;
  headerText->lines.clear();
  body->lines.clear();
}

TEST_F(BoxTreeTest, ColumnTop) {
  TBox* first = NewTextBox(*area);
  // The box is empty and a first child at each level up to the page, which is what counts as the
  // column top.
  EXPECT_TRUE(IsAtColumnTop(*first));
  TBox* second = NewTextBox(*area);
  EXPECT_FALSE(IsAtColumnTop(*second));  // not its parent's first child

  TLine line;
  Place(line, *first);
  EXPECT_FALSE(IsAtColumnTop(*first));
  line.Box = nullptr;
  first->lines.clear();

  TBox* nextPart = AppendNewBox(*page, TBoxKind::Plain);
  nextPart->flags = bfSectionPart;
  TBox* nextColumn = AppendNewBox(*nextPart, TBoxKind::Plain);
  nextColumn->flags = bfColumn;
  // The new box, its area and its column are all first children; the answer is decided at the
  // page, where nextPart comes second.
  EXPECT_FALSE(IsAtColumnTop(*NewTextBox(GetStoryArea(*nextColumn, 0))));  // another part precedes
}

TEST_F(BoxTreeTest, RestoringASnapshotTwiceGivesTheSameTree) {
  TBox* text = NewTextBox(*area);
  text->rect.bottom = 300;
  text->fillPos = 300;
  TLine first, second;
  Place(first, *text);
  page->nextFootnoteNumber = 2;
  // Saves the tree with one line, height 300 and footnote number 2. Everything changed from here
  // on must be undone by the restore.
  PushSnapshot(*page);

  Place(second, *text);
  text->rect.bottom = 600;
  text->fillPos = 600;
  TBox* later = NewTextBox(*area);
  AppendNewBox(*later, TBoxKind::Table);
  page->nextFootnoteNumber = 5;
  const size_t pooledPlain = layout.PooledBoxCount(TBoxKind::Plain);

  // Restoring leaves the snapshot on the stack, so it can be repeated. The second pass finds
  // nothing more to release, hence the pool counts stay at one more plain box and one table.
  for (int pass = 0; pass < 2; ++pass) {
    RestoreSnapshot(*page);
    EXPECT_EQ(area->children, std::vector<TBox*>{text});
    EXPECT_EQ(text->lines, std::vector<TLine*>{&first});
    EXPECT_EQ(second.Box, nullptr);
    EXPECT_EQ(text->rect.bottom, 300);
    EXPECT_EQ(text->fillPos, 300);
    EXPECT_EQ(page->nextFootnoteNumber, 2);
    EXPECT_EQ(layout.PooledBoxCount(TBoxKind::Plain), pooledPlain + 1);
    EXPECT_EQ(layout.PooledBoxCount(TBoxKind::Table), 1u);
  }
  // The count takes no page or document, so it is compared with a value read just before, not with
  // a fixed number.
  const size_t spare = SpareSnapshotCount();
  DropTopSnapshot(*page);
  EXPECT_TRUE(page->snapshots.empty());
  EXPECT_EQ(SpareSnapshotCount(), spare + 1);
  first.Box = nullptr;
  text->lines.clear();
}

TEST_F(BoxTreeTest, KeepShapesFlagKeepsShapesFoundInATrial) {
  TShape shape(&doc);
  PushSnapshot(*page);
  page->floatingShapes.push_back(&shape);
  RestoreSnapshot(*page);
  EXPECT_TRUE(page->floatingShapes.empty());

  page->floatingShapes.push_back(&shape);
  // Set after the snapshot was taken and still effective, so restoring goes by the page's present
  // flag.
  page->flags |= bfKeepShapesOnRestore;
  RestoreSnapshot(*page);
  EXPECT_EQ(page->floatingShapes, std::vector<TShape*>{&shape});
  DropTopSnapshot(*page);
  page->floatingShapes.clear();
}

TEST_F(BoxTreeTest, GrowingUnderThePageStopsAtThePageHeight) {
  // Page content 0 + insets 2880 of 15840: the part may take 12960 twips.
  int32_t granted = 0;
  EXPECT_TRUE(GrowBox(*part, 12960, TGrowForce::No, &granted));
  EXPECT_EQ(granted, 12960);
  EXPECT_FALSE(GrowBox(*part, 1, TGrowForce::No, &granted));
  EXPECT_EQ(part->Height(), 12960);

  // The part is already at 12960, so this growth raises only the text box, area and column, by the
  // same 500.
  TBox* text = NewTextBox(*area);
  EXPECT_TRUE(GrowBox(*text, 500, TGrowForce::No));  // the column still fits in the part
  EXPECT_EQ(text->Height(), 500);
  EXPECT_EQ(area->Height(), 500);
  EXPECT_EQ(column->Height(), 500);

  // 500 + 12460 = 12960 fills the part exactly, so a single twip more is refused.
  EXPECT_TRUE(GrowBox(*text, 12460, TGrowForce::No));
  EXPECT_FALSE(GrowBox(*text, 1, TGrowForce::No));
  EXPECT_EQ(text->Height(), 12960);
  EXPECT_TRUE(GrowBox(*text, 100, TGrowForce::Yes));  // forced: placed, overflowing the full page
  EXPECT_EQ(text->Height(), 12960);
  EXPECT_EQ(part->Height(), 12960);
}

TEST_F(BoxTreeTest, RowHeightsBoundCellGrowth) {
  struct Case {
    int32_t rowHeight;
    int32_t firstGrowth;
    int32_t cellAfterFirst;
    int32_t secondGrowth;
    int32_t cellAfterSecond;
  };
  // The sign of the row height selects the rule. With -500, content of 300 and then 700 leaves the
  // cell at 500; with 500, content of 100 gives 500 and 600 gives 600; with 0 the cell equals its
  // content.
  const Case cases[] = {
      {-500, 300, 500, 400, 500},  // exactly: at once, and never beyond
      {500, 100, 500, 500, 600},   // at least: at once, then with the content
      {0, 100, 100, 500, 600},     // automatic: with the content
  };
  for (const Case& c : cases) {
    TTableRow row;
    row.format.height = c.rowHeight;
    auto* table = static_cast<TTableBox*>(AppendNewBox(*area, TBoxKind::Table));
    table->flags = bfTable;
    auto* cell = static_cast<TCellBox*>(AppendNewBox(*table, TBoxKind::Cell));
    cell->flags = bfCell | bfArea;
    cell->row = &row;
    cell->rect = {0, 0, 2000, 0};
    TBox* text = NewTextBox(*cell);
    EXPECT_TRUE(GrowBox(*text, c.firstGrowth, TGrowForce::No)) << c.rowHeight;
    EXPECT_EQ(cell->Height(), c.cellAfterFirst) << c.rowHeight;
    EXPECT_TRUE(GrowBox(*text, c.secondGrowth, TGrowForce::No)) << c.rowHeight;
    EXPECT_EQ(cell->Height(), c.cellAfterSecond) << c.rowHeight;
    // The text box takes the full sum even where the cell does not: 700 inside an exact row of
    // 500.
    EXPECT_EQ(text->Height(), c.firstGrowth + c.secondGrowth) << c.rowHeight;
    EXPECT_EQ(table->Height(), c.cellAfterSecond) << c.rowHeight;
    // The table goes before the local row its cell points to. The ancestors are then set back to
    // zero height by hand, so the next case starts like the first.
    ReleaseBox(table);
    area->rect.bottom = area->rect.top;
    column->rect.bottom = column->rect.top;
    part->rect.bottom = part->rect.top;
  }
}

TEST_F(BoxTreeTest, HitTestingPrefersTheDeepestContainingAncestorThenTheLeastOvershoot) {
  // Pixel rectangles are relative to the parent. The part starts at y 100, so the upper box covers
  // page rows 100 to 299 and the lower one rows 400 to 599.
  page->pixelRect = {0, 0, 800, 1000};
  part->pixelRect = {0, 100, 800, 900};
  column->pixelRect = {0, 0, 800, 800};
  area->pixelRect = {0, 0, 800, 800};
  TBox* upper = NewTextBox(*area);
  upper->pixelRect = {100, 0, 700, 200};
  TBox* lower = NewTextBox(*area);
  lower->pixelRect = {100, 300, 700, 500};
  TBox* header = AppendNewBox(*page, TBoxKind::Plain);
  header->story = 3;
  header->pixelRect = {0, 0, 800, 1000};  // covers the page; left out by the story set
  TLine a, b, h;
  Place(a, *upper);
  Place(b, *lower);
  Place(h, *header);

  TBox* hit = FindBoxAt(*page, 50, 350, kMainTextOnly, TAnyBox::LinesOnly);  // left margin, nearer the lower box
  EXPECT_EQ(hit, lower);
  EXPECT_EQ(lower->overshootX, 50);
  EXPECT_EQ(lower->overshootY, 50);
  // 50 columns to the left plus 51 rows below the last row 299 make 101, just more than the lower
  // box's 50 + 50.
  EXPECT_EQ(upper->overshootX + upper->overshootY, 101);

  EXPECT_EQ(FindBoxAt(*page, 150, 150, kMainTextOnly, TAnyBox::LinesOnly), upper);
  EXPECT_EQ(upper->overshootX, 0);
  EXPECT_EQ(FindBoxAt(*page, 150, 150, kMainTextOnly, TAnyBox::Any), upper);  // the deepest that contains it
  EXPECT_EQ(FindBoxAt(*page, 150, 150, 0, TAnyBox::LinesOnly), upper);        // the header is searched first
  // Row 10 lies above the part, which starts at 100, so the header is the only box with lines that
  // contains the point.
  EXPECT_EQ(FindBoxAt(*page, 790, 10, 0, TAnyBox::LinesOnly), header);

  // A hidden box is skipped although it is nearer, so the upper box wins with its 101.
  lower->flags |= bfHiddenCell;
  EXPECT_EQ(FindBoxAt(*page, 50, 350, kMainTextOnly, TAnyBox::LinesOnly), upper);
  for (TLine* line : {&a, &b, &h}) line->Box = nullptr;
  upper->lines.clear();
  lower->lines.clear();
  header->lines.clear();
}
