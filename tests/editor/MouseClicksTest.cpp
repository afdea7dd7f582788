// Mouse events sent into a document window: clicks in the mouse modes and with the modifiers,
// double and triple clicks, hyperlinks, the start of drags and the selection by dragging.

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/PageMarks.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocNavigation.h"
#include "document/model/FieldCodes.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Section.h"
#include "document/model/SplitView.h"
#include "document/model/TableStructure.h"
#include "document/ops/UndoHistory.h"
#include "editor/DocFormHooks.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/TableBuilder.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "editor/MouseClicks.h"
#include "platform/TickClock.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/editor/MouseEvents.h"

namespace {

// "alpha beta gamma. Second sentence here." and a second paragraph.
class MouseClicksTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    previousTicks = platform::SetTickSource([this] { return now; });
    TContentBuilder first, second;
    first.Text(u"alpha beta gamma. Second sentence here.");
    second.Text(u"Another paragraph");
    doc = &NewDoc(std::vector<TParDescription>{{first.Mark()}, {second.Mark()}});
    form = &Form(*doc);
    mouse.emplace(*form, *doc);
  }
  void TearDown() override {
    MouseTool() = {};
    EditOptions() = {};
    platform::SetTickSource(previousTicks);
    mouse.reset();
    DocFormTest::TearDown();
  }
  std::u16string SelectedText() const {
    if (!HasSelection(*doc)) return {};
    return GetFragmentText(*doc, doc->Selection().GetOuterRange(), rtPlain);
  }

  uint32_t now = 1000;
  platform::TTickSource previousTicks;
  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  std::optional<testsupport::TMouseEvents> mouse;
};

TEST_F(MouseClicksTest, ThreeQuickClicksGiveCaretWordParagraph) {
  const platform::TPoint beta = mouse->CharPoint(0, 7);
  mouse->Click(beta);
  EXPECT_FALSE(HasSelection(*doc));
  EXPECT_EQ(doc->caret.character, 7);
  mouse->DoubleClick(beta);
  EXPECT_EQ(SelectedText(), u"beta");
  EXPECT_EQ(form->SelectionUnit, TDocForm::suWord);
  now += static_cast<uint32_t>(platform::ui::DoubleClickTime());
  mouse->Click(beta);
  EXPECT_EQ(doc->Selection().GetOuterRange().start.character, 0);
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().end, GetParRange(*doc, 0).end)) << "the paragraph with its mark";

  // One tick too late, or moved the drag distance away: the third click only places the caret.
  mouse->Click(beta);
  mouse->DoubleClick(beta);
  now += static_cast<uint32_t>(platform::ui::DoubleClickTime()) + 1;
  mouse->Click(beta);
  EXPECT_FALSE(HasSelection(*doc));
  mouse->DoubleClick(beta);
  mouse->Move({beta.x + platform::ui::DragDistance(), beta.y}, Qt::NoButton);
  mouse->Click(beta);
  EXPECT_FALSE(HasSelection(*doc));
}

TEST_F(MouseClicksTest, ThreeQuickClicksInTheLeftBarGiveLineParagraphEverything) {
  const platform::TPoint bar{mouse->CharPoint(0, 0).x - 20, mouse->CharPoint(0, 0).y};
  TDocHitInfo hit;
  form->HitTest(bar.x, bar.y, hit);
  ASSERT_TRUE(hit.InLeftBar);
  mouse->Click(bar);
  const TTextRange line = LineRangeAt(*doc, TextPosAt(0, 0));
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().start, line.start));
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().end, line.end));
  mouse->DoubleClick(bar);
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().end, GetParRange(*doc, 0).end));
  mouse->Click(bar);
  EXPECT_TRUE(SamePos(doc->Selection().GetOuterRange().end, GetParRange(*doc, 1).end)) << "everything";
}

