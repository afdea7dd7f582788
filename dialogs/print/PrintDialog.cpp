#include "dialogs/print/PrintDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "dialogs/print/DuplexWizard.h"
#include "dialogs/print/SheetGrid.h"
#include "platform/SaveFileDialog.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kPrintHelpTopic = 4100;
constexpr int kCollateTimerMs = 100;

QString Text(const std::string& text) { return QString::fromStdString(text); }

const TDuplexWizardRunner& Wizard() {
  static const TDuplexWizardRunner wizard = [](const std::string& printer, TDuplexSettings& settings) {
    return ShowTwoSidedOptionsWizard(settings, printer);
  };
  return wizard;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, int x, int y, int width) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, width, 22);
  return box;
}

platform::ui::TComboBox* Combo(QWidget* parent, const char* name, int x, int y, int width) {
  auto* box = new platform::ui::TComboBox(parent, platform::ui::TComboBox::TStyle::DropDownList);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, width, 24);
  return box;
}

}  // namespace

TPrintDialogForm::TPrintDialogForm(TPrintDialogModel& model) : m_model(model) {
  setWindowTitle(QStringLiteral("Print"));
  SetHelpContext(kPrintHelpTopic);
  setFixedSize(600, 470);

  auto* printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
  printerGroup->setGeometry(8, 6, 584, 84);
  auto* nameLabel = new QLabel(QStringLiteral("&Name:"), printerGroup);
  nameLabel->setGeometry(10, 24, 60, 20);
  m_printer = Combo(printerGroup, "PrinterCmbBx", 74, 22, 300);
  nameLabel->setBuddy(m_printer);
  for (const std::string& name : model.Printers()) m_printer->AddItem(name, 0);
  m_printer->SetTextSilently(model.printer);
  m_printer->setEnabled(!model.Printers().empty());
  m_toFile = Check(printerGroup, "PrintToFileChkBx", "Print to fi&le", 74, 52, 200);
  m_toFile->setChecked(model.printToFile);
  m_toFile->setEnabled(!model.Printers().empty());

  auto* rangeGroup = new QGroupBox(QStringLiteral("Print range"), this);
  rangeGroup->setGeometry(8, 96, 300, 190);
  m_all = new QRadioButton(Text(model.AllPagesCaption()), rangeGroup);
  m_all->setGeometry(10, 22, 250, 22);
  m_current = new QRadioButton(Text(model.CurrentPageCaption()), rangeGroup);
  m_current->setGeometry(10, 46, 250, 22);
  m_current->setEnabled(model.CurrentPageEnabled());
  m_selection = new QRadioButton(QStringLiteral("&Selection"), rangeGroup);
  m_selection->setGeometry(10, 70, 250, 22);
  m_selection->setObjectName(QStringLiteral("SelectionRadBtn"));
  m_selection->setEnabled(model.SelectionEnabled());
  m_pages = new QRadioButton(QStringLiteral("Pa&ges:"), rangeGroup);
  m_pages->setGeometry(10, 94, 80, 22);
  m_pagesEdit = new QLineEdit(rangeGroup);
  m_pagesEdit->setObjectName(QStringLiteral("PagesEdt"));
  m_pagesEdit->setMaxLength(1024);
  m_pagesEdit->setGeometry(92, 94, 198, 22);
  auto* hint = new QLabel(QStringLiteral("Enter page numbers and/or page ranges separated by commas. For example, 1,3,7-14"),
                          rangeGroup);
  hint->setWordWrap(true);
  hint->setGeometry(10, 120, 280, 36);
  m_reverse = Check(rangeGroup, "ReverseChkBx", "Re&verse page order (... 3, 2, 1)", 10, 160, 250);
  m_all->setChecked(true);
  connect(m_pages, &QRadioButton::clicked, this, [this] { m_pagesEdit->setFocus(); });
  connect(m_pagesEdit, &QLineEdit::textEdited, this, [this] { m_pages->setChecked(true); });

  auto* printLabel = new QLabel(QStringLiteral("Pr&int:"), this);
  printLabel->setGeometry(18, 296, 60, 22);
  m_parity = Combo(this, "PrintCmbBx", 80, 294, 228);
  printLabel->setBuddy(m_parity);
  for (const char* choice : {"All pages in range", "Odd pages only", "Even pages only"}) m_parity->AddItem(choice, 0);
  m_parity->SetItemIndexSilently(0);

  auto* sidesGroup = new QGroupBox(QStringLiteral("Two-sided and booklets"), this);
  sidesGroup->setGeometry(8, 326, 300, 100);
  m_twoSided = Check(sidesGroup, "TwoSidedChkBx", "T&wo-sided printing", 10, 20, 160);
  auto* options = new QPushButton(QStringLiteral("Op&tions..."), sidesGroup);
  options->setObjectName(QStringLiteral("OptionsBtn"));
  options->setGeometry(206, 18, 86, 26);
  m_booklet = Check(sidesGroup, "BookletChkBx", "Print &booklets:", 10, 46, 108);
  m_bookletSize = Combo(sidesGroup, "BookletSizeCmbBx", 118, 46, 58);
  for (const std::string& size : TPrintDialogModel::BookletSizeNames()) m_bookletSize->AddItem(size, 0);
  m_bookletSize->SetItemIndexSilently(model.bookletSizeIndex);
  auto* perBooklet = new QLabel(QStringLiteral("pages per boo&klet"), sidesGroup);
  perBooklet->setGeometry(180, 48, 116, 20);
  perBooklet->setBuddy(m_bookletSize);
  m_cutLines = Check(sidesGroup, "CutLinesChkBx", "Print c&ut lines", 10, 72, 160);
  m_cutLines->setChecked(model.cutLines);
  connect(options, &QPushButton::clicked, this, [this] {
    ReadControls();
    (void)m_model.EditPrinterDuplexSettings(Wizard());
  });

  auto* copiesGroup = new QGroupBox(QStringLiteral("Copies"), this);
  copiesGroup->setGeometry(316, 96, 276, 100);
  auto* copiesLabel = new QLabel(QStringLiteral("Number of &copies:"), copiesGroup);
  copiesLabel->setGeometry(10, 24, 130, 22);
  m_copies = new QLineEdit(QStringLiteral("1"), copiesGroup);
  m_copies->setObjectName(QStringLiteral("CopiesEdt"));
  m_copies->setMaxLength(8);
  m_copies->setGeometry(146, 24, 60, 22);
  copiesLabel->setBuddy(m_copies);
  m_collate = Check(copiesGroup, "CollateChkBx", "C&ollate", 10, 56, 120);

  auto* zoomGroup = new QGroupBox(QStringLiteral("Zoom"), this);
  zoomGroup->setGeometry(316, 204, 276, 130);
  m_pagesPerSheetLabel = new QLabel(zoomGroup);
  m_pagesPerSheetLabel->setGeometry(10, 22, 240, 20);
  m_pagesPerSheet = Combo(zoomGroup, "PagesPerSheetCmbBx", 10, 44, 246);
  m_pagesPerSheetLabel->setBuddy(m_pagesPerSheet);
  auto* paperLabel = new QLabel(QStringLiteral("Actual paper si&ze:"), zoomGroup);
  paperLabel->setGeometry(10, 74, 240, 20);
  m_paper = Combo(zoomGroup, "PaperSizeCmbBx", 10, 96, 246);
  paperLabel->setBuddy(m_paper);
  for (const std::string& name : TPrintDialogModel::ActualPaperNames()) m_paper->AddItem(name, 0);
  m_paper->SetItemIndexSilently(0);

  connect(m_twoSided, &QCheckBox::clicked, this, [this](bool on) {
    m_model.SetTwoSided(on);
    Refresh();
  });
  connect(m_booklet, &QCheckBox::clicked, this, [this](bool on) {
    m_model.SetBooklet(on);
    Refresh();
    m_booklet->setFocus();
  });
  connect(m_collate, &QCheckBox::clicked, this, [this](bool on) { m_model.SetCollate(on); });
  m_pagesPerSheet->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SelectPagesPerSheet(static_cast<int32_t>(box.ItemObject(box.ItemIndex())));
    Refresh();
  };
  m_timer = new QTimer(this);
  m_timer->setInterval(kCollateTimerMs);
  connect(m_timer, &QTimer::timeout, this, [this] {
    m_model.TimerTick(m_pagesPerSheet->IsDroppedDown());
    Refresh();
  });
  m_timer->start();
  Refresh();
}

