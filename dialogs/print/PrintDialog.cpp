/*
 * Builds the Print form over a TPrintDialogModel and turns an accepted dialog into a print device.
 * Two-sided, booklet, Collate and pages-per-sheet clicks go to the model at once, and Refresh
 * shows what the model made of them, because these settings affect one another. The remaining
 * fields stay in their controls until ReadControls copies them, which has to happen before the
 * model's Ok or the printer options are used. RunPrintDialog owns the model, shows the form
 * through the prompt and creates the device from the result.
 */
#include "dialogs/print/PrintDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "dialogs/print/DuplexWizard.h"
#include "dialogs/print/SheetGrid.h"
#include "platform/SaveFileDialog.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kPrintHelpTopic = 4100;
// The form's timer polls at this interval, about ten times a second, so whatever it calls has to
// stay cheap.
constexpr int kCollateTimerMs = 100;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Adapts the wizard to the runner the model expects, whose arguments come in the opposite order.
// It is built on the first call and shared by the Options button, the form's OK and the OK without
// a form.
const TDuplexWizardRunner& Wizard() {
  static const TDuplexWizardRunner wizard = [](const std::string& printer, TDuplexSettings& settings) {
    return ShowTwoSidedOptionsWizard(settings, printer);
  };
  return wizard;
}

// The parent owns the box, as Qt does for child widgets, so nobody deletes it.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

