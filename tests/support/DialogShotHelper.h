#pragma once
// The helper programs' side of dialog screenshots: each dialog is opened modally and photographed
// once it is painted, then closed.

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace testsupport {

// Photographs the modal window once it is on the screen and painted, then closes it.
inline void ShootWhenShown(const QString& shot) {
  QTimer::singleShot(100, [shot] {
    QWidget* form = QApplication::activeModalWidget();
    if (!form || !form->windowHandle() || !form->windowHandle()->isExposed()) return ShootWhenShown(shot);
    QTimer::singleShot(400, [shot, form] {
      form->screen()->grabWindow(0, form->x(), form->y(), form->frameGeometry().width(), form->frameGeometry().height())
          .save(shot, "PNG");
      static_cast<QDialog*>(form)->reject();
    });
  });
}

// FOLDER/<name>.png of the modal dialog that `run` shows.
inline void ShootDialog(const QString& folder, const char* name, const std::function<void()>& run) {
  ShootWhenShown(folder + QStringLiteral("/") + QString::fromUtf8(name) + QStringLiteral(".png"));
  run();
}

}  // namespace testsupport
