/*
 * Turns a button set into an ordered list of captions and answers, puts the question through
 * platform::AskUser and maps the chosen index back to an answer. The prompt, the box's buttons and
 * the result share that order, so an index means the same in all three.
 */
#include "setup/SetupMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "platform/UserPrompt.h"
#include "setup/SetupTexts.h"

namespace {

// Sets have to match exactly: kSetupYes | kSetupOk, for example, falls through to OK alone. The
// list is never empty, which choices.back() below relies on.
std::vector<std::pair<std::string, TSetupAnswer>> ButtonsOf(uint8_t set) {
  using A = TSetupAnswer;
  if (set == (kSetupAbort | kSetupRetry | kSetupIgnore)) return {{"&Abort", A::Abort}, {"&Retry", A::Retry}, {"&Ignore", A::Ignore}};
  if (set == (kSetupOk | kSetupCancel)) return {{"OK", A::Ok}, {"Cancel", A::Cancel}};
  if (set == (kSetupCancel | kSetupRetry)) return {{"&Retry", A::Retry}, {"Cancel", A::Cancel}};
  if (set == (kSetupYes | kSetupNo)) return {{"&Yes", A::Yes}, {"&No", A::No}};
  if (set == (kSetupYes | kSetupNo | kSetupCancel)) return {{"&Yes", A::Yes}, {"&No", A::No}, {"Cancel", A::Cancel}};
  return {{"OK", A::Ok}};
}

QMessageBox::Icon IconOf(TSetupMsgKind kind) {
  switch (kind) {
    case TSetupMsgKind::Warning: return QMessageBox::Warning;
    case TSetupMsgKind::Information: return QMessageBox::Information;
    case TSetupMsgKind::Question: return QMessageBox::Question;
    case TSetupMsgKind::Error: break;
  }
  return QMessageBox::Critical;
}

}  // namespace

TSetupAnswer SetupMessageBox(const std::string& text, TSetupMsgKind kind, uint8_t buttons) {
  const auto choices = ButtonsOf(buttons);
  platform::TPrompt prompt;
  prompt.caption = std::string(kSetupCaption);
  prompt.text = text;
  for (const auto& choice : choices) prompt.choices.push_back(choice.first);

  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(IconOf(kind), QString::fromUtf8(kSetupCaption.data(), kSetupCaption.size()), shown,
                    QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<QPushButton*> pressed;
    for (const auto& choice : choices) {
      // All buttons share one role, so the pointer, not the role, tells which was clicked.
      pressed.push_back(box.addButton(QString::fromStdString(choice.first), QMessageBox::AcceptRole));
    }
    box.exec();
    platform::TPromptAnswer result;
    for (size_t i = 0; i < pressed.size(); ++i) {
      if (box.clickedButton() == pressed[i]) result.choice = static_cast<int>(i);
    }
    return result;
  });
  if (answer.choice >= 0 && answer.choice < static_cast<int>(choices.size())) return choices[answer.choice].second;
  // For an index outside the list Cancel is preferred to Abort, and the last button serves when
  // neither is there: Yes/No gives No, Abort/Retry/Ignore gives Abort.
  for (TSetupAnswer escape : {TSetupAnswer::Cancel, TSetupAnswer::Abort}) {
    for (const auto& choice : choices) {
      if (choice.second == escape) return escape;
    }
  }
  return choices.back().second;
}
