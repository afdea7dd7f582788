/*
 * Checks how a selection is normalised, joined, cut and queried as a list of text ranges. The
 * tests build a document from text and table grids, apply an operation and mostly compare the
 * result as a string from Describe. In a grid a slash parts the paragraphs of a cell, a bar parts
 * cells and a semicolon parts rows; a row ends in a one-character paragraph of its own, shown as #
 * in the layouts. A paragraph mark counts as a character, so the text "one" has positions 0 to 4,
 * and 4 lies behind the mark.
 */
#include "document/model/SelectionFragments.h"

#include <gtest/gtest.h>

#include <string>

#include "document/model/CaretPlacement.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

// Writes a range as paragraph:character-paragraph:character, with a space between ranges, so a
// failed comparison shows the whole list at once.
std::string Describe(const TCompoundFragment& f) {
  std::string out;
  for (int32_t k = 0; k < f.GetCount(); ++k) {
    const TTextRange& r = f.GetRange(k);
    if (!out.empty()) out += " ";
    out += std::to_string(r.start.paragraph) + ":" + std::to_string(r.start.character) + "-" +
           std::to_string(r.end.paragraph) + ":" + std::to_string(r.end.character);
  }
  return out;
}

// The count is set to 0 first, so the fragment holds just the given ranges, whatever a new one
// starts with.
TFragmentPtr FragmentOf(std::initializer_list<TTextRange> ranges) {
  TFragmentPtr f = NewCompoundFragment();
  f->SetCount(0);
  for (const TTextRange& r : ranges) f->InsertRange(f->GetCount(), r);
  return f;
}

// Works like a drag from r.start to r.end: the start becomes the anchor and may lie after the end
// in the text.
void Select(TDoc& doc, const TTextRange& r) { SelectRange(doc, r.start, r.end, 0); }

}  // namespace

TEST(SelectionFragments, RangeEndsMoveOffParagraphMarks) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"one").Text(u"two").Grid("a/b|c").Text(u"z");
  // 0 one 1 two | 2 a 3 b| 4 c| 5 # | 6 z
  const struct {
    TTextRange range;
    TCellRule cells;
    const char* normalized;
  } cases[] = {
      {RangeOf(0, 4, 1, 2), TCellRule::Respect, "1:0-1:2"},  // from after a mark into the next paragraph
      {RangeOf(0, 1, 1, 0), TCellRule::Respect, "0:1-0:4"},  // ending at character 0
      {RangeOf(1, 2, 0, 1), TCellRule::Respect, "0:1-1:2"},  // ordered
      {RangeOf(0, 1, 1, 99), TCellRule::Respect, "0:1-1:4"},  // clamped
      {RangeOf(0, 1, 3, 0), TCellRule::Respect, "0:1-3:0"},  // an end in a cell stays with cells respected
      {RangeOf(0, 1, 3, 0), TCellRule::Ignore, "0:1-2:2"},
      {RangeOf(2, 2, 3, 1), TCellRule::Respect, "3:0-3:1"},  // on within the cell
      {RangeOf(3, 2, 4, 1), TCellRule::Respect, "3:2-4:1"},  // not into the next cell
      {RangeOf(1, 4, 1, 4), TCellRule::Respect, "2:0-2:0"},
  };
  // A start behind a paragraph mark moves on to the next paragraph, and an end at character 0
  // moves back behind the previous mark. The empty range 1:4-1:4 moves as a whole to 2:0; if its
  // start moved alone, it would lie after its end.
  for (const auto& c : cases) {
    // Works on a copy, so the failure message can still show the range the case began with.
    TTextRange r = c.range;
    NormalizeRangeEnds(doc, r, c.cells);
    TFragmentPtr f = FragmentOf({r});
    EXPECT_EQ(Describe(*f), c.normalized) << Describe(*FragmentOf({c.range}));
  }
}

