// The spellcheckers dialog's rules without its widgets: the lists, uninstalling a spell checker
// with the files nobody else uses, adding, removing and creating user dictionaries in the
// dictionary folder only, and every file that cannot be deleted or made named to the user.

#include "dialogs/SpellcheckEditModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/LangManager.h"
#include "platform/UserPrompt.h"
#include "proofing/SpellcheckManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnwritableFile.h"

namespace {

namespace fs = std::filesystem;

// Exercises the dialog's model over real files in a temporary folder, with scripted prompts
// standing in for the user. The fixture writes settings and dictionary files but creates no
// manager, so a test can add files of its own before it builds a manager and then a model over it.
// Answers are queued before the action that asks for them, and the list of prompts asked keeps
// growing through a test, so its indexes count from the first prompt. The results are then read
// from the model's lists, the manager and the disk.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Builds one section of a settings file, with entries numbered from 1: two files give Count=2,
// Lexicon1 and Lexicon2. An empty list still writes the heading with Count=0.
std::string Section(const char* name, const std::vector<std::string>& files) {
  std::string text = std::string("[") + name + "]\nCount=" + std::to_string(files.size()) + "\n";
  for (size_t i = 0; i < files.size(); ++i) text += "Lexicon" + std::to_string(i + 1) + "=" + files[i] + "\n";
  return text;
}

// The answer of a user who picks this path in a file dialog: choice 0 accepts and the value
// carries the path. A cancelled dialog is queued with PushEscape instead.
platform::TPromptAnswer FileAnswer(const fs::path& path) {
  platform::TPromptAnswer answer;
  answer.choice = 0;
  answer.value = path.string();
  return answer;
}

// Two German spell checkers that share a main and a user dictionary, and one of a language
// nobody can name.
class SpellcheckEditModelTest : public testing::Test {
 protected:
  SpellcheckEditModelTest() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"shared.tlx", "german-only.tlx", "swiss-only.tlx", "german-user.tlx", "both-user.tlx"})
      WriteText(folder / name, "wort\r\n");
    // The tests rely on the checkers being listed in the order of these file names: a-swiss is row
    // 0, b-german row 1 and c-unnamed row 2. Of the main dictionaries only shared.tlx is in both
    // lists, and of the user dictionaries only both-user.tlx.
    WriteSettings("a-swiss.csc", 2055, {"shared.tlx", "swiss-only.tlx"}, {"both-user.tlx"});
    WriteSettings("b-german.csc", 1031, {"shared.tlx", "german-only.tlx"}, {"german-user.tlx", "both-user.tlx"});
    // The settings do not mention this file or the patterns file; they belong to the checker by
    // having the same name as its settings file.
    WriteText(folder / "b-german.cache", "cache");
    WriteText(folder / "b-german.hyph", "1a1\n");
    // Both German checkers find their thesaurus under the name of the last one.
    WriteText(folder / "b-german.thes", "thesaurus\n");
    // No language name exists for this number, so the list shows the settings file's name without
    // its extension, "c-unnamed". It has no dictionaries either, which makes it the case of empty
    // lists.
    WriteSettings("c-unnamed.csc", 0xFFF, {}, {});
  }

  // The extra text goes in ahead of the first lexicon heading, so its lines belong to the General
  // section. Each of them must end in a line break, or it would run into that heading.
  void WriteSettings(const std::string& name, int language, const std::vector<std::string>& main,
                     const std::vector<std::string>& user, const std::string& extra = {}) {
    WriteText(folder / name, "[General]\nLanguage=" + std::to_string(language) + "\n" + extra +
                                 Section("Fixed Lexicons", main) + Section("Editable Lexicons", user));
  }

  const fs::path folder = testsupport::TempDir() / "spellcheck-edit";
};

