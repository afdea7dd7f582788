/*
 * Edits a document's writing target through a model. The constructor fills three controls from the
 * model, and the amount and unit can be changed only while the box is ticked. OK copies the
 * controls back into the model, which judges the amount; only an amount without a warning is
 * passed on to the document through Accept.
 */
#include "shell/WritingTargetForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "platform/Utf.h"

namespace {

constexpr int kHelpTopic = 20030;

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TTargetForm::TTargetForm(TDoc& doc, QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_doc(doc), m_model(doc) {
  setWindowTitle(Text("Writing Target"));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  m_check = new QCheckBox(Text("&Set the target amount of text that you want\nto add to the document:"), this);
  m_check->setObjectName("ChkBx");
  QFont bold = m_check->font();
  bold.setBold(true);
  m_check->setFont(bold);
  m_amount = new QLineEdit(QString::fromStdU16String(m_model.amountText), this);
  m_amount->setObjectName("Edt");
  m_unit = new QComboBox(this);
  m_unit->setObjectName("CmbBx");
  // The position in this list is the unit number kept in the model, so reordering the entries
  // would change what a stored number means.
  for (const char* item : {"characters (without spaces)", "characters (with spaces)", "words"}) m_unit->addItem(Text(item));
  m_unit->setCurrentIndex(m_model.unit);
  auto* note = new QLabel(
      Text("Progress towards the target will be indicated through the corresponding section of the status bar."), this);
  note->setWordWrap(true);
  grid->addWidget(m_check, 0, 0, 1, 2);
  grid->addWidget(m_amount, 1, 0);
  grid->addWidget(m_unit, 1, 1);
  grid->addWidget(note, 2, 0, 1, 2);
  grid->setRowMinimumHeight(3, DlgButtons()->ReservedHeight());
  m_check->setChecked(m_model.enabled);
  connect(m_check, &QCheckBox::toggled, this, [this] { ChkBxClick(); });
  // setChecked ran before the connection was made, so the handler is called once by hand to set
  // the initial enabled state.
  ChkBxClick();
}

void TTargetForm::ChkBxClick() {
  m_amount->setEnabled(m_check->isChecked());
  m_unit->setEnabled(m_check->isChecked());
}

bool TTargetForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return dialogButton;
  m_model.enabled = m_check->isChecked();
  m_model.amountText = m_amount->text().toStdU16String();
  // currentIndex is -1 when nothing is selected; without the lower bound the cast would turn that
  // into 255.
  m_model.unit = static_cast<uint8_t>(std::max(0, m_unit->currentIndex()));
  if (const std::string warning = m_model.AmountWarning(); !warning.empty()) {
    m_amount->setFocus();
    ShowWarning(warning);
    // A refused amount takes the OK back by resetting the result, and returns before Accept,
    // leaving the document as it was.
    setResult(kModalNone);
    return dialogButton;
  }
  (void)m_model.Accept(m_doc);
  return dialogButton;
}

bool ShowWritingTargetDialog(TDoc& doc, QWidget* owner) {
  TTargetForm form(doc, owner);
  return form.exec() == kModalOk;
}
