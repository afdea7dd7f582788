/*
 * Gives the program its clipboard and drag data through Qt, behind one interface for reading and
 * one for writing. A reader answers from a single QMimeData; the system clipboard's reader fetches
 * that pointer in Open and drops it in Close, so between Close and the next Open it reports
 * nothing. Writing gathers the formats of a copy into one QMimeData and hands it over in one call.
 * ClipboardSource and ClipboardTarget pick the installed object when there is one, else a static
 * system one.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "platform/ClipboardHtmlHeader.h"
#include "platform/QtBitmap.h"

namespace platform {

namespace {

// Reads one QMimeData: the clipboard's while it is open, or a drag's.
class TMimeReader : public TClipboardSource {
 public:
  explicit TMimeReader(const QMimeData* data = nullptr) : m_data(data) {}
  bool Open(int /*timeoutMs*/) override { return m_data != nullptr; }
  // Keeps the pointer, so a drag's data can still be read after Close, unlike the system
  // clipboard's.
  void Close() override {}
  bool HasText() const override { return m_data && m_data->hasText(); }
  bool HasRtf() const override { return m_data && m_data->hasFormat(kMimeRtf); }
  bool HasHtml() const override { return m_data && m_data->hasFormat(kMimeHtml); }
  bool HasImage() const override { return m_data && m_data->hasImage(); }
  // A URL list may hold nothing but web links, so at least one URL must name a local file. Files
  // filters by the same test.
  bool HasFiles() const override {
    if (!m_data || !m_data->hasUrls()) return false;
    for (const QUrl& url : m_data->urls())
      if (url.isLocalFile()) return true;
    return false;
  }
  std::u16string Text() const override {
    if (!m_data) return {};
    const QString text = m_data->text();
    // The size counts UTF-16 units, so a character outside the basic plane counts as two and a
    // zero inside the text does not cut it short.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
  }
  std::vector<uint8_t> Rtf() const override { return Bytes(kMimeRtf); }
  // Other programs offer the bare page; the readers take it with the header.
  std::vector<uint8_t> Html() const override { return WithHtmlClipboardHeader(Bytes(kMimeHtml), Bytes(kMimeDraggedLink)); }
  std::optional<TBitmap> Image() const override {
    if (!HasImage()) return std::nullopt;
    TBitmap bitmap;
    // An offered picture can still fail to convert; the caller then gets none, even though
    // HasImage said true.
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
  // Both the descriptor and the contents must be offered; either one alone does not count as a
  // virtual file.
  bool HasFileContents() const override {
    return m_data && m_data->hasFormat(kMimeFileGroupDescriptor) && m_data->hasFormat(kMimeFileContents);
  }
  std::vector<uint8_t> FileContents() const override { return Bytes(kMimeFileContents); }
  std::vector<std::string> Formats() const override {
    std::vector<std::string> formats;
    if (!m_data) return formats;
    for (const QString& format : m_data->formats()) formats.push_back(format.toStdString());
    return formats;
  }
  // The view need not end in a zero, so it is copied to a string before Bytes takes it as a C
  // string. HTML comes back here as offered, without the header that Html adds.
  std::vector<uint8_t> Data(std::string_view mime) const override { return Bytes(std::string(mime).c_str()); }
  std::optional<uint16_t> ProgramWord() const override {
    const std::vector<uint8_t> bytes = Bytes(kMimeProgramWord);
    if (bytes.size() < 2) return std::nullopt;
    // The low byte comes first: bytes 34 12 (hex) give 0x1234. Bytes after the second are ignored.
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  }

 protected:
  // A null source, a type not offered and an offered type without bytes all give an empty vector;
  // callers that must tell them apart ask the Has* methods.
  std::vector<uint8_t> Bytes(const char* mime) const {
    if (!m_data || !m_data->hasFormat(mime)) return {};
    const QByteArray bytes = m_data->data(mime);
    return {bytes.begin(), bytes.end()};
  }

  // Not owned: the QMimeData must outlive its use here.
  const QMimeData* m_data = nullptr;
};

class TSystemClipboard : public TMimeReader {
 public:
  bool Open(int /*timeoutMs*/) override {
    // Cleared first, so that a failed Open does not leave the data of an earlier one readable.
    m_data = nullptr;
    // QGuiApplication::clipboard needs a GUI application; the cast gives null when there is no
    // application or just a console one.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    // An emptied clipboard opens too and offers nothing.
    m_data = QGuiApplication::clipboard()->mimeData();
    return true;
  }
  // Qt may discard the old data object when the clipboard changes, so the pointer is not kept past
  // Close.
  void Close() override { m_data = nullptr; }
};

}  // namespace

