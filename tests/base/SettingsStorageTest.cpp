/*
 * Tests the settings stores: the null store that keeps nothing, the ini file and the registry.
 * Most tests write a file or hive into the temporary folder, open it through a store and check how
 * missing, malformed or out-of-range values are read. Others compare the written bytes exactly.
 * The last test checks which store OpenStorage picks. A section has to be opened before its values
 * are used, and two program-wide version numbers decide how older layouts are read.
 */
#include "base/SettingsStorage.h"

#include <fstream>
#include <typeinfo>
#include <gtest/gtest.h>

#include "base/Folders.h"
#include "base/IniFile.h"
#include "base/OpenStorage.h"
#include "base/RegistryEx.h"
#include "platform/KnownFolders.h"
#include "platform/RegistryFile.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
  const auto path = testsupport::TempDir() / name;
  // Binary mode keeps line ends and high bytes as given, which the ini tests depend on.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Restores the program-wide settings versions after each test.
class Settings : public testing::Test {
 protected:
  // Several tests set these versions to old values, and a leftover would change how the next test
  // reads its file.
  void TearDown() override {
    SettingsVersion = kCurrentSettingsVersion;
    StoredLastRunVer = 0;
  }
};

}  // namespace

TEST_F(Settings, NullStoreHasNothingAndKeepsNothing) {
  // The base class itself serves as the null store: writes vanish, sections do not exist and reads
  // return the default.
  TSettingsStorage store;
  store.OpenSection("General");
  store.WriteInteger("A", 1);
  EXPECT_FALSE(store.SectionExists("General"));
  // The default -1 lies outside 0 to 10 and is returned as it is; limits apply to stored values.
  EXPECT_EQ(store.ReadIntegerInRange("A", 0, 10, -1), -1);
  EXPECT_EQ(store.ReadString("A", "d"), "d");
  EXPECT_TRUE(store.ReadBool("A", true));
}

TEST_F(Settings, IniReadsFollowTheEdgeRules) {
  // The text mixes line ends (CR LF, LF, LF CR and a lone CR) and includes lines that are no valid
  // entry.
  const auto path = WriteFile("edges.ini",
                              "junk before any section\r\n"
                              "[General]\r\n"
                              "Big=25\r\nFive=5\r\nMinus=-1\r\nWord=abc\r\nTrue=true\r\nOneX=1x\r\n"
                              "no equals sign\r\n=empty name\r\nab\r\n"
                              "[ab\n"
                              "InA=1\n\r"
                              "[general]\r"
                              "Lower=1\r\n"
                              "[General]\n"
                              "Merged=7\0after the end=1");
  TIniFile ini(path, TIniFileMode::Read);
  ini.OpenSection("General");
  // A stored value outside the range is moved to the nearest limit, not replaced by the default:
  // 25 becomes 10.
  EXPECT_EQ(ini.ReadIntegerInRange("Big", 0, 10, 5), 10);
  EXPECT_EQ(ini.ReadIntegerInRange("Five", 0, 10, 5), 5);
  EXPECT_EQ(ini.ReadIntegerInRange("Minus", 0, 10, -1), -1);  // equal to the default: kept
  // The same stored -1 is below the range here and differs from the default 3, so it becomes 0.
  EXPECT_EQ(ini.ReadIntegerInRange("Minus", 0, 10, 3), 0);
  // A text that is no number gives the default.
  EXPECT_EQ(ini.ReadIntegerInRange("Word", 0, 10, 4), 4);
  // The default does not help a stored word: "true" reads as false, while "1x" reads as true by
  // its leading digit.
  EXPECT_FALSE(ini.ReadBool("True", true));
  EXPECT_TRUE(ini.ReadBool("OneX", false));
  EXPECT_EQ(ini.ReadString("", "d"), "empty name");
  // A line without an equals sign makes no entry, so the default is returned.
  EXPECT_EQ(ini.ReadString("no equals sign", "d"), "d");
  EXPECT_EQ(ini.ReadIntegerOrZero("Merged"), 7);  // two sections of one name merge
  EXPECT_FALSE(ini.SectionExists("after the end"));
  EXPECT_TRUE(ini.SectionExists("a"));  // "[ab" loses its last character
  ini.OpenSection("a");
  EXPECT_EQ(ini.ReadIntegerOrZero("InA"), 1);
  ini.OpenSection("general");  // names are case-sensitive
  EXPECT_EQ(ini.ReadIntegerOrZero("Lower"), 1);
  // "Big" belongs to "General" and is not found under "general".
  EXPECT_EQ(ini.ReadIntegerOrZero("Big"), 0);
  ini.OpenSection("Missing");
  EXPECT_EQ(ini.ReadString("Big", "none"), "none");
}

