/*
 * Asks for one character, by free typing or from a list of candidates, and checks the answer
 * before passing it on. ChooseCharacter describes the question as a prompt and hands AskUser the
 * Qt picker as a callback; the character travels back as UTF-8 text.
 */
#include "proofing/CharacterMapPrompt.h"

#include <QInputDialog>
#include <QStringList>

#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

constexpr char kCaption[] = "Character Map";

platform::TPromptAnswer RunPicker(const platform::TPrompt& prompt, const std::u16string& candidates) {
  platform::TPromptAnswer answer;
  bool ok = false;
  QString chosen;
  if (candidates.empty()) {
    chosen = QInputDialog::getText(nullptr, QString::fromUtf8(kCaption), QString::fromUtf8(prompt.text),
                                   QLineEdit::Normal, QString(), &ok);
  } else {
    QStringList items;
    for (const char16_t c : candidates) items << QString(QChar(c));
    chosen = QInputDialog::getItem(nullptr, QString::fromUtf8(kCaption), QString::fromUtf8(prompt.text), items, 0,
                                   false, &ok);
  }
  // Pressing OK with nothing typed is treated like Cancel.
  if (!ok || chosen.isEmpty()) return answer;
  answer.choice = 0;
  // Only the first UTF-16 unit is kept, so typing "abc" yields "a".
  answer.value = QString(chosen.front()).toStdString();
  return answer;
}

}  // namespace

std::optional<char16_t> ChooseCharacter(const std::string& fontName, const std::u16string& candidates) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = kCaption;
  prompt.text = fontName;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = platform::Utf16ToUtf8(candidates);
  const platform::TPromptAnswer answer =
      platform::AskUser(prompt, [&prompt, &candidates] { return RunPicker(prompt, candidates); });
  if (answer.choice != 0) return std::nullopt;
  const std::u16string chosen = platform::Utf8ToUtf16(answer.value);
  // One UTF-16 unit is required, so an empty value or a character that needs a surrogate pair
  // gives no result.
  if (chosen.size() != 1) return std::nullopt;
  // The list does not bind the returned text, so membership is checked here.
  if (!candidates.empty() && candidates.find(chosen.front()) == std::u16string::npos) return std::nullopt;
  return chosen.front();
}
