#include <gtest/gtest.h>
#include <vector>

#include "document/model/SelectionFragments.h"
#include "document/model/TableRow.h"
#include "tests/editor/DocFormFixture.h"

namespace {

// "alpha beta gamma": alpha 0-5, beta 6-10, gamma 11-16.
class MouseSelectionTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    TContentBuilder content;
    content.Text(u"alpha beta gamma");
    doc = &NewDoc(std::vector<TParDescription>{{content.Mark()}});
    form = &Form(*doc);
  }
  // A press at the character: the anchor there, nothing selected.
  void PressAt(int32_t character) {
    SelectRange(*doc, TextPosAt(0, character), TextPosAt(0, character), sfReplace);
    doc->selectionState.anchor = TextPosAt(0, character);
    form->ResetWordDrag();
  }
  TTextRange Selected() const { return doc->Selection().GetOuterRange(); }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
};

TEST_F(MouseSelectionTest, WholeWordsIntoTheNextWordAndCharactersBackInTheFirst) {
  PressAt(2);
  form->ExtendSelectionTo(TextPosAt(0, 8), false);
  EXPECT_EQ(Selected().start.character, 0);
  EXPECT_EQ(Selected().end.character, 10);
  EXPECT_EQ(doc->caret.character, 10);
  form->ExtendSelectionTo(TextPosAt(0, 1), false);
  EXPECT_EQ(Selected().start.character, 1);
  EXPECT_EQ(Selected().end.character, 2);
  EXPECT_EQ(doc->selectionState.anchor.character, 2) << "the anchor stays";
}

TEST_F(MouseSelectionTest, ByCharactersWithoutTheWholeWordsOption) {
  DocFormOptions().selectWholeWords = false;
  PressAt(2);
  form->ExtendSelectionTo(TextPosAt(0, 8), false);
  EXPECT_EQ(Selected().start.character, 2);
  EXPECT_EQ(Selected().end.character, 8);
}

TEST_F(MouseSelectionTest, CtrlDragAddsARange) {
  DocFormOptions().selectWholeWords = false;
  SelectRange(*doc, TextPosAt(0, 0), TextPosAt(0, 5), sfReplace);
  doc->selectionState.anchor = TextPosAt(0, 11);
  form->ExtendSelectionTo(TextPosAt(0, 16), true);
  ASSERT_EQ(doc->Selection().GetCount(), 2);
  EXPECT_EQ(doc->Selection().GetRange(0).end.character, 5);
  EXPECT_EQ(doc->Selection().GetRange(1).start.character, 11);
}

TEST_F(MouseSelectionTest, BlockSelectionStaysOutOfTables) {
  TContentBuilder text, cell;
  text.Text(u"text");
  cell.Text(u"cell");
  TDoc& tableDoc = NewDoc(std::vector<TParDescription>{{text.Mark()}, {cell.Mark(), TStory::Main, true}, {text.Mark()}});
  TDocForm& tableForm = Form(tableDoc);
  EXPECT_TRUE(tableForm.CanBlockSelectTo(2, 0));
  EXPECT_FALSE(tableForm.CanBlockSelectTo(1, 0));
  EXPECT_FALSE(tableForm.CanBlockSelectTo(0, 1));
  EXPECT_TRUE(tableForm.CanBlockSelectTo(1, 1));
}

TEST_F(MouseSelectionTest, EasyHandStopsAtTheTopAndTheEnd) {
  TDoc& pages = NewDoc(8);
  TDocForm& pagesForm = Form(pages);
  TDocView& view = pages.View();
  view.ScrollToY(100);
  pagesForm.BeginHandScroll(50, 50);
  EXPECT_EQ(platform::ui::CaptureHolder(), pagesForm.Widget());
  pagesForm.HandScroll(50, 90);
  EXPECT_EQ(view.ScrollPos().y, 60);
  pagesForm.HandScroll(50, 400);
  EXPECT_EQ(view.ScrollPos().y, 0) << "not above the top";
  pagesForm.HandScroll(50, -100000);
  EXPECT_EQ(view.ScrollPos().y, view.ClampScrollPos({0, 1 << 30}).y) << "not beyond the end";
  platform::ui::CancelMode();
  EXPECT_FALSE(pagesForm.Flags & TDocForm::kHandScrolling);
  EXPECT_EQ(platform::ui::CaptureHolder(), nullptr);
}

}  // namespace

namespace {

TEST_F(MouseSelectionTest, CellsBesideADraggedBorder) {
  TTableRow row;
  row.format.leftEdge = -100;
  row.format.cellCount = 3;
  for (int i = 0; i < 3; ++i) row.format.cells[static_cast<size_t>(i)].rightBoundary = 1000 * (i + 1);
  struct Case {
    const char* what;
    int32_t x;
    int32_t left;
    int32_t right;
  };
  const Case cases[] = {
      {"the row's left edge", -100, -1, 0},
      {"between the first two cells", 1000, 0, 1},
      {"nearly on a boundary", 2003, 1, 2},
      {"the last cell's right edge", 3000, 2, -1},
      {"too far from any boundary", 1004, -1, -1},
      {"inside a cell", 1500, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->DraggedBorderX = c.x;
    const TDocForm::TBorderCells cells = form->BorderCellsOf(row);
    EXPECT_EQ(cells.left, c.left);
    EXPECT_EQ(cells.right, c.right);
  }
}

}  // namespace
