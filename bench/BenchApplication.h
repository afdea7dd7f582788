#pragma once
// Fonts need a GUI application, windows a widget application; the benchmarks run without a
// display.

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

inline void EnsureBenchApplication() {
  static std::unique_ptr<QGuiApplication> application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "corvanta_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

// Widgets need the widget application; it lives until the process ends, since the input devices
// it owns must not be freed by the exit handlers after the platform has gone.
inline void EnsureBenchWidgetApplication() {
  static QApplication* application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "corvanta_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)application;
}
