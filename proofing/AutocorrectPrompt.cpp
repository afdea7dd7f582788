/*
 * Puts one AutoCorrect question to the user and turns the chosen button into an answer. One static
 * state holds the factory and the window, which is made when a question first needs it and reused
 * until CloseAutocorrectForm drops it. The factory must be installed before that question.
 */
#include "proofing/AutocorrectPrompt.h"

#include "base/MessageBox.h"
#include "platform/HookSlot.h"
#include "platform/LanguageNames.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

struct TPromptState {
  TRequiredHookFor<TAutocorrectWindowFactory> factory{"TAutocorrectWindowFactory"};
  std::unique_ptr<TAutocorrectWindow> window;
  bool shown = false;
};
TPromptState& State() {
  static TPromptState state;
  return state;
}
CORVANTA_REGISTER_HOOK_SLOT(State);

}  // namespace

void SetAutocorrectWindowFactory(TAutocorrectWindowFactory factory) { State().factory = std::move(factory); }

const std::array<const char*, 6>& AutocorrectAnswerCaptions() {
  // The order has to match TAutocorrectAnswer from Accept on, because answers are converted by
  // position alone.
  static const std::array<const char*, 6> captions = {"&Accept",     "Accept A&ll", "A&utoCorrect All",
                                                      "&Reject",     "R&eject All", "Cancel"};
  return captions;
}

TAutocorrectAnswer AutocorrectPrompt(std::u16string_view prompt, std::u16string_view uncorrected, int languageId,
                                     bool pumpOnly, std::function<void(bool uncorrected)> swapText) {
  TPromptState& state = State();
  // Polling never makes a window: before the first question it just reports None.
  if (pumpOnly) return state.window ? state.window->Pump() : TAutocorrectAnswer::None;

  TAutocorrectQuestion question;
  question.caption =
      FormatOneArgument("AutoCorrect: %s", platform::LanguageDisplayName(languageId).value_or(std::to_string(languageId)));
  question.prompt = prompt;
  question.uncorrected = uncorrected;
  question.languageId = languageId;
  question.swapText = std::move(swapText);

  platform::TPrompt asked;
  asked.kind = platform::TPromptKind::Dialog;
  asked.caption = question.caption;
  asked.text = platform::Utf16ToUtf8(prompt);
  asked.value = platform::Utf16ToUtf8(uncorrected);
  for (const char* caption : AutocorrectAnswerCaptions()) asked.choices.push_back(caption);
  const platform::TPromptAnswer answer = platform::AskUser(asked, [&state, &question] {
    platform::TPromptAnswer result;
    if (!state.window && state.factory) state.window = state.factory();
    if (!state.window) return result;
    // Answers count from 1 and choices from 0, so Reject, 4, travels as choice 3 and gets its 1
    // back below. None becomes -1 and ends as Cancel.
    result.choice = static_cast<int>(state.window->Ask(question)) - 1;
    return result;
  });
  state.shown = true;
  const int choice = answer.choice;
  if (choice < 0 || choice >= static_cast<int>(AutocorrectAnswerCaptions().size())) return TAutocorrectAnswer::Cancel;
  return static_cast<TAutocorrectAnswer>(choice + 1);
}

bool AutocorrectFormShown() { return State().shown; }

void CloseAutocorrectForm() {
  // The factory stays installed, so the next run can make a new window.
  State().window.reset();
  State().shown = false;
}
