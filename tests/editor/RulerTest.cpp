// The rulers: layout and hit codes on hand-made states, hints, and mouse editing on shown windows.

#include <QImage>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/MeasureUnits.h"
#include "base/TabTable.h"
#include "document/ops/UndoHistory.h"
#include "editor/Ruler.h"
#include "editor/RulerLayout.h"
#include "platform/UserPrompt.h"
#include "platform/ui/Overlay.h"
#include "tests/editor/DocFormFixture.h"

namespace {

// Holds the measurement unit for one scope. The unit is set through free functions, not through a
// ruler state, so without the destructor a test's choice would carry over into the tests that run
// after it.
class TUnitScope {
 public:
  // The old unit is read in the initialiser list, which runs before the body sets the new one;
  // read later, it would be the new unit and the destructor would restore nothing.
  explicit TUnitScope(TMeasureUnit unit) : m_previous(MeasurementUnit()) { SetMeasurementUnit(unit); }
  ~TUnitScope() { SetMeasurementUnit(m_previous); }

 private:
  TMeasureUnit m_previous;
};

// Letter with one-inch margins at 100 %: the page from x 34 to 850 on the horizontal ruler (text
// area 130 to 754) and from y 0 to 1056 on the vertical one.
TRulerState LetterState() {
  TRulerState s;
  s.valid = true;
  s.commonFormat = DefaultParFormat();
  s.firstFormat = DefaultParFormat();
  // Sizes are in twips, 1440 to the inch, and a pixel is 15 twips at 100 %, so 12240 wide is 816
  // pixels and the 1440 margins are 96 pixels each.
  s.page.pageWidth = 12240;
  s.page.pageHeight = 15840;
  s.page.marginLeft = s.page.marginRight = s.page.marginTop = s.page.marginBottom = 1440;
  s.page.headerDistance = s.page.footerDistance = 720;
  s.page.textWidth = 9360;
  // The ruler's page starts at x 34 because the page lies 10 pixels into the document area, which
  // itself starts 24 pixels in. The text area follows: 34 + 96 = 130 on the left and 850 - 96 =
  // 754 on the right.
  s.pageRect = {10, 0, 826, 1056};
  s.docArea = {24, 24, 1000, 800};
  s.unit = TMeasureUnit::Inches;
  return s;
}

// Both helpers match docArea in LetterState: the horizontal ruler is 1000 long and 24 thick, and
// the vertical one starts at y 24 and is 776 long, so it ends at 800.
TRulerLayout Horizontal(const TRulerState& s) { return TRulerLayout(s, TRulerOrientation::Horizontal, {0, 0}, 1000, 24); }
TRulerLayout Vertical(const TRulerState& s) { return TRulerLayout(s, TRulerOrientation::Vertical, {0, 24}, 24, 776); }

}  // namespace

