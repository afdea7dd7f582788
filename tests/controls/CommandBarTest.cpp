/*
 * Drives real command bars against fake hooks that supply the commands' states, menus, labels and
 * zoom. The plain tests fill a bar with Populate, from a list ended by 0, and look at the items it
 * made; states appear after UpdateButtons. The tracking tests put the bar in an active window,
 * place the pointer and advance time by hand, since a resting pointer opens the extension and
 * brings hints on the bar's timer ticks. Metrics, the hint window and the category label are
 * shared between tests, so the fixtures set them up or put them away.
 */
#include "controls/CommandBar.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>

#include "base/InterfaceMetrics.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarHints.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ExtCommandBarForm.h"
#include "controls/RichViewer.h"
#include "platform/ui/HintManager.h"
#include "tests/controls/FakeCommandBarHooks.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

constexpr int kRows = TCommandBar::kRowsAsNeeded;

class CommandBarTest : public ::testing::Test {
 protected:
  // The metrics are global and another test may have changed them, so the expected sizes start
  // from the compact layout with normal buttons: 30 px and a gap of 2.
  void SetUp() override { SetCommandBarMetrics(true, TBarButtonSize::Normal); }
  const TCommandBarMetrics& m = CommandBarMetrics();
  TFakeCommandBarHooks hooks;
  TTestBarLayout layout;
};

// Leaves out items such as the zoom box. An arrow part and a row break are buttons of their own,
// so an index here need not be the command's place in the list.
std::vector<TCommandBarButton*> Buttons(const TCommandBar& bar) {
  std::vector<TCommandBarButton*> buttons;
  for (QWidget* item : bar.Items())
    if (auto* button = dynamic_cast<TCommandBarButton*>(item)) buttons.push_back(button);
  return buttons;
}

TEST(CommandBarMetricsTest, ButtonSizesFollowTheLayoutAndTheScreen) {
  struct Case {
    bool compact;
    TBarButtonSize size;
    int icon, button, gap, arrow, arrowImage;
  };
  // A button is its icon plus 6 in the compact layout and plus 8 otherwise: 24 + 6 = 30, 28 + 8 =
  // 36.
  const Case cases[] = {
      {true, TBarButtonSize::Normal, 24, 30, 2, 11, 9},
      {false, TBarButtonSize::Normal, 24, 32, 4, 13, 9},
      {true, TBarButtonSize::Small, 20, 26, 2, 9, 7},
      {false, TBarButtonSize::Large, 28, 36, 4, 15, 10},
  };
  for (const Case& c : cases) {
    SetCommandBarMetrics(c.compact, c.size);
    const TCommandBarMetrics& m = CommandBarMetrics();
    EXPECT_EQ(m.IconSize, c.icon);
    EXPECT_EQ(m.ButtonSize, c.button);
    EXPECT_EQ(m.ButtonGap, c.gap);
    EXPECT_EQ(m.ArrowWidth, c.arrow);
    EXPECT_EQ(m.ArrowImageWidth, c.arrowImage);
  }

  // 144 is 1.5 times 96, so 4 becomes 6 and the 24 px icon 36, while the frame stays one pixel
  // wide.
  ScaleCommandBarMetrics(144);
  EXPECT_EQ(ScaleToScreen(4), 6);
  EXPECT_EQ(FrameWidth, 1);
  EXPECT_EQ(CommandBarMetrics().TextMargin, 6);
  SetCommandBarMetrics(true, TBarButtonSize::Normal);
  EXPECT_EQ(CommandBarMetrics().IconSize, 36);
  EXPECT_EQ(CommandBarMetrics().ButtonSize, 45);  // 6 scaled to 9, plus the icon
  // Back to 96 and the normal size, since these metrics outlast the test.
  ScaleCommandBarMetrics(96);
  SetCommandBarMetrics(true, TBarButtonSize::Normal);
}

TEST_F(CommandBarTest, AnEmptyListGivesAnEmptyBar) {
  TCommandBar bar;
  // The leading 0 ends the list, so 100 and 120 make no items.
  bar.Populate({0, 100, 120}, 0, 200, kRows, 0, 0);
  EXPECT_EQ(bar.height(), 0);
  EXPECT_TRUE(bar.Items().empty());
  bar.Populate({0}, 0, 200, kRows, 0, kEmbedded);
  EXPECT_EQ(bar.height(), m.ButtonGap);

  TCommandBar extension;
  extension.IsExtension = true;
  // Starts at index 1, past command 100, and meets the ending 0 at once.
  extension.Populate({100, 0}, 1, 200, kRows, 0, 0);
  EXPECT_EQ(extension.height(), 0);
}

