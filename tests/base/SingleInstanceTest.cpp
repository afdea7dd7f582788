#include "base/SingleInstance.h"

#include <QProcess>
#include <QThread>
#include <fstream>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/StartupManagers.h"
#include "base/SysData.h"
#include "base/TempFiles.h"
#include "base/Uninstaller.h"
#include "platform/FileHash.h"
#include "base/MessageBox.h"
#include "base/ProgramRestart.h"
#include "base/ShellServices.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Long enough for a loaded machine; nothing waits this long when the code works.
constexpr int kLineTimeoutMs = 20000;

// One copy of the stand-in program.
class TPeer {
 public:
  explicit TPeer(QStringList arguments) {
    m_process.setProgram(QStringLiteral(CORVANTA_INSTANCE_PEER));
    m_process.setArguments(arguments);
    // Error output goes straight to the test's own, leaving standard output for the lines that are
    // parsed.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
  }
  // Closing the input is the request to end; a copy that ignores it for the whole timeout is
  // killed, so no child outlives its test.
  ~TPeer() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kLineTimeoutMs)) m_process.kill();
    m_process.waitForFinished();
  }
  TPeer(const TPeer&) = delete;
  TPeer& operator=(const TPeer&) = delete;

  // Waits for a line that starts with the text; false when the process ends or time runs out.
  bool WaitFor(const std::string& start) {
    // A match moves m_seen past it, and lines skipped on the way are not offered again. With "lock
    // acquired" and "handed over" printed, waiting for the second first would make a later wait
    // for the first fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineTimeoutMs);
    for (;;) {
      for (size_t i = m_seen; i < m_lines.size(); ++i) {
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (m_lines[i].rfind(start, 0) == 0) {
          m_seen = i + 1;
          return true;
        }
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      // Waits in steps of 100 ms so that the deadline is checked regularly. A step without data is
      // normal while the process still runs; once it has ended, the output left in the buffer gets
      // one last look.
      if (!m_process.waitForReadyRead(100) && m_process.state() == QProcess::NotRunning) {
        ReadLines();
        for (size_t i = m_seen; i < m_lines.size(); ++i) {
          if (m_lines[i].rfind(start, 0) == 0) return true;
        }
        return false;
      }
      ReadLines();
    }
  }
  // Waits for the process to end; its exit code, or -1.
  int Finish() {
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kLineTimeoutMs)) return -1;
    ReadLines();
    // A crash has no meaningful exit code, so it is reported as -1, the same as a timeout.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
  }
  // SIGKILL leaves the copy no chance to release anything itself, as in a real crash. The wait
  // makes sure it is gone before the test goes on.
  void Kill() {
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    m_process.waitForFinished();
  }
  // Every line so far that starts with the text.
  std::vector<std::string> Lines(const std::string& start) {
    ReadLines();
    std::vector<std::string> found;
    for (const auto& line : m_lines) {
      if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
  }

 private:
  // Takes complete lines only; a half-written one stays buffered until its line break arrives, so
  // no prefix test sees a fragment.
  void ReadLines() {
    while (m_process.canReadLine()) {
      QByteArray line = m_process.readLine();
      if (line.endsWith('\n')) line.chop(1);
      m_lines.push_back(line.toStdString());
    }
  }

  QProcess m_process;
  std::vector<std::string> m_lines;
  // Index of the first line WaitFor has not yet passed.
  size_t m_seen = 0;
};

QStringList Args(std::initializer_list<std::string> items) {
  QStringList list;
  for (const auto& item : items) list << QString::fromStdString(item);
  return list;
}

std::string Doc(const char* name) { return (testsupport::TempDir() / name).string(); }

// The first copy, running and answering.
std::unique_ptr<TPeer> StartFirst(std::initializer_list<std::string> arguments = {"--"}) {
  auto first = std::make_unique<TPeer>(Args(arguments));
  // Waiting for "ready" keeps a second copy from starting before this one can answer.
  EXPECT_TRUE(first->WaitFor("ready"));
  return first;
}

}  // namespace

