#pragma once
// The offscreen application a target needs where the program has one: text in a picture needs
// the font database, which needs an application. Made on first use; it lives to the very end:
// destroyed among the other statics it would leave Qt's font caches unreachable.

#include <QGuiApplication>
#include <QtGlobal>

inline void MakeFuzzApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  static const QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)offscreen;
  (void)application;
}