TEST_F(SpellcheckEditModelTest, ListsNameEachCheckerAndShowTheSelectedOnesDictionaries) {
  TSpellcheckManager manager(folder, {});
  TSpellcheckEditModel model(manager);
  const std::vector<std::string> names = {LangManager().NameOf(2055), LangManager().NameOf(1031), "c-unnamed"};
  EXPECT_EQ(model.SpellcheckerNames(), names);
  EXPECT_EQ(model.SelectedSpellchecker(), 0);
  // Building the model already selects row 0, and selecting a checker opens it.
  EXPECT_TRUE(manager.Spellcheckers()[0]->IsOpen());
  EXPECT_EQ(model.MainDictionaries(), (std::vector<std::string>{"shared.tlx", "swiss-only.tlx"}));
  EXPECT_EQ(model.UserDictionaries(), std::vector<std::string>{"both-user.tlx"});

  model.SelectSpellchecker(1);
  model.SelectUserDictionary(1);
  EXPECT_TRUE(manager.Spellcheckers()[1]->IsOpen());
  EXPECT_EQ(model.UserDictionaries(), (std::vector<std::string>{"german-user.tlx", "both-user.tlx"}));
  EXPECT_EQ(model.SelectedUserDictionary(), 1);
  // The reason doubles as the enabled state: no reason means that the checker can be uninstalled.
  EXPECT_FALSE(model.UninstallDisabledReason());
  EXPECT_TRUE(model.UserDictionariesEnabled());
  EXPECT_TRUE(model.AddEnabled());
  EXPECT_TRUE(model.RemoveEnabled());

  // A spell checker without user dictionaries still takes new ones.
  model.SelectSpellchecker(2);
  // With no dictionary to select the index is -1. Removing needs a selected dictionary, while
  // adding needs only a checker.
  EXPECT_EQ(model.SelectedUserDictionary(), -1);
  EXPECT_TRUE(model.AddEnabled());
  EXPECT_FALSE(model.RemoveEnabled());
}

