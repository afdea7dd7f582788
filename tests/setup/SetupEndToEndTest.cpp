// The built corvanta4en with its real payload, run as a user would: silently into a private
// machine, against a running copy of the word processor, and through its wizard under Xvfb.

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

#include "base/InstallLog.h"
#include "platform/InstanceChannel.h"
#include "platform/ProcessStart.h"
#include "setup/PayloadTrailer.h"
#include "setup/SetupSystem.h"
#include "setup/SetupWizard.h"
#include "tests/setup/SetupTestRoot.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;
using namespace setuptest;

namespace {

// Gives each test a numbered folder of its own and runs the built installer as a child process
// whose environment points there. Nothing is redirected inside this process, so a program started
// by a test has to be handed Environment() or it would work on the real home folder.
class SetupEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    root = testsupport::TempDir() / ("e2e" + std::to_string(++counter));
    for (const char* folder : {"home", "config", "data", "share", "etc", "tmp"}) fs::create_directories(root / folder);
    // Named but not created: the tests of refused runs take its absence afterwards as proof that
    // nothing was installed.
    target = root / "target";
  }
  // Every folder the installer writes to lies below the root; the runtime folder is this
  // process's, so that its instance channel is the one the installer looks at.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_DATA_DIRS", "share"},
        {"XDG_CONFIG_DIRS", "etc"}, {"TMPDIR", "tmp"}};
    for (const auto& [variable, folder] : folders) {
      environment.insert(variable, QString::fromStdString((root / folder).string()));
    }
    // An inherited value would replace the payload appended to the installer; the test of a
    // damaged payload sets the variable itself, after this call.
    environment.remove("CORVANTA_SETUP_PAYLOAD");
    return environment;
  }
  // Runs the installer to its end while this process keeps answering on its channel.
  int RunInstaller(const QStringList& arguments, const QProcessEnvironment& environment) {
    // Polls instead of blocking in waitForFinished, because an instance server living in this
    // process can answer the installer only while events are processed here. A run that crashed
    // yields -1, which cannot be mistaken for an exit code, as those lie between 0 and 255.
    QProcess installer;
    installer.setProcessEnvironment(environment);
    installer.setProcessChannelMode(QProcess::ForwardedChannels);
    installer.start(QStringLiteral(CORVANTA_SETUP_PROGRAM), arguments);
    EXPECT_TRUE(installer.waitForStarted());
    for (int waited = 0; installer.state() != QProcess::NotRunning && waited < 60000; waited += 10) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    return installer.exitStatus() == QProcess::NormalExit ? installer.exitCode() : -1;
  }
  // The path follows -D without a space. QProcess hands each list element over as one argument
  // without a shell, so blanks in the path need no quoting.
  QString TargetSwitch() const { return QString::fromStdString("-D" + target.string()); }

  fs::path root;
  fs::path target;
};

// Looks for one pixel of exactly this colour, with the alpha byte masked off on both sides.
// Blended shades of text edges do not count, and a null image has no pixels and gives false.
bool HasColour(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    }
  }
  return false;
}

}  // namespace

TEST_F(SetupEndToEndTest, ASilentRunInstallsAProgramThatStartsAndALogTheUninstallerReads) {
  // Asserted rather than expected, because everything below inspects what this run has left
  // behind.
  ASSERT_EQ(RunInstaller({QStringLiteral("-S"), TargetSwitch()}, Environment()), kExitFinished);
  ASSERT_TRUE(fs::exists(target / "qel"));
  EXPECT_TRUE(fs::exists(target / "License.txt"));
  EXPECT_TRUE(fs::exists(root / "share" / "applications" / "Corvanta Word Zozavadiz.desktop"));
  // The stamp is a raw eight-byte double holding the time of installation.
  EXPECT_EQ(fs::file_size(root / "share" / "Corvanta" / "Hidden" / "install_stamp"), 8u);
  EXPECT_TRUE(fs::exists(root / "etc" / "corvanta" / "registry.reg"));

  const auto entries = ReadInstallLog(target / "Install.log");
  ASSERT_TRUE(entries.has_value());
  ASSERT_FALSE(entries->empty());
  const auto program = std::find_if(entries->begin(), entries->end(), [&](const TInstallLogEntry& entry) {
    return entry.kind == TInstallLogKind::FileCopy && entry.path == target / "qel";
  });
  EXPECT_NE(program, entries->end());

  QProcess qel;
  QProcessEnvironment environment = Environment();
  // The offscreen platform lets the program come up without a display.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  qel.setProcessEnvironment(environment);
  qel.start(QString::fromStdString((target / "qel").string()), {});
  ASSERT_TRUE(qel.waitForStarted());
  // Here a timeout is the success: the program still runs after 1.5 seconds. It is then killed and
  // waited for, so that it does not outlive the test.
  EXPECT_FALSE(qel.waitForFinished(1500)) << "the installed program ended at once";
  qel.kill();
  qel.waitForFinished();
}

