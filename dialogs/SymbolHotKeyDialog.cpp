/*
 * Asks for a symbol's hot key through the installed runner if there is one, and otherwise through
 * a text prompt for the key code.
 */
#include "dialogs/SymbolHotKeyDialog.h"

#include <QInputDialog>

#include "dialogs/InsertSymbolModel.h"
#include "platform/UserPrompt.h"

namespace {

constexpr char kCaption[] = "Hot Key";

// The static is built on first use, so a runner can be installed even while other globals are
// still being initialised.
THotKeyDialogRunner& Runner() {
  static THotKeyDialogRunner runner;
  return runner;
}

// key is written only when the answer is OK and its text reads as a valid code; in the other cases
// it keeps its value and the result is false.
bool AskKeyCode(const std::string& target, uint32_t& key) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = kCaption;
  prompt.text = target;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = std::to_string(key);
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&prompt] {
    platform::TPromptAnswer result;
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, QString::fromUtf8(kCaption), QString::fromStdString(prompt.text),
                                               QLineEdit::Normal, QString::fromStdString(prompt.value), &ok);
    result.choice = ok ? 0 : 1;
    result.value = text.toStdString();
    return result;
  });
  if (answer.choice != 0) return false;
  const std::u16string digits(answer.value.begin(), answer.value.end());
  const int32_t typed = ReadSymbolCode(digits, false);
  if (typed == kInvalidSymbolCode) return false;
  key = static_cast<uint32_t>(typed);
  return true;
}

}  // namespace

THotKeyDialogRunner SetHotKeyDialogRunner(THotKeyDialogRunner runner) {
  THotKeyDialogRunner previous = std::move(Runner());
  // A moved-from std::function is left in an unspecified state, so the slot is assigned again
  // straight away.
  Runner() = std::move(runner);
  return previous;
}

bool AskSymbolHotKey(const std::string& target, uint32_t& key) {
  if (Runner()) return Runner()(target, key, true);
  return AskKeyCode(target, key);
}
