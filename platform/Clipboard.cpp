#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "platform/QtBitmap.h"

namespace platform {

namespace {

class TSystemClipboard : public TClipboardSource {
 public:
  bool Open(int /*timeoutMs*/) override {
    m_data = nullptr;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    m_data = QGuiApplication::clipboard()->mimeData();
    return m_data != nullptr;
  }
  void Close() override { m_data = nullptr; }
  bool HasText() const override { return m_data && m_data->hasText(); }
  bool HasRtf() const override { return m_data && m_data->hasFormat(kMimeRtf); }
  bool HasHtml() const override { return m_data && m_data->hasFormat(kMimeHtml); }
  bool HasImage() const override { return m_data && m_data->hasImage(); }
  bool HasFiles() const override {
    if (!m_data || !m_data->hasUrls()) return false;
    for (const QUrl& url : m_data->urls())
      if (url.isLocalFile()) return true;
    return false;
  }
  std::u16string Text() const override {
    if (!m_data) return {};
    const QString text = m_data->text();
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
  }
  std::vector<uint8_t> Rtf() const override { return Bytes(kMimeRtf); }
  std::vector<uint8_t> Html() const override { return Bytes(kMimeHtml); }
  std::optional<TBitmap> Image() const override {
    if (!HasImage()) return std::nullopt;
    TBitmap bitmap;
    if (!BitmapFromImage(qvariant_cast<QImage>(m_data->imageData()), bitmap)) return std::nullopt;
    return bitmap;
  }
  std::vector<std::filesystem::path> Files() const override {
    std::vector<std::filesystem::path> files;
    if (!m_data) return files;
    for (const QUrl& url : m_data->urls())
      if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    return files;
  }
  bool HasFileContents() const override {
    return m_data && m_data->hasFormat(kMimeFileGroupDescriptor) && m_data->hasFormat(kMimeFileContents);
  }
  std::vector<uint8_t> FileContents() const override { return Bytes(kMimeFileContents); }
  std::optional<uint16_t> ProgramWord() const override {
    const std::vector<uint8_t> bytes = Bytes(kMimeProgramWord);
    if (bytes.size() < 2) return std::nullopt;
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  }

 private:
  std::vector<uint8_t> Bytes(const char* mime) const {
    if (!m_data || !m_data->hasFormat(mime)) return {};
    const QByteArray bytes = m_data->data(mime);
    return {bytes.begin(), bytes.end()};
  }

  const QMimeData* m_data = nullptr;
};

TClipboardSource*& Installed() {
  static TClipboardSource* source = nullptr;
  return source;
}

}  // namespace

TClipboardSource& ClipboardSource() {
  static TSystemClipboard system;
  return Installed() ? *Installed() : system;
}

TClipboardSource* SetClipboardSource(TClipboardSource* source) {
  TClipboardSource* previous = Installed();
  Installed() = source;
  return previous;
}

}  // namespace platform