TEST_F(SpellcheckEditModelTest, WithNoSpellcheckerEveryActionIsOffAndAsksNothing) {
  const fs::path empty = testsupport::TempDir() / "spellcheck-edit-empty";
  fs::create_directories(empty);
  TSpellcheckManager manager(empty, {});
  TSpellcheckEditModel model(manager);
  platform::TScriptedPrompts prompts;
  EXPECT_TRUE(model.SpellcheckerNames().empty());
  EXPECT_EQ(model.SelectedSpellchecker(), -1);
  EXPECT_EQ(model.UninstallDisabledReason(), "No spellchecker is installed.");
  EXPECT_FALSE(model.UserDictionariesEnabled());
  EXPECT_FALSE(model.AddEnabled());
  EXPECT_FALSE(model.RemoveEnabled());
  // The actions are called although their buttons would be off. Each must refuse by itself and
  // return false before it shows any prompt.
  EXPECT_FALSE(model.Uninstall());
  EXPECT_FALSE(model.AddUserDictionary());
  EXPECT_FALSE(model.NewUserDictionary());
  EXPECT_FALSE(model.RemoveUserDictionary());
  EXPECT_FALSE(model.EditUserDictionary());
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(SpellcheckEditModelTest, UninstallingDeletesOnlyTheFilesNoOtherCheckerUses) {
  TSpellcheckManager manager(folder, {});
  TSpellcheckEditModel model(manager);
  model.SelectSpellchecker(1);
  platform::TScriptedPrompts prompts;
  // Declining comes first, to show that nothing is touched before the answer. The same model then
  // goes through with the uninstall.
  prompts.PushChoice("No");
  EXPECT_FALSE(model.Uninstall());
  EXPECT_TRUE(fs::exists(folder / "b-german.csc"));
  EXPECT_EQ(manager.Spellcheckers().size(), 3u);

  prompts.PushChoice("Yes");
  EXPECT_TRUE(model.Uninstall());
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, "Are you sure that you want to remove the " + LangManager().NameOf(1031) +
                                         " spellchecker from Corvanta completely?");
  // The two dictionaries here are listed by the German checker alone; the cache and the patterns
  // file go with it because of their names.
  for (const char* gone : {"b-german.csc", "german-only.tlx", "german-user.tlx", "b-german.cache", "b-german.hyph"})
    EXPECT_FALSE(fs::exists(folder / gone)) << gone;
  // The Swiss checker still lists these, and its thesaurus path was the same.
  for (const char* kept : {"shared.tlx", "both-user.tlx", "b-german.thes", "a-swiss.csc", "swiss-only.tlx"})
    EXPECT_TRUE(fs::exists(folder / kept)) << kept;
  EXPECT_EQ(manager.Spellcheckers().size(), 2u);
  EXPECT_EQ(model.SpellcheckerNames().size(), 2u);
  // The removed checker was the selected one, and the selection falls back to the first row.
  EXPECT_EQ(model.SelectedSpellchecker(), 0);
  // Still one confirmation for each attempt. A file that could not be deleted would have added a
  // prompt.
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

TEST_F(SpellcheckEditModelTest, HunspellCheckersTakeTheAffixFileAlongUnlessItsDictionaryIsShared) {
  WriteText(folder / "de_XX.dic", "1\nhallo\n");
  WriteText(folder / "de_XX.aff", "SET UTF-8\n");
  // Both checkers list the same dictionary and come after the fixture's three, as rows 3 and 4.
  for (const char* name : {"d-one.csc", "e-two.csc"})
    WriteSettings(name, 1031, {"de_XX.dic"}, {}, "Engine=hunspell\n");
  TSpellcheckManager manager(folder, {});
  TSpellcheckEditModel model(manager);
  platform::TScriptedPrompts prompts;
  model.SelectSpellchecker(3);
  EXPECT_EQ(model.MainDictionaries(), std::vector<std::string>{"de_XX.dic"});
  prompts.PushChoice("Yes");
  ASSERT_TRUE(model.Uninstall());
  // The other checker, e-two, still lists the dictionary, so it stays, and the affix file stays
  // with it.
  EXPECT_TRUE(fs::exists(folder / "de_XX.dic"));
  EXPECT_TRUE(fs::exists(folder / "de_XX.aff"));

  // Row 3 again: with d-one gone, e-two has moved up from row 4. It is now the last user of the
  // dictionary.
  model.SelectSpellchecker(3);
  prompts.PushChoice("Yes");
  ASSERT_TRUE(model.Uninstall());
  EXPECT_FALSE(fs::exists(folder / "e-two.csc"));
  EXPECT_FALSE(fs::exists(folder / "de_XX.dic"));
  // No settings file names the affix file. It is found through the dictionary of the same name and
  // shares its fate.
  EXPECT_FALSE(fs::exists(folder / "de_XX.aff"));
}

TEST_F(SpellcheckEditModelTest, ACheckerOverTheSystemsDictionariesCannotBeUninstalled) {
  const fs::path system = testsupport::TempDir() / "spellcheck-edit-system";
  fs::create_directories(system);
  // No settings file is written for French. The manager makes a checker from the pair of files in
  // the system folder and lists it ahead of those in the dictionary folder.
  WriteText(system / "fr_FR.dic", "1\nbonjour\n");
  WriteText(system / "fr_FR.aff", "SET UTF-8\n");
  TSpellcheckManager manager(folder, system);
  TSpellcheckEditModel model(manager);
  ASSERT_EQ(model.SpellcheckerNames().front(), LangManager().NameOf(1036));
  platform::TScriptedPrompts prompts;
  EXPECT_EQ(model.UninstallDisabledReason(),
            "This spellchecker uses the system's Hunspell dictionaries; it goes when they are uninstalled.");
  // The refusal comes before the confirmation, so no prompt is recorded and the system's files
  // stay untouched.
  EXPECT_FALSE(model.Uninstall());
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_TRUE(fs::exists(system / "fr_FR.dic"));
  // It still takes user dictionaries, kept in the dictionary folder.
  EXPECT_TRUE(model.AddEnabled());
}

TEST_F(SpellcheckEditModelTest, FilesThatCannotBeDeletedAreNamedAndTheCheckerGoesOnlyWithItsSettings) {
  // A folder where the patterns file should be: it cannot be deleted as a file.
  fs::remove(folder / "b-german.hyph");
  // The inner folder matters: std::filesystem::remove deletes an empty directory but fails on one
  // with contents.
  fs::create_directories(folder / "b-german.hyph" / "inside");
  TSpellcheckManager manager(folder, {});
  TSpellcheckEditModel model(manager);
  model.SelectSpellchecker(1);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  // The uninstall still counts as done, because the settings file itself could be deleted. The
  // leftover file is only reported, as the second prompt after the confirmation.
  EXPECT_TRUE(model.Uninstall());
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, "Cannot delete file \"" + (folder / "b-german.hyph").string() + "\".");
  EXPECT_FALSE(fs::exists(folder / "b-german.csc"));
  EXPECT_EQ(manager.Spellcheckers().size(), 2u);

  // Settings that cannot be deleted keep the checker, with every file of it.
  model.SelectSpellchecker(0);
  prompts.PushChoice("Yes");
  {
    // The lock lasts only for this block. Where the folder cannot be made unwritable the deletion
    // would succeed, so the test is skipped.
    testsupport::TUnwritableFile locked(folder);
    if (!locked.Usable()) GTEST_SKIP() << "the folder cannot be made unwritable here";
    EXPECT_FALSE(model.Uninstall());
  }
  ASSERT_GE(prompts.Asked().size(), 4u);
  // Prompts 0 and 1 belong to the first uninstall and 2 is the new confirmation, so 3 is the first
  // complaint. It names the settings file, and more may follow.
  EXPECT_EQ(prompts.Asked()[3].text, "Cannot delete file \"" + (folder / "a-swiss.csc").string() + "\".");
  EXPECT_EQ(manager.Spellcheckers().size(), 2u);
  EXPECT_TRUE(fs::exists(folder / "swiss-only.tlx"));
}

