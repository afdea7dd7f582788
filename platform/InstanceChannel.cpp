/*
 * Carries short requests between running copies of the program over Unix sockets, one socket file
 * per process, named by its process number. The receiving side uses Qt: Listen opens the socket,
 * and ServeConnection gathers bytes until ReadInstanceRequest finds a whole frame, calls the
 * handler and closes. The sending side uses plain system calls under one deadline and needs no
 * event loop. Both ends check that the peer runs as the same user, and socket files left by dead
 * processes are removed when a connection to them is refused or their number is used again.
 */
#include "platform/InstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/ByteOrder.h"
#include "platform/FileDescriptor.h"
#include "platform/LockFile.h"
#include "platform/PrivateFiles.h"

namespace platform {
namespace {

constexpr size_t kHeaderSize = 8;
// A client that has not sent its whole request by then is dropped.
constexpr int kIncompleteRequestMs = 5000;

bool PeerIsThisUser(int fd) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  // The kernel supplies these credentials, so the peer cannot state a user of its own choosing. A
  // failed query counts as another user.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == ::geteuid();
}

bool FillAddress(const std::filesystem::path& socket, sockaddr_un& address) {
  const std::string text = socket.string();
  // The path must leave room for its terminating zero, which the copy below includes; a longer one
  // is turned down instead of being cut to a different name.
  if (text.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}


int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Clamped at 0 because poll takes a negative time-out as waiting forever.
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Waits for the descriptor; false on time-out or error.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    // The remaining time is worked out again on each round, so interrupting signals cannot stretch
    // the wait.
    const int ready = ::poll(&entry, 1, RemainingMs(deadline));
    // A hang-up counts as ready: the next send or recv then reports the closed connection itself.
    if (ready > 0) return (entry.revents & (events | POLLHUP)) != 0;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Connects to the socket; -1 when nobody listens there (ECONNREFUSED is reported through `refused`).
int Connect(const std::filesystem::path& socket, bool& refused) {
  refused = false;
  sockaddr_un address{};
  if (!FillAddress(socket, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // A refusal means the socket file exists but nobody listens. It is kept apart from other
    // failures because only then may the file be removed.
    refused = errno == ECONNREFUSED;
    ::close(fd);
    return -1;
  }
  return fd;
}

void RemoveDeadSocket(const std::filesystem::path& socket) {
  struct stat st {};
  // lstat does not follow links, and only a socket owned by this user is unlinked, so other files
  // at that path stay.
  if (::lstat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(socket.c_str());
}

// One client's connection: collects the request, answers it once and closes.
void ServeConnection(QLocalSocket* connection, const TInstanceServer::THandler& handler) {
  // Checked before any byte is read, so another user's request never reaches the handler.
  if (!PeerIsThisUser(static_cast<int>(connection->socketDescriptor()))) {
    connection->abort();
    connection->deleteLater();
    return;
  }
  // Shared with the readyRead handler, since a request may arrive over several signals and this
  // function returns before the first.
  auto buffer = std::make_shared<QByteArray>();
  auto* timer = new QTimer(connection);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, connection, [connection] { connection->abort(); });
  // Not restarted when data arrives, so a client sending byte by byte is still cut off.
  timer->start(kIncompleteRequestMs);
  // Covers every later ending, whether by answer, refusal or time-out; the timer is a child of the
  // connection and goes with it.
  QObject::connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
  QObject::connect(connection, &QLocalSocket::readyRead, connection, [connection, buffer, handler] {
    buffer->append(connection->readAll());
    TInstanceRequest request;
    const TInstanceFrame frame = ReadInstanceRequest(
        {reinterpret_cast<const uint8_t*>(buffer->constData()), static_cast<size_t>(buffer->size())}, request);
    if (frame == TInstanceFrame::Incomplete) return;
    if (frame == TInstanceFrame::Refused) {
      connection->abort();
      return;
    }
    // Emptied before the handler runs, so the same request cannot be read twice. Bytes that
    // followed the request are dropped too.
    buffer->clear();
    const std::optional<int32_t> answer = handler(request);
    // The sender sees the connection end without a reply and returns nothing.
    if (!answer) {
      connection->abort();
      return;
    }
    uint8_t reply[4];
    WriteU32LE(reply, static_cast<uint32_t>(*answer));
    connection->write(reinterpret_cast<const char*>(reply), sizeof reply);
    // Closes only after the pending reply has been written, which abort() would discard.
    connection->disconnectFromServer();
  });
}

}  // namespace

TInstanceFrame ReadInstanceRequest(std::span<const uint8_t> received, TInstanceRequest& request) {
  if (received.size() < kHeaderSize) return TInstanceFrame::Incomplete;
  const uint32_t length = ReadU32LE(received.data() + 4);
  // Judged from the header alone, so an oversized request is refused without waiting for its text.
  if (length > kMaxInstancePayload) return TInstanceFrame::Refused;
  // A text of 3 bytes needs 11 in all. The request is left untouched until they are there.
  if (received.size() < kHeaderSize + length) return TInstanceFrame::Incomplete;
  request.code = ReadU32LE(received.data());
  request.payload.assign(reinterpret_cast<const char*>(received.data()) + kHeaderSize, length);
  return TInstanceFrame::Complete;
}

std::filesystem::path InstanceChannelFolder(std::string_view channel) {
  const std::filesystem::path runtime = RuntimeFolder();
  // An empty path stands for failure here, and the callers pass it on as no socket or an empty
  // list.
  if (runtime.empty()) return {};
  const std::filesystem::path folder = runtime / std::string(channel);
  return EnsurePrivateFolder(folder) ? folder : std::filesystem::path();
}

TInstanceServer::TInstanceServer(std::string channel, THandler handler)
    : m_channel(std::move(channel)), m_handler(std::move(handler)) {}

TInstanceServer::~TInstanceServer() {
  if (m_server) {
    m_server->close();  // removes the socket file
  }
}

bool TInstanceServer::Listen() {
  m_socketPath = OwnInstanceSocket(m_channel);
  if (m_socketPath.empty()) return false;
  RemoveDeadSocket(m_socketPath);  // left by a process that had our number before
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(QString::fromStdString(m_socketPath.string()))) {
    m_server.reset();
    return false;
  }
  QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { AcceptConnections(); });
  return true;
}

