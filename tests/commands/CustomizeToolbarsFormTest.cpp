/*
 * Drives the toolbar customizing dialog as a user would, through its named child widgets and the
 * bar hooks, and checks the effect on the process-wide toolbar layout. ShowCustomizeToolbars opens
 * the dialog, CustomizeToolbarsForm finds it, and a click on OK or Cancel keeps or takes back the
 * changes. Two kinds of delay matter: the dialog is freed by a deferred delete, and bar selections
 * and drops arrive through the event queue. Tests therefore pump events between an action and the
 * check of its result. As the layout is shared, the fixture resets it before and after each test.
 */
#include "commands/CustomizeToolbarsForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "base/DlgButtons.h"
#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "commands/CommandBarBinding.h"
#include "commands/ToolbarManager.h"
#include "controls/BarLayout.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarHooks.h"
#include "platform/ui/CheckListBox.h"
#include "tests/commands/CommandFixture.h"

namespace {

// Used both as the index of the band in the layout and as the item object by which its row in the
// dialog's list is found.
constexpr int kEditBand = 1;

class CustomizeToolbarsFormTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ViewOptions().toolbars = {1, 0, 0};
    ToolbarManager().ToolBands.Reset();
  }
  void TearDown() override {
    // After a normal end the dialog has freed itself and the lookup gives null. The delete is for
    // a test that stopped at a failed assertion with the dialog still open; it comes before the
    // reset so that the next test starts from a fresh layout.
    if (TCustomizeToolbarsForm* form = CustomizeToolbarsForm()) delete form;
    ToolbarManager().ToolBands.Reset();
    CommandTest::TearDown();
  }
  // Searches by the band stored with the row, so a test does not depend on the order of the list.
  // Gives -1 when no row holds the band, which the caller must check before using the result as an
  // index.
  static int RowOfBand(platform::ui::TCheckListBox& list, int band) {
    for (int i = 0; i < list.Count(); ++i)
      if (list.ItemObject(i) == band) return i;
    return -1;
  }
  // Lets the dialog's deferred freeing run.
  static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(CustomizeToolbarsFormTest, UncheckingARowTakesTheBarOffAndCancelPutsItBack) {
  ShowCustomizeToolbars();
  TCustomizeToolbarsForm* form = CustomizeToolbarsForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(CommandManager().ToolbarCustomizing());
  auto* list = form->findChild<platform::ui::TCheckListBox*>("EnabledListBox");
  ASSERT_NE(list, nullptr);
  const int row = RowOfBand(*list, kEditBand);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(list->ToggleItem(row));
  // The click handler is called by hand after the toggle, so that the form learns of the new check
  // state as it would from a real click.
  list->OnClickCheck(*list, row);
  EXPECT_TRUE(ToolbarManager().ToolBands.IsBandDisabled(kEditBand));
  EXPECT_TRUE(form->findChild<QWidget*>("DefBtn")->isEnabled()) << "the layout is changed";

  form->DlgButtons()->Click(TDlgButtonKind::Cancel);
  // Without this the pointer checked next would still be set, as the click only asks for the
  // deletion.
  Settle();
  EXPECT_EQ(CustomizeToolbarsForm(), nullptr) << "the dialog frees itself";
  EXPECT_FALSE(CommandManager().ToolbarCustomizing());
  EXPECT_FALSE(ToolbarManager().ToolBands.IsBandDisabled(kEditBand));
}

TEST_F(CustomizeToolbarsFormTest, OkKeepsTheButtonSizeChosen) {
  ShowCustomizeToolbars();
  TCustomizeToolbarsForm* form = CustomizeToolbarsForm();
  ASSERT_NE(form, nullptr);
  auto* size = form->findChild<QComboBox*>("BtnSizeCmbBx");
  ASSERT_NE(size, nullptr);
  size->setCurrentIndex(2);
  // Qt emits activated for a user's choice but not for setCurrentIndex, so the test sends the
  // signal itself. Index 2 is expected to become the Large size.
  emit size->activated(2);
  form->DlgButtons()->Click(TDlgButtonKind::Ok);
  Settle();
  EXPECT_EQ(ToolbarManager().ToolBands.Size, TBarButtonSize::Large);
  EXPECT_TRUE(ToolbarManager().ToolBands.Changed);
}

