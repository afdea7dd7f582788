#pragma once
// HTTP GET over Qt Network: http and https only (redirects among them, never from https to
// http), certificates checked, the proxy taken from the environment, a range resumed only while
// the resource's validator is unchanged (If-Range), a time-out while no data arrives, a size cap,
// and progress with cancel. The body goes to the caller's sink as it arrives.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace platform {

struct THttpRequest {
  std::string url;
  uint64_t resumeFrom = 0;  // bytes already held: asked for as a range from there
  std::string validator;    // sent as If-Range with the range: ETag, else Last-Modified
  std::chrono::milliseconds idleTimeout{30000};
  std::chrono::milliseconds totalTimeout{0};  // 0: none
  uint64_t maxBytes = 0;  // of the body; 0: no cap
  int maxRedirects = 5;
};

enum class THttpResult : uint8_t {
  Complete,       // the whole body arrived
  ConnectFailed,  // no answer, an error status, a refused certificate, a scheme other than http(s)
  ReadFailed,     // the body broke off or stalled before its announced end
  WriteFailed,    // the sink refused the data
  TooLarge,       // the body passed the cap
  Cancelled,      // progress asked to stop
};

struct THttpResponse {
  THttpResult result = THttpResult::ConnectFailed;
  int status = 0;
  std::optional<uint64_t> totalLength;  // of the whole resource, when the server says
  std::string validator;                // ETag, else Last-Modified; empty when none
  bool resumed = false;                 // the body continues at resumeFrom (206)
  uint64_t bodyBytes = 0;               // handed to the sink
};

// Called once with the status and headers before any body byte (also for an empty body);
// false stops the request.
using THttpStart = std::function<bool(const THttpResponse& headers)>;
// False: the data could not be kept.
using THttpSink = std::function<bool(std::span<const uint8_t> data)>;
// Bytes of the resource held so far (resumed part included) and its total; false cancels.
using THttpProgress = std::function<bool(uint64_t held, std::optional<uint64_t> total)>;

// Runs the request to its end on the calling thread (its own event loop).
THttpResponse HttpGet(const THttpRequest& request, const THttpStart& start, const THttpSink& sink,
                      const THttpProgress& progress = {});

// The address's scheme is http or https (case-insensitive).
bool IsWebAddress(std::string_view url);
// Requests of the scheme can be made: http always, https while a TLS library could be loaded.
bool CanDownload(std::string_view scheme);

}  // namespace platform
