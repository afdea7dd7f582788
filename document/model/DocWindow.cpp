/*
 * Holds the single program-wide factory for document windows in a function-local static, made on
 * first use so that installing it does not depend on static initialisation order, plus a default
 * monitor height.
 */
#include "document/model/DocWindow.h"

#include <utility>

#include "base/ScreenMeasures.h"
#include "platform/HookSlot.h"

TDocWindow::~TDocWindow() = default;

int32_t TDocWindow::MonitorHeight() const { return ScreenHeight; }

namespace {
TRequiredHookFor<TDocWindowFactory>& Factory() {
  static TRequiredHookFor<TDocWindowFactory> factory{"TDocWindowFactory"};
  return factory;
}
CORVANTA_REGISTER_HOOK_SLOT(Factory);
}  // namespace

TDocWindowFactory SetDocWindowFactory(TDocWindowFactory factory) { return Factory().Install(std::move(factory)); }

const TDocWindowFactory& DocWindowFactory() { return Factory().Function(); }
