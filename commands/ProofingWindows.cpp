/*
 * Asks for a window as a dialog prompt with OK and Cancel; the fallback given to AskUser returns a
 * default-constructed answer, and ShowOptionsDialog discards whatever comes back.
 */
#include "commands/ProofingWindows.h"

#include "platform/UserPrompt.h"

namespace {

platform::TPromptAnswer AskWindow(std::string caption, std::string text) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = std::move(caption);
  prompt.text = std::move(text);
  prompt.choices = {"OK", "Cancel"};
  return platform::AskUser(prompt, [] { return platform::TPromptAnswer{}; });
}

}  // namespace

bool ProofingWindowsAnswerable() { return platform::PromptHandlerInstalled(); }

void ShowOptionsDialog(int page) { (void)AskWindow("Options", "page " + std::to_string(page)); }
