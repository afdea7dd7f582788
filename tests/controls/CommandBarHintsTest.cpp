/*
 * Exercises the extended hint that appears when the pointer rests on a command bar item, and the
 * category label under a bar's open extension. The hover tests run on a fake bar whose timer steps
 * the hover, and time moves when a test advances the manual ticks, so delays are checked to the
 * millisecond. Both windows are shared instances that outlast a test, so a test that shows one
 * hides it again or leaves that to TearDown. Other tests cover layout, positions near screen
 * edges, painting, and captions counted from a document's selection.
 */
#include "controls/CommandBarHints.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "controls/RichViewer.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "platform/QtBitmap.h"
#include "platform/Screen.h"
#include "platform/ui/Application.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/WindowTimers.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/GoldenImage.h"

namespace {

using platform::TPoint;
using platform::TRect;

constexpr int kBarTimer = 1;
constexpr int kBarTimerMs = 50;

// Uses the last decimal digit alone: 7 gives "Command 7" and 17 would give the same text, so
// commands that a test tells apart must differ in that digit.
std::u16string HintOf(int32_t command) { return u"^bCommand " + std::u16string(1, u'0' + command % 10) + u"^d does this."; }

// A bar with one item; its timer runs the hover's step every 50 ms, as a command bar's does.
struct TFakeBar {
  // The timer, the tooltip handler and the hover's callbacks capture this, so a TFakeBar has to
  // stay at the address where it was built.
  explicit TFakeBar(TPoint at) {
    window.setGeometry(at.x, at.y, 200, 40);
    item = new QWidget(&window);
    item->setGeometry(4, 4, 32, 32);
    hover.Timing = HintTimingOfMode(1);
    platform::ui::SetTimer(&window, kBarTimer, kBarTimerMs, [this](int) { hover.Step(); });
    // The item's brief tooltip goes through the hint manager unless the hover suppresses it.
    platform::ui::SetHintHandler(item, [this](platform::ui::THintInfo& info) {
      if (hover.SuppressesTooltip()) return platform::ui::THintAnswer::NoHint;
      info.text = u"Brief";
      return platform::ui::THintAnswer::Show;
    });
  }

  void AskForTooltip() {
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), item->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(item, &event);
  }
  void PointAtItem() { QCursor::setPos(item->mapToGlobal(QPoint(10, 10))); }

  QWidget window;
  QWidget* item;
  bool menuActive = false;
  // Counts the hover's reports that a shown hint has gone; a hover that ends before its hint shows
  // adds nothing.
  int hiddenCount = 0;
  TExtHintHover hover{{.hintText = HintOf,
                       .placement = nullptr,
                       .isMenuActive = [this] { return menuActive; },
                       .hidden = [this] { ++hiddenCount; }}};
};

// The bars share one hint window, so being visible is not enough: it must also belong to this
// hover. Existing() may give null, which counts as not shown.
bool IsExtHintShown(const TExtHintHover& hover) {
  const TCommandBarExtHintWindow* window = TCommandBarExtHintWindow::Existing();
  return window && window->isVisible() && window->Owner() == &hover;
}

class CommandBarHintsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(uitest::ShowAndWait(&bar.window));
    bar.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar.window));
    ASSERT_TRUE(platform::ui::IsApplicationActive());
    bar.PointAtItem();
  }
  void TearDown() override {
    if (TCommandBarExtHintWindow* window = TCommandBarExtHintWindow::Existing()) window->HideHint();
    platform::ui::HideHint();
  }

  // Declared before bar, so the ticks exist when bar's constructor sets its timer and are
  // destroyed after bar.
  uitest::TManualTicks ticks;
  TFakeBar bar{{100, 100}};
};