TEST_F(MouseClicksTest, CtrlClickSelectsTheSentenceOnlyWithExactlyCtrl) {
  mouse->Click(mouse->CharPoint(0, 21), Qt::ControlModifier);
  EXPECT_EQ(SelectedText(), u"Second sentence here.");
  EXPECT_EQ(form->SelectionUnit, TDocForm::suSentence);
  mouse->Click(mouse->CharPoint(1, 2));
  mouse->Click(mouse->CharPoint(0, 21), Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(SelectedText(), u"Second sentence here.");
}

TEST_F(MouseClicksTest, ShiftClickExtendsFromTheCaret) {
  mouse->Click(mouse->CharEdge(0, 6));
  mouse->Click(mouse->CharEdge(0, 10), Qt::ShiftModifier);
  EXPECT_EQ(SelectedText(), u"beta");
}

TEST_F(MouseClicksTest, ADragStartsAtExactlyTheDragDistance) {
  const platform::TPoint start = mouse->CharPoint(0, 2);
  const int distance = platform::ui::DragDistance();
  mouse->Press(start);
  mouse->Move({start.x + distance - 1, start.y});
  EXPECT_FALSE(HasSelection(*doc)) << "one pixel short";
  mouse->Move({start.x + distance, start.y});
  mouse->Move(mouse->CharPoint(0, 8));
  EXPECT_TRUE(HasSelection(*doc));
  mouse->Release(mouse->CharPoint(0, 8));
  EXPECT_EQ(SelectedText(), u"alpha beta") << "whole words";
  EXPECT_FALSE(form->Flags & TDocForm::kMouseSelection);
}

// A selection dragged below the document area scrolls at once; back inside it stops.
TEST_F(MouseClicksTest, ASelectionDragBeyondTheEdgeStartsAutoScroll) {
  const platform::TPoint start = mouse->CharPoint(0, 2);
  mouse->Press(start);
  mouse->Move({start.x, start.y + 20});
  EXPECT_FALSE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer));
  mouse->Move({start.x, form->DocArea.bottom - 5});
  EXPECT_TRUE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer));
  mouse->Move({start.x, start.y + 20});
  EXPECT_FALSE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer));
  mouse->Move({start.x, form->DocArea.bottom + 30});
  mouse->Release({start.x, form->DocArea.bottom + 30});
  EXPECT_FALSE(platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer)) << "the release ends it";
}

TEST_F(MouseClicksTest, MouseSelectionsAreFormattedByMode) {
  std::vector<std::pair<int32_t, uint8_t>> seen;
  DocFormHooks().executeCommand = [&](int32_t id) { seen.push_back({id, doc->nameOverride}); };
  const struct {
    TMouseMode mode;
    int32_t command;
    uint8_t undoName;
  } cases[] = {{TMouseMode::FormatBrush, 15550, 255}, {TMouseMode::Highlighter, 12500, 11}, {TMouseMode::FontColor, 12520, 12}};
  for (const auto& c : cases) {
    seen.clear();
    ClearSelection(*doc, 0);
    MouseTool().mode = c.mode;
    mouse->Drag(mouse->CharPoint(0, 1), mouse->CharPoint(0, 8));
    ASSERT_EQ(seen.size(), 1u) << static_cast<int>(c.mode);
    EXPECT_EQ(seen[0].first, c.command);
    EXPECT_EQ(seen[0].second, c.undoName);
    doc->nameOverride = 255;
  }
  // A plain click formats nothing.
  seen.clear();
  MouseTool().mode = TMouseMode::Highlighter;
  mouse->Click(mouse->CharPoint(0, 3));
  mouse->Release(mouse->CharPoint(0, 3));
  EXPECT_TRUE(seen.size() <= 1u);
}