TEST_F(CommandBarTest, OneRowWithoutExtensionClipsInsteadOfWrapping) {
  TCommandBar bar;
  // Five buttons of 30 px need 150 px before any gaps, against a width of 100. With one row
  // allowed and no extension to take the rest, the bar keeps them all and they run past its edge.
  bar.Populate({800, 870, 863, 600, 880, 0}, 0, 100, 1, 6, 0);
  const auto buttons = Buttons(bar);
  ASSERT_EQ(buttons.size(), 5u);
  for (TCommandBarButton* button : buttons) EXPECT_EQ(button->y(), buttons[0]->y());
  EXPECT_GT(buttons.back()->geometry().right(), bar.width());
  EXPECT_EQ(bar.height(), m.ButtonSize + 2 * m.ButtonGap);
}

TEST_F(CommandBarTest, ItemsWrapIntoRowsAndTheRestGoesToTheExtension) {
  TCommandBar bar;
  bar.HasExtension = true;
  // Room for two buttons: a frame on both sides and, for each button, its size with a gap on
  // either side. Two rows hold four commands, and the fifth goes to the extension.
  const int width = FrameWidth * 2 + 2 * (m.ButtonSize + 2 * m.ButtonGap);
  bar.Populate({800, 870, 863, 600, 880, 0}, 0, width, 2, 6, 0);
  const auto buttons = Buttons(bar);
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(buttons[2]->y(), buttons[0]->y() + m.ButtonSize + m.ButtonGap);
  ASSERT_NE(bar.ExtensionBar(), nullptr);
  const auto rest = Buttons(*bar.ExtensionBar());
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0]->Tag, 880);
  // An item on the extension keeps its index in the whole list, not its place on the extension.
  EXPECT_EQ(rest[0]->ListIndex, 4);

  // Refilled with a list that fits, the extension empties again.
  bar.Populate({800, 0}, 0, width, 2, 6, 0);
  EXPECT_TRUE(bar.ExtensionBar()->Items().empty());
}

TEST_F(CommandBarTest, ARowBreakShowsOnlyWhileCustomizingAndEndsItsRow) {
  TCommandBar bar;
  bar.Customizable = true;
  bar.HasExtension = true;
  bar.Populate({800, kRowBreakCommand, 870, 863, 0}, 0, 400, 2, 6, 0);
  const auto buttons = Buttons(bar);
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(buttons[1]->Tag, kRowBreakCommand);
  // The break itself is button 1, so 870 is button 2 and opens the second row because of the
  // break.
  EXPECT_EQ(buttons[2]->y(), buttons[0]->y() + m.ButtonSize + m.ButtonGap);
  bar.UpdateButtons();
  // The bar is not shown in this test, so isVisible() would be false either way; isVisibleTo asks
  // whether the button would show if the bar did.
  EXPECT_FALSE(buttons[1]->isVisibleTo(&bar));
  hooks.customizing = true;
  bar.UpdateButtons();
  EXPECT_TRUE(buttons[1]->isVisibleTo(&bar));

  // On the last row the rest of the list goes to the extension.
  bar.Populate({800, kRowBreakCommand, 870, 863, 0}, 0, 400, 1, 6, 0);
  // The break counts as one of the two that stay; 870 and 863 move over because no row follows.
  EXPECT_EQ(Buttons(bar).size(), 2u);
  EXPECT_EQ(Buttons(*bar.ExtensionBar()).size(), 2u);
}

TEST_F(CommandBarTest, DropDownCommandsGetAnArrowPartExceptInListMode) {
  TCommandBar bar;
  // One command makes two buttons: the command itself and a narrow arrow part that points back to
  // it through Partner.
  bar.Populate({100, 0}, 0, 200, kRows, 0, 0);
  auto buttons = Buttons(bar);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_TRUE(buttons[0]->HasArrowPart);
  EXPECT_TRUE(buttons[1]->IsArrowPart);
  EXPECT_EQ(buttons[1]->width(), m.ArrowWidth);
  EXPECT_EQ(buttons[1]->Partner, buttons[0]);

  bar.Populate({100, 0}, 0, 200, kRows, 0, kListMode);
  buttons = Buttons(bar);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->width(), m.ButtonSize);
  EXPECT_FALSE(buttons[0]->HasArrowPart);
}