// Runs a table of points through HitTest and compares the element codes. The points are pixels
// worked out by hand from the LetterState geometry, so a change to that state moves the expected
// places too.
TEST(RulerLayoutTest, EveryElementAnswersItsHitCode) {
  // Indented half an inch on both sides, so that the markers leave the margin edges free.
  TRulerState plain = LetterState();
  // 720 twips are 48 pixels, which puts the left markers at 130 + 48 = 178 and the right one at
  // 754 - 48 = 706. The marker points in the table lie on or next to these places.
  SetParProp(plain.commonFormat, ppLeftIndent, 720);
  SetParProp(plain.commonFormat, ppRightIndent, 720);
  TTabTable tabs;
  // A stop at 1440 twips from the text edge lies at 130 + 96 = 226; the table probes it at 228, so
  // a stop has to answer slightly beside its exact place.
  tabs.AddTabStop(1440, TTabAlign::Left, TTabLeader::None);
  SetParProp(plain.commonFormat, ppTabTable, TabManager().InternTable(tabs));
  // A cell gap from 2880 to 2980 twips runs from x 322 to about 328, and the table's last point,
  // 324, falls inside it.
  plain.cellGaps = {{2880, 2980}};
  TRulerState columns = LetterState();
  columns.section.columnCount = 2;
  columns.section.equalWidth = 0;
  // The widths and the gap fill the 9360 twips of text: 4000 + 1360 + 4000. The gap therefore runs
  // from about x 396 to 487, with the grip in its middle near 442.
  columns.section.columns = {{4000, 1360}, {4000, 0}};
  columns.caretColumn = 0;
  struct TCase {
    const TRulerState* state;
    TRulerOrientation orientation;
    platform::TPoint point;
    int32_t element;
  };
  // Three points at x 178 differ only in y, because the first line marker, the left marker and the
  // indent box are stacked at one place when the first line has no indent of its own. Vertical
  // points use the page's own height, where the margins end at y 96 and 960.
  const TCase cases[] = {
      {&plain, TRulerOrientation::Horizontal, {900, 10}, reNothing},
      {&plain, TRulerOrientation::Horizontal, {5, 5}, reTabSelector},
      {&plain, TRulerOrientation::Horizontal, {60, 10}, reLeftMarginArea},
      {&plain, TRulerOrientation::Horizontal, {128, 10}, reLeftMarginEdge},
      {&plain, TRulerOrientation::Horizontal, {400, 10}, reTextArea},
      {&plain, TRulerOrientation::Horizontal, {755, 10}, reRightMarginEdge},
      {&plain, TRulerOrientation::Horizontal, {800, 10}, reRightMarginArea},
      {&plain, TRulerOrientation::Horizontal, {178, 4}, reFirstLineMarker},
      {&plain, TRulerOrientation::Horizontal, {178, 14}, reLeftMarker},
      {&plain, TRulerOrientation::Horizontal, {178, 20}, reLeftIndentBox},
      {&plain, TRulerOrientation::Horizontal, {705, 14}, reRightMarker},
      {&plain, TRulerOrientation::Horizontal, {228, 15}, reTabStop},
      {&plain, TRulerOrientation::Horizontal, {400, 22}, reTextColumn},
      {&plain, TRulerOrientation::Vertical, {10, 50}, reTopArea},
      {&plain, TRulerOrientation::Vertical, {10, 94}, reTopEdge},
      {&plain, TRulerOrientation::Vertical, {10, 500}, reTextArea},
      {&plain, TRulerOrientation::Vertical, {10, 1000}, reBottomArea},
      {&plain, TRulerOrientation::Vertical, {10, 961}, reBottomEdge},
      {&columns, TRulerOrientation::Horizontal, {420, 7}, reColumnGap},
      {&columns, TRulerOrientation::Horizontal, {396, 7}, reGapLeftEdge},
      {&columns, TRulerOrientation::Horizontal, {442, 7}, reGapGrip},
      {&columns, TRulerOrientation::Horizontal, {488, 7}, reGapRightEdge},
      {&plain, TRulerOrientation::Horizontal, {324, 10}, reCellMark},
  };
  for (const TCase& c : cases) {
    const TRulerLayout layout = c.orientation == TRulerOrientation::Horizontal ? Horizontal(*c.state) : Vertical(*c.state);
    EXPECT_EQ(layout.HitTest(c.point).element, c.element) << c.point.x << "," << c.point.y;
  }
  // The element code alone does not say which stop or gap was hit, so the result also carries a
  // zero-based index.
  EXPECT_EQ(Horizontal(plain).HitTest({228, 15}).tab, 0);
  EXPECT_EQ(Horizontal(columns).HitTest({442, 7}).column, 0);
}

