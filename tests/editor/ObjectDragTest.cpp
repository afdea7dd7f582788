/*
 * Drives drags of inline pictures, table borders and handles, floating shapes and wrap points,
 * from the press to the release or a cancel. A hit test at the press point supplies the target,
 * BeginObjectDrag or BeginShapeMove starts the drag, TrackObjectDrag follows the pointer and
 * EndObjectDrag commits, returning whether the document changed. Some tests send real mouse and
 * key events through the window instead. The form holds the running drag and its feedback, and the
 * document's undo history shows whether a drag committed. Tests that go on after an undo lay the
 * document out again with Show first.
 */
#include "editor/ObjectDrag.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/Operation.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "editor/ShapeDrag.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/editor/MouseEvents.h"
#include "tests/support/TableBuilder.h"

namespace {

using platform::TPoint;
using platform::TRect;

// Designated initializers name the key that is held; the remaining members keep their defaults.
constexpr TDragKeys kNoKeys{};
constexpr TDragKeys kShift{.shift = true};
constexpr TDragKeys kCtrl{.ctrl = true};

class ObjectDragTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // The hook stores the latest status text in the fixture, where the picture test reads the size
    // shown during a drag. The lambda holds a pointer to this fixture, so it can be called just as
    // long as the fixture lives.
    DocFormHooks().showStatusMessage = [this](const std::u16string& text) { status = text; };
  }
  TDocHitInfo Hit(TDocForm& form, TPoint client) const {
    TDocHitInfo info;
    form.HitTest(client.x, client.y, info);
    return info;
  }
  // A press at from, one move to to and the release there; true when the document changed.
  bool Drag(TDocForm& form, TPoint from, TPoint to, TDragKeys keys = kNoKeys) {
    // The hit is taken before the drag begins, from the layout as the user would see it at the
    // press. The start is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    const TDocHitInfo hit = Hit(form, from);
    EXPECT_EQ(BeginObjectDrag(form, hit, from, keys), TObjectPress::DragStarted);
    TrackObjectDrag(form, to, keys);
    return EndObjectDrag(form, to, keys);
  }
  // What the form's window shows now, and a pixel of it by the form's client point.
  static QImage Shown(TDocForm& form) {
    // The event loop runs first so that pending paint events reach the window before its pixels
    // are read.
    uitest::RunEventLoop(10);
    return uitest::ShownPixels(form.Widget());
  }
  static uint32_t Pixel(TDocForm& form, const QImage& image, int32_t x, int32_t y) {
    // The image is addressed in coordinates of the top-level window, so a client point of the form
    // is mapped there before the pixel is read.
    const QPoint p = form.Widget()->mapTo(form.Widget()->window(), QPoint(x, y));
    return uitest::PixelColor(image, p.x(), p.y());
  }
  static std::string LastUndoName(TDoc& doc) {
    // The cursor is the index of the last operation in effect: 0 after one commit and -1 when
    // there is none or it has been undone. The check keeps At from being called with -1.
    if (doc.History().Cursor() < 0) return "";
    return std::string(UndoName(doc.History().At(doc.History().Cursor()).nameIndex));
  }

  std::u16string status;
};

// ---- Inline pictures.

// "a", a picture of 1800 x 1200 twips (120 x 80 pixels), "b"; the picture selected.
class PictureDragTest : public ObjectDragTest {
 protected:
  void SetUp() override {
    ObjectDragTest::SetUp();
    doc = &NewPictureDoc(picture);
    form = &Form(*doc);
    // Character 0 is "a", 1 is the picture and 2 is "b", so the range 1 to 2 holds just the
    // picture. Its handles are hit-tested while it is selected.
    doc->Selection().SetRange(0, 1, 0, 2);
    TLine& line = *doc->Par(0).Lines().front();
    const ::TPoint origin = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
    const int32_t left = origin.x + doc->View().ZoomScale(GetLineCharX(LayoutContextOf(*doc), line, 1));
    // The point 60 right and 40 down from the picture's corner is the middle of its 120 x 80
    // pixels. The hit there gives the rectangle from which the handle points are worked out.
    rect = Hit(*form, form->DocumentToWindow({left + 60, origin.y + doc->View().TwipsToPixelsY(line.Top) + 40})).PictureRect;
  }
  // The window point of a handle: just inside the picture's corner or edge middle.
  TPoint HandlePoint(int handle) const {
    // The left or top edge moves one pixel in, and so does the right or bottom edge, so the point
    // falls inside the picture. A handle that moves neither side of an axis sits halfway along it,
    // as the right side handle 5 does vertically.
    const int32_t x = HandleMovesLeft(handle) ? rect.left + 1 : HandleMovesRight(handle) ? rect.right - 1 : (rect.left + rect.right) / 2;
    const int32_t y = HandleMovesTop(handle) ? rect.top + 1 : HandleMovesBottom(handle) ? rect.bottom - 1 : (rect.top + rect.bottom) / 2;
    return form->DocumentToWindow({x, y});
  }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  TShape* picture = nullptr;
  TRect rect;  // document pixels
};