TEST_F(CommandBarTest, AColourArrowWithoutAMenuOpensTheManagersWindow) {
  TCommandBar bar;
  bar.Populate({705, 0}, 0, 200, kRows, 0, 0);
  std::vector<TCommandBarButton*> buttons = Buttons(bar);
  ASSERT_EQ(buttons.size(), 2u);
  bar.UpdateButtons();
  EXPECT_FALSE(buttons[1]->IsItemEnabled()) << "an arrow that would open nothing";

  // Set before the refill, and the buttons are fetched again afterwards because Populate makes the
  // items anew.
  hooks.windowCommands = {705};
  bar.Populate({705, 0}, 0, 200, kRows, 0, 0);
  buttons = Buttons(bar);
  bar.UpdateButtons();
  ASSERT_TRUE(buttons[1]->IsItemEnabled());
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  EXPECT_EQ(hooks.filled, std::vector<int32_t>{705});
  EXPECT_EQ(TCommandBarButton::OpenDropDownButton(), nullptr) << "the window closed: the button is released";
}

TEST_F(CommandBarTest, ButtonsShowTheirCommandsStates) {
  TCommandBar bar;
  bar.Populate({12120, 12140, 12160, 0}, 0, 300, kRows, 2, 0);
  hooks.disabled = {12140};
  hooks.checks = {{12120, 1}, {12160, 2}};
  bar.UpdateButtons();
  const auto buttons = Buttons(bar);
  EXPECT_EQ(buttons[0]->State(), 1);
  EXPECT_FALSE(buttons[1]->IsItemEnabled());
  EXPECT_EQ(buttons[2]->State(), 2);
  // Customizing overrides what the hooks report: 12120 loses its check and 12140 becomes enabled.
  hooks.customizing = true;
  bar.UpdateButtons();
  EXPECT_EQ(buttons[0]->State(), 0);
  EXPECT_TRUE(buttons[1]->IsItemEnabled());
}

TEST_F(CommandBarTest, TheZoomBoxHoldsTheItemsOfTheView) {
  TCommandBar bar;
  bar.Populate({206100, 0}, 0, 200, kRows, 5, 0);
  auto* box = dynamic_cast<TCommandBarComboBox*>(bar.Items().at(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->width(), 62);

  hooks.zoomView = TZoomBoxView::Draft;
  hooks.zoom = 75;
  bar.UpdateButtons();
  ASSERT_EQ(box->Count(), 10);
  EXPECT_EQ(box->ItemText(9), "Text Width");
  // Text Width is not a percentage; its item object carries 2 in the high 16 bits and 0 in the low
  // ones.
  EXPECT_EQ(box->ItemObject(9), 2 << 16);
  EXPECT_EQ(box->ItemText(0), "500%");
  EXPECT_EQ(box->Text(), "75%");

  // The list follows the view at the next UpdateButtons: 10 items in Draft, 13 in PrintLayout with
  // Two Pages last, 9 in DraftWrapped.
  hooks.zoomView = TZoomBoxView::PrintLayout;
  bar.UpdateButtons();
  ASSERT_EQ(box->Count(), 13);
  EXPECT_EQ(box->ItemText(12), "Two Pages");
  hooks.zoomView = TZoomBoxView::DraftWrapped;
  bar.UpdateButtons();
  EXPECT_EQ(box->Count(), 9);
  EXPECT_TRUE(box->isEnabled());

  // A box that would act on nothing shows its state but takes no input.
  hooks.combosWork = false;
  bar.UpdateButtons();
  EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(box->toolTip().endsWith(QStringLiteral("This box is not available yet.")));
  EXPECT_EQ(box->Text(), "75%");
}

// A bar on a shown, active window, its timer driven by injected ticks and the pointer placed by
// the test.
class ExtensionTrackingTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    host = std::make_unique<QWidget>();
    host->resize(400, 200);
    host->move(100, 100);
    bar = new TCommandBar(host.get());
    bar->HasExtension = true;
    width = FrameWidth * 2 + 2 * (m.ButtonSize + 2 * m.ButtonGap);
    // One row of two buttons: 800 and 870 stay on the bar, while 863, 850 and the box of 206100 go
    // to the extension.
    bar->Populate({800, 870, 863, 850, 206100, 0}, 0, width, 1, 6, 0);
    bar->move(10, 10);
    ASSERT_TRUE(uitest::ShowAndWait(host.get()));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    // Off the bar, so no tick finds the pointer resting on it before a test puts it there.
    PointAt({-50, -50});
  }
  void TearDown() override {
    // While the extension is open, the shared category label can be a child of host, so the
    // extension is closed before host is destroyed.
    bar->HideExtension();
    host.reset();
  }
  void PointAt(QPoint barPoint) { QCursor::setPos(bar->mapToGlobal(barPoint)); }
  void Tick() { ticks.Advance(TCommandBar::kTrackIntervalMs); }

  uitest::TManualTicks ticks;
  std::unique_ptr<QWidget> host;
  TCommandBar* bar = nullptr;
  int width = 0;
};