// Each block starts from a fresh LetterState and changes one thing, so the expected values of one
// block do not depend on the others.
TEST(RulerLayoutTest, StatesPlaceMarkersScaleAndAreas) {
  const TUnitScope unit(TMeasureUnit::Inches);
  // The caret in the second of three columns: zero, indents and tabs start at that column.
  TRulerState three = LetterState();
  three.section.columnCount = 3;
  three.section.equalWidth = 1;
  three.section.columnGap = 720;
  three.caretColumn = 1;
  const TRulerLayout columns = Horizontal(three);
  // The expected start comes from GetColumnBounds, so the layout is held to the same column
  // arithmetic instead of a copied number.
  const int32_t secondStart = 130 + three.Pixels(GetColumnBounds(three.section, three.page, 1).x);
  EXPECT_EQ(columns.IndentZero(), secondStart);
  EXPECT_EQ(columns.LeftX(three.commonFormat), secondStart);
  // 96 pixels right of the column start are 96 * 15 = 1440 twips, counted from that column and not
  // from the text area's left edge.
  EXPECT_EQ(columns.TwipsInColumn(secondStart + 96), 1440);

  // Different left indents: the first paragraph's value, and the hint says they differ.
  TRulerState mixed = LetterState();
  // A cleared property in the common format stands for paragraphs that disagree. LeftMarkerFormat
  // then has to give a format with a usable indent, here the first paragraph's 720 twips, or 48
  // pixels.
  ClearParProp(mixed.commonFormat, ppLeftIndent);
  SetParProp(mixed.firstFormat, ppLeftIndent, 720);
  const TRulerLayout mixedLayout = Horizontal(mixed);
  EXPECT_EQ(mixedLayout.LeftX(mixedLayout.LeftMarkerFormat()), 130 + 48);
  EXPECT_EQ(mixedLayout.HintText(mixedLayout.HitTest({178, 14}), std::nullopt),
            u"Left indent (0.5\") (selected paragraphs have not the same value of left indent each)");

  // On a row-end mark no marker or tab answers.
  TRulerState rowEnd = LetterState();
  rowEnd.atRowEnd = true;
  // With no indent the left marker would sit at x 130, so this point would hit it on an ordinary
  // paragraph; here the text area has to answer instead.
  EXPECT_EQ(Horizontal(rowEnd).HitTest({130, 14}).element, reTextArea);
  EXPECT_EQ(Horizontal(rowEnd).HintText({reTextArea}, 720), u"");

  // Mirror margins on an odd page: the left area is the outside margin.
  TRulerState mirrored = LetterState();
  mirrored.page.mirrorMargins = 1;
  mirrored.caret.page = 1;
  EXPECT_EQ(Horizontal(mirrored).HintText({reLeftMarginArea}, std::nullopt), u"Page outside margin (1\")");
  EXPECT_EQ(Horizontal(mirrored).HintText({reLeftMarginEdge}, std::nullopt), u"Change page outside margin");
  // Only the caret's page changes, yet the same area now reads as the inside margin, so the
  // wording depends on the page as well as on the mirror setting.
  mirrored.caret.page = 2;
  EXPECT_EQ(Horizontal(mirrored).HintText({reLeftMarginArea}, std::nullopt), u"Page inside margin (1\")");

  // The footer edited: the text area runs from the bottom margin to the footer distance.
  TRulerState footer = LetterState();
  footer.editedArea = TEditedArea::Footer;
  const TRulerLayout footerLayout = Vertical(footer);
  // At 100 % the footer's text area runs from 14400 / 15 = 960 to 15120 / 15 = 1008 pixels.
  EXPECT_EQ(footerLayout.textArea.top, footer.Pixels(15840 - 1440));
  EXPECT_EQ(footerLayout.textArea.bottom, footer.Pixels(15840 - 720));
  EXPECT_EQ(footerLayout.HintText({reTopArea}, std::nullopt), u"");

  // Hidden white space: no margin areas and nothing to grab.
  TRulerState hidden = LetterState();
  hidden.whiteSpaceHidden = true;
  const TRulerLayout hiddenLayout = Vertical(hidden);
  EXPECT_EQ(hiddenLayout.topArea.Height(), 0);
  EXPECT_EQ(hiddenLayout.bottomArea.Height(), 0);
  // The sweep starts above the page and goes on past its end at 1056, so places outside the page
  // are covered too. The first y that answers with an element stops the test and is printed.
  for (int32_t y = -10; y < 1100; y += 7) ASSERT_EQ(hiddenLayout.HitTest({10, y}).element, reNothing) << y;
}

// Checks spacing, not label places: the zoom changes while pageRect keeps its 100 % size. Labels
// must keep a minimum distance, and subdivisions may be left out but may not be crowded.
TEST(RulerLayoutTest, ScaleLabelsKeepTheirDistanceAtEveryZoom) {
  struct TCase {
    TMeasureUnit unit;
    int32_t zoom;
    int32_t minimum;  // pixels between labels
  };
  // The small zooms force a coarser step. At 25 %, 36 points take only 12 pixels, so labels need
  // at least 72 points between them to keep the 20 pixel minimum.
  const TCase cases[] = {{TMeasureUnit::Points, 50, 20}, {TMeasureUnit::Points, 25, 20}, {TMeasureUnit::Centimeters, 10, 16},
                         {TMeasureUnit::Inches, 100, 16}, {TMeasureUnit::Millimeters, 50, 16}};
  for (const TCase& c : cases) {
    TRulerState s = LetterState();
    s.unit = c.unit;
    s.zoom = c.zoom;
    const TRulerLayout layout = Horizontal(s);
    std::vector<TRulerLayout::TScaleLabel> labels;
    std::vector<TRulerLayout::TScaleTick> ticks;
    layout.Scale(labels, ticks);
    ASSERT_GE(labels.size(), 2U);
    EXPECT_GE(layout.labelPixels, c.minimum) << static_cast<int>(c.unit) << " at " << c.zoom;
    if (c.unit == TMeasureUnit::Points) {
      // However coarse the step becomes, point labels stay on multiples of 36, that is, on half
      // inches.
      for (const TRulerLayout::TScaleLabel& label : labels) EXPECT_EQ(label.value % 36, 0);
    }
    // An empty tick list is a valid result when there is no room for subdivisions; the 6 pixel
    // minimum applies only when ticks are given.
    if (!ticks.empty()) {
      EXPECT_GE(layout.subdivisionPixels, 6) << static_cast<int>(c.unit) << " at " << c.zoom;
    }
  }
}

