/*
 * Checks what a document form reports for a point in its window: the text position, the selection
 * bar, and any field, picture, shape, table part or header under it. The fixtures build a small
 * document, lay it out and remember pointers into the layout, and their helpers turn document or
 * page pixels into the window pixels that HitTest expects. Most tests are tables of points a few
 * pixels on either side of a limit, so the numbers in them mark where each zone begins and ends.
 * The hit depends on more than the point: selection, modifier keys, form flags, view mode and
 * header editing all change the result, and a test resets them where a later step relies on it.
 * Pointers to boxes must be fetched again after a new layout.
 */
#include "editor/DocHitTest.h"

#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <string>

#include "base/InterfaceMetrics.h"
#include "base/ProgramOptions.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/PageMarks.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/AutoList.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ListNumbering.h"
#include "document/model/Paragraph.h"
#include "document/model/DocGraphic.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/ops/FieldUpdate.h"
#include "document/model/Section.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/support/TableBuilder.h"

namespace {

// Keeps a shown two-page document with its form and first line at hand. The line pointer belongs
// to the current layout, so these tests must not lay the document out again.
class DocHitTestTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    doc = &NewDoc(2);
    form = &Form(*doc);
    line = doc->Par(0).Lines().front();
  }
  // The left edge of the first line's character k, client pixels, and its vertical middle.
  platform::TPoint CharPoint(int32_t k) const {
    // The line's coordinates are relative to the text area of its box, so the box's insets are
    // mapped first and the scaled line offsets are added to the result.
    const ::TPoint origin = MapBoxPointToDocument(*line->Box, {line->Box->pixelInsets.left, line->Box->pixelInsets.top});
    const int32_t x = origin.x + doc->View().ZoomScale(GetLineCharX(LayoutContextOf(*doc), *line, k));
    // Going 5 pixels below the line's top stays clear of its upper edge, where rounding could pick
    // a neighbour.
    const int32_t y = origin.y + doc->View().TwipsToPixelsY(line->Top) + 5;
    return form->DocumentToWindow({x, y});
  }
  // Starts from a fresh result each time, so no value from an earlier hit can satisfy a check.
  TDocHitInfo Hit(platform::TPoint p) const {
    TDocHitInfo info;
    form->HitTest(p.x, p.y, info);
    return info;
  }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  TLine* line = nullptr;
};

// "Page text": characters 0-3 "Page", 4 the space, 5-8 "text".
TEST_F(DocHitTestTest, PointsOnTheFirstLine) {
  // The points are character boundaries, not centres: the point for 3 lies exactly between
  // characters 2 and 3.
  const platform::TPoint c3 = CharPoint(3);
  const platform::TPoint c2 = CharPoint(2);
  const platform::TPoint start = CharPoint(0);
  const int32_t pageTop = form->DocumentToWindow({0, doc->Pages()[0]->pixelRect.top}).y;
  const int32_t pageLeft = form->DocumentToWindow({doc->Pages()[0]->pixelRect.left, 0}).x;
  // Three positions are told apart: the nearest boundary between characters, the character under
  // the point, and the one on its left.
  struct Case {
    const char* what;
    platform::TPoint point;
    int32_t paragraph;
    int32_t page;
    int32_t pos;       // Pos.character
    int32_t charPos;   // CharPos.character
    int32_t leftChar;  // CharLeftPos.character
    bool leftBar;
    bool abovePage;
  };
  // One pixel left of boundary 3 the nearest boundary is still 3, but the character under the
  // point is 2. The bar begins 8 pixels from the text, so 9 pixels away is in it and 7 is not.
  const Case cases[] = {
      {"exactly between two characters: the right one", c3, 0, 0, 3, 3, 2, false, false},
      {"nearer the left boundary", {c3.x - 1, c3.y}, 0, 0, 3, 2, 2, false, false},
      {"just right of a boundary", {c2.x + 1, c2.y}, 0, 0, 2, 2, 1, false, false},
      {"after the space", CharPoint(5), 0, 0, 5, 5, kSpaceCharacter, false, false},
      {"the selection bar from 8 pixels left", {start.x - 9, start.y}, 0, 0, 0, 0, 0, true, false},
      {"closer than 8 pixels: no bar", {start.x - 7, start.y}, 0, 0, 0, 0, 0, false, false},
      {"the band above the page", {pageLeft + 20, pageTop - 3}, kNoHitParagraph, -1, 0, 0, 0, false, true},
      {"the desk beside the page", {pageLeft - 5, pageTop + 50}, kNoHitParagraph, -1, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TDocHitInfo info = Hit(c.point);
    EXPECT_EQ(info.Pos.paragraph, c.paragraph);
    EXPECT_EQ(info.Pos.page, c.page);
    EXPECT_EQ(info.AbovePage, c.abovePage);
    // Without a paragraph the character fields have nothing to say, so only the page and the band
    // above it are compared.
    if (c.paragraph == kNoHitParagraph) continue;
    EXPECT_EQ(info.Pos.character, c.pos);
    EXPECT_EQ(info.CharPos.character, c.charPos);
    EXPECT_EQ(info.CharLeftPos.character, c.leftChar);
    EXPECT_EQ(info.InLeftBar, c.leftBar);
    EXPECT_TRUE(info.InLineVert);
  }
}

// Characters 0 to 3 are selected, so a point on 1 counts as on the selection and a point on 6 does
// not. With the keyboard flag the same question is answered from the caret.
TEST_F(DocHitTestTest, SelectedCharactersAndTheKeyboardCase) {
  doc->Selection().SetRange(0, 0, 0, 4);
  EXPECT_TRUE(Hit(CharPoint(1)).OnSelection);
  EXPECT_FALSE(Hit(CharPoint(6)).OnSelection);
  // A context menu asked for from the keyboard works from the caret.
  doc->caret = TextPosAt(0, 6);
  form->Flags |= TDocForm::kKeyboardContextMenu;
  // The point is deliberately far from the text; with the flag set it plays no part.
  const TDocHitInfo info = Hit({0, 0});
  form->Flags &= ~TDocForm::kKeyboardContextMenu;
  EXPECT_EQ(info.Pos.paragraph, 0);
  EXPECT_EQ(info.Pos.character, 6);
  // True although character 6 is outside the selected range, so a keyboard request does not go by
  // the point's own place in the selection.
  EXPECT_TRUE(info.OnSelection);
}

}  // namespace

