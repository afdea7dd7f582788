/*
 * Runs the dialog that asks for a new table's size or for the way selected text splits into cells,
 * and hands the answer back as column count, row count and separator code. ShowInsTableDialog goes
 * through the prompt, which may answer with a record in place of the form. In the form, user
 * changes reach ControlChange, which updates the model, and ShowModel writes the model back into
 * the controls. m_updating is the guard between the two: handlers react only while it is true, and
 * it stays false for a new table.
 */
#include "dialogs/InsTableForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <sstream>

#include "base/MessageBox.h"
#include "commands/DefaultTableEditing.h"
#include "controls/ValidCmp.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/UserPrompt.h"

namespace {

constexpr int kMaxNewTableRows = 16384;
// Position of "Edit" in the prompt's choices, after "OK" at 0 and "Cancel" at 1; the three must
// keep that order.
constexpr int kChoiceEdit = 2;

QString Text(const char* text) { return QString::fromUtf8(text); }

// The lower bound of 1 rules out a table without rows or columns.
void SetUpCountEdit(TUpDownEdit& edit, int32_t maximum) {
  edit.SetSepDigits(0);
  edit.Min = 1;
  edit.Max = maximum;
  edit.Increment = 1;
}

std::string RecordOf(const TInsertTableChoice& choice) {
  return std::to_string(choice.columns) + " " + std::to_string(choice.rows) + " " + std::to_string(choice.separator);
}

// A record of three whole numbers; nothing when it is malformed.
std::optional<TInsertTableChoice> ChoiceOf(const std::string& record) {
  std::istringstream in(record);
  TInsertTableChoice choice;
  // Reading stops after the third number, so "3 5 1" gives 3 columns, 5 rows and separator 1,
  // while "3 5" fails at the separator and gives nothing.
  if (!(in >> choice.columns >> choice.rows >> choice.separator)) return std::nullopt;
  return choice;
}

}  // namespace

std::vector<std::u16string> SelectedParagraphParts(const TDoc& doc) {
  std::vector<std::u16string> parts;
  const TTextRange range = doc.Selection().GetOuterRange();
  // A selection from character 2 of "abcdef" to character 3 of the next paragraph "xyz12" gives
  // "cdef" and "xyz". Negative starts count as 0 and paragraphs past the end of the document are
  // skipped.
  for (int32_t par = std::max(range.start.paragraph, 0); par <= range.end.paragraph && par < doc.ParCount(); ++par) {
    std::u16string text;
    doc.Par(par).BuildText(text);
    const size_t from = par == range.start.paragraph ? static_cast<size_t>(std::max(range.start.character, 0)) : 0;
    const size_t to = par == range.end.paragraph ? static_cast<size_t>(std::max(range.end.character, 0)) : text.size();
    // A paragraph with nothing selected still adds an empty part, so the parts match the selected
    // paragraphs one to one. An end beyond the text is cut to its length.
    parts.push_back(from < std::min(to, text.size()) ? text.substr(from, std::min(to, text.size()) - from) : u"");
  }
  return parts;
}

TInsertTableAnswer ShowInsTableDialog(TDoc& doc, bool converting, TInsertTableChoice& choice) {
  std::vector<std::u16string> parts = converting ? SelectedParagraphParts(doc) : std::vector<std::u16string>{};
  TInsertTableChoice shown = choice;
  if (converting) {
    // Detection runs here on a model of its own because the record is needed before a form exists;
    // the form repeats it on the same parts.
    TInsTableModel detected(parts);
    detected.DetectSeparator();
    shown = {detected.Columns(), detected.Rows(), detected.SeparatorCode()};
  }
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = converting ? "Convert Text to Table" : "Insert Table";
  prompt.choices = {"OK", "Cancel", "Edit"};
  prompt.value = RecordOf(shown);
  const bool editable = !IsDefaultTableDocument(doc);
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    TInsTableForm form(converting, parts, choice, editable);
    platform::TPromptAnswer result;
    // "Edit" closes the form with the cancel result, so EditRequested is what tells it apart from
    // a plain Cancel.
    result.choice = form.exec() == kModalOk ? 0 : form.EditRequested() ? kChoiceEdit : 1;
    if (result.choice == 0) result.value = RecordOf(form.Choice());
    return result;
  });
  // An "Edit" answer where the defaults can't be edited falls through to the next test and counts
  // as Cancel.
  if (answer.choice == kChoiceEdit && editable) return TInsertTableAnswer::EditDefault;
  if (answer.choice != 0) return TInsertTableAnswer::Cancel;
  // An OK without a record accepts the proposed one. The caller's choice is written only after the
  // record has been read, so Cancel and malformed records leave it untouched.
  const std::optional<TInsertTableChoice> typed = ChoiceOf(answer.value.empty() ? prompt.value : answer.value);
  if (!typed) return TInsertTableAnswer::Cancel;
  choice = *typed;
  return TInsertTableAnswer::Ok;
}