platform::ui::TComboBox* Combo(QWidget* parent, const char* name) {
  auto* box = new platform::ui::TComboBox(parent, platform::ui::TComboBox::TStyle::DropDownList);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// The buddy is what makes the & letter of the caption work: pressing it moves the focus to that
// control.
QLabel* Label(const char* caption, QWidget* parent, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// The form keeps a reference, so the model must outlive it. Controls are filled from the model
// first and connected afterwards, and the closing Refresh sets what depends on several fields at
// once.
TPrintDialogForm::TPrintDialogForm(TPrintDialogModel& model) : m_model(model) {
  setWindowTitle(QStringLiteral("Print"));
  SetHelpContext(kPrintHelpTopic);
  auto* grid = new QGridLayout(this);

  auto* printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
  auto* printerGrid = new QGridLayout(printerGroup);
  m_printer = Combo(printerGroup, "PrinterCmbBx");
  for (const std::string& name : model.Printers()) m_printer->AddItem(name, 0);
  m_printer->SetTextSilently(model.printer);
  m_printer->setEnabled(!model.Printers().empty());
  m_toFile = Check(printerGroup, "PrintToFileChkBx", "Print to fi&le");
  m_toFile->setChecked(model.printToFile);
  // Without a printer a PDF file is the only way to print: the box stays ticked.
  m_toFile->setEnabled(!model.PrintToFileForced());
  if (model.PrintToFileForced())
    m_toFile->setToolTip(QStringLiteral("No printer is installed: documents are printed to PDF files."));
  // Holds a full path at the start, the model's proposal. What the user types over it may be
  // relative and is resolved in FieldFile.
  m_file = new QLineEdit(QString::fromStdString(model.printFile.string()), printerGroup);
  m_file->setObjectName(QStringLiteral("PrintFileEdt"));
  m_browse = new QPushButton(QStringLiteral("B&rowse..."), printerGroup);
  m_browse->setObjectName(QStringLiteral("PrintFileBrowseBtn"));
  m_fileLabel = Label("File na&me:", printerGroup, m_file);
  printerGrid->addWidget(Label("&Name:", printerGroup, m_printer), 0, 0);
  printerGrid->addWidget(m_printer, 0, 1, 1, 2);
  printerGrid->addWidget(m_toFile, 1, 1, 1, 2);
  printerGrid->addWidget(m_fileLabel, 2, 0);
  printerGrid->addWidget(m_file, 2, 1);
  printerGrid->addWidget(m_browse, 2, 2);
  printerGrid->setColumnStretch(1, 1);
  m_file->setMinimumWidth(m_file->fontMetrics().averageCharWidth() * 48);
  // Here toggled is enough, since Refresh reads this box but does not set it and so cannot set off
  // the signal again.
  connect(m_toFile, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(m_browse, &QPushButton::clicked, this, [this] { BrowseForPrintFile(); });
  grid->addWidget(printerGroup, 0, 0, 1, 2);

  auto* left = new QVBoxLayout;
  auto* rangeGroup = new QGroupBox(QStringLiteral("Print range"), this);
  auto* rangeBox = new QVBoxLayout(rangeGroup);
  m_all = new QRadioButton(Text(model.AllPagesCaption()), rangeGroup);
  m_current = new QRadioButton(Text(model.CurrentPageCaption()), rangeGroup);
  m_current->setEnabled(model.CurrentPageEnabled());
  m_selection = new QRadioButton(QStringLiteral("&Selection"), rangeGroup);
  m_selection->setObjectName(QStringLiteral("SelectionRadBtn"));
  m_selection->setEnabled(model.SelectionEnabled());
  // All four radio buttons have rangeGroup as their parent, which is what makes them exclusive.
  // This one sits in a nested row, but a layout does not change that.
  m_pages = new QRadioButton(QStringLiteral("Pa&ges:"), rangeGroup);
  m_pagesEdit = new QLineEdit(rangeGroup);
  m_pagesEdit->setObjectName(QStringLiteral("PagesEdt"));
  m_pagesEdit->setMaxLength(1024);
  auto* pagesRow = new QHBoxLayout;
  pagesRow->addWidget(m_pages);
  pagesRow->addWidget(m_pagesEdit, 1);
  auto* hint = new QLabel(QStringLiteral("Enter page numbers and/or page ranges separated by commas. For example, 1,3,7-14"),
                          rangeGroup);
  hint->setWordWrap(true);
  m_reverse = Check(rangeGroup, "ReverseChkBx", "Re&verse page order (... 3, 2, 1)");
  for (QWidget* widget : std::initializer_list<QWidget*>{m_all, m_current, m_selection}) rangeBox->addWidget(widget);
  rangeBox->addLayout(pagesRow);
  rangeBox->addWidget(hint);
  rangeBox->addWidget(m_reverse);
  // The dialog opens on the whole document; the range is set here rather than taken from the
  // model.
  m_all->setChecked(true);
  connect(m_pages, &QRadioButton::clicked, this, [this] { m_pagesEdit->setFocus(); });
  // textEdited fires for the user's typing but not for setText, so typing a page number selects
  // "Pages" by itself.
  connect(m_pagesEdit, &QLineEdit::textEdited, this, [this] { m_pages->setChecked(true); });
  left->addWidget(rangeGroup);

  m_parity = Combo(this, "PrintCmbBx");
  // Must follow the order of TPageParity, because ReadControls casts the list position straight to
  // it.
  for (const char* choice : {"All pages in range", "Odd pages only", "Even pages only"}) m_parity->AddItem(choice, 0);
  m_parity->SetItemIndexSilently(0);
  auto* parityRow = new QHBoxLayout;
  parityRow->addWidget(Label("Pr&int:", this, m_parity));
  parityRow->addWidget(m_parity, 1);
  left->addLayout(parityRow);

  auto* sidesGroup = new QGroupBox(QStringLiteral("Two-sided and booklets"), this);
  auto* sidesGrid = new QGridLayout(sidesGroup);
  m_twoSided = Check(sidesGroup, "TwoSidedChkBx", "T&wo-sided printing");
  auto* options = new QPushButton(QStringLiteral("Op&tions..."), sidesGroup);
  options->setObjectName(QStringLiteral("OptionsBtn"));
  m_booklet = Check(sidesGroup, "BookletChkBx", "Print &booklets:");
  m_bookletSize = Combo(sidesGroup, "BookletSizeCmbBx");
  for (const std::string& size : TPrintDialogModel::BookletSizeNames()) m_bookletSize->AddItem(size, 0);
  // The list position is the model's index, with no table in between: 0 is 4 pages, 15 is 64 and
  // 16 is "Max".
  m_bookletSize->SetItemIndexSilently(model.bookletSizeIndex);
  m_cutLines = Check(sidesGroup, "CutLinesChkBx", "Print c&ut lines");
  m_cutLines->setChecked(model.cutLines);
  auto* bookletRow = new QHBoxLayout;
  bookletRow->addWidget(m_booklet);
  bookletRow->addWidget(m_bookletSize);
  bookletRow->addWidget(Label("pages per boo&klet", sidesGroup, m_bookletSize), 1);
  sidesGrid->addWidget(m_twoSided, 0, 0);
  sidesGrid->addWidget(options, 0, 1, Qt::AlignRight);
  sidesGrid->addLayout(bookletRow, 1, 0, 1, 2);
  sidesGrid->addWidget(m_cutLines, 2, 0, 1, 2);
  // ReadControls comes first because the wizard edits the settings of the model's printer, and a
  // newly picked printer is still only in the combo box. Cancelling the wizard needs no handling,
  // hence the ignored result.
  connect(options, &QPushButton::clicked, this, [this] {
    ReadControls();
    (void)m_model.EditPrinterDuplexSettings(Wizard());
  });
  left->addWidget(sidesGroup);
  left->addStretch(1);
  grid->addLayout(left, 1, 0);

  auto* right = new QVBoxLayout;
  auto* copiesGroup = new QGroupBox(QStringLiteral("Copies"), this);
  auto* copiesGrid = new QGridLayout(copiesGroup);
  m_copies = new QLineEdit(QStringLiteral("1"), copiesGroup);
  m_copies->setObjectName(QStringLiteral("CopiesEdt"));
  // The same limit of 8 characters that the model's ReadCopies accepts.
  m_copies->setMaxLength(8);
  m_copies->setMaximumWidth(m_copies->fontMetrics().averageCharWidth() * 10);
  m_collate = Check(copiesGroup, "CollateChkBx", "C&ollate");
  copiesGrid->addWidget(Label("Number of &copies:", copiesGroup, m_copies), 0, 0);
  copiesGrid->addWidget(m_copies, 0, 1);
  copiesGrid->addWidget(m_collate, 1, 0, 1, 2);
  right->addWidget(copiesGroup);

  auto* zoomGroup = new QGroupBox(QStringLiteral("Zoom"), this);
  auto* zoomBox = new QVBoxLayout(zoomGroup);
  m_pagesPerSheet = Combo(zoomGroup, "PagesPerSheetCmbBx");
  // Left empty because the wording depends on two-sided printing; Refresh fills it in.
  m_pagesPerSheetLabel = Label("", zoomGroup, m_pagesPerSheet);
  m_paper = Combo(zoomGroup, "PaperSizeCmbBx");
  for (const std::string& name : TPrintDialogModel::ActualPaperNames()) m_paper->AddItem(name, 0);
  m_paper->SetItemIndexSilently(0);
  zoomBox->addWidget(m_pagesPerSheetLabel);
  zoomBox->addWidget(m_pagesPerSheet);
  zoomBox->addWidget(Label("Actual paper si&ze:", zoomGroup, m_paper));
  zoomBox->addWidget(m_paper);
  right->addWidget(zoomGroup);
  right->addStretch(1);
  grid->addLayout(right, 1, 1);
  // Row 2 stays empty and leaves room for the buttons of the base form.
  grid->setRowMinimumHeight(2, DlgButtons()->ReservedHeight());

  // clicked reports the user's action only. Refresh calls setChecked on these boxes, and with
  // toggled that would come back here as if the user had clicked.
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
  // Does nothing while Refresh is changing the list or when no entry is selected. The model wants
  // the table index stored with the item, not the list position: for booklets the list holds 1, 2,
  // 4 and 5, so position 2 stands for index 4.
  m_pagesPerSheet->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SelectPagesPerSheet(static_cast<int32_t>(box.ItemObject(box.ItemIndex())));
    Refresh();
  };
  m_timer = new QTimer(this);
  m_timer->setInterval(kCollateTimerMs);
  // Tells the model whether the pages-per-sheet list is open, in which case it leaves Collate
  // alone, and then redraws. The timer is a child of the form and ends with it.
  connect(m_timer, &QTimer::timeout, this, [this] {
    m_model.TimerTick(m_pagesPerSheet->IsDroppedDown());
    Refresh();
  });
  m_timer->start();
  Refresh();
}

// Cancelling the save dialog leaves the field as it was; the focus returns to the field in either
// case.
void TPrintDialogForm::BrowseForPrintFile() {
  platform::TSaveFileRequest request;
  request.title = "Print to File";
  request.proposed = FieldFile();
  request.types = {{"PDF Document", ".pdf"}};
  if (const std::optional<platform::TSaveFileChoice> file = platform::AskSaveFileName(request))
    m_file->setText(QString::fromStdString(file->path.string()));
  m_file->setFocus();
}

// Spaces around the name are dropped and a relative name is placed in the folder the model
// proposes. An empty field stays empty, so that Ok can refuse it.
std::filesystem::path TPrintDialogForm::FieldFile() const {
  return m_model.PrintFileFor(std::filesystem::path(m_file->text().trimmed().toStdString()));
}

// Shows the model's state in the controls. As the timer calls it all the time, it must not write
// to fields that reach the model only through ReadControls, such as the page range or the copies;
// the user's typing would be overwritten.
void TPrintDialogForm::Refresh() {
  // Keeps the previous value and puts it back at the end, so a nested call does not clear the flag
  // while the outer one is still working.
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
  // Comparing counts is enough, because the model offers either all six entries or the four for
  // booklets. Rebuilding on each call would empty the list under the user on every tick of the
  // timer.
  if (m_pagesPerSheet->Count() != static_cast<int>(choices.size())) {
    m_pagesPerSheet->Clear();
    for (int32_t index : choices) {
      const int32_t pages = PagesPerSheet(index);
      m_pagesPerSheet->AddItem(std::to_string(pages) + (pages == 1 ? " page" : " pages"), index);
    }
  }
  // Goes by the stored table index, since the same index has another position in the shorter
  // booklet list: index 4 is fifth of six but third of four.
  m_pagesPerSheet->SetItemIndexSilently(m_pagesPerSheet->IndexOfObject(m_model.PagesPerSheetIndex()));
  // Taken from the box itself; the model learns of it only in ReadControls.
  const bool toFile = m_toFile->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{m_fileLabel, m_file, m_browse}) widget->setEnabled(toFile);
  m_refreshing = was;
}

// Copies the fields the model has not been told about. Two-sided, booklet, Collate and pages per
// sheet are missing because their handlers have already passed them on.
void TPrintDialogForm::ReadControls() {
  m_model.printer = m_printer->Text();
  // A forced file always counts as chosen, whatever the box shows.
  m_model.printToFile = m_toFile->isChecked() || m_model.PrintToFileForced();
  m_model.printFile = FieldFile();
  // Falls through to AllPages if none of the other three is checked.
  m_model.range = m_pages->isChecked()       ? TPrintRange::Pages
                  : m_current->isChecked()   ? TPrintRange::CurrentPage
                  : m_selection->isChecked() ? TPrintRange::Selection
                                             : TPrintRange::AllPages;
  m_model.pagesText = m_pagesEdit->text().toStdU16String();
  // A list without a selection reports a negative index; the lower bound turns that into the first
  // entry. The booklet size and paper lists below do the same.
  m_model.parity = static_cast<TPageParity>(std::max(0, m_parity->ItemIndex()));
  m_model.reverse = m_reverse->isChecked();
  m_model.bookletSizeIndex = std::max(0, m_bookletSize->ItemIndex());
  m_model.cutLines = m_cutLines->isChecked();
  m_model.copiesText = m_copies->text().toStdU16String();
  m_model.actualPaper = std::max(0, m_paper->ItemIndex());
}

// The base handles the click first, so a refusal can put the modal result back to kModalNone
// afterwards and keep the dialog open. Other buttons, and a call without one, get the base's
// answer unchanged.
bool TPrintDialogForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  ReadControls();
  switch (m_model.Ok(Wizard(), m_choices)) {
    case TPrintDialogModel::TOkResult::Accepted: break;
    case TPrintDialogModel::TOkResult::KeepOpen: setResult(kModalNone); break;
    // The refusals that concern one field also move the focus there, so the user can correct it
    // directly.
    case TPrintDialogModel::TOkResult::InvalidRange:
      setResult(kModalNone);
      m_pagesEdit->setFocus();
      break;
    case TPrintDialogModel::TOkResult::FileRefused:
      setResult(kModalNone);
      m_file->setFocus();
      m_file->selectAll();
      break;
    // The user asked to name the paper, so the list is opened at once.
    case TPrintDialogModel::TOkResult::ChooseActualPaper:
      setResult(kModalNone);
      m_paper->setFocus();
      m_paper->DropDown();
      break;
  }
  return isButton;
}