TEST_F(ExtensionTrackingTest, OpensTheTickAfterThePointerRestsInsideAndClosesAfter201Ms) {
  PointAt({1, 1});  // inside, but not by the gap
  Tick();
  Tick();
  EXPECT_FALSE(bar->ExtensionShown());
  PointAt({width / 2, m.ButtonSize / 2});
  // The first tick finds the pointer in place and the second opens the extension; one tick alone
  // must not.
  Tick();
  EXPECT_FALSE(bar->ExtensionShown());
  Tick();
  ASSERT_TRUE(bar->ExtensionShown());
  EXPECT_TRUE(bar->ExtensionForm()->isVisible());
  EXPECT_EQ(bar->ExtensionForm()->pos(), bar->mapToGlobal(QPoint(0, bar->height())));

  PointAt({width / 2, -40});
  Tick();  // the first tick outside
  // Time outside counts from the first tick that sees it. The ticks at 50, 100, 150 and 200 ms
  // stay below 201, so the one at 250 closes the extension.
  for (int i = 0; i < 4; ++i) {
    Tick();
    EXPECT_TRUE(bar->ExtensionShown()) << "after " << (i + 1) * 50 << " ms";
  }
  Tick();
  EXPECT_FALSE(bar->ExtensionShown());
}

TEST_F(ExtensionTrackingTest, StaysOpenWhileADropDownMenuOfTheBarIsOpen) {
  QMenu menu;
  menu.addAction("Item");
  hooks.menus[850] = &menu;
  // Filled again so that the arrow of 850 is made when the hooks already know its menu.
  bar->Populate({800, 870, 863, 850, 206100, 0}, 0, width, 1, 6, 0);
  bar->ShowExtension();
  TCommandBarButton* arrow = nullptr;
  for (TCommandBarButton* button : Buttons(*bar->ExtensionBar()))
    if (button->IsArrowPart) arrow = button;
  ASSERT_NE(arrow, nullptr);
  arrow->OpenDropDownMenu();
  ASSERT_TRUE(menu.isVisible());
  PointAt({width / 2, -40});
  // Eight ticks are more than the six that close the extension when no menu is open.
  for (int i = 0; i < 8; ++i) Tick();
  EXPECT_TRUE(bar->ExtensionShown());
  menu.hide();
  // One tick to start the count outside and five to pass 201 ms.
  for (int i = 0; i < 6; ++i) Tick();
  EXPECT_FALSE(bar->ExtensionShown());
}

// The pointer came onto the arrow and clicked at once: the bar's menu opened before the extension.
// An extension opened now would cover the menu.
TEST_F(ExtensionTrackingTest, AnOpenDropDownMenuKeepsTheExtensionShutUntilItCloses) {
  QMenu menu;
  menu.addAction("Item");
  hooks.menus[100] = &menu;
  bar->Populate({100, 870, 863, 850, 206100, 0}, 0, width, 1, 6, 0);
  TCommandBarButton* arrow = nullptr;
  for (TCommandBarButton* button : Buttons(*bar))
    if (button->IsArrowPart) arrow = button;
  ASSERT_NE(arrow, nullptr) << "the arrow part stands on the bar";
  // The pointer stays on the bar for the whole test. Two ticks of rest would normally open the
  // extension, so during the eight below the open menu is what holds it back.
  PointAt(arrow->geometry().center());
  arrow->OpenDropDownMenu();
  ASSERT_TRUE(menu.isVisible());
  for (int i = 0; i < 8; ++i) Tick();
  EXPECT_FALSE(bar->ExtensionShown()) << "the extension opened over the open menu";
  EXPECT_TRUE(menu.isVisible());

  menu.hide();
  Tick();
  Tick();
  EXPECT_TRUE(bar->ExtensionShown()) << "the pointer resting on the bar opens it once the menu closed";
}

