/*
 * Checks how a document form turns pointer positions and click counts into selections, by calling
 * the form's own methods instead of sending mouse events. The early tests place an anchor in a
 * one-paragraph document, extend the selection and read back its outer range; others cover hand
 * scrolling, the cells beside a dragged table border and block selection by pixel columns. The
 * last fixture builds list paragraphs and selects their labels. Calls pass state on through the
 * document's selection, anchor and caret and through the form's drag data, so their order within a
 * test matters.
 */
#include <gtest/gtest.h>
#include <vector>

#include "document/layout/LayoutContext.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/AutoList.h"
#include "document/model/ListNumbering.h"
#include "document/model/Paragraph.h"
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
    // Three pieces of state stand in for a press: the collapsed selection, the anchor that a later
    // ExtendSelectionTo works from, and the form's word-drag state, reset so that an earlier drag
    // in the same test has no say in the next one.
    SelectRange(*doc, TextPosAt(0, character), TextPosAt(0, character), sfReplace);
    doc->selectionState.anchor = TextPosAt(0, character);
    form->ResetWordDrag();
  }
  TTextRange Selected() const { return doc->Selection().GetOuterRange(); }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
};

TEST_F(MouseSelectionTest, WholeWordsIntoTheNextWordAndCharactersBackInTheFirst) {
  // The anchor 2 lies in alpha and the target 8 in beta, so both words are taken whole: 0 to 10,
  // without the space after beta. Back at 1 the pointer is in the anchor's own word again, and the
  // range shrinks to the characters between 1 and 2.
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
  // With the option off, the same press and move as in the test above give the bare positions 2
  // and 8 instead of 0 and 10.
  DocFormOptions().selectWholeWords = false;
  PressAt(2);
  form->ExtendSelectionTo(TextPosAt(0, 8), false);
  EXPECT_EQ(Selected().start.character, 2);
  EXPECT_EQ(Selected().end.character, 8);
}

