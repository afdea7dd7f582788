#pragma once
// The question the AutoCorrect run asks about each change, through the prompt seam. The
// suggestion window that shows it belongs to a higher layer, which installs it at start-up;
// without one every question is answered with Cancel.

#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The window's buttons, in the order of its row and of the prompt's choices.
enum class TAutocorrectAnswer : uint8_t {
  None = 0,
  Accept = 1,
  AcceptAll = 2,
  AutoCorrectAll = 3,
  Reject = 4,
  RejectAll = 5,
  Cancel = 6,
};

struct TAutocorrectQuestion {
  std::string caption;         // "AutoCorrect: <language>"
  std::u16string prompt;       // the bold line
  std::u16string uncorrected;  // the text before the change; empty when there is none
  int languageId = 0;
  // true: the uncorrected text goes on view; false: the change comes back.
  std::function<void(bool uncorrected)> swapText;
};

class TAutocorrectWindow {
 public:
  virtual ~TAutocorrectWindow() = default;
  // Shows the question without taking the focus and waits for a button.
  virtual TAutocorrectAnswer Ask(const TAutocorrectQuestion& question) = 0;
  // Between questions: lets pending events run once and answers Cancel when it was pressed.
  virtual TAutocorrectAnswer Pump() = 0;
};

using TAutocorrectWindowFactory = std::function<std::unique_ptr<TAutocorrectWindow>()>;
void SetAutocorrectWindowFactory(TAutocorrectWindowFactory factory);

// Asks about the change (the window made on first use of a run); with pumpOnly, only what the
// user pressed since the last question (None, or Cancel), and nothing before the first.
TAutocorrectAnswer AutocorrectPrompt(std::u16string_view prompt, std::u16string_view uncorrected, int languageId,
                                     bool pumpOnly, std::function<void(bool uncorrected)> swapText = {});
// The window has been shown in this run.
bool AutocorrectFormShown();
// The run is over: the window goes.
void CloseAutocorrectForm();
// The buttons' captions, left to right.
const std::array<const char*, 6>& AutocorrectAnswerCaptions();