TEST(SingleInstance, SecondStartHandsDocumentsOverInOrder) {
  auto first = StartFirst();
  TPeer second(Args({"--", Doc("one.rtf"), Doc("two.rtf")}));
  EXPECT_TRUE(second.WaitFor("lock acquired"));
  EXPECT_TRUE(second.WaitFor("handed over"));
  EXPECT_EQ(second.Finish(), 0);
  // The waits run in this order, so coming to the front must be reported before the first document
  // opens.
  EXPECT_TRUE(first->WaitFor("front"));
  ASSERT_TRUE(first->WaitFor("open " + Doc("one.rtf")));
  ASSERT_TRUE(first->WaitFor("open " + Doc("two.rtf")));
  const auto opened = first->Lines("open ");
  ASSERT_EQ(opened.size(), 2u);
  // One document per idle pass.
  EXPECT_NE(opened[0].substr(opened[0].rfind(' ')), opened[1].substr(opened[1].rfind(' ')));
}

TEST(SingleInstance, WhenTheSecondStartHandsOverOrRunsItself) {
  // Each row is one command line for the second copy. The pairs show what tips the decision: a
  // document makes the flags row hand over, while -dls, -sfn, -npd or /pt make the second copy run
  // itself even with a document.
  const struct {
    std::initializer_list<std::string> arguments;
    bool handsOver;
    const char* firstSees;  // what the first copy reports; nullptr for nothing
  } cases[] = {
      {{"--"}, true, "front"},
      {{"--flags-doff=0x4000", "--"}, false, nullptr},
      {{"--flags-doff=0x4000", "--", Doc("a.rtf")}, true, "open "},
      {{"--", "-dls", Doc("a.rtf")}, false, nullptr},
      {{"--", "-sfn", Doc("s.ini"), Doc("a.rtf")}, false, nullptr},
      {{"--", "-p", Doc("a.rtf")}, true, "print "},
      {{"--", "-p", "-npd", Doc("a.rtf")}, false, nullptr},
      {{"--", "/pt", Doc("a.rtf"), "Printer"}, false, nullptr},
  };
  auto first = StartFirst();
  for (const auto& c : cases) {
    const std::string label = Args(c.arguments).join(' ').toStdString();
    // Declared inside the loop so that a copy which runs itself has ended before the next row
    // looks for a running one.
    TPeer second(Args(c.arguments));
    if (c.handsOver) {
      EXPECT_TRUE(second.WaitFor("handed over")) << label;
      EXPECT_EQ(second.Finish(), 0) << label;
      EXPECT_TRUE(first->WaitFor(c.firstSees)) << label;
    } else {
      EXPECT_TRUE(second.WaitFor("ready")) << label;
      // "ready" is the later event, so a handover would already be among the lines by now.
      EXPECT_TRUE(second.Lines("handed over").empty()) << label;
    }
  }
}

TEST(SingleInstance, ConcurrentStartsDoNotInterleave) {
  auto first = StartFirst();
  {
    TPeer a(Args({"--", Doc("a1.rtf"), Doc("a2.rtf"), Doc("a3.rtf")}));
    TPeer b(Args({"--", Doc("b1.rtf"), Doc("b2.rtf"), Doc("b3.rtf")}));
    // Both handovers must finish inside this block, because leaving it shuts the two copies down.
    EXPECT_TRUE(a.WaitFor("handed over"));
    EXPECT_TRUE(b.WaitFor("handed over"));
  }
  // Each wait consumes one line, so six passes mean that all six documents have arrived.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(first->WaitFor("open "));
  std::string order;
  // Takes the two characters after the last slash, so a path ending in /a1.rtf adds "a1 ". Either
  // batch may come first, but it must stay whole.
  for (const auto& line : first->Lines("open ")) order += line.substr(line.rfind('/') + 1, 2) + " ";
  EXPECT_TRUE(order == "a1 a2 a3 b1 b2 b3 " || order == "b1 b2 b3 a1 a2 a3 ") << order;
}

