/*
 * Covers work done around program start and exit: switching the user folder, creating and freeing
 * the drawing managers, and loading the language and keyboard lists. The folder tests share a
 * fixture that sets up a pending change from one folder to another, then call
 * HandleUserFolderChange and compare the disk, the global folder and the stored entries. The other
 * tests use globals or objects of their own, so state left by an earlier test has to be cleared or
 * avoided.
 */
#include "base/StartupManagers.h"

#include <fstream>
#include <gtest/gtest.h>

#include "base/ColorManager.h"
#include "base/CommandLine.h"
#include "base/FontManager.h"
#include "base/FormatDescription.h"
#include "base/PictureConversions.h"
#include "base/ServiceBitmap.h"
#include "base/StyleManager.h"
#include "platform/CodePage.h"
#include "base/Folders.h"
#include "base/FrequencyMemList.h"
#include "base/KeyboardLayouts.h"
#include "base/LangManager.h"
#include "base/IniFile.h"
#include "base/SysData.h"
#include "platform/KnownFolders.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each test starts with an existing, empty old folder and a request for a new one that does not
// exist yet. The paths are built from root, so root must stay the first member.
class UserFolderChange : public testing::Test {
 protected:
  fs::path root = testsupport::TempDir() / "userfolder";
  fs::path oldFolder = root / "old";
  fs::path newFolder = root / "new";

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(oldFolder);
    // Redirects the documents folder, so that the default user folder falls inside the test's own
    // tree.
    platform::SetKnownFolderPath(platform::TKnownFolder::Documents, root / "documents");
    InitCommandLine({});
    LoadSystemData(root / "qel.dat");
    // The two entries differ, and that difference is the pending request.
    SystemData().SetEntry(kSysDataUserFolder, oldFolder.string());
    SystemData().SetEntry(kSysDataRequestedUserFolder, newFolder.string());
  }
  // These are process-wide settings; left as they are, they would reach tests outside this
  // fixture.
  void TearDown() override {
    platform::SetKnownFolderPath(platform::TKnownFolder::Documents, {});
    UserFolder.clear();
    PortableMode = false;
    ResetProgramFolders();
  }
  // Reads the file again, so a check after it sees what was saved and not just what is in memory.
  void Reload() { LoadSystemData(root / "qel.dat"); }
};

}  // namespace

TEST_F(UserFolderChange, EmptyFolderSwitchesWithoutAsking) {
  platform::TScriptedPrompts prompts;
  // The old folder holds no files, so there is nothing to ask about and the switch goes straight
  // through.
  HandleUserFolderChange();
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_EQ(UserFolder, newFolder);
  Reload();
  EXPECT_EQ(SystemData().GetEntry(kSysDataUserFolder), newFolder.string());
  EXPECT_EQ(SystemData().GetEntry(kSysDataRequestedUserFolder), newFolder.string());
  // An empty path falls back to a subfolder of the documents folder; a given one comes back
  // unchanged.
  EXPECT_EQ(DefaultUserFolder(fs::path()), root / "documents/Corvanta");
  EXPECT_EQ(DefaultUserFolder(newFolder), newFolder);
}

TEST_F(UserFolderChange, IgnoreMoveAndCancel) {
  std::ofstream(oldFolder / "a.rtf") << "a";
  // Ignoring and cancelling both leave the file where it was; they differ in which folder is used
  // afterwards.
  const struct {
    const char* choice;
    fs::path folderAfter;
    bool copied;
    bool oldKept;
  } cases[] = {
      {"&Ignore the files", newFolder, false, true},
      {"&Move the files", newFolder, true, false},
      {"&Copy the files", newFolder, true, true},
      {"Cancel", oldFolder, false, true},
  };
  for (const auto& c : cases) {
    // Every pass rebuilds the starting state, since the one before may have moved the file, filled
    // the new folder or rewritten both entries.
    fs::remove_all(newFolder);
    std::ofstream(oldFolder / "a.rtf") << "a";
    SystemData().SetEntry(kSysDataUserFolder, oldFolder.string());
    SystemData().SetEntry(kSysDataRequestedUserFolder, newFolder.string());
    platform::TScriptedPrompts prompts;
    prompts.PushChoice(c.choice);
    HandleUserFolderChange();
    ASSERT_EQ(prompts.Asked().size(), 1u) << c.choice;
    EXPECT_EQ(prompts.Asked()[0].caption, "Changing User Folder");
    EXPECT_EQ(UserFolder, c.folderAfter) << c.choice;
    EXPECT_EQ(fs::exists(newFolder / "a.rtf"), c.copied) << c.choice;
    EXPECT_EQ(fs::exists(oldFolder / "a.rtf"), c.oldKept) << c.choice;
    // The request is carried out or dropped, never kept.
    EXPECT_EQ(SystemData().GetEntry(kSysDataRequestedUserFolder), c.folderAfter.string()) << c.choice;
  }
}

