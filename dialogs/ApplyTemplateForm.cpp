/*
 * Lets the user pick a document whose styles and page settings go to the active one, with an
 * optional live preview. The form only shows the model's state and passes clicks on to it; the
 * model does the applying and taking back. A run starts the model, shows the form and ends in
 * exactly one of Ok or Cancel. The loader that opens the chosen source can be replaced through a
 * hook slot.
 */
#include "dialogs/ApplyTemplateForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/Folders.h"
#include "document/model/Document.h"
#include "platform/HookSlot.h"

namespace {

constexpr int kClientWidth = 319;
constexpr int kClientHeight = 232;

TRequiredHookFor<TImportSourceLoader>& InstalledLoader() {
  // A static inside the function is built on first call, so registration during static
  // initialization finds it ready.
  static TRequiredHookFor<TImportSourceLoader> loader{"TImportSourceLoader"};
  return loader;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledLoader);

}  // namespace

TApplyTemplateForm::TApplyTemplateForm(TApplyTemplateModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(QStringLiteral("ApplyTemplateForm"));
  setWindowTitle(QStringLiteral("Apply Document Template"));
  resize(kClientWidth, kClientHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 50);
  auto* caption = new QLabel(
      QStringLiteral("Choose the &document whose styles and page settings you wish to apply to the active document:"), this);
  caption->setWordWrap(true);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("LstBx"));
  caption->setBuddy(m_list);
  // Rows follow the order of Sources, so a row number serves directly as the model's index.
  for (const TImportSource& source : model.Sources()) m_list->addItem(QString::fromStdU16String(source.shown));
  m_preview = new QCheckBox(QStringLiteral("Enable &preview"), this);
  m_preview->setObjectName(QStringLiteral("PreviewChkBx"));
  m_preview->setChecked(model.PreviewOn());
  layout->addWidget(caption);
  layout->addWidget(m_list, 1);
  layout->addWidget(m_preview);
  if (model.Selected() >= 0) m_list->setCurrentRow(model.Selected());
  connect(m_list, &QListWidget::itemClicked, this, [this] { ControlChange(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ButtonClicked(TDlgButtonKind::Ok); });
  // The clicked signal comes from the user and not from setChecked, so filling in the box above
  // never reaches the model.
  connect(m_preview, &QCheckBox::clicked, this, [this] { ControlChange(); });
}

void TApplyTemplateForm::ControlChange() { m_model.ControlChange(m_list->currentRow(), m_preview->isChecked()); }

bool RunApplyTemplateForm(TApplyTemplateModel& model) {
  // Start must come before the form is built, as the constructor reads the selection it sets.
  model.Start();
  TApplyTemplateForm form(model, QApplication::activeWindow());
  if (form.exec() == kModalOk) {
    model.Ok();
    return true;
  }
  model.Cancel();
  return false;
}

void ShowApplyTemplateDialog(TDoc& doc) {
  std::vector<std::filesystem::path> open;
  for (const TDoc* other : OpenDocuments()) open.push_back(other->fileName);
  TApplyTemplateModel model(doc, ListImportSources(GetTemplatesFolder(), open, doc.fileName, TBuiltInTemplates::Always),
                            InstalledLoader() ? InstalledLoader().Function() : TImportSourceLoader(LoadImportSource));
  (void)RunApplyTemplateForm(model);
}

void SetApplyTemplateLoader(TImportSourceLoader loader) { InstalledLoader() = std::move(loader); }
