/*
 * Tests the question that comes up when a folder of the user's changes: whether its files are
 * ignored, copied or moved. The first test covers the model and the prompt built on it, the second
 * the start of the program, where a requested user folder waits in the system data. Prompts are
 * answered from a script, and the second test puts back the global state it changes.
 */
#include "shell/ChangeSysFolderForm.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/SysData.h"
#include "platform/KnownFolders.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

TEST(ChangeSysFolder, IgnoreDisablesOverwriting) {
  struct TCase {
    TUserFolderAction action;
    bool enabled;
  };
  for (const TCase& c : {TCase{TUserFolderAction::Ignore, false}, TCase{TUserFolderAction::Copy, true},
                         TCase{TUserFolderAction::Move, true}}) {
    TChangeSysFolderModel model(TUserFolderChoice{});
    model.SetAction(c.action);
    EXPECT_EQ(model.OverwriteEnabled(), c.enabled);
  }
  // A ticked box means nothing once the files are ignored.
  platform::TScriptedPrompts prompts;
  platform::TPromptAnswer ignore;
  ignore.choice = 0;
  ignore.value = "0";
  ignore.optionChecked = true;
  prompts.Push(ignore);
  // Begins with Move and overwriting, so both the "2" offered to the user and the change to Ignore
  // can be seen.
  TUserFolderChoice choice{TUserFolderAction::Move, true};
  ASSERT_TRUE(AskUserFolderChange(choice, kChangingBackupFolderCaption));
  EXPECT_EQ(choice.action, TUserFolderAction::Ignore);
  EXPECT_FALSE(choice.overwrite);
  EXPECT_EQ(prompts.Asked()[0].caption, "Changing Backup Folder");
  EXPECT_EQ(prompts.Asked()[0].value, "2");
}

TEST(ChangeSysFolder, CancelAtStartKeepsTheFolderAndIsNotAskedAgain) {
  const fs::path root = testsupport::TempDir() / "sysfolder";
  fs::remove_all(root);
  fs::create_directories(root / "old");
  std::ofstream(root / "old" / "a.rtf") << "a";
  platform::SetKnownFolderPath(platform::TKnownFolder::Documents, root / "documents");
  InitCommandLine({});
  LoadSystemData(root / "qel.dat");
  SystemData().SetEntry(kSysDataUserFolder, (root / "old").string());
  // A requested folder that differs from the current one is what makes the start ask.
  SystemData().SetEntry(kSysDataRequestedUserFolder, (root / "new").string());
  InstallChangeSysFolderDialog();
  {
    platform::TScriptedPrompts prompts;
    prompts.PushEscape();
    HandleUserFolderChange();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].caption, "Changing User Folder");
    EXPECT_EQ(UserFolder, root / "old");
    // Loading the file again imitates the next start: the cancelled request must have been dropped
    // on disk, not only in memory. The number of questions therefore stays at 1.
    LoadSystemData(root / "qel.dat");
    HandleUserFolderChange();
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(UserFolder, root / "old");
  }
  // The installed question, the documents folder and UserFolder are global and would otherwise
  // carry over into later tests.
  SetAskUserFolderChange({});
  platform::SetKnownFolderPath(platform::TKnownFolder::Documents, {});
  UserFolder.clear();
  ResetProgramFolders();
  fs::remove_all(root);
}