TEST_F(SpellcheckEditModelTest, RemoveKeepsTheFileAndAddBringsItBackFromTheDictionaryFolderOnly) {
  TSpellcheckManager manager(folder, {});
  TSpellcheckEditModel model(manager);
  model.SelectSpellchecker(1);
  model.SelectUserDictionary(0);
  // Removing only takes the dictionary off the checker's list; its file stays on disk, which is
  // what lets it be added again below.
  EXPECT_TRUE(model.RemoveUserDictionary());
  EXPECT_EQ(model.UserDictionaries(), std::vector<std::string>{"both-user.tlx"});
  EXPECT_TRUE(fs::exists(folder / "german-user.tlx"));

  const fs::path elsewhere = testsupport::TempDir() / "elsewhere.tlx";
  WriteText(elsewhere, "x\r\n");
  platform::TScriptedPrompts prompts;
  // One call to AddUserDictionary uses all three answers: a file outside the folder, OK to the
  // message refusing it, and then a file inside. The model asks again instead of giving up after
  // the wrong choice.
  prompts.Push(FileAnswer(elsewhere));
  prompts.PushChoice("OK");
  prompts.Push(FileAnswer(folder / "german-user.tlx"));
  EXPECT_TRUE(model.AddUserDictionary());
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[0].kind, platform::TPromptKind::OpenFile);
  EXPECT_EQ(prompts.Asked()[0].caption, "Add Dictionary");
  EXPECT_EQ(prompts.Asked()[0].value, folder.string());
  EXPECT_EQ(prompts.Asked()[1].text, "Spellchecker files should be stored under this folder:\n\n" + folder.string());
  EXPECT_EQ(prompts.Asked()[2].kind, platform::TPromptKind::OpenFile);
  // An added dictionary goes to the end and becomes the selected one, so german-user.tlx, once in
  // row 0, is now in row 1. The checker's own lexicons follow the same order.
  EXPECT_EQ(model.UserDictionaries(), (std::vector<std::string>{"both-user.tlx", "german-user.tlx"}));
  EXPECT_EQ(model.SelectedUserDictionary(), 1);
  EXPECT_NE(manager.Spellcheckers()[1]->EditableLexicon(1), nullptr);

  // Cancel ends; a file either list holds already is not listed twice.
  prompts.PushEscape();
  EXPECT_FALSE(model.AddUserDictionary());
  prompts.Push(FileAnswer(folder / "shared.tlx"));
  // shared.tlx is already one of this checker's main dictionaries. The call still returns true,
  // since the user did choose a file, but the list stays at two entries.
  EXPECT_TRUE(model.AddUserDictionary());
  EXPECT_EQ(model.UserDictionaries().size(), 2u);
}

