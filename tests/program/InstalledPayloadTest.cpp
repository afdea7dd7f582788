// The installer's payload as the installed program meets it: a silent installation of every
// component into a private machine, the installed qel started once (which copies the installed
// public files into the user folder), and then the templates, the clips and English proofing
// read from that user folder alone, with no build tree and no system dictionaries.

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <unistd.h>
#include <gtest/gtest.h>

#include "base/Folders.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/FileCommands.h"
#include "document/model/DocNames.h"
#include "document/model/Document.h"
#include "shell/DocDispatcher.h"
#include "platform/FileIo.h"
#include "platform/UserPrompt.h"
#include "proofing/HyphManager.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/ThesData.h"
#include "proofing/WordCompletionCache.h"
#include "shell/ClipLibrary.h"
#include "shell/DocTemplates.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedCopy.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The two languages are kept apart because the same word gets opposite verdicts in them: "color"
// is expected to be correct under 1033 and misspelt under 2057.
constexpr int kEnglishUs = 1033;
constexpr int kEnglishUk = 2057;
constexpr int kTocStyle = 19;

// Paths below the Templates folder, written with forward slashes. They are looked up on disk and
// also compared with the entries GetDocumentFileMasks returns, and the prefix "TOCs/" selects an
// extra check for a style, so a renamed template has to be renamed here too.
const char* const kTemplates[] = {
    "Faxes/Fax Cover Sheet.rtf",  "Faxes/Fax Short Message.rtf", "Letters/Business Letter.rtf",
    "Letters/Cover Letter.rtf",   "Letters/Personal Letter.rtf", "Memos/Meeting Minutes.rtf",
    "Memos/Memo.rtf",             "Stories/Novel Manuscript.rtf", "Stories/Short Story.rtf",
    "TOCs/Table Of Contents 1.rtf", "TOCs/Table Of Contents 2.rtf", "TOCs/Table Of Contents 3.rtf",
};

// One machine for the whole suite: installing and the first start take a while.
class InstalledPayloadTest : public testsupport::TProgramFixture {
 protected:
  // Runs once before the first test. What an earlier run left is removed first, so that files
  // found later come from this installation. The folders must exist before Install, whose child
  // processes are pointed at them by Environment. The outcome is kept as text and asserted in
  // SetUp, so that each test reports it.
  static void SetUpTestSuite() {
    root = new fs::path(testsupport::TempDir() / "installed-payload");
    fs::remove_all(*root);
    for (const char* folder : {"home", "config", "data", "share", "etc", "tmp"}) fs::create_directories(*root / folder);
    fs::create_directories(testsupport::ProgramRuntimeFolder(*root));
    // The runtime folder has to belong to its user alone (mode 0700), as the XDG rules ask; a
    // newly created folder is normally readable by others as well.
    fs::permissions(testsupport::ProgramRuntimeFolder(*root), fs::perms::owner_all);
    installed = Install();
  }
  // Frees the path object but leaves the installed tree on disk, where it can be looked at after a
  // failure; the next SetUpTestSuite removes it.
  static void TearDownTestSuite() {
    delete root;
    root = nullptr;
  }

