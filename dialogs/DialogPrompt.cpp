#include "dialogs/DialogPrompt.h"

#include "platform/UserPrompt.h"

std::optional<std::string> AskDialogRecord(const std::string& caption, const std::string& record,
                                           const std::function<std::optional<std::string>()>& runForm) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = record;
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&runForm] {
    platform::TPromptAnswer result;
    const std::optional<std::string> text = runForm();
    result.choice = text ? 0 : 1;
    if (text) result.value = *text;
    return result;
  });
  if (answer.choice != 0) return std::nullopt;
  // A bare OK (a script that gives no record) keeps the record as it went in.
  return answer.value.empty() ? record : answer.value;
}