TEST(RulerLayoutTest, ADamagedRowShowsAtMostSixtyFourBoundaries) {
  TRowFormat row;
  // The row claims 1000 cells while the loop below fills only kMaxTableCells, so RowCellGaps may
  // not trust the count as a loop limit.
  row.cellCount = 1000;
  for (int i = 0; i < kMaxTableCells; ++i) row.cells[static_cast<size_t>(i)].rightBoundary = 100 * (i + 1);
  const std::vector<TRulerCellGap> gaps = RowCellGaps(row, 0);
  ASSERT_EQ(gaps.size(), static_cast<size_t>(kMaxRulerCellGaps));
  // Boundary i holds 100 * (i + 1), so a gap's start tells which cell it came from. This value
  // belongs to the last cell filled, which shows that the list ends there.
  EXPECT_EQ(gaps.back().start, 100 * kMaxTableCells);
}

// Fixture for rulers in a real form: it switches both rulers on and records sound events, so that
// tests can press, move and release on the widgets and then look at the document.
class RulerFormTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    DocFormOptions().horizontalRuler = true;
    DocFormOptions().verticalRuler = true;
    // The hook keeps a pointer to this fixture and appends to its list, so it may be fired only
    // while the fixture lives.
    DocFormHooks().fireSoundEvent = [this](int32_t event) { sounds.push_back(event); };
  }
  // Controls are arranged before the rulers are updated, so the rulers take their state from a
  // form that has its final places. A test that later writes to a format directly has to call
  // UpdateRulers again.
  TDoc& Shown() {
    TDoc& doc = NewDoc(1);
    Form(doc).ArrangeControls();
    Form(doc).UpdateRulers();
    return doc;
  }
  static TRuler& Ruler(TDoc& doc) { return *Form(doc).Ruler; }
  // Presses at the point, moves by dx and releases.
  static void Drag(TRuler& ruler, platform::TPoint from, int32_t dx, int32_t dy = 0, uint8_t keys = 0) {
    ruler.WMLButtonDown(TRuler::kKeyLeft | keys, from);
    // The halfway move makes the drag pass through an intermediate value, so a test that expects
    // one undo step would notice a commit on each move.
    ruler.WMMouseMove(TRuler::kKeyLeft | keys, {from.x + dx / 2, from.y + dy / 2});
    ruler.WMMouseMove(TRuler::kKeyLeft | keys, {from.x + dx, from.y + dy});
    // The release carries only the extra keys, because the left button is no longer down at that
    // moment.
    ruler.WMLButtonUp(keys, {from.x + dx, from.y + dy});
  }
  int32_t Count(int32_t event) const { return static_cast<int32_t>(std::count(sounds.begin(), sounds.end(), event)); }
  std::vector<int32_t> sounds;
};

TEST_F(RulerFormTest, TheWindowMakesRoomForRulersAndACaretMoveThatChangesNothingRepaintsNothing) {
  TDoc& doc = Shown();
  TDocForm& form = Form(doc);
  EXPECT_TRUE(form.Ruler->isVisible());
  EXPECT_TRUE(form.VerRuler->isVisible());
  EXPECT_EQ(form.DocArea.top, TRuler::kThickness);
  EXPECT_EQ(form.DocArea.left, TRuler::kThickness);
  // StateChanges counts the updates that brought a different state. A caret move within the same
  // paragraph must leave it alone, while a new zoom must raise it.
  const int32_t before = form.Ruler->StateChanges();
  doc.caret.character = 2;
  form.UpdateRulers();
  EXPECT_EQ(form.Ruler->StateChanges(), before);
  doc.View().SetZoom(150);
  form.UpdateRulers();
  EXPECT_GT(form.Ruler->StateChanges(), before);
}