TEST_F(MouseSelectionTest, CtrlDragAddsARange) {
  DocFormOptions().selectWholeWords = false;
  SelectRange(*doc, TextPosAt(0, 0), TextPosAt(0, 5), sfReplace);
  // The anchor is written directly because PressAt replaces the selection, which would lose the
  // range 0 to 5 that the added one has to join.
  doc->selectionState.anchor = TextPosAt(0, 11);
  form->ExtendSelectionTo(TextPosAt(0, 16), true);
  // An ASSERT, since the lines below read range 1 and need it to exist.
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
  // Paragraph 1 is the table cell. Two text paragraphs may span the table between them, and the
  // cell may be paired with itself, but a pair with one end in the table and one outside is
  // refused whichever comes first.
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
  // The text follows the pointer: from 50 to 90 is 40 pixels down, so the scroll position falls
  // from 100 to 60. At 400 the sum would be 100 - 350 = -250, which stops at 0.
  pagesForm.HandScroll(50, 90);
  EXPECT_EQ(view.ScrollPos().y, 60);
  pagesForm.HandScroll(50, 400);
  EXPECT_EQ(view.ScrollPos().y, 0) << "not above the top";
  pagesForm.HandScroll(50, -100000);
  // Clamping a position far beyond the document yields the largest scroll position, so the test
  // needs no page height of its own.
  EXPECT_EQ(view.ScrollPos().y, view.ClampScrollPos({0, 1 << 30}).y) << "not beyond the end";
  // Cancelling the mode has to clear both the form's scrolling flag and the mouse capture taken
  // when the hand scroll began.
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
  // The boundaries come out at 1000, 2000 and 3000, with the row's left edge at -100. In the cases
  // below -1 stands for no cell on that side. An x of 2003, three off a boundary, still matches,
  // while 1004, four off, gives -1 on both sides.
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

namespace {

// The x of a paragraph's character from the left of its first line's box.
int32_t LineX(TDoc& doc, int32_t par, int32_t character) {
  TLine& line = *doc.Par(par).Lines().front();
  // The line's character positions are scaled by the zoom before the pixel inset is added, so the
  // result is in the same pixels as the block's anchorX and currentX.
  return line.Box->pixelInsets.left + doc.View().ZoomScale(GetLineCharX(LayoutContextOf(doc), line, character));
}

TEST_F(MouseSelectionTest, ABlockSelectsTheCharactersBetweenItsEdgesOnEveryLine) {
  TContentBuilder text, empty, cell;
  text.Text(u"alpha beta gamma");
  cell.Text(u"in a cell");
  TDoc& blockDoc = NewDoc(std::vector<TParDescription>{
      {text.Mark()}, {TContentBuilder().Mark()}, {cell.Mark(), TStory::Main, true}, {TContentBuilder().Text(u"alpha beta gamma").Mark()}});
  TDocForm& blockForm = Form(blockDoc);
  TDocForm::TBlockSelection block;
  block.anchor = block.start = block.end = TextPosAt(0, 2);
  block.anchorX = block.currentX = LineX(blockDoc, 0, 2);
  // The form gets the block as it stood at the press, with both ends at character 2. The update
  // below passes a copy with a moved end, so the form can tell that something changed.
  blockForm.BlockSelection = block;
  block.current = TextPosAt(3, 8);
  block.currentX = LineX(blockDoc, 3, 8);
  blockForm.UpdateBlockSelection(block);

  // A reference to the document's own selection, not a copy: the checks after the later updates
  // read their results through it.
  const TCompoundFragment& selection = blockDoc.Selection();
  EXPECT_EQ(selection.Shape(), TFragmentShape::Block);
  ASSERT_EQ(selection.GetCount(), 2) << "the table's paragraph is left out";
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TTextRange& r = selection.GetRange(i);
    EXPECT_EQ(r.start.paragraph, i == 0 ? 0 : 3);
    EXPECT_EQ(r.start.character, 2);
    // The right edge of the block is the left edge of character 8, and the character that begins
    // there is included, so the exclusive end is 9. Both text lines hold the same words and give
    // the same offsets.
    EXPECT_EQ(r.end.character, 9);
  }
  // An empty paragraph has no characters to select, so it adds no range and is recorded among the
  // block's empty rows instead.
  ASSERT_EQ(blockForm.BlockSelection.emptyRows.size(), 1u);
  EXPECT_EQ(blockForm.BlockSelection.emptyRows.front().paragraph, 1);
  EXPECT_EQ(blockForm.BlockSelection.startLineFirst, 0);
  EXPECT_EQ(blockForm.BlockSelection.endLineAfter, blockDoc.Par(3).Lines().front()->CharCount);

  // Dragged back left of the anchor, the edges swap; an unchanged end changes nothing.
  block.current = TextPosAt(3, 0);
  block.currentX = LineX(blockDoc, 3, 0);
  blockForm.UpdateBlockSelection(block);
  // The edges now lie at characters 0 and 2. The one at the right edge is included again, which
  // makes the range 0 to 3.
  EXPECT_EQ(selection.GetRange(0).start.character, 0);
  EXPECT_EQ(selection.GetRange(0).end.character, 3);
  // The selection is altered behind the form's back and the same block is passed again. The
  // altered range 0 to 1 survives, which shows that the update returned without rebuilding the
  // selection.
  blockDoc.Selection().SetRange(0, 0, 0, 1);
  blockForm.UpdateBlockSelection(block);
  EXPECT_EQ(selection.GetCount(), 1);
  EXPECT_EQ(selection.GetRange(0).end.character, 1);
}

// Paragraphs 0-2 in a nine-level list at levels 0, 1, 0; 3 outside lists; 4 in another list.
class ListLabelSelectionTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    std::vector<TParDescription> pars;
    for (const char16_t* text : {u"one", u"one.one", u"two", u"plain", u"other"}) pars.push_back({TContentBuilder().Text(text).Mark()});
    doc = &NewDoc(pars, false);
    for (int i = 0; i < 2; ++i) {
      doc->AutoLists().push_back(CreateAutoList());
      // The braces build the string from two characters. A literal starting with a null would be
      // read as a null-terminated string and come out empty.
      doc->AutoLists().back()->levels[0].numberText = std::u16string{u'\0', u'.'};
    }
    list = doc->AutoLists()[0].get();
    for (int32_t par : {0, 1, 2}) SetParProp(doc->Par(par).Format(), ppList, static_cast<int32_t>(list->Handle()));
    SetParProp(doc->Par(1).Format(), ppListLevel, 1);
    SetParProp(doc->Par(4).Format(), ppList, static_cast<int32_t>(doc->AutoLists()[1]->Handle()));
    // Renumbering has to follow the list and level properties it works from, and Show comes after
    // it so that the layout is made with the final numbers.
    RenumberLists(*doc);
    Show(*doc);
    form = &Form(*doc);
  }
  // A selected label is held as the range from 0 to 1 of its paragraph. Both ends are checked for
  // each range, and the paragraph numbers are returned in the selection's order.
  std::vector<int32_t> Labels() const {
    std::vector<int32_t> pars;
    const TCompoundFragment& selection = doc->Selection();
    for (int32_t i = 0; i < selection.GetCount(); ++i) {
      const TTextRange& r = selection.GetRange(i);
      EXPECT_EQ(r.start.character, 0);
      EXPECT_EQ(r.end.character, 1);
      pars.push_back(r.start.paragraph);
    }
    return pars;
  }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  TAutoList* list = nullptr;
};