namespace {

// "ab " then a bookmark-like field over "cd" (characters 3-4), " ef" after it.
class DocHitTestFieldTest : public DocFormTest {};

// A boundary belongs to the characters on both sides of it, so a text position alone cannot tell
// whether the pointer is on a field. The x coordinate has to decide at the field's first
// character.
TEST_F(DocHitTestFieldTest, AFieldCountsFromItsFirstCharactersLeftEdgeOn) {
  auto* field = new TField(TFieldKind::NoteText);
  TContentBuilder content;
  // The field's start and end tokens enclose "cd", so the plain text around it shows where the
  // field stops counting.
  content.Text(u"ab ").Start(field->Handle()).Text(u"cd").End(field->Handle()).Text(u" ef");
  TDoc& doc = NewDoc(std::vector<TParDescription>{{content.Mark()}}, true, {field});
  TDocForm& form = Form(doc);
  TTextRange range;
  // The field's range is asked from the document and not computed, since its start decides all the
  // points below.
  ASSERT_EQ(FindInnermostField(doc, TextPosAt(0, 4), &range, nullptr, 255, static_cast<uint8_t>(TFieldKind::NoteText)), field);
  const int32_t start = range.start.character;
  TLine& line = *doc.Par(0).Lines().front();
  const ::TPoint origin = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
  // Gives the window x of a character counted from the start of the line.
  auto windowX = [&](int32_t k) {
    return form.DocumentToWindow({origin.x + doc.View().ZoomScale(GetLineCharX(LayoutContextOf(doc), line, k)), 0}).x;
  };
  const int32_t y = form.DocumentToWindow({0, origin.y + doc.View().TwipsToPixelsY(line.Top) + 5}).y;
  TDocHitInfo info;
  // The range counts characters within the paragraph, so the line's first character is subtracted
  // to get an index in the line.
  form.HitTest(windowX(start - line.FirstChar) + 2, y, info);
  EXPECT_EQ(info.NoteText, field) << "on the field's first character";
  // The text position is the same as in the next call; only one pixel to the left or right of the
  // edge makes the difference.
  EXPECT_EQ(form.FieldAtHit(TextPosAt(0, start), TFieldKind::NoteText, 255, nullptr, windowX(start) - 1), nullptr)
      << "left of its first character";
  EXPECT_EQ(form.FieldAtHit(TextPosAt(0, start), TFieldKind::NoteText, 255, nullptr, windowX(start) + 1), field);
}

}  // namespace

namespace {

// A list item with its number, a heading with body text below it, and the body text.
class DocHitTestMarginTest : public DocFormTest {
 protected:
  // List and outline properties go in before the document is shown, so the first layout already
  // contains the number and the collapse marker.
  void SetUp() override {
    DocFormTest::SetUp();
    doc = &NewDoc({{TContentBuilder().Text(u"Item").Mark()},
                   {TContentBuilder().Text(u"Head").Mark()},
                   {TContentBuilder().Text(u"body").Mark()}},
                  false);
    doc->AutoLists().push_back(CreateAutoList());
    TAutoList& list = *doc->AutoLists().back();
    // Built character by character, because a string literal would end at its leading zero, and
    // that zero marks the place of the level's number.
    list.levels[0].numberText = std::u16string{u'\0', u'.'};  // "1."
    // A paragraph refers to its list by handle, so the list must exist before this property is
    // set.
    SetParProp(doc->Par(0).Format(), ppList, static_cast<int32_t>(list.Handle()));
    SetParProp(doc->Par(1).Format(), ppOutlineLevel, 0);
    // The number's text is worked out here and must be ready before the layout measures the label.
    RenumberLists(*doc);
    Show(*doc);
  }
  // The window point at the first line's start of the paragraph, dx pixels right of it.
  platform::TPoint LineStart(int32_t par, int32_t dx) const {
    // Uses the paragraph's first line, the one that carries the label or the marker; a negative dx
    // gives a point in the margin.
    TLine& line = *doc->Par(par).Lines().front();
    const ::TPoint origin = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
    const int32_t x = origin.x + doc->View().ZoomScale(GetLineCharX(LayoutContextOf(*doc), line, 0));
    return Form(*doc).DocumentToWindow({x + dx, origin.y + doc->View().TwipsToPixelsY(line.Top) + 5});
  }
  // The label's width in the layout, which the test uses to aim at the number's middle or just
  // beyond its left end.
  int32_t LabelWidth() const { return GetListLabelWidth(LayoutContextOf(*doc), *doc->Par(0).Lines().front()); }