TEST_F(PictureDragTest, HandlesScaleThePictureWithinFiveToAThousandPercent) {
  ASSERT_EQ(rect.Width(), 120);
  ASSERT_EQ(rect.Height(), 80);
  struct Case {
    const char* what;
    int handle;
    bool lockAspect;
    TPoint move;
    int32_t scaleX, scaleY;
  };
  // The expected scales follow from 120 x 80 pixels: 60 more across is 180 / 120 = 150 %. For the
  // locked top-left corner the pointer asks for 150 % across and 112.5 % down, and the larger goes
  // to both. The last two would give a negative width and 2600 %, and stop at 5 and 1000.
  const Case cases[] = {
      {"a corner without lock aspect keeps no ratio", 8, false, {60, 0}, 150, 100},
      {"a corner with lock aspect keeps the ratio", 8, true, {60, 0}, 150, 150},
      {"the top-left corner with lock aspect", 1, true, {-60, -10}, 150, 150},
      {"a side handle changes the width only, locked or not", 5, true, {60, 0}, 150, 100},
      {"the bottom middle the height only", 7, false, {0, 40}, 100, 150},
      {"no smaller than 5 %", 5, false, {-400, 0}, 5, 100},
      {"no larger than 1000 %", 7, false, {0, 2000}, 100, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picture->Props().SetProp(kShapePropLockAspectRatio, c.lockAspect ? 1 : 0);
    const TPoint from = HandlePoint(c.handle);
    // Makes sure that the press lands on the intended handle; otherwise a wrong scale could come
    // from the wrong handle and mislead the reader.
    ASSERT_EQ(Hit(*form, from).PictureHandle, c.handle);
    const int32_t before = doc->History().Cursor();
    EXPECT_TRUE(Drag(*form, from, {from.x + c.move.x, from.y + c.move.y}));
    EXPECT_EQ(picture->Props().scaleX, c.scaleX);
    EXPECT_EQ(picture->Props().scaleY, c.scaleY);
    EXPECT_EQ(doc->History().Cursor(), before + 1) << "one operation";
    EXPECT_EQ(LastUndoName(*doc), "format picture");
    EXPECT_EQ(form->DragFeedbackShown(), 0);
    // HandlePoint uses the rectangle measured in SetUp, so the picture has to be back at 100 %,
    // laid out and selected again before the next case presses on it.
    doc->History().Undo();
    EXPECT_EQ(picture->Props().scaleX, 100);
    EXPECT_EQ(picture->Props().scaleY, 100);
    Show(*doc);
    doc->Selection().SetRange(0, 1, 0, 2);
  }
}

TEST_F(PictureDragTest, TheOutlineAndSizeShowDuringTheDragAndNothingHappensShortOfTheDragDistance) {
  const TPoint from = HandlePoint(8);
  const QImage before = Shown(*form);
  ASSERT_EQ(BeginObjectDrag(*form, Hit(*form, from), from, kNoKeys), TObjectPress::DragStarted);
  // The distance is asked of the platform layer, so the test holds for whatever value is set. One
  // pixel less must leave no outline, no status and no operation, even when the button is released
  // there.
  const int distance = platform::ui::DragDistance();
  TrackObjectDrag(*form, {from.x + distance - 1, from.y}, kNoKeys);
  EXPECT_EQ(form->DragFeedbackShown(), 0) << "one pixel short of the drag distance";
  EXPECT_FALSE(EndObjectDrag(*form, {from.x + distance - 1, from.y}, kNoKeys));
  EXPECT_EQ(doc->History().Count(), 0);
  EXPECT_EQ(picture->Props().scaleX, 100);

  ASSERT_EQ(BeginObjectDrag(*form, Hit(*form, from), from, kNoKeys), TObjectPress::DragStarted);
  TrackObjectDrag(*form, {from.x + 30, from.y + 20}, kNoKeys);
  EXPECT_EQ(form->DragFeedbackShown(), 1);
  // 30 of 120 pixels and 20 of 80 are both a quarter, so the text is the same with the aspect
  // ratio locked or free.
  EXPECT_EQ(status, u"Picture size: 125% on width, 125% on height");
  // The outline is the picture's new rectangle, drawn over the window.
  const QImage during = Shown(*form);
  EXPECT_NE(during, before);
  // The bottom-right pixel of the enlarged outline, outside the original picture. It has to differ
  // from the earlier image during the drag and match it again after the cancel.
  const TPoint corner = form->DocumentToWindow({rect.right + 30 - 1, rect.bottom + 20 - 1});
  EXPECT_NE(Pixel(*form, during, corner.x, corner.y), Pixel(*form, before, corner.x, corner.y));
  // A cancel erases it and leaves the picture as it was.
  form->WMCancelMode();
  EXPECT_FALSE(IsObjectDragRunning(*form));
  EXPECT_EQ(form->DragFeedbackShown(), 0);
  const QImage after = Shown(*form);
  EXPECT_EQ(Pixel(*form, after, corner.x, corner.y), Pixel(*form, before, corner.x, corner.y));
  // An end without a running drag returns false and commits nothing, which is what a button
  // release after a cancel amounts to.
  EXPECT_FALSE(EndObjectDrag(*form, {from.x + 30, from.y + 20}, kNoKeys));
  EXPECT_EQ(doc->History().Count(), 0);
  EXPECT_EQ(picture->Props().scaleX, 100);
}

TEST_F(PictureDragTest, TheMouseResizesThePictureAndFocusLossCancels) {
  testsupport::TMouseEvents mouse(*form, *doc);
  const TPoint from = HandlePoint(8);
  // The mouse helper sends a press, a first move of 10 pixels, a move to the target and a release.
  // The target adds 60 to 120 and 40 to 80 pixels, so both scales come to 150 %.
  mouse.Drag(from, {from.x + 60, from.y + 40});
  EXPECT_EQ(picture->Props().scaleX, 150);
  EXPECT_EQ(picture->Props().scaleY, 150);
  EXPECT_EQ(doc->History().Cursor(), 0);
  EXPECT_FALSE(IsObjectDragRunning(*form));
  doc->History().Undo();
  Show(*doc);
  doc->Selection().SetRange(0, 1, 0, 2);

  // The window loses the focus halfway: the outline goes and the picture stays as it was.
  mouse.Press(from);
  mouse.Move({from.x + 30, from.y});
  EXPECT_EQ(form->DragFeedbackShown(), 1);
  // Losing the focus ends the drag at once, so the release that still arrives finds nothing to
  // commit. The cursor stays at -1, where the undo above left it.
  form->WMKillFocus();
  EXPECT_EQ(form->DragFeedbackShown(), 0);
  mouse.Release({from.x + 30, from.y});
  EXPECT_EQ(picture->Props().scaleX, 100);
  EXPECT_EQ(doc->History().Cursor(), -1);
}

// ---- Tables.

// "before", a 3 x 3 table of 1500-twip (100-pixel) cells, "after".
class TableDragTest : public ObjectDragTest {
 protected:
  void SetUp() override {
    ObjectDragTest::SetUp();
    doc = &NewDoc({{TContentBuilder().Text(u"x").Mark()}}, false);
    // The builder's content takes the place of the "x" the document was made with, so "before" is
    // paragraph 0 and the first cell paragraph 1. In the grid text a bar parts cells and a
    // semicolon parts rows.
    TTableBuilder(*doc).Text(u"before").Grid("a|b|c;d|e|f;g|h|i", 1500).Text(u"after");
    doc->UpdateSectionRanges();
    Show(*doc);
    form = &Form(*doc);
    rows = TableRowsOf(*doc, 1);
    ASSERT_EQ(rows.size(), 3u);
  }
  TTableBox* Table() const {
    // The table is searched for in the current pages at each call, so a caller gets the box of the
    // present layout. The result is null when no page holds a table.
    for (TPage* page : doc->Pages())
      if (TTableBox* table = FindTable(*page)) return table;
    return nullptr;
  }
  static TTableBox* FindTable(TBox& box) {
    // The kind decides whether the cast is valid, so it is tested first. Other boxes are searched
    // depth first, and the first table met is returned.
    if (box.kind == TBoxKind::Table) return static_cast<TTableBox*>(&box);
    for (TBox* child : box.children)
      if (TTableBox* found = FindTable(*child)) return found;
    return nullptr;
  }
  // The cell box starting with the paragraph, in document pixels.
  TRect CellRect(int32_t par) const {
    for (TBox* child : Table()->children) {
      // The kind is checked before the cast to a cell. A cell is known by the paragraph its range
      // starts with; when none starts there the result is an empty rectangle.
      if (child->kind != TBoxKind::Cell || static_cast<TCellBox*>(child)->cellRange.start.paragraph != par) continue;
      const ::TPoint o = MapBoxPointToDocument(*child, {0, 0});
      return {o.x, o.y, o.x + child->pixelRect.Width(), o.y + child->pixelRect.Height()};
    }
    return {};
  }
  TPoint Window(int32_t x, int32_t y) const { return form->DocumentToWindow({x, y}); }
  // Boundaries of a row: its left edge and each cell's right edge.
  static std::vector<int32_t> Boundaries(const TTableRow& row) {
    // A row of n cells gives n + 1 values: b[0] is the left edge, and cell i lies between b[i] and
    // b[i + 1].
    std::vector<int32_t> b{row.format.leftEdge};
    for (int32_t i = 0; i < row.format.cellCount; ++i) b.push_back(row.format.cells[static_cast<size_t>(i)].rightBoundary);
    return b;
  }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  std::vector<TTableRow*> rows;
};

// Paragraphs: 0 "before", 1-3 a b c, 4 row end, 5-7 d e f, 8 row end, 9-11 g h i, 12 row end.
TEST_F(TableDragTest, AColumnBorderMovesAloneWithShiftTakesTheRestAlongWithCtrlRescalesBothSides) {
  const std::vector<int32_t> start = Boundaries(*rows[0]);
  ASSERT_EQ(start, (std::vector<int32_t>{0, 1500, 3000, 4500}));
  const TRect a = CellRect(1);
  // The last pixel column of cell a. The hit test reports the border between a and b as a Left one
  // even from this side.
  const TPoint border = Window(a.right - 1, (a.top + a.bottom) / 2);
  ASSERT_EQ(Hit(*form, border).TableBorder, THitCellBorder::Left);
  struct Case {
    const char* what;
    TDragKeys keys;
    int32_t dx;
  };
  // At 15 twips a pixel, 30 pixels ask for 450 twips and 400 for 6000, far past the neighbouring
  // border. The plain drag then has to keep the border between 180 and 2820.
  const Case cases[] = {
      {"plain, to the right", kNoKeys, 30},
      {"plain, to the left", kNoKeys, -30},
      {"Shift", kShift, 30},
      {"Ctrl", kCtrl, 30},
      {"plain, far right: stops 180 twips before the next border", kNoKeys, 400},
      {"plain, far left: stops 180 twips after the table's edge", kNoKeys, -400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Drag(*form, border, {border.x + c.dx, border.y}, c.keys));
    EXPECT_EQ(LastUndoName(*doc), "format table");
    for (const TTableRow* row : rows) {
      const std::vector<int32_t> b = Boundaries(*row);
      ASSERT_EQ(b.size(), 4u);
      EXPECT_EQ(b[0], 0);
      // The shift is taken from the result, not worked out from the pointer, so the checks hold
      // even if the border lands a little off the pointer. The direction and the relations between
      // the borders are what is tested.
      const int32_t moved = b[1] - 1500;
      EXPECT_EQ(moved > 0, c.dx > 0) << "the border follows the pointer";
      EXPECT_GE(b[1] - b[0], 180);
      EXPECT_GE(b[2] - b[1], 180);
      if (c.keys.shift) {
        EXPECT_EQ(b[2], 3000 + moved) << "the borders right of it move as far";
        EXPECT_EQ(b[3], 4500 + moved);
      } else if (c.keys.ctrl) {
        EXPECT_EQ(b[3], 4500) << "the table keeps its width";
        // Cells b and c start equally wide, so they stay equal in what is left. With the border
        // 450 twips to the right, 4500 - 1950 = 2550 is shared as 1275 each; the tolerance of 1
        // covers rounding.
        EXPECT_NEAR(b[2] - b[1], b[3] - b[2], 1) << "the right side keeps its proportions";
      } else {
        EXPECT_EQ(b[2], 3000) << "only the dragged border moves";
        EXPECT_EQ(b[3], 4500);
      }
    }
    // One undo has to bring back the starting borders, because the next case begins its drag at
    // the same point and compares with the same numbers.
    doc->History().Undo();
    EXPECT_EQ(Boundaries(*rows[0]), start);
    Show(*doc);
  }
}

// With cells selected, Ctrl rescales only the selected cells next to the border.
TEST_F(TableDragTest, CtrlRescalesOnlyTheSelectedCellsOfEachRow) {
  const TRect b = CellRect(2);
  const TPoint border = Window(b.right - 1, (b.top + b.bottom) / 2);
  for (const bool selectColumns : {false, true}) {
    SCOPED_TRACE(selectColumns ? "columns b and c selected: a keeps its width" : "nothing selected: both sides of the whole row");
    if (selectColumns) {
      // The span from 1600 to 4400 lies within columns b and c, which run from 1500 to 4500, and
      // no row bounds are given. That makes two cells in each of three rows, the six checked
      // below.
      TFragmentPtr cells = GetColumnCellRanges(*doc, TableRange(*doc, 1), 1600, 4400, kNoRowBound, kNoRowBound);
      doc->Selection().Assign(*cells);
      ASSERT_TRUE(IsTableCellSelection(*doc, doc->Selection()));
      ASSERT_EQ(GetSelectedCellStarts(*doc).size(), 6u);
    } else {
      // A range from 0 to 0 is just a caret, so the first pass runs with no cells selected.
      doc->Selection().SetRange(0, 0, 0, 0);
    }
    ASSERT_EQ(Hit(*form, border).TableBorder, THitCellBorder::Left);
    EXPECT_TRUE(Drag(*form, border, {border.x + 30, border.y}, kCtrl));
    for (const TTableRow* row : rows) {
      const std::vector<int32_t> b = Boundaries(*row);
      const int32_t moved = b[2] - 3000;
      EXPECT_GT(moved, 300);
      EXPECT_EQ(b[3], 4500) << "the table keeps its width";
      // a and b keep their proportions, or a its width when only b and c are rescaled.
      EXPECT_EQ(b[1], selectColumns ? 1500 : std::lround((3000 + moved) / 2.0));
    }
    EXPECT_EQ(LastUndoName(*doc), "format table");
    doc->History().Undo();
    EXPECT_EQ(Boundaries(*rows[1]), (std::vector<int32_t>{0, 1500, 3000, 4500}));
    Show(*doc);
  }
}

// A caret outside the table goes into it, and the view stays where it was.
TEST_F(TableDragTest, TheCaretAndTheViewStayAtTheDraggedTable) {
  // A hundred lines before the table: the caret on the first is out of view once the table shows.
  doc = &NewDoc({{TContentBuilder().Text(u"x").Mark()}}, false);
  TTableBuilder builder(*doc);
  // These lines fill paragraphs 0 to 99, so the table's first cell is paragraph 100, the number
  // used for the rows, the cell rectangle and the caret check below.
  for (int i = 0; i < 100; ++i) builder.Text(u"line");
  builder.Grid("a|b|c;d|e|f;g|h|i", 1500).Text(u"after");
  doc->UpdateSectionRanges();
  Show(*doc);
  form = &Form(*doc);
  rows = TableRowsOf(*doc, 100);
  ASSERT_EQ(rows.size(), 3u);
  const TRect a = CellRect(100);
  // Leaves 40 pixels above the table, so the view is well down the document while the caret is
  // still to be put into its first line.
  doc->View().ScrollToY(a.top - 40);
  uitest::RunEventLoop(5);
  const ::TPoint scrolled = doc->View().ScrollPos();
  ASSERT_GT(scrolled.y, 0);
  {
    // The flag keeps the view from following the caret up to paragraph 0. The block ends the guard
    // right after the move, so the drag itself runs without this help.
    TFlagGuard keepView(doc->Flags(), TDocFlag::KeepView);
    MoveCaretTo(*doc, 0, 2, -1, 0);
  }
  ASSERT_EQ(doc->View().ScrollPos().y, scrolled.y);
  const TRect moved = CellRect(100);
  const TPoint border = Window(moved.right - 1, (moved.top + moved.bottom) / 2);
  ASSERT_EQ(Hit(*form, border).TableBorder, THitCellBorder::Left);
  EXPECT_TRUE(Drag(*form, border, {border.x + 30, border.y}));
  Show(*doc);
  // The drag moves the caret from paragraph 0 into the table, and neither that nor the new layout
  // may scroll the view away from the table.
  EXPECT_EQ(doc->View().ScrollPos().y, scrolled.y);
  EXPECT_TRUE(InSameTable(*doc, doc->caret.paragraph, 100));
  EXPECT_GT(Boundaries(*rows[0])[1], 1500);
  doc->History().Undo();
  EXPECT_EQ(Boundaries(*rows[0])[1], 1500);
}

TEST_F(TableDragTest, RowBordersMovesAndResizesCommitOnceAndUndoAtOnce) {
  const TRect e = CellRect(6);
  // The lambda lets the rectangle be computed in steps and still be const. It holds the table's
  // original size in document pixels, which the resize at the end measures its drag by.
  const TRect table = [&] {
    const TTableBox& t = *Table();
    const ::TPoint o = MapBoxPointToDocument(t, {t.tablePixelRect.left, t.tablePixelRect.top});
    return TRect{o.x, o.y, o.x + t.tablePixelRect.Width(), o.y + t.tablePixelRect.Height()};
  }();
  // The row border below the middle row, dragged down: an at-least height.
  const TPoint bottom = Window((e.left + e.right) / 2, e.bottom - 1);
  ASSERT_EQ(Hit(*form, bottom).TableBorder, THitCellBorder::Bottom);
  EXPECT_TRUE(Drag(*form, bottom, {bottom.x, bottom.y + 30}));
  // The stored height starts at 0 and after the drag must exceed the height the row was shown at.
  // The row above keeps its 0, as the border belongs to the row over it.
  EXPECT_GT(rows[1]->format.height, doc->View().PixelsToTwips(e.Height()));
  EXPECT_EQ(rows[0]->format.height, 0);
  doc->History().Undo();
  EXPECT_EQ(rows[1]->format.height, 0);
  Show(*doc);

  // The move handle: every row moves right as far, left aligned.
  doc->View().hoveredTable = Table()->tableStart;
  const TTableBox& t = *Table();
  const ::TPoint handle = MapBoxPointToDocument(t, {t.moveHandle.left + 2, t.moveHandle.top + 2});
  const TPoint move = Window(handle.x, handle.y);
  ASSERT_TRUE(Hit(*form, move).OnTableMoveHandle);
  // Set directly, not by an operation, so it is no undo step of its own and is put back to 0 by
  // hand further down. The drag has to clear it, since the table now stands at a position of its
  // own.
  rows[0]->format.alignment = 1;
  EXPECT_TRUE(Drag(*form, move, {move.x + 20, move.y + 50}));
  EXPECT_EQ(LastUndoName(*doc), "format table");
  for (const TTableRow* row : rows) {
    EXPECT_GT(row->format.leftEdge, 0);
    EXPECT_EQ(row->format.leftEdge, rows[0]->format.leftEdge);
    // The last boundary less the left edge is the row's width, which a move must keep: three cells
    // of 1500 twips are 4500.
    EXPECT_EQ(Boundaries(*row)[3] - row->format.leftEdge, 4500) << "the widths stay";
    EXPECT_EQ(row->format.alignment, 0);
  }
  doc->History().Undo();
  EXPECT_EQ(rows[1]->format.leftEdge, 0);
  rows[0]->format.alignment = 0;
  Show(*doc);

  // The resize handle, dragged left: the cells narrow in proportion.
  doc->View().hoveredTable = Table()->tableStart;
  // The box is fetched again, after the Show above, and the point lies two pixels inside the
  // handle's corner.
  const ::TPoint corner = MapBoxPointToDocument(*Table(), {Table()->resizeHandle.left + 2, Table()->resizeHandle.top + 2});
  const TPoint resize = Window(corner.x, corner.y);
  ASSERT_TRUE(Hit(*form, resize).OnTableResizeHandle);
  // A third of the table's width is about 100 pixels or 1500 twips, so the row shrinks from 4500
  // to roughly 3000. The cells were equal and must stay so, within one twip of rounding.
  EXPECT_TRUE(Drag(*form, resize, {resize.x - table.Width() / 3, resize.y}));
  const std::vector<int32_t> b = Boundaries(*rows[2]);
  EXPECT_LT(b[3], 4500);
  EXPECT_NEAR(b[1] - b[0], b[3] - b[2], 1);
  doc->History().Undo();
  EXPECT_EQ(Boundaries(*rows[2]), (std::vector<int32_t>{0, 1500, 3000, 4500}));
}

TEST_F(TableDragTest, TheBorderGuideIsADottedLineGoneAfterTheReleaseAndAfterACancel) {
  const TRect a = CellRect(1);
  const TPoint border = Window(a.right - 1, (a.top + a.bottom) / 2);
  // The caret in the table, where a drag leaves it.
  MoveCaretTo(*doc, 1, 0, -1, 0);
  // The reference image is taken after the caret is in the table; otherwise the caret's move
  // during the drag would count as a difference at the end.
  const QImage before = Shown(*form);
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "release short of the distance");
    ASSERT_EQ(BeginObjectDrag(*form, Hit(*form, border), border, kNoKeys), TObjectPress::DragStarted);
    TrackObjectDrag(*form, {border.x + 15, border.y}, kNoKeys);
    const QImage during = Shown(*form);
    // The guide runs down the whole document area: three pixels inverted in every eight.
    const int32_t x = form->DocumentToWindow(form->ObjectDrags.table.point).x;
    std::string dots;
    for (int y = form->DocArea.top; y < form->DocArea.top + 16; ++y)
      dots += Pixel(*form, during, x, y) != Pixel(*form, before, x, y) ? 'x' : '.';
    // The pattern repeats every eight pixels, with the first, third and fifth inverted. Sixteen
    // rows from the top of the document area show two full periods.
    EXPECT_EQ(dots, "x.x.x...x.x.x...");
    if (cancel) form->WMCancelMode();
    else EXPECT_TRUE(EndObjectDrag(*form, {border.x + 15, border.y}, kNoKeys));
    EXPECT_EQ(form->DragFeedbackShown(), 0);
    if (!cancel) {
      // The release commits the 15-pixel move, so that pass has to undo it and lay out again. A
      // cancel leaves nothing to undo.
      doc->History().Undo();
      Show(*doc);
      uitest::RunEventLoop(2);
    }
  }
  // Comparing whole images also finds remains of the guide outside the sixteen rows sampled above.
  EXPECT_EQ(Shown(*form), before);
  EXPECT_EQ(Boundaries(*rows[0]), (std::vector<int32_t>{0, 1500, 3000, 4500}));
  EXPECT_EQ(doc->History().Cursor(), -1);
}