void TPrintDialogForm::Refresh() {
  const bool was = std::exchange(m_refreshing, true);
  m_twoSided->setChecked(m_model.TwoSided());
  m_twoSided->setEnabled(m_model.TwoSidedEnabled());
  m_booklet->setChecked(m_model.booklet);
  m_bookletSize->setEnabled(m_model.BookletControlsEnabled());
  m_cutLines->setEnabled(m_model.BookletControlsEnabled());
  m_collate->setChecked(m_model.Collate());
  m_collate->setEnabled(m_model.CollateEnabled());
  m_pagesPerSheetLabel->setText(Text(m_model.PagesPerSheetLabel()));
  const std::vector<int32_t>& choices = m_model.PagesPerSheetChoices();
  if (m_pagesPerSheet->Count() != static_cast<int>(choices.size())) {
    m_pagesPerSheet->Clear();
    for (int32_t index : choices) {
      const int32_t pages = PagesPerSheet(index);
      m_pagesPerSheet->AddItem(std::to_string(pages) + (pages == 1 ? " page" : " pages"), index);
    }
  }
  m_pagesPerSheet->SetItemIndexSilently(m_pagesPerSheet->IndexOfObject(m_model.PagesPerSheetIndex()));
  m_refreshing = was;
}

void TPrintDialogForm::ReadControls() {
  m_model.printer = m_printer->Text();
  m_model.printToFile = m_toFile->isChecked() || m_model.Printers().empty();
  m_model.range = m_pages->isChecked()       ? TPrintRange::Pages
                  : m_current->isChecked()   ? TPrintRange::CurrentPage
                  : m_selection->isChecked() ? TPrintRange::Selection
                                             : TPrintRange::AllPages;
  m_model.pagesText = m_pagesEdit->text().toStdU16String();
  m_model.parity = static_cast<TPageParity>(std::max(0, m_parity->ItemIndex()));
  m_model.reverse = m_reverse->isChecked();
  m_model.bookletSizeIndex = std::max(0, m_bookletSize->ItemIndex());
  m_model.cutLines = m_cutLines->isChecked();
  m_model.copiesText = m_copies->text().toStdU16String();
  m_model.actualPaper = std::max(0, m_paper->ItemIndex());
}

