/*
 * Checks that a registry hive kept in a text file gives back what was written and passes over
 * lines it cannot parse. SetRegistryHivePath comes first, so that the TRegistryFile made next
 * works on a file in the temporary folder.
 */
#include "platform/RegistryFile.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace platform;

TEST(RegistryFile, ValuesSurviveSaveAndLoadWithNamesWithoutCase) {
  SetRegistryHivePath(TRegistryHive::CurrentUser, testsupport::TempDir() / "reg" / "user.reg");
  {
    TRegistryFile hive(TRegistryHive::CurrentUser);
    EXPECT_FALSE(hive.KeyExists("Software\\Corvanta Word Zozavadiz\\Edit"));
    // The outer backslashes are not part of the key: the value is found below without them.
    hive.WriteDWord("\\Software\\Corvanta Word Zozavadiz\\Edit\\", "Flags", 0x80000001u);
    hive.WriteString("Software\\Corvanta Word Zozavadiz\\General", "Name", "quote \" back \\ line\nend");
    hive.WriteString("AppEvents\\Sounds", "", "beep.wav");
    ASSERT_TRUE(hive.Save());
  }
  // A second object has just the saved file to go by, so the quotes, backslashes and line break
  // must survive being written as text.
  TRegistryFile hive(TRegistryHive::CurrentUser);
  EXPECT_TRUE(hive.KeyExists("software\\CORVANTA word zozavadiz"));  // parents exist too
  const auto flags = hive.ReadValue("Software\\Corvanta Word Zozavadiz\\edit", "FLAGS");
  ASSERT_TRUE(flags);
  EXPECT_EQ(flags->type, TRegValueType::DWord);
  EXPECT_EQ(flags->dword, 0x80000001u);
  EXPECT_EQ(hive.ReadValue("Software\\Corvanta Word Zozavadiz\\General", "Name")->text, "quote \" back \\ line\nend");
  EXPECT_EQ(hive.ReadValue("AppEvents\\Sounds", "")->text, "beep.wav");
  EXPECT_FALSE(hive.ReadValue("AppEvents\\Sounds", "other"));

  // Deleting a key takes its subkeys along and leaves other branches.
  hive.DeleteKey("software\\corvanta word zozavadiz");
  EXPECT_FALSE(hive.KeyExists("Software\\Corvanta Word Zozavadiz\\Edit"));
  EXPECT_TRUE(hive.KeyExists("AppEvents"));
  SetRegistryHivePath(TRegistryHive::CurrentUser, {});
}

TEST(RegistryFile, DamagedLinesAreSkipped) {
  const auto path = testsupport::TempDir() / "damaged.reg";
  SetRegistryHivePath(TRegistryHive::LocalMachine, path);
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    // The bad lines are a value before any key, a key without its closing bracket, a string
    // without its closing quote and a bare word.
    std::fputs("\"orphan\"=\"x\"\n[Key\n[Key2]\n\"unterminated=\"x\n\"ok\"=dword:0000000a\nnonsense\n\"s\"=\"t\"\n", f);
    std::fclose(f);
  }
  TRegistryFile hive(TRegistryHive::LocalMachine);
  EXPECT_EQ(hive.ReadValue("Key2", "ok")->dword, 10u);
  EXPECT_EQ(hive.ReadValue("Key2", "s")->text, "t");
  EXPECT_FALSE(hive.ReadValue("Key2", "unterminated"));
  SetRegistryHivePath(TRegistryHive::LocalMachine, {});
}
