/*
 * Runs one HTTP GET to its end on the calling thread. HttpGet builds a TTransfer, whose Run sends
 * the request and spins a local event loop while the reply's signals and two timers drive the
 * work. ReadAvailable takes the headers once and then hands each chunk to the sink, and Finish
 * settles the result when nothing has stopped the transfer earlier. The m_started and m_stopped
 * flags are shared by these steps: the first says whether the headers were taken, the second keeps
 * the first reason for stopping.
 */
#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <cctype>
#include <mutex>

namespace platform {

namespace {

// "bytes first-last/total": the total, when given.
std::optional<uint64_t> TotalOfContentRange(const QByteArray& range) {
  const qsizetype slash = range.lastIndexOf('/');
  if (slash < 0) return std::nullopt;
  bool ok = false;
  const qulonglong total = range.mid(slash + 1).trimmed().toULongLong(&ok);
  return ok ? std::optional<uint64_t>(total) : std::nullopt;
}

std::optional<uint64_t> ContentLength(const QNetworkReply& reply) {
  // A missing header reads as empty bytes and fails the conversion, so it stays distinct from an
  // announced length of 0.
  const QByteArray header = reply.rawHeader("Content-Length");
  bool ok = false;
  const qulonglong length = header.trimmed().toULongLong(&ok);
  return ok ? std::optional<uint64_t>(length) : std::nullopt;
}

// One request on its own event loop; the reply's signals drive it.
class TTransfer {
 public:
  TTransfer(const THttpRequest& request, const THttpStart& start, const THttpSink& sink, const THttpProgress& progress)
      : m_request(request), m_start(start), m_sink(sink), m_progress(progress) {}

  THttpResponse Run() {
    static std::once_flag proxySetting;
    // The proxy setting is process-wide, so it is made once however many transfers run, on
    // whatever threads.
    std::call_once(proxySetting, [] { QNetworkProxyFactory::setUseSystemConfiguration(true); });
    // The loop first: on a thread Qt did not start, it brings the event dispatcher the reply needs.
    QEventLoop loop;
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(m_request.url)));
    // Only http and https, and never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_request.maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Corvanta Word Zozavadiz"));
    // The announced lengths are those of the bytes kept.
    request.setRawHeader("Accept-Encoding", "identity");
    // Holding 500 bytes sends "bytes=500-". With If-Range, a server whose resource has changed
    // sends it whole with status 200, and m_response.resumed then stays false.
    if (m_request.resumeFrom > 0) {
      request.setRawHeader("Range", QByteArray("bytes=") + QByteArray::number(static_cast<qulonglong>(m_request.resumeFrom)) + "-");
      if (!m_request.validator.empty()) request.setRawHeader("If-Range", QByteArray::fromStdString(m_request.validator));
    }
    m_reply = manager.get(request);
    QTimer idle;
    idle.setSingleShot(true);
    // The same stall is reported by how far the transfer got: before the headers were taken it
    // counts as a failed connection, afterwards as a broken read.
    QObject::connect(&idle, &QTimer::timeout, [this] { Stop(m_started ? THttpResult::ReadFailed : THttpResult::ConnectFailed); });
    QObject::connect(m_reply, &QNetworkReply::readyRead, [this, &idle] {
      // Each arrival restarts the timer, so it limits the gaps between data and not the length of
      // the transfer.
      idle.start(m_request.idleTimeout);
      ReadAvailable();
    });
    QObject::connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start(m_request.idleTimeout);
    QTimer whole;
    whole.setSingleShot(true);
    QObject::connect(&whole, &QTimer::timeout, [this] { Stop(m_started ? THttpResult::ReadFailed : THttpResult::ConnectFailed); });
    if (m_request.totalTimeout.count() > 0) whole.start(m_request.totalTimeout);
    // A reply that has already finished will not emit the signal that ends the loop, so entering
    // it then would hang until a timer fired.
    if (!m_reply->isFinished()) loop.exec();
    whole.stop();
    idle.stop();
    // Picks up bytes still buffered when the loop ended.
    if (!m_stopped) ReadAvailable();
    Finish();
    // Deleted while the timers still exist, because the readyRead handler holds a reference to
    // idle.
    delete m_reply;
    return m_response;
  }

 private:
  void Stop(THttpResult result) {
    if (m_stopped) return;
    // Set before abort(), which emits finished and so ends the loop; the flag keeps Finish and
    // later calls from replacing this result.
    m_stopped = true;
    m_response.result = result;
    m_reply->abort();
  }