TEST_F(RulerFormTest, IndentDragsCommitOneUndoStep) {
  struct TCase {
    int32_t element;
    int32_t dx;
    int32_t left;
    int32_t first;
  };
  // The box moves both left markers; the left marker alone keeps the first line in place.
  const TCase cases[] = {{reLeftIndentBox, 96, 1440, 0}, {reLeftMarker, 48, 720, -720}, {reFirstLineMarker, 48, 0, 720}};
  for (const TCase& c : cases) {
    // Each case gets its own document, so indents left by an earlier drag do not shift the
    // markers.
    TDoc& doc = Shown();
    TRuler& ruler = Ruler(doc);
    const TRulerLayout layout = ruler.Layout();
    const int32_t x = layout.LeftX(layout.LeftMarkerFormat());
    // All markers share one x while the indents are zero, so only the height picks the element:
    // below the band the box, just inside its bottom the left marker, at its top the first line
    // marker.
    const int32_t y = c.element == reLeftIndentBox ? layout.band.bottom + 2 : c.element == reLeftMarker ? layout.band.bottom - 2 : layout.band.top;
    ASSERT_EQ(ruler.HitTest({x, y}).element, c.element);
    const int32_t undo = doc.History().Count();
    Drag(ruler, {x, y}, c.dx);
    EXPECT_FALSE(ruler.Dragging());
    EXPECT_EQ(doc.History().Count(), undo + 1);
    EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppLeftIndent), c.left) << c.element;
    EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppFirstIndent), c.first) << c.element;
  }
}

TEST_F(RulerFormTest, TheLeftMarginStopsAtTheNarrowestTextAndSoundsOncePerValue) {
  TDoc& doc = Shown();
  // An indented paragraph leaves the margin's edge free of markers.
  SetParProp(doc.Par(0).Format(), ppLeftIndent, 720);
  doc.View().SetZoom(100);
  Form(doc).UpdateRulers();
  TRuler& ruler = Ruler(doc);
  const TRulerLayout layout = ruler.Layout();
  const platform::TPoint edge{layout.textArea.left - 1, layout.band.top + 4};
  ASSERT_EQ(ruler.HitTest(edge).element, reLeftMarginEdge);
  ruler.WMLButtonDown(TRuler::kKeyLeft, edge);
  int32_t changes = 0;
  // Each step is 3 pixels, or 45 twips, half of a sixteenth of an inch, so several moves can give
  // the same snapped margin. The sweep also goes on after the margin has reached its limit.
  for (int32_t x = edge.x; x < edge.x + 600; x += 3) {
    const int32_t before = ruler.State().page.marginLeft;
    ruler.WMMouseMove(TRuler::kKeyLeft, {x, edge.y});
    // Moves that leave the margin as it was are not counted, which makes this the number of sounds
    // expected below: one for each new value, none for a repeated value or a push against the
    // limit.
    if (ruler.State().page.marginLeft != before) ++changes;
  }
  const int32_t limit = kPageWidth - 720 - 180;
  EXPECT_EQ(ruler.State().page.marginLeft, limit);
  // Guards the sound check: a margin that jumped straight to its limit would otherwise pass with a
  // single sound.
  EXPECT_GT(changes, 1);
  EXPECT_EQ(Count(11020), changes);
  EXPECT_NE(ruler.GuideLine(), TRuler::kNoGuide);
  const int32_t undo = doc.History().Count();
  // The moves changed the ruler's own state; the release writes the margin to the section and adds
  // one undo step for the whole drag.
  ruler.WMLButtonUp(0, {edge.x + 600, edge.y});
  EXPECT_EQ(doc.History().Count(), undo + 1);
  EXPECT_EQ(doc.Sections().front()->pageSettings.marginLeft, limit);
}

namespace {

// Notes every prompt and answers it with its first choice.
class TNotedPrompts : public platform::TPromptHandler {
 public:
  // The handler registers itself by address and keeps the one it replaces. The destructor puts
  // that one back, so nested instances have to end in reverse order, as local variables do.
  TNotedPrompts() : m_previous(platform::SetPromptHandler(this)) {}
  ~TNotedPrompts() override { platform::SetPromptHandler(m_previous); }
  platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>&) override {
    texts.push_back(prompt.text);
    platform::TPromptAnswer answer;
    answer.choice = 0;
    return answer;
  }
  std::vector<std::string> texts;

