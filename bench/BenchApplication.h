#pragma once
// Fonts need a GUI application; the benchmarks run without a display.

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