TEST_F(CommandBarHintsTest, TheTooltipModeDecidesWhatShowsAndWhen) {
  const struct {
    uint8_t mode;
    uint32_t delayMs;          // 0: the extended hint never shows
    bool briefTooltipFirst;
  } cases[] = {
      {0, 0, true},      // brief tooltips only
      {1, 500, false},   // advanced tooltips only
      {2, 3000, true},   // brief, then advanced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    bar.hover.Timing = HintTimingOfMode(c.mode);
    bar.hover.Register(bar.item, 7);
    // Mode 0 has no extended hint to wait for, so Register starts no hover at all.
    EXPECT_EQ(bar.hover.IsHovering(), c.delayMs > 0);
    bar.AskForTooltip();
    EXPECT_EQ(platform::ui::ShownHintText(), c.briefTooltipFirst ? u"Brief" : u"");
    // With no delay to wait out, 10000 ms, over three times the longest delay, stands for never.
    const uint32_t wait = c.delayMs > 0 ? c.delayMs : 10000;
    // Stops one millisecond short: in mode 1 the last tick before the hint came at 450 ms, and the
    // one at 500 brings it.
    ticks.Advance(wait - 1);
    EXPECT_FALSE(IsExtHintShown(bar.hover));
    ticks.Advance(1);
    EXPECT_EQ(IsExtHintShown(bar.hover), c.delayMs > 0);
    if (c.delayMs > 0) {
      // The extended hint has taken the brief tooltip's place, and keeps it from coming back.
      EXPECT_EQ(platform::ui::ShownHintText(), u"");
      bar.AskForTooltip();
      EXPECT_EQ(platform::ui::ShownHintText(), u"");
      EXPECT_EQ(TCommandBarExtHintWindow::Existing()->Viewer().Text(), HintOf(7));
    }
    bar.hover.Clear();
    EXPECT_FALSE(IsExtHintShown(bar.hover));
    // In mode 0 the brief tooltip is still up here, and the next round, mode 1, expects an empty
    // text right after asking.
    platform::ui::HideHint();
  }
}

TEST_F(CommandBarHintsTest, TheHintGoesWhenThePointerLeavesTheItem) {
  bar.hover.Register(bar.item, 3);
  ticks.Advance(500);
  ASSERT_TRUE(IsExtHintShown(bar.hover));
  ticks.Advance(kBarTimerMs);
  EXPECT_TRUE(IsExtHintShown(bar.hover));  // the pointer still rests on the item
  // Still inside the bar's window but right of the item, which spans x from 4 to 36: the hover is
  // tied to the item, not to the window.
  QCursor::setPos(bar.window.mapToGlobal(QPoint(150, 20)));
  ticks.Advance(kBarTimerMs);
  EXPECT_FALSE(IsExtHintShown(bar.hover));
  EXPECT_FALSE(bar.hover.IsHovering());
  EXPECT_EQ(bar.hiddenCount, 1);
}

TEST_F(CommandBarHintsTest, AnOpenMenuEndsTheHoverWithoutAHint) {
  bar.menuActive = true;
  bar.hover.Register(bar.item, 3);
  ticks.Advance(500);
  EXPECT_FALSE(IsExtHintShown(bar.hover));
  EXPECT_FALSE(bar.hover.IsHovering());
  EXPECT_EQ(bar.hiddenCount, 0);
}

TEST_F(CommandBarHintsTest, AnotherBarTakesTheHintAndClearsTheFirstBarsHover) {
  TFakeBar other({100, 200});
  other.window.show();
  bar.hover.Register(bar.item, 1);
  ticks.Advance(500);
  ASSERT_TRUE(IsExtHintShown(bar.hover));
  other.PointAtItem();
  other.hover.Register(other.item, 2);
  ticks.Advance(500);
  EXPECT_TRUE(IsExtHintShown(other.hover));
  EXPECT_FALSE(bar.hover.IsHovering());
  // One report, although the first bar's timer goes on ticking for the whole 500 ms.
  EXPECT_EQ(bar.hiddenCount, 1);
  EXPECT_EQ(TCommandBarExtHintWindow::Existing()->Viewer().Text(), HintOf(2));
}

TEST_F(CommandBarHintsTest, TheHintShowsBesideItsItemAsAPopupThatTakesNoFocus) {
  bar.hover.Register(bar.item, 1);
  ticks.Advance(500);
  ASSERT_TRUE(IsExtHintShown(bar.hover));
  // The offscreen platform activates every window it shows, so only the request is checked here.
  const TCommandBarExtHintWindow& window = *TCommandBarExtHintWindow::Existing();
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(window.Viewer().focusPolicy(), Qt::NoFocus);
  // Right of the item and below it.
  const QPoint itemCorner = bar.item->mapToGlobal(QPoint(bar.item->width(), bar.item->height()));
  EXPECT_EQ(window.pos(), itemCorner + QPoint(HintWindowGap(), HintWindowGap()));
}