TEST(SelectionFragments, NormalizingWidensASelectedLastParagraphToItsCell) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Grid("a/b/c|d").Text(u"z");
  // 0 a 1 b 2 c| 3 d| 4 #; 5 z
  const struct {
    TTextRange range;
    const char* normalized;
  } cases[] = {
      {RangeOf(2, 0, 2, 2), "0:0-2:2"},  // the last paragraph with its end mark
      {RangeOf(2, 1, 2, 2), "0:0-2:2"},  // the end mark alone
      {RangeOf(2, 0, 2, 1), "2:0-2:1"},  // without the mark
      {RangeOf(1, 0, 1, 2), "1:0-1:2"},  // not the cell's last paragraph
      {RangeOf(5, 0, 5, 2), "5:0-5:2"},  // outside tables
  };
  for (const auto& c : cases) {
    TFragmentPtr f = FragmentOf({c.range});
    NormalizeFragments(doc, *f);
    EXPECT_EQ(Describe(*f), c.normalized);
  }
  // Widened ranges join the ranges they now touch.
  TFragmentPtr two = FragmentOf({RangeOf(0, 0, 1, 0), RangeOf(2, 0, 2, 2)});
  // The second range widens to 0:0-2:2 and then takes in 0:0-1:0, so joining has to come after
  // widening.
  NormalizeFragments(doc, *two);
  EXPECT_EQ(Describe(*two), "0:0-2:2");
}

TEST(SelectionFragments, RangesMeetingAtAParagraphEndJoinAcrossCellsOnlyByTheCellRules) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"one").Text(u"two").Grid("a|b;c|d").Text(u"z");
  // 0 one 1 two | 2 a| 3 b| 4 # | 5 c| 6 d| 7 # | 8 z
  const struct {
    const char* what;
    // Normalised in place by the loop below: const protects the pointer here, not the fragment it
    // leads to.
    TFragmentPtr f;
    const char* normalized;
  } cases[] = {
      {"plain paragraphs", FragmentOf({RangeOf(0, 1, 0, 4), RangeOf(1, 0, 1, 2)}), "0:1-1:2"},
      {"not at the mark", FragmentOf({RangeOf(0, 1, 0, 3), RangeOf(1, 0, 1, 2)}), "0:1-0:3 1:0-1:2"},
      {"whole cells of one row", FragmentOf({RangeOf(2, 0, 2, 2), RangeOf(3, 0, 3, 2)}), "2:0-3:2"},
      {"part of a cell", FragmentOf({RangeOf(2, 0, 2, 2), RangeOf(3, 0, 3, 1)}), "2:0-2:2 3:0-3:1"},
      {"whole rows", FragmentOf({RangeOf(2, 0, 4, 1), RangeOf(5, 0, 7, 1)}), "2:0-7:1"},
      {"a row and a cell of the next", FragmentOf({RangeOf(2, 0, 4, 1), RangeOf(5, 0, 5, 2)}), "2:0-4:1 5:0-5:2"},
      {"text and the first row", FragmentOf({RangeOf(1, 0, 1, 4), RangeOf(2, 0, 4, 1)}), "1:0-4:1"},
      {"text and the first cell", FragmentOf({RangeOf(1, 0, 1, 4), RangeOf(2, 0, 2, 2)}), "1:0-1:4 2:0-2:2"},
      {"the last row and text", FragmentOf({RangeOf(5, 0, 7, 1), RangeOf(8, 0, 8, 1)}), "5:0-8:1"},
      {"overlapping, empty dropped", FragmentOf({RangeOf(0, 2, 0, 2), RangeOf(1, 1, 1, 3), RangeOf(1, 0, 1, 2)}),
       "1:0-1:3"},
  };
  for (const auto& c : cases) {
    // Ranges can join at a paragraph end when the first takes in the mark and the second starts
    // the next paragraph. In a table this needs whole cells of one row or whole rows: 2:0-4:1 and
    // 5:0-7:1 give 2:0-7:1, but a full row and one cell of the next stay apart. Text likewise
    // joins a whole row but not a single cell.
    NormalizeFragments(doc, *c.f);
    EXPECT_EQ(Describe(*c.f), c.normalized) << c.what;
  }
}

