#include "commands/ProofingWindows.h"

#include "base/LangManager.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

platform::TPromptAnswer AskWindow(std::string caption, std::string text, std::string value = {}) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = std::move(caption);
  prompt.text = std::move(text);
  prompt.choices = {"OK", "Cancel"};
  prompt.value = std::move(value);
  return platform::AskUser(prompt, [] { return platform::TPromptAnswer{}; });
}

}  // namespace

bool ProofingWindowsAnswerable() { return platform::PromptHandlerInstalled(); }

std::optional<std::u16string> ShowThesaurusDialog(const std::u16string& word, int languageId) {
  const platform::TPromptAnswer answer = AskWindow("Thesaurus", GetLanguageName(languageId), platform::Utf16ToUtf8(word));
  if (answer.choice != 0 || answer.value.empty()) return std::nullopt;
  return platform::Utf8ToUtf16(answer.value);
}