TEST_F(TableDragTest, TheMouseDragsABorderWithShiftAndEscCancels) {
  testsupport::TMouseEvents mouse(*form, *doc);
  const TRect b = CellRect(2);
  const TPoint border = Window(b.right - 1, (b.top + b.bottom) / 2);
  ASSERT_EQ(Hit(*form, border).TableBorder, THitCellBorder::Left);
  // Shift is passed with every event of the drag, as it would be while the key is held. The border
  // between b and c moves and c goes along at its full width, so the table grows.
  mouse.Drag(border, {border.x + 20, border.y}, Qt::ShiftModifier);
  for (const TTableRow* row : rows) {
    const std::vector<int32_t> bounds = Boundaries(*row);
    EXPECT_GT(bounds[2], 3000);
    EXPECT_EQ(bounds[3] - bounds[2], 1500) << "the cell right of the border keeps its width";
    EXPECT_EQ(bounds[1], 1500);
  }
  EXPECT_EQ(LastUndoName(*doc), "format table");
  doc->History().Undo();
  Show(*doc);

  // Esc halfway: the guide goes and the table stays.
  mouse.Press(border);
  mouse.Move({border.x + 20, border.y});
  EXPECT_EQ(form->DragFeedbackShown(), 1);
  // The key goes through the form's widget while the button is still down. The release after it
  // must not commit the cancelled move.
  QTest::keyClick(form->Widget(), Qt::Key_Escape);
  EXPECT_EQ(form->DragFeedbackShown(), 0);
  mouse.Release({border.x + 20, border.y});
  EXPECT_EQ(Boundaries(*rows[0]), (std::vector<int32_t>{0, 1500, 3000, 4500}));
  EXPECT_EQ(doc->History().Cursor(), -1);
}

