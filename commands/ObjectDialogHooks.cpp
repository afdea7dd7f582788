#include "commands/ObjectDialogHooks.h"

#include <utility>

namespace {

TObjectDialogs* g_dialogs = nullptr;

}  // namespace

TObjectDialogs* ObjectDialogs() { return g_dialogs; }

TObjectDialogs* SetObjectDialogs(TObjectDialogs* dialogs) { return std::exchange(g_dialogs, dialogs); }