 private:
  platform::TPromptHandler* m_previous;
};

}  // namespace

TEST_F(RulerFormTest, TabStopsComeGoAndMoveOnlyToFreePlaces) {
  TDoc& doc = Shown();
  TRuler& ruler = Ruler(doc);
  TRulerLayout layout = ruler.Layout();
  const int32_t zero = layout.IndentZero();
  // A click with the decimal kind adds a decimal stop at the snapped place (1/16 inch).
  SetRulerTabKind(3);
  // 97 pixels are 1455 twips, which snaps to the nearest multiple of 90, 1440.
  ruler.WMLButtonDown(TRuler::kKeyLeft, {zero + 97, layout.band.top + 4});
  ruler.WMLButtonUp(0, {zero + 97, layout.band.top + 4});
  // The kind is set by a free function and not on this ruler, so it is put back before the next
  // click.
  SetRulerTabKind(0);
  // Reads the paragraph's table anew on each call. An edit stores another table in the format, so
  // a copy taken once would go on showing the old stops.
  auto stops = [&] { return TabManager().Table(GetParProp(doc.Par(0).Format(), ppTabTable)); };
  ASSERT_EQ(stops().Count(), 1);
  EXPECT_EQ(UnpackTabStop(stops()[0]).position, 1440);
  EXPECT_EQ(UnpackTabStop(stops()[0]).alignment, TTabAlign::Decimal);
  ruler.WMLButtonDown(TRuler::kKeyLeft, {zero + 192, layout.band.top + 4});
  ruler.WMLButtonUp(0, {zero + 192, layout.band.top + 4});
  ASSERT_EQ(stops().Count(), 2);

  // Dragged onto the other stop, the stop stays at its last free place.
  layout = ruler.Layout();
  const platform::TPoint second{zero + 192, layout.band.bottom - 2};
  ASSERT_EQ(ruler.HitTest(second).element, reTabStop);
  ruler.WMLButtonDown(TRuler::kKeyLeft, second);
  // 150 pixels are 2250 twips, exactly 25 sixteenths of an inch, and free. The next move, to 96
  // pixels, lands on the decimal stop at 1440, so 2250 has to remain.
  ruler.WMMouseMove(TRuler::kKeyLeft, {zero + 150, second.y});
  ruler.WMMouseMove(TRuler::kKeyLeft, {zero + 96, second.y});
  ruler.WMLButtonUp(0, {zero + 96, second.y});
  ASSERT_EQ(stops().Count(), 2);
  EXPECT_EQ(UnpackTabStop(stops()[1]).position, SnapRulerPosition(ruler.State().Twips(150), kUnsetProp, {}, false));
  EXPECT_LT(UnpackTabStop(stops()[1]).position, 2880);

  // With Alt the stop follows the pointer unsnapped.
  layout = ruler.Layout();
  const platform::TPoint moved{zero + ruler.State().Pixels(UnpackTabStop(stops()[1]).position), layout.band.bottom - 2};
  ASSERT_EQ(ruler.HitTest(moved).element, reTabStop);
  ruler.WMLButtonDown(TRuler::kKeyLeft | TRuler::kKeyAlt, moved);
  // 13 pixels further is 163 * 15 = 2445 twips, which is not a multiple of 90; a snapped stop
  // would fail the check below.
  ruler.WMMouseMove(TRuler::kKeyLeft | TRuler::kKeyAlt, {moved.x + 13, moved.y});
  ruler.WMLButtonUp(TRuler::kKeyAlt, {moved.x + 13, moved.y});
  EXPECT_EQ(UnpackTabStop(stops()[1]).position, ruler.State().Twips(moved.x + 13 - zero));

  // Dragged down off the ruler it is removed, in one undo step.
  const int32_t undo = doc.History().Count();
  layout = ruler.Layout();
  const platform::TPoint first{zero + 96, layout.band.bottom - 2};
  ruler.WMLButtonDown(TRuler::kKeyLeft, first);
  ruler.WMMouseMove(TRuler::kKeyLeft, {first.x, first.y + 60});
  // The guide line goes as soon as the pointer is far enough below, before the release, while the
  // removal itself is checked after the button comes up.
  EXPECT_EQ(ruler.GuideLine(), TRuler::kNoGuide);
  ruler.WMLButtonUp(0, {first.x, first.y + 60});
  EXPECT_EQ(stops().Count(), 1);
  EXPECT_EQ(doc.History().Count(), undo + 1);
}