TEST_F(SpellcheckEditModelTest, NewProposesAFreeNameAndCreatesTheFileEmpty) {
  // Takes the first name the model would propose, so that the proposal has to move on to number 2.
  WriteText(folder / "My Dictionary 1.tlx", "taken\r\n");
  TSpellcheckManager manager(folder, {});
  TSpellcheckEditModel model(manager);
  platform::TScriptedPrompts prompts;
  prompts.Push(FileAnswer(folder / "My Dictionary 2.tlx"));
  EXPECT_TRUE(model.NewUserDictionary());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].kind, platform::TPromptKind::SaveFile);
  EXPECT_EQ(prompts.Asked()[0].caption, "Create New User Dictionary");
  EXPECT_EQ(prompts.Asked()[0].value, (folder / "My Dictionary 2.tlx").string());
  EXPECT_EQ(fs::file_size(folder / "My Dictionary 2.tlx"), 0u);
  EXPECT_EQ(model.UserDictionaries(), (std::vector<std::string>{"both-user.tlx", "My Dictionary 2.tlx"}));
  EXPECT_EQ(model.SelectedUserDictionary(), 1);

  // A name without extension gets the user dictionaries' one; an existing file keeps its words.
  prompts.Push(FileAnswer(folder / "Names"));
  EXPECT_TRUE(model.NewUserDictionary());
  EXPECT_TRUE(fs::exists(folder / "Names.tlx"));
  prompts.Push(FileAnswer(folder / "My Dictionary 1.tlx"));
  EXPECT_TRUE(model.NewUserDictionary());
  // "taken" and its line end make 5 + 2 = 7 bytes, written in binary mode so that the size is the
  // same on every platform. Choosing an existing file lists it without emptying it.
  EXPECT_EQ(fs::file_size(folder / "My Dictionary 1.tlx"), 7u);
  // both-user.tlx, My Dictionary 2, Names and My Dictionary 1 make four.
  EXPECT_EQ(model.UserDictionaries().size(), 4u);
}

TEST_F(SpellcheckEditModelTest, ANewDictionaryThatCannotBeCreatedIsNamedAndNotListed) {
  TSpellcheckManager manager(folder, {});
  TSpellcheckEditModel model(manager);
  platform::TScriptedPrompts prompts;
  // The file dialog itself succeeds; it is creating the file in the locked folder that fails, so a
  // second prompt has to report it.
  prompts.Push(FileAnswer(folder / "Blocked.tlx"));
  {
    testsupport::TUnwritableFile locked(folder);
    if (!locked.Usable()) GTEST_SKIP() << "the folder cannot be made unwritable here";
    EXPECT_FALSE(model.NewUserDictionary());
  }
  ASSERT_EQ(prompts.Asked().size(), 2u);
  // rfind with position 0 matches only at the start, so the message may go on after the file name.
  EXPECT_EQ(prompts.Asked()[1].text.rfind("Cannot create file \"" + (folder / "Blocked.tlx").string() + "\".", 0), 0u)
      << prompts.Asked()[1].text;
  // The list still holds just the Swiss checker's own dictionary: a file is listed only once it
  // exists.
  EXPECT_EQ(model.UserDictionaries(), std::vector<std::string>{"both-user.tlx"});
}

}  // namespace
