#include "editor/DocFormHooks.h"

TDocFormHooks& DocFormHooks() {
  static TDocFormHooks hooks;
  return hooks;
}

TDocFormOptions& DocFormOptions() {
  static TDocFormOptions options;
  return options;
}