// ---- Snapping and column alignment.

TEST(ShapeSnapTest, ColumnAlignmentPicksTheNearestPlacement) {
  // The switch from one placement to the next lies halfway between them, at 1000 and 3000. An x of
  // 900 is 900 from the left place and 1100 from the centre, so it goes left, and 1100 goes to the
  // centre. Values beyond the column, such as -200 or 5000, take the outer place.
  const struct {
    int32_t x;
    int32_t align;
    int32_t left;
  } cases[] = {
      {0, 1, 0},       {900, 1, 0},       {1100, 2, 2000},  {2000, 2, 2000},
      {2900, 2, 2000}, {3100, 3, 4000},   {5000, 3, 4000},  {-200, 1, 0},
  };
  // A 1000-twip shape in a 5000-twip column: left 0, centre 2000, right 4000.
  for (const auto& c : cases) {
    const TColumnAlignment a = NearestColumnAlignment(c.x, 1000, 5000);
    EXPECT_EQ(a.align, c.align) << c.x;
    EXPECT_EQ(a.left, c.left) << c.x;
  }
  // Ties go to the left, then to the centre.
  EXPECT_EQ(NearestColumnAlignment(1000, 1000, 5000).align, 1);
  // 3000 is 1000 away from both the centre at 2000 and the right place at 4000.
  EXPECT_EQ(NearestColumnAlignment(3000, 1000, 5000).align, 2);
}