TEST_F(Settings, IniWriterDropsEmptySectionsAndMarksHighBytes) {
  const auto ascii = testsupport::TempDir() / "ascii.ini";
  {
    // The writer has to be destroyed before the file is read, as no explicit Save is called here.
    TIniFile ini(ascii, TIniFileMode::Write);
    ini.OpenSection("Empty");
    ini.OpenSection("General");
    ini.WriteInteger("LastRunVer", kCurrentSettingsVersion);
    ini.WriteBool("On", true);
    ini.OpenSection("Other");
    ini.WriteString("Name", "x");
  }
  // Sections are separated by a blank line, and the last line of the file has no line end.
  EXPECT_EQ(ReadFile(ascii), "[General]\r\nLastRunVer=40400000\r\nOn=1\r\n\r\n[Other]\r\nName=x");

  const auto utf8 = testsupport::TempDir() / "utf8.ini";
  {
    TIniFile ini(utf8, TIniFileMode::Write);
    ini.OpenSection("General");
    ini.WriteWideString("Name", u"Grüße");
    ASSERT_TRUE(ini.Save());
  }
  // Text beyond ASCII makes the writer put a UTF-8 byte-order mark first. The literal is split
  // before "e" because the hex escape would otherwise take that letter as another digit.
  EXPECT_EQ(ReadFile(utf8), "\xEF\xBB\xBF[General]\r\nName=Gr\xC3\xBC\xC3\x9F" "e");
  TIniFile back(utf8, TIniFileMode::Read);
  back.OpenSection("General");
  EXPECT_EQ(back.ReadWideStringOrEmpty("Name"), u"Grüße");
}

TEST_F(Settings, FailedWriteKeepsWhatIsThereAndReportsOnce) {
  // A folder in the settings file's place cannot be replaced by a file.
  const auto path = testsupport::TempDir() / "blocked.ini";
  std::filesystem::create_directories(path);
  std::ofstream(path / "kept") << "kept";
  platform::TScriptedPrompts prompts;
  // Two separate stores fail on the same path. That a single prompt results shows that the report
  // is remembered beyond the life of one store.
  for (int i = 0; i < 2; ++i) {
    TIniFile ini(path, TIniFileMode::Write);
    ini.OpenSection("General");
    ini.WriteInteger("New", 1);
    EXPECT_FALSE(ini.Save());
  }
  // The failed write must leave the folder and its contents as they were.
  EXPECT_EQ(ReadFile(path / "kept"), "kept");
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::TempDir())) {
    EXPECT_EQ(entry.path().filename().string().find("blocked.ini.~tmp"), std::string::npos);  // no leftovers
  }
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Error writing file"), std::string::npos);
}

TEST_F(Settings, BinaryValuesAreLowerCaseHex) {
  const auto path = testsupport::TempDir() / "hex.ini";
  {
    TIniFile ini(path, TIniFileMode::Write);
    ini.OpenSection("S");
    const uint8_t bytes[] = {0x0A, 0xFF};
    ini.WriteBinary("B", bytes, 2);
    ini.WriteString("Upper", "0AFF");
    ini.WriteString("Six", "0aff01");
  }
  EXPECT_NE(ReadFile(path).find("B=0aff"), std::string::npos);
  TIniFile ini(path, TIniFileMode::Read);
  ini.OpenSection("S");
  const uint8_t def[] = {1, 2};
  uint8_t out[2] = {};
  // Upper-case digits are accepted in reading although the writer uses lower case.
  ini.ReadBinaryFixed("Upper", out, def, 2);
  EXPECT_EQ(out[0], 0x0A);
  EXPECT_EQ(out[1], 0xFF);
  // Six digits make three bytes where two are wanted. The whole value is then refused and both
  // defaults are used, rather than the first two bytes.
  ini.ReadBinaryFixed("Six", out, def, 2);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  // ReadBinary runs here with the stored version set to the current one.
  StoredLastRunVer = kCurrentSettingsVersion;
  EXPECT_EQ(ini.ReadBinary("B"), (std::vector<uint8_t>{0x0A, 0xFF}));
  EXPECT_TRUE(ini.ReadBinary("Missing").empty());
}

