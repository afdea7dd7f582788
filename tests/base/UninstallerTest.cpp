/*
 * Runs the uninstaller and the file-type registration against a made-up installation below a
 * temporary root. The fixture redirects the system folders and both registry hives there, a test
 * then writes files and an install log, sets the program path and calls the code under test, with
 * scripted prompts standing in for the user. What is left on disk, in the registry files and in
 * the recorded prompts is then compared. The folder overrides, the program path and the portable
 * flag are global, so SetUp and TearDown must bracket every test.
 */
#include "base/Uninstaller.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

#include "base/FileAssociations.h"
#include "base/Folders.h"
#include "base/InstallLog.h"
#include "platform/DesktopRegistration.h"
#include "platform/KnownFolders.h"
#include "platform/RegistryFile.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using platform::TKnownFolder;

namespace {

// An installation below a test root with injected system folders and registry files.
class Installation : public testing::Test {
 protected:
  fs::path root = testsupport::TempDir() / "install";
  fs::path program = root / "Program";

  void SetUp() override {
    // Files left by an earlier test or run would upset the existence checks, so the root is wiped
    // before anything points to it.
    fs::remove_all(root);
    platform::SetKnownFolderPath(TKnownFolder::CommonAppData, root / "common");
    platform::SetKnownFolderPath(TKnownFolder::UserAppData, root / "appdata");
    platform::SetKnownFolderPath(TKnownFolder::Documents, root / "documents");
    platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, root / "user.reg");
    platform::SetRegistryHivePath(platform::TRegistryHive::LocalMachine, root / "machine.reg");
    // A global that may still hold the folder of an earlier test.
    UserFolder.clear();
  }
  // The overrides outlive the fixture object, so empty paths take them back, and the program path
  // is moved out of the test root for whichever test runs next.
  void TearDown() override {
    for (auto kind : {TKnownFolder::CommonAppData, TKnownFolder::UserAppData, TKnownFolder::Documents}) {
      platform::SetKnownFolderPath(kind, {});
    }
    platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, {});
    platform::SetRegistryHivePath(platform::TRegistryHive::LocalMachine, {});
    SetProgramPath("/usr/bin/qel");
  }
  // Creates missing parent folders and replaces an existing file. The temporary stream is closed
  // at the end of the statement, so the file is complete when the helper returns.
  void Write(const fs::path& path, const char* text = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
};

}  // namespace

TEST_F(Installation, InstallLogReadsBothEncodingsAndSkipsOtherLines) {
  const fs::path log = root / "Install.log";
  fs::create_directories(root);
  // The folder has to exist already, but the log does not: the first append creates it.
  ASSERT_TRUE(AppendInstallLog(log, {TInstallLogKind::MadeDir, program}));
  ASSERT_TRUE(AppendInstallLog(log, {TInstallLogKind::FileCopy, program / "Größe.dic"}));
  // Neither line may become an entry: the first has no known kind and the second names no path.
  // That keeps the count below at two.
  std::ofstream(log, std::ios::app) << "Something else\r\nFile Copy: \r\n";
  const auto entries = ReadInstallLog(log);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].kind, TInstallLogKind::MadeDir);
  EXPECT_EQ((*entries)[1].path, program / "Größe.dic");

  // F6 and DF are the Latin-1 bytes for the two non-ASCII letters and do not form valid UTF-8
  // here, so the reader must fall back to the single-byte encoding. The literal is split because
  // the e after \xDF would otherwise be read as another hex digit.
  std::ofstream(root / "ansi.log", std::ios::binary) << "File Copy: /x/Gr\xF6\xDF" "e.dic\n";
  const auto ansi = ReadInstallLog(root / "ansi.log");
  ASSERT_TRUE(ansi && ansi->size() == 1);
  EXPECT_EQ((*ansi)[0].path, fs::path("/x/Größe.dic"));
  // A log that cannot be opened gives no value at all, which callers can tell from a log without
  // entries.
  EXPECT_FALSE(ReadInstallLog(root / "missing.log").has_value());
}