// As a user: install, start the installed program on a screen and close it, then uninstall it
// with its own "-ui", answering its question and its closing message.
TEST_F(SetupEndToEndTest, UninstallingWithTheProgramRemovesEveryFileOfTheInstallation) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  ASSERT_EQ(RunInstaller({QStringLiteral("-S"), TargetSwitch()}, Environment()), kExitFinished);
  const auto entries = ReadInstallLog(target / "Install.log");
  ASSERT_TRUE(entries.has_value());
  // Collected before the uninstaller runs, since the log disappears with the program. The log does
  // not list itself, so it is added by hand.
  std::vector<fs::path> installed = {target / "Install.log"};
  for (const TInstallLogEntry& entry : *entries) {
    if (entry.kind == TInstallLogKind::FileCopy) installed.push_back(entry.path);
  }
  const fs::path menuShortcut = root / "share" / "applications" / "Corvanta Word Zozavadiz.desktop";
  const fs::path desktopShortcut = root / "home" / "Desktop" / "Corvanta Word Zozavadiz.desktop";
  // Were a shortcut missing from the log, it would be missing from the list too, and the loop at
  // the end would pass without having looked at it.
  for (const fs::path& shortcut : {menuShortcut, desktopShortcut}) {
    ASSERT_NE(std::find(installed.begin(), installed.end(), shortcut), installed.end()) << shortcut << " is not logged";
  }

  // The appended part uses window, program, program_ended and wait_for of the start script. It
  // exits with 3 if the program showed no window and with 4 if a box did not appear within 60
  // seconds; otherwise the last wait passes on the uninstaller's own exit code. Each box has to
  // vanish before the next is looked for, so that a Return cannot land in the old one.
  testsupport::WriteXvfbScript(root / "run.sh", testsupport::QelStartScript("") + R"(
[ -n "$window" ] || exit 3
for attempt in 1 2 3 4 5; do
  program_ended $program && break
  xdotool windowfocus --sync "$window"
  xdotool key --window "$window" alt+F4
  wait_for 5 program_ended $program
done
wait $program
"$QEL" -ui &
uninstaller=$!
for box in Confirm Information; do
  found=$(timeout 60 xdotool search --sync --onlyvisible --name "^$box\$" | head -n 1)
  [ -n "$found" ] || exit 4
  xdotool windowfocus --sync "$found"
  xdotool key Return
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^$box\$'"
done
wait $uninstaller
)");
  QProcessEnvironment environment = Environment();
  // The script starts and uninstalls through QEL, so it has to name the installed copy. The rest
  // of the environment is the one the installer had, which lets the uninstaller find the same
  // folders and registry.
  environment.insert(QStringLiteral("QEL"), QString::fromStdString((target / "qel").string()));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(root / "run.sh", environment, {}, "1024x768x24", 120000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // symlink_status does not follow links, so a link whose target is gone still counts as left
  // behind.
  for (const fs::path& file : installed) EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file << " is left";
  EXPECT_FALSE(fs::exists(target)) << "the emptied program folder is left";
}

