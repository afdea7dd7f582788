/*
 * Connects the widgets of a hyphenation pattern dialog to a model that holds the patterns, the
 * edited text and the selection. Each user action is passed to the model, and Refresh then copies
 * the model's state back into the widgets, so the widgets hold no state of their own that matters.
 * OK is the model's decision too: it can refuse, and the dialog then stays open.
 */
#include "dialogs/CustomizeHyphForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/DlgButtons.h"
#include "base/FileMessage.h"
#include "base/MessageBox.h"
#include "base/Folders.h"
#include "commands/FileCommandHooks.h"
#include "platform/OpenFileDialog.h"
#include "platform/SaveFileDialog.h"

namespace {

constexpr int kHelpTopic = 37500;

QString Text(const char* text) { return QString::fromUtf8(text); }

// The user folder setting may be empty, in which case the default folder is the starting point for
// both file dialogs.
std::filesystem::path PatternFolder() { return UserFolder.empty() ? DefaultUserFolder() : UserFolder; }

}  // namespace

// The model is kept by reference and must outlive the form, as the handlers connected here use it
// on every action.
TCustomizeHyphForm::TCustomizeHyphForm(TCustomizeHyphModel& model, QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_model(model) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  auto* about = new QLabel(
      Text("Use this dialog to create custom lists of hyphenation patterns for specific words. The custom patterns "
           "found in the current list will substitute for the default patterns normally used or suggested by "
           "Automatic Hyphenation."),
      this);
  about->setWordWrap(true);
  auto* examples = new QLabel(Text("Examples: com-bi-na-tion, draught."), this);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName("PatternEdt");
  auto* editLabel = new QLabel(Text("Hyphenation &pattern:"), this);
  editLabel->setBuddy(m_edit);
  m_list = new QListWidget(this);
  m_list->setObjectName("PatternLstBx");
  m_add = new QPushButton(Text("&Add"), this);
  m_add->setDefault(true);
  m_delete = new QPushButton(Text("&Delete"), this);
  auto* load = new QPushButton(Text("&Load from File..."), this);
  auto* save = new QPushButton(Text("&Save to File..."), this);
  grid->addWidget(about, 0, 0, 1, 2);
  grid->addWidget(examples, 1, 0, 1, 2);
  grid->addWidget(editLabel, 2, 0, 1, 2);
  grid->addWidget(m_edit, 3, 0);
  grid->addWidget(m_add, 3, 1);
  grid->addWidget(m_list, 4, 0, 4, 1);
  grid->addWidget(m_delete, 4, 1);
  grid->addWidget(load, 5, 1);
  grid->addWidget(save, 6, 1);
  // The list spans rows 4 to 7, so row 8 is kept free as space for the standard buttons.
  grid->setRowMinimumHeight(8, DlgButtons()->ReservedHeight());
  // textEdited fires only for the user's own typing, not for setText, so Refresh can write to the
  // edit without coming back here.
  connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_model.SetEditText(text.toStdU16String());
    Refresh();
  });
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing, filling and selecting in Refresh also emit this signal, and m_updating keeps those
    // from reaching the model as clicks. Row -1 means that nothing is selected.
    if (m_updating || row < 0) return;
    m_model.ClickEntry(static_cast<size_t>(row));
    Refresh();
  });
  connect(m_add, &QPushButton::clicked, this, [this] {
    m_model.PressAdd();
    Refresh();
  });
  connect(m_delete, &QPushButton::clicked, this, [this] {
    m_model.PressDelete();
    Refresh();
  });
  connect(load, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  Refresh();
}

void TCustomizeHyphForm::Refresh() {
  m_updating = true;
  // Items are reused while the count is unchanged and only their texts are set anew. After an add
  // or a delete the list is emptied and filled again by the loop below.
  if (m_list->count() != static_cast<int>(m_model.Patterns().size())) m_list->clear();
  for (size_t i = 0; i < m_model.Patterns().size(); ++i) {
    const QString text = QString::fromStdU16String(m_model.Patterns()[i]);
    if (static_cast<int>(i) < m_list->count()) {
      m_list->item(static_cast<int>(i))->setText(text);
    } else {
      m_list->addItem(text);
    }
  }
  // The text is set only when it differs, because setText moves the cursor to the end and would
  // disturb typing in the middle of a pattern.
  if (m_edit->text().toStdU16String() != m_model.EditText()) m_edit->setText(QString::fromStdU16String(m_model.EditText()));
  if (const std::optional<size_t> selected = m_model.Selected()) {
    m_list->setCurrentRow(static_cast<int>(*selected));
    if (m_model.ScrollsToSelected()) m_list->scrollToItem(m_list->item(static_cast<int>(*selected)), QAbstractItemView::PositionAtTop);
  } else {
    m_list->setCurrentRow(-1);
  }
  m_add->setEnabled(m_model.AddEnabled());
  m_add->setText(QString::fromStdString(m_model.AddCaption()));
  m_delete->setEnabled(m_model.DeleteEnabled());
  m_updating = false;
}

void TCustomizeHyphForm::LoadBtnClick() {
  platform::TOpenFileRequest request;
  request.title = "Load Hyphenation Patterns";
  request.start = PatternFolder();
  request.types = OpenFileTypes("Plain text (*.txt)|*.txt|All Files (*.*)|*.*");
  const std::optional<platform::TOpenFileChoice> choice = platform::AskOpenFileNames(request);
  // Cancelling leaves the model and the list untouched. Only the first chosen file is loaded.
  if (!choice || choice->paths.empty()) return;
  (void)m_model.LoadFromFile(choice->paths.front());
  Refresh();
}

void TCustomizeHyphForm::SaveBtnClick() {
  platform::TSaveFileRequest request;
  request.title = "Save Hyphenation Patterns";
  request.proposed = TCustomizeHyphModel::ProposedFileName(PatternFolder());
  request.types = SaveFileTypes("Plain text (*.txt)|*.txt");
  const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
  if (!choice) return;
  // Saving changes nothing that the form shows, so there is no Refresh; a failed write is reported
  // with the path.
  if (!m_model.SaveToFile(choice->path)) ShowErrorFmtW(kMsgErrorWritingFile, choice->path.u16string());
}

bool TCustomizeHyphForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class goes first because it handles the button and its result; setting kModalNone
  // afterwards withdraws that result when the model refuses OK. In the other order the base class
  // could put the closing result back.
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !m_model.PressOk()) setResult(kModalNone);
  return dialogButton;
}

// The model is declared before the form and so destroyed after it, which the form's reference
// requires.
bool ShowCustomizeHyphenation(TLangHyphData& language, std::u16string_view initialText, QWidget* owner) {
  TCustomizeHyphModel model(language, initialText);
  TCustomizeHyphForm form(model, owner);
  return form.exec() == kModalOk;
}
