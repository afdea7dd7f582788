#pragma once
// A web server on 127.0.0.1 for the download tests: one resource served at every path with an
// ETag (or, for a path given its own, that one's body), ranges answered (206) while If-Range still names the current ETag, and a connection that
// can be cut after a number of body bytes, the full length announced. Requests are kept for the
// test to read.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class THttpTestServer {
 public:
  THttpTestServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 8);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~THttpTestServer() {
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    m_thread.join();
  }
  THttpTestServer(const THttpTestServer&) = delete;
  THttpTestServer& operator=(const THttpTestServer&) = delete;

  // "127.0.0.1:port", the host part of the addresses.
  std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }

  void SetResource(std::string body, std::string etag) {
    std::lock_guard lock(m_mutex);
    m_body = std::move(body);
    m_etag = std::move(etag);
  }
  // The body served at this path ("/files/a.bin") in place of the resource, without an ETag.
  void SetResourceAt(const std::string& path, std::string body) {
    std::lock_guard lock(m_mutex);
    m_bodiesAt[path] = std::move(body);
  }
  // The next answer ends after this many body bytes.
  void CutNextAfter(size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_cutAfter = bytes;
  }
  // After the cut answer the resource becomes this one (the file changed on the server).
  void ReplaceAfterCut(std::string body, std::string etag) {
    std::lock_guard lock(m_mutex);
    m_nextBody = std::move(body);
    m_nextEtag = std::move(etag);
  }
  std::vector<std::string> Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

 private:
  static std::string Header(const std::string& request, const std::string& name) {
    const size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
  }

  void Serve() {
    while (!m_stopping) {
      const int client = ::accept(m_listener, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
      }
      Answer(client, request);
      ::close(client);
    }
  }

  void Answer(int client, const std::string& request) {
    std::string body;
    std::string etag;
    size_t cut = std::string::npos;
    {
      std::lock_guard lock(m_mutex);
      m_requests.push_back(request);
      body = m_body;
      etag = m_etag;
      const size_t pathStart = request.find(' ') + 1;
      const auto own = m_bodiesAt.find(request.substr(pathStart, request.find(' ', pathStart) - pathStart));
      if (own != m_bodiesAt.end()) {
        body = own->second;
        etag.clear();
      }
      std::swap(cut, m_cutAfter);
      if (cut != std::string::npos && !m_nextEtag.empty()) {
        m_body = std::move(m_nextBody);
        m_etag = std::move(m_nextEtag);
        m_nextEtag.clear();
      }
    }
    size_t from = 0;
    const std::string range = Header(request, "Range");
    const std::string ifRange = Header(request, "If-Range");
    const bool partial = range.starts_with("bytes=") && (ifRange.empty() || ifRange == etag);
    if (partial) from = std::min<size_t>(std::stoul(range.substr(6)), body.size());
    std::string head = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Length: " + std::to_string(body.size() - from) + "\r\n";
    if (partial) head += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" + std::to_string(body.size()) + "\r\n";
    if (!etag.empty()) head += "ETag: " + etag + "\r\n";
    head += "Connection: close\r\n\r\n";
    const std::string sent = head + body.substr(from, std::min(cut, body.size() - from));
    size_t done = 0;
    while (done < sent.size()) {
      const ssize_t wrote = ::send(client, sent.data() + done, sent.size() - done, MSG_NOSIGNAL);
      if (wrote <= 0) return;
      done += static_cast<size_t>(wrote);
    }
  }

  int m_listener = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::string m_body;
  std::string m_etag;
  std::string m_nextBody;
  std::string m_nextEtag;
  std::map<std::string, std::string> m_bodiesAt;
  size_t m_cutAfter = std::string::npos;
  std::vector<std::string> m_requests;
};

}  // namespace testsupport