  TDoc* doc = nullptr;
};

// Left of the text the selection bar, the list number and the collapse marker overlap. A point can
// be in the bar and on a label at once, so the three results are checked separately.
TEST_F(DocHitTestMarginTest, ListLabelsAndCollapseMarkersLeftOfTheText) {
  // A number too narrow would put the middle of the label into the strip beside the text that does
  // not belong to the bar.
  ASSERT_GT(LabelWidth(), 8) << "the item shows its number";
  ASSERT_TRUE(IsCollapsibleHeading(*doc, 1));
  struct Case {
    const char* what;
    int32_t par;
    int32_t dx;
    bool clickableLabels;
    bool leftBar;
    bool onLabel;
    bool onMarker;
  };
  // For a label 20 pixels wide this is -10, the middle of the number.
  const int32_t half = -LabelWidth() / 2;
  // The marker still answers at 17 pixels from the text and no longer at 19. With clickable labels
  // off, the number becomes plain selection bar.
  const Case cases[] = {
      {"on the number", 0, half, true, true, true, false},
      {"on the number with clickable labels off", 0, half, false, true, false, false},
      {"too close to the text for the bar", 0, -3, true, false, false, false},
      {"left of the number", 0, -LabelWidth() - 2, true, true, false, false},
      {"the heading's marker", 1, -10, true, true, false, true},
      {"the heading's marker at its far edge", 1, -17, true, true, false, true},
      {"left of the marker", 1, -19, true, true, false, false},
      {"body text has no marker", 2, -10, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The option is global and would carry over from the previous case, so it is set or cleared
    // for each one.
    uint32_t& flags = GeneralOptions().flagsDOn;
    flags = c.clickableLabels ? flags | kGeneralOnClickableListLabels : flags & ~kGeneralOnClickableListLabels;
    const platform::TPoint p = LineStart(c.par, c.dx);
    TDocHitInfo info;
    Form(*doc).HitTest(p.x, p.y, info);
    EXPECT_EQ(info.Pos.paragraph, c.par);
    EXPECT_EQ(info.InLeftBar, c.leftBar);
    EXPECT_EQ(info.OnListLabel, c.onLabel);
    EXPECT_EQ(info.OnCollapseMarker, c.onMarker);
  }
}

}  // namespace

namespace {

// "a", a 120 x 80 pixel picture, "b".
class DocHitTestPictureTest : public DocFormTest {
 protected:
  // The picture is an inline character between two letters, so it has a text position as well as a
  // rectangle.
  void SetUp() override {
    DocFormTest::SetUp();
    doc = &NewPictureDoc(picture);
  }
  // Takes document pixels, the units in which a hit reports the picture's rectangle, so points can
  // be computed from that rectangle directly.
  TDocHitInfo Hit(int32_t x, int32_t y) const {
    const platform::TPoint p = Form(*doc).DocumentToWindow({x, y});
    TDocHitInfo info;
    Form(*doc).HitTest(p.x, p.y, info);
    return info;
  }

  TDoc* doc = nullptr;
  TShape* picture = nullptr;
};

// Sizing handles are offered only for a selected picture that may be resized. The rectangle itself
// is found in either case.
TEST_F(DocHitTestPictureTest, TheSelectedPicturesHandles) {
  TLine& line = *doc->Par(0).Lines().front();
  const ::TPoint origin = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
  // Character 1 is the picture, so its left edge is where the "a" ends.
  const int32_t pictureLeft = origin.x + doc->View().ZoomScale(GetLineCharX(LayoutContextOf(*doc), line, 1));
  // Unselected, the picture is found with its rectangle but offers no handle.
  const TDocHitInfo middle = Hit(pictureLeft + 60, origin.y + doc->View().TwipsToPixelsY(line.Top) + 40);
  // The remaining points are taken from this result, so there is no use in going on without it.
  ASSERT_TRUE(middle.OnObject);
  EXPECT_EQ(middle.InlineShape, picture);
  const TRect r = middle.PictureRect;
  EXPECT_EQ(r.left, pictureLeft);
  EXPECT_EQ(r.Width(), 120);
  EXPECT_EQ(r.Height(), 80);
  // This corner gives handle 1 once the picture is selected; before that it must give 0.
  EXPECT_EQ(Hit(r.left + 1, r.top + 1).PictureHandle, 0);

  // One character is selected, which is the picture alone.
  doc->Selection().SetRange(0, 1, 0, 2);
  struct Case {
    const char* what;
    int32_t x;
    int32_t y;
    uint8_t handle;
  };
  const int32_t midX = (r.left + r.right) / 2;
  const int32_t midY = (r.top + r.bottom) / 2;
  // Handles are numbered by row from the top left: 1 to 3 along the top, 4 and 5 at the sides, 6
  // to 8 along the bottom, and 0 for none.
  const Case cases[] = {
      {"top-left corner", r.left + 1, r.top + 1, 1},
      {"middle of the top", midX, r.top + 2, 2},
      {"top-right corner", r.right - 2, r.top + 1, 3},
      {"middle of the left edge", r.left + 3, midY, 4},
      {"middle of the right edge", r.right - 1, midY, 5},
      {"bottom-left corner", r.left, r.bottom - 1, 6},
      {"middle of the bottom", midX - 3, r.bottom - 2, 7},
      {"bottom-right corner", r.right - 1, r.bottom - 1, 8},
      {"the middle", midX, midY, 0},
      // The handles are hit at the size they are drawn.
      {"just out of the corner's reach", r.left + HandleSize + 2, r.top + HandleSize + 2, 0},
      {"within the corner's reach", r.left + HandleSize - 2, r.top + HandleSize - 2, 1},
  };
  // All points lie in or just at the picture, so a wrong handle here means the reach of a handle
  // has changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hit(c.x, c.y).PictureHandle, c.handle);
  }
  // A picture fitted to the page is not sized by hand.
  picture->Props().zoomToFitPage = true;
  // The same point gave handle 1 above; only the fit-to-page setting differs.
  EXPECT_EQ(Hit(r.left + 1, r.top + 1).PictureHandle, 0);
}

}  // namespace

