// Another program on the same display, for the clipboard's end-to-end test:
//   read OUTDIR  waits (up to 20 s) until the clipboard offers "text/rtf", then writes what it
//                offers as RTF to OUTDIR/copied.rtf and as plain text to OUTDIR/copied.txt;
//   write TEXT   puts the text on the clipboard and keeps owning it for 20 s, so that a paste
//                elsewhere can read it;
//   write-html HTML URL  offers the page as a browser does: bare "text/html", the page's address
//                as "text/x-moz-url" (UTF-16) and its text, for 20 s.

#include <QByteArray>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kWaitMs = 20000;

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int Read(const QString& folder) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < kWaitMs) {
    QGuiApplication::processEvents();
    const QMimeData* data = clipboard->mimeData();
    if (data && data->hasFormat(QStringLiteral("text/rtf"))) {
      const bool written = WriteFile(folder + QStringLiteral("/copied.rtf"), data->data(QStringLiteral("text/rtf"))) &&
                           WriteFile(folder + QStringLiteral("/copied.txt"), clipboard->text().toUtf8());
      return written ? 0 : 2;
    }
    QThread::msleep(100);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 3) return 3;
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const QString argument = QString::fromLocal8Bit(argv[2]);
  if (mode == QStringLiteral("read")) return Read(argument);
  if (mode == QStringLiteral("write-html") && argc == 4) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/html"), argument.toUtf8());
    const QString link = QString::fromLocal8Bit(argv[3]) + QStringLiteral("\nPage");
    data->setData(QStringLiteral("text/x-moz-url"),
                  QByteArray(reinterpret_cast<const char*>(link.utf16()), link.size() * 2));
    data->setText(QStringLiteral("plain text instead"));
    QGuiApplication::clipboard()->setMimeData(data);
  } else if (mode == QStringLiteral("write")) {
    QGuiApplication::clipboard()->setText(argument);
  } else {
    return 3;
  }
  QTimer::singleShot(kWaitMs, &app, &QGuiApplication::quit);
  return app.exec();
}