TEST_F(Installation, UninstallRemovesOnlyWhatTheLogNamesInsideItsFolders) {
  Write(program / "qel", "program");
  // Comes before the GetProgramFolder calls below and decides the portable flag. With no settings
  // file beside the program, the flag stays off and the user and common folders lie apart from the
  // program.
  SetProgramPath(program / "qel");
  ASSERT_FALSE(PortableMode);
  Write(program / "data/a.dic");
  Write(program / "data/mine.txt", "written later by the user");
  fs::create_directories(program / "empty");
  Write(root / "outside.txt");
  Write(root / "victim/x.txt", "not ours");
  // A path through this link begins with the program folder but ends outside it, so comparing path
  // prefixes alone would let the uninstaller delete a foreign file.
  fs::create_directory_symlink(root / "victim", program / "link");
  // Not in the log, yet expected to go: the common data folder is removed as a whole.
  Write(GetProgramFolder(TProgramFolderKind::CommonData) / "shared.dat");
  const fs::path userFolder = GetProgramFolder(TProgramFolderKind::User);
  Write(userFolder / "letter.rtf");
  {
    // The block ends this object before the uninstaller works on the same hive file. The checks
    // further down open a new one, so they see what was really saved.
    platform::TRegistryFile user(platform::TRegistryHive::CurrentUser);
    user.WriteString("Software\\Corvanta Word Zozavadiz\\Edit", "A", "1");
    user.WriteString("Software\\Other", "B", "2");
    ASSERT_TRUE(user.Save());
  }
  const fs::path log = program / kInstallLogName;
  // Mixes paths that must go (qel, a.dic, the empty folder) with ones that must stay: a file
  // outside the folders, one reached through the link, and the user's own folder with a letter in
  // it.
  for (const TInstallLogEntry& entry : std::initializer_list<TInstallLogEntry>{
           {TInstallLogKind::MadeDir, program},
           {TInstallLogKind::FileCopy, program / "qel"},
           {TInstallLogKind::MadeDir, program / "data"},
           {TInstallLogKind::FileCopy, program / "data/a.dic"},
           {TInstallLogKind::MadeDir, program / "empty"},
           {TInstallLogKind::FileCopy, root / "outside.txt"},
           {TInstallLogKind::FileCopy, program / "link/x.txt"},
           {TInstallLogKind::MadeDir, userFolder}}) {
    ASSERT_TRUE(AppendInstallLog(log, entry));
  }

  platform::TScriptedPrompts prompts;
  // One answer is enough although two prompts appear; the second is the closing report.
  prompts.PushChoice("Yes");
  UninstallProgram();
  EXPECT_FALSE(fs::exists(program / "qel"));
  EXPECT_FALSE(fs::exists(program / "data/a.dic"));
  EXPECT_TRUE(fs::exists(program / "data/mine.txt"));  // the folder with later files stays
  EXPECT_FALSE(fs::exists(program / "empty"));
  // The log goes too, although no entry names it.
  EXPECT_FALSE(fs::exists(log));
  EXPECT_TRUE(fs::exists(root / "outside.txt"));
  EXPECT_TRUE(fs::exists(root / "victim/x.txt"));
  EXPECT_FALSE(fs::exists(root / "common/Corvanta"));
  EXPECT_TRUE(fs::exists(userFolder / "letter.rtf"));
  platform::TRegistryFile user(platform::TRegistryHive::CurrentUser);
  // Only the Edit subkey was written, but the whole branch above it must be gone, while the
  // neighbouring key survives.
  EXPECT_FALSE(user.KeyExists("Software\\Corvanta Word Zozavadiz"));
  EXPECT_TRUE(user.KeyExists("Software\\Other"));

  // Stops here on a wrong count, since the next line reads the second prompt.
  ASSERT_EQ(prompts.Asked().size(), 2u);
  std::string final = prompts.Asked()[1].text;
  std::replace(final.begin(), final.end(), '\n', '\r');  // the dialog breaks lines with line feeds
  // Searching backwards from position 0 can only match at the very start, so this checks the
  // beginning of the message.
  EXPECT_EQ(final.rfind("Uninstallation complete.\rYou might need to remove the following folder manually:\r\r" +
                            userFolder.string(), 0), 0u) << final << " / " << userFolder;
  // Logged paths that the uninstaller refused to touch are named in the report, so the user can
  // deal with them.
  EXPECT_NE(final.find((root / "outside.txt").string()), std::string::npos);
  EXPECT_NE(final.find((program / "link/x.txt").string()), std::string::npos);
}

