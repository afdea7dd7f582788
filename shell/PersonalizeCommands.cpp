/*
 * Routes two command numbers to their dialogs: 620 opens the personalization wizard and 642 the
 * hot-key dialog, both over the main window when there is one.
 */
#include "shell/PersonalizeCommands.h"

#include <QMainWindow>

#include "dialogs/HotKeysForm.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"
#include "shell/PersonalizeServices.h"

namespace {
constexpr int32_t kCommandQuickPersonalization = 620;
constexpr int32_t kCommandHotKeys = 642;

QWidget* MainWindow() { return MainForm() ? static_cast<QWidget*>(MainForm()->Window()) : nullptr; }
}  // namespace

bool IsPersonalizeCommand(int32_t id) { return id == kCommandQuickPersonalization || id == kCommandHotKeys; }

void InstallPersonalizeCommands() {
  MainFormHooks().runPersonalisationWizard = [] { RunQuickPersonalizationInShell(true); };
}

// Every id but 620 ends in the hot-key dialog, so IsPersonalizeCommand has to be asked first.
void RunPersonalizeCommand(int32_t id) {
  if (id == kCommandQuickPersonalization) return RunQuickPersonalizationInShell(false);
  // Menus and hints show the keys anew.
  if (ShowHotKeysDialog(MainWindow())) InvalidateUserInterface();
}
