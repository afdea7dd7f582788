/*
 * Shows the eight texts in a grid and hands them back through the model. The widgets are filled
 * from the model once, when the form is built, and read back only when OK is pressed; the caller
 * then copies the model into the record. The save hook edits the document's own properties
 * directly, while the command edits a copy and sends it through one operation.
 */
#include "dialogs/DocPropertiesForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "base/DlgButtons.h"
#include "document/model/Document.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "formats/SavingCommands.h"

namespace {

constexpr int kClientWidth = 392;
constexpr int kClientHeight = 298;
bool installed = false;

struct TFieldControl {
  const char* caption;
  const char* name;
};
// The row number is cast to TDocPropField, so these must stand in the enum's order.
constexpr TFieldControl kControls[kDocPropFieldCount] = {
    {"&Title:", "TitleEdt"},       {"&Subject:", "SubjEdt"},     {"&Author:", "AuthorEdt"},
    {"&Manager:", "ManagerEdt"},   {"C&ompany:", "CompanyEdt"},  {"Cat&egory:", "CategoryEdt"},
    {"&Keywords:", "KeywordsEdt"}, {"&Comments:", "CommentMemo"}};

}  // namespace

TDocPropertiesForm::TDocPropertiesForm(TDocPropertiesModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(QStringLiteral("DocPropertiesForm"));
  setWindowTitle(QStringLiteral("Document Properties"));
  resize(kClientWidth, kClientHeight);
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < kDocPropFieldCount; ++i) {
    const auto field = static_cast<TDocPropField>(i);
    auto* label = new QLabel(QString::fromUtf8(kControls[i].caption), this);
    grid->addWidget(label, i, 0, Qt::AlignLeft | Qt::AlignTop);
    const QString text = QString::fromStdU16String(model.Text(field));
    QWidget* control = nullptr;
    // Comments is the last field, so the line edits fill slots 0 to 6 of m_edits, which has one
    // slot fewer than there are fields; a field added after it would break that.
    if (field == TDocPropField::Comments) {
      m_comments = new QPlainTextEdit(text, this);
      m_comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // Tab leaves the box instead of typing a tab character.
      m_comments->setTabChangesFocus(true);
      control = m_comments;
    } else {
      auto* edit = new QLineEdit(text, this);
      edit->setMaxLength(static_cast<int>(kDocPropMaxLength));
      m_edits[static_cast<size_t>(i)] = edit;
      control = edit;
    }
    control->setObjectName(QString::fromUtf8(kControls[i].name));
    label->setBuddy(control);
    grid->addWidget(control, i, 1);
  }
  grid->setRowStretch(kDocPropFieldCount - 1, 1);
  grid->setContentsMargins(10, 10, 10, 50);
}

bool TDocPropertiesForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return dialogButton;
  for (size_t i = 0; i < m_edits.size(); ++i) m_model.SetText(static_cast<TDocPropField>(i), m_edits[i]->text().toStdU16String());
  // The memo has no length limit of its own; SetText cuts its text to 2048 here.
  m_model.SetText(TDocPropField::Comments, m_comments->toPlainText().toStdU16String());
  return dialogButton;
}

bool EditDocumentProperties(TDocProps& props) {
  TDocPropertiesModel model(props);
  TDocPropertiesForm form(model, QApplication::activeWindow());
  if (form.exec() != kModalOk) return false;
  model.CopyTo(props);
  return true;
}

void EditActiveDocumentProperties(TDoc& doc, const TDocPropertiesEditor& edit) {
  // A copy, so a cancelled edit leaves the document untouched; the operation gets a pointer to
  // this local, which is valid only until the function returns.
  TDocProps props = doc.properties;
  if (!edit(props)) return;
  (void)PerformOperation(doc, TOperationKind::ChangeDocProps, TDocPropsArgs{.props = &props});
}

bool DocPropertiesDialogInstalled() { return installed; }

void InstallDocPropertiesDialog() {
  installed = true;
  // Saving writes what the dialog gives at once, so the change needs no undo step of its own.
  SavingHooks().editDocumentProperties = [](TDoc& doc) { return EditDocumentProperties(doc.properties); };
}