// What the wizard offers is what the payload carries: every entry belongs to one component, and
// every component has content of its own.
TEST_F(SetupEndToEndTest, EveryComponentOfTheShippedPayloadHasItsFiles) {
  // Read from the built installer itself, so the test sees the entries that are really shipped and
  // not a list made for testing.
  const std::optional<std::vector<uint8_t>> compressed = ReadAppendedPayload(CORVANTA_SETUP_PROGRAM);
  ASSERT_TRUE(compressed.has_value());
  const TAttachedFiles payload(*compressed);
  uint64_t everything = 0;
  for (const TAttachedFile& entry : payload.Entries()) {
    everything += entry.size;
    int owners = 0;
    for (const TComponentInfo& component : kComponents) {
      // A mask is a list separated by carriage returns. A line ending in a backslash owns every
      // entry whose name starts with it; any other line owns just the entry of that exact name.
      // For "a\rb\" the loop takes "a", moves on to position 2, takes "b\" and stops, as no
      // further separator follows.
      const std::string mask = component.sizeMask;
      for (size_t start = 0;;) {
        const size_t end = mask.find('\r', start);
        const std::string line = mask.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.ends_with('\\') ? entry.name.starts_with(line) : entry.name == line) ++owners;
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    // No owner would mean a file that no choice in the wizard installs; two would count its size
    // twice.
    EXPECT_EQ(owners, 1) << entry.name;
  }
  uint64_t offered = 0;
  for (const TComponentInfo& component : kComponents) {
    const uint64_t size = payload.ComponentSize(component.sizeMask, 1);
    EXPECT_GT(size, 0u) << component.name;
    offered += size;
  }
  // Equal to the byte only if the components' masks together cover each entry once, which checks
  // ComponentSize against the matching done by hand above.
  EXPECT_EQ(offered, everything);
  for (const char* name : {"Templates\\Letters\\Business Letter.rtf", "Templates\\TOCs\\Table Of Contents 1.rtf",
                           "Vavi Dodezoz\\Closings\\Yours Sincerely.txt", "Vavi Dodezoz\\Images\\Shapes\\Star.png",
                           "userdicen.tlx", "English (American).thes"}) {
    EXPECT_NE(payload.FindEntry(name), nullptr) << name;
  }
  // An entry without content is still an entry: it has to be found although it adds nothing to the
  // size of its component.
  EXPECT_EQ(payload.FindEntry("userdicen.tlx")->size, 0u);
}

TEST_F(SetupEndToEndTest, ARunningCopyOfTheProgramStopsASilentRunWithCode1) {
  // Plays the running word processor: request code 1 is answered with 1, other codes get no
  // answer. The installer reaches it because RunInstaller keeps processing events.
  platform::TInstanceServer runningCopy(kProgramInstanceChannel, [](const platform::TInstanceRequest& request) {
    return request.code == 1 ? std::optional<int32_t>(1) : std::nullopt;
  });
  ASSERT_TRUE(runningCopy.Listen());
  EXPECT_EQ(RunInstaller({QStringLiteral("-s"), TargetSwitch()}, Environment()), kExitProgramRunning);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(SetupEndToEndTest, ADamagedPayloadEndsTheRunWithCode2) {
  WriteText(root / "damaged", "damaged");
  QProcessEnvironment environment = Environment();
  environment.insert(QStringLiteral("CORVANTA_SETUP_PAYLOAD"), QString::fromStdString((root / "damaged").string()));
  // The silent switch is spelled -S, -s and /S across these tests, so each spelling gets a run.
  EXPECT_EQ(RunInstaller({QStringLiteral("/S"), TargetSwitch()}, environment), kExitWriteFailed);
  // The payload is judged before the target folder is created, so a damaged one leaves no trace
  // there.
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(SetupEndToEndTest, TheWizardUnderXvfbInstallsWithTheKeyboard) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  // Kept in the artifact folder instead of the test's root, so the pictures lie apart from the
  // private machine.
  const fs::path shots = testsupport::ArtifactDir() / "setup-screenshots";
  fs::create_directories(shots);
  // Return presses the default button, Next: welcome, licence, destination (the target from the
  // command line), components, ready; installing runs on its own, as long as the machine needs,
  // so Return is pressed until Finish has ended the program.
  WriteText(root / "wizard.sh",
            "win=$(timeout 90 xdotool search --sync --onlyvisible --name 'Corvanta Word Zozavadiz - Setup' | head -1)\n"
            "[ -n \"$win\" ] || exit 1\n"
            "sleep 0.5\n\"$GRAB\" \"$SHOTS/welcome.png\"\n"
            "xdotool windowfocus --sync \"$win\"\n"
            "for page in licence destination components; do xdotool key Return; sleep 0.4; done\n"
            "\"$GRAB\" \"$SHOTS/components.png\"\n"
            "for attempt in $(seq 90); do kill -0 \"$1\" 2>/dev/null || exit 0; xdotool key Return; sleep 1; done\n"
            "exit 1\n");
  // Started with a target but no silent switch, so the pages appear. If the keyboard script gives
  // up, the installer is killed and the final wait reports a failure instead of hanging. The
  // keyboard script waits up to 90 seconds for the window, and its kill -0 only asks whether the
  // installer still exists, for up to 90 presses about a second apart.
  testsupport::WriteXvfbScript(root / "run.sh", "#!/bin/sh\n"
                                                 "\"$SETUP\" \"$TARGET_SWITCH\" & pid=$!\n"
                                                 "bash \"$ROOT/wizard.sh\" $pid || kill $pid\n"
                                                 "wait $pid\n");
  QProcessEnvironment environment = Environment();
  environment.insert(QStringLiteral("SETUP"), QStringLiteral(CORVANTA_SETUP_PROGRAM));
  environment.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  environment.insert(QStringLiteral("SHOTS"), QString::fromStdString(shots.string()));
  environment.insert(QStringLiteral("ROOT"), QString::fromStdString(root.string()));
  environment.insert(QStringLiteral("TARGET_SWITCH"), TargetSwitch());
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(root / "run.sh", environment, {}, "800x600x24", 240000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(fs::exists(target / "qel"));
  EXPECT_TRUE(fs::exists(target / "Install.log"));
  EXPECT_TRUE(fs::exists(root / "home" / "Desktop" / "Corvanta Word Zozavadiz.desktop"));
  // Both colours must appear on both pages. A picture of an empty screen would load without
  // trouble but fail here.
  for (const char* shot : {"welcome.png", "components.png"}) {
    const QImage image(QString::fromStdString((shots / shot).string()));
    ASSERT_FALSE(image.isNull()) << shot;
    EXPECT_TRUE(HasColour(image, qRgb(10, 40, 110))) << shot << ": no logo";
    EXPECT_TRUE(HasColour(image, qRgb(0, 0, 128))) << shot << ": no title";
  }
}
