#include "document/model/DocWindow.h"

#include <utility>

#include "base/ScreenMeasures.h"

TDocWindow::~TDocWindow() = default;

int32_t TDocWindow::MonitorHeight() const { return ScreenHeight; }

namespace {
TDocWindowFactory& Factory() {
  static TDocWindowFactory factory;
  return factory;
}
}  // namespace

TDocWindowFactory SetDocWindowFactory(TDocWindowFactory factory) { return std::exchange(Factory(), std::move(factory)); }

const TDocWindowFactory& DocWindowFactory() { return Factory(); }
