// Another program on the same display, for the clipboard's end-to-end test:
//   read OUTDIR  waits (up to 20 s) until the clipboard offers "text/rtf", then writes what it
//                offers as RTF to OUTDIR/copied.rtf and as plain text to OUTDIR/copied.txt;
//   write TEXT   puts the text on the clipboard and keeps owning it for 20 s, so that a paste
//                elsewhere can read it.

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
  if (argc != 3) return 3;
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const QString argument = QString::fromLocal8Bit(argv[2]);
  if (mode == QStringLiteral("read")) return Read(argument);
  if (mode != QStringLiteral("write")) return 3;
  QGuiApplication::clipboard()->setText(argument);
  QTimer::singleShot(kWaitMs, &app, &QGuiApplication::quit);
  return app.exec();
}
