#include "commands/IndexEntryDialog.h"

#include <utility>

namespace {

TIndexEntryDialog& Installed() {
  static TIndexEntryDialog dialog;
  return dialog;
}

}  // namespace

void SetIndexEntryDialog(TIndexEntryDialog dialog) { Installed() = std::move(dialog); }

bool IndexEntryDialogInstalled() { return static_cast<bool>(Installed()); }

int ShowIndexEntryDialog(TDoc& doc, std::u16string& code, TIndexEntryMode mode) {
  return Installed() ? Installed()(doc, code, mode) : kIndexEntryCancelled;
}