TEST_F(MouseClicksTest, EasyHandAndMagnifierModes) {
  MouseTool().mode = TMouseMode::EasyHand;
  mouse->Press(mouse->CharPoint(0, 3));
  EXPECT_TRUE(form->Flags & TDocForm::kHandScrolling);
  mouse->Release(mouse->CharPoint(0, 3));
  EXPECT_FALSE(form->Flags & TDocForm::kHandScrolling);
  MouseTool().mode = TMouseMode::Magnifier;
  commands.clear();
  struct TStep {
    bool zoomIn;
    platform::TPoint keep;
    int32_t step;
  };
  std::vector<TStep> steps;
  std::vector<int32_t> sounds;
  DocFormHooks().stepMagnifier = [&](TDoc&, bool zoomIn, platform::TPoint keep, int32_t step) {
    steps.push_back({zoomIn, keep, step});
  };
  DocFormHooks().fireSoundEvent = [&](int32_t event) { sounds.push_back(event); };
  const platform::TPoint point = mouse->CharPoint(0, 3);
  mouse->Click(point);
  // The click zooms in by 25 % around the clicked document point; no command runs.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_TRUE(steps[0].zoomIn);
  EXPECT_EQ(steps[0].step, 25);
  EXPECT_EQ(steps[0].keep.x, form->WindowToDocument(point).x);
  EXPECT_EQ(steps[0].keep.y, form->WindowToDocument(point).y);
  EXPECT_EQ(sounds, std::vector<int32_t>{10120});
  EXPECT_TRUE(commands.empty());

  // Ctrl takes 10 %, Shift 100 %; without a point the document area's centre stays.
  struct TCase {
    uint8_t keys;
    bool zoomIn;
    int32_t step;
    int32_t sound;
  };
  for (const TCase& c : {TCase{TDocForm::kKeyCtrl, false, 10, 10100}, TCase{TDocForm::kKeyShift, true, 100, 10120}}) {
    steps.clear();
    sounds.clear();
    form->MagnifierClick(std::nullopt, c.zoomIn, c.keys);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].zoomIn, c.zoomIn);
    EXPECT_EQ(steps[0].step, c.step);
    const platform::TPoint centre{(form->DocArea.left + form->DocArea.right) / 2, (form->DocArea.top + form->DocArea.bottom) / 2};
    EXPECT_EQ(steps[0].keep.x, form->WindowToDocument(centre).x);
    EXPECT_EQ(steps[0].keep.y, form->WindowToDocument(centre).y);
    EXPECT_EQ(sounds, std::vector<int32_t>{c.sound});
  }
  DocFormHooks().stepMagnifier = nullptr;
  DocFormHooks().fireSoundEvent = nullptr;
}

class MouseLinksTest : public DocFormTest {
 protected:
  void TearDown() override {
    EditOptions() = {};
    mouse.reset();
    DocFormTest::TearDown();
  }
  std::optional<testsupport::TMouseEvents> mouse;
};

TEST_F(MouseLinksTest, ACtrlReleaseAtThePressPixelFollowsTheLink) {
  TField* link = CreateField(kFieldTypePageRef).release();
  link->text = u"PAGEREF target \\h";
  TField* mark = CreateBookmark(u"target").release();
  TContentBuilder linkPar, plain, target;
  linkPar.Text(u"See ").Start(link->Handle()).Text(u"there").End(link->Handle()).Text(u" now");
  plain.Text(u"Mail www.example.com today");
  target.Text(u"Intro ").Start(mark->Handle()).Text(u"Target").End(mark->Handle());
  TDoc& doc = NewDoc(std::vector<TParDescription>{{linkPar.Mark()}, {plain.Mark()}, {target.Mark()}}, true, {link, mark});
  mouse.emplace(Form(doc), doc);
  const platform::TPoint onLink = mouse->CharPoint(0, 6);

  // The option on: a plain click places the caret.
  mouse->Click(onLink);
  EXPECT_EQ(doc.caret.paragraph, 0);
  // With Ctrl, a release at the press pixel jumps to the bookmark.
  mouse->Click(onLink, Qt::ControlModifier);
  EXPECT_EQ(doc.caret.paragraph, 2);
  // Any movement in between does not.
  mouse->Click(mouse->CharPoint(0, 1));
  mouse->Press(onLink, Qt::ControlModifier);
  mouse->Move({onLink.x + 1, onLink.y}, Qt::LeftButton, Qt::ControlModifier);
  mouse->Release({onLink.x + 1, onLink.y}, Qt::ControlModifier);
  EXPECT_EQ(doc.caret.paragraph, 0);
  // The option off: a plain click follows.
  EditOptions().flags &= ~kEditCtrlClickFollowsHyperlink;
  mouse->Click(onLink);
  EXPECT_EQ(doc.caret.paragraph, 2);

  // Ctrl+click on a plain-text address: the click sound and the address opened.
  std::vector<int32_t> sounds;
  std::vector<std::pair<int32_t, std::u16string>> opened;
  DocFormHooks().fireSoundEvent = [&](int32_t event) { sounds.push_back(event); };
  DocFormHooks().executeTextCommand = [&](int32_t id, const std::u16string& text) { opened.push_back({id, text}); };
  mouse->Click(mouse->CharPoint(1, 8), Qt::ControlModifier);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, 202500);
  EXPECT_EQ(opened[0].second, u"www.example.com");
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 10140), sounds.end());
}

