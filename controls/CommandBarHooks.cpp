#include "controls/CommandBarHooks.h"

namespace {
TCommandBarHooks* g_hooks = nullptr;
}  // namespace

TCommandBarHooks& CommandBarHooks() {
  static TCommandBarHooks defaults;
  return g_hooks != nullptr ? *g_hooks : defaults;
}

TCommandBarHooks* SetCommandBarHooks(TCommandBarHooks* hooks) {
  TCommandBarHooks* previous = g_hooks;
  g_hooks = hooks;
  return previous;
}
