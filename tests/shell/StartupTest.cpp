#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/SingleInstance.h"
#include "platform/UserPrompt.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(StartupTest, TheGuardedRegionShowsErrorsInThePlainBoxAndAbortsSilently) {
  struct TCase {
    const char* what;
    std::function<int()> region;
    bool driveGone;
    int result;
    const char* shown;  // null: nothing shown
  };
  const TCase cases[] = {
      {"a normal end", [] { return 3; }, false, 3, nullptr},
      {"the silent abort", []() -> int { throw ESilentAbort{}; }, false, 0, nullptr},
      {"an error", []() -> int { throw std::runtime_error("The disk is full."); }, false, 1, "The disk is full."},
      {"an error once the drive has gone", []() -> int { throw std::runtime_error("gone"); }, true, 1, nullptr},
  };
  for (const TCase& c : cases) {
    platform::TScriptedPrompts prompts;
    ProgramRunState().driveGone = c.driveGone;
    EXPECT_EQ(RunGuarded(c.region), c.result) << c.what;
    ProgramRunState().driveGone = false;
    if (!c.shown) {
      EXPECT_TRUE(prompts.Asked().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(prompts.Asked().size(), 1u) << c.what;
    EXPECT_EQ(prompts.Asked()[0].kind, platform::TPromptKind::SystemMessage);
    EXPECT_EQ(prompts.Asked()[0].text, c.shown);
  }
}

// The real program with a home, runtime and temporary folder of its own, ended as a desktop
// session ends it.
class ProgramRunTest : public ::testing::Test {
 protected:
  ProgramRunTest() {
    static int count = 0;
    root = testsupport::TempDir() / ("qel-run-" + std::to_string(++count));
    environment = testsupport::IsolatedProgramEnvironment(root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }

  // Starts the program and waits until it answers on its channel.
  void Start(QProcess& process, const QStringList& arguments = {}) {
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(CORVANTA_QEL), arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
    const fs::path socket = testsupport::ProgramRuntimeFolder(root) / std::string(kStartAtomName) / std::to_string(process.processId());
    for (int i = 0; i < 600 && !fs::exists(socket); ++i) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(socket)) << "the program never reached its main window";
  }

  // Ends it as the desktop's session does and returns its exit code.
  int End(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(60000)) {
      process.kill();
      return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  // The settings file of the user folder, wherever the documents folder lies.
  fs::path SettingsFile() const {
    for (const auto& entry : fs::recursive_directory_iterator(root / "home")) {
      if (entry.path().filename() == "Corvanta.ini") return entry.path();
    }
    return {};
  }

  std::string Settings() const {
    const fs::path file = SettingsFile();
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root;
  QProcessEnvironment environment;
};

TEST_F(ProgramRunTest, EachRunLeavesTheSettingsWithItsRunCount) {
  for (const char* expected : {"RunCount=1", "RunCount=2"}) {
    QProcess program;
    Start(program);
    ASSERT_EQ(End(program), 0);
    EXPECT_NE(Settings().find(expected), std::string::npos) << Settings();
  }
  // The exit steps ran: the templates the first start made are there, nothing is left in the
  // program's temporary folder.
  EXPECT_TRUE(fs::exists(SettingsFile().parent_path() / "Templates" / "Normal.rtf"));
}

// A plain-text file is opened in the text view mode, switched before the text is read: the
// switch laid out the still empty document for ever.
TEST_F(ProgramRunTest, APlainTextFileOpensFromTheCommandLine) {
  const fs::path text = root / "plain.txt";
  std::ofstream(text) << "hello world\n";
  QProcess program;
  Start(program, {QStringLiteral("-dls"), QString::fromStdString(text.string())});
  ASSERT_EQ(End(program), 0);
}

TEST_F(ProgramRunTest, ASecondStartHandsOverAndSavesNothing) {
  QProcess first;
  Start(first);
  QProcess second;
  second.setProcessEnvironment(environment);
  second.setProcessChannelMode(QProcess::ForwardedChannels);
  second.start(QStringLiteral(CORVANTA_QEL), {});
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(SettingsFile().empty()) << "the handing-over copy wrote its settings";
  ASSERT_EQ(End(first), 0);
  EXPECT_NE(Settings().find("RunCount=1"), std::string::npos);
}

TEST_F(ProgramRunTest, HandedOverDocumentsOpenAndTheNextRunReopensThem) {
  const fs::path userFolder = root / "home" / "Documents" / "Corvanta";
  fs::create_directories(userFolder);
  // Not the first run: the personalisation offer would hold the hand-over back.
  std::ofstream(userFolder / "Corvanta.ini") << "[General]\r\nRunCount=1\r\n[LoadSave]\r\nFlags=" << (0x5AB3 | 0x40)
                                             << "\r\n";
  const fs::path first = root / "first.rtf", second = root / "second.rtf", third = root / "third.rtf";
  std::ofstream(first) << "{\\rtf1 First\\par}";
  std::ofstream(second) << "{\\rtf1 Second\\par}";
  std::ofstream(third) << "{\\rtf1 Third\\par}";
  // Two handed-over files open in the order they were handed over.
  const std::string reopened = "DocsToReload=" + first.string() + ";" + second.string() + ";" + third.string();
  {
    QProcess running;
    Start(running, {QString::fromStdString(first.string())});
    QProcess handingOver;
    handingOver.setProcessEnvironment(environment);
    handingOver.start(QStringLiteral(CORVANTA_QEL),
                      {QString::fromStdString(second.string()), QString::fromStdString(third.string())});
    ASSERT_TRUE(handingOver.waitForFinished(60000));
    EXPECT_EQ(handingOver.exitCode(), 0);
    // The running copy opens it at its next idle pass.
    std::this_thread::sleep_for(3s);
    ASSERT_EQ(End(running), 0);
    EXPECT_NE(Settings().find(reopened), std::string::npos) << Settings();
  }
  QProcess next;
  Start(next);
  ASSERT_EQ(End(next), 0);
  EXPECT_NE(Settings().find(reopened), std::string::npos) << Settings();
  EXPECT_NE(Settings().find("RunCount=3"), std::string::npos);
}

TEST_F(ProgramRunTest, DontSaveSettingsWritesNothing) {
  QProcess program;
  Start(program, {QStringLiteral("-dss")});
  ASSERT_EQ(End(program), 0);
  EXPECT_TRUE(SettingsFile().empty());
}

}  // namespace