TEST(ExtHintWindow, NarrowsToTheNarrowestWidthThatKeepsItsLines) {
  TCommandBarExtHintWindow& window = TCommandBarExtHintWindow::Instance();
  TRichViewer probe;
  const auto linesAt = [&probe](const std::u16string& text, int width) {
    probe.SetWidth(width);
    probe.SetText(text);
    return probe.LineCount();
  };
  const std::u16string texts[] = {
      u"Bold",                                              // far narrower than the least width
      u"^bFind^d: looks for text in the document",         // one line at the start width
      u"^bReplace^d: looks for text and puts another text in its place, one by one or all at once.",
  };
  for (const std::u16string& text : texts) {
    const THintSize size = window.SetHintText(text);
    const TRichViewer& viewer = window.Viewer();
    const int width = viewer.width();
    const int lines = linesAt(text, ExtHintStartWidth());
    EXPECT_EQ(viewer.LineCount(), lines);
    EXPECT_GE(width, ExtHintLeastWidth());
    EXPECT_LE(width, ExtHintStartWidth());
    // The width goes down from the start width in steps of one text margin. Together with the last
    // check, that "Bold" ends at exactly the least width, this asks that the two limits lie a
    // whole number of steps apart.
    EXPECT_EQ((ExtHintStartWidth() - width) % HintTextMargin(), 0);
    // One step narrower must cost a line, or the narrowing stopped too early. Where that step
    // would pass the least width, the limit ended the narrowing and there is nothing to compare.
    if (width - HintTextMargin() >= ExtHintLeastWidth()) {
      EXPECT_GT(linesAt(text, width - HintTextMargin()), lines);
    }
    EXPECT_EQ(viewer.height(), 2 * viewer.Margin() + lines * viewer.LineHeight());
    EXPECT_EQ(size, (THintSize{width + 2, viewer.height() + 2}));  // a one-pixel border around the viewer
  }
  EXPECT_EQ(linesAt(texts[1], ExtHintStartWidth()), 1);
  window.SetHintText(texts[0]);
  EXPECT_EQ(window.Viewer().width(), ExtHintLeastWidth());
}

TEST(ExtHintWindow, PaintsItsBorderAroundTheViewer) {
  TCommandBarExtHintWindow& window = TCommandBarExtHintWindow::Instance();
  window.SetHintText(u"^bBold^d words, then ^Ccornflower^A ones.^p^pA second paragraph.");
  platform::TBitmap shown;
  ASSERT_TRUE(platform::BitmapFromImage(window.grab().toImage().convertToFormat(QImage::Format_RGB32), shown));
  EXPECT_TRUE(testsupport::MatchesGoldenImage(shown, "ext-hint-window"));
}

TEST(HintPosition, StaysOnTheScreenBesideItsAnchor) {
  const platform::TScreenRect screen = platform::ScreenRect();
  const int right = screen.left + screen.width;
  // Comes down to screen.top plus the work area's height: with a screen height of 1080 and a work
  // area of 1040, 40 rows at the bottom are kept clear.
  const int bottom = screen.top + screen.height - (screen.height - platform::WorkArea().height);
  const int gap = HintWindowGap();
  const THintSize size{120, 50};
  // The hint goes right of the anchor and below it when it fits. At the right edge, right - 20 +
  // gap + 120 passes the screen, so the hint ends one gap left of the anchor; at the bottom,
  // bottom - 10 + gap + 50 does, so it stands above. An anchor that leaves room on neither side
  // has the hint held at the left screen edge.
  const struct {
    const char* where;
    TRect anchor;
    TPoint expected;
  } cases[] = {
      {"room everywhere", {100, 100, 140, 130}, {140 + gap, 130 + gap}},
      {"at the right edge", {right - 60, 100, right - 20, 130}, {right - 60 - gap - 120, 130 + gap}},
      {"at the bottom", {100, bottom - 40, 140, bottom - 10}, {140 + gap, bottom - 40 - gap - 50}},
      {"never left of the screen", {screen.left, 100, right - 10, 130}, {screen.left, 130 + gap}},
  };
  for (const auto& c : cases) EXPECT_EQ(HintPositionBeside(c.anchor, size), c.expected) << c.where;
}

TEST(CategoryLabel, SitsUnderTheExtensionAndPassesClicksToItsBar) {
  TCommandBarCatHintWindow& label = TCommandBarCatHintWindow::Instance();
  int clicks = 0;
  const int bar = 0;
  label.SetOwner(&bar, u"Standard", [&clicks] { ++clicks; });
  const TRect oneLine = label.PlaceBelow({100, 100, 400, 140}, false);
  EXPECT_EQ(oneLine.left, 100);
  EXPECT_EQ(oneLine.top, 140);
  EXPECT_EQ(oneLine.right, 400);  // at least as wide as the extension
  label.SetOwner(&bar, u"Footnotes (2) &\rEndnotes (0)", [&clicks] { ++clicks; });
  const TRect twoLines = label.PlaceBelow({100, 100, 110, 140}, false);
  EXPECT_GT(twoLines.Height(), oneLine.Height());
  EXPECT_GT(twoLines.right, 110);
  // At the screen's right edge the label moves left to end there.
  const platform::TScreenRect screen = platform::ScreenRect();
  const int right = screen.left + screen.width;
  const TRect atEdge = label.PlaceBelow({right - 5, 100, right, 140}, false);
  EXPECT_EQ(atEdge.right, right);
  EXPECT_LT(atEdge.left, right - 5);

  label.PlaceBelow({100, 100, 400, 140}, true);
  label.ShowLabel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
  // The click callback refers to the local clicks, while the label lives on, so the label is
  // parted from its owner before the test ends.
  label.HideLabel();
  EXPECT_EQ(label.Owner(), nullptr);
  EXPECT_FALSE(label.isVisible());
}