// Gives nothing when the dialog is cancelled or the model refuses, and leaves the caller's choices
// alone in those cases.
std::unique_ptr<platform::TPrintDevice> RunPrintDialog(const TPrintDialogDocument& document, TPrintChoices& choices) {
  TPrintDialogModel model(document, platform::InstalledPrinterNames(), platform::DefaultPrinterName());
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Print";
  prompt.choices = {"OK", "Cancel"};
  // Tells an OK that came through the form, which has already run the model's Ok, from one the
  // prompt gave without showing it.
  bool formAccepted = false;
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    TPrintDialogForm form(model);
    platform::TPromptAnswer result;
    formAccepted = form.exec() == kModalOk;
    // Copied here because the form, which holds them, is gone when the lambda returns.
    if (formAccepted) choices = form.Choices();
    result.choice = formAccepted ? 0 : 1;
    return result;
  });
  if (answer.choice != 0) return nullptr;
  // A scripted OK confirms the dialog as it opened.
  if (!formAccepted && model.Ok(Wizard(), choices) != TPrintDialogModel::TOkResult::Accepted) return nullptr;
  // Reads the model rather than the form. By now Ok has checked the file and stored its full path
  // with an extension.
  if (!model.printToFile) return platform::CreateSystemPrintDevice(choices.printerName);
  // For a file the printer name in the choices gives way to the bare file name, for example
  // "Report.pdf"; the device still gets the whole path.
  choices.printerName = model.printFile.filename().string();
  return platform::CreatePdfPrintDevice(model.printFile);
}