TInsTableForm::TInsTableForm(bool converting, std::vector<std::u16string> selectedParts,
                             const TInsertTableChoice& stored, bool defaultsEditable)
    : m_model(std::make_unique<TInsTableModel>(std::move(selectedParts))), m_converting(converting) {
  setObjectName(Text("InsTableForm"));
  setWindowTitle(Text(converting ? "Convert Text to Table" : "Insert Table"));
  setFixedSize(479, 175);

  m_separatePanel = new QWidget(this);
  m_separatePanel->setObjectName(Text("SeparatePanel"));
  m_separatePanel->setGeometry(8, 8, 463, 56);
  auto* separateLbl = new QLabel(Text("Separate text at:"), m_separatePanel);
  separateLbl->setGeometry(0, 0, 200, 18);
  const auto radio = [this](const char* name, const char* caption, int left, int width) {
    auto* button = new QRadioButton(Text(caption), m_separatePanel);
    button->setObjectName(Text(name));
    button->setGeometry(left, 24, width, 22);
    return button;
  };
  m_parRadBtn = radio("ParRadBtn", "&Paragraph end marks", 8, 150);
  m_tabRadBtn = radio("TabRadBtn", "&Tab characters", 162, 112);
  m_commaRadBtn = radio("CommaRadBtn", "Co&mmas", 278, 76);
  m_otherRadBtn = radio("OtherRadBtn", "&Other:", 358, 66);
  m_otherEdt = new QLineEdit(Text("-"), m_separatePanel);
  m_otherEdt->setObjectName(Text("OtherEdt"));
  m_otherEdt->setMaxLength(1);
  m_otherEdt->setGeometry(426, 24, 30, 22);
  for (QRadioButton* button : {m_parRadBtn, m_tabRadBtn, m_commaRadBtn})
    connect(button, &QRadioButton::clicked, this, [this] { ControlChange(TSender::Other); });
  // This button has its own sender because choosing it also moves the focus to the character
  // field.
  connect(m_otherRadBtn, &QRadioButton::clicked, this, [this] { ControlChange(TSender::OtherRadio); });
  connect(m_otherEdt, &QLineEdit::textChanged, this, [this] { ControlChange(TSender::Other); });

  m_sizePanel = new QWidget(this);
  m_sizePanel->setObjectName(Text("SizePanel"));
  m_sizePanel->setGeometry(8, 72, 290, 58);
  auto* colLbl = new QLabel(Text("Number of &columns:"), m_sizePanel);
  colLbl->setGeometry(0, 4, 150, 20);
  m_colEdt = new TUpDownEdit(m_sizePanel);
  m_colEdt->setObjectName(Text("ColEdt"));
  m_colEdt->setGeometry(156, 2, 64, 22);
  colLbl->setBuddy(m_colEdt);
  auto* rowLbl = new QLabel(Text("Number of &rows:"), m_sizePanel);
  rowLbl->setGeometry(0, 34, 150, 20);
  m_rowEdt = new TUpDownEdit(m_sizePanel);
  m_rowEdt->setObjectName(Text("RowEdt"));
  m_rowEdt->setGeometry(156, 32, 64, 22);
  rowLbl->setBuddy(m_rowEdt);
  SetUpCountEdit(*m_colEdt, kMaxRowCells);
  // When converting, the row count follows from the text, not from the user, so the limit for new
  // tables doesn't apply.
  SetUpCountEdit(*m_rowEdt, converting ? INT_MAX : kMaxNewTableRows);
  m_colEdt->OnValChange = [this](TValEdit&) { ControlChange(TSender::Columns); };

  m_defBtn = new QToolButton(this);
  m_defBtn->setObjectName(Text("DefBtn"));
  m_defBtn->setText(Text("Default Properties"));
  m_defBtn->setGeometry(8, height() - 32, 130, 24);
  m_defBtn->setEnabled(defaultsEditable);
  auto* defPopupMenu = new QMenu(this);
  defPopupMenu->setObjectName(Text("DefPopupMenu"));
  m_defMenuItem1 = defPopupMenu->addAction(Text("Edit"));
  m_defMenuItem1->setObjectName(Text("DefMenuItem1"));
  m_defMenuItem2 = defPopupMenu->addAction(Text("Restore"));
  m_defMenuItem2->setObjectName(Text("DefMenuItem2"));
  std::error_code error;
  // With the error code overload a failed lookup doesn't throw; it reads as no file and leaves
  // "Restore" disabled.
  m_defMenuItem2->setEnabled(std::filesystem::exists(DefaultTablePath(), error));
  connect(m_defMenuItem1, &QAction::triggered, this, [this] { DefMenuItem1Click(); });
  connect(m_defMenuItem2, &QAction::triggered, this, [this] { DefMenuItem2Click(); });
  connect(m_defBtn, &QToolButton::clicked, this, [this] { DefBtnClick(); });

  if (!converting) {
    m_colEdt->SetValue(std::clamp(stored.columns, 1, kMaxRowCells));
    m_rowEdt->SetValue(std::clamp(stored.rows, 1, kMaxNewTableRows));
  } else {
    m_rowEdt->setEnabled(false);
  }
  // Comes after all controls exist, since Prepare moves the panels and fills the fields.
  Prepare();
  m_colEdt->setFocus();
}

