#include "dialogs/SymbolHotKeyDialog.h"

#include <QInputDialog>

#include "dialogs/DialogPrompt.h"

namespace {

constexpr char kCaption[] = "Hot Key";

THotKeyDialogRunner& Runner() {
  static THotKeyDialogRunner runner;
  return runner;
}

bool AskKeyCode(const std::string& target, uint32_t& key) {
  const std::optional<std::string> answer =
      AskDialogRecord(kCaption, std::to_string(key), [&target, key]() -> std::optional<std::string> {
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, QString::fromUtf8(kCaption), QString::fromStdString(target),
                                                   QLineEdit::Normal, QString::number(key), &ok);
        if (!ok) return std::nullopt;
        return text.toStdString();
      });
  if (!answer) return false;
  try {
    key = static_cast<uint32_t>(std::stoul(*answer));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

THotKeyDialogRunner SetHotKeyDialogRunner(THotKeyDialogRunner runner) {
  THotKeyDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

bool AskSymbolHotKey(const std::string& target, uint32_t& key) {
  if (Runner()) return Runner()(target, key, true);
  return AskKeyCode(target, key);
}
