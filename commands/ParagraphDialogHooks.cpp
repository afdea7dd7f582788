#include "commands/ParagraphDialogHooks.h"

#include <utility>

namespace {

TParagraphDialogs* g_dialogs = nullptr;

}  // namespace

TParagraphDialogs* ParagraphDialogs() { return g_dialogs; }

TParagraphDialogs* SetParagraphDialogs(TParagraphDialogs* dialogs) { return std::exchange(g_dialogs, dialogs); }
