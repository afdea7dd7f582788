#include "proofing/StringListEditor.h"

#include <QDialog>
#include <algorithm>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

std::string JoinLines(const std::vector<std::u16string>& items) {
  std::string text;
  for (const std::u16string& item : items) text += platform::Utf16ToUtf8(item) + "\n";
  return text;
}

std::vector<std::u16string> SplitLines(const std::string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(platform::Utf8ToUtf16(line));
    start = end + 1;
  }
  return lines;
}

platform::TPromptAnswer RunEditor(const platform::TPrompt& prompt) {
  QDialog dialog;
  dialog.setWindowTitle(QString::fromUtf8(prompt.caption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(QString::fromUtf8(prompt.text), &dialog);
  auto* edit = new QPlainTextEdit(QString::fromUtf8(prompt.value), &dialog);
  label->setBuddy(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  platform::TPromptAnswer answer;
  if (dialog.exec() != QDialog::Accepted) return answer;
  answer.choice = 0;
  answer.value = edit->toPlainText().toStdString();
  return answer;
}

}  // namespace

bool EditStringList(const TStringListRequest& request, std::vector<std::u16string>& items) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = request.caption;
  prompt.text = request.label;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = JoinLines(items);
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&prompt] { return RunEditor(prompt); });
  if (answer.choice != 0) return false;
  std::vector<std::u16string> edited;
  for (std::u16string& line : SplitLines(answer.value)) {
    // An entry the rule refuses never gets into the list, as the editor refuses to add it.
    const bool accepted = request.accepts ? request.accepts(line) : !line.empty();
    if (accepted && std::find(edited.begin(), edited.end(), line) == edited.end()) edited.push_back(std::move(line));
  }
  items = std::move(edited);
  return true;
}