TEST_F(UserFolderChange, PortableModeAndUninstallDoNothing) {
  // Unlike a cancelled change, portable mode and -ui leave the request in place, so it still names
  // the new folder.
  PortableMode = true;
  HandleUserFolderChange();
  EXPECT_EQ(SystemData().GetEntry(kSysDataRequestedUserFolder), newFolder.string());
  PortableMode = false;
  InitCommandLine({"-ui"});
  HandleUserFolderChange();
  EXPECT_EQ(UserFolder, oldFolder);
  EXPECT_EQ(SystemData().GetEntry(kSysDataRequestedUserFolder), newFolder.string());
}

TEST(StartupManagers, DrawingManagersAreMadeTogetherAndFreedAtExit) {
  FreeDrawingManagers();  // whatever earlier tests made on first use
  // Each check tells whether its object is there at the moment, so the same table serves before
  // creation, after it and after freeing.
  const struct {
    const char* name;
    std::function<bool()> exists;
  } objects[] = {
      {"scratch buffer", [] { return ScratchBuffer().Length() == 1024; }},
      {"off-screen bitmap", ServiceBitmapExists},
      {"scratch bitmap", [] { return ScratchBitmap().Width() > 0; }},
      {"font manager", FontManagerExists},
      {"colour manager", ColorManagerExists},
      {"style manager", StyleManagerExists},
      {"shared glyphs", SharedGlyphsLoaded},
  };
  for (const auto& object : objects) EXPECT_FALSE(object.exists()) << object.name;
  CreateDrawingManagers();
  for (const auto& object : objects) EXPECT_TRUE(object.exists()) << object.name;
  EXPECT_FALSE(LayoutManager().Layouts().empty());
  EXPECT_EQ(DefaultTextEncoding, TextEncodingOfCodePage(platform::SystemAnsiCodePage()));
  // Format descriptions name fonts and colours while the managers exist.
  EXPECT_TRUE(GetFormatDescriptionServices().fontName);
  EXPECT_TRUE(GetFormatDescriptionServices().colorName);
  FreeDrawingManagers();
  for (const auto& object : objects) EXPECT_FALSE(object.exists()) << object.name;
  EXPECT_FALSE(GetFormatDescriptionServices().fontName);
  EXPECT_FALSE(GetFormatDescriptionServices().colorName);
  // Whatever asks for a manager later makes it again.
  EXPECT_GT(StyleManager().Styles().Count(), 0);
  EXPECT_TRUE(FontManagerExists());
}

TEST(StartupManagers, DefaultTextEncodingOfTheSystemCodePage) {
  const struct {
    // Code pages 1258 and 932 give 6, the same value as 1252.
    int codePage;
    int encoding;
  } cases[] = {{1250, 4}, {1251, 5}, {1252, 6}, {1257, 11}, {1258, 6}, {932, 6}};
  for (const auto& c : cases) EXPECT_EQ(TextEncodingOfCodePage(c.codePage), c.encoding) << c.codePage;
  RegisterFormClasses();
  EXPECT_TRUE(ProgramStarting);
}