std::unique_ptr<TClipboardSource> MimeDataSource(const QMimeData* data) { return std::make_unique<TMimeReader>(data); }

// The process id keeps two running copies apart: process 4242 uses a type ending in "-4242", which
// process 4243 does not look for.
std::string ClipItemMime() { return "application/x-corvanta-cliplib-" + std::to_string(QCoreApplication::applicationPid()); }

namespace {

class TSystemClipboardTarget : public TClipboardTarget {
 public:
  void Put(const std::vector<TClipboardItem>& items) override {
    QClipboard* clipboard = Clipboard();
    if (!clipboard) return;
    // Created after the clipboard check, since an early return would leak it; setMimeData below
    // takes ownership.
    auto* data = new QMimeData;
    for (const TClipboardItem& item : items) {
      const QByteArray bytes(reinterpret_cast<const char*>(item.bytes.data()), static_cast<qsizetype>(item.bytes.size()));
      data->setData(QString::fromStdString(item.mime), bytes);
      // Programs that ask for plain text without a character set read it too.
      if (item.mime == kMimeUnicodeText) data->setData(kMimePlainText, bytes);
    }
    // One call for the whole set: setMimeData replaces what is there, so a call per format would
    // leave just the last one.
    clipboard->setMimeData(data);
  }
  void Empty() override {
    if (QClipboard* clipboard = Clipboard()) clipboard->clear();
  }
  bool OwnsClipboard() const override {
    const QClipboard* clipboard = Clipboard();
    return clipboard && clipboard->ownsClipboard();
  }

 private:
  // Null without a GUI application. Put and Empty then do nothing, and OwnsClipboard answers
  // false.
  static QClipboard* Clipboard() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
  }
};

// Returns a reference to the static pointer so that SetClipboardSource can assign through it. Null
// means the system clipboard. There is no lock around it.
TClipboardSource*& Installed() {
  static TClipboardSource* source = nullptr;
  return source;
}

TClipboardTarget*& InstalledTarget() {
  static TClipboardTarget* target = nullptr;
  return target;
}

}  // namespace

// The order is fixed here, formatted text before plain text, whereas TMimeReader overrides this
// with the order its data lists.
std::vector<std::string> TClipboardSource::Formats() const {
  std::vector<std::string> formats;
  if (HasRtf()) formats.emplace_back(kMimeRtf);
  if (HasHtml()) formats.emplace_back(kMimeHtml);
  if (HasText()) formats.emplace_back(kMimeUnicodeText);
  if (HasImage()) formats.emplace_back(kMimePng);
  if (HasFiles()) formats.emplace_back(kMimeUriList);
  if (ProgramWord()) formats.emplace_back(kMimeProgramWord);
  return formats;
}

std::vector<uint8_t> TClipboardSource::Data(std::string_view mime) const {
  if (mime == kMimeRtf) return Rtf();
  if (mime == kMimeHtml) return Html();
  if (mime == kMimeProgramWord) {
    const std::optional<uint16_t> word = ProgramWord();
    if (!word) return {};
    // Low byte first, the order in which TMimeReader::ProgramWord puts the word together again.
    return {static_cast<uint8_t>(*word & 0xFF), static_cast<uint8_t>(*word >> 8)};
  }
  return {};
}

TClipboardTarget& ClipboardTarget() {
  static TSystemClipboardTarget system;
  return InstalledTarget() ? *InstalledTarget() : system;
}

// The target is not owned: it must stay alive until another is installed. Passing the returned
// pointer back in restores the earlier state.
TClipboardTarget* SetClipboardTarget(TClipboardTarget* target) {
  TClipboardTarget* previous = InstalledTarget();
  InstalledTarget() = target;
  return previous;
}

TClipboardSource& ClipboardSource() {
  static TSystemClipboard system;
  return Installed() ? *Installed() : system;
}

// The same ownership rule as for SetClipboardTarget; a reference obtained from ClipboardSource
// before this call still names the former source.
TClipboardSource* SetClipboardSource(TClipboardSource* source) {
  TClipboardSource* previous = Installed();
  Installed() = source;
  return previous;
}

}  // namespace platform