TEST(SingleInstance, SilentCopyIsGivenUpAndDeadLockHolderDoesNotBlock) {
  {
    TPeer silent(Args({"--silent"}));
    ASSERT_TRUE(silent.WaitFor("ready"));
    // The short limit keeps the test quick: the second copy stops waiting for an answer after 300
    // ms.
    TPeer second(Args({"--give-up-ms=300", "--", Doc("a.rtf")}));
    EXPECT_TRUE(second.WaitFor("own " + Doc("a.rtf")));  // it opens its document itself
    EXPECT_TRUE(second.WaitFor("ready"));
    EXPECT_TRUE(second.Lines("handed over").empty());
    // The copy that gave up holds no share of the start lock: once the silent one ends, nobody does.
    silent.Finish();
    // An exclusive lock succeeds only when nobody holds a share. The second copy is still running
    // here, so success shows that it let go of its own.
    platform::TLockFile startLock(platform::RuntimeFolder() / (std::string(kStartAtomName) + ".lock"));
    EXPECT_TRUE(startLock.TryLock(platform::TLockMode::Exclusive));
  }
  auto first = StartFirst();
  TPeer holder(Args({"--hold-lock"}));
  ASSERT_TRUE(holder.WaitFor("holding"));
  holder.Kill();
  // The wait for the lock would take a minute; a dead holder's lock is free at once.
  TPeer second(Args({"--lock-wait-ms=60000", "--", Doc("a.rtf")}));
  // The line timeout is 20 s and the lock wait 60 s, so a lock that outlived its holder would make
  // this wait fail.
  EXPECT_TRUE(second.WaitFor("lock acquired"));
  EXPECT_TRUE(second.WaitFor("handed over"));
  EXPECT_TRUE(first->WaitFor("open " + Doc("a.rtf")));
}

TEST(SingleInstance, RequestsAnswerAsTheTableSays) {
  // Started with -dls so that the query for a copy with default settings finds it as well.
  auto first = StartFirst({"--", "-dls"});
  const auto found = FindRunningInstanceWindow();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(FindRunningInstanceWindow(TInstanceQuery::RunningWithDefaultSettings), found);
  EXPECT_EQ(CountRunningInstances(), 1);
  EXPECT_TRUE(IsProgramRunning());

  using R = TInstanceRequestCode;
  // The rows run in order against one copy and depend on its state: code 4 answers 0, then 1 after
  // code 5, and 0 again after code 0. Reordering them changes the expected answers. No value means
  // that the request got no answer, as for a relative path, an empty one or one with a zero byte
  // inside.
  const struct {
    uint32_t code;
    std::string text;
    std::optional<int32_t> answer;
  } cases[] = {
      {1, "", 1},
      {4, "", 0},
      {5, "", 0},
      {4, "", 1},
      {0, "", 0},
      {4, "", 0},
      {6, "", 1},
      {7, "", 0},
      {1000, "", 0},
      {2, "relative/path.rtf", std::nullopt},
      {2, "", std::nullopt},
      {3, std::string("/a\0b", 4), std::nullopt},
      {2, "/" + std::string(4000, 'x') + ".rtf", 0},  // any length passes
      {3, Doc("p.rtf"), 0},
  };
  for (const auto& c : cases) {
    platform::TInstanceRequest request{c.code, c.text};
    EXPECT_EQ(platform::SendInstanceRequest(*found, request, 5000), c.answer) << c.code << " " << c.text.size();
  }
  // The reports must come in the order of the requests that caused them.
  EXPECT_TRUE(first->WaitFor("minimised"));
  EXPECT_TRUE(first->WaitFor("front"));
  EXPECT_TRUE(first->WaitFor("open /xxxx"));
  EXPECT_TRUE(first->WaitFor("print " + Doc("p.rtf")));
  EXPECT_TRUE(first->Lines("open relative").empty());
  // Damaged frames are dropped and the copy goes on answering.
  EXPECT_FALSE(SendInstanceRequest(*found, R::OpenPath, std::string(platform::kMaxInstancePayload + 1, 'x')));
  // The request above is one byte over the payload limit; an answer here shows that it did not
  // stop the copy.
  EXPECT_EQ(SendInstanceRequest(*found, R::Presence), 1);
}

