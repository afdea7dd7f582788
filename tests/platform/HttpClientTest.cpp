// HTTP GET against a server on 127.0.0.1: the whole body, a range resumed only while If-Range
// still names the server's copy, a body that breaks off before its announced length, the size
// cap, an empty body, and addresses that are not http or https.

#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HttpTestServer.h"

namespace {

struct TFetched {
  platform::THttpResponse response;
  std::string body;
  // Counts calls of the start callback, which tells "never started" from "started with an empty
  // body".
  int starts = 0;
};

TFetched Fetch(const platform::THttpRequest& request) {
  TFetched fetched;
  // The comma expression counts the start and then answers true. Both callbacks answer true so
  // that the transfer goes on; the body arrives through the second one while HttpGet is still
  // running.
  fetched.response = platform::HttpGet(
      request, [&](const platform::THttpResponse&) { return ++fetched.starts, true; },
      [&](std::span<const uint8_t> data) {
        fetched.body.append(reinterpret_cast<const char*>(data.data()), data.size());
        return true;
      });
  return fetched;
}

// The pattern repeats every 23 bytes, which does not divide 100000: the byte at that offset is 't'
// (100000 % 23 = 19), not 'a'. A body resumed at the wrong place therefore differs.
std::string Body(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 23);
  return body;
}

TEST(HttpClient, Transfers) {
  using enum platform::THttpResult;
  testsupport::THttpTestServer server;
  const std::string url = "http://" + server.Host() + "/file.bin";
  struct Case {
    const char* name;
    uint64_t resumeFrom;
    std::string validator;
    // npos stands for a body that is not cut.
    size_t cut;
    // 0 sets no cap, as the whole 300000 bytes of the first case show.
    uint64_t cap;
    platform::THttpResult result;
    bool resumed;
    // Bytes delivered by this fetch, so a resumed one counts 200000 and not 300000.
    size_t bodySize;
  };
  const Case cases[] = {
      {"whole", 0, "", std::string::npos, 0, Complete, false, 300000},
      {"resumed while unchanged", 100000, "\"v1\"", std::string::npos, 0, Complete, true, 200000},
      {"changed: whole again", 100000, "\"old\"", std::string::npos, 0, Complete, false, 300000},
      {"broken off", 0, "", 1000, 0, ReadFailed, false, 1000},
      {"over the cap", 0, "", std::string::npos, 5000, TooLarge, false, 0},
  };
  for (const Case& c : cases) {
    server.SetResource(Body(300000), "\"v1\"");
    // Set before the request, as it applies to the next response.
    if (c.cut != std::string::npos) server.CutNextAfter(c.cut);
    platform::THttpRequest request;
    request.url = url;
    request.resumeFrom = c.resumeFrom;
    request.validator = c.validator;
    request.maxBytes = c.cap;
    const TFetched fetched = Fetch(request);
    EXPECT_EQ(fetched.response.result, c.result) << c.name;
    EXPECT_EQ(fetched.response.resumed, c.resumed) << c.name;
    // How much arrives before the cap stops the transfer is left open, so the body is not compared
    // in that case.
    if (c.result != TooLarge) {
      EXPECT_EQ(fetched.body.size(), c.bodySize) << c.name;
      // With the old validator the server sends the file from the start although resumeFrom is
      // 100000, so the expected offset follows resumed and not the request.
      EXPECT_EQ(fetched.body, Body(300000).substr(c.resumed ? c.resumeFrom : 0, c.bodySize)) << c.name;
    }
    // The length of the whole file, even when just the last 200000 bytes were sent.
    EXPECT_EQ(fetched.response.totalLength, 300000u) << c.name;
    EXPECT_EQ(fetched.response.validator, "\"v1\"") << c.name;
    EXPECT_EQ(fetched.starts, 1) << c.name;
  }
  const std::vector<std::string> requests = server.Requests();
  // An assertion that ends the test, because the lines below index into the list.
  ASSERT_GE(requests.size(), 3u);
  // Requests are kept in the order of the cases, so index 1 is the resumed one. Range and If-Range
  // must travel together: the server then picks part or whole in a single exchange.
  EXPECT_NE(requests[1].find("Range: bytes=100000-"), std::string::npos);
  EXPECT_NE(requests[1].find("If-Range: \"v1\""), std::string::npos);
}

TEST(HttpClient, EmptyBodyStartsAndCompletes) {
  testsupport::THttpTestServer server;
  server.SetResource("", "");
  platform::THttpRequest request;
  request.url = "http://" + server.Host() + "/empty";
  const TFetched fetched = Fetch(request);
  EXPECT_EQ(fetched.response.result, platform::THttpResult::Complete);
  // The start callback must come even though no data follows it.
  EXPECT_EQ(fetched.starts, 1);
  EXPECT_TRUE(fetched.body.empty());
}

TEST(HttpClient, OnlyWebAddresses) {
  // The last one has no scheme at all.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "data:text/plain,x", "127.0.0.1/x"}) {
    platform::THttpRequest request;
    request.url = url;
    const TFetched fetched = Fetch(request);
    EXPECT_EQ(fetched.response.result, platform::THttpResult::ConnectFailed) << url;
    // Refused before any response, so the start callback does not run.
    EXPECT_EQ(fetched.starts, 0) << url;
  }
  // The scheme is compared without regard to case.
  EXPECT_TRUE(platform::IsWebAddress("HTTPS://x.org/"));
}

TEST(HttpClient, NobodyListening) {
  std::string host;
  {
    testsupport::THttpTestServer server;
    // The server ends with the block, so the address was in use a moment ago and now has nobody
    // behind it.
    host = server.Host();
  }
  platform::THttpRequest request;
  request.url = "http://" + host + "/x";
  EXPECT_EQ(Fetch(request).response.result, platform::THttpResult::ConnectFailed);
}

}  // namespace