TEST_F(Installation, PortableUninstallKeepsTheUserFilesAndRefusalsStop) {
  Write(program / "qel", "program");
  // Must exist before SetProgramPath runs, because its presence beside the program is what turns
  // portable mode on.
  Write(program / kSettingsFileName, "");
  Write(program / "letter.rtf");
  SetProgramPath(program / "qel");
  ASSERT_TRUE(PortableMode);
  ASSERT_TRUE(AppendInstallLog(program / kInstallLogName, {TInstallLogKind::FileCopy, program / "qel"}));

  {
    // The block retires this script, with its refusal, before the next one is set up.
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("No");
    UninstallProgram();
    EXPECT_TRUE(fs::exists(program / "qel"));
  }
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  UninstallProgram();
  EXPECT_FALSE(fs::exists(program / "qel"));
  // The common data folder is the program folder, which holds the user's files: it stays.
  EXPECT_TRUE(fs::exists(program / "letter.rtf"));

  // Makes sure the last run finds no log; removing a file that is already gone is not an error.
  fs::remove(program / kInstallLogName);
  // Set up while the earlier script still exists. The two prompts counted below show that the
  // newest script receives them.
  platform::TScriptedPrompts missing;
  missing.PushChoice("Yes");
  UninstallProgram();
  ASSERT_EQ(missing.Asked().size(), 2u);
  EXPECT_EQ(missing.Asked()[1].text.rfind("Cannot open install log file (\"", 0), 0u);
}

TEST_F(Installation, RegistrationOffersTheProgramWithoutTakingDefaults) {
  Write(program / "qel", "program");
  // The given path has a part with a space that ".." cancels. The Exec lines expected below carry
  // the stored path without quotes.
  SetProgramPath(program / "My Programs/../qel");
  RegisterFileAssociations();
  platform::TRegistryFile user(platform::TRegistryHive::CurrentUser);
  const std::string exe = ProgramPath.string();
  const struct {
    const char* key;
    std::string value;
  } values[] = {
      {"Software\\Classes\\Corvanta.Document", "Corvanta Document"},
      {"Software\\Classes\\Corvanta.EncryptedDocument", "Corvanta Encrypted Document"},
      {"Software\\Classes\\Corvanta.DocumentProject", "Corvanta Document Project"},
      {"Software\\Classes\\Corvanta.Document\\DefaultIcon", exe + ",1"},
      {"Software\\Classes\\Corvanta.Document\\shell\\open\\command", "\"" + exe + "\" \"%1\""},
      {"Software\\Classes\\Corvanta.Document\\shell\\print\\command", "\"" + exe + "\" /p \"%1\""},
      {"Software\\Classes\\Corvanta.Document\\shell\\printto\\command", "\"" + exe + "\" /pt \"%1\" \"%2\" \"%3\" \"%4\""},
  };
  for (const auto& v : values) {
    // An empty value name addresses the default value of the key.
    const auto value = user.ReadValue(v.key, "");
    ASSERT_TRUE(value.has_value()) << v.key;
    EXPECT_EQ(value->text, v.value) << v.key;
  }
  // The program is only added to each type's list of possible openers. The missing default value
  // shows that the user's present choice is not replaced.
  for (const char* ext : {"doc", "docx", "dot", "rtf", "txt", "wri"}) {
    EXPECT_TRUE(user.ReadValue(std::string("Software\\Classes\\.") + ext + "\\OpenWithProgIds", "Corvanta.Document"));
    EXPECT_FALSE(user.ReadValue(std::string("Software\\Classes\\.") + ext, "").has_value());  // default untouched
  }
  EXPECT_TRUE(user.ReadValue("Software\\Classes\\.cod\\OpenWithProgIds", "Corvanta.EncryptedDocument"));
  EXPECT_TRUE(user.ReadValue("Software\\Classes\\.cdpr\\OpenWithProgIds", "Corvanta.DocumentProject"));

  std::ifstream entry(platform::UserApplicationsFolder() / "corvanta-document.desktop");
  const std::string text((std::istreambuf_iterator<char>(entry)), {});
  EXPECT_NE(text.find("MimeType=application/msword;"), std::string::npos);
  EXPECT_NE(text.find("text/plain;"), std::string::npos);
  // In desktop entries %F stands for a list of files and %f for a single one, so opening takes
  // several documents at once and printing takes one.
  EXPECT_NE(text.find("Exec=" + exe + " %F"), std::string::npos);
  EXPECT_NE(text.find("Exec=" + exe + " /p %f"), std::string::npos);
  EXPECT_TRUE(fs::exists(platform::UserMimePackagesFolder() / "corvanta.xml"));
  // This is where a desktop keeps the user's default programs, so its absence shows that none was
  // claimed.
  EXPECT_FALSE(fs::exists(platform::UserApplicationsFolder() / "mimeapps.list"));
  // The quote is escaped twice: Exec quoting puts a backslash before it, and the string rules of
  // desktop files then double that backslash.
  EXPECT_EQ(platform::QuoteExecArgument("/a b/q\"el"), "\"/a b/q\\\\\"el\"");

  RemoveFileAssociations();
  EXPECT_FALSE(fs::exists(platform::UserApplicationsFolder() / "corvanta-document.desktop"));
}