TEST_F(ListLabelSelectionTest, ClicksSelectTheParagraphTheLevelOrTheWholeList) {
  struct Case {
    const char* what;
    int32_t par;
    uint8_t clicks;
    bool singleLevel;
    std::vector<int32_t> labels;
  };
  const Case cases[] = {
      {"one click: its own label", 2, 1, false, {2}},
      {"double click: the labels of its level", 2, 2, false, {0, 2}},
      {"double click on the deeper level", 1, 2, false, {1}},
      {"triple click: the whole list", 2, 3, false, {0, 1, 2}},
      {"a single-level list ignores the levels", 2, 2, true, {0, 1, 2}},
      {"the other list", 4, 2, false, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSelection(*doc, 0);
    doc->listLabelsSelected = false;
    constexpr uint8_t single = TAutoList::kSingleLevelFlag;
    // The cases share one list, so the flag is set or cleared every time; otherwise the
    // single-level case would leave it on for the case after it.
    list->flags = static_cast<uint8_t>(c.singleLevel ? (list->flags | single) : (list->flags & ~single));
    // The last argument is -1 for a plain click, which replaces the selection. The toggling test
    // below passes the clicked paragraph's index there instead.
    form->SelectListLabels(TextPosAt(c.par, 0), c.clicks, -1);
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_TRUE(doc->listLabelsSelected);
    EXPECT_EQ(doc->caret.paragraph, c.par);
  }
}

TEST_F(ListLabelSelectionTest, CtrlClicksToggleOneLabelAndSelectedTextLendsItsListParagraphs) {
  form->SelectListLabels(TextPosAt(0, 0), 1, -1);
  form->SelectListLabels(TextPosAt(2, 0), 1, 2);
  EXPECT_EQ(Labels(), (std::vector<int32_t>{0, 2}));
  // Toggling a selected label takes it out: {0} grows to {0, 2}, shrinks to {2} and ends empty, at
  // which point the label flag has to go off too.
  form->SelectListLabels(TextPosAt(0, 0), 1, 0);
  EXPECT_EQ(Labels(), (std::vector<int32_t>{2}));
  form->SelectListLabels(TextPosAt(2, 0), 1, 2);
  EXPECT_FALSE(HasSelection(*doc)) << "the last label left: nothing selected";
  EXPECT_FALSE(doc->listLabelsSelected);

  // Text selected over the list: a toggled label joins its list paragraphs, the plain one stays out.
  SelectRange(*doc, TextPosAt(1, 1), TextPosAt(3, 2), sfReplace);
  // The text range touches paragraphs 1, 2 and 3. Paragraph 3 is in no list and drops out, and the
  // toggled 4 joins although it belongs to the other list.
  form->SelectListLabels(TextPosAt(4, 0), 1, 4);
  EXPECT_EQ(Labels(), (std::vector<int32_t>{1, 2, 4}));
}

}  // namespace