  // The status and headers, once, before the first body bytes; false when the answer is refused.
  bool TakeHeaders() {
    // A refused answer never reaches this shortcut, since both callers check m_stopped first.
    if (m_started) return true;
    m_started = true;
    m_response.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_response.status < 200 || m_response.status >= 300) {
      Stop(THttpResult::ConnectFailed);
      return false;
    }
    m_response.resumed = m_response.status == 206 && m_request.resumeFrom > 0;
    // The Content-Length of a 206 answer covers only the part sent. Resuming at 500 of 1000 bytes,
    // it says 500, while the total of 1000 stands in Content-Range.
    if (m_response.resumed) {
      m_response.totalLength = TotalOfContentRange(m_reply->rawHeader("Content-Range"));
    } else {
      m_response.totalLength = ContentLength(*m_reply);
    }
    const QByteArray etag = m_reply->rawHeader("ETag");
    m_response.validator = (etag.isEmpty() ? m_reply->rawHeader("Last-Modified") : etag).toStdString();
    if (m_start && !m_start(m_response)) {
      Stop(THttpResult::WriteFailed);
      return false;
    }
    return true;
  }

  void ReadAvailable() {
    if (m_stopped || !TakeHeaders()) return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty()) return;
    const auto size = static_cast<uint64_t>(chunk.size());
    // Tested before the sink sees the chunk: with a cap of 100 and 80 bytes delivered, a chunk of
    // 30 is dropped whole, while one of 20 still passes. Resumed bytes do not count.
    if (m_request.maxBytes > 0 && m_response.bodyBytes + size > m_request.maxBytes) {
      Stop(THttpResult::TooLarge);
      return;
    }
    if (!m_sink(std::span(reinterpret_cast<const uint8_t*>(chunk.constData()), static_cast<size_t>(size)))) {
      Stop(THttpResult::WriteFailed);
      return;
    }
    m_response.bodyBytes += size;
    // Progress is told about the whole resource: resumed at 500 with 200 new bytes, it reports
    // 700.
    const uint64_t held = (m_response.resumed ? m_request.resumeFrom : 0) + m_response.bodyBytes;
    if (m_progress && !m_progress(held, m_response.totalLength)) Stop(THttpResult::Cancelled);
  }

  void Finish() {
    if (m_stopped) return;
    if (m_reply->error() != QNetworkReply::NoError) {
      m_response.result = m_started && m_response.status >= 200 && m_response.status < 300 ? THttpResult::ReadFailed
                                                                                            : THttpResult::ConnectFailed;
      return;
    }
    // For an empty body this is where the headers are taken and the start callback runs.
    if (!TakeHeaders()) return;
    // A body that ends before its announced length broke off.
    const std::optional<uint64_t> announced = ContentLength(*m_reply);
    // Content-Length counts only this answer's bytes, as bodyBytes does, so the comparison also
    // holds for a resumed transfer.
    if (announced && m_response.bodyBytes < *announced) {
      m_response.result = THttpResult::ReadFailed;
      return;
    }
    m_response.result = THttpResult::Complete;
  }

  // References to the caller's arguments, so a transfer must not outlive the HttpGet call that
  // made it.
  const THttpRequest& m_request;
  const THttpStart& m_start;
  const THttpSink& m_sink;
  const THttpProgress& m_progress;
  QNetworkReply* m_reply = nullptr;
  THttpResponse m_response;
  bool m_started = false;
  bool m_stopped = false;
};

}  // namespace

bool IsWebAddress(std::string_view url) {
  const auto startsWith = [url](std::string_view scheme) {
    // A shorter address must be turned away before the loop indexes it.
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

bool CanDownload(std::string_view scheme) {
  if (scheme == "http") return true;
  // An empty scheme is judged as https. The comparison is exact, so the scheme is expected in
  // lower case.
  return (scheme.empty() || scheme == "https") && QSslSocket::supportsSsl();
}

THttpResponse HttpGet(const THttpRequest& request, const THttpStart& start, const THttpSink& sink,
                      const THttpProgress& progress) {
  // The default response already says ConnectFailed. Without an application object nothing is
  // sent.
  if (!IsWebAddress(request.url) || QCoreApplication::instance() == nullptr) return {};
  return TTransfer(request, start, sink, progress).Run();
}

}  // namespace platform