TEST(SelectionFragments, SelectingAcrossCellsTakesTheBlockOfCellsOrWholeRows) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"before").Grid("a|b|c;d|e|f;g|h|i").Text(u"after");
  // 0 before | 1 a 2 b 3 c 4 # | 5 d 6 e 7 f 8 # | 9 g 10 h 11 i 12 # | 13 after
  const struct {
    const char* what;
    TTextRange drag;
    const char* selected;
  } cases[] = {
      {"row 1 column 2 to row 3 column 1", RangeOf(2, 1, 9, 1), "1:0-2:2 5:0-6:2 9:0-10:2"},
      {"backwards", RangeOf(9, 1, 2, 1), "1:0-2:2 5:0-6:2 9:0-10:2"},
      {"within a row", RangeOf(6, 0, 7, 1), "6:0-7:2"},
      {"text before into row 2", RangeOf(0, 2, 6, 1), "0:2-8:1"},
      {"row 3 into the text after", RangeOf(10, 1, 13, 2), "9:0-13:2"},
      {"inside one cell", RangeOf(6, 0, 6, 1), "6:0-6:1"},
      {"a cell up to its end mark", RangeOf(6, 1, 6, 2), "6:0-6:2"},
  };
  for (const auto& c : cases) {
    // A drag between cells sets two corners: row 1 column 2 and row 3 column 1 give columns 1 and
    // 2 of three rows. They are stored as one range per row, because the third column lies between
    // them in the text. Once an end lies outside the table, whole rows are taken, so 0:2-6:1 runs
    // on to 8:1, behind the end of row 2.
    Select(doc, c.drag);
    EXPECT_EQ(Describe(doc.Selection()), c.selected) << c.what;
    EXPECT_TRUE(HasSelection(doc));
  }
  // A whole table stays one range.
  const TTextRange table = TableRange(doc, 1);
  Select(doc, table);
  EXPECT_EQ(Describe(doc.Selection()), "1:0-12:1");
}

TEST(SelectionFragments, SelectRangeKeepsTheAnchorAndGrowsAMultiSelectionFromItsBase) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"zero").Text(u"one").Text(u"two").Text(u"three");
  Select(doc, RangeOf(1, 1, 1, 3));
  EXPECT_TRUE(SamePos(doc.selectionState.anchor, PosAt(1, 1)));
  Select(doc, RangeOf(1, 1, 2, 2));  // extended: the anchor stays
  EXPECT_TRUE(SamePos(doc.selectionState.anchor, PosAt(1, 1)));
  EXPECT_TRUE(shown.log.Has("layout.Selection 1:1-2:2"));

  // The base must be stored before sfAddToBase, which sets the selection to the base plus the new
  // range. The sfReplace call further down starts afresh and empties the base.
  StoreSelectionBase(doc);
  SelectRange(doc, PosAt(3, 0), PosAt(3, 2), sfAddToBase);
  EXPECT_EQ(Describe(doc.Selection()), "1:1-2:2 3:0-3:2");
  EXPECT_FALSE(HasSingleSelection(doc));
  // With several ranges the start position is the caret; with one range it is the start of that
  // range, as 0:1 shows below.
  EXPECT_TRUE(SamePos(GetSelectionStartPos(doc), doc.caret));
  // A range includes its start and excludes its end: 3:0-3:2 covers 3:1 but not 3:2.
  EXPECT_TRUE(IsPosSelected(doc, PosAt(3, 1)));
  EXPECT_FALSE(IsPosSelected(doc, PosAt(3, 2)));
  EXPECT_FALSE(IsSelectionOneRange(doc));

  SelectRange(doc, PosAt(0, 1), PosAt(0, 2), sfReplace);
  EXPECT_EQ(Describe(doc.Selection()), "0:1-0:2");
  EXPECT_TRUE(doc.selectionState.base->IsEmpty());
  EXPECT_TRUE(SamePos(GetSelectionStartPos(doc), PosAt(0, 1)));

  ClearSelection(doc, 0);
  EXPECT_FALSE(HasSelection(doc));
  // A cleared selection still holds one empty range at 0:0, so a count above zero does not mean
  // that something is selected.
  EXPECT_EQ(Describe(doc.Selection()), "0:0-0:0");
}

