#include "dialogs/StrEditForm.h"

#include <QLineEdit>
#include <utility>

#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

int g_maxLength = 0;

}  // namespace

void SetStringEditMaxLength(int length) { g_maxLength = length < 0 ? 0 : length; }

int StringEditMaxLength() { return g_maxLength; }

bool ShowStringEditDialog(std::u16string& text, const std::string& caption, const TStringCheck& check) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = platform::Utf16ToUtf8(text);
  bool checkedByForm = false;
  const int maxLength = std::exchange(g_maxLength, 0);
  for (;;) {
    const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
      SetStringEditMaxLength(maxLength);
      TStrEditForm form(platform::Utf8ToUtf16(prompt.value), caption, check);
      platform::TPromptAnswer result;
      result.choice = form.exec() == kModalOk ? 0 : 1;
      result.value = platform::Utf16ToUtf8(form.Text());
      checkedByForm = true;
      return result;
    });
    if (answer.choice != 0) return false;
    std::u16string typed = platform::Utf8ToUtf16(answer.value);
    if (maxLength > 0 && typed.size() > static_cast<size_t>(maxLength)) typed.resize(static_cast<size_t>(maxLength));
    // A scripted answer meets the check the form would have run; a refused one is asked again.
    if (!checkedByForm && check && !check(typed)) {
      prompt.value = platform::Utf16ToUtf8(typed);
      continue;
    }
    text = std::move(typed);
    return true;
  }
}

TStrEditForm::TStrEditForm(const std::u16string& text, const std::string& caption, TStringCheck check)
    : m_check(std::move(check)) {
  setWindowTitle(QString::fromStdString(caption));
  setFixedSize(325, 65 + 30);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("Edt"));
  m_edit->setGeometry(8, 10, 309, 22);
  const int maxLength = std::exchange(g_maxLength, 0);
  if (maxLength > 0) m_edit->setMaxLength(maxLength);
  m_edit->setText(QString::fromStdU16String(text));
  m_edit->selectAll();
  m_edit->setFocus();
}

std::u16string TStrEditForm::Text() const { return m_edit->text().toStdU16String(); }

bool TStrEditForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && m_check && !m_check(Text())) {
    setResult(kModalNone);
    m_edit->setFocus();
  }
  return isButton;
}