// ---- Floating shapes.

// A 1440-twip square shape anchored at the start of the first of three paragraphs.
class ShapeDragTest : public ObjectDragTest {
 protected:
  void SetUp() override {
    ObjectDragTest::SetUp();
    doc = &NewDoc(1, false);
    // The shape comes first because its anchor's handle is written into the paragraph's content.
    // The start and end marks lie side by side before the text, so the anchor encloses no
    // characters.
    floating = AddFloatingShape(*doc, 1440, 1440, swSquare);
    TContentBuilder content;
    content.Start(floating.anchor->Handle()).End(floating.anchor->Handle()).Text(u"first paragraph");
    FillParagraphs(*doc, {{content.Mark()}, {TContentBuilder().Text(u"second").Mark()},
                          {TContentBuilder().Text(u"third").Mark()}},
                   {floating.anchor});
    doc->UpdateSectionRanges();
    Show(*doc);
    form = &Form(*doc);
    shape = floating.shape;
    doc->selectedShapes = {shape};
    // OnPage reads the page the layout assigned to the shape, so the fixture stops here if there
    // is none.
    ASSERT_NE(shape->page, nullptr);
  }
  // The window point of the shape's page pixel.
  TPoint OnPage(int32_t x, int32_t y) const {
    // Shape rectangles are measured from their page's corner; adding the page's own position gives
    // the document pixels that the conversion expects.
    return form->DocumentToWindow({shape->page->pixelRect.left + x, shape->page->pixelRect.top + y});
  }