TInsTableForm::~TInsTableForm() = default;

void TInsTableForm::Prepare() {
  if (!m_converting) {
    m_separatePanel->hide();
    // The size panel takes the hidden panel's place, centred: (479 - 290) / 2 puts it at x 94, y
    // 8.
    m_sizePanel->move((width() - m_sizePanel->width()) / 2, m_separatePanel->y());
    return;
  }
  m_sizePanel->move(m_sizePanel->x(), m_separatePanel->geometry().bottom() + 1);
  m_model->DetectSeparator();
  // Setting the text signals a change, which must come while m_updating is still false: no radio
  // button is checked yet, so ControlChange would replace the detected separator with paragraphs.
  m_otherEdt->setText(QString::fromStdU16String(m_model->OtherText()));
  m_updating = true;
  ShowModel();
}

void TInsTableForm::ControlChange(TSender sender) {
  if (!m_converting || !m_updating) return;
  // A half-typed or empty column count leaves the model as it was until the field is valid again.
  if (sender == TSender::Columns && !m_colEdt->IsValid()) return;
  m_updating = false;
  if (sender == TSender::Columns) {
    m_model->SetColumns(m_colEdt->Value());
  } else {
    m_model->SetOtherText(m_otherEdt->text().toStdU16String());
    const TTableSeparator separator = m_tabRadBtn->isChecked()     ? TTableSeparator::Tabs
                                      : m_commaRadBtn->isChecked() ? TTableSeparator::Commas
                                      : m_otherRadBtn->isChecked() ? TTableSeparator::Other
                                                                   : TTableSeparator::Paragraphs;
    m_model->ChooseSeparator(separator);
  }
  ShowModel();
  // Must follow ShowModel, which enables the field; a disabled field can't take the focus.
  if (sender == TSender::OtherRadio) m_otherEdt->setFocus();
  m_updating = true;
}

// Called with the guard cleared, so the fields written here start no recomputation.
void TInsTableForm::ShowModel() {
  // Prepare calls this with the flag already true, so it is cleared here and then put back as the
  // caller had it.
  const bool wasUpdating = std::exchange(m_updating, false);
  switch (m_model->Separator()) {
    case TTableSeparator::Paragraphs: m_parRadBtn->setChecked(true); break;
    case TTableSeparator::Tabs: m_tabRadBtn->setChecked(true); break;
    case TTableSeparator::Commas: m_commaRadBtn->setChecked(true); break;
    case TTableSeparator::Other: m_otherRadBtn->setChecked(true); break;
  }
  m_otherEdt->setEnabled(m_model->Separator() == TTableSeparator::Other);
  // A valid count that already matches isn't written again, which leaves the field alone while the
  // user types in it.
  if (m_colEdt->Value() != m_model->Columns() || !m_colEdt->IsValid()) m_colEdt->SetValue(m_model->Columns());
  m_rowEdt->SetValue(m_model->Rows());
  m_updating = wasUpdating;
}

TInsertTableChoice TInsTableForm::Choice() const {
  return {m_colEdt->Value(), m_rowEdt->Value(), m_converting ? m_model->SeparatorCode() : kSeparatorCodeParagraphs};
}

bool TInsTableForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  // The base class has already handled the click, so a failed check takes OK back by resetting the
  // result.
  if (!m_colEdt->Validate() || !m_rowEdt->Validate()) {
    setResult(kModalNone);
    return isButton;
  }
  if (!m_converting) return isButton;
  if (const std::optional<std::string> refusal = m_model->RefusalOnOk()) {
    ShowInfo(*refusal);
    m_otherEdt->setFocus();
    setResult(kModalNone);
  }
  return isButton;
}

void TInsTableForm::DefBtnClick() {
  // Found by object name, which must stay the same as the one given in the constructor.
  auto* menu = findChild<QMenu*>(Text("DefPopupMenu"));
  menu->popup(m_defBtn->mapToGlobal(QPoint(-1, m_defBtn->height())));
}

void TInsTableForm::DefMenuItem1Click() {
  // Set before closing, because ShowInsTableDialog reads it as soon as exec returns.
  m_editRequested = true;
  done(kModalCancel);
}

void TInsTableForm::DefMenuItem2Click() {
  // After a successful restore there is nothing left to restore, matching the file test in the
  // constructor.
  if (RestoreDefaultTable()) m_defMenuItem2->setEnabled(false);
}