TEST(CategoryLabel, PaintsItsLinesCentredBetweenGreyEdges) {
  TCommandBarCatHintWindow& label = TCommandBarCatHintWindow::Instance();
  const int bar = 0;
  label.SetOwner(&bar, u"Footnotes (2) &\rEndnotes (0)", nullptr);
  for (const bool topLine : {false, true}) {
    label.PlaceBelow({100, 100, 260, 140}, topLine);
    platform::TBitmap shown;
    ASSERT_TRUE(platform::BitmapFromImage(label.grab().toImage().convertToFormat(QImage::Format_RGB32), shown));
    // Row 0 is the grey edge with topLine and plain background without it; the mask drops the top
    // byte, which RGB32 fills with FF.
    EXPECT_EQ(shown.PixelColor(shown.Width() / 2, 0) & 0xFFFFFF, topLine ? 0x808080u : 0xF0F0F0u);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(shown, topLine ? "category-label-top-line" : "category-label"));
  }
  label.HideLabel();
}

TEST(CategoryLabel, CountsWhatTheSelectionHoldsOnSomeContextBars) {
  // Two links and two footnotes, the note texts in the main story after the references.
  TField* links[] = {CreateField(kFieldTypeHyperlink).release(), CreateField(kFieldTypeHyperlink).release()};
  TField* refs[] = {CreateFieldOfKind(TFieldKind::NoteReference).release(),
                    CreateFieldOfKind(TFieldKind::NoteReference).release()};
  TField* notes[] = {CreateFieldOfKind(TFieldKind::NoteText).release(), CreateFieldOfKind(TFieldKind::NoteText).release()};
  for (int i = 0; i < 2; ++i) {
    // A reference and its note text name each other as partner, which ties the number in the first
    // paragraph to the text in a later one.
    refs[i]->partner = notes[i];
    notes[i]->partner = refs[i];
  }
  TDoc doc;
  TContentBuilder()
      .Start(links[0]->Handle()).Text(u"ab").End(links[0]->Handle())
      .Start(links[1]->Handle()).Text(u"cd").End(links[1]->Handle())
      .Start(refs[0]->Handle()).Text(u"1").End(refs[0]->Handle())
      .Start(refs[1]->Handle()).Text(u"2").End(refs[1]->Handle()).Mark()
      .Into(doc.Par(0));
  for (int i = 0; i < 2; ++i) {
    doc.InsertPar(i + 1, NewPar(doc));
    TContentBuilder().Start(notes[i]->Handle()).Text(u"n").Mark().End(notes[i]->Handle()).Into(doc.Par(i + 1));
  }
  for (TField* field : {links[0], links[1], refs[0], refs[1], notes[0], notes[1]}) doc.AddRangeObject(field);
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  // Covers the six characters abcd12 of the first paragraph, so both links and both references are
  // selected while the note paragraphs stay outside.
  doc.Selection().SetRange(0, 0, 0, 6);

  // The band decides what is counted, and the name is the fallback. Band 24 counts two kinds and
  // shows the zero of one beside the other's count; band 23 finds no endnotes and keeps its name;
  // band 3 keeps its name even with a document.
  const struct {
    int32_t band;
    std::u16string_view name;
    bool withDocument;
    std::u16string caption;
  } cases[] = {
      {24, u"Footnote &\rEndnote", true, u"Footnotes (2) &\rEndnotes (0)"},
      {22, u"Footnote", true, u"Footnotes (2)"},
      {23, u"Endnote", true, u"Endnote"},  // none: the name
      {11, u"Hyperlink", true, u"Hyperlinks (2)"},
      {11, u"Hyperlink", false, u"Hyperlink"},  // customizing or no document
      {3, u"Formatting", true, u"Formatting"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CategoryLabelCaption(c.band, c.name, c.withDocument ? &doc : nullptr), c.caption) << c.band;
  }
}

}  // namespace
