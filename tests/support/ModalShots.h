#pragma once
// For the programs that photograph dialogs on a real display: each dialog runs modally and is
// photographed once it is on the screen and painted, then closed.

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "tests/support/LayoutFaults.h"

namespace testsupport {

// Photographs the window as it stands on the screen, frame included; its layout faults go beside
// the picture, one a line, in a file of the same name ending in ".layout".
inline void GrabWindow(QWidget& window, const QString& shot) {
  window.screen()
      ->grabWindow(0, window.x(), window.y(), window.frameGeometry().width(), window.frameGeometry().height())
      .save(shot, "PNG");
  QFile faults(QString(shot).replace(QStringLiteral(".png"), QStringLiteral(".layout")));
  if (faults.open(QIODevice::WriteOnly)) faults.write(LayoutFaults(window).join(QLatin1Char('\n')).toUtf8());
}

// Photographs the modal window into the file once it is shown and painted, then closes it;
// `before` runs on the shown window first (a click that leads to the page to photograph).
inline void ShootWhenShown(const QString& shot, const std::function<void(QDialog&)>& before = {}) {
  QTimer::singleShot(20, [shot, before] {
    QWidget* form = QApplication::activeModalWidget();
    if (!form || !form->windowHandle() || !form->windowHandle()->isExposed()) return ShootWhenShown(shot, before);
    if (before) before(*static_cast<QDialog*>(form));
    // Once the events queued so far (those of `before` too) are handled, the window paints
    // itself now: its pixels reach the X server ahead of the grab's request, however long a
    // loaded machine takes.
    QTimer::singleShot(0, [shot, form] {
      form->repaint();
      GrabWindow(*form, shot);
      static_cast<QDialog*>(form)->reject();
    });
  });
}

// Runs the form modally and photographs it as FOLDER/<name>.png.
inline void Shoot(const QString& folder, const char* name, QDialog& form,
                  const std::function<void(QDialog&)>& before = {}) {
  ShootWhenShown(folder + QStringLiteral("/") + QString::fromUtf8(name) + QStringLiteral(".png"), before);
  form.exec();
}

// Photographs as FOLDER/<name>.png the modal dialog that `run` opens and runs itself.
inline void ShootRun(const QString& folder, const char* name, const std::function<void()>& run) {
  ShootWhenShown(folder + QStringLiteral("/") + QString::fromUtf8(name) + QStringLiteral(".png"));
  run();
}

// Photographs as FOLDER/<name>.png the window already shown without a modal loop of its own (a
// tool window), once it is on the screen and painted, then hides it.
inline void ShootWindow(const QString& folder, const char* name, QWidget& window) {
  QEventLoop wait;
  const std::function<void()> poll = [&] {
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) return QTimer::singleShot(100, &wait, poll);
    QTimer::singleShot(400, &wait, [&] {
      GrabWindow(window, folder + QStringLiteral("/") + QString::fromUtf8(name) + QStringLiteral(".png"));
      wait.quit();
    });
  };
  QTimer::singleShot(100, &wait, poll);
  wait.exec();
  window.hide();
}

}  // namespace testsupport
