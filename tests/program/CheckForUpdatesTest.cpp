// Help > Check for Updates as a user meets it, against a server on 127.0.0.1: the dialog checks
// the server, offers the newer release and downloads the installer; an installer whose bytes do
// not match the published checksum is refused and deleted, nothing is queued and the program
// goes on; a server that does not answer brings the connection question and ends the check.

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/ProgramRestart.h"
#include "base/TempFiles.h"
#include "platform/UserPrompt.h"
#include "shell/CheckUpdateForm.h"
#include "shell/UpdateCheck.h"
#include "shell/VendorSite.h"
#include "tests/program/ShownProgramFixture.h"
#include "tests/support/HttpTestServer.h"

namespace {

namespace fs = std::filesystem;

// Runs the update dialog against a local HTTP server and reads the outcome from three places: the
// requests the server received, the questions the scripted prompts recorded, and the program
// queued to run after exit. SetUp points the program-wide vendor site at that server, and TearDown
// puts the old one back. Scripted answers are pushed before the menu command is triggered, since
// the questions come up while it runs; the results are read once CheckFromTheHelpMenu has
// returned.
std::string Installer() { return std::string(50000, 'I'); }

std::string Sha256(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

// The installer's URL is a path without a host, so the download has to come back to the test
// server, where the second request shows it.
std::string Description(const std::string& sha256) {
  return "[General]\r\nUpdate_Count=1\r\nUpdate_URL=/files/setup.bin\r\nUpdate_SHA256=" + sha256 +
         "\r\n[Update_1]\r\nVersion=4.4.1.0\r\nRelease_Date=20260301\r\nDetails=New things\r\n";
}

// The prompt records line feeds where the message constant has carriage returns: "a\rb" is
// compared as "a\nb".
std::string Shown(std::string_view text) {
  std::string shown(text);
  std::replace(shown.begin(), shown.end(), '\r', '\n');
  return shown;
}

class CheckForUpdates : public testsupport::TShownProgramFixture {
 protected:
  void SetUp() override {
    TShownProgramFixture::SetUp();
    m_previousSite = SetVendorSite({"http", server.Host()});
    // The published checksum is that of a different, 17-byte text, so the 50000 bytes served as
    // the installer cannot match it.
    server.SetResourceAt("/update_corvanta_en.txt", Description(Sha256("another installer")));
    server.SetResourceAt("/files/setup.bin", Installer());
  }
  void TearDown() override {
    // The queue is program-wide and would otherwise carry over into the next test.
    QueuedProgram() = {};
    SetVendorSite(m_previousSite);
    TShownProgramFixture::TearDown();
  }

  // Help > Check for Updates...; while its dialog is up, each step runs once its button shows,
  // clicked with the mouse. Whether the dialog showed.
  bool CheckFromTheHelpMenu(const std::vector<const char*>& buttons) {
    QAction* item = nullptr;
    UpdateUserInterface();
    for (QAction* head : mainWindow->MenuBar()->actions()) {
      if (head->text() != "&Help" || !head->menu()) continue;
      for (QAction* action : head->menu()->actions())
        if (action->text() == "Check for &Updates...") item = action;
    }
    EXPECT_NE(item, nullptr) << "the Help menu offers the check";
    if (item == nullptr) return false;
    EXPECT_TRUE(item->isEnabled());
    bool shown = false;
    size_t next = 0;
    QTimer poll;
    // The clicks come from a timer because the modal dialog is up while trigger() runs, when the
    // code after it has no turn. The lambda holds these locals by reference; the timer is declared
    // after them and so is destroyed first.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = dynamic_cast<TCheckUpdateForm*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      shown = true;
      if (next >= buttons.size()) return;
      auto* button = dialog->findChild<QAbstractButton*>(QString::fromUtf8(buttons[next]));
      // A button still hidden or disabled leaves the step as it is, and the next tick, 20 ms
      // later, tries again. This is how a step waits for the check before it to finish.
      if (button == nullptr || !button->isVisible() || !button->isEnabled()) return;
      ++next;
      QTest::mouseClick(button, Qt::LeftButton);
    });
    poll.start(20);
    item->trigger();
    uitest::RunEventLoop(50);
    return shown;
  }

  testsupport::THttpTestServer server;
  platform::TScriptedPrompts prompts;

 private:
  TVendorSite m_previousSite;
};

TEST_F(CheckForUpdates, AnInstallerNotMatchingItsChecksumIsRefusedAndNothingRuns) {
  prompts.PushChoice("OK");
  ASSERT_TRUE(CheckFromTheHelpMenu({"ContinueBtn", "UpdtBtn"}));
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].starts_with("GET /update_corvanta_en.txt ")) << requests[0];
  EXPECT_TRUE(requests[1].starts_with("GET /files/setup.bin ")) << requests[1];
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, Shown(kMsgUpdateUnverified));
  EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::None) << "nothing runs after exit";
  EXPECT_FALSE(fs::exists(GetTempFolder() / kInstallerFileName)) << "the download was deleted";
  EXPECT_TRUE(mainWindow->Window()->isVisible()) << "the program goes on";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog closed";
}

TEST_F(CheckForUpdates, AServerThatDoesNotAnswerBringsTheConnectionQuestion) {
  {
    // The server lives only for this block: its address is taken while it listens, and nothing
    // answers there afterwards. The site SetUp saved is untouched, so TearDown still restores the
    // right one.
    testsupport::THttpTestServer gone;
    SetVendorSite({"http", gone.Host()});
  }
  prompts.PushChoice("Abort");
  ASSERT_TRUE(CheckFromTheHelpMenu({"ContinueBtn"}));
  // Abort ends the check after one question; another attempt that failed would have asked again.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_TRUE(prompts.Asked()[0].text.starts_with("Cannot connect to the remote host 127.0.0.1:")) << prompts.Asked()[0].text;
  EXPECT_NE(prompts.Asked()[0].text.find("If you aren't connected to the Internet, please connect and click Retry."),
            std::string::npos);
  EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::None);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog closed without a message of its own";
}

}  // namespace
