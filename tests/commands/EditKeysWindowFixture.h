#pragma once
// A document window whose keys go through the hot-key manager to the editing range, as in the
// program: the window's document is the active one while a test types into it.

#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/HotKeys.h"
#include "document/model/DocShell.h"
#include "tests/editor/DocFormFixture.h"

class TActiveDocument : public TNullDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return active; }
  TDoc* active = nullptr;
};

class EditKeysWindowTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    m_previousShell = SetDocShellHooks(&shell);
    CreateCommandManager();
    InstallEditCommands();
    CreateHotKeyManager();
    InstallHotKeyWindowHooks();
  }
  void TearDown() override {
    SetCommandRange(TCommandRangeKind::Edit, nullptr);
    shell.active = nullptr;
    DocFormTest::TearDown();
    SetDocShellHooks(m_previousShell);
  }

  TActiveDocument shell;

 private:
  TDocShellHooks* m_previousShell = nullptr;
};
