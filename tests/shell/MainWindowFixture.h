#pragma once
// The real main window with real document windows and the command executors the program
// installs (file, font, edit, help, window, zoom and view commands, the hot keys), not shown
// until the test asks; not the first run, so nothing is offered at the start.

#include <gtest/gtest.h>

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>

#include "base/ProgramOptions.h"
#include "commands/CommandBarBinding.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/FileCommandHooks.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/HelpCommands.h"
#include "commands/HotKeys.h"
#include "commands/ViewCommands.h"
#include "commands/WindowCommands.h"
#include "commands/ZoomCommands.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/ops/EditingHooks.h"
#include "editor/DocForm.h"
#include "shell/FileCommandServices.h"
#include "shell/MainForm.h"
#include "shell/OptionsHolder.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScopedOptions.h"

namespace testsupport {

class TMainWindowFixture : public TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    previousFactory = DocWindowFactory();
    InstallDocFormFactory();
    CreateOptionsHolder();
    CreateCommandManager();
    for (int kind = 0; kind < kCommandRangeKindCount; ++kind)
      previousRanges[static_cast<size_t>(kind)] = CommandRange(static_cast<TCommandRangeKind>(kind));
    InstallFileCommands();
    previousFileHooks = SetFileCommandHooks(&services);
    InstallFontCommands();
    InstallEditCommands();
    InstallHelpCommands();
    InstallWindowCommands();
    InstallZoomCommands();
    InstallViewCommands();
    CreateHotKeyManager();
    InstallHotKeyWindowHooks();
    InstallCommandBarBinding();  // as the program's wiring does
    form = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    form.reset();
    MainFormHooks() = {};
    SetFileCommandHooks(previousFileHooks);
    for (int kind = 0; kind < kCommandRangeKindCount; ++kind)
      SetCommandRange(static_cast<TCommandRangeKind>(kind), previousRanges[static_cast<size_t>(kind)]);
    SetEditingHooks(nullptr);
    TShellFixture::TearDown();
    FreeOptionsHolder();
    SetDocWindowFactory(previousFactory);
  }

  // Shows the window at a known place and ends the start.
  void ShowWindow() {
    form->Window()->setGeometry(0, 0, 900, 700);
    ASSERT_TRUE(uitest::ShowAndWait(form->Window()));
    form->AfterStart();
  }
  // Opens a small document of that name; it becomes the active one.
  TDoc& Open(const std::string& name) {
    EXPECT_TRUE(dispatcher->OpenDocumentFile(MakeDocument(name, "text"), TDocFormat::Detect, 0));
    uitest::RunEventLoop(50);
    return *ActiveDocument();
  }

  TScopedOptions<TGeneralOptions> general{GeneralOptions(), [] {
                                            TGeneralOptions values = GeneralOptions();
                                            values.runCount = 1;
                                            values.flags &= ~0x4u;
                                            return values;
                                          }()};
  std::array<TCommandRange*, kCommandRangeKindCount> previousRanges{};
  TFileCommandServices services;
  TFileCommandHooks* previousFileHooks = nullptr;
  TDocWindowFactory previousFactory;
  std::unique_ptr<TMainForm> form;
};

}  // namespace testsupport
