/*
 * Lets the user pick a style by name, typed or chosen from a list, and the window accepts only an
 * empty name or a listed one. The model holds the text, the selected row and the description, and
 * SetText changes all three together. Typing and list clicks both go through it, and ShowSelection
 * then copies the result to the window. AskStyleName runs the form over a model and hands the name
 * back on OK.
 */
#include "dialogs/StyleNameDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <algorithm>

#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr std::string_view kMsgNotInDocument =
    "The \"%s\" style is not present in the active document.\r\rPlease choose a style from the list, or clear the "
    "\"Style\" box.";

}  // namespace

// Sorting goes by code unit, so ASCII capitals come before small letters, and styles with the same
// display name share one entry. The form fills its list in this order, so a row number is also an
// index into m_names. SetText comes last because it searches the finished list.
TStyleNameModel::TStyleNameModel(const TStyleList& styles, std::u16string name) : m_styles(styles) {
  for (int i = 0; i < styles.Count(); ++i)
    if (!styles[i].DisplayName.empty()) m_names.push_back(styles[i].DisplayName);
  std::sort(m_names.begin(), m_names.end());
  m_names.erase(std::unique(m_names.begin(), m_names.end()), m_names.end());
  SetText(std::move(name));
}

// The match is exact, case included: with "Body" and "Normal" listed, "Normal" selects 1, while
// "normal" selects -1 and leaves the description empty.
void TStyleNameModel::SetText(std::u16string text) {
  m_text = std::move(text);
  const auto found = std::find(m_names.begin(), m_names.end(), m_text);
  m_selected = found == m_names.end() ? -1 : static_cast<int>(found - m_names.begin());
  m_description.clear();
  if (m_selected < 0) return;
  const int style = m_styles.IndexOfDisplayName(m_text);
  if (m_styles.IsValidIndex(style)) m_description = m_styles[style].GetDescription(true);
}

void TStyleNameModel::ChooseName(int index) {
  if (index >= 0 && index < static_cast<int>(m_names.size())) SetText(m_names[static_cast<size_t>(index)]);
}

bool TStyleNameModel::Confirm() const {
  if (m_text.empty() || m_selected >= 0) return true;
  ShowInfoFmtW(kMsgNotInDocument, m_text);
  return false;
}

TStyleNameForm::TStyleNameForm(TStyleNameModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(QStringLiteral("StyleNameForm"));
  setWindowTitle(QStringLiteral("Style"));
  setFixedSize(266, 309);
  auto* label = new QLabel(QStringLiteral("&Style:"), this);
  label->setGeometry(8, 6, 250, 16);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("Edt"));
  m_edit->setGeometry(8, 24, 250, 22);
  label->setBuddy(m_edit);
  m_list = new platform::ui::TListBox(this);
  m_list->setObjectName(QStringLiteral("LstBx"));
  m_list->setGeometry(8, 48, 250, 130);
  for (const std::u16string& name : model.Names()) m_list->AddItem(platform::Utf16ToUtf8(name));
  auto* memoLabel = new QLabel(QStringLiteral("&Description:"), this);
  memoLabel->setGeometry(8, 184, 250, 16);
  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName(QStringLiteral("Memo"));
  m_memo->setReadOnly(true);
  m_memo->setGeometry(8, 202, 250, 66);
  QPalette colors = m_memo->palette();
  colors.setColor(QPalette::Base, colors.color(QPalette::Button));
  m_memo->setPalette(colors);
  memoLabel->setBuddy(m_memo);
  // textEdited fires for the user's typing but not for setText, so a name copied into the edit by
  // the list handler does not come back through here.
  connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_model.SetText(text.toStdU16String());
    ShowSelection();
  });
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // ShowSelection moves the list row itself; without the flag that would count as a click and
    // rewrite the edit while the user is typing. A negative row has no name to copy.
    if (m_updating || row < 0) return;
    m_model.ChooseName(row);
    m_edit->setText(QString::fromStdU16String(m_model.Text()));
    ShowSelection();
  });
  m_list->OnDblClick = [this](platform::ui::TListBox&) { ButtonClicked(TDlgButtonKind::Ok); };
  m_edit->setText(QString::fromStdU16String(model.Text()));
  ShowSelection();
  m_edit->setFocus();
}

void TStyleNameForm::ShowSelection() {
  m_updating = true;
  m_list->SetItemIndex(m_model.Selected());
  m_memo->setPlainText(QString::fromStdString(m_model.Description()));
  m_updating = false;
}

bool TStyleNameForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class handles the button first, so that a refused name can then reset the result to
  // kModalNone; the other way round the reset could be overwritten.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !m_model.Confirm()) {
    setResult(kModalNone);
    m_edit->setFocus();
  }
  return isButton;
}

bool AskStyleName(const TStyleList& styles, std::u16string& name) {
  TStyleNameModel model(styles, name);
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Style";
  prompt.choices = {"OK", "Cancel"};
  prompt.value = platform::Utf16ToUtf8(name);
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&model] {
    TStyleNameForm form(model);
    platform::TPromptAnswer shown;
    // The numbers follow the order of prompt.choices: 0 is OK, and closing the window in any other
    // way counts as 1, Cancel.
    shown.choice = form.exec() == kModalOk ? 0 : 1;
    shown.value = platform::Utf16ToUtf8(model.Text());
    return shown;
  });
  if (answer.choice != 0) return false;
  // The name comes from the answer, not the model, because the prompt can be answered without
  // running the form.
  name = platform::Utf8ToUtf16(answer.value);
  return true;
}