TEST_F(RulerFormTest, TheFiftyFirstStopIsRefused) {
  TDoc& doc = Shown();
  TTabTable full;
  // The stops are 90 twips, or 6 pixels, apart and fill the table from the left, so the press near
  // the right end of the text area meets no stop and asks for a new one.
  for (int i = 1; i <= kMaxTabStops; ++i) full.AddTabStop(i * 90, TTabAlign::Left, TTabLeader::None);
  SetParProp(doc.Par(0).Format(), ppTabTable, TabManager().InternTable(full));
  doc.View().SetZoom(100);
  Form(doc).UpdateRulers();
  TRuler& ruler = Ruler(doc);
  const TNotedPrompts prompts;
  const int32_t undo = doc.History().Count();
  const TRulerLayout layout = ruler.Layout();
  // The refusal comes on the press itself, so no release is sent. It must leave no undo step
  // behind.
  ruler.WMLButtonDown(TRuler::kKeyLeft, {layout.textArea.right - 10, layout.band.top + 2});
  ASSERT_EQ(prompts.texts.size(), 1U);
  EXPECT_EQ(prompts.texts[0], "Too many tab stops.");
  EXPECT_EQ(doc.History().Count(), undo);
}

TEST_F(RulerFormTest, DoubleClicksOpenTheDialogOfTheElement) {
  TDoc& doc = Shown();
  TRuler& ruler = Ruler(doc);
  std::vector<std::pair<int32_t, int32_t>> parameterised;
  // This command carries a value and arrives through a hook of its own, so it is collected apart
  // from the plain command numbers in commands.
  DocFormHooks().executeIntCommand = [&](int32_t id, int32_t value) { parameterised.push_back({id, value}); };
  const TRulerLayout layout = ruler.Layout();
  ruler.WMLButtonDblClk({layout.band.right + 40, layout.band.top + 2});
  EXPECT_EQ(commands.back(), 260);
  ruler.WMLButtonDblClk({layout.LeftX(layout.LeftMarkerFormat()), layout.band.bottom + 2});
  EXPECT_EQ(commands.back(), 9000);
  ruler.WMLButtonDblClk({(layout.textArea.left + layout.textArea.right) / 2, layout.band.top + 6});
  ASSERT_EQ(parameterised.size(), 1U);
  EXPECT_EQ(parameterised[0].first, 209100);
  EXPECT_EQ(parameterised[0].second, kUnsetProp);
}

TEST_F(RulerFormTest, TheValueHintAndGuideLineFollowTheDragAndARightPressRestores) {
  TDoc& doc = Shown();
  TRuler& ruler = Ruler(doc);
  const TRulerLayout layout = ruler.Layout();
  const int32_t x = layout.LeftX(layout.LeftMarkerFormat());
  const platform::TPoint box{x, layout.band.bottom + 2};
  ruler.WMLButtonDown(TRuler::kKeyLeft, box);
  ruler.WMMouseMove(TRuler::kKeyLeft, {x + 48, box.y});
  ASSERT_NE(ruler.FeedbackWindow(), nullptr);
  EXPECT_TRUE(ruler.FeedbackWindow()->isVisible());
  // 48 pixels are 720 twips, half an inch. The hint shows the value being dragged, although the
  // paragraph has not been changed yet.
  EXPECT_EQ(ruler.FeedbackText(), u"0.5\"");
  EXPECT_EQ(ruler.FeedbackWindow()->y(), ruler.mapToGlobal(QPoint(0, ruler.height() + 20)).y());
  EXPECT_EQ(ruler.GuideLine(), x + 48);
  const int32_t shapes = platform::ui::OverlayShapeCount(Form(doc).Widget());
  EXPECT_GE(shapes, 1);
  const int32_t undo = doc.History().Count();
  ruler.WMRButtonDown();
  EXPECT_FALSE(ruler.Dragging());
  // Exactly one shape goes with the guide line; other shapes on the overlay have to stay.
  EXPECT_EQ(platform::ui::OverlayShapeCount(Form(doc).Widget()), shapes - 1);
  // Either outcome is accepted here: the hint window may be gone or merely hidden.
  EXPECT_FALSE(ruler.FeedbackWindow() && ruler.FeedbackWindow()->isVisible());
  EXPECT_EQ(doc.History().Count(), undo);
  // Cancelling has to put back the ruler's own copy as well as leave the paragraph alone, or the
  // marker would stay at the dragged place.
  EXPECT_EQ(GetParProp(ruler.State().commonFormat, ppLeftIndent), 0);
  EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppLeftIndent), 0);
}

