// Downloads from a server on 127.0.0.1: a broken transfer resumed only while the file is
// unchanged, giving up on the first question, empty files, silent downloads, and a worker whose
// questions the main thread shows.

#include "shell/DownloadFile.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/UserPrompt.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty text, so tests that care about the difference ask
// fs::exists as well.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes repeat every 251 places, so a piece joined at a wrong offset shows up unless it is off
// by a multiple of 251. Seeds 'a' and 'k' give texts that differ at each place, so a mixture of
// the two equals neither.
std::string Body(size_t size, char seed) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(seed + i % 251);
  return body;
}

class DownloadFileTest : public ::testing::Test {
 protected:
  // The tests share one folder name, so it is emptied first; a big.bin left by an earlier test
  // would spoil the checks that no file exists.
  void SetUp() override {
    m_folder = testsupport::TempDir() / "download-file";
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  TDownloadRequest Request(const std::string& host, int flags = 0) {
    TDownloadRequest request;
    request.scheme = "http";
    request.host = host;
    request.path = "files/big.bin";
    request.flags = flags;
    request.target = m_folder / "big.bin";
    return request;
  }
  fs::path m_folder;
};

// A port nobody listens on.
std::string ClosedHost() {
  // The server is destroyed on return, after its address has been copied into the result, so the
  // caller gets an address whose port has just been closed.
  testsupport::THttpTestServer server;
  return server.Host();
}

TEST_F(DownloadFileTest, BrokenTransferResumesWhileTheFileIsUnchanged) {
  struct Case {
    const char* name;
    bool changedBeforeRetry;
  };
  for (const Case& c : {Case{"unchanged: resumed at the break", false}, Case{"changed: started again", true}}) {
    testsupport::THttpTestServer server;
    const std::string first = Body(300000, 'a');
    const std::string second = Body(300000, 'k');
    server.SetResource(first, "\"v1\"");
    // The connection breaks after 100000 of 300000 bytes, which brings up the question answered
    // with Retry.
    server.CutNextAfter(100000);
    if (c.changedBeforeRetry) server.ReplaceAfterCut(second, "\"v2\"");
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("Retry");
    EXPECT_TRUE(DownloadFile(Request(server.Host()))) << c.name;
    // In the changed case the 100000 bytes already received belong to the old text and must be
    // thrown away, not continued with the new one.
    EXPECT_EQ(ReadAll(m_folder / "big.bin"), c.changedBeforeRetry ? second : first) << c.name;
    ASSERT_EQ(prompts.Asked().size(), 1u) << c.name;
    // The HTTP stack may send the first request again by itself when its connection closes before
    // it read the answer; the retry after the question continues from the break.
    const std::vector<std::string> requests = server.Requests();
    ASSERT_GE(requests.size(), 2u) << c.name;
    // The last request is the same in both cases: the client asks for the rest from byte 100000,
    // on condition that the tag is still "v1". The server decides: with the tag unchanged it sends
    // the rest, with "v2" the whole new file.
    EXPECT_NE(requests.back().find("Range: bytes=100000-"), std::string::npos) << c.name;
    EXPECT_NE(requests.back().find("If-Range: \"v1\""), std::string::npos) << c.name;
  }
}

TEST_F(DownloadFileTest, GivingUpLeavesNoFile) {
  testsupport::THttpTestServer server;
  server.SetResource(Body(300000, 'a'), "\"v1\"");
  // Some bytes do arrive before the break, so the check below shows that a partial file is not
  // left at the target.
  server.CutNextAfter(1000);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Abort");
  EXPECT_FALSE(DownloadFile(Request(server.Host())));
  EXPECT_FALSE(fs::exists(m_folder / "big.bin"));

  // A separate script for the unreachable server, so that its count of questions starts from
  // nothing.
  platform::TScriptedPrompts unreachable;
  unreachable.PushChoice("Abort");
  EXPECT_FALSE(DownloadFile(Request(ClosedHost())));
  EXPECT_EQ(unreachable.Asked().size(), 1u);
  EXPECT_FALSE(fs::exists(m_folder / "big.bin"));
}

TEST_F(DownloadFileTest, EmptyFileSucceeds) {
  testsupport::THttpTestServer server;
  server.SetResource("", "\"e\"");
  EXPECT_TRUE(DownloadFile(Request(server.Host())));
  ASSERT_TRUE(fs::exists(m_folder / "big.bin"));
  EXPECT_EQ(fs::file_size(m_folder / "big.bin"), 0u);
}

TEST_F(DownloadFileTest, SilentModeAsksNothing) {
  platform::TScriptedPrompts prompts;
  EXPECT_FALSE(DownloadFile(Request(ClosedHost(), kDownloadSilent)));
  EXPECT_TRUE(prompts.Asked().empty());

  testsupport::THttpTestServer server;
  server.SetResource(Body(5000, 'a'), "");
  // The first download never got a connection; this one breaks after 10 of 5000 bytes, so both
  // kinds of failure are shown to stay silent.
  server.CutNextAfter(10);
  EXPECT_FALSE(DownloadFile(Request(server.Host(), kDownloadSilent)));
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_FALSE(fs::exists(m_folder / "big.bin"));
}

TEST_F(DownloadFileTest, ProgressReachesTheBar) {
  testsupport::THttpTestServer server;
  server.SetResource(Body(70000, 'a'), "\"v\"");
  TDownloadRequest request = Request(server.Host(), kDownloadProgressBar);
  // Starts at -1, a value no report of progress gives, so a callback that is never called fails
  // the checks.
  int64_t position = -1;
  int64_t range = -1;
  // Each call overwrites the last, so what remains is the final report, which has to be the full
  // 70000 of 70000.
  request.progressBar = [&](int64_t done, int64_t total) {
    position = done;
    range = total;
  };
  EXPECT_TRUE(DownloadFile(request));
  EXPECT_EQ(position, 70000);
  EXPECT_EQ(range, 70000);
}

TEST_F(DownloadFileTest, AWorkersQuestionsShowOnTheMainThread) {
  testsupport::THttpTestServer server;
  server.SetResource(Body(300000, 'a'), "\"v1\"");
  server.CutNextAfter(100000);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Retry");
  QThread* askedOn = nullptr;
  // Notes the thread on which a question is answered and passes it on to the handler it replaced.
  // It is created after the scripted prompts, so those still supply Retry, and it is destroyed
  // before them, which restores the handlers in the right order.
  class TThreadNoting : public platform::TPromptHandler {
   public:
    explicit TThreadNoting(QThread*& askedOn) : m_askedOn(askedOn), m_previous(platform::SetPromptHandler(this)) {}
    ~TThreadNoting() override { platform::SetPromptHandler(m_previous); }
    platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>& interactive) override {
      m_askedOn = QThread::currentThread();
      return m_previous->Answer(prompt, interactive);
    }

   private:
    QThread*& m_askedOn;
    platform::TPromptHandler* m_previous;
  } noting(askedOn);
  DownloadStatus() = TDownloadState::Running;
  // The async policy is needed: a deferred call would never become ready and the loop below would
  // not end. That loop handles events while it waits, because the worker's question is shown on
  // this thread; calling get() at once would block it.
  std::future<bool> worker = std::async(std::launch::async, [&] { return DownloadFile(Request(server.Host())); });
  while (worker.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) QCoreApplication::processEvents();
  EXPECT_TRUE(worker.get());
  EXPECT_EQ(askedOn, QCoreApplication::instance()->thread());
  EXPECT_EQ(DownloadStatus().load(), TDownloadState::Done);
  EXPECT_EQ(ReadAll(m_folder / "big.bin"), Body(300000, 'a'));
  // The state is shared by the whole process, so it is set back for the tests that follow.
  DownloadStatus() = TDownloadState::Idle;
}

TEST_F(DownloadFileTest, TheMainThreadStopsAWorker) {
  testsupport::THttpTestServer server;
  server.SetResource(Body(3000000, 'a'), "\"v1\"");
  // Cancelled is set before the worker starts, so the result does not depend on timing. The worker
  // itself then turns the state into Failed.
  DownloadStatus() = TDownloadState::Cancelled;
  std::future<bool> worker = std::async(std::launch::async, [&] { return DownloadFile(Request(server.Host())); });
  while (worker.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) QCoreApplication::processEvents();
  EXPECT_FALSE(worker.get());
  EXPECT_EQ(DownloadStatus().load(), TDownloadState::Failed);
  EXPECT_FALSE(fs::exists(m_folder / "big.bin"));
  DownloadStatus() = TDownloadState::Idle;
}

}  // namespace