bool TPrintDialogForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  ReadControls();
  switch (m_model.Ok(Wizard(), m_choices)) {
    case TPrintDialogModel::TOkResult::Accepted: break;
    case TPrintDialogModel::TOkResult::KeepOpen: setResult(kModalNone); break;
    case TPrintDialogModel::TOkResult::InvalidRange:
      setResult(kModalNone);
      m_pagesEdit->setFocus();
      break;
    case TPrintDialogModel::TOkResult::ChooseActualPaper:
      setResult(kModalNone);
      m_paper->setFocus();
      m_paper->DropDown();
      break;
  }
  return isButton;
}

std::unique_ptr<platform::TPrintDevice> RunPrintDialog(const TPrintDialogDocument& document, TPrintChoices& choices) {
  TPrintDialogModel model(document, platform::InstalledPrinterNames(), platform::DefaultPrinterName());
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Print";
  prompt.choices = {"OK", "Cancel"};
  bool formAccepted = false;
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    TPrintDialogForm form(model);
    platform::TPromptAnswer result;
    formAccepted = form.exec() == kModalOk;
    if (formAccepted) choices = form.Choices();
    result.choice = formAccepted ? 0 : 1;
    return result;
  });
  if (answer.choice != 0) return nullptr;
  // A scripted OK confirms the dialog as it opened.
  if (!formAccepted && model.Ok(Wizard(), choices) != TPrintDialogModel::TOkResult::Accepted) return nullptr;
  if (!model.printToFile) return platform::CreateSystemPrintDevice(choices.printerName);
  platform::TSaveFileRequest request;
  request.title = "Print to File";
  request.types = {{"PDF Document", ".pdf"}};
  const std::optional<platform::TSaveFileChoice> file = platform::AskSaveFileName(request);
  if (!file) return nullptr;
  choices.printerName = file->path.filename().string();
  return platform::CreatePdfPrintDevice(file->path);
}