void TInstanceServer::AcceptConnections() {
  while (QLocalSocket* connection = m_server->nextPendingConnection()) ServeConnection(connection, m_handler);
}

std::filesystem::path OwnInstanceSocket(std::string_view channel) {
  const std::filesystem::path folder = InstanceChannelFolder(channel);
  return folder.empty() ? folder : folder / std::to_string(::getpid());
}

std::vector<std::filesystem::path> ListInstanceSockets(std::string_view channel) {
  const std::filesystem::path folder = InstanceChannelFolder(channel);
  std::vector<std::pair<timespec, std::filesystem::path>> found;
  std::error_code error;
  if (folder.empty()) return {};
  // With the error code given, a folder that cannot be opened yields no entries instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) continue;
    found.emplace_back(st.st_mtim, entry.path());
  }
  // Nanoseconds and then the path break ties, so sockets made in the same second still come out in
  // a fixed order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec < b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec < b.first.tv_nsec;
    return a.second < b.second;
  });
  std::vector<std::filesystem::path> sockets;
  for (auto& [time, path] : found) sockets.push_back(std::move(path));
  return sockets;
}

bool InstanceSocketAlive(const std::filesystem::path& socket) {
  bool refused = false;
  // Connecting is the test itself. Failures other than a refusal also give false but leave the
  // file in place.
  const TFd fd(Connect(socket, refused));
  if (refused) RemoveDeadSocket(socket);
  return fd.Get() >= 0;
}

std::optional<int32_t> SendInstanceRequest(const std::filesystem::path& socket, const TInstanceRequest& request,
                                           int timeoutMs) {
  if (request.payload.size() > kMaxInstancePayload) return std::nullopt;
  // One deadline covers sending and receiving together, so a slow send leaves less time for the
  // answer.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool refused = false;
  const TFd fd(Connect(socket, refused));
  if (fd.Get() < 0) {
    if (refused) RemoveDeadSocket(socket);
    return std::nullopt;
  }
  // Checked before sending, so the text does not go to a process of another user.
  if (!PeerIsThisUser(fd.Get())) return std::nullopt;

  std::string frame(kHeaderSize, '\0');
  WriteU32LE(reinterpret_cast<uint8_t*>(frame.data()), request.code);
  WriteU32LE(reinterpret_cast<uint8_t*>(frame.data()) + 4, static_cast<uint32_t>(request.payload.size()));
  frame += request.payload;
  size_t sent = 0;
  while (sent < frame.size()) {
    if (!WaitFor(fd.Get(), POLLOUT, deadline)) return std::nullopt;
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
    // process. MSG_DONTWAIT leaves all waiting to WaitFor, which knows the deadline.
    const ssize_t n = ::send(fd.Get(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::nullopt;
    }
    sent += static_cast<size_t>(n);
  }
  uint8_t reply[4];
  size_t received = 0;
  // A stream may deliver even four bytes in pieces.
  while (received < sizeof reply) {
    if (!WaitFor(fd.Get(), POLLIN, deadline)) return std::nullopt;
    const ssize_t n = ::recv(fd.Get(), reply + received, sizeof reply - received, MSG_DONTWAIT);
    // The receiver closed without a full answer, as it does when its handler gives none.
    if (n == 0) return std::nullopt;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::nullopt;
    }
    received += static_cast<size_t>(n);
  }
  return static_cast<int32_t>(ReadU32LE(reply));
}

}  // namespace platform