  // Starts from the environment of the test process, so that PATH and the like stay usable, and
  // redirects the user and data folders into the private machine. It dereferences root, so it may
  // be called only between SetUpTestSuite and TearDownTestSuite.
  static QProcessEnvironment Environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},           {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_DATA_DIRS", "share"},
        {"XDG_CONFIG_DIRS", "etc"}, {"TMPDIR", "tmp"}};
    for (const auto& [variable, folder] : folders) {
      environment.insert(variable, QString::fromStdString((*root / folder).string()));
    }
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(testsupport::ProgramRuntimeFolder(*root).string()));
    // A value set for the test run itself would otherwise be inherited by the installer and the
    // installed program.
    environment.remove("CORVANTA_SETUP_PAYLOAD");
    // Lets Qt programs start without a display. The test that drives real windows under Xvfb takes
    // this variable out again.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
  }
  static fs::path Target() { return *root / "target"; }
  static fs::path UserFolder() { return *root / "home" / "Documents" / "Corvanta"; }
  static fs::path Dictionaries() { return UserFolder() / "Spellcheck"; }

  // Polls every 20 ms and handles events in between, so that the QProcess can notice the end of
  // its child. Only the sleeps are counted, so 120000 means 6000 rounds and at least two minutes.
  // On a timeout the process is left running for the caller to deal with. A process that never
  // started also counts as ended, which is why callers check waitForStarted first.
  static bool RunToEnd(QProcess& process, int timeoutMs) {
    for (int waited = 0; process.state() != QProcess::NotRunning && waited < timeoutMs; waited += 20) {
      QCoreApplication::processEvents();
      QThread::msleep(20);
    }
    return process.state() == QProcess::NotRunning;
  }

  // Installs every component silently, then starts the installed program until it has copied
  // the public files into the user folder.
  static std::string Install() {
    // The result is an empty string on success and otherwise the reason for the failure. On an
    // early return the QProcess destructor kills a child that still runs.
    QProcess installer;
    installer.setProcessEnvironment(Environment());
    installer.setProcessChannelMode(QProcess::ForwardedChannels);
    // The target is joined to "-D" as a single argument. No shell is involved, so a path with
    // spaces needs no quotes.
    installer.start(QStringLiteral(CORVANTA_SETUP_PROGRAM),
                    {QStringLiteral("-S"), QString::fromStdString("-D" + Target().string())});
    if (!installer.waitForStarted() || !RunToEnd(installer, 120000)) return "the installer did not finish";
    // The exit status is tested before the code because the code means something only after a
    // normal exit.
    if (installer.exitStatus() != QProcess::NormalExit || installer.exitCode() != 0) {
      return "the installer ended with " + std::to_string(installer.exitCode());
    }
    QProcess qel;
    qel.setProcessEnvironment(Environment());
    qel.setProcessChannelMode(QProcess::ForwardedChannels);
    qel.setWorkingDirectory(QString::fromStdString(Target().string()));
    qel.start(QString::fromStdString((Target() / "qel").string()), {});
    if (!qel.waitForStarted()) return "the installed program did not start";
    // One file from each of three copied folders stands for the whole copy; the wait ends when all
    // three exist. If one of them is renamed in the payload, the wait runs out and the whole suite
    // fails.
    const fs::path last = Dictionaries() / "English Proofing Licenses.txt";
    const fs::path lastTemplate = UserFolder() / "Templates" / "TOCs" / "Table Of Contents 3.rtf";
    const fs::path lastClip = UserFolder() / "Vavi Dodezoz" / "Salutations" / "To Whom It May Concern.txt";
    bool copied = false;
    // Waits up to 900 rounds of 100 ms, and stops early when the files are there or the program
    // has ended by itself. The files are looked for after the sleep, so the round in which the
    // program ends still counts.
    for (int waited = 0; waited < 90000 && qel.state() != QProcess::NotRunning && !copied; waited += 100) {
      QCoreApplication::processEvents();
      QThread::msleep(100);
      copied = fs::exists(last) && fs::exists(lastTemplate) && fs::exists(lastClip);
    }
    // The copy runs before the main window; a moment more lets the last file be complete.
    QThread::msleep(1000);
    // Asks the program to end, and kills it if it still runs after 20 seconds. Its exit code is
    // not looked at: the result depends on the copied files alone.
    qel.terminate();
    if (!RunToEnd(qel, 20000)) qel.kill();
    qel.waitForFinished();
    return copied ? std::string() : "the installed program did not copy the installed files into the user folder";
  }

  void SetUp() override {
    ASSERT_TRUE(installed.empty()) << installed;
    testsupport::TProgramFixture::SetUp();
  }
  // The program's folders are those of the installed machine's user.
  void UseInstalledUserFolder() {
    // The class has a static UserFolder() that hides the global of the same name, hence the "::".
    // Call this at most once in a test: a second call would remember the installed folder as the
    // previous one, and TearDown would restore the wrong folder.
    m_previousUser = ::UserFolder;
    ::UserFolder = UserFolder();
    ResetProgramFolders();
  }
  void TearDown() override {
    // Holds a value only in tests that called UseInstalledUserFolder. The folder is put back
    // before the base class tears down, and also after a failed ASSERT in the test body.
    if (m_previousUser) {
      ::UserFolder = *m_previousUser;
      ResetProgramFolders();
    }
    testsupport::TProgramFixture::TearDown();
  }

  static inline fs::path* root = nullptr;
  // Empty means success, so it is meaningful only once SetUpTestSuite has run Install.
  static inline std::string installed;

 private:
  std::optional<fs::path> m_previousUser;
};

}  // namespace

