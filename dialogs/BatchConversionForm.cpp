#include "dialogs/BatchConversionForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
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

fs::path FieldPath(const QLineEdit* edit) { return fs::path(edit->text().trimmed().toStdString()); }

}  // namespace

TBatConvForm::TBatConvForm() {
  setObjectName(Text("BatConvForm"));
  setWindowTitle(Text("Batch Conversion"));
  SetHelpContext(kBatchConversionHelpTopic);
  setFixedSize(ScaleToUIFont(360), ScaleToUIFont(249) + DlgButtons()->ReservedHeight());
  const int margin = ScaleToUIFont(8);
  const int row = ScaleToUIFont(26);
  const int field = ScaleToUIFont(22);
  auto* typesLbl = new QLabel(Text("Convert all documents of the following types:"), this);
  typesLbl->setGeometry(margin, margin, width() - 2 * margin, field);
  const char* const names[] = {"RTFChkBx", "DOCChkBx", "DOCXChkBx", "ODTChkBx", "CODChkBx", "TXTChkBx"};
  const int boxWidth = (width() - 2 * margin) / kBatchSourceTypeCount;
  for (int i = 0; i < kBatchSourceTypeCount; ++i) {
    auto* box = new QCheckBox(Text(BatchSourceTypes()[static_cast<size_t>(i)].name), this);
    box->setObjectName(Text(names[i]));
    box->setGeometry(margin + i * boxWidth, margin + row, boxWidth, field);
    m_types[static_cast<size_t>(i)] = box;
  }
  m_types[0]->setChecked(true);
  const int browseWidth = ScaleToUIFont(74);
  const int labelWidth = ScaleToUIFont(80);
  const auto folderRow = [&](const char* caption, const char* name, int top, const char* title) {
    auto* label = new QLabel(Text(caption), this);
    label->setGeometry(margin, top + 2, labelWidth, field);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(Text(name));
    edit->setGeometry(margin + labelWidth, top, width() - 3 * margin - labelWidth - browseWidth, field);
    label->setBuddy(edit);
    auto* browse = new QPushButton(Text("Browse..."), this);
    browse->setGeometry(width() - margin - browseWidth, top, browseWidth, field);
    connect(browse, &QPushButton::clicked, this, [edit, title] {
      fs::path folder = FieldPath(edit);
      if (BrowseForFolder(title, folder)) edit->setText(QString::fromStdString(folder.string()));
    });
    return edit;
  };
  int top = margin + 2 * row + margin;
  m_srcPathEdt = folderRow("from folder:", "SrcPathEdt", top, "Choose a folder with documents to convert:");
  top += row + ScaleToUIFont(4);
  m_subFoldChkBx = new QCheckBox(Text("include subfolders"), this);
  m_subFoldChkBx->setObjectName(Text("SubFoldChkBx"));
  m_subFoldChkBx->setGeometry(margin + labelWidth, top, width() - 2 * margin - labelWidth, field);
  top += row + margin;
  auto* toLbl = new QLabel(Text("to the"), this);
  toLbl->setGeometry(margin, top + 2, ScaleToUIFont(44), field);
  m_destFmtCmbBx = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_destFmtCmbBx->setObjectName(Text("DestFmtCmbBx"));
  m_destFmtCmbBx->setGeometry(margin + ScaleToUIFont(44), top, ScaleToUIFont(70), field);
  for (int i = 0; i < kBatchTargetCount; ++i) m_destFmtCmbBx->AddItem(BatchTargets()[static_cast<size_t>(i)].name, i);
  m_destFmtCmbBx->SetItemIndexSilently(BatchTargetIndex(LoadSaveOptions().batchConversionFormat));
  auto* tailLbl = new QLabel(Text("format, and put converted files"), this);
  tailLbl->setGeometry(margin + ScaleToUIFont(120), top + 2, width() - 2 * margin - ScaleToUIFont(120), field);
  top += row + ScaleToUIFont(4);
  m_destPathEdt = folderRow("to folder:", "DestPathEdt", top, "Choose a folder to save converted documents to:");
}

void TBatConvForm::PrepareFolders(const fs::path& documentsFolder) {
  for (QLineEdit* edit : {m_srcPathEdt, m_destPathEdt}) {
    const fs::path folder = FieldPath(edit);
    if (folder.empty() || !FolderExists(folder)) edit->setText(QString::fromStdString(documentsFolder.string()));
  }
}

TBatchConversionChoice TBatConvForm::Choice() const {
  TBatchConversionChoice choice;
  for (size_t i = 0; i < m_types.size(); ++i) choice.types[i] = m_types[i]->isChecked();
  choice.sourceFolder = FieldPath(m_srcPathEdt).lexically_normal();
  choice.includeSubfolders = m_subFoldChkBx->isChecked();
  choice.target = std::max(0, m_destFmtCmbBx->ItemIndex());
  choice.targetFolder = FieldPath(m_destPathEdt).lexically_normal();
  return choice;
}

bool TBatConvForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  TBatchCheck check = CheckBatchConversion(Choice());
  m_documents = std::move(check.documents);
  if (!check.refusal.empty()) {
    setResult(kModalNone);
    ShowMessageBox(check.refusal, TMessageKind::Information, kMbOk);
  }
  return isButton;
}

void RunBatchConversion(const TBatchConversionServices& services) {
  std::unique_ptr<TBatConvForm>& form = KeptForm();
  if (!form) form = std::make_unique<TBatConvForm>();
  form->PrepareFolders(platform::KnownFolderPath(platform::TKnownFolder::Documents));
  if (form->exec() != kModalOk) return;
  (void)ConvertBatch(form->Choice(), form->Documents(), services);
}

void FreeBatchConversionForm() { KeptForm().reset(); }
