/*
 * Collects the choices for converting a folder of documents to another format and starts the
 * conversion after OK. One form is built on first use and kept, so its fields still hold the last
 * entries on the next run. OK runs a check that can refuse the choices or ask about overwriting,
 * and either can keep the dialog open. The documents found by that check are stored in the form
 * and handed to the conversion together with the choices.
 */
#include "dialogs/BatchConversionForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "platform/KnownFolders.h"
#include "platform/ui/ComboBox.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBatchConversionHelpTopic = 37620;

QString Text(const char* text) { return QString::fromUtf8(text); }

std::unique_ptr<TBatConvForm>& KeptForm() {
  static std::unique_ptr<TBatConvForm> form;
  return form;
}

// Surrounding spaces are dropped, so a field with nothing but blanks gives an empty path.
fs::path FieldPath(const QLineEdit* edit) { return fs::path(edit->text().trimmed().toStdString()); }

}  // namespace

TBatConvForm::TBatConvForm() {
  setObjectName(Text("BatConvForm"));
  setWindowTitle(Text("Batch Conversion"));
  SetHelpContext(kBatchConversionHelpTopic);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Text("Convert all documents of the following types:"), this), 0, 0, 1, 3);
  // The names pair with BatchSourceTypes by index, and the same index is used for m_types and for
  // the types in Choice. A new source type needs a name here at the same position.
  const char* const names[] = {"RTFChkBx", "DOCChkBx", "DOCXChkBx", "ODTChkBx", "CODChkBx", "TXTChkBx"};
  auto* types = new QHBoxLayout;
  for (int i = 0; i < kBatchSourceTypeCount; ++i) {
    auto* box = new QCheckBox(Text(BatchSourceTypes()[static_cast<size_t>(i)].name), this);
    box->setObjectName(Text(names[i]));
    types->addWidget(box);
    m_types[static_cast<size_t>(i)] = box;
  }
  types->addStretch(1);
  m_types[0]->setChecked(true);
  grid->addLayout(types, 1, 0, 1, 3);
  const auto folderRow = [&](const char* caption, const char* name, int row, const char* title) {
    auto* label = new QLabel(Text(caption), this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(Text(name));
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    label->setBuddy(edit);
    auto* browse = new QPushButton(Text("Browse..."), this);
    // The lambda runs long after folderRow has returned, so it captures the edit pointer and the
    // title by value. The title must stay valid as long as the form, which string literals do.
    connect(browse, &QPushButton::clicked, this, [edit, title] {
      fs::path folder = FieldPath(edit);
      if (BrowseForFolder(title, folder)) edit->setText(QString::fromStdString(folder.string()));
    });
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(browse, row, 2);
    return edit;
  };
  m_srcPathEdt = folderRow("from folder:", "SrcPathEdt", 2, "Choose a folder with documents to convert:");
  m_subFoldChkBx = new QCheckBox(Text("include subfolders"), this);
  m_subFoldChkBx->setObjectName(Text("SubFoldChkBx"));
  grid->addWidget(m_subFoldChkBx, 3, 1, 1, 2);
  m_destFmtCmbBx = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_destFmtCmbBx->setObjectName(Text("DestFmtCmbBx"));
  // Targets are added in table order, so the item index that Choice reads is also the target
  // index.
  for (int i = 0; i < kBatchTargetCount; ++i) m_destFmtCmbBx->AddItem(BatchTargets()[static_cast<size_t>(i)].name, i);
  m_destFmtCmbBx->SetItemIndexSilently(BatchTargetIndex(LoadSaveOptions().batchConversionFormat));
  auto* format = new QHBoxLayout;
  format->addWidget(new QLabel(Text("to the"), this));
  format->addWidget(m_destFmtCmbBx);
  format->addWidget(new QLabel(Text("format, and put converted files"), this), 1);
  grid->addLayout(format, 4, 0, 1, 3);
  m_destPathEdt = folderRow("to folder:", "DestPathEdt", 5, "Choose a folder to save converted documents to:");
  grid->setColumnStretch(1, 1);
  // The dialog buttons are not items of the grid; an empty last row keeps the fields clear of
  // them.
  grid->setRowMinimumHeight(6, DlgButtons()->ReservedHeight());
}

void TBatConvForm::PrepareFolders(const fs::path& documentsFolder) {
  for (QLineEdit* edit : {m_srcPathEdt, m_destPathEdt}) {
    const fs::path folder = FieldPath(edit);
    // A folder that still exists is kept from the last run. An empty field, or one whose folder
    // has since been removed, falls back to the documents folder.
    if (folder.empty() || !FolderExists(folder)) edit->setText(QString::fromStdString(documentsFolder.string()));
  }
}

TBatchConversionChoice TBatConvForm::Choice() const {
  TBatchConversionChoice choice;
  for (size_t i = 0; i < m_types.size(); ++i) choice.types[i] = m_types[i]->isChecked();
  // Normalizing works on the text alone: "/a/b/../c" becomes "/a/c" without a look at the disk.
  choice.sourceFolder = FieldPath(m_srcPathEdt).lexically_normal();
  choice.includeSubfolders = m_subFoldChkBx->isChecked();
  // A combo box without a selection reports a negative index, which becomes the first target.
  choice.target = std::max(0, m_destFmtCmbBx->ItemIndex());
  choice.targetFolder = FieldPath(m_destPathEdt).lexically_normal();
  return choice;
}

bool TBatConvForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class handles the click first, so that a later setResult(kModalNone) has the last
  // word and keeps the dialog open.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  TBatchCheck check = CheckBatchConversion(Choice());
  // The list is replaced on every OK, even a refused one, so it always belongs to the latest
  // check.
  m_documents = std::move(check.documents);
  if (!check.refusal.empty()) {
    setResult(kModalNone);
    ShowMessageBox(check.refusal, TMessageKind::Information, kMbOk);
    return isButton;
  }
  // Writing over documents of the batch loses them: only when the user says so.
  if (!check.sourcesWrittenOver.empty()) {
    // Any answer but Yes counts as a refusal and puts the focus on the target folder, the field to
    // change.
    if (ShowMessageBox(WritesOverSourcesQuestion(check.sourcesWrittenOver), TMessageKind::Confirmation, kMbYes | kMbNo) !=
        kResultYes) {
      setResult(kModalNone);
      m_destPathEdt->setFocus();
    }
  }
  return isButton;
}

void RunBatchConversion(const TBatchConversionServices& services) {
  std::unique_ptr<TBatConvForm>& form = KeptForm();
  if (!form) form = std::make_unique<TBatConvForm>();
  // This runs each time and not just at creation, since folders may vanish between two runs.
  form->PrepareFolders(platform::KnownFolderPath(platform::TKnownFolder::Documents));
  if (form->exec() != kModalOk) return;
  (void)ConvertBatch(form->Choice(), form->Documents(), services);
}

// Widgets have to be destroyed while the QApplication exists, which is too late to ensure when
// statics are destroyed at exit. A later run would build a new form with default entries.
void FreeBatchConversionForm() { KeptForm().reset(); }