TEST_F(InstalledPayloadTest, TheComponentsLieWhereTheInstallerPutsThem) {
  // Installed by root, the shared data goes to the system's data folder; by a user, to the user's.
  const fs::path publicFolder = *root / (::geteuid() == 0 ? "share" : "data") / "Corvanta" / "Public";
  EXPECT_TRUE(fs::is_regular_file(Target() / "qel"));
  EXPECT_TRUE(fs::is_regular_file(Target() / "License.txt"));
  // Each file is checked twice: in the public folder, where the installer puts it, and in the user
  // folder, where the first start copies it. A failure thus shows which of the two steps lost the
  // file.
  for (const char* name : {"English (American).csc", "English (British).csc", "english.zlx", "us.zlx", "uk.zlx",
                           "userdicen.tlx", "English (American).cache", "English (British).cache",
                           "English (American).hyph", "English (British).hyph", "English (American).thes"}) {
    EXPECT_TRUE(fs::is_regular_file(publicFolder / "Spellcheck" / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(Dictionaries() / name)) << name;
  }
  EXPECT_EQ(fs::file_size(Dictionaries() / "userdicen.tlx"), 0u);
  for (const char* name : kTemplates) EXPECT_TRUE(fs::is_regular_file(publicFolder / "Templates" / name)) << name;
  EXPECT_TRUE(fs::is_regular_file(publicFolder / "Vavi Dodezoz" / "Images" / "Shapes" / "Star.png"));
}

// What File > New > Create From Template and the table-of-contents dialog list, each template
// read by the program's own reader.
TEST_F(InstalledPayloadTest, TheTemplatesAreListedAndOpen) {
  UseInstalledUserFolder();
  const std::vector<fs::path> listed = GetDocumentFileMasks();
  for (const char* name : kTemplates) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), fs::path(name)), listed.end()) << name << " is not listed";
    // New prompts for each template, so that a message is blamed on the template that caused it.
    // The call to front() below is evaluated only when the expectation fails, that is when the
    // list is not empty.
    platform::TScriptedPrompts prompts;
    TTemplateDocument opened = OpenTemplateDocument(name, TMissingTemplate::Nothing);
    ASSERT_NE(opened.doc, nullptr) << name;
    EXPECT_TRUE(prompts.Asked().empty()) << name << ": " << prompts.Asked().front().text;
    EXPECT_FALSE(SuggestNameFromText(*opened.doc, u"", TNameUse::Title).empty()) << name << " has no text";
    if (std::string_view(name).starts_with("TOCs/")) {
      const TStyleList& styles = opened.doc->Styles();
      bool hasToc = false;
      for (int i = 0; i < styles.Count(); ++i) hasToc = hasToc || styles[i].BuiltInId == kTocStyle;
      EXPECT_TRUE(hasToc) << name << " has no \"TOC 1\" style";
    }
  }
}

