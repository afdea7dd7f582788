#pragma once
// The local channel between copies of the program run by one user: every running copy listens
// on a socket of its own in a folder of the user's runtime folder, and other copies send it
// numbered requests with an optional text. Only processes of the same user are answered.
//
// A request is [32-bit code][32-bit length][length bytes], little-endian; the answer is one
// 32-bit signed value. A request the receiver does not answer gets no answer at all.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLocalServer;

namespace platform {

// The longest text a request may carry.
constexpr uint32_t kMaxInstancePayload = 1u << 20;

struct TInstanceRequest {
  uint32_t code = 0;
  std::string payload;
};

// What the bytes received on a connection so far hold.
enum class TInstanceFrame { Incomplete, Complete, Refused };
// Reads the request at the start of the received bytes: Incomplete until all of it arrived,
// Refused when it announces a text longer than kMaxInstancePayload.
[[nodiscard]] TInstanceFrame ReadInstanceRequest(std::span<const uint8_t> received, TInstanceRequest& request);

// The folder of a channel's sockets in the runtime folder, made private when missing.
std::filesystem::path InstanceChannelFolder(std::string_view channel);

// One running copy's end of the channel. Requests are handled in the Qt event loop of the
// thread that made the server.
class TInstanceServer {
 public:
  // Answers a request, or nothing (no answer is sent).
  using THandler = std::function<std::optional<int32_t>(const TInstanceRequest&)>;

  TInstanceServer(std::string channel, THandler handler);
  ~TInstanceServer();
  TInstanceServer(const TInstanceServer&) = delete;
  TInstanceServer& operator=(const TInstanceServer&) = delete;

  // Starts listening on this process's socket; false when it cannot.
  [[nodiscard]] bool Listen();
  const std::filesystem::path& SocketPath() const { return m_socketPath; }

 private:
  void AcceptConnections();

  std::string m_channel;
  THandler m_handler;
  std::filesystem::path m_socketPath;
  std::unique_ptr<QLocalServer> m_server;
};

// The sockets of a channel, oldest first.
std::vector<std::filesystem::path> ListInstanceSockets(std::string_view channel);
// The socket this process listens on (or would) in a channel.
std::filesystem::path OwnInstanceSocket(std::string_view channel);
// True when something listens on the socket; a socket nobody listens on any more is removed.
bool InstanceSocketAlive(const std::filesystem::path& socket);
// Sends a request and waits for the answer at most timeoutMs; none when the receiver cannot be
// reached, is another user's, or does not answer in time.
std::optional<int32_t> SendInstanceRequest(const std::filesystem::path& socket, const TInstanceRequest& request,
                                           int timeoutMs);

}  // namespace platform
