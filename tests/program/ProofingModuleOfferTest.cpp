// The offer of a missing proofing module with a vendor site, against a server on 127.0.0.1: Yes
// downloads the module's setup and the checksum published beside it, and the setup is queued to
// run after exit only when its bytes match and the user agrees to close; a wrong checksum or a
// server that does not answer queues nothing and leaves no file. The main window's housekeeping
// makes the offer once the user is idle.

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "base/Folders.h"
#include "base/ProgramRestart.h"
#include "base/TempFiles.h"
#include "base/UserActivity.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "proofing/ProofingModules.h"
#include "shell/IdleWork.h"
#include "shell/VendorSite.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/FileContents.h"
#include "tests/support/HttpTestServer.h"

namespace {

namespace fs = std::filesystem;

// The language id queued for the offer; the prompts show it to the user as French.
constexpr int kFrench = 1036;
constexpr const char* kSetupPath = "/download/spellcheck/corvanta_spellcheck_fr.exe";

// Gives the digest as 64 lowercase hex digits, the form the published checksum file and the queued
// program's expectedSha256 are compared in.
std::string Sha256(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

// Fills 70000 bytes with the repeating run 0 to 250, so byte 251 is 0 again and the last byte is
// 221. Because the run does not divide evenly into power-of-two blocks, a block lost or swapped in
// the download would change the content.
std::string SetupBytes() {
  std::string bytes(70000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

class ProofingModuleOffer : public testsupport::TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    // The site points at the test's own server before any offer is made; the earlier site is kept
    // for TearDown.
    m_previousSite = SetVendorSite({"http", server.Host()});
    server.SetResourceAt(kSetupPath, SetupBytes());
    // The checksum file holds the digest, two spaces and the file name, so the program has to pick
    // the digest out of the line. The Cancel case below publishes the bare digest instead, and it
    // is accepted too.
    server.SetResourceAt(std::string(kSetupPath) + ".sha256", Sha256(SetupBytes()) + "  corvanta_spellcheck_fr.exe\n");
    // A setup left by an earlier run would spoil the checks that no file is left behind.
    fs::remove(SetupFile());
    // French alone lacks its module.
    m_previousQueue = ProofingOfferQueue();
    ProofingOfferQueue() = TProofingOfferQueue();
    ProofingOfferQueue().Queue(kFrench);
  }
  // The offer queue, the queued program and the vendor site are shared by the process, so each is
  // put back or emptied here, before the base fixture disconnects the window.
  void TearDown() override {
    ProofingOfferQueue() = m_previousQueue;
    QueuedProgram() = {};
    fs::remove(SetupFile());
    SetVendorSite(m_previousSite);
    TProgramFixture::TearDown();
  }
  // Must match the name the program gives the downloaded setup, since the tests both compare it
  // with the queued path and look for the file on disk.
  static fs::path SetupFile() { return GetTempFolder() / "Corvanta Word Zozavadiz Setup.exe"; }

  testsupport::THttpTestServer server;
  platform::TScriptedPrompts prompts;

 private:
  TVendorSite m_previousSite;
  TProofingOfferQueue m_previousQueue;
};

TEST_F(ProofingModuleOffer, YesDownloadsTheCheckedSetupAndQueuesItToRunAfterExit) {
  // Answers are used up in the order pushed: Yes to the download, then OK to closing the program.
  prompts.PushChoice("Yes");
  prompts.PushChoice("OK");
  EXPECT_TRUE(ProofingOfferQueue().OfferProofingModuleDownload()) << "the program is to close";

  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_NE(prompts.Asked()[0].text.find("The proofing module for language French"), std::string::npos)
      << prompts.Asked()[0].text;
  std::string closeText(kMsgCloseForUpdate);
  // The message constant breaks its lines with carriage returns while the prompt receives line
  // feeds, so the expected text is converted before comparing.
  std::replace(closeText.begin(), closeText.end(), '\r', '\n');
  EXPECT_EQ(prompts.Asked()[1].text, closeText);
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The checksum is fetched before the setup. The space after each path ends the match there, so
  // the setup's request cannot be confused with the one for its .sha256 file.
  EXPECT_TRUE(requests[0].starts_with("GET " + std::string(kSetupPath) + ".sha256 ")) << requests[0];
  EXPECT_TRUE(requests[1].starts_with("GET " + std::string(kSetupPath) + " ")) << requests[1];

  const TQueuedProgram& queued = QueuedProgram();
  EXPECT_EQ(queued.kind, TQueuedProgramKind::Download);
  EXPECT_EQ(queued.program, SetupFile());
  // The quotes enclose the switch and the folder together, which keeps a path with spaces in one
  // argument.
  EXPECT_EQ(queued.parameters, "\"-d" + ProgramFolder.string() + "\"") << "the setup installs into the program's folder";
  EXPECT_EQ(queued.expectedSha256, Sha256(SetupBytes()));
  EXPECT_EQ(testsupport::ReadFileBytes(SetupFile()), SetupBytes());

  // With a setup queued nothing more is offered.
  ProofingOfferQueue().Requeue(kFrench);
  // The language is waiting again, yet the offer returns false without a third prompt because a
  // program is already queued.
  EXPECT_FALSE(ProofingOfferQueue().OfferProofingModuleDownload());
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

TEST_F(ProofingModuleOffer, NothingIsQueuedWithoutAMatchingSetupOrTheUsersAgreement) {
  struct TCase {
    const char* name;
    std::string checksum;  // the published file; empty: the server is gone
    const char* lastAnswer;
    const char* lastQuestion;
  };
  // Each case asks exactly two questions: the offer, answered Yes, and then the failure message or
  // the request to close. The 64 letters in the first case have the form of a digest but do not
  // match, while the second case has no digest at all; both end in the same message.
  const TCase cases[] = {
      {"a wrong checksum", std::string(64, 'a'), "OK", "does not match the checksum"},
      {"a checksum file without one", "not a checksum", "OK", "does not match the checksum"},
      {"a server that does not answer", "", "Abort", "Cannot connect to the remote host 127.0.0.1:"},
      {"Cancel to closing the program", Sha256(SetupBytes()), "Cancel", "Corvanta needs to be closed now"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The offer of the case before used up the language, so it is put back for each round.
    ProofingOfferQueue().Requeue(kFrench);
    std::optional<testsupport::THttpTestServer> gone;
    if (c.checksum.empty()) {
      // Starting a server and then ending it yields an address with a port that was just free, so
      // the connection is refused. Its host must be read before the reset.
      gone.emplace();
      SetVendorSite({"http", gone->Host()});
      gone.reset();  // nothing listens on its port any more
    } else {
      SetVendorSite({"http", server.Host()});
      server.SetResourceAt(std::string(kSetupPath) + ".sha256", c.checksum);
    }
    // A new script for each case starts the count of questions at zero again.
    platform::TScriptedPrompts answers;
    answers.PushChoice("Yes");
    answers.PushChoice(c.lastAnswer);
    EXPECT_FALSE(ProofingOfferQueue().OfferProofingModuleDownload());
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_NE(answers.Asked()[1].text.find(c.lastQuestion), std::string::npos) << answers.Asked()[1].text;
    EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::None);
    // In the Cancel case the checksum matches and the download succeeds, so the finished setup has
    // to be deleted when the user declines to close.
    EXPECT_FALSE(fs::exists(SetupFile())) << "no setup is left behind";
  }
}

TEST_F(ProofingModuleOffer, TheHousekeepingOffersOnceTheUserIsIdle) {
  uint32_t now = platform::TickCount();
  // The lambda refers to the local now, so the previous source must be back before the test
  // returns.
  const auto previousTicks = platform::SetTickSource([&now] { return now; });
  // Marks the user as active at the frozen time, so the first housekeeping finds no idle time and
  // the answer pushed below stays unused.
  NoteUserActivity();
  prompts.PushChoice("No");
  mainWindow->IdleWork()->RunHousekeeping();
  EXPECT_TRUE(prompts.Asked().empty()) << "not while the user works";
  // Six seconds without activity are enough for the user to count as idle.
  now += 6000;
  mainWindow->IdleWork()->RunHousekeeping();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("French"), std::string::npos) << prompts.Asked()[0].text;
  mainWindow->IdleWork()->RunHousekeeping();
  EXPECT_EQ(prompts.Asked().size(), 1u) << "a language is offered once";
  platform::SetTickSource(previousTicks);
}

}  // namespace