TEST_F(ExtensionTrackingTest, ComboBoxesOfTheExtensionLeaveTheKeyboardToTheDocument) {
  bar->ShowExtension();
  QWidget* box = bar->ExtensionBar()->FindItem(206100);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(bar->FindItem(800)->focusPolicy(), Qt::NoFocus);
}

// The pointer comes to rest on a button of the bar, as the window system reports it.
class BarExtHintTest : public ExtensionTrackingTest {
 protected:
  // Ends the hover and both kinds of hint while bar still exists; the base TearDown destroys it
  // with host.
  void TearDown() override {
    bar->ClearHover();
    platform::ui::HideHint();
    ExtensionTrackingTest::TearDown();
  }
  // The enter event starts the hover, and the cursor position is what later ticks look at to tell
  // whether the pointer has left the item, so both are set. Sending the event by hand makes the
  // hover begin before RestOn returns.
  QWidget* RestOn(int32_t command) {
    QWidget* item = bar->FindItem(command);
    const QPoint centre(item->width() / 2, item->height() / 2);
    QCursor::setPos(item->mapToGlobal(centre));
    QEnterEvent enter(centre, item->mapTo(item->window(), centre), item->mapToGlobal(centre));
    QApplication::sendEvent(item, &enter);
    return item;
  }
  // The bars share one hint window, so its text is what tells whose hint it shows.
  static bool HintShownWith(std::u16string_view text) {
    const TCommandBarExtHintWindow* window = TCommandBarExtHintWindow::Existing();
    return window != nullptr && window->isVisible() && window->Viewer().Text() == text;
  }
  // True when the item shows its brief tooltip.
  static bool AskForTooltip(QWidget* item) {
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), item->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(item, &event);
    return event.isAccepted();
  }
};