TEST(SelectionFragments, AnchorInsideARangeMovesToItsNearerEnd) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"zero").Text(u"one two").Text(u"two").Text(u"three");
  doc.Selection().Assign(*FragmentOf({RangeOf(1, 0, 1, 7), RangeOf(3, 0, 3, 2)}));
  const struct {
    TTextPos anchor;
    TTextPos adjusted;
  } cases[] = {
      {PosAt(1, 2), PosAt(1, 0)},
      {PosAt(1, 5), PosAt(1, 7)},
      {PosAt(1, 7), PosAt(1, 7)},  // at an end already
      {PosAt(2, 1), PosAt(1, 0)},  // in no range
      {PosAt(3, 1), PosAt(3, 0)},  // a tie goes to the start
  };
  for (const auto& c : cases) {
    // In 1:0-1:7 the anchor 1:2 lies 2 characters from the start and 5 from the end, so it goes to
    // the start, while 1:5 goes to the end. An anchor outside the ranges goes to the start of the
    // first one.
    doc.selectionState.anchor = c.anchor;
    AdjustAnchorToSelection(doc);
    EXPECT_TRUE(SamePos(doc.selectionState.anchor, c.adjusted)) << c.anchor.paragraph << ":" << c.anchor.character;
  }
}

TEST(SelectionFragments, ParagraphSelectionAndStoryQueries) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"zero").Text(u"one").Text(u"note", TStory::Footnotes);
  doc.Selection().Assign(*FragmentOf({RangeOf(0, 0, 0, 5)}));
  EXPECT_TRUE(IsParSelected(doc, 0));
  EXPECT_FALSE(IsParSelected(doc, 1));
  EXPECT_EQ(GetSelectionStory(doc), static_cast<uint8_t>(TStory::Main));

  // Paragraph 2 is the footnote, so two stories are selected and the query answers with a value of
  // its own. Starting at character 1 leaves paragraph 0 only partly covered.
  doc.Selection().Assign(*FragmentOf({RangeOf(0, 1, 0, 5), RangeOf(2, 0, 2, 2)}));
  EXPECT_EQ(GetSelectionStory(doc), kSeveralStories);
  EXPECT_FALSE(IsParSelected(doc, 0));

  // With no selection left, the caret decides the story.
  doc.Selection().Clear();
  doc.caret = PosAt(2, 1);
  EXPECT_EQ(GetSelectionStory(doc), static_cast<uint8_t>(TStory::Footnotes));
}

TEST(SelectionFragments, InvertingSelectsTheGapsCutAtCells) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"one").Text(u"two").Text(u"three");
  doc.Selection().Assign(*FragmentOf({RangeOf(1, 0, 1, 4)}));
  InvertSelection(doc);
  EXPECT_EQ(Describe(doc.Selection()), "0:0-0:4 2:0-2:6");
  EXPECT_TRUE(shown.log.Has("layout.Paint all"));

  TShownDocument tabled;
  TDoc& withTable = *tabled.doc;
  TTableBuilder(withTable).Text(u"x").Grid("a|b").Text(u"y");
  // 0 x | 1 a 2 b 3 # | 4 y
  TFragmentPtr f = FragmentOf({RangeOf(0, 0, 4, 2)});
  // The full range falls into five: paragraph x, the cells a and b, the row end and paragraph y.
  SplitFragmentsAtCells(withTable, *f);
  EXPECT_EQ(Describe(*f), "0:0-0:2 1:0-1:2 2:0-2:2 3:0-3:1 4:0-4:2");
  withTable.Selection().Assign(*FragmentOf({RangeOf(0, 1, 0, 2)}));
  InvertSelection(withTable);
  // Cut at the cells, then joined again where whole cells and rows meet.
  EXPECT_EQ(Describe(withTable.Selection()), "0:0-0:1 1:0-4:2");
}

