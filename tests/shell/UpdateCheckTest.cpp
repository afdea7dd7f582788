// The update check against a server on 127.0.0.1: the listed releases, the latest-version and
// beta answers, the installer's download with an abort question the worker does not wait for,
// its checksum, the queued installer, and when the monthly check is due.

#include "shell/UpdateCheck.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Folders.h"
#include "base/ProgramOptions.h"
#include "base/ProgramRestart.h"
#include "platform/DesktopLauncher.h"
#include "shell/DownloadFile.h"
#include "shell/CheckUpdateForm.h"
#include "shell/MainForm.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/HttpTestServer.h"

namespace {

namespace fs = std::filesystem;

// The digest comes out as lowercase hex, because toHex writes lowercase digits. The queue test
// relies on this when it turns one digest into capitals to get a second spelling of the same
// checksum.
std::string Sha256(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

// A message as the prompt shows it: "\r" breaks lines.
std::string Shown(std::string text) {
  // Each "\r" becomes one "\n", so a message constant can be compared with the text that the
  // scripted prompts recorded. Without this step the comparison fails for a message of more than
  // one line.
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

// Builds the same 200000 bytes at each call, so a test can serve them, hash them and later compare
// the downloaded file without keeping a copy. The bytes count from 0 to 252 and start again, so
// body[252] is 252 and body[253] is 0. Zero bytes and line-break characters are therefore among
// them, and since 253 shares no factor with a power of two, a lost or repeated buffer block shows
// up as a difference.
std::string Installer() {
  std::string body(200000, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 253);
  return body;
}

// Takes the place of the desktop launcher, so that opening a link starts no browser. It answers
// Started, which lets the caller go on as after a success, and keeps the targets in the order they
// came.
class TRecordingLauncher : public platform::TDesktopLauncher {
 public:
  platform::TLaunchResult Open(const std::string& target) override {
    opened.push_back(target);
    return platform::TLaunchResult::Started;
  }
  std::vector<std::string> opened;
};

class UpdateCheckTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    // The fixture's own launcher becomes the global one, and the pointer it replaces is kept for
    // TearDown.
    m_previousLauncher = platform::SetDesktopLauncher(&launcher);
  }
  void TearDown() override {
    // The global launcher must be put back while this fixture still exists, since it points to a
    // member of it. The queued program is global as well and would otherwise be seen by the next
    // test.
    platform::SetDesktopLauncher(m_previousLauncher);
    QueuedProgram() = {};
    TShellFixture::TearDown();
  }
  TVendorSite Server() const { return {"http", server.Host()}; }

  std::string Description(const std::string& sha256) const {
    return "[General]\r\nUpdate_Count=2\r\nUpdate_URL=/files/setup.bin\r\nUpdate_SHA256=" + sha256 +
           "\r\n[Update_1]\r\nVersion=4.4.0.0\r\nRelease_Date=20250110\r\nDetails=Old||fixes\r\n[Update_2]\r\n"
           "Version=4.4.1.0\r\nRelease_Date=20250301\r\nDetails=New things||More things\r\n";
  }

  // Checks, then serves the installer and starts its download.
  void StartDownload(TUpdateCheck& check, const std::string& sha256) {
    // The description and the installer are served one after the other from the same server, so
    // the check must be over before the resource is replaced.
    server.SetResource(Description(sha256), "\"d\"");
    ASSERT_EQ(check.Check(), TCheckOutcome::UpdateFound);
    server.SetResource(Installer(), "\"i\"");
    check.StartDownload([](int64_t, int64_t) {});
  }

  // Polls every 5 ms until the state is no longer Running and returns that state, be it success or
  // failure. It sets no time limit of its own. Handling events in each turn lets work queued to
  // this thread run between the polls.
  TInstallerDownload WaitForDownload(TUpdateCheck& check) {
    for (;;) {
      QCoreApplication::processEvents();
      const TInstallerDownload state = check.Poll();
      if (state != TInstallerDownload::Running) return state;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  testsupport::THttpTestServer server;
  TRecordingLauncher launcher;
  platform::TDesktopLauncher* m_previousLauncher = nullptr;
};

TEST_F(UpdateCheckTest, VersionNumbers) {
  struct {
    const char* text;
    int64_t number;
  } cases[] = {{"4.4.0.0", 40400000}, {"4.4.1.0", 40401000}, {"4.3", 40300000}, {"", 0}, {"5.0.0.12", 50000012}, {"4.4.0.0.7", 40400000},
               {"123456789012345678901.2", 9999990000000 + 200000}, {"x.4", 400000}};
  for (const auto& c : cases) EXPECT_EQ(VersionNumber(c.text), c.number) << c.text;
}

TEST_F(UpdateCheckTest, OnlyNewerReleasesAreListedTheLatestFirst) {
  server.SetResource(Description("00"), "\"d\"");
  TUpdateCheck check(Server());
  EXPECT_EQ(check.Check(), TCheckOutcome::UpdateFound);
  const TUpdateFindings& findings = check.Findings();
  EXPECT_EQ(findings.latestVersion, "4.4.1.0");
  // The older release must leave no trace in the details, and the "||" of the newer one has become
  // a line break.
  EXPECT_EQ(findings.details, "Version 4.4.1.0 (released on " + FormatReleaseDate(20250301) +
                                  ")\r\n-------\r\nNew things\r\nMore things\r\n\r\n");
  // A newer release is reported through the result and the findings alone; Check asks the user
  // nothing in this case.
  EXPECT_TRUE(prompts.Asked().empty());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(server.Requests()[0].starts_with("GET /update_corvanta_en.txt ")) << server.Requests()[0];
  EXPECT_TRUE(fs::is_empty(GetTempFolder())) << "the description is deleted after reading";
}

TEST_F(UpdateCheckTest, NothingNewerTellsOrOffersTheBeta) {
  struct {
    const char* name;
    std::string description;
    const char* answer;
    std::string asked;
    std::vector<std::string> opened;
  } cases[] = {
      {"no releases, no beta", "[General]\r\nUpdate_Count=0\r\n", nullptr, std::string(kMsgLatestVersion), {}},
      {"an old beta", "[General]\r\nBeta_Version=4.4.0.0\r\nBeta_URL=https://example.org/beta\r\n", nullptr,
       std::string(kMsgLatestVersion), {}},
      {"beta, Yes", "[General]\r\nBeta_Version=4.5.0.1\r\nBeta_URL=https://example.org/beta\r\n", "Yes",
       FormatOneArgument(kMsgBetaAvailable, "4.5.0.1"), {"https://example.org/beta"}},
      {"beta, No", "[General]\r\nBeta_Version=4.5.0.1\r\nBeta_URL=https://example.org/beta\r\n", "No",
       FormatOneArgument(kMsgBetaAvailable, "4.5.0.1"), {}},
  };
  for (const auto& c : cases) {
    platform::TScriptedPrompts script;
    script.PushChoice(c.answer ? c.answer : "OK");
    // The launcher is shared by all rows, so a link opened for an earlier row must be cleared
    // before the next.
    launcher.opened.clear();
    server.SetResource(c.description, "\"d\"");
    TUpdateCheck check(Server());
    EXPECT_EQ(check.Check(), TCheckOutcome::NothingNewer) << c.name;
    // Exactly one prompt: the beta question takes the place of the latest-version message and is
    // not followed by it, even after No.
    ASSERT_EQ(script.Asked().size(), 1u) << c.name;
    EXPECT_EQ(script.Asked()[0].text, Shown(c.asked)) << c.name;
    EXPECT_EQ(launcher.opened, c.opened) << c.name;
  }
}

TEST_F(UpdateCheckTest, AnUnreachableServerEndsTheCheck) {
  // The inner block gives an address where nobody listens any more: the host text outlives the
  // server, which stops at the closing brace.
  TVendorSite closed;
  {
    testsupport::THttpTestServer gone;
    closed = {"http", gone.Host()};
  }
  prompts.PushChoice("Abort");
  TUpdateCheck check(closed);
  EXPECT_EQ(check.Check(), TCheckOutcome::Failed);
  EXPECT_EQ(TUpdateCheck(TVendorSite{"https", ""}).Check(), TCheckOutcome::Failed);
}

TEST_F(UpdateCheckTest, NoToTheAbortQuestionLetsTheDownloadGoOn) {
  TUpdateCheck check(Server());
  StartDownload(check, Sha256(Installer()));
  prompts.PushChoice("No");
  // ConfirmClose returns whether the dialog may close. After No it returns false, and the same
  // download must then run to its end with its bytes intact.
  EXPECT_FALSE(check.ConfirmClose());
  EXPECT_EQ(prompts.Asked().back().text, Shown(std::string(kMsgAbortUpdating)));
  EXPECT_EQ(WaitForDownload(check), TInstallerDownload::Done);
  EXPECT_EQ(testsupport::ReadTextFile(check.InstallerPath()), Installer());
  EXPECT_EQ(check.InstallerPath(), GetTempFolder() / "corvanta4en");
  EXPECT_TRUE(server.Requests().back().starts_with("GET /files/setup.bin ")) << server.Requests().back();
}

TEST_F(UpdateCheckTest, YesToTheAbortQuestionLeavesNoFile) {
  TUpdateCheck check(Server());
  StartDownload(check, Sha256(Installer()));
  prompts.PushChoice("Yes");
  EXPECT_TRUE(check.ConfirmClose());
  // Looked up straight after ConfirmClose, with no polling between, so the file must already be
  // gone when the call returns. The shared download status must be back at Idle too.
  EXPECT_FALSE(fs::exists(check.InstallerPath()));
  EXPECT_EQ(check.Poll(), TInstallerDownload::Idle);
  EXPECT_EQ(DownloadStatus().load(), TDownloadState::Idle);
}

TEST_F(UpdateCheckTest, TheInstallerIsQueuedOnlyWhenAgreedAndMatching) {
  struct {
    const char* name;
    std::string sha256;
    const char* answer;
    bool queued;
    bool fileKept;
  } cases[] = {
      {"matching, OK", Sha256(Installer()), "OK", true, true},
      {"matching in capitals, OK", QByteArray::fromStdString(Sha256(Installer())).toUpper().toStdString(), "OK", true, true},
      {"matching, Cancel", Sha256(Installer()), "Cancel", false, true},
      {"another checksum", Sha256("other"), nullptr, false, false},
      {"no checksum", "", nullptr, false, false},
  };
  for (const auto& c : cases) {
    QueuedProgram() = {};
    platform::TScriptedPrompts script;
    if (c.answer) script.PushChoice(c.answer);
    else script.PushChoice("OK");
    TUpdateCheck check(Server());
    StartDownload(check, c.sha256);
    // The download counts as Done whatever the checksum says. The comparison comes in
    // QueueInstaller, which is why the rows with a wrong or absent checksum get this far.
    ASSERT_EQ(WaitForDownload(check), TInstallerDownload::Done) << c.name;
    EXPECT_EQ(check.QueueInstaller(), c.queued) << c.name;
    // A null answer marks the rows whose checksum does not hold. They get the message about an
    // unverified update instead of the question to close the program, and their file is deleted.
    // Cancel, by contrast, queues nothing but keeps the file.
    const std::string expectedQuestion(c.answer ? kMsgCloseForUpdate : kMsgUpdateUnverified);
    ASSERT_EQ(script.Asked().size(), 1u) << c.name;
    EXPECT_EQ(script.Asked()[0].text, Shown(expectedQuestion)) << c.name;
    EXPECT_EQ(fs::exists(check.InstallerPath()), c.fileKept) << c.name;
    const TQueuedProgram& queued = QueuedProgram();
    if (c.queued) {
      EXPECT_EQ(queued.kind, TQueuedProgramKind::Download) << c.name;
      EXPECT_EQ(queued.program, check.InstallerPath()) << c.name;
      // The quotes enclose the switch together with the folder, so a folder name with spaces stays
      // one argument.
      EXPECT_EQ(queued.parameters, "\"-d" + ProgramFolder.string() + "\"") << c.name;
      // Lowercase is expected here even for the row whose description gave the checksum in
      // capitals.
      EXPECT_EQ(queued.expectedSha256, Sha256(Installer())) << c.name;
    } else {
      EXPECT_EQ(queued.kind, TQueuedProgramKind::None) << c.name;
    }
  }
}

TEST_F(UpdateCheckTest, TheMonthlyCheckIsDue) {
  testsupport::TScopedOptions<TGeneralOptions> general(GeneralOptions());
  TMainFormHooks& hooks = MainFormHooks();
  const auto savedQuery = hooks.downloadsAvailable;
  hooks.downloadsAvailable = [] { return true; };
  // The day is passed in, so the clock plays no part. A last check on day 49970 is 30 days old and
  // due, one on 49971 is 29 days old and not. The last two rows use 300 days, so that the flag or
  // the missing host alone decides.
  const int32_t today = 50000;
  struct {
    const char* name;
    uint32_t flags;
    int32_t lastCheck;
    std::string host;
    bool due;
  } cases[] = {
      {"30 days", 0x10, today - 30, "updates.example", true},
      {"29 days", 0x10, today - 29, "updates.example", false},
      {"monthly check off", 0, today - 300, "updates.example", false},
      {"no server", 0x10, today - 300, "", false},
  };
  for (const auto& c : cases) {
    GeneralOptions().flags = c.flags;
    GeneralOptions().lastCheckForUpdate = c.lastCheck;
    EXPECT_EQ(IsUpdateCheckDue(today, {"https", c.host}), c.due) << c.name;
  }
  // The last check is still the one from the final row, 300 days back. With the flag on and a host
  // given, the hook is the one thing left to prevent the check.
  hooks.downloadsAvailable = [] { return false; };
  GeneralOptions().flags = 0x10;
  EXPECT_FALSE(IsUpdateCheckDue(today, {"https", "updates.example"})) << "without downloads";
  hooks.downloadsAvailable = savedQuery;
  EXPECT_EQ(VendorSite().scheme, "https");
}

// The dialog offscreen: Continue shows the newer release, Update downloads and, after OK, the
// installer is queued and the dialog ends.
TEST_F(UpdateCheckTest, TheDialogOffersDownloadsAndQueuesTheUpdate) {
  server.SetResource(Description(Sha256(Installer())), "\"d\"");
  TCheckUpdateForm form(Server(), nullptr);
  form.show();
  const auto widget = [&form](const char* name) { return form.findChild<QWidget*>(QString::fromUtf8(name)); };
  EXPECT_TRUE(widget("Lbl1")->isVisible());
  EXPECT_FALSE(widget("UpdtBtn")->isVisible());
  const QPixmap logo = form.findChild<QLabel*>(QStringLiteral("LogoImage"))->pixmap();
  ASSERT_FALSE(logo.isNull()) << "the CHK4UPDATES picture decodes";
  EXPECT_EQ(logo.height(), 8 * form.fontMetrics().height()) << "it fills the logo's box";
  form.ContinueBtnClick();
  EXPECT_FALSE(widget("Lbl1")->isVisible());
  ASSERT_TRUE(widget("UpdtBtn")->isVisible());
  EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Lbl2"))->text().startsWith(QStringLiteral("Version 4.4.1.0 of Corvanta")));
  EXPECT_TRUE(form.findChild<QPlainTextEdit*>(QStringLiteral("DetailsMemo"))->toPlainText().startsWith(QStringLiteral("Version 4.4.1.0 (released on ")));
  form.grab().save(QString::fromStdString((testsupport::ArtifactDir() / "check-for-updates.png").string()));

  // The dialog has read the description by now, so the server can change over to the installer.
  // The answer to the closing question is scripted before the download starts, because the dialog
  // asks it by itself once the file has arrived.
  server.SetResource(Installer(), "\"i\"");
  prompts.PushChoice("OK");
  form.UpdtBtnClick();
  EXPECT_TRUE(widget("ProgressBar")->isVisible());
  EXPECT_FALSE(widget("UpdtBtn")->isEnabled());
  // Runs the event loop until the dialog closes itself, for at most 1000 turns of 10 ms, about ten
  // seconds. If it is still open then, the next check fails instead of the test hanging.
  for (int i = 0; i < 1000 && form.isVisible(); ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.InstallerQueued());
  EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::Download);
}

TEST_F(UpdateCheckTest, WithoutAServerTheCommandSaysSo) {
  // The command takes no site as argument, so it uses the program's own and not the fixture's
  // server.
  RunUpdateCheck();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, Shown(std::string(kMsgNoUpdateServer)));
}

}  // namespace
