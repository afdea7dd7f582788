// A small window on a real display for the interface's end-to-end test: an owner-drawn control
// painted through the off-screen bitmap with an inverted overlay rectangle and a blinking caret,
// and a pop-up beside it shown without activation. It writes where everything lies to the ready
// file, waits for a click on the pop-up (or three seconds), and then writes a screenshot and
// whether the focus stayed in the window. The ready file holds the pop-up's centre on the screen
// and its window id.
//
//   qel_ui_smoke SCREENSHOT.png READY-FILE STATUS-FILE

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include "platform/ui/Caret.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Popups.h"

namespace {

constexpr uint32_t kControlColor = 0xC0F0A0;  // colour value: red in bits 0-7
constexpr QColor kPopupColor(40, 60, 200);
const platform::TRect kOverlayRect = platform::BoundsRect(20, 20, 60, 40);
const platform::TPoint kCaretPoint{150, 50};

class TSmokeControl : public platform::ui::TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override {
    canvas.FillRect(updateRegion.Bounds(), kControlColor);
  }
};

class TSmokePopup : public platform::ui::TNonActivatingPopup {
 public:
  bool clicked = false;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kPopupColor); }
  void mousePressEvent(QMouseEvent*) override { clicked = true; }
};

void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream(&file) << text;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) return 2;
  const QString screenshot = QString::fromLocal8Bit(argv[1]);
  const QString readyFile = QString::fromLocal8Bit(argv[2]);
  const QString statusFile = QString::fromLocal8Bit(argv[3]);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Corvanta interface smoke test"));
  window.setGeometry(40, 40, 300, 200);
  auto* control = new TSmokeControl(&window);
  control->setGeometry(0, 0, 300, 200);
  control->setFocusPolicy(Qt::StrongFocus);
  TSmokePopup popup;
  popup.resize(80, 40);

  window.show();
  window.activateWindow();
  control->setFocus();
  QTimer::singleShot(500, [&] {
    platform::ui::InvertRect(control, kOverlayRect);
    platform::ui::CreateCaret(control, 2, 30);
    platform::ui::SetCaretPos(kCaretPoint);
    platform::ui::ShowCaret(control);
    const QPoint origin = control->mapToGlobal(QPoint(0, 0));
    popup.ShowAt({origin.x() + 320, origin.y() + 20});
    QTimer::singleShot(300, [&] {
      const QPoint popupCentre = popup.mapToGlobal(popup.rect().center());
      WriteFile(readyFile, QStringLiteral("%1 %2 %3\n").arg(popupCentre.x()).arg(popupCentre.y()).arg(popup.winId()));
    });
  });

  int waited = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    waited += 50;
    if (!popup.clicked && waited < 3000) return;
    poll.stop();
    // The window stays a while for the focus to be read after the click; a fresh show then
    // starts the caret's blink on, so the screenshot has it.
    QTimer::singleShot(700, [&] {
      platform::ui::HideCaret(control);
      platform::ui::ShowCaret(control);
    });
    QTimer::singleShot(800, [&] {
      window.screen()->grabWindow(0).save(screenshot, "PNG");
      const QPoint origin = control->mapToGlobal(QPoint(0, 0));
      const QPoint popupOrigin = popup.mapToGlobal(QPoint(0, 0));
      WriteFile(statusFile, QStringLiteral("clicked=%1 focus=%2 active=%3 control=%4,%5 popup=%6,%7\n")
                                .arg(popup.clicked)
                                .arg(QApplication::focusWidget() == control)
                                .arg(QApplication::activeWindow() == &window)
                                .arg(origin.x())
                                .arg(origin.y())
                                .arg(popupOrigin.x())
                                .arg(popupOrigin.y()));
      app.quit();
    });
  });
  QTimer::singleShot(800, [&] { poll.start(50); });
  return app.exec();
}