  TDoc* doc = nullptr;
  TFloatingShape floating;
  TShape* shape = nullptr;
  TDocForm* form = nullptr;
};

TEST_F(ShapeDragTest, AMovedShapeCommitsOnceAtTheReleaseAndUndoesAtOnce) {
  const TRect r = shape->GetPixelRect();
  const TPoint inside = OnPage(r.left + 20, r.top + 20);
  const TDocHitInfo hit = Hit(*form, inside);
  ASSERT_EQ(hit.FloatingShape, shape);
  const TRect placed = shape->placedRect;
  ASSERT_TRUE(BeginShapeMove(*form, hit, inside));
  TrackObjectDrag(*form, {inside.x + 1, inside.y}, kNoKeys);
  EXPECT_EQ(form->DragFeedbackShown(), 0) << "nothing before the drag distance";
  // A release one pixel from the press counts as a click: it returns false and records nothing. As
  // nothing has changed, the same hit serves for the next start.
  EXPECT_FALSE(EndObjectDrag(*form, {inside.x + 1, inside.y}, kNoKeys));
  EXPECT_EQ(doc->History().Count(), 0);

  ASSERT_TRUE(BeginShapeMove(*form, hit, inside));
  TrackObjectDrag(*form, {inside.x + 60, inside.y + 30}, kNoKeys);
  EXPECT_EQ(form->DragFeedbackShown(), 1) << "the outline of the one selected shape";
  EXPECT_EQ(ObjectDragCursor(*form), 59);
  EXPECT_TRUE(EndObjectDrag(*form, {inside.x + 60, inside.y + 30}, kNoKeys));
  EXPECT_EQ(form->DragFeedbackShown(), 0);
  EXPECT_EQ(LastUndoName(*doc), "format picture");
  EXPECT_EQ(doc->History().Count(), 1);
  Show(*doc);
  // 60 pixels are 900 twips and 30 are 450. The tolerance of 120 twips, or 8 pixels, leaves room
  // for a landing place slightly off the pointer.
  EXPECT_NEAR(shape->placedRect.left, placed.left + 900, 120);
  EXPECT_NEAR(shape->placedRect.top, placed.top + 450, 120);
  EXPECT_EQ(shape->placedRect.Width(), placed.Width());
  doc->History().Undo();
  // The placed rectangle is a result of layout, so it is compared after Show has laid out the
  // restored properties.
  Show(*doc);
  EXPECT_EQ(shape->placedRect, placed);
}

// An aligned shape moves from where its alignment shows it, and takes the absolute position.
TEST_F(ShapeDragTest, AnAlignedShapeMovesFromWhereItShows) {
  const struct {
    const char* what;
    int32_t posh, posv;
    int32_t dx;  // pixels
  } cases[] = {
      {"centred across", saCentre, saAbsolute, -60},
      {"right aligned", saRight, saAbsolute, -60},
      {"centred down the margin", saAbsolute, saCentre, 60},
  };
  // The vertical position is taken relative to the margin, which the third case needs to be
  // centred down it. The property stays set through all three cases.
  shape->Props().SetProp(kShapePropPosRelV, srMargin);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shape->Props().SetProp(kShapePropPosH, c.posh);
    shape->Props().SetProp(kShapePropPosV, c.posv);
    Show(*doc);
    doc->selectedShapes = {shape};
    const TRect placed = shape->placedRect;
    const TRect r = shape->GetPixelRect();
    const TPoint inside = OnPage(r.left + 20, r.top + 20);
    ASSERT_EQ(Hit(*form, inside).FloatingShape, shape);
    ASSERT_TRUE(BeginShapeMove(*form, Hit(*form, inside), inside));
    TrackObjectDrag(*form, {inside.x + c.dx, inside.y + 30}, kNoKeys);
    EXPECT_TRUE(EndObjectDrag(*form, {inside.x + c.dx, inside.y + 30}, kNoKeys));
    Show(*doc);
    // At 15 twips a pixel, -60 is -900 twips from the place the alignment gave the shape. A drag
    // that started from the stored offset instead would land elsewhere.
    EXPECT_NEAR(shape->placedRect.left, placed.left + c.dx * 15, 120);
    EXPECT_NEAR(shape->placedRect.top, placed.top + 450, 120);
    // Both axes have to end up absolute, although in each case one of them was aligned: an
    // alignment left in place would override the dropped position.
    EXPECT_EQ(shape->Props().GetProp(kShapePropPosH), saAbsolute);
    EXPECT_EQ(shape->Props().GetProp(kShapePropPosV), saAbsolute);
    doc->History().Undo();
    Show(*doc);
    EXPECT_EQ(shape->placedRect, placed);
    EXPECT_EQ(shape->Props().GetProp(kShapePropPosH), c.posh);
  }
}

TEST_F(ShapeDragTest, TheMouseMovesAShapeAndADragShortOfTheDistanceChangesNothing) {
  testsupport::TMouseEvents mouse(*form, *doc);
  const TRect r = shape->GetPixelRect();
  const TPoint inside = OnPage(r.left + 20, r.top + 20);
  const TRect placed = shape->placedRect;
  const int distance = platform::ui::DragDistance();
  // Sent as separate events because the helper's Drag makes a first move of 10 pixels, which could
  // already pass the distance this part has to stay short of.
  mouse.Press(inside);
  mouse.Move({inside.x + distance - 1, inside.y});
  mouse.Release({inside.x + distance - 1, inside.y});
  EXPECT_EQ(doc->History().Cursor(), -1);
  mouse.Drag(inside, {inside.x + 40, inside.y + 40});
  Show(*doc);
  EXPECT_EQ(doc->History().Cursor(), 0);
  // 40 pixels either way are 600 twips, checked with the same leeway as in the tests above.
  EXPECT_NEAR(shape->placedRect.left, placed.left + 600, 120);
  EXPECT_NEAR(shape->placedRect.top, placed.top + 600, 120);
  EXPECT_EQ(form->DragFeedbackShown(), 0);
}