namespace {

// Three lines of body text with a floating shape over the middle of the page.
class DocHitTestShapeTest : public DocFormTest {
 protected:
  // Shapes are placed by hand after the layout, which gives exact pixel positions that do not
  // depend on how text wraps.
  void SetUp() override {
    DocFormTest::SetUp();
    doc = &NewDoc({{TContentBuilder().Text(u"alpha beta gamma delta").Mark()},
                   {TContentBuilder().Text(u"second paragraph").Mark()},
                   {TContentBuilder().Text(u"third paragraph").Mark()}});
    form = &Form(*doc);
    page = doc->Pages().front();
    // At 15 twips a pixel, 1500 becomes 100, 720 becomes 48, 4500 becomes 300 and 2220 becomes
    // 148.
    shape = PlacedShape({1500, 720, 4500, 2220});  // 100 x 48 .. 300 x 148 page pixels
  }
  // Releases Alt even when a test ended early, or the key would stay pressed for the tests that
  // follow.
  void TearDown() override {
    QTest::keyRelease(form->Widget(), Qt::Key_Alt, Qt::NoModifier);
    DocFormTest::TearDown();
  }
  // A floating shape anchored at the start of paragraph 0, placed at the twips rectangle.
  TShape* PlacedShape(platform::TRect twips) {
    // The document is given the shape before its properties and anchor are set.
    auto* placed = new TShape(doc);
    doc->AddShape(placed);
    placed->Props().wrapKind = swSquare;
    placed->SetAnchorPosition(&doc->Par(0), 0);
    // The placed rectangle and the page are normally results of the layout. Here they are filled
    // in directly, and the page's list must hold the shape too for it to be found there.
    placed->placedRect = twips;
    placed->page = page;
    page->floatingShapes.push_back(placed);
    return placed;
  }
  // The window point of the page pixel.
  platform::TPoint OnPage(int32_t x, int32_t y) const {
    // Shape rectangles are relative to the page, while the form works from the document's corner,
    // so the page's own offset is added.
    return form->DocumentToWindow({page->pixelRect.left + x, page->pixelRect.top + y});
  }
  TDocHitInfo Hit(platform::TPoint p) const {
    TDocHitInfo info;
    form->HitTest(p.x, p.y, info);
    return info;
  }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  TPage* page = nullptr;
  TShape* shape = nullptr;
};

// A shape behind the text would get in the way of selecting words, so it gives way to the text
// unless Alt is held or the point is on the border of a shape already selected.
TEST_F(DocHitTestShapeTest, AShapeBehindTheTextCountsOnlyWithAltOrOnTheSelectedShapesBorder) {
  struct Case {
    const char* what;
    bool behind;
    bool alt;
    bool selected;
    platform::TPoint point;  // page pixels
    bool found;
  };
  // The shape covers 100 to 300 by 48 to 148, so 200, 98 is its middle, 101 is one pixel inside
  // the left border and 310 is 10 pixels beyond the right one.
  const Case cases[] = {
      {"in front of the text", false, false, false, {200, 98}, true},
      {"behind the text", true, false, false, {200, 98}, false},
      {"behind the text with Alt", true, true, false, {200, 98}, true},
      {"behind the text, selected, inside", true, false, true, {200, 98}, false},
      {"behind the text, selected, on its border", true, false, true, {101, 98}, true},
      {"beside the shape", false, false, false, {310, 98}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same shape serves all cases, so its placement and the selection are set anew each time.
    shape->Props().SetProp(kShapePropBehindDocument, c.behind ? 1 : 0);
    doc->selectedShapes.clear();
    if (c.selected) doc->selectedShapes.push_back(shape);
    // Alt has to be down during the hit test itself, so it is pressed just before and released
    // right after.
    if (c.alt) QTest::keyPress(form->Widget(), Qt::Key_Alt, Qt::AltModifier);
    const TDocHitInfo info = Hit(OnPage(c.point.x, c.point.y));
    if (c.alt) QTest::keyRelease(form->Widget(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(info.FloatingShape, c.found ? shape : nullptr);
  }
}

// Several selected shapes offer their handles at once, so a hit reports both the handle's number
// and the shape it belongs to.
TEST_F(DocHitTestShapeTest, SizingHandlesOfSelectedShapesAndTheAnchorMark) {
  // Two handle sizes wide and tall: only the corners.
  TShape* small = PlacedShape({4800, 2700, 4800 + 30 * HandleSize, 2700 + 30 * HandleSize});
  // At 15 twips a pixel, 30 twips for each unit of HandleSize make the small shape two handles
  // wide, too little for handles between its corners.
  doc->selectedShapes = {shape, small};
  const TRect large = shape->GetPixelRect();
  const TRect little = small->GetPixelRect();
  auto centre = [](const TRect& r) { return platform::TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  // The rectangles come in the order of the handle numbers, shifted by one: index 0 is handle 1
  // and index 7 is handle 8.
  const std::array<TRect, 8> handles = SizingHandleRects(large, HandleSize);
  const std::array<TRect, 8> smallHandles = SizingHandleRects(little, HandleSize);
  struct Case {
    const char* what;
    platform::TPoint point;
    uint8_t handle;
    TShape* owner;
  };
  // Right and bottom edges are exclusive: one pixel before them still hits, the edge itself does
  // not. The small shape's top middle rectangle can be computed, but the form does not offer it.
  const Case cases[] = {
      {"top-left", centre(handles[0]), 1, shape},
      {"top middle", centre(handles[1]), 2, shape},
      {"middle right", centre(handles[4]), 5, shape},
      {"bottom-right, its far corner", {handles[7].right - 1, handles[7].bottom - 1}, 8, shape},
      {"just outside the bottom-right", {handles[7].right, handles[7].bottom}, 0, nullptr},
      {"the shape's middle", centre(large), 0, nullptr},
      {"a corner of the small shape", centre(smallHandles[2]), 3, small},
      {"no top middle on the small shape", centre(smallHandles[1]), 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TDocHitInfo info = Hit(OnPage(c.point.x, c.point.y));
    EXPECT_EQ(info.ShapeHandle, c.handle);
    EXPECT_EQ(info.HandleShape, c.owner);
  }
  // While its wrap points are edited a shape shows no sizing handles.
  doc->wrapPointsShape = shape;
  // This is the point that gave handle 1 above, so only the wrap point editing can have turned it
  // off.
  EXPECT_EQ(Hit(OnPage(centre(handles[0]).x, centre(handles[0]).y)).ShapeHandle, 0);
  // Editing must end here, or it would affect the checks on the anchor mark.
  doc->wrapPointsShape = nullptr;

  // Both shapes are anchored in the first paragraph: the page shows their anchor mark.
  EXPECT_FALSE(Hit(OnPage(5, 5)).OnAnchorMark);
  // A reference and not a copy, so it shows the view's current mark.
  const TRect& mark = doc->View().anchorMarkRect;
  ASSERT_FALSE(mark.IsEmpty());
  // The mark's rectangle is relative to the document area, so the area's corner is added to get a
  // window point.
  const platform::TPoint markMiddle{form->DocArea.left + (mark.left + mark.right) / 2,
                                    form->DocArea.top + (mark.top + mark.bottom) / 2};
  EXPECT_TRUE(Hit(markMiddle).OnAnchorMark);
  doc->selectedShapes.clear();
  // The point is the same as before; without a selected shape it must no longer count.
  EXPECT_FALSE(Hit(markMiddle).OnAnchorMark) << "no selected shape, no mark";
}

// Points and edges of the wrap polygon are found only while that shape's wrap points are being
// edited. Each point is therefore tried twice, and the first round expects nothing.
TEST_F(DocHitTestShapeTest, WrapPointsAndEdgesOfTheEditedPolygon) {
  shape->Props().wrapKind = swTight;
  const TRect r = shape->GetPixelRect();  // 100, 48, 300, 148
  // Without a polygon there would be no points or edges to hit.
  ASSERT_FALSE(GetShapeWrapPolygon(*shape, {}).empty());
  // The two results count differently: points start at 0 with -1 for none, edges start at 1 with 0
  // for none.
  struct Case {
    const char* what;
    platform::TPoint point;  // page pixels
    int32_t wrapPoint;
    int32_t wrapEdge;
    // Positions are given relative to the shape, so they do not depend on its size: one pixel is
    // 108 units across the 200 pixel width and 216 down the 100 pixel height.
    platform::TPoint pos;  // in 21600 units a side
  };
  // The default polygon: top-right, bottom-right, bottom-left, top-left, and the first again.
  // Where a point and an edge are both hit, the point's position is the one found last.
  const Case cases[] = {
      {"the top-right point, on the top edge too", {r.right, r.top}, 0, 4, {21600, 0}},
      {"near the bottom-left point", {r.left + 5, r.bottom - 5}, 2, 0, {0, 21600}},
      {"the middle of the right edge", {r.right + 1, (r.top + r.bottom) / 2}, -1, 1, {21708, 10800}},
      {"the middle of the top edge", {(r.left + r.right) / 2, r.top - 2}, -1, 4, {10800, -432}},
      {"inside the shape", {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, -1, 0, {0, 0}},
  };
  // The shape stays selected in both rounds, so selection alone is shown not to be enough.
  for (const bool editing : {false, true}) {
    doc->selectedShapes = {shape};
    doc->wrapPointsShape = editing ? shape : nullptr;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (editing ? ", editing" : ", not editing"));
      const TDocHitInfo info = Hit(OnPage(c.point.x, c.point.y));
      EXPECT_EQ(info.WrapPoint, editing ? c.wrapPoint : -1);
      EXPECT_EQ(info.WrapEdge, editing ? c.wrapEdge : 0);
      // There is no position to compare when nothing is hit or the points are not being edited.
      if (!editing || (c.wrapPoint < 0 && c.wrapEdge == 0)) continue;
      // The tolerances are a little more than one pixel each way. They are also far below the 5
      // pixels, or 540 units, by which the second case misses its point, so the reported position
      // must be the polygon's point and not the pointer's. Slightly outside the shape the values
      // leave the range: 201 of 200 pixels gives 21708, and 2 pixels above the top gives -432.
      EXPECT_NEAR(info.WrapPointPos.x, c.pos.x, 120);
      EXPECT_NEAR(info.WrapPointPos.y, c.pos.y, 240);
    }
  }
  doc->wrapPointsShape = nullptr;
}

// Under Spotlight only the line with the caret takes the pointer. HitTest returns true for a point
// outside that line and sets OutsideSpotlight to say so.
TEST_F(DocHitTestShapeTest, SpotlightLightsTheCaretsLineOnly) {
  TLine& first = *doc->Par(0).Lines().front();
  TLine& third = *doc->Par(2).Lines().front();
  // The offsets of 20 and 4 pixels put the point on the line's text and away from its edges.
  auto lineMiddle = [&](TLine& line) {
    const ::TPoint o = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
    return form->DocumentToWindow({o.x + 20, o.y + doc->View().TwipsToPixelsY(line.Top) + 4});
  };
  doc->caret = TextPosAt(0, 2);
  TDocHitInfo info;
  // The third line must be an ordinary hit first, so the later result can only come from
  // Spotlight.
  EXPECT_FALSE(form->HitTest(lineMiddle(third).x, lineMiddle(third).y, info)) << "Spotlight off";
  doc->View().spotlight = true;
  // The caret is in the first paragraph, so its line stays lit.
  EXPECT_FALSE(form->HitTest(lineMiddle(first).x, lineMiddle(first).y, info));
  EXPECT_FALSE(info.OutsideSpotlight);
  EXPECT_TRUE(form->HitTest(lineMiddle(third).x, lineMiddle(third).y, info));
  EXPECT_TRUE(info.OutsideSpotlight);
  const platform::TPoint desk = OnPage(-5, 20);
  // The desk beside the page belongs to no line, so it counts as outside as well.
  EXPECT_TRUE(form->HitTest(desk.x, desk.y, info)) << "on no page";
  doc->View().spotlight = false;
}

}  // namespace

namespace {

// "before", a table of two rows of two 1500-twip cells, "after".
class DocHitTestTableTest : public DocFormTest {
 protected:
  // The table is built before the document is shown, and the section ranges are updated because
  // the builder changed the paragraphs.
  void SetUp() override {
    DocFormTest::SetUp();
    doc = &NewDoc({{TContentBuilder().Text(u"x").Mark()}}, false);
    // Bars separate cells and semicolons separate rows, so this makes a and b above c and d.
    TTableBuilder(*doc).Text(u"before").Grid("a|b;c|d", 1500).Text(u"after");
    doc->UpdateSectionRanges();
    Show(*doc);
    form = &Form(*doc);
    page = doc->Pages().front();
    table = FindTable(*page);
    // A failure here ends the setup and skips the test body, so the tests can use the table
    // without checking it.
    ASSERT_NE(table, nullptr);
  }
  // Searches depth first and returns the first table met, or null when the box contains none.
  static TTableBox* FindTable(TBox& box) {
    if (box.kind == TBoxKind::Table) return static_cast<TTableBox*>(&box);
    for (TBox* child : box.children)
      if (TTableBox* found = FindTable(*child)) return found;
    return nullptr;
  }
  // The cell box that starts with the paragraph, and its rectangle in page pixels.
  TCellBox* Cell(int32_t par) const {
    // Cells are told apart by their first paragraph. The kind is checked before the cast, since a
    // table may have children that are not cells.
    for (TBox* child : table->children)
      if (child->kind == TBoxKind::Cell && static_cast<TCellBox*>(child)->cellRange.start.paragraph == par)
        return static_cast<TCellBox*>(child);
    return nullptr;
  }
  // Maps only the corner and keeps the size, so the rectangle must be given in the box's own
  // pixels.
  static TRect PageRect(const TBox& box, const TRect& r) {
    const ::TPoint o = MapBoxPointToPage(box, {r.left, r.top});
    return {o.x, o.y, o.x + r.Width(), o.y + r.Height()};
  }
  // The paragraph must be the first of a cell; for another, such as a row end, Cell returns null
  // and there is no rectangle.
  TRect CellRect(int32_t par) const { return PageRect(*Cell(par), {0, 0, Cell(par)->pixelRect.Width(), Cell(par)->pixelRect.Height()}); }
  platform::TPoint OnPage(int32_t x, int32_t y) const {
    return form->DocumentToWindow({page->pixelRect.left + x, page->pixelRect.top + y});
  }
  // Takes page pixels, the units of CellRect and PageRect, so table points can be passed on
  // unchanged.
  TDocHitInfo Hit(int32_t x, int32_t y) const {
    const platform::TPoint p = OnPage(x, y);
    TDocHitInfo info;
    form->HitTest(p.x, p.y, info);
    return info;
  }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  TPage* page = nullptr;
  TTableBox* table = nullptr;
};

// Paragraphs: 0 "before", 1 a, 2 b, 3 row end, 4 c, 5 d, 6 row end, 7 "after".
TEST_F(DocHitTestTableTest, CellColumnAndRowZonesAndCellBorders) {
  // The strips along a cell's left and top edges select the cell or its column, while a point
  // right on an edge grabs the border. These zones lie within a few pixels of each other, which is
  // why the points are so close to the edges.
  const TRect a = CellRect(1), b = CellRect(2), d = CellRect(5);
  const int32_t midY = (a.top + a.bottom) / 2;
  // The cell under the point and the cell that owns the border are listed separately, because they
  // can differ.
  struct Case {
    const char* what;
    int32_t x, y;
    int32_t cellPar;  // CellBox's first paragraph, -1 none
    bool cellZone, columnZone;
    THitCellBorder border;
    int32_t borderPar;
  };
  // At a.right - 1 the pointer is still in cell a, but the border found is the left one of cell b.
  // Only the first row has a column strip, so the same offset in cell d gives nothing.
  const Case cases[] = {
      {"the cell strip", a.left + 3, midY, 1, true, false, THitCellBorder::None, -1},
      {"the column strip of a first-row cell", (a.left + a.right) / 2, a.top + 2, 1, false, true, THitCellBorder::None, -1},
      {"no column strip in the second row", (d.left + d.right) / 2, d.top + 2, 5, false, false, THitCellBorder::None, -1},
      {"inside the cell", a.left + 12, midY, 1, false, false, THitCellBorder::None, -1},
      // Later cells are tried first: between two cells the border is the right cell's left one.
      {"between the first two cells", a.right - 1, midY, 1, false, false, THitCellBorder::Left, 2},
      {"the right border", b.right - 1, midY, 2, false, false, THitCellBorder::Right, 2},
      {"the left border", a.left, midY, 1, false, false, THitCellBorder::Left, 1},
      {"the bottom border", a.left + 12, a.bottom - 1, 1, false, false, THitCellBorder::Bottom, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TDocHitInfo info = Hit(c.x, c.y);
    ASSERT_NE(info.CellBox, nullptr);
    EXPECT_EQ(static_cast<TCellBox*>(info.CellBox)->cellRange.start.paragraph, c.cellPar);
    EXPECT_EQ(info.InCellZone, c.cellZone);
    EXPECT_EQ(info.InColumnZone, c.columnZone);
    EXPECT_EQ(info.TableBorder, c.border);
    // The border's owner must be null whenever no border was hit.
    EXPECT_EQ(info.BorderBox, c.borderPar < 0 ? nullptr : Cell(c.borderPar));
    EXPECT_EQ(info.TableBox, table);
  }
  // Left of a row: the row zone, with the row's cell right of the point.
  const TRect c = CellRect(4);
  // At 8 pixels left of the row the row zone answers and names the row's cell; at 4 pixels it does
  // not.
  for (const int32_t dx : {-8, -4}) {
    SCOPED_TRACE(dx);
    const TDocHitInfo row = Hit(c.left + dx, (c.top + c.bottom) / 2);
    EXPECT_EQ(row.InRowZone, dx < -5);
    EXPECT_EQ(row.CellBox, dx < -5 ? Cell(4) : nullptr);
  }
  // A selected cell is under the point wherever the point lies in it.
  doc->Selection().SetRange(1, 0, 1, doc->Par(1).CharCount());
  // The point is in the cell's lower right corner, away from its short text, so it can count only
  // because the whole cell is selected.
  EXPECT_TRUE(Hit(a.right - 4, a.bottom - 4).OnSelection);
  EXPECT_FALSE(Hit(d.right - 4, d.bottom - 4).OnSelection);
}

// Handles and insert markers lie outside the cells, where no cell box can lead to the table. They
// are found through the table the view has marked as hovered, and through the distance to its
// edges.
TEST_F(DocHitTestTableTest, TheTablesHandlesAndItsInsertMarkers) {
  const TRect a = CellRect(1), b = CellRect(2), c = CellRect(4), d = CellRect(5);
  // The handle rectangles are kept relative to the table's box, so they are mapped to the page
  // before any point is taken from them.
  const TRect move = PageRect(*table, table->moveHandle);
  const TRect resize = PageRect(*table, table->resizeHandle);
  const TRect tableRect = PageRect(*table, table->tablePixelRect);
  // The table's handles are outside its cells: the shown table is looked for around them.
  doc->View().hoveredTable = table->tableStart;
  TDocHitInfo info = Hit(move.left + 2, move.top + 2);
  EXPECT_EQ(info.TableBox, table);
  EXPECT_TRUE(info.OnTableMoveHandle);
  // The grab distances keep the table from jumping when a drag begins. For moving it is the
  // table's corner minus the pointer: a corner at 100 and a pointer at 88 give 12.
  EXPECT_EQ(info.GrabDX, tableRect.left - (move.left + 2));
  EXPECT_EQ(info.GrabDY, tableRect.top - (move.top + 2));
  EXPECT_EQ(info.InsertMarker.kind, TTableHoverKind::None) << "no marker on the move handle";
  info = Hit(resize.right - 1, resize.bottom - 1);
  EXPECT_TRUE(info.OnTableResizeHandle);
  // For resizing the sign is the other way round, pointer minus corner: a pointer at 205 and a
  // corner at 200 give 5.
  EXPECT_EQ(info.GrabDX, resize.right - 1 - tableRect.right);
  EXPECT_EQ(info.GrabDY, resize.bottom - 1 - tableRect.bottom);
  doc->View().SetViewMode(TViewMode::Draft);
  uitest::RunEventLoop(2);
  {
    // The view mode changed the layout, so the table is looked up again and the fixture's pointer
    // is not used.
    const TTableBox* draftTable = FindTable(*doc->Pages().front());
    ASSERT_NE(draftTable, nullptr);
    const TRect draftMove = PageRect(*draftTable, draftTable->moveHandle);
    EXPECT_FALSE(Hit(draftMove.left + 2, draftMove.top + 2).OnTableMoveHandle) << "Print Layout only";
  }
  doc->View().SetViewMode(TViewMode::PrintLayout);
  uitest::RunEventLoop(2);
  // Back in Print Layout the boxes are new once more, and the fixture's pointers have to follow
  // before Cell or OnPage is used again.
  page = doc->Pages().front();
  table = FindTable(*page);

  // rowPar matters for row markers and edgeX for column markers; the loop compares only the one
  // that applies.
  struct Case {
    const char* what;
    int32_t x, y;
    TTableHoverKind kind;
    TRect button;  // page pixels
    int32_t rowPar;
    int32_t edgeX;
  };
  // The button is 20 pixels square and centred on the boundary it belongs to. A row marker names
  // the first paragraph of the row below, 4 for the second row, and -1 when the new row would
  // follow the last. For the first two columns the boundary is at 1500, the first cell's width in
  // twips.
  const Case cases[] = {
      {"left of the second row's top", c.left - 1, c.top + 2, TTableHoverKind::Row, {c.left - 20, c.top - 10, c.left, c.top + 10}, 4, 0},
      {"below the last row", d.left - 1 - (d.left - c.left), c.bottom, TTableHoverKind::Row,
       {c.left - 20, c.bottom - 10, c.left, c.bottom + 10}, -1, 0},
      {"above the boundary of the first two columns", a.right, a.top - 3, TTableHoverKind::Column,
       {a.right - 10, a.top - 20, a.right + 10, a.top}, 0, 1500},
      {"too far left of the row", c.left - 4, c.top, TTableHoverKind::None, {}, 0, 0},
      {"inside a cell", b.left + 10, b.top + 10, TTableHoverKind::None, {}, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    info = Hit(k.x, k.y);
    EXPECT_EQ(info.InsertMarker.kind, k.kind);
    if (k.kind == TTableHoverKind::None) continue;
    // Hits report the button in window pixels while the table lists page pixels, so the corner is
    // converted and the size of 20 is added.
    const platform::TPoint topLeft = OnPage(k.button.left, k.button.top);
    EXPECT_EQ(info.InsertMarker.button, (TRect{topLeft.x, topLeft.y, topLeft.x + 20, topLeft.y + 20}));
    if (k.kind == TTableHoverKind::Row) {
      EXPECT_EQ(info.InsertMarker.rowPar, k.rowPar);
    } else {
      EXPECT_EQ(info.InsertMarker.edgeX, k.edgeX);
    }
  }
  // Below the table the row line runs to the last row's right end.
  info = Hit(c.left - 1, c.bottom);
  // The line goes 2 pixels beyond the right edge of the last cell.
  EXPECT_EQ(info.InsertMarker.lineEnd, OnPage(d.right + 2, 0).x);
  // The marker the window shows is found anywhere on its button.
  doc->View().tableHoverMark = Hit(c.left - 1, c.top + 2).InsertMarker;
  const TRect shown = doc->View().tableHoverMark.button;
  // This is 18 pixels left of the row, where the cases above found no marker even at 4 pixels. It
  // is found here because the view is already showing the button.
  const platform::TPoint inButton{shown.left + 2, shown.top + 2};
  TDocHitInfo onButton;
  form->HitTest(inButton.x, inButton.y, onButton);
  EXPECT_EQ(onButton.InsertMarker.kind, TTableHoverKind::Row);
  EXPECT_EQ(onButton.InsertMarker.rowPar, 4);
}

// Editing a header dims the body, and a dimmed table must not react to the pointer. The test adds
// a header to the table document and then repeats points that gave a border and a cell strip
// before.
TEST_F(DocHitTestTableTest, ADimmedTableOffersNoZonesBordersOrHandles) {
  InstallFieldUpdateOperation();
  // Released from its owner because the document takes the field over further down.
  auto* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  std::unique_ptr<TPar> par = NewPar(*doc);
  par->Format() = DefaultParFormat();
  TContentBuilder().Start(header->Handle()).Text(u"H").Mark().End(header->Handle()).Into(*par);
  // The header's paragraph goes after the body's, so the numbers of the table's paragraphs stay
  // the same.
  doc->InsertPar(doc->ParCount(), std::move(par), TStory::HeadersFooters);
  doc->AddRangeObject(header);
  // The header field was added to the paragraphs directly, so the stored ranges are marked as out
  // of date before the layout needs them.
  doc->Flags().Set(TDocFlag::RangeObjectsStale);
  // Links the header to the first section; a field that no section refers to would not be laid out
  // on its pages.
  doc->Sections().front()->headers[hlHeader] = header;
  Paginate(*doc, 0, INT_MAX);
  doc->View().SetZoom(100);
  EditHeaderFooter(*doc, *header, 0);
  // Confirms that the body really is dimmed, as otherwise the checks below would test an ordinary
  // table.
  ASSERT_TRUE(IsParDimmed(*doc, 1));
  // Pagination has run again, so page and table are fetched anew before CellRect uses them.
  page = doc->Pages().front();
  table = FindTable(*page);
  const TRect a = CellRect(1);
  // One pixel left of this edge the undimmed table reports the next cell's left border.
  const TDocHitInfo info = Hit(a.right - 1, (a.top + a.bottom) / 2);
  EXPECT_EQ(info.TableBorder, THitCellBorder::None);
  EXPECT_EQ(info.TableBox, nullptr);
  EXPECT_FALSE(Hit(a.left + 3, (a.top + a.bottom) / 2).InCellZone);
  EXPECT_EQ(info.Pos.paragraph, kNoHitParagraph) << "the body gives no text while the header is edited";
}

}  // namespace

namespace {

// Body text with a footnote, and a header, on one page.
class DocHitTestStoryTest : public DocFormTest {
 protected:
  // The three paragraphs belong to three stories: the body is 0, the footnote 1 and the header 2.
  // All are on one page, so the points differ only in their story.
  void SetUp() override {
    DocFormTest::SetUp();
    InstallFieldUpdateOperation();
    header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
    auto* reference = new TField(TFieldKind::NoteReference);
    auto* note = new TField(TFieldKind::NoteText);
    // The reference in the text and the note's own text are linked in both directions, so either
    // can be reached from the other.
    reference->partner = note;
    note->partner = reference;
    doc = &NewDoc({{TContentBuilder().Text(u"Body").Start(reference->Handle()).Text(u"1").End(reference->Handle()).Mark()},
                   {TContentBuilder().Start(note->Handle()).Text(u"1 The note").Mark().End(note->Handle()), TStory::Footnotes},
                   {TContentBuilder().Start(header->Handle()).Text(u"Running head").Mark().End(header->Handle()),
                    TStory::HeadersFooters}},
                  false, {reference, note, header});
    // Set before the document is shown, so the first layout already includes the header.
    doc->Sections().front()->headers[hlHeader] = header;
    // Headers show with the space between pages.
    PageViewOptions().flags &= ~TPageViewOptions::kHideSpaceBetweenPages;
    Show(*doc);
    form = &Form(*doc);
  }
  // The window point a few pixels into the first line of the paragraph; for the header, into the
  // page's header area.
  platform::TPoint InLine(int32_t par) const {
    TLine& line = *doc->Par(par).Lines().front();
    // The header's line has no box of its own to map from, so the page's header area is used for
    // it.
    if (!line.Box) {
      const TBox& area = *doc->Pages().front()->headerBox;
      const ::TPoint o = MapBoxPointToDocument(area, {area.pixelInsets.left + 6, area.pixelInsets.top + 4});
      return form->DocumentToWindow({o.x, o.y});
    }
    const ::TPoint o = MapBoxPointToDocument(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
    return form->DocumentToWindow({o.x + 6, o.y + doc->View().TwipsToPixelsY(line.Top) + 4});
  }
  // Reports only the paragraph, which is enough here because each story has exactly one.
  int32_t HitPar(platform::TPoint p) const {
    TDocHitInfo info;
    form->HitTest(p.x, p.y, info);
    return info.Pos.paragraph;
  }

  TField* header = nullptr;
  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
};

// Which story answers depends on the filter, on where a mouse selection began and on whether a
// header is being edited. The same three points are asked again under each condition.
TEST_F(DocHitTestStoryTest, StoriesByFilterMouseSelectionAndHeaderEditing) {
  const int32_t notePar = 1, headerPar = 2;
  // The paragraph numbers are fixed above, so this makes sure they really stand for the stories
  // meant.
  ASSERT_EQ(doc->StoryOfPar(notePar), TStory::Footnotes);
  ASSERT_FALSE(doc->Par(headerPar).Lines().empty()) << "the header is laid out";
  EXPECT_EQ(HitPar(InLine(0)), 0);
  EXPECT_EQ(HitPar(InLine(notePar)), notePar);
  EXPECT_EQ(HitPar(InLine(headerPar)), kNoHitParagraph) << "headers give no text outside their editing";
  {
    TDocHitInfo info;
    // The point is on the note, but with main text as the only story allowed the hit goes to the
    // body paragraph.
    form->HitTest(InLine(notePar).x, InLine(notePar).y, info, kMainTextOnly);
    EXPECT_EQ(info.Pos.paragraph, 0) << "a filter keeps to its stories";
  }
  // During a mouse selection begun in the body, other stories report the body.
  doc->selectionState.anchor = TextPosAt(0, 1);
  // The flag makes the anchor's story binding, so a drag cannot run from the body into a note.
  form->Flags |= TDocForm::kMouseSelection;
  EXPECT_EQ(HitPar(InLine(notePar)), 0);
  // Only the story is checked: a point in the header must lead to some body paragraph.
  EXPECT_EQ(doc->StoryOfPar(HitPar(InLine(headerPar))), TStory::Main);
  // Begun in the note, the body reports the note.
  doc->selectionState.anchor = TextPosAt(notePar, 1);
  EXPECT_EQ(HitPar(InLine(0)), notePar);
  // The mouse selection ends before header editing is tried, so that the anchor's story has no
  // part in the last results.
  form->Flags &= ~TDocForm::kMouseSelection;
  // While the header is edited only the header gives text.
  EditHeaderFooter(*doc, *header, 0);
  EXPECT_EQ(HitPar(InLine(headerPar)), headerPar);
  // The roles are now reversed: the body point gave paragraph 0 at the start and gives none while
  // the header is edited.
  EXPECT_EQ(HitPar(InLine(0)), kNoHitParagraph);
}

}  // namespace