TEST_F(RulerFormTest, AColumnKeepsSevenHundredTwentyTwipsWhenTheGapMoves) {
  TDoc& doc = Shown();
  TSectionFormat& format = doc.Sections().front()->format;
  format.columnCount = 2;
  format.equalWidth = 0;
  format.columns = {{2000, 2040}, {1000, 0}};
  doc.View().SetZoom(100);
  Form(doc).ArrangeControls();
  Form(doc).UpdateRulers();
  TRuler& ruler = Ruler(doc);
  const TRulerLayout layout = ruler.Layout();
  const std::vector<platform::TRect> gaps = layout.ColumnGaps();
  ASSERT_EQ(gaps.size(), 1U);
  const platform::TPoint grip{(gaps[0].left + gaps[0].right) / 2, gaps[0].top + 3};
  ASSERT_EQ(ruler.HitTest(grip).element, reGapGrip);
  const TPageSettings& page = ruler.State().page;
  // The sum is taken before the drag, from the bounds the ruler works with, because the move only
  // shifts width from one column to the other.
  const int32_t both = GetColumnBounds(ruler.State().section, page, 0).width + GetColumnBounds(ruler.State().section, page, 1).width;
  ruler.WMLButtonDown(TRuler::kKeyLeft, grip);
  // 400 pixels are 6000 twips, far more than the second column can give up. It stops at 720 and
  // the first column takes the rest, so the sum stays the same.
  ruler.WMMouseMove(TRuler::kKeyLeft, {grip.x + 400, grip.y});
  EXPECT_EQ(ruler.State().section.columns[1].width, 720);
  EXPECT_EQ(ruler.State().section.columns[0].width, both - 720);
  EXPECT_EQ(ruler.FeedbackText().find(u"     ") != std::u16string::npos, true);
  const int32_t undo = doc.History().Count();
  ruler.WMLButtonUp(0, {grip.x + 400, grip.y});
  EXPECT_EQ(doc.History().Count(), undo + 1);
}

// The vertical ruler's numbers stand turned, reading upwards; the wizard's red frame goes around
// a marked ruler.
TEST_F(RulerFormTest, TheVerticalScaleIsTurnedAndTheWizardFramesAMarkedRuler) {
  TDoc& doc = Shown();
  TRuler& vertical = *Form(doc).VerRuler;
  std::vector<TRulerLayout::TScaleLabel> labels;
  std::vector<TRulerLayout::TScaleTick> ticks;
  vertical.Layout().Scale(labels, ticks);
  const auto one = std::find_if(labels.begin(), labels.end(), [](const TRulerLayout::TScaleLabel& l) { return l.value == 1; });
  ASSERT_NE(one, labels.end());
  const QImage shown = vertical.grab().toImage();
  // Leaves room for the window of 6 pixels on either side, so that the loop reads only rows inside
  // the picture.
  ASSERT_GT(one->position, 8);
  ASSERT_LT(one->position, shown.height() - 8);
  // The ink of "1" around its place: turned, it is wider than it is high.
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  for (int y = one->position - 6; y <= one->position + 6; ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (qGray(shown.pixel(x, y)) < 100) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_NE(left, INT_MAX) << "no label drawn";
  EXPECT_GT(right - left, bottom - top) << "the 1 lies on its side";

  for (TRuler* ruler : {Form(doc).Ruler, &vertical}) {
    EXPECT_NE(ruler->grab().toImage().pixel(1, 1), qRgb(255, 0, 0));
    ruler->PersonalizeHighlight = true;
    ruler->InvalidateAll();
    const QImage marked = ruler->grab().toImage();
    EXPECT_EQ(marked.pixel(0, 0), qRgb(255, 0, 0));
    // Pixel 1 is red and pixel 2 is not, which fixes the frame's width at two; the row near the
    // bottom shows that the frame runs down the side and not just around the top corner.
    EXPECT_EQ(marked.pixel(1, marked.height() - 2), qRgb(255, 0, 0));
    EXPECT_NE(marked.pixel(2, marked.height() / 2), qRgb(255, 0, 0)) << "a frame two pixels wide";
    ruler->PersonalizeHighlight = false;
  }
}