TEST_F(CustomizeToolbarsFormTest, TheSelectedBandListsItsAvailableCommandsAndTheBarsChangesComeAfterTheirHandlers) {
  // Taken before the binding replaces it, as the guard below hands this pointer back from its
  // deleter, even when an assertion leaves the test early.
  TCommandBarHooks* previousBars = &CommandBarHooks();
  InstallCommandBarBinding();
  // The binding goes again whatever the test's end.
  const std::unique_ptr<TCommandBarHooks, void (*)(TCommandBarHooks*)> restore(
      previousBars, [](TCommandBarHooks* previous) { SetCommandBarHooks(previous); });
  ShowCustomizeToolbars();
  TCustomizeToolbarsForm* form = CustomizeToolbarsForm();
  ASSERT_NE(form, nullptr);
  TCommandBar& available = form->CommandListBar();
  EXPECT_FALSE(available.isVisibleTo(form)) << "no band selected";

  // A click on a bar selects its band once the bar's own handler returned.
  CommandBarHooks().SelectBarForCustomizing(kEditBand);
  // Still -1 because the hook has merely queued the selection. The processEvents call after it
  // lets the selection happen, and the band is then 1.
  EXPECT_EQ(form->Model().SelectedBand(), -1);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Model().CustomizedBand(), kEditBand);
  EXPECT_EQ(CommandBarHooks().CustomizedBar(), kEditBand);
  ASSERT_TRUE(available.isVisibleTo(form));
  ASSERT_GE(available.Items().size(), 2u);
  // Copied before the drop: its first entry is the command that is dropped below, and its last is
  // the row break, which is offered along with the separator.
  const std::vector<int32_t> expected = form->Model().AvailableCommands(kEditBand);
  EXPECT_EQ(expected.back(), kRowBreakCommand);
  EXPECT_NE(available.FindItem(kSeparatorCommand), nullptr);
  EXPECT_NE(available.FindItem(kRowBreakCommand), nullptr);
  EXPECT_EQ(CommandBarHooks().CustomizedBandCommands(), ToolbarManager().ToolBands.BandCommands(kEditBand));

  // A command dropped from the list at the band's start.
  const int32_t command = expected.front();
  CommandBarHooks().DropFromList(command, 0);
  // Same delay as with the selection: changing the band while the bar is still inside its drop
  // handler would alter the items it is working on.
  EXPECT_NE(ToolbarManager().ToolBands.BandCommands(kEditBand).front(), command) << "not inside the drop handler";
  QCoreApplication::processEvents();
  EXPECT_EQ(ToolbarManager().ToolBands.BandCommands(kEditBand).front(), command);
  EXPECT_EQ(available.FindItem(command), nullptr) << "on the band now, no longer available";
  form->DlgButtons()->Click(TDlgButtonKind::Cancel);
  Settle();
  EXPECT_NE(ToolbarManager().ToolBands.BandCommands(kEditBand).front(), command);
}

}  // namespace

namespace {

// Clicks "More Options" and, in the menu it opens, the item of the option.
QMenu* ClickMoreOption(TCustomizeToolbarsForm& form, int32_t option) {
  // Gives null when the button or the menu is missing. Otherwise it returns the menu, closed again
  // if the item was found and clicked.
  auto* button = form.findChild<QPushButton*>("MoreBtn");
  auto* menu = form.findChild<QMenu*>("MoreOptionsMenu");
  if (button == nullptr || menu == nullptr) return nullptr;
  // The click must return with the menu still open, or the item could not be clicked by the code
  // that follows.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(menu->isVisible()) << "More Options opens its menu";
  for (QAction* item : menu->actions())
    if (MenuItemCommand(item) == option) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  // If no item carries the option, nothing is clicked, the menu stays open and this check fails
  // with the option's number.
  EXPECT_FALSE(menu->isVisible()) << option;
  return menu;
}

TEST_F(CustomizeToolbarsFormTest, EveryMoreOptionsItemSetsItsOptionAndShowsItChecked) {
  ShowCustomizeToolbars();
  TCustomizeToolbarsForm* form = CustomizeToolbarsForm();
  ASSERT_NE(form, nullptr);
  auto* menu = form->findChild<QMenu*>("MoreOptionsMenu");
  ASSERT_NE(menu, nullptr);
  std::vector<int> items;
  for (const QAction* item : menu->actions()) items.push_back(MenuItemCommand(item));
  // The exact list fixes the order too; 1505 has no item.
  EXPECT_EQ(items, (std::vector<int>{1500, 1501, 1502, 1503, 1504, 1506}));
  // False stands both for an unchecked item and for one that is not in the menu; the list compared
  // above rules out the second case for the options used here.
  const auto checked = [menu](int32_t option) {
    for (const QAction* item : menu->actions())
      if (MenuItemCommand(item) == option) return item->isChecked();
    return false;
  };
  // A reference, so each later read sees the live layout, while the three flags below are copies
  // of the starting values. Comparing with the negated copy keeps the test independent of the
  // defaults.
  const TToolbarSettings& layout = ToolbarManager().ToolBands;
  const bool compact = layout.Compact;
  const bool names = layout.Names;
  const bool previews = layout.Previews;

  ASSERT_NE(ClickMoreOption(*form, 1500), nullptr);
  EXPECT_EQ(layout.Compact, !compact);
  EXPECT_EQ(checked(1500), !compact);
  ClickMoreOption(*form, 1501);
  EXPECT_EQ(layout.Names, !names);
  EXPECT_EQ(checked(1501), !names);
  // The three tooltip options exclude one another. After 1503, for example, the inner loop expects
  // 1502 off, 1503 on and 1504 off.
  const std::pair<int32_t, TTooltipMode> tooltips[] = {
      {1503, TTooltipMode::Advanced}, {1504, TTooltipMode::BriefThenAdvanced}, {1502, TTooltipMode::Brief}};
  for (const auto& [option, mode] : tooltips) {
    ClickMoreOption(*form, option);
    EXPECT_EQ(layout.Tooltips, mode) << option;
    for (int32_t other = 1502; other <= 1504; ++other) EXPECT_EQ(checked(other), other == option) << option << " " << other;
  }
  ClickMoreOption(*form, 1506);
  EXPECT_EQ(layout.Previews, !previews);
  EXPECT_EQ(checked(1506), !previews);
  EXPECT_TRUE(form->findChild<QWidget*>("DefBtn")->isEnabled()) << "the layout is changed";

  // Cancel takes the options back.
  form->DlgButtons()->Click(TDlgButtonKind::Cancel);
  Settle();
  EXPECT_EQ(ToolbarManager().ToolBands.Compact, compact);
  EXPECT_EQ(ToolbarManager().ToolBands.Names, names);
  EXPECT_EQ(ToolbarManager().ToolBands.Previews, previews);
}

}  // namespace
