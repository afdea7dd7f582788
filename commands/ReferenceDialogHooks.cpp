#include "commands/ReferenceDialogHooks.h"

namespace {

TReferenceDialogs& Installed() {
  static TReferenceDialogs dialogs;
  return dialogs;
}

}  // namespace

void SetReferenceDialogs(TReferenceDialogs dialogs) { Installed() = std::move(dialogs); }

const TReferenceDialogs& ReferenceDialogs() { return Installed(); }
