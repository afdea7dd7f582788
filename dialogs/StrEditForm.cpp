/*
 * Asks for one line of text in a small dialog. ShowStringEditDialog takes the preset length out of
 * g_maxLength and hands it to AskTextEntry; the form installed here puts it back just before the
 * constructor takes it again. A preset of 20 thus limits one dialog and leaves 0 behind.
 */
#include "dialogs/StrEditForm.h"

#include <QLineEdit>
#include <utility>

#include "platform/Utf.h"

namespace {

int g_maxLength = 0;

}  // namespace

void SetStringEditMaxLength(int length) { g_maxLength = length < 0 ? 0 : length; }

int StringEditMaxLength() { return g_maxLength; }

bool ShowStringEditDialog(std::u16string& text, const std::string& caption, const TStringCheck& check) {
  return AskTextEntry(text, caption, check, std::exchange(g_maxLength, 0));
}

void InstallStringEditDialog() {
  SetTextEntryForm([](const std::u16string& text, const std::string& caption, const TTextEntryCheck& check, int maxLength) {
    SetStringEditMaxLength(maxLength);
    TStrEditForm form(text, caption, check);
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : 1;
    result.value = platform::Utf16ToUtf8(form.Text());
    return result;
  });
}

TStrEditForm::TStrEditForm(const std::u16string& text, const std::string& caption, TStringCheck check)
    : m_check(std::move(check)) {
  setWindowTitle(QString::fromStdString(caption));
  setFixedSize(325, 65 + 30);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("Edt"));
  m_edit->setGeometry(8, 10, 309, 22);
  const int maxLength = std::exchange(g_maxLength, 0);
  // The limit is set before the text, so a longer starting text is cut to it as well.
  if (maxLength > 0) m_edit->setMaxLength(maxLength);
  m_edit->setText(QString::fromStdU16String(text));
  m_edit->selectAll();
  m_edit->setFocus();
}

std::u16string TStrEditForm::Text() const { return m_edit->text().toStdU16String(); }

bool TStrEditForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && m_check && !m_check(Text())) {
    // The base class has already handled OK, so the result is reset after it; done earlier, the
    // base call could overwrite it.
    setResult(kModalNone);
    m_edit->setFocus();
  }
  return isButton;
}
