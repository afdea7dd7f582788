#include "controls/InterfaceColors.h"

#include <utility>

namespace {
TInterfaceColors& Colors() {
  static TInterfaceColors colors;
  return colors;
}
TInterfaceColorsObserver& Observer() {
  static TInterfaceColorsObserver observer;
  return observer;
}
}  // namespace

const TInterfaceColors& InterfaceColors() { return Colors(); }

void SetInterfaceColors(const TInterfaceColors& colors) {
  Colors() = colors;
  if (Observer()) Observer()();
}

TInterfaceColorsObserver SetInterfaceColorsObserver(TInterfaceColorsObserver observer) {
  return std::exchange(Observer(), std::move(observer));
}