TEST_F(Settings, PackedBytesTakeTheDefaultsBytesWhenOutOfRange) {
  const auto path = WriteFile("packed.ini", "[S]\r\nP=197121\r\nQ=16908799\r\n");  // 01 02 03 00 and FF 01 02 01
  TIniFile ini(path, TIniFileMode::Read);
  ini.OpenSection("S");
  uint8_t a = 0, b = 0, c = 0;
  // The bytes are packed low byte first: 197121 is 0x030201, which gives 1, 2 and 3.
  ini.ReadPackedBytes("P", {&a, &b, &c}, 0, 0x7F7F7F7F, 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  // Limits and defaults are packed in the same way, and each byte is judged by itself. The first
  // is replaced by the 09 of the default, while the second is within range and does not take the
  // 05.
  ini.ReadPackedBytes("Q", {&a, &b}, 0x00000000, 0x7F7F7F7F, 0x00000509);
  EXPECT_EQ(a, 9);  // FF above 7F
  EXPECT_EQ(b, 1);
  TIniFile writer(testsupport::TempDir() / "packed-out.ini", TIniFileMode::Write);
  writer.OpenSection("S");
  writer.WritePackedBytes("P", {1, 2, 3}, 0);
  // 9 and 5 pack to 0x0509, which equals the default, so nothing is written.
  writer.WritePackedBytes("Same", {9, 5}, 0x0509);
  EXPECT_EQ(writer.OutputText(), "[S]\r\nP=197121\r\n");
}

TEST_F(Settings, OldLayoutsReadLongValuesAndAnsiTexts) {
  // The high bytes are single-byte ANSI letters, and the long value is split into numbered pieces
  // in a section of its own.
  const auto path = WriteFile("old.ini", "[General]\r\nName=Gr\xFC\xDF" "e\r\n[Long]\r\nCount=2\r\n0=ab\r\n1=cd\r\n");
  TIniFile ini(path, TIniFileMode::Read, TIniFileBytes::AsStored);
  // Up to this version a long value is a section whose pieces are joined: "ab" and "cd" give
  // "abcd".
  StoredLastRunVer = 40200003;
  ini.OpenSection("General");
  EXPECT_EQ(ini.ReadLongString("Long", "def"), "abcd");
  EXPECT_EQ(ini.ReadLongString("Missing", "def"), "def");
  // From this version on a long value is an ordinary entry of the open section, so "0" is looked
  // up in "Long" and gives one piece.
  StoredLastRunVer = 40200004;
  ini.OpenSection("Long");
  EXPECT_EQ(ini.ReadLongString("0", "def"), "ab");

  ini.OpenSection("General");
  SettingsVersion = 40199999;  // up to here texts were ANSI
  EXPECT_EQ(ini.ReadWideStringOrEmpty("Name"), u"Grüße");
  SettingsVersion = 40200000;
  // Read as UTF-8, the bytes FC and DF are invalid, and each becomes a replacement character.
  EXPECT_EQ(ini.ReadWideStringOrEmpty("Name"), u"Gr\uFFFD\uFFFDe");
  EXPECT_EQ(ini.ReadWideString("Missing", u"d"), u"d");

  // Without the old-file flag, bytes without a byte-order mark are taken as ANSI.
  TIniFile converted(path, TIniFileMode::Read);
  converted.OpenSection("General");
  EXPECT_EQ(converted.ReadString("Name", ""), "Gr\xC3\xBC\xC3\x9F" "e");
}

TEST_F(Settings, VersionComesFromGeneralOrInternal) {
  // A version of 0 in "General" counts as none, so the one in "Internal" is used.
  const auto path = WriteFile("version.ini", "[General]\r\nLastRunVer=0\r\n[Internal]\r\nLastRunVer=40200004\r\n");
  TIniFile ini(path, TIniFileMode::Read);
  LoadSettingsVersion(ini);
  EXPECT_EQ(StoredLastRunVer, 40200004);
  EXPECT_EQ(SettingsVersion, 40200004);
  TSettingsStorage none;
  LoadSettingsVersion(none);
  // A store without a version leaves the stored number at 0, while the working version becomes the
  // current one, so that new layouts apply.
  EXPECT_EQ(StoredLastRunVer, 0);
  EXPECT_EQ(SettingsVersion, kCurrentSettingsVersion);
}

TEST_F(Settings, RegistryStoreClampsEveryValue) {
  // Points the user hive at a file in the temporary folder, so the test does not touch the user's
  // own settings. The last line of the test undoes this.
  platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, testsupport::TempDir() / "clamp.reg");
  {
    // The hive is saved and closed before the store under test opens it.
    platform::TRegistryFile hive(platform::TRegistryHive::CurrentUser);
    hive.WriteDWord("Software\\Corvanta Word Zozavadiz\\Edit", "Minus", 0xFFFFFFFFu);
    hive.WriteDWord("Software\\Corvanta Word Zozavadiz\\Edit", "Big", 25);
    hive.WriteString("Software\\Corvanta Word Zozavadiz\\Edit", "Empty", "");
    ASSERT_TRUE(hive.Save());
  }
  TRegistryEx store;
  store.Path = kSettingsRootPath;
  EXPECT_TRUE(store.SectionExists("Edit"));
  store.OpenSection("Edit");
  // The stored double word reads as -1. Unlike the ini file, the registry store limits it to 0
  // even though it equals the default.
  EXPECT_EQ(store.ReadIntegerInRange("Minus", 0, 10, -1), 0);
  EXPECT_EQ(store.ReadIntegerInRange("Big", 0, 10, 5), 10);
  // A missing value still returns the default, without limiting it to the range.
  EXPECT_EQ(store.ReadIntegerInRange("Missing", 0, 10, -1), -1);
  EXPECT_EQ(store.ReadString("Empty", "d"), "");
  EXPECT_TRUE(store.ReadBool("Big", false));
  platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, {});
}

