#pragma once
// The suggestion window of the AutoCorrect run: the change just made, offered for acceptance or
// rejection, alone or for all like changes. It never takes the focus, and while it waits the
// document blinks the uncorrected text for 200 ms in every 1.4 s.

#include <string>
#include <vector>

#include "platform/ui/Popups.h"
#include "proofing/AutocorrectPrompt.h"

class QLabel;
class QPushButton;

// The window's timer and its interval; six ticks of the change, one of the uncorrected text.
constexpr int kAutocorrectBlinkTimer = 8;
constexpr int kAutocorrectBlinkMs = 200;

class TAutocorrectForm : public platform::ui::TNonActivatingPopup {
 public:
  explicit TAutocorrectForm(QWidget* owner = nullptr);
  ~TAutocorrectForm() override;

  // Sets up the question and starts the blinking.
  void Prepare(const TAutocorrectQuestion& question);
  // Between questions only Cancel is live.
  void ShowPumpOnly();
  // Ends the blinking with the change on view.
  void StopBlinking();
  // Places the window at the bottom centre of the active window and shows it without activating.
  void ShowWithoutActivating();

  TAutocorrectAnswer Result() const { return m_result; }
  void SetResult(TAutocorrectAnswer result) { m_result = result; }
  bool UncorrectedShown() const { return m_uncorrectedShown; }
  QPushButton* AnswerButton(TAutocorrectAnswer answer) const;
  QPushButton* ExceptionsButton() const { return m_exceptionsButton; }
  QString PromptText() const;
  QString CaptionText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The window never has the focus: while it is shown, Esc pressed in any window of the program
  // (but a dialog opened over the run) answers Cancel, as its Cancel button would.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Blink();
  void AddToExceptions();

  QLabel* m_caption = nullptr;
  QLabel* m_prompt = nullptr;
  QPushButton* m_exceptionsButton = nullptr;
  QPushButton* m_optionsButton = nullptr;
  std::vector<QPushButton*> m_answerButtons;
  TAutocorrectAnswer m_result = TAutocorrectAnswer::None;
  int m_blinkCounter = 0;
  bool m_uncorrectedShown = false;
  int m_languageId = 0;
  std::u16string m_uncorrected;
  std::function<void(bool)> m_swapText;
};

// The AutoCorrect run asks through this window from now on.
void InstallAutocorrectWindow();