TEST_F(BarExtHintTest, ARestingPointerShowsTheRichHintAfterTheModesDelay) {
  const struct {
    TTooltipMode mode;
    uint32_t delayMs;  // 0: never
  } cases[] = {{TTooltipMode::Brief, 0}, {TTooltipMode::Advanced, 500}, {TTooltipMode::BriefThenAdvanced, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    bar->SetTooltipMode(c.mode);
    RestOn(870);
    const uint32_t wait = c.delayMs > 0 ? c.delayMs : 6000;
    // Runs up to the last interval: 450 of 500 ms, or 2950 of 3000, show nothing, and the next 50
    // ms bring the hint.
    ticks.Advance(wait - TCommandBar::kTrackIntervalMs);
    EXPECT_FALSE(bar->IsShowingExtHint());
    ticks.Advance(TCommandBar::kTrackIntervalMs);
    EXPECT_EQ(bar->IsShowingExtHint(), c.delayMs > 0);
    EXPECT_EQ(HintShownWith(TFakeCommandBarHooks::ExtHintOf(870)), c.delayMs > 0);
    EXPECT_EQ(hooks.pendingHelpTopic, c.delayMs > 0 ? 870 : 0) << "F1 opens the topic of the hint shown";
    bar->ClearHover();
    EXPECT_FALSE(bar->IsShowingExtHint());
    EXPECT_EQ(hooks.pendingHelpTopic, 0);
  }
}

TEST_F(BarExtHintTest, TheHintStandsBesideTheBarAndKeepsTheBriefTooltipAway) {
  bar->SetTooltipMode(TTooltipMode::BriefThenAdvanced);
  QWidget* item = RestOn(800);
  EXPECT_TRUE(AskForTooltip(item)) << "the brief tooltip shows first";
  EXPECT_EQ(QToolTip::text(), "Command 800");
  ticks.Advance(3000);
  ASSERT_TRUE(bar->IsShowingExtHint());
  EXPECT_FALSE(AskForTooltip(item)) << "the rich hint keeps the brief tooltip away";
  // With Toolbar names on and the extension closed, right of the bar and below it.
  const TCommandBarExtHintWindow& window = *TCommandBarExtHintWindow::Existing();
  // Measured from the bar's corner, not from that of the button under the pointer.
  const QPoint barCorner = bar->mapToGlobal(QPoint(bar->width(), bar->height()));
  EXPECT_EQ(window.pos(), barCorner + QPoint(m.HintGap, m.HintGap));
}

TEST_F(BarExtHintTest, OnASideBandTheHintStandsOutsideTheBandBelowTheLabel) {
  bar->OnMainBand = true;
  for (const int position : {1, 2}) {
    SCOPED_TRACE(position == 1 ? "left band" : "right band");
    hooks.bandPosition = position;
    bar->Populate({800, 870, 863, 850, 206100, 0}, 0, width, 1, 6, 0);
    bar->move(position == 1 ? 10 : 300, 10);
    bar->ShowExtension();
    RestOn(800);
    ticks.Advance(500);
    ASSERT_TRUE(bar->IsShowingExtHint());
    const TCommandBarExtHintWindow& window = *TCommandBarExtHintWindow::Existing();
    const QPoint barOrigin = bar->mapToGlobal(QPoint(0, 0));
    // On the left band the hint starts one gap right of the bar. On the right band its own width
    // is taken off as well, so that it ends one gap left of the bar.
    const int expectedX = position == 1 ? barOrigin.x() + m.HintGap + bar->width() : barOrigin.x() - m.HintGap - window.width();
    EXPECT_EQ(window.x(), expectedX);
    const TCommandBarCatHintWindow* label = TCommandBarCatHintWindow::Existing();
    ASSERT_TRUE(label != nullptr && label->isVisible());
    EXPECT_EQ(window.y(), label->LabelRect().bottom + m.HintGap);
    bar->HideExtension();
  }
}

TEST_F(BarExtHintTest, AnotherBarTakesTheHintAndF1ItsTopic) {
  auto* other = new TCommandBar(host.get());
  other->Populate({600, 880, 0}, 0, width, 1, 5, 0);
  other->move(10, 100);
  other->show();
  RestOn(800);
  ticks.Advance(500);
  ASSERT_TRUE(bar->IsShowingExtHint());
  // The pointer still rests on the first bar's button when the other bar's hint comes due.
  other->RegisterHover(other->FindItem(880));
  ASSERT_NE(other->HoverControl(), nullptr);
  // The first bar keeps the hint until the other's 500 ms are up: starting a hover elsewhere takes
  // nothing from it yet.
  ticks.Advance(450);
  EXPECT_TRUE(bar->IsShowingExtHint());
  ticks.Advance(50);
  EXPECT_TRUE(other->IsShowingExtHint());
  EXPECT_FALSE(bar->IsShowingExtHint());
  EXPECT_EQ(bar->HoverControl(), nullptr);
  EXPECT_TRUE(HintShownWith(TFakeCommandBarHooks::ExtHintOf(880)));
  EXPECT_EQ(hooks.pendingHelpTopic, 880) << "the first bar's hint going must not take the new hint's topic";
}

TEST_F(BarExtHintTest, LeavingTheButtonHidesTheHint) {
  RestOn(800);
  ticks.Advance(500);
  ASSERT_TRUE(bar->IsShowingExtHint());
  ticks.Advance(TCommandBar::kTrackIntervalMs);
  EXPECT_TRUE(bar->IsShowingExtHint()) << "the pointer still rests on the button";
  PointAt({width / 2, -40});
  ticks.Advance(TCommandBar::kTrackIntervalMs);
  EXPECT_FALSE(bar->IsShowingExtHint());
  EXPECT_FALSE(HintShownWith(TFakeCommandBarHooks::ExtHintOf(800)));
  EXPECT_EQ(hooks.pendingHelpTopic, 0);
}

TEST_F(BarExtHintTest, AButtonOfTheExtensionShowsItsHintThroughTheOwnerBar) {
  bar->ShowExtension();
  QWidget* item = bar->ExtensionBar()->FindItem(863);
  ASSERT_NE(item, nullptr);
  const QPoint centre(item->width() / 2, item->height() / 2);
  QCursor::setPos(item->mapToGlobal(centre));
  QEnterEvent enter(centre, item->mapTo(item->window(), centre), item->mapToGlobal(centre));
  QApplication::sendEvent(item, &enter);
  ticks.Advance(500);
  // Both bars answer yes for the one hint, so a caller can ask the owner bar without knowing which
  // of the two holds the button.
  EXPECT_TRUE(bar->IsShowingExtHint());
  EXPECT_TRUE(bar->ExtensionBar()->IsShowingExtHint());
  EXPECT_TRUE(HintShownWith(TFakeCommandBarHooks::ExtHintOf(863)));
  // Beside the open extension: the hint does not cover its buttons.
  const TCommandBarExtHintWindow& window = *TCommandBarExtHintWindow::Existing();
  EXPECT_GT(window.x(), bar->ExtensionForm()->frameGeometry().right());
}

TEST_F(BarExtHintTest, AnOpenMenuEndsTheHoverWithoutAHint) {
  RestOn(800);
  QMenu menu;
  menu.addAction("Item");
  menu.popup(host->mapToGlobal(QPoint(300, 150)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  ticks.Advance(500);
  EXPECT_FALSE(bar->IsShowingExtHint());
  EXPECT_EQ(bar->HoverControl(), nullptr);
  menu.hide();
  // No new enter event is sent after the menu closes, and the old hover does not resume although
  // the pointer has not been moved.
  ticks.Advance(1000);
  EXPECT_FALSE(bar->IsShowingExtHint()) << "the hover ended with the menu";
  EXPECT_EQ(hooks.pendingHelpTopic, 0);
}

TEST_F(ExtensionTrackingTest, TheCategoryLabelNamesTheBarUnderItsOpenExtension) {
  bar->Customizable = true;
  bar->ShowExtension();
  TCommandBarCatHintWindow* label = TCommandBarCatHintWindow::Existing();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->Owner(), bar);
  EXPECT_EQ(label->Text(), u"Bar 6");
  EXPECT_EQ(label->parentWidget(), host.get()) << "the label goes with the bar's band";
  // QRect's bottom() is the last row inside the form, so one more gives the first row under it.
  EXPECT_EQ(label->pos(), QPoint(bar->ExtensionForm()->x(), bar->ExtensionForm()->frameGeometry().bottom() + 1));
  // The pointer on the label keeps the extension open.
  QCursor::setPos(label->mapToGlobal(QPoint(label->width() / 2, label->height() / 2)));
  for (int i = 0; i < 6; ++i) Tick();
  EXPECT_TRUE(bar->ExtensionShown());
  // A click on the label is a click on the bar.
  hooks.customizing = true;
  // While customizing, the click reports the bar by its number, the 6 passed to Populate in SetUp.
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(hooks.customizedBar, 6);
  hooks.customizing = false;
  bar->HideExtension();
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(label->Owner(), nullptr);
}

TEST_F(ExtensionTrackingTest, OnASideBandTheExtensionIsWideEnoughToNameItsBar) {
  bar->OnMainBand = true;
  hooks.bandPosition = 1;
  const TCommandBar& extension = *bar->ExtensionBar();
  const auto itemsRight = [&extension] {
    int right = 0;
    // right() is the last column inside the item, so one is added to get the extent up to its
    // outer edge.
    for (const QWidget* item : extension.Items()) right = std::max(right, item->geometry().right() + 1);
    return right;
  };
  const std::vector<int32_t> commands = {800, 870, 863, 850, 206100, 0};
  for (const std::u16string& name : {std::u16string(u"Bar"), std::u16string(u"A rather long toolbar name\rof two lines")}) {
    SCOPED_TRACE(QString::fromStdU16String(name).toStdString());
    hooks.labels[6] = name;
    bar->Populate(commands, 0, width, 1, 6, 0);
    ASSERT_FALSE(extension.Items().empty());
    // The larger of two needs wins: the items up to their right edge with frame and gap, or the
    // label's text plus one button size. The band's width is the upper limit.
    const int wanted = std::max(itemsRight() + FrameWidth + m.ButtonGap, CategoryLabelTextWidth(name) + m.ButtonSize);
    EXPECT_EQ(extension.width(), std::min(wanted, layout.BandWidth(6)));
  }

  // An empty extension opens as wide as its label needs.
  bar->Populate({800, 0}, 0, width, 1, 6, 0);
  ASSERT_TRUE(extension.Items().empty());
  ASSERT_EQ(extension.height(), 0);
  bar->ShowExtension();
  // hooks.labels[6] still holds the two-line name from the loop's last pass.
  EXPECT_EQ(bar->ExtensionForm()->width(), CategoryLabelTextWidth(hooks.labels[6]) + 50);
}

}  // namespace
