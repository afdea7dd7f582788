// The Insert Symbol window on a real display, for its end-to-end test. Once the window is shown
// the screen point of a cell of its character map goes to a ready file; when the script has
// pressed there and moved on with a key, it touches "go": the screen is photographed and where
// the focus, the active window and the magnified preview are goes to a status file.
//
//   qel_insert_symbol_window FOLDER
//     FOLDER/ready (a cell of the map), FOLDER/go, FOLDER/symbols.png, FOLDER/status

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "controls/CharMap.h"
#include "controls/SymbolLargePreviewForm.h"
#include "dialogs/InsertSymbolForm.h"
#include "platform/SystemColors.h"

namespace {

void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream(&file) << text;
}

QString NameOf(const QWidget* widget) { return widget ? widget->objectName() : QStringLiteral("none"); }

void WhenGo(const QString& folder, TInsertSymbolForm& form) {
  QTimer::singleShot(100, [&form, folder] {
    if (!QFile::exists(folder + "/go")) return WhenGo(folder, form);
    QTimer::singleShot(300, [&form, folder] {
      form.screen()->grabWindow(0).save(folder + "/symbols.png", "PNG");
      TSymbolLargePreviewForm& preview = form.LargePreview();
      const QRect shown = preview.geometry();
      WriteFile(folder + "/status", QStringLiteral("focus=%1 active=%2 preview=%3 at=%4,%5 code=%6 highlight=%7\n")
                                        .arg(NameOf(QApplication::focusWidget()), NameOf(QApplication::activeWindow()))
                                        .arg(preview.isVisible())
                                        .arg(shown.x() + 3)
                                        .arg(shown.y() + 3)
                                        .arg(form.CharMap().SelectedCode())
                                        .arg(platform::SystemColor(platform::TSystemColor::Highlight)));
      QApplication::exit(0);
    });
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QTimer::singleShot(30000, &app, [] { QApplication::exit(4); });  // nobody pressed
  ShowInsertSymbolFormAt(u"DejaVu Sans", 0x41);
  TInsertSymbolForm& form = *InsertSymbolToolWindow();
  std::function<void()> whenShown = [&] {
    if (!form.windowHandle() || !form.windowHandle()->isExposed()) return void(QTimer::singleShot(100, whenShown));
    TCharMap& map = form.CharMap();
    // The cell of "C", two to the right of the selected "A".
    const QPoint cell = map.mapToGlobal(QPoint(3 * map.CellWidth() + map.CellWidth() / 2, 2 * map.CellHeight() + map.CellHeight() / 2));
    WriteFile(folder + "/ready", QStringLiteral("%1 %2\n").arg(cell.x()).arg(cell.y()));
    WhenGo(folder, form);
  };
  QTimer::singleShot(300, whenShown);
  const int result = QApplication::exec();
  FreeInsertSymbolToolWindow();
  return result;
}
