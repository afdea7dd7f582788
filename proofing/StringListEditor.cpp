/*
 * Runs one list-editing session on a copy of the caller's list and writes it back on OK.
 * EditStringList builds the model, hands it to the installed form from inside the prompt's
 * callback, and uses the shown flag to tell a window's result from a scripted answer.
 */
#include "proofing/StringListEditor.h"

#include <utility>

#include "platform/HookSlot.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

std::u16string& PendingEntry() {
  static std::u16string text;
  return text;
}

// Built on the first call, so code that runs during static initialisation elsewhere finds the slot
// ready.
TRequiredHookFor<TStringListForm>& Form() {
  static TRequiredHookFor<TStringListForm> form{"TStringListForm"};
  return form;
}
CORVANTA_REGISTER_HOOK_SLOT(Form);

std::string JoinLines(const std::vector<std::u16string>& items) {
  std::string text;
  for (const std::u16string& item : items) text += platform::Utf16ToUtf8(item) + "\n";
  return text;
}

}  // namespace

void SetPendingStringListEntry(std::u16string text) { PendingEntry() = std::move(text); }

void SetStringListForm(TStringListForm form) { Form() = std::move(form); }

bool EditStringList(const TStringListRequest& request, std::vector<std::u16string>& items) {
  TStringListEditModel model(request, items);
  // Taking the pending entry also empties it, so it serves one editor, even one that is cancelled.
  model.SetEntryText(std::exchange(PendingEntry(), {}));
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = request.caption;
  prompt.text = request.label;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = JoinLines(model.Entries());
  bool shown = false;
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    shown = true;
    platform::TPromptAnswer result;
    // Choice 0 is "OK" in prompt.choices; it is set here just when the form reports acceptance.
    if (Form() && Form()(model)) result.choice = 0;
    return result;
  });
  if (answer.choice != 0) return false;
  if (!shown) {
    // A scripted answer is the list the user would have left: each line as a typed entry.
    TStringListEditModel scripted(request, {});
    // Each line passes the same checks as typed text, so empty lines, rejected entries and repeats
    // that differ in case alone drop out.
    for (std::u16string& line : DecodeListFileLines({answer.value.begin(), answer.value.end()})) {
      scripted.SetEntryText(std::move(line));
      scripted.Add();
    }
    items = scripted.Entries();
    return true;
  }
  items = model.Entries();
  return true;
}