TEST_F(ShapeDragTest, AResizedShapeKeepsSeventyTwoTwipsAndEscLeavesItAsItWas) {
  const TRect r = shape->GetPixelRect();
  const TPoint corner = OnPage(r.right - 1, r.bottom - 1);
  const TDocHitInfo hit = Hit(*form, corner);
  ASSERT_EQ(hit.ShapeHandle, 8);
  const TRect placed = shape->placedRect;
  // Cancelled halfway: nothing changes.
  ASSERT_EQ(BeginObjectDrag(*form, hit, corner, kNoKeys), TObjectPress::DragStarted);
  TrackObjectDrag(*form, {corner.x + 30, corner.y + 30}, kNoKeys);
  EXPECT_EQ(form->DragFeedbackShown(), 1);
  // The outline is up and the pointer has moved 30 pixels, yet the cancel leaves the history
  // empty, so the size is written at the release and not while dragging.
  form->WMCancelMode();
  EXPECT_EQ(form->DragFeedbackShown(), 0);
  EXPECT_EQ(doc->History().Count(), 0);
  // Dragged far past the opposite corner, the shape keeps 72 twips a side.
  EXPECT_TRUE(Drag(*form, corner, {corner.x - 400, corner.y - 400}));
  Show(*doc);
  EXPECT_EQ(shape->placedRect.Width(), 72);
  EXPECT_EQ(shape->placedRect.Height(), 72);
  EXPECT_EQ(shape->placedRect.left, placed.left) << "the opposite corner stays";
  doc->History().Undo();
  Show(*doc);
  EXPECT_EQ(shape->placedRect, placed);
}

TEST_F(ShapeDragTest, TheWrapPolygonIsDrawnWithTheDraggedPointAndGoesAtTheRelease) {
  shape->Props().wrapKind = swTight;
  Show(*doc);
  // Naming the shape here puts its wrap points on display and makes them targets of the hit test.
  // The reference image below therefore includes the undragged polygon.
  doc->wrapPointsShape = shape;
  const TRect r = shape->GetPixelRect();
  const TPoint topRight = OnPage(r.right, r.top);
  const TPoint bottomRight = OnPage(r.right, r.bottom);
  const QImage before = Shown(*form);
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "released");
    ASSERT_EQ(BeginObjectDrag(*form, Hit(*form, topRight), topRight, kNoKeys), TObjectPress::DragStarted);
    const TPoint to{topRight.x + 40, topRight.y};
    TrackObjectDrag(*form, to, kNoKeys);
    EXPECT_EQ(form->DragFeedbackShown(), 1);
    EXPECT_EQ(ObjectDragCursor(*form), 63);
    const QImage during = Shown(*form);
    // The edge from the dragged point down to the bottom-right corner: its middle is inverted,
    // the old right edge is not drawn.
    const TPoint middle{(to.x + bottomRight.x) / 2, (to.y + bottomRight.y) / 2};
    EXPECT_NE(Pixel(*form, during, middle.x, middle.y), Pixel(*form, before, middle.x, middle.y));
    EXPECT_NE(Pixel(*form, during, to.x, to.y), Pixel(*form, before, to.x, to.y)) << "the dragged point itself";
    // A further move redraws it: the earlier edge is gone.
    TrackObjectDrag(*form, {to.x + 20, to.y}, kNoKeys);
    EXPECT_EQ(form->DragFeedbackShown(), 1);
    // With the point another 20 pixels out, the edge passes 30 pixels from the shape at this
    // height, so the pixel at 20 must be back to what it was.
    EXPECT_EQ(Pixel(*form, Shown(*form), middle.x, middle.y), Pixel(*form, before, middle.x, middle.y));
    if (cancel) {
      form->WMCancelMode();
      EXPECT_FALSE(shape->Props().HasWrapPolygon());
    } else {
      EXPECT_TRUE(EndObjectDrag(*form, {to.x + 20, to.y}, kNoKeys));
      // Polygon coordinates run from 0 to 21600 across the shape, so an x above 21600 means that
      // the first point now lies to the right of it.
      EXPECT_GT(ReadWrapPolygon(shape->Props().wrapPolygon).front().x, 21600);
      doc->History().Undo();
      EXPECT_FALSE(shape->Props().HasWrapPolygon());
      Show(*doc);
      // The undo is followed by a fresh selection and wrap-point display, so that the final image
      // is compared in the same state as the reference one.
      doc->selectedShapes = {shape};
      doc->wrapPointsShape = shape;
      Show(*doc);
    }
    EXPECT_EQ(form->DragFeedbackShown(), 0);
    EXPECT_EQ(Shown(*form), before);
  }
  doc->wrapPointsShape = nullptr;
}

TEST_F(ShapeDragTest, WrapPointsMoveInsertAndDeleteDownToThreePoints) {
  shape->Props().wrapKind = swTight;
  Show(*doc);
  doc->wrapPointsShape = shape;
  const TRect r = shape->GetPixelRect();
  // The default square: top-right, bottom-right, bottom-left, top-left.
  const TPoint topRight = OnPage(r.right, r.top);
  ASSERT_EQ(Hit(*form, topRight).WrapPoint, 0);
  EXPECT_TRUE(Drag(*form, topRight, {topRight.x + 20, topRight.y}));
  // The shape had no polygon of its own, so the drag stores the default square's four points with
  // the first one moved. The bottom-left point, index 2, must keep its exact coordinates.
  std::vector<TPoint> points = ReadWrapPolygon(shape->Props().wrapPolygon);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_GT(points[0].x, 21600);
  EXPECT_EQ(points[2], (TPoint{0, 21600}));
  EXPECT_EQ(LastUndoName(*doc), "format picture");
  doc->History().Undo();
  EXPECT_FALSE(shape->Props().HasWrapPolygon());
  Show(*doc);
  doc->selectedShapes = {shape};
  doc->wrapPointsShape = shape;

  // The middle of the right edge: a new point after the first.
  const TPoint edge = OnPage(r.right + 1, (r.top + r.bottom) / 2);
  // An edge hit carries the index at which the new point goes in. Edge 1 joins points 0 and 1, so
  // the dragged point becomes index 1 and the polygon grows from four points to five.
  ASSERT_EQ(Hit(*form, edge).WrapEdge, 1);
  EXPECT_TRUE(Drag(*form, edge, {edge.x + 20, edge.y}));
  points = ReadWrapPolygon(shape->Props().wrapPolygon);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_GT(points[1].x, 21600);

  // Ctrl deletes at the press while more than three points remain: of five, the top-right and
  // the bottom-right corners go, the bottom-left stays.
  WriteWrapPolygon(shape->Props().wrapPolygon, {{21600, 0}, {21600, 21600}, {0, 21600}, {0, 0}, {10800, 10800}});
  Show(*doc);
  doc->selectedShapes = {shape};
  doc->wrapPointsShape = shape;
  const int32_t before = doc->History().Count();
  const struct {
    bool right, bottom;
    size_t left;
  } presses[] = {{true, false, 4}, {true, true, 3}, {false, true, 3}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.left);
    EXPECT_EQ(doc->wrapPointsShape, shape) << "the edit of the wrap points goes on";
    Show(*doc);
    // The rectangle is read again after Show, because a stored polygon edit is followed by a new
    // layout before the next press.
    const TRect now = shape->GetPixelRect();
    const TPoint point = OnPage(press.right ? now.right : now.left, press.bottom ? now.bottom : now.top);
    const TDocHitInfo hit = Hit(*form, point);
    // Any index will do: once the top-right point is deleted, the bottom-right one moves down from
    // 1 to 0.
    ASSERT_GE(hit.WrapPoint, 0);
    // The press itself does the work and no drag follows. It is reported as done in the refused
    // third case too, so the point count and the history tell the cases apart.
    EXPECT_EQ(BeginObjectDrag(*form, hit, point, kCtrl), TObjectPress::Done);
    EXPECT_FALSE(IsObjectDragRunning(*form));
    EXPECT_EQ(ReadWrapPolygon(shape->Props().wrapPolygon).size(), press.left);
  }
  EXPECT_EQ(doc->History().Count(), before + 2) << "the third deletion is refused";
  doc->wrapPointsShape = nullptr;
}

