// The interface colour box on a real display for the colour picker's end-to-end test: one box at
// the top of the work area, one at its foot and a text field beside them. It writes where the
// user should click to the ready file (screen points: the top box, the foot box), and a line to
// the status file each time a palette shows or hides; it ends after four of them.
//
//   qel_gui_color_palette READY-FILE STATUS-FILE

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include "commands/GUIColor.h"

namespace {

uint32_t g_color = 0xFFFFFF;

TGUIColorAccess FieldAccess() {
  return {[] { return g_color; }, [](uint32_t color) { g_color = color; }, [] {}};
}

void WriteFile(const QString& path, const QString& text, QIODevice::OpenMode mode) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | mode)) return;
  QTextStream(&file) << text;
}

QString Centre(const QWidget* widget) {
  const QPoint global = widget->mapToGlobal(widget->rect().center());
  return QStringLiteral("%1 %2").arg(global.x()).arg(global.y());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  const QString readyFile = QString::fromLocal8Bit(argv[1]);
  const QString statusFile = QString::fromLocal8Bit(argv[2]);
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();

  QWidget window(nullptr, Qt::FramelessWindowHint);
  window.setWindowTitle(QStringLiteral("Colour boxes"));
  window.setGeometry(room);
  auto* top = new TGUIColorPalComboBox(&window, FieldAccess());
  top->setGeometry(20, 20, 150, 26);
  auto* foot = new TGUIColorPalComboBox(&window, FieldAccess());
  foot->setGeometry(20, room.height() - 40, 150, 26);
  auto* field = new QLineEdit(&window);
  field->setGeometry(200, room.height() - 40, 150, 24);
  window.show();
  window.activateWindow();

  // Each change of a palette's visibility, with where it stands against its box.
  int changes = 0;
  bool shown[2] = {false, false};
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const TGUIColorPalComboBox* boxes[2] = {top, foot};
    for (int i = 0; i < 2; ++i) {
      const TGUIColorPalForm& palette = const_cast<TGUIColorPalComboBox*>(boxes[i])->PaletteForm();
      if (palette.isVisible() == shown[i]) continue;
      shown[i] = palette.isVisible();
      const QPoint box = boxes[i]->mapToGlobal(QPoint(0, 0));
      WriteFile(statusFile,
                QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                    .arg(shown[i] ? "shown" : "hidden", i == 0 ? "top" : "foot")
                    .arg(palette.y())
                    .arg(palette.height())
                    .arg(box.y())
                    .arg(boxes[i]->height())
                    .arg(palette.x() - box.x()),
                QIODevice::Append);
      if (++changes == 4) QTimer::singleShot(100, &app, &QApplication::quit);
    }
  });
  watch.start(20);
  QTimer::singleShot(500, [&] { WriteFile(readyFile, Centre(top) + ' ' + Centre(foot) + '\n', QIODevice::Truncate); });
  QTimer::singleShot(30000, &app, &QApplication::quit);  // nobody clicked
  return app.exec();
}
