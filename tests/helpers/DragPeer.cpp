// Another program on the same display, for the end-to-end test of drag and drop:
//   source X Y TEXT         shows a window "Drag peer source" at X, Y; a press and a drag in it
//                           drags the text as "text/plain" (copy or move allowed) and keeps
//                           offering it for 3 s after the drop, while the target reads it;
//   target X Y OUTDIR       shows a window "Drag peer target" at X, Y that takes the drop of
//                           "text/rtf" with the action the source proposes, writes the RTF to
//                           OUTDIR/dropped.rtf and the action to OUTDIR/dropped-action.
// Each ends after its drag or drop, or after 60 s.

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>

namespace {

constexpr int kWaitMs = 60000;

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ActionName(Qt::DropAction action) {
  switch (action) {
    case Qt::MoveAction: return "move";
    case Qt::CopyAction: return "copy";
    default: return "none";
  }
}

class TSourceWindow : public QWidget {
 public:
  explicit TSourceWindow(QString text) : m_text(std::move(text)) {
    setWindowTitle(QStringLiteral("Drag peer source"));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { m_press = event->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton) || m_dragged) return;
    if ((event->position().toPoint() - m_press).manhattanLength() < QApplication::startDragDistance()) return;
    m_dragged = true;
    auto* data = new QMimeData;
    data->setText(m_text);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The drag returns at the drop; the target asks for the data after that.
    (void)drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    QTimer::singleShot(3000, [] { QApplication::exit(0); });
  }

 private:
  QString m_text;
  QPoint m_press;
  bool m_dragged = false;
};

class TTargetWindow : public QWidget {
 public:
  explicit TTargetWindow(QString folder) : m_folder(std::move(folder)) {
    setWindowTitle(QStringLiteral("Drag peer target"));
    setAcceptDrops(true);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (event->mimeData()->hasFormat(QStringLiteral("text/rtf"))) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
  void dropEvent(QDropEvent* event) override {
    event->acceptProposedAction();
    const bool written = WriteFile(m_folder + QStringLiteral("/dropped.rtf"), event->mimeData()->data(QStringLiteral("text/rtf"))) &&
                         WriteFile(m_folder + QStringLiteral("/dropped-action"), ActionName(event->dropAction()));
    // The source finishes its drag before this program goes.
    QTimer::singleShot(500, [written] { QApplication::exit(written ? 0 : 2); });
  }

 private:
  QString m_folder;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 5) return 3;
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const int x = QString::fromLocal8Bit(argv[2]).toInt();
  const int y = QString::fromLocal8Bit(argv[3]).toInt();
  std::unique_ptr<QWidget> window;
  if (mode == QStringLiteral("source"))
    window = std::make_unique<TSourceWindow>(QString::fromLocal8Bit(argv[4]));
  else if (mode == QStringLiteral("target"))
    window = std::make_unique<TTargetWindow>(QString::fromLocal8Bit(argv[4]));
  else
    return 3;
  window->setGeometry(x, y, 300, 200);
  window->show();
  QTimer::singleShot(kWaitMs, &app, [] { QApplication::exit(1); });
  return app.exec();
}
