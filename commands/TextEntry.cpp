/*
 * Puts a prompt and repeats it until the user cancels or gives a text that may be taken. The
 * installed form answers when the prompt seam falls back to it; an answer from elsewhere is
 * checked here instead.
 */
#include "commands/TextEntry.h"

#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

TRequiredHookFor<TTextEntryForm>& Form() {
  static TRequiredHookFor<TTextEntryForm> form{"TTextEntryForm"};
  return form;
}
CORVANTA_REGISTER_HOOK_SLOT(Form);

}  // namespace

void SetTextEntryForm(TTextEntryForm form) { Form() = std::move(form); }

bool TextEntryFormInstalled() { return static_cast<bool>(Form()); }

bool AskTextEntry(std::u16string& text, const std::string& caption, const TTextEntryCheck& check, int maxLength) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = platform::Utf16ToUtf8(text);
  for (;;) {
    // Reset for each round: it turns true only when the form ran, and the form has then applied
    // the check itself.
    bool checkedByForm = false;
    const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
      if (!Form()) return platform::TPromptAnswer{};
      checkedByForm = true;
      return Form()(platform::Utf8ToUtf16(prompt.value), caption, check, maxLength);
    });
    if (answer.choice != 0) return false;
    std::u16string typed = platform::Utf8ToUtf16(answer.value);
    // The cut comes before the check, so the check judges the very text that would be returned.
    if (maxLength > 0 && typed.size() > static_cast<size_t>(maxLength)) typed.resize(static_cast<size_t>(maxLength));
    // A scripted answer meets the check the dialog would have run; a refused one is asked again.
    if (!checkedByForm && check && !check(typed)) {
      prompt.value = platform::Utf16ToUtf8(typed);
      continue;
    }
    text = std::move(typed);
    return true;
  }
}
