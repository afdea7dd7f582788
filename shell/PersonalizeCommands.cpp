#include "shell/PersonalizeCommands.h"

#include "dialogs/HotKeysForm.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"

namespace {
constexpr int32_t kCommandHotKeys = 642;

QWidget* MainWindow() { return MainForm() ? static_cast<QWidget*>(MainForm()->Window()) : nullptr; }
}  // namespace

bool IsPersonalizeCommand(int32_t id) { return id == kCommandHotKeys; }

void RunPersonalizeCommand(int32_t id) {
  if (id != kCommandHotKeys) return;
  // Menus and hints show the keys anew.
  if (ShowHotKeysDialog(MainWindow())) InvalidateUserInterface();
}