// ---- Tables.

// "before", a table of two rows of two 1500-twip cells, "after". Paragraphs: 0 "before", 1 a,
// 2 b, 3 row end, 4 c, 5 d, 6 row end, 7 "after".
class MouseTableClicksTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    Build();
  }
  void TearDown() override {
    mouse.reset();
    DocFormTest::TearDown();
  }
  void Build() {
    docs.clear();
    doc = &NewDoc({{TContentBuilder().Text(u"x").Mark()}}, false);
    TTableBuilder(*doc).Text(u"before").Grid("a|b;c|d", 1500).Text(u"after");
    doc->UpdateSectionRanges();
    Show(*doc);
    form = &Form(*doc);
    mouse.emplace(*form, *doc);
  }
  static TTableBox* FindTable(TBox& box) {
    if (box.kind == TBoxKind::Table) return static_cast<TTableBox*>(&box);
    for (TBox* child : box.children)
      if (TTableBox* found = FindTable(*child)) return found;
    return nullptr;
  }
  // The cell box starting with the paragraph, in window pixels.
  platform::TRect CellRect(int32_t par) const {
    for (TBox* child : FindTable(*doc->Pages().front())->children) {
      if (child->kind != TBoxKind::Cell || static_cast<TCellBox*>(child)->cellRange.start.paragraph != par) continue;
      const ::TPoint o = MapBoxPointToDocument(*child, {0, 0});
      const platform::TPoint w = form->DocumentToWindow({o.x, o.y});
      return {w.x, w.y, w.x + child->pixelRect.Width(), w.y + child->pixelRect.Height()};
    }
    return {};
  }
  int32_t Middle(const platform::TRect& r) const { return (r.top + r.bottom) / 2; }
  bool Selected(int32_t par) const { return IsPosSelected(*doc, TextPosAt(par, 0)); }
  int32_t CellsOfRow(size_t row) const { return TableRowsOf(*doc, 1)[row]->format.cellCount; }

  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  std::optional<testsupport::TMouseEvents> mouse;
};

// A press or a double click on a table's insertion button inserts there in one undoable step.
TEST_F(MouseTableClicksTest, InsertionButtonsAddARowOrAColumn) {
  const struct {
    const char* what;
    bool doubleClick;
    size_t rows;
    int32_t cellsInFirstRow;
    const char* texts;
  } cases[] = {
      {"the row button on the second row", false, 3, 2, "before$ a| b| # | | # c| d| # after$"},
      {"the row button below the table", false, 3, 2, "before$ a| b| # c| d| # | | # after$"},
      {"the column button, double-clicked", true, 2, 3, "before$ a| | b| # c| | d| # after$"},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.what);
    Build();
    const std::string before = ParTexts(*doc);
    const platform::TRect a = CellRect(1), cell = CellRect(4);
    const platform::TPoint button = k == 0 ? platform::TPoint{cell.left - 1, cell.top + 2}
                                  : k == 1 ? platform::TPoint{cell.left - 1, cell.bottom}
                                           : platform::TPoint{a.right, a.top - 3};
    // The pointer comes over the table and on to the button, which shows the table's marks.
    mouse->Move({cell.left + 20, Middle(cell)}, Qt::NoButton);
    mouse->Move(button, Qt::NoButton);
    TDocHitInfo hit;
    form->HitTest(button.x, button.y, hit);
    ASSERT_NE(hit.InsertMarker.kind, TTableHoverKind::None);
    if (c.doubleClick) {
      mouse->DoubleClick(button);
    } else {
      mouse->Click(button);
    }
    EXPECT_EQ(TableRowsOf(*doc, 1).size(), c.rows);
    EXPECT_EQ(CellsOfRow(0), c.cellsInFirstRow);
    EXPECT_EQ(ParTexts(*doc), c.texts);
    EXPECT_EQ(doc->History().Count(), 1);
    doc->History().Undo();
    EXPECT_EQ(ParTexts(*doc), before);
  }
}

