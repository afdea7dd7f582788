/*
 * Asks for the password of a document about to be saved, offering the one remembered from an
 * earlier save. The remembered password is held as protected code page bytes, so it is converted
 * to UTF-8 for the prompt and the answer is converted back with PasswordBytes.
 */
#include "formats/protected/SavingPassword.h"

#include <algorithm>

#include "base/Encryption.h"
#include "base/ProgramOptions.h"
#include "formats/protected/PasswordText.h"
#include "platform/CodePage.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

// This slot is separate from the one of the same name for opening; the unnamed namespaces keep the
// two apart.
TRequiredHookFor<TPasswordWindow>& PasswordWindow() {
  static TRequiredHookFor<TPasswordWindow> window{"PasswordForSavingWindow"};
  return window;
}
CORVANTA_REGISTER_HOOK_SLOT(PasswordWindow);

void Wipe(std::string& text) { std::fill(text.begin(), text.end(), '\0'); }

}  // namespace

std::string SuggestedSavingPassword() {
  const std::string& remembered = ProtectedDocOptions().rememberedSavingPassword;
  if ((LoadSaveOptions().reuseEncryptionPassword & kReuseSavingPassword) == 0 || remembered.empty()) return {};
  std::string bytes = EncryptionManager().UnprotectPassword(remembered);
  // Reverses PasswordBytes: the prompt works with typed text, while the slot holds bytes of the
  // ANSI code page.
  std::string typed = platform::Utf16ToUtf8(platform::DecodeCodePage(bytes, platform::SystemAnsiCodePage()));
  Wipe(bytes);
  return typed;
}

bool AskPasswordForSaving(std::string& password) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Specify Password";
  prompt.text =
      "Please specify the password you would like to use to open this document in future (Corvanta passwords are "
      "case sensitive).";
  prompt.option = "&Suggest this password when creating other encrypted documents.";
  prompt.choices = {"OK", "Cancel"};
  prompt.value = SuggestedSavingPassword();
  platform::TPromptAnswer answer = platform::AskUser(prompt, [&prompt] {
    return PasswordWindow() ? PasswordWindow()(prompt) : platform::TPromptAnswer{};
  });
  // The suggestion is wiped before the choice is looked at, so this happens on Cancel too.
  Wipe(prompt.value);
  if (answer.choice != 0) return false;
  password = PasswordBytes(answer.value);
  Wipe(answer.value);
  ApplyRememberChoice(kReuseSavingPassword, ProtectedDocOptions().rememberedSavingPassword, password,
                      answer.optionChecked);
  return true;
}

void SetPasswordForSavingWindow(TPasswordWindow window) { PasswordWindow() = std::move(window); }
