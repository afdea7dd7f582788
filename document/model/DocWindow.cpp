#include "document/model/DocWindow.h"

#include <utility>

TDocWindow::~TDocWindow() = default;

namespace {
TDocWindowFactory& Factory() {
  static TDocWindowFactory factory;
  return factory;
}
}  // namespace

TDocWindowFactory SetDocWindowFactory(TDocWindowFactory factory) { return std::exchange(Factory(), std::move(factory)); }

const TDocWindowFactory& DocWindowFactory() { return Factory(); }