TEST(Languages, NamesHistoryAndOptions) {
  EXPECT_EQ(GetLanguageName(1024), "<none>");
  EXPECT_EQ(GetLanguageName(kUnsetLanguage), "<none>");
  EXPECT_EQ(GetLanguageName(12345), "<Unknown language (ID: 12345)>");
  EXPECT_EQ(GetLanguageName(1031), "German (Germany)");
  EXPECT_EQ(GetLanguageName(1142), "Latin");
  const auto& names = LangManager().Names();
  EXPECT_GT(names.size(), 150u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](auto& a, auto& b) { return a.name < b.name; }));

  const fs::path file = testsupport::TempDir() / "lang.ini";
  // Count says 12 but nine entries follow, and the list holds eight, so 1060 is left out.
  std::ofstream(file) << "[LangHistory]\r\nCount=12\r\nA=1031\r\nB=1036\r\nC=1040\r\nD=1043\r\nE=1045\r\n"
                         "F=1049\r\nG=1053\r\nH=1055\r\nI=1060\r\n";
  TIniFile ini(file, TIniFileMode::Read);
  TLangManager manager(ini);
  EXPECT_EQ(manager.Recent(), (std::vector<int>{1031, 1036, 1040, 1043, 1045, 1049, 1053, 1055}));
  manager.AddRecentLanguage(2057);  // a ninth drops the oldest
  // 2057 pushes out 1055, the last of the eight, which leaves 1053 at the end.
  EXPECT_EQ(manager.Recent().front(), 2057);
  EXPECT_EQ(manager.Recent().back(), 1053);
  manager.AddRecentLanguage(1040);  // moves to the front
  EXPECT_EQ(manager.Recent()[0], 1040);
  EXPECT_EQ(manager.Recent().size(), 8u);
  manager.AddRecentLanguage(1031);
  manager.AddRecentLanguage(1024);  // only removes
  // Adding 1024 puts nothing in the list, so 1031 from the call before is still in front.
  EXPECT_EQ(manager.Recent()[0], 1031);

  std::vector<TLanguageEntry> list;
  manager.FillLanguageList(list, false, 1024);
  EXPECT_EQ(list[0].id, 1031);
  EXPECT_EQ(list.back().name, "<none>");
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& e) { return e.id == 1024; }), 1);
  manager.FillLanguageList(list, true, 1024);
  EXPECT_EQ(list[manager.Recent().size()].id, 1024);
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& e) { return e.id == 1024; }), 1);

  const fs::path saved = testsupport::TempDir() / "saved.ini";
  {
    // The inner block destroys the writer before the same file is opened for reading.
    TIniFile out(saved, TIniFileMode::Write);
    manager.SaveHistory(out);
  }
  TIniFile in(saved, TIniFileMode::Read);
  EXPECT_EQ(TLangManager(in).Recent(), manager.Recent());

  EXPECT_EQ(TLangManager::FindLanguageOptions(12), 0);
  EXPECT_EQ(TLangManager::FindLanguageOptions(10), 1);
  EXPECT_EQ(TLangManager::FindLanguageOptions(9), -1);
}

TEST(Languages, FrequencyListKeepsTheEarlierBestOnTies) {
  TFrequencyMemList list(2);
  const uint8_t a[] = {1, 2};
  const uint8_t b[] = {3, 4};
  // Counts add up per key: a has 2, then b leads with 3, then a leads with 4. The last add brings
  // b to 4 as well, but a tie does not displace the current best.
  list.Add(a, 2);
  list.Add(b, 3);
  EXPECT_EQ(list.BestIndex(), 1);
  list.Add(a, 2);
  EXPECT_EQ(list.BestIndex(), 0);
  EXPECT_EQ(list.MaxCount(), 4u);
  list.Add(b, 1);
  EXPECT_EQ(list.BestIndex(), 0);
  EXPECT_EQ(list.IndexOf(b), 1);
  const uint8_t c[] = {5, 6};
  EXPECT_EQ(list.IndexOf(c), -1);
}

TEST(KeyboardLayouts, TranslateBetweenLayouts) {
  // Must be set before Refresh, which takes the layouts and their order from it.
  setenv("XKB_DEFAULT_LAYOUT", "us,de,ru", 1);
  TLayoutManager manager;
  EXPECT_EQ(manager.Refresh(), 0);
  ASSERT_EQ(manager.Layouts().size(), 3u);
  const auto us = manager.Layouts()[0];
  const auto de = manager.Layouts()[1];
  const auto ru = manager.Layouts()[2];
  EXPECT_EQ(KeyboardLayoutLanguageId(de), 1031);
  EXPECT_EQ(manager.IndexOfLanguage(1049), 2);
  // No layout here has language 1036, so the lookup falls back to the current one.
  EXPECT_EQ(manager.IndexOfLanguage(1036), manager.CurrentIndex);
  // A character is traced to the key that types it in the first layout, then to what that key
  // types in the second. The key for y in us types z in de, and case is kept. A character without
  // a key in the first layout comes back unchanged.
  const struct {
    char16_t ch;
    TKeyboardLayoutHandle from, to;
    char16_t expected;
  } cases[] = {
      {u'y', us, de, u'z'},      {u'Y', us, de, u'Z'},  {u'f', us, ru, u'\u0430'},
      {u'\u0430', ru, us, u'f'}, {u'z', de, us, u'y'},  {u'\u20AC', us, de, u'\u20AC'},  // no key types it in us
      {u'1', us, de, u'1'},
  };
  for (const auto& c : cases) EXPECT_EQ(manager.TranslateChar(c.ch, c.from, c.to), c.expected) << int(c.ch);
  // The environment belongs to the whole test process, so the variable is removed for later tests.
  unsetenv("XKB_DEFAULT_LAYOUT");
}
