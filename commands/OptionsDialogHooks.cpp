#include "commands/OptionsDialogHooks.h"

#include <utility>

namespace {

TOptionsDialogHandler& Handler() {
  static TOptionsDialogHandler handler;
  return handler;
}

}  // namespace

void SetOptionsDialogHandler(TOptionsDialogHandler handler) { Handler() = std::move(handler); }

bool OptionsDialogInstalled() { return static_cast<bool>(Handler()); }

void OpenOptionsDialog(int page) {
  if (Handler()) Handler()(page);
}