TEST_F(InstalledPayloadTest, FileNewFromTemplateStartsInTheTemplatesAndMakesTheDocument) {
  UseInstalledUserFolder();
  const fs::path letter = GetTemplatesFolder() / "Letters" / "Business Letter.rtf";
  platform::TScriptedPrompts prompts;
  // The answer has to be queued before the command runs, because the command asks for the file
  // before it returns.
  prompts.Push({0, false, letter.string()});
  ExecuteCommand(kCommandNewFromTemplate);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Choose Document Template");
  EXPECT_EQ(ExcludeTrailingBackslash(prompts.Asked()[0].value), ExcludeTrailingBackslash(GetTemplatesFolder()));
  TDoc* doc = ActiveDocument();
  ASSERT_NE(doc, nullptr);
  // The new document may have no name or another one, but not the template's path; otherwise
  // saving it would overwrite the template.
  EXPECT_TRUE(doc->fileName.empty() || doc->fileName != letter) << "the template itself was opened";
  EXPECT_NE(testsupport::SavedCopyOf(*doc).find("Dear [Recipient Name]"), std::string::npos);
}

TEST_F(InstalledPayloadTest, TheClipLibraryListsTheClips) {
  TClipLibrary library(UserFolder() / "Vavi Dodezoz");
  library.Rescan();
  ASSERT_NE(library.Root(), nullptr);
  std::vector<std::string> folders;
  for (const auto& folder : library.Root()->Subfolders()) folders.push_back(folder->Name());
  for (const char* folder : {"Closings", "Images", "Phrases", "Salutations"}) {
    EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end()) << folder;
  }
  const TClipLibFolder* images = library.Root()->FindByPath(UserFolder() / "Vavi Dodezoz" / "Images");
  ASSERT_NE(images, nullptr);
  // The payload holds three picture folders with four clips each, twelve in all. These counts are
  // exact, as is the number of hits for "yours" below, so adding clips to the payload means
  // changing them.
  ASSERT_EQ(images->Subfolders().size(), 3u);
  for (const auto& pictures : images->Subfolders()) {
    EXPECT_EQ(pictures->Clips().size(), 4u) << pictures->Name();
    for (const TClipEntry& clip : pictures->Clips()) EXPECT_TRUE(clip.name.ends_with(".png")) << clip.name;
  }
  const std::vector<TClipSearchHit> found = library.Search(u"yours", TClipSearchMode::Clips, nullptr);
  EXPECT_EQ(found.size(), 2u);
}

TEST_F(InstalledPayloadTest, EnglishIsSpelledFromTheInstalledFilesAlone) {
  TSpellcheckManager manager(Dictionaries(), {});
  struct TCase {
    int language;
    const char* word;
    TWordVerdict verdict;
  };
  const TCase cases[] = {
      {kEnglishUs, "color", TWordVerdict::Correct},         {kEnglishUs, "colour", TWordVerdict::Misspelt},
      {kEnglishUs, "organizations", TWordVerdict::Correct}, {kEnglishUs, "unhappiness", TWordVerdict::Correct},
      {kEnglishUk, "colour", TWordVerdict::Correct},        {kEnglishUk, "color", TWordVerdict::Misspelt},
      {kEnglishUk, "centres", TWordVerdict::Correct},       {kEnglishUk, "recieve", TWordVerdict::Misspelt},
      {kEnglishUs, "recieve", TWordVerdict::Misspelt},      {kEnglishUs, "the", TWordVerdict::Correct},
  };
  for (const TCase& test : cases) {
    TSpellchecker* checker = manager.GetSpellchecker(test.language, true);
    ASSERT_NE(checker, nullptr) << test.language;
    EXPECT_FALSE(checker->UsesHunspell());
    // Emptied for each word, so that "receive" cannot be left over from an earlier lookup.
    std::vector<std::string> suggestions;
    EXPECT_EQ(checker->LookupWord(test.word, &suggestions, test.language), test.verdict)
        << test.word << " in " << test.language;
    if (std::string_view(test.word) == "recieve") {
      EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "receive"), suggestions.end());
    }
  }
  EXPECT_EQ(manager.GetSpellchecker(kEnglishUs, true)->EditableLexiconFiles(),
            std::vector<fs::path>{Dictionaries() / "userdicen.tlx"});
}