TEST(SelectionFragments, ASelectedCollapsedHeadingCopiesItsHiddenText) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"Head").Text(u"body").Text(u"more").Text(u"Next");
  // Paragraphs 0 and 3 are headings of the same level, so collapsing 0 hides paragraphs 1 and 2
  // and stops at 3. The properties are set directly, so the flag below has to mark the collapsed
  // ranges as out of date.
  for (int32_t par : {0, 3}) SetParProp(doc.Par(par).Format(), ppOutlineLevel, 0);
  SetParProp(doc.Par(0).Format(), ppCollapsed, 1);
  doc.Flags().Set(TDocFlag::CollapsedRangesStale);

  // The heading with the text hidden under it.
  Select(doc, RangeOf(0, 0, 2, 5));
  SelectionChanged(doc);
  // The visible selection is cut back to the heading, while the separate copy keeps the range
  // through the hidden text to 2:5.
  EXPECT_EQ(Describe(doc.Selection()), "0:0-0:5");
  EXPECT_EQ(Describe(*doc.selectionState.copy), "0:0-2:5");

  // The heading alone: the copy takes the hidden text in.
  Select(doc, RangeOf(0, 0, 0, 5));
  SelectionChanged(doc);
  EXPECT_EQ(Describe(doc.Selection()), "0:0-0:5");
  EXPECT_EQ(Describe(*doc.selectionState.copy), "0:0-2:5");

  // Only hidden text: nothing is left, the copy is cleared too.
  doc.Selection().Assign(*FragmentOf({RangeOf(1, 1, 1, 3)}));
  SelectionChanged(doc);
  EXPECT_FALSE(HasSelection(doc));
  EXPECT_TRUE(doc.selectionState.copy->IsEmpty());
}

namespace {

// Lines 100 pixels high, one paragraph each; the window shows what lies between the scroll
// position and 200 pixels below it.
class TScrollingLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  std::optional<TRect> GetLineRect(const TDoc&, const TTextPos& pos) const override {
    return TRect{0, pos.paragraph * 100, 500, pos.paragraph * 100 + 100};
  }
  bool IsRangeOnScreen(TDoc& doc, const TTextRange& range) override {
    const int32_t top = doc.View().ScrollPos().y;
    return range.end.paragraph * 100 + 100 > top && range.start.paragraph * 100 < top + 200;
  }
};

}  // namespace

TEST(SelectionFragments, ShowingTheNextSelectedPartWrapsToTheTop) {
  // The log, layout and window factory are declared before the document, so they are destroyed
  // after it.
  TCallLog log;
  TScrollingLayout layout{log};
  TFakeWindowFactory factory{log, {0, 0, 500, 200}};
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
  TTableBuilder builder(*doc);
  for (int i = 0; i < 12; ++i) builder.Text(u"line");
  builder.Finish();
  // Twelve lines of 100 make 1200, so in a window 200 high the scroll position 1000 shows the last
  // two lines.
  doc->View().SetDocumentSize(500, 1200);
  doc->View().RefreshClientRect();
  doc->Selection().Assign(*FragmentOf({RangeOf(1, 0, 1, 2), RangeOf(8, 0, 8, 2)}));

  // The window shows 400 to 600, between the selected lines at 100 and 800, so the next part below
  // is paragraph 8. At 1000 both lie above it, and the search starts over with paragraph 1.
  doc->View().ScrollTo(0, 400);
  ScrollToNextSelectedPart(*doc);
  EXPECT_TRUE(log.Has("layout.SetCaretPos 8:0"));
  EXPECT_TRUE(log.Has("layout.ScrollToCaret 1"));

  // The entry for 8:0 from the first call would otherwise make the last check fail.
  log.Clear();
  doc->View().ScrollTo(0, 1000);
  ScrollToNextSelectedPart(*doc);
  EXPECT_TRUE(log.Has("layout.SetCaretPos 1:0"));
  EXPECT_FALSE(log.Has("layout.SetCaretPos 8:0"));
}