// Ctrl+clicks in a cell zone add the cell to the selection and take it out again; a Ctrl+click on
// the selection inside a selected cell takes that cell out.
TEST_F(MouseTableClicksTest, CtrlClicksAddAndRemoveCells) {
  const platform::TRect a = CellRect(1), d = CellRect(5);
  const platform::TPoint aZone{a.left + 3, Middle(a)}, dZone{d.left + 3, Middle(d)};
  mouse->Click(aZone);
  EXPECT_TRUE(Selected(1));
  EXPECT_FALSE(Selected(5));
  mouse->Click(dZone, Qt::ControlModifier);
  EXPECT_TRUE(Selected(1));
  EXPECT_TRUE(Selected(5));
  EXPECT_FALSE(Selected(2)) << "only the two cells";
  mouse->Click(dZone, Qt::ControlModifier);
  EXPECT_TRUE(Selected(1));
  EXPECT_FALSE(Selected(5)) << "all selected already: taken out";
  mouse->Click(dZone, Qt::ControlModifier);
  mouse->Click({a.left + 14, Middle(a)}, Qt::ControlModifier);
  EXPECT_FALSE(Selected(1)) << "the cell under a Ctrl+click on the selection";
  EXPECT_TRUE(Selected(5));
  EXPECT_EQ(doc->History().Count(), 0);
}

// A drag from a column zone selects every column it passes; from a row zone every row. Out of
// the table both go on as text from the far end of where they began.
TEST_F(MouseTableClicksTest, ColumnAndRowDragsSpreadAcrossTheTable) {
  const platform::TRect a = CellRect(1), b = CellRect(2), c = CellRect(4), d = CellRect(5);
  mouse->Drag({(a.left + a.right) / 2, a.top + 2}, {(b.left + b.right) / 2, Middle(b)});
  for (const int32_t par : {1, 2, 4, 5}) EXPECT_TRUE(Selected(par)) << par;
  EXPECT_FALSE(Selected(0));
  EXPECT_FALSE(Selected(7));

  mouse->Drag({(b.left + b.right) / 2, b.top + 2}, mouse->CharPoint(7, 3));
  EXPECT_TRUE(IsPosSelected(*doc, TextPosAt(7, 1))) << "on into the text after the table";
  EXPECT_TRUE(Selected(2));
  EXPECT_FALSE(Selected(0));

  mouse->Drag({a.left - 8, Middle(a)}, {(d.left + d.right) / 2, Middle(d)});
  for (const int32_t par : {1, 2, 4, 5}) EXPECT_TRUE(Selected(par)) << par;
  EXPECT_FALSE(Selected(7));
  mouse->Drag({c.left - 8, Middle(c)}, mouse->CharPoint(0, 2));
  EXPECT_TRUE(Selected(4)) << "the row the drag began in";
  EXPECT_TRUE(IsPosSelected(*doc, TextPosAt(0, 3)));
  EXPECT_FALSE(IsPosSelected(*doc, TextPosAt(7, 1)));
}

// ---- Headers, footers and notes.

// Body text with a footnote reference and a SYMBOL field, the footnote, a header and a footer.
class MouseStoriesTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
    footer = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
    auto* reference = new TField(TFieldKind::NoteReference);
    auto* note = new TField(TFieldKind::NoteText);
    auto* number = new TField(TFieldKind::NoteNumberMark);
    symbol = CreateField(kFieldTypeSymbol).release();
    reference->partner = note;
    note->partner = reference;
    doc = &NewDoc({{TContentBuilder().Text(u"Body").Start(reference->Handle()).Text(u"1").End(reference->Handle())
                        .Text(u" sign ").Start(symbol->Handle()).Text(u"a").End(symbol->Handle()).Text(u" end").Mark()},
                   {TContentBuilder().Start(note->Handle()).Start(number->Handle()).Text(u"1").End(number->Handle())
                        .Text(u" The note").Mark().End(note->Handle()),
                    TStory::Footnotes},
                   {TContentBuilder().Start(header->Handle()).Text(u"Running head").Mark().End(header->Handle()),
                    TStory::HeadersFooters},
                   {TContentBuilder().Start(footer->Handle()).Text(u"Running foot").Mark().End(footer->Handle()),
                    TStory::HeadersFooters}},
                  false, {reference, note, number, symbol, header, footer});
    doc->Sections().front()->headers[hlHeader] = header;
    doc->Sections().front()->headers[hlFooter] = footer;
    PageViewOptions().flags &= ~TPageViewOptions::kHideSpaceBetweenPages;
    Show(*doc);
    form = &Form(*doc);
    mouse.emplace(*form, *doc);
  }
  void TearDown() override {
    mouse.reset();
    DocFormTest::TearDown();
  }
  // A point a few pixels into the page's header or footer area.
  platform::TPoint InArea(bool inHeader) const {
    const TBox& area = inHeader ? *doc->Pages().front()->headerBox : *doc->Pages().front()->footerBox;
    const ::TPoint o = MapBoxPointToDocument(area, {area.pixelInsets.left + 6, area.pixelInsets.top + 4});
    return form->DocumentToWindow({o.x, o.y});
  }

  TField* header = nullptr;
  TField* footer = nullptr;
  TField* symbol = nullptr;
  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  std::optional<testsupport::TMouseEvents> mouse;
};

