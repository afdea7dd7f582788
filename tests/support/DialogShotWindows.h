#pragma once
// Dialogs photographed on a real display by a helper program: a modal dialog shot once it is
// painted, then closed; a tool window shot as it stands. DialogShotsCheck.h is the test's side.

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWindow>

namespace testsupport {

inline void GrabWindow(QWidget& window, const QString& shot) {
  window.screen()
      ->grabWindow(0, window.x(), window.y(), window.frameGeometry().width(), window.frameGeometry().height())
      .save(shot, "PNG");
}

// Photographs the modal window once it is on the screen and painted, then closes it.
inline void ShootModalWhenShown(const QString& shot) {
  QTimer::singleShot(100, [shot] {
    QWidget* form = QApplication::activeModalWidget();
    if (!form || !form->windowHandle() || !form->windowHandle()->isExposed()) return ShootModalWhenShown(shot);
    QTimer::singleShot(400, [shot, form] {
      GrabWindow(*form, shot);
      static_cast<QDialog*>(form)->done(QDialog::Rejected);
    });
  });
}

// Runs the dialog modally and leaves FOLDER/<name>.png.
inline void ShootDialog(const QString& folder, const char* name, QDialog& form) {
  ShootModalWhenShown(folder + QStringLiteral("/") + QString::fromUtf8(name) + QStringLiteral(".png"));
  form.exec();
}

}  // namespace testsupport
