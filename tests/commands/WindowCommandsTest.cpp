#include "commands/WindowCommands.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <array>
#include <memory>

#include "platform/ui/MdiArea.h"
#include "tests/commands/CommandFixture.h"

namespace {

using platform::ui::TMdiChildState;

class TAreaHooks : public TWindowCommandHooks {
 public:
  platform::ui::TMdiArea* MdiArea() override { return area; }
  std::vector<QWidget*> DocumentWindows() override { return windows; }
  void ActivateDocumentAt(size_t position) override { activated.push_back(position); }

  platform::ui::TMdiArea* area = nullptr;
  std::vector<QWidget*> windows;
  std::vector<size_t> activated;
};

// Three document windows in a shown main window's area.
class WindowCommands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    m_previousRange = SetCommandRange(TCommandRangeKind::Window, nullptr);
    InstallWindowCommands();
    SetWindowCommandHooks(&windowHooks);
    hooks.active = &doc;
    main.resize(900, 700);
    area = std::make_unique<platform::ui::TMdiArea>(&main);
    area->Widget()->resize(900, 700);
    for (int i = 0; i < 3; ++i) {
      auto* window = new QWidget;
      window->resize(300, 200);
      area->AddChild(window);
      window->show();
      windowHooks.windows.push_back(window);
      m_created.push_back(window);
    }
    main.show();
    windowHooks.area = area.get();
  }
  void TearDown() override {
    SetWindowCommandHooks(nullptr);
    SetCommandRange(TCommandRangeKind::Window, m_previousRange);
    for (QWidget* window : m_created) delete window;
    area.reset();
    CommandTest::TearDown();
  }
  QWidget* Window(size_t i) { return windowHooks.windows[i]; }

  TDoc doc;
  TAreaHooks windowHooks;
  QWidget main;
  std::unique_ptr<platform::ui::TMdiArea> area;

 private:
  TCommandRange* m_previousRange = nullptr;
  std::vector<QWidget*> m_created;
};

}  // namespace

TEST_F(WindowCommands, ArrangingPlacesTheChildren) {
  CommandManager().Execute(kCmdTileVertical);
  const platform::TRect a = area->NormalPlacement(Window(0));
  const platform::TRect b = area->NormalPlacement(Window(1));
  const platform::TRect c = area->NormalPlacement(Window(2));
  EXPECT_EQ(a.top, b.top);
  EXPECT_NE(a.left, b.left);
  EXPECT_NE(b.left, c.left);

  CommandManager().Execute(kCmdTileHorizontal);
  EXPECT_EQ(area->NormalPlacement(Window(0)).left, area->NormalPlacement(Window(1)).left);
  EXPECT_NE(area->NormalPlacement(Window(0)).top, area->NormalPlacement(Window(1)).top);

  CommandManager().Execute(kCmdCascadeWindows);
  std::vector<int32_t> lefts;
  for (size_t i = 0; i < 3; ++i) lefts.push_back(area->NormalPlacement(Window(i)).left);
  std::sort(lefts.begin(), lefts.end());
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
}

// The states before Minimize All are the states after its Undo; a maximised window is the active
// one, as activating another shows that one maximised.
TEST_F(WindowCommands, UndoMinimizeAllRestoresEveryMixOfStates) {
  using S = TMdiChildState;
  struct TCase {
    std::array<S, 3> states;
    size_t active;
  };
  const TCase cases[] = {
      {{S::Maximized, S::Normal, S::Normal}, 0},       {{S::Normal, S::Minimized, S::Maximized}, 2},
      {{S::Normal, S::Normal, S::Maximized}, 2},       {{S::Minimized, S::Maximized, S::Minimized}, 1},
      {{S::Normal, S::Minimized, S::Normal}, 0},       {{S::Maximized, S::Minimized, S::Minimized}, 0},
  };
  TCommandManager& manager = CommandManager();
  for (const TCase& c : cases) {
    for (size_t i = 0; i < 3; ++i) area->SetState(Window(i), S::Normal);
    for (size_t i = 0; i < 3; ++i)
      if (c.states[i] == S::Minimized) area->SetState(Window(i), S::Minimized);
    area->Activate(Window(c.active));
    if (c.states[c.active] == S::Maximized) area->SetState(Window(c.active), S::Maximized);
    for (size_t i = 0; i < 3; ++i) ASSERT_EQ(area->State(Window(i)), c.states[i]) << "set-up, window " << i;

    manager.Execute(kCmdMinimizeAll);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(area->State(Window(i)), S::Minimized) << i;
    manager.Execute(kCmdUndoMinimizeAll);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(area->State(Window(i)), c.states[i]) << "window " << i << ", active " << c.active;
  }
}

TEST_F(WindowCommands, UndoMinimizeAllGivesEachWindowItsStateBack) {
  TCommandManager& manager = CommandManager();
  area->SetState(Window(1), TMdiChildState::Minimized);
  EXPECT_FALSE(manager.IsEnabled(kCmdUndoMinimizeAll));
  EXPECT_EQ(manager.GetDisabledReason(),
            "there are no document windows previously minimized by the \"Minimize all\" command");

  ASSERT_TRUE(manager.IsEnabled(kCmdMinimizeAll));
  manager.Execute(kCmdMinimizeAll);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(area->State(Window(i)), TMdiChildState::Minimized) << i;
  EXPECT_FALSE(manager.IsEnabled(kCmdMinimizeAll));

  ASSERT_TRUE(manager.IsEnabled(kCmdUndoMinimizeAll));
  manager.Execute(kCmdUndoMinimizeAll);
  EXPECT_EQ(area->State(Window(0)), TMdiChildState::Normal);
  EXPECT_EQ(area->State(Window(1)), TMdiChildState::Minimized) << "it was minimised before";
  EXPECT_EQ(area->State(Window(2)), TMdiChildState::Normal);
  EXPECT_FALSE(manager.IsEnabled(kCmdUndoMinimizeAll));
  EXPECT_EQ(manager.GetDisabledReason(),
            "there are no document windows previously minimized by the \"Minimize all\" command");
}

TEST_F(WindowCommands, NumberedActivationAndWindowStates) {
  TCommandManager& manager = CommandManager();
  windowHooks.windows.pop_back();
  EXPECT_TRUE(manager.IsEnabled(kCmdActivateDocumentFirst + 1));
  EXPECT_FALSE(manager.IsEnabled(kCmdActivateDocumentFirst + 2));
  EXPECT_EQ(manager.GetDisabledReason(), "there is no open document associated with this number");
  manager.Execute(kCmdActivateDocumentFirst + 1);
  EXPECT_EQ(windowHooks.activated, std::vector<size_t>{1});

  area->Activate(Window(0));
  ASSERT_EQ(area->ActiveChild(), Window(0));
  EXPECT_FALSE(manager.IsEnabled(kCmdWindowNormal));
  manager.Execute(kCmdWindowMinimized);
  EXPECT_EQ(area->State(Window(0)), TMdiChildState::Minimized);
  if (area->ActiveChild() == Window(0)) {
    EXPECT_FALSE(manager.IsEnabled(kCmdWindowMinimized)) << "already minimised";
    EXPECT_TRUE(manager.IsEnabled(kCmdWindowMaximized));
  }
}

