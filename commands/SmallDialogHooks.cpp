#include "commands/SmallDialogHooks.h"

#include <utility>

namespace {

TSmallDialogs& Dialogs() {
  static TSmallDialogs dialogs;
  return dialogs;
}

}  // namespace

void SetSmallDialogs(TSmallDialogs dialogs) { Dialogs() = std::move(dialogs); }

const TSmallDialogs& SmallDialogs() { return Dialogs(); }