TEST(SelectionFragments, KeyboardMovesExtendTheSelectionFromItsAnchor) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"zero").Text(u"one").Text(u"two").Text(u"three");
  doc.caret = PosAt(1, 1);

  // Nothing is selected yet, so the caret at 1:1 serves as the anchor. The range end moves back
  // from 3:0 to 2:4, behind the previous mark, but the caret stays at 3:0, so the two may differ.
  PlaceCaretAt(doc, PosAt(3, 0), TPlaceMode::Extend);  // to a later paragraph's start
  EXPECT_EQ(Describe(doc.Selection()), "1:1-2:4");
  EXPECT_TRUE(SamePos(doc.caret, PosAt(3, 0)));

  PlaceCaretAt(doc, PosAt(1, 1), TPlaceMode::Extend);  // back to the anchor: nothing selected
  EXPECT_FALSE(HasSelection(doc));
  EXPECT_TRUE(SamePos(doc.caret, PosAt(1, 1)));

  // The range is stored in text order, so the fixed point 1:1 is now its end, and the anchor has
  // to be kept apart from the range.
  PlaceCaretAt(doc, PosAt(0, 2), TPlaceMode::Extend);  // backwards
  EXPECT_EQ(Describe(doc.Selection()), "0:2-1:1");
  EXPECT_TRUE(SamePos(doc.selectionState.anchor, PosAt(1, 1)));

  // Keep moves the caret alone and leaves the selected range as it was.
  PlaceCaretAt(doc, PosAt(2, 1), TPlaceMode::Keep);
  EXPECT_EQ(Describe(doc.Selection()), "0:2-1:1");
  EXPECT_TRUE(SamePos(doc.caret, PosAt(2, 1)));
}

TEST(SelectionFragments, WrapPointEditingEndsWhenItsShapeLeavesTheSelection) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"zero").Text(u"one");
  auto* shape = new TShape(&doc);
  doc.AddShape(shape);
  shape->Props().wrapKind = swTight;
  shape->SetAnchorPosition(&doc.Par(1), 0);
  doc.selectedShapes = {shape};
  doc.wrapPointsShape = shape;

  // Text elsewhere keeps the shape selected, and its editing on.
  Select(doc, RangeOf(0, 0, 0, 2));
  // Set between Select and SelectionChanged, so that the update leaves the selected shape alone.
  doc.Flags().Set(TDocFlag::KeepShapeSelection);
  SelectionChanged(doc);
  EXPECT_EQ(doc.wrapPointsShape, shape);

  // Another wrapping style ends the editing, repainting the window.
  shape->Props().wrapKind = swSquare;
  // Drops earlier entries, so that the repaint found below comes from ending the editing.
  shown.log.calls.clear();
  doc.CheckWrapPointsEditing();
  EXPECT_EQ(doc.wrapPointsShape, nullptr);
  EXPECT_TRUE(shown.log.Has("layout.Paint all"));

  // Selecting the anchor paragraph takes the shape out of the selection and ends its editing.
  shape->Props().wrapKind = swThrough;
  // Editing is turned on again by hand, because the check above ended it; this time the selection
  // is to end it.
  doc.wrapPointsShape = shape;
  Select(doc, RangeOf(1, 0, 1, 4));
  SelectionChanged(doc);
  EXPECT_TRUE(doc.selectedShapes.empty());
  EXPECT_EQ(doc.wrapPointsShape, nullptr);
}