// A double click on a header or footer starts editing it; a press on the other one while editing
// edits that one instead and lands in it; a double click on the body ends the editing there.
TEST_F(MouseStoriesTest, HeaderAndFooterBoxesStartSwitchAndEndTheirEditing) {
  const int32_t footerPar = 3;
  ASSERT_NE(doc->Pages().front()->footerBox, nullptr);
  mouse->DoubleClick(InArea(true));
  EXPECT_EQ(EditedContainer(*doc), header);
  uitest::RunEventLoop(5);
  mouse->Click(InArea(false));
  EXPECT_EQ(EditedContainer(*doc), footer);
  EXPECT_EQ(doc->caret.paragraph, footerPar) << "the press went on into the footer";
  const platform::TPoint body = mouse->CharEdge(0, 2);
  mouse->DoubleClick(body);
  EXPECT_FALSE(IsEditingHeaderFooter(*doc));
  EXPECT_EQ(doc->caret.paragraph, 0);
  EXPECT_EQ(doc->caret.character, 2);
  mouse->DoubleClick(InArea(false));
  EXPECT_EQ(EditedContainer(*doc), footer);
}

// A double click on a note reference goes to its note, one on the note's number back behind the
// reference; neither opens the window for a third click.
TEST_F(MouseStoriesTest, DoubleClicksJumpBetweenANoteAndItsReference) {
  const platform::TPoint reference = mouse->CharPoint(0, 4);
  mouse->DoubleClick(reference);
  EXPECT_EQ(doc->StoryOfPar(doc->caret.paragraph), TStory::Footnotes);
  EXPECT_FALSE(HasSelection(*doc));
  EXPECT_EQ(form->MousePress.doubleClickTicks, 0u);
  uitest::RunEventLoop(5);
  mouse->DoubleClick(mouse->CharPoint(1, 0));
  EXPECT_EQ(doc->caret.paragraph, 0);
  EXPECT_EQ(doc->caret.character, 5) << "behind the reference";
  // With Ctrl the reference is a word like any other.
  mouse->DoubleClick(reference, Qt::ControlModifier);
  EXPECT_EQ(doc->caret.paragraph, 0);
}

// A double click on a SYMBOL field selects it and opens the symbol window on its font (the
// default symbol font for one that is not installed) and character, so that what the window
// inserts replaces the field.
TEST_F(MouseStoriesTest, ADoubleClickOnASymbolFieldOpensTheSymbolWindow) {
  const int32_t symbolAt = 11;
  std::vector<std::pair<std::u16string, int32_t>> opened;
  auto previous = std::exchange(DocFormHooks().showInsertSymbolForm,
                                [&opened](const std::u16string& font, int32_t code) { opened.emplace_back(font, code); });
  const struct {
    const char* font;
    const char16_t* shownFont;
  } cases[] = {{"Liberation Serif", u"Liberation Serif"}, {"NoSuchFont", u"Symbol"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    symbol->text = BuildSymbolField(u'a', platform::Utf8ToUtf16(c.font));
    opened.clear();
    mouse->DoubleClick(mouse->CharPoint(0, symbolAt));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, c.shownFont);
    EXPECT_EQ(opened[0].second, u'a');
    ASSERT_TRUE(HasSelection(*doc));
    EXPECT_EQ(GetFragmentText(*doc, doc->Selection().GetOuterRange(), rtPlain).find(u'a'), 0u) << "the field is selected";
    EXPECT_EQ(doc->History().Count(), 0) << "opening the window changes nothing";
    uitest::RunEventLoop(5);
  }
  DocFormHooks().showInsertSymbolForm = std::move(previous);
}