TEST_F(InstalledPayloadTest, HyphenationThesaurusAndWordCompletionReadTheirFiles) {
  THyphManager hyphenation(Dictionaries(), {});
  TSpellcheckManager manager(Dictionaries(), {});
  // Pattern files are found beside the program's spell checkers.
  TSpellcheckManager* programManager = SetSpellcheckManager(&manager);
  for (const int language : {kEnglishUs, kEnglishUk}) {
    EXPECT_TRUE(hyphenation.HasLanguageData(language)) << language;
    EXPECT_FALSE(hyphenation.GetHyphenPositions(language, u"hyphenation").empty()) << language;
    // Both languages are expected to find the American thesaurus; there is no British one among
    // the files checked above.
    const fs::path thesaurus = GetThesaurusPath(manager, language);
    EXPECT_EQ(thesaurus, Dictionaries() / "English (American).thes");
  }
  SetSpellcheckManager(programManager);
  const TThesData thesaurus(Dictionaries() / "English (American).thes");
  EXPECT_TRUE(thesaurus.Valid());
  const std::optional<size_t> happy = thesaurus.Find(u"happy");
  ASSERT_TRUE(happy.has_value());
  EXPECT_FALSE(thesaurus.Meanings(*happy).empty());

  const std::vector<uint8_t> cache = platform::ReadWholeFile(Dictionaries() / "English (American).cache");
  const std::optional<TWordCompletionCacheLists> lists = ReadWordCompletionCache(cache);
  ASSERT_TRUE(lists.has_value());
  EXPECT_GT(lists->dictionaryWords.size(), 1000u);
  EXPECT_TRUE(std::ranges::any_of(lists->dictionaryWords, [](const TCountedWord& word) { return word.text == "beautiful"; }));
}

// As a user: File > New > Create From Template... in the installed program shows the installed
// templates; the one chosen becomes a new document, saved under a name of the user's.
TEST_F(InstalledPayloadTest, TheInstalledProgramMakesANewDocumentFromAnInstalledTemplate) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path saved = *root / "from-template.rtf";
  const fs::path script = *root / "from-template.sh";
  // The shell takes $TEMPLATE and $SAVED from the environment set below, so no path is written
  // into the script. A message box after the template is chosen ends the script with code 5 and
  // names the box on the error output, which the assertion on the exit code prints.
  testsupport::WriteXvfbScript(
      script, testsupport::QelStartScript("") + "xdotool windowfocus --sync \"$window\"\n" +
                  "xdotool key alt+f\nwait_for 10 menu_open\nxdotool key n\nsleep 1\nxdotool key c\n" +
                  testsupport::AnswerFileDialogScript("Choose Document Template", "$TEMPLATE") +
                  R"sh(box=$(xdotool search --onlyvisible --name "^(Warning|Error|Information|Confirm)$" 2>/dev/null | head -n 1)
if [ -n "$box" ]; then
  echo "the template brought a message: $(xdotool getwindowname "$box")" >&2
  kill -KILL $program
  exit 5
fi
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
)sh" + testsupport::AnswerFileDialogScript("Save Document As", "$SAVED") +
                  "kill -TERM $program\nwait $program\nexit 0\n");
  QProcessEnvironment environment = Environment();
  // The windows must appear on the X server, where xdotool looks for them.
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.insert(QStringLiteral("QEL"), QString::fromStdString((Target() / "qel").string()));
  environment.insert(QStringLiteral("TEMPLATE"),
                     QString::fromStdString((UserFolder() / "Templates" / "Memos" / "Memo.rtf").string()));
  environment.insert(QStringLiteral("SAVED"), QString::fromStdString(saved.string()));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, environment, {}, "1280x1024x24", 180000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(fs::exists(saved)) << "no document was made from the template and saved";
  const std::vector<uint8_t> bytes = platform::ReadWholeFile(saved);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("Memorandum"), std::string::npos);
  EXPECT_NE(text.find("Type the text of your memo here"), std::string::npos);
}