// The dynamic type of a store, taken from a reference so that typeid evaluates nothing itself.
const std::type_info& KindOf(const TSettingsStorage& storage) { return typeid(storage); }

TEST_F(Settings, OpenStorageChoosesTheStore) {
  const auto userFolder = testsupport::TempDir() / "open-storage" / "user";
  std::filesystem::create_directories(userFolder);
  UserFolder = userFolder;
  PortableMode = false;
  // Program folders are worked out anew after the portable mode or the user folder has been
  // changed.
  ResetProgramFolders();
  platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, testsupport::TempDir() / "open-storage" / "u.reg");
  platform::TScriptedPrompts prompts;

  // One choice object is reused below, so each step changes just the condition that it tests.
  TStorageChoice choice;
  choice.nullStore = true;
  EXPECT_EQ(KindOf(*OpenStorage(choice)), typeid(TSettingsStorage));
  choice.nullStore = false;

  // No file and no old settings: the null store; old settings with "Edit": the registry.
  EXPECT_EQ(KindOf(*OpenStorage(choice)), typeid(TSettingsStorage));
  {
    platform::TRegistryFile hive(platform::TRegistryHive::CurrentUser);
    hive.WriteDWord("Software\\Corvanta Word Zozavadiz\\Edit", "X", 1);
    ASSERT_TRUE(hive.Save());
  }
  auto registry = OpenStorage(choice);
  EXPECT_EQ(KindOf(*registry), typeid(TRegistryEx));
  EXPECT_EQ(registry->Path, kSettingsRootPath);
  // In portable mode the old registry settings are passed over, although they are still in the
  // hive.
  PortableMode = true;
  ResetProgramFolders();
  UserFolder.clear();
  EXPECT_EQ(KindOf(*OpenStorage(choice)), typeid(TSettingsStorage));
  PortableMode = false;
  UserFolder = userFolder;
  ResetProgramFolders();

  // The settings file of the user folder, with the old root path when it came from the registry.
  std::ofstream(userFolder / "Corvanta.ini") << "[\\Software\\Corvanta Word Zozavadiz\\Internal]\r\nA=1\r\n";
  // The registry still holds "Edit", so this also shows that an existing settings file comes
  // first.
  auto ini = OpenStorage(choice);
  EXPECT_EQ(KindOf(*ini), typeid(TIniFile));
  // The root path comes from the section name in the file, which begins with it.
  EXPECT_EQ(ini->Path, kSettingsRootPath);

  // A named file that does not exist is an error and gives the defaults.
  choice.settingsFile = testsupport::TempDir() / "absent.ini";
  EXPECT_EQ(KindOf(*OpenStorage(choice)), typeid(TSettingsStorage));
  // This is the first prompt of the whole test: the earlier fallbacks to the null store happened
  // without a message.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Cannot open file"), std::string::npos);
  choice.settingsFile = userFolder / "Corvanta.ini";
  auto named = OpenStorage(choice);
  EXPECT_EQ(KindOf(*named), typeid(TIniFile));

  UserFolder.clear();
  ResetProgramFolders();
  platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, {});
}