// A 720-twip shape anchored in "before", then a 3 x 3 table of 1500-twip cells, "after".
// Paragraphs: 0 "before", 1-3 a b c, 4 row end, 5-7 d e f, 8 row end, 9-11 g h i, 12 row end.
class ShapeOverTableTest : public ObjectDragTest {
 protected:
  void SetUp() override {
    ObjectDragTest::SetUp();
    doc = &NewDoc({{TContentBuilder().Text(u"x").Mark()}}, false);
    floating = AddFloatingShape(*doc, 720, 720, swSquare);
    TContentBuilder before;
    before.Start(floating.anchor->Handle()).End(floating.anchor->Handle()).Text(u"before").Mark();
    TTableBuilder(*doc).Content(before.Memory()).Grid("a|b|c;d|e|f;g|h|i", 1500).Text(u"after");
    // The table builder is given the paragraph's content alone, so the anchor named in it is
    // registered with the document separately, before the sections are updated and the layout is
    // made.
    doc->AddRangeObject(floating.anchor);
    doc->UpdateSectionRanges();
    Show(*doc);
    form = &Form(*doc);
    shape = floating.shape;
    doc->selectedShapes = {shape};
    ASSERT_NE(shape->page, nullptr);
    // The move test relies on the shape starting in the text above the table, so that a change of
    // anchor paragraph shows.
    ASSERT_EQ(shape->AnchorParIndex(), 0);
  }
  // The cell box starting with the paragraph, twips from its page's top-left as laid out (the
  // page shows from its top shift down).
  TRect CellTwips(int32_t par) const { return FindCell(*doc->Pages().front(), par); }
  static TRect FindCell(TBox& box, int32_t par) {
    if (box.kind == TBoxKind::Cell && static_cast<TCellBox&>(box).cellRange.start.paragraph == par) {
      // The origin and size are in twips here, unlike the table fixture's cell rectangle, which is
      // in document pixels.
      const ::TPoint o = GetBoxOrigin(box, {}, nullptr);
      return {o.x, o.y, o.x + box.Width(), o.y + box.Height()};
    }
    for (TBox* child : box.children)
      if (const TRect found = FindCell(*child, par); !found.IsEmpty()) return found;
    return {};
  }

  TDoc* doc = nullptr;
  TFloatingShape floating;
  TShape* shape = nullptr;
  TDocForm* form = nullptr;
};

// Dropped with its top-left in the middle cell, the shape is anchored there (not in the cell on
// the left, whose line is as high and ends left of the shape) and lands where it was dropped.
TEST_F(ShapeOverTableTest, AShapeDroppedInACellIsAnchoredThereWhereItWasDropped) {
  const TRect e = CellTwips(6);
  ASSERT_FALSE(e.IsEmpty());
  const TDocView& view = doc->View();
  const TRect r = shape->GetPixelRect();
  const TPage& page = *shape->page;
  // The press is 10 pixels in from the shape's top-left, and the drop point below is the same 10
  // pixels in from the cell's. The two offsets cancel, so the shape's corner lands on the cell's
  // corner.
  const TPoint inside = form->DocumentToWindow({page.pixelRect.left + r.left + 10, page.pixelRect.top + r.top + 10});
  // The shape's top-left on the cell's own top-left, where it snaps to.
  const TPoint drop = form->DocumentToWindow({page.pixelRect.left + view.TwipsToPixelsX(e.left) + 10,
                                              page.pixelRect.top + view.TwipsToPixelsY(e.top - page.topShift) + 10});
  const TRect placed = shape->placedRect;
  ASSERT_TRUE(BeginShapeMove(*form, Hit(*form, inside), inside));
  TrackObjectDrag(*form, drop, kNoKeys);
  // The target is worked out during the drag, before anything is committed: paragraph 6 is cell e
  // in the middle of the table.
  EXPECT_EQ(form->ObjectDrags.move.target.paragraph, 6);
  EXPECT_TRUE(EndObjectDrag(*form, drop, kNoKeys));
  Show(*doc);
  EXPECT_EQ(shape->AnchorParIndex(), 6);
  // At the cell's top-left, wherever the table went once the shape left the text above it.
  const TRect cell = CellTwips(6);
  EXPECT_NEAR(shape->placedRect.left, cell.left, 30);
  // The page's top shift is taken off the laid-out position to match the shape's placed rectangle.
  // The tolerance of 30 twips is two pixels.
  EXPECT_NEAR(shape->placedRect.top, cell.top - page.topShift, 30);
  doc->History().Undo();
  Show(*doc);
  // One undo has to restore the anchor paragraph along with the position, since the drop changed
  // both.
  EXPECT_EQ(shape->AnchorParIndex(), 0);
  EXPECT_EQ(shape->placedRect, placed);
}

}  // namespace