TEST(SingleInstance, CopyPrintingItsOwnDocumentsTakesNothing) {
  auto first = StartFirst({"--", "-p", Doc("own.rtf")});
  // The second copy cannot hand over to a copy busy with its own printing, so it gives up after
  // 300 ms and runs itself.
  TPeer second(Args({"--give-up-ms=300", "--", Doc("a.rtf")}));
  EXPECT_TRUE(second.WaitFor("ready"));  // the printing copy answers 0 even to the presence query
  EXPECT_TRUE(first->Lines("open ").empty());
}

TEST(SingleInstance, OtherUsersAreNotAnswered) {
  // Only root may take on another user id, so the test is skipped for ordinary users.
  if (::geteuid() != 0) GTEST_SKIP() << "needs to switch users";
  auto first = StartFirst();
  const auto found = FindRunningInstanceWindow();
  ASSERT_TRUE(found.has_value());
  // The window was looked up before the fork, so the child asks the same copy and differs only in
  // its user.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group has to change first, since after setuid the process may no longer change it. Exit
    // code 2 marks a failed switch, 1 an answer and 0 the expected silence. _exit keeps the child
    // from running the test program's own exit handlers.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const auto answer = platform::SendInstanceRequest(*found, {1, ""}, 1000);
    ::_exit(answer ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The exit status has a meaning only when the child ended normally.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {

// Answers OK, and closes the second copy when it asks the user to do so the second time.
class TClosingUser : public platform::TPromptHandler {
 public:
  explicit TClosingUser(std::unique_ptr<TPeer>& second) : m_second(second) { m_previous = SetPromptHandler(this); }
  ~TClosingUser() override { SetPromptHandler(m_previous); }
  platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>&) override {
    texts.push_back(prompt.text);
    // The third prompt is the second request to close: one restart question comes first. The reset
    // returns after the process has ended, so the next check no longer finds it.
    if (texts.size() == 3) m_second.reset();
    platform::TPromptAnswer answer;
    answer.choice = 0;  // OK
    return answer;
  }
  std::vector<std::string> texts;

 private:
  std::unique_ptr<TPeer>& m_second;
  platform::TPromptHandler* m_previous;
};

}  // namespace

TEST(SingleInstance, ConfirmRestartWaitsForOtherCopies) {
  auto first = StartFirst();
  // With -dls the second copy runs itself and does not hand over to the first.
  auto second = std::make_unique<TPeer>(Args({"--", "-dls"}));
  ASSERT_TRUE(second->WaitFor("ready"));
  {
    TClosingUser user(second);
    // This succeeds while the first copy still runs, so one running copy does not hold up the
    // restart; a second one does.
    EXPECT_TRUE(ConfirmRestart());
    ASSERT_EQ(user.texts.size(), 3u);
    EXPECT_EQ(user.texts[0], "Corvanta needs to be restarted in order for the configuration changes to take effect.");
    EXPECT_EQ(user.texts[1], "Please close other running instances of Corvanta.");
    EXPECT_EQ(user.texts[2], user.texts[1]);
  }
  EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::Restart);

  second = std::make_unique<TPeer>(Args({"--", "-dls"}));
  ASSERT_TRUE(second->WaitFor("ready"));
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  // Cancel answers the request to close the other copy, so the restart is abandoned after two
  // prompts.
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(ConfirmRestart());
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

TEST(SingleInstance, NothingMovesWhileAnotherCopyRuns) {
  auto first = StartFirst();
  const fs::path root = testsupport::TempDir() / "running";
  fs::create_directories(root / "Program");
  std::ofstream(root / "Program/qel") << "program";
  // The install log names the program file, which gives the uninstaller something to remove if it
  // went ahead.
  std::ofstream(root / "Program/Install.log") << "File Copy: " << (root / "Program/qel").string() << "\n";
  SetProgramPath(root / "Program/qel");
  {
    // The inner block ends this prompt recorder before the second half makes its own, whose list
    // must stay empty.
    platform::TScriptedPrompts prompts;
    UninstallProgram();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text.rfind("There are running instances", 0), 0u);
    EXPECT_TRUE(fs::exists(root / "Program/qel"));
  }
  // A requested user folder is dropped while another copy uses the current one.
  fs::create_directories(root / "old");
  std::ofstream(root / "old/a.rtf") << "a";
  InitCommandLine({});
  LoadSystemData(root / "qel.dat");
  SystemData().SetEntry(kSysDataUserFolder, (root / "old").string());
  SystemData().SetEntry(kSysDataRequestedUserFolder, (root / "new").string());
  platform::TScriptedPrompts prompts;
  HandleUserFolderChange();
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_EQ(UserFolder, root / "old");
  // The request is set back to the current folder, so it does not come up again later.
  EXPECT_EQ(SystemData().GetEntry(kSysDataRequestedUserFolder), (root / "old").string());
  EXPECT_FALSE(fs::exists(root / "new/a.rtf"));
  // The user folder and the program path are global to the test process, so later tests must not
  // inherit these.
  UserFolder.clear();
  SetProgramPath("/usr/bin/qel");
}