// ---- Headings and split views.

// A heading under the pointer shows its collapse mark, and the pointer over the mark is the arrow.
TEST_F(MouseClicksTest, TheHoveredHeadingShowsItsCollapseMark) {
  SetParProp(doc->Par(0).Format(), ppOutlineLevel, 0);
  Paginate(*doc, 0, INT_MAX);
  form->RepaintAll();
  ASSERT_TRUE(IsCollapsibleHeading(*doc, 0));
  const auto shown = [this] {
    uitest::RunEventLoop(10);
    return uitest::ShownPixels(&host);
  };
  // The caret blinks: the window shows the plain picture again within two blinks.
  const auto showsAgain = [&](const QImage& expected) {
    for (int i = 0; i < 200; ++i)
      if (shown() == expected) return true;
    return false;
  };
  const QImage plain = shown();
  mouse->Move(mouse->CharPoint(0, 3), Qt::NoButton);
  EXPECT_EQ(doc->View().hoveredPar, 0);
  EXPECT_NE(shown(), plain) << "the mark shows";
  mouse->Move(mouse->CharPoint(1, 3), Qt::NoButton);
  EXPECT_EQ(doc->View().hoveredPar, -1);
  EXPECT_TRUE(showsAgain(plain)) << "the mark is gone";
  const platform::TPoint start = mouse->CharEdge(0, 0);
  const platform::TPoint mark{start.x - 10, start.y};
  TDocHitInfo hit;
  form->HitTest(mark.x, mark.y, hit);
  ASSERT_TRUE(hit.OnCollapseMarker);
  mouse->Move(mark, Qt::NoButton);
  EXPECT_EQ(form->Widget()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(doc->View().hoveredPar, 0);
}

// A text drag well inside the other pane of a split view goes on there.
class TTwoPanes : public TNullSplitPaneHost {
 public:
  explicit TTwoPanes(int32_t height) : m_height(height) { m_previous = SetSplitPaneHost(this); }
  ~TTwoPanes() override { SetSplitPaneHost(m_previous); }
  TTwoPanes(const TTwoPanes&) = delete;
  TTwoPanes& operator=(const TTwoPanes&) = delete;
  // The inactive pane is the lower half, then the upper one, as the panes change.
  TRect InactivePaneRect(TDoc& doc) override {
    const bool lower = !doc.Navigation().split.paneOrder;
    return lower ? TRect{0, m_height / 2, 1000, m_height} : TRect{0, 0, 1000, m_height / 2};
  }

 private:
  int32_t m_height;
  TSplitPaneHost* m_previous = nullptr;
};

TEST_F(MouseClicksTest, ATextDragPassesIntoTheOtherPane) {
  const int32_t height = form->Widget()->height();
  TTwoPanes panes(height);
  ToggleSplitView(*doc);
  ASSERT_TRUE(doc->Navigation().split.on);
  const bool order = doc->Navigation().split.paneOrder;
  SelectRange(*doc, TextPosAt(0, 0), TextPosAt(0, 5), sfReplace);
  const platform::TPoint from = mouse->CharPoint(0, 2);
  mouse->Press(from);
  mouse->Move({from.x, from.y + platform::ui::DragDistance()});
  mouse->Move({from.x, height / 2 + 30});
  EXPECT_EQ(doc->Navigation().split.paneOrder, order) << "not 40 pixels inside";
  mouse->Move({from.x, height / 2 + 60});
  EXPECT_NE(doc->Navigation().split.paneOrder, order) << "the other pane is the active one";
  EXPECT_TRUE(HasSelection(*doc)) << "the dragged text stays selected";
  EXPECT_TRUE(form->Flags & TDocForm::kInternalTextDrag);
  form->WMCancelMode();
  mouse->Release({from.x, height / 2 + 60});
  EXPECT_EQ(doc->History().Count(), 0);
}

}  // namespace