TEST(SingleInstance, TemporaryFilesStayWhileAnotherCopyRuns) {
  const fs::path mine = MakeTempFileName(".tmp");
  const fs::path sub = CreateTempSubfolder();
  auto other = StartFirst();
  // The first call must leave both alone because another copy might be using them; the same call
  // deletes them once that copy has ended.
  DeleteTemporaryFiles();
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(sub));
  EXPECT_EQ(other->Finish(), 0);
  DeleteTemporaryFiles();
  EXPECT_FALSE(fs::exists(mine));
  EXPECT_FALSE(fs::exists(sub));
}

TEST(SingleInstance, QueuedDownloadRunsOnlyConfirmedAndUnchanged) {
  const fs::path folder = testsupport::TempDir() / "download";
  fs::create_directories(folder);
  const fs::path installer = folder / "setup.sh";
  const fs::path marker = folder / "ran";
  // The script writes its arguments to the marker, which shows both that it ran and what it was
  // given.
  std::ofstream(installer) << "#!/bin/sh\necho \"$@\" > '" << marker.string() << "'\n";
  fs::permissions(installer, fs::perms::owner_all);
  const std::string sum = platform::FileSha256(installer);
  ASSERT_EQ(sum.size(), 64u);

  const struct {
    std::string checksum;
    const char* answer;
    bool runs;
  } cases[] = {{sum, "No", false}, {std::string(64, '0'), "Yes", false}, {"", "Yes", false}, {sum, "Yes", true}};
  for (const auto& c : cases) {
    fs::remove(marker);
    QueueDownloadedProgram(installer, "-d \"" + folder.string() + "\"", c.checksum);
    platform::TScriptedPrompts prompts;
    prompts.PushChoice(c.answer);
    RunQueuedProgram();
    // The queue is emptied whether or not the program ran.
    EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::None);
    if (c.runs) {
      // The started program writes it; the shell creates the file before it writes the line.
      std::string line;
      // Polls for up to 200 * 20 ms = 4 s, because the program runs on its own after
      // RunQueuedProgram returns.
      for (int i = 0; i < 200 && line.empty(); ++i) {
        std::ifstream in(marker);
        if (!in || !std::getline(in, line)) QThread::msleep(20);
      }
      // The quotes around the folder are gone, so they grouped it into one argument and were not
      // passed on.
      EXPECT_EQ(line, "-d " + folder.string());
    } else {
      EXPECT_FALSE(fs::exists(marker)) << c.answer << " " << c.checksum;
    }
  }
  ::waitpid(-1, nullptr, WNOHANG);
}
