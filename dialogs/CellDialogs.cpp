/*
 * Asks for the settings of the small table commands and hands them back through reference
 * arguments. Each Show function writes its current values as a short text record, gives it to
 * AskDialogRecord with a callback that runs the form, and parses the text that comes back. The
 * arguments change only once the answer has been read and accepted; on cancel or an unreadable
 * answer the function returns false and leaves them as they were. The forms that can refuse OK let
 * the base class handle the button first and then reset the modal result.
 */
#include "dialogs/CellDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <charconv>
#include <sstream>

#include "base/MessageBox.h"
#include "controls/ValidCmp.h"
#include "dialogs/DialogPrompt.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption, int top, int width = 150) {
  auto* radio = new QRadioButton(Text(caption), parent);
  radio->setObjectName(Text(name));
  radio->setGeometry(16, top, width, 22);
  return radio;
}

// The grid must already be installed on a widget, because the label and the edit take their parent
// from it. Rows and columns share the limits 1 to kMaxRowCells.
TUpDownEdit* MakeCountEdit(QGridLayout& grid, const char* name, const char* caption, int row) {
  QWidget* parent = grid.parentWidget();
  auto* label = new QLabel(Text(caption), parent);
  auto* edit = new TUpDownEdit(parent);
  edit->setObjectName(Text(name));
  edit->setFixedWidth(parent->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  label->setBuddy(edit);
  grid.addWidget(label, row, 0);
  auto* field = new QHBoxLayout;
  AddUpDownField(*field, edit);
  grid.addLayout(field, row, 1);
  edit->SetSepDigits(0);
  edit->Min = 1;
  edit->Max = kMaxRowCells;
  edit->Increment = 1;
  return edit;
}

}  // namespace

// Yields one entry per selected cell, not per row, so two selected cells of one row give two
// entries with the same row pointer. The pointer comes straight from RowProps; the row is not
// copied here.
std::vector<TSplitCellRow> SelectedCellRows(const TDoc& doc) {
  std::vector<TSplitCellRow> rows;
  for (const int32_t cellStart : GetSelectedCellStarts(doc)) {
    // Row end marks and paragraphs outside a table have no cell to split.
    if (!IsTablePar(doc, cellStart) || IsRowEnd(doc, cellStart)) continue;
    if (const TTableRow* row = RowProps(doc, cellStart)) rows.push_back({row, row->format.cellCount});
  }
  return rows;
}

// Three columns and two rows travel as "3 2", in both directions.
bool ShowSplitCellsDialog(TDoc& doc, int32_t& columns, int32_t& rows) {
  const std::string record = std::to_string(columns) + " " + std::to_string(rows);
  const std::optional<std::string> answer = AskDialogRecord("Split Cells", record, [&]() -> std::optional<std::string> {
    TSplitCellsForm form(SelectedCellRows(doc), columns, rows);
    if (form.exec() != kModalOk) return std::nullopt;
    return std::to_string(form.ColEdt().Value()) + " " + std::to_string(form.RowEdt().Value());
  });
  if (!answer) return false;
  std::istringstream in(*answer);
  int32_t typedColumns = 0, typedRows = 0;
  // Both numbers go into locals first, so an answer such as "4", with no row count, fails without
  // changing the columns alone.
  if (!(in >> typedColumns >> typedRows)) return false;
  columns = typedColumns;
  rows = typedRows;
  return true;
}

// The flag travels as a word that depends on the dialog: true is "down" when inserting and "left"
// when deleting, false is "right" or "up".
bool ShowCellShiftDialog(TCellShiftDialog dialog, bool& alternative) {
  const bool inserting = dialog == TCellShiftDialog::InsertCells;
  const char* alternativeWord = inserting ? "down" : "left";
  const char* usualWord = inserting ? "right" : "up";
  const std::optional<std::string> answer = AskDialogRecord(
      inserting ? "Insert Cells" : "Delete Cells", alternative ? alternativeWord : usualWord,
      [&]() -> std::optional<std::string> {
        TCellShiftForm form(dialog, alternative);
        if (form.exec() != kModalOk) return std::nullopt;
        return form.Alternative() ? alternativeWord : usualWord;
      });
  // Only the two words of the dialog being asked are accepted; "left" is refused when inserting
  // cells.
  if (!answer || (*answer != alternativeWord && *answer != usualWord)) return false;
  alternative = *answer == alternativeWord;
  return true;
}

bool ShowTableToTextDialog(int32_t& separator) {
  const std::optional<std::string> answer =
      AskDialogRecord("Convert Table to Text", std::to_string(separator), [&]() -> std::optional<std::string> {
        TTableToTextForm form(separator);
        if (form.exec() != kModalOk) return std::nullopt;
        // The form accepts OK only for a choice that has a code, so the tab fallback merely gives
        // the optional a value in every case.
        return std::to_string(TableToTextCodeOf(form.Choice()).value_or(kSeparatorCodeTab));
      });
  if (!answer) return false;
  int32_t code = 0;
  const auto [end, error] = std::from_chars(answer->data(), answer->data() + answer->size(), code);
  // The whole answer must be one number that is not negative: "9x" stops before the end, an empty
  // answer sets the error, and "-1" parses but is refused.
  if (error != std::errc() || end != answer->data() + answer->size() || code < 0) return false;
  separator = code;
  return true;
}

TSplitCellsForm::TSplitCellsForm(std::vector<TSplitCellRow> selectedCells, int32_t columns, int32_t rows)
    : m_selectedCells(std::move(selectedCells)) {
  setObjectName(Text("SplitCellsForm"));
  setWindowTitle(Text("Split Cells"));
  auto* grid = new QGridLayout(this);
  m_colEdt = MakeCountEdit(*grid, "ColEdt", "Number of &columns:", 0);
  m_rowEdt = MakeCountEdit(*grid, "RowEdt", "Number of &rows:", 1);
  grid->setRowStretch(2, 1);
  // The button row is not part of this grid, so an empty row keeps its height free.
  grid->setRowMinimumHeight(3, DlgButtons()->ReservedHeight());
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // Clamping keeps the starting values inside the limits of the edits: a count of 0 opens as 1.
  m_colEdt->SetValue(std::clamp(columns, 1, kMaxRowCells));
  m_rowEdt->SetValue(std::clamp(rows, 1, kMaxRowCells));
  m_colEdt->setFocus();
}

// The row count is validated only after the column count has passed, and the row limit is tested
// last, since it needs a valid column count. Only the columns enter that test.
bool TSplitCellsForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  if (!m_colEdt->Validate() || !m_rowEdt->Validate()) {
    // Clearing the result after the base call withdraws the OK, so the form stays open for a
    // correction.
    setResult(kModalNone);
  } else if (SplitExceedsRowLimit(m_selectedCells, m_colEdt->Value())) {
    ShowWarning(kMsgTooManyRowCells);
    setResult(kModalNone);
  }
  return isButton;
}

// One form serves both dialogs. The alternative is the lower button when inserting (down, at 40)
// but the upper one when deleting (left, at 12), so go by m_alternative and not by position.
TCellShiftForm::TCellShiftForm(TCellShiftDialog dialog, bool alternative) {
  const bool inserting = dialog == TCellShiftDialog::InsertCells;
  setObjectName(Text(inserting ? "InsCellsForm" : "DelCellsForm"));
  setWindowTitle(Text(inserting ? "Insert Cells" : "Delete Cells"));
  setFixedSize(172, 107);
  QRadioButton* usual = MakeRadio(this, inserting ? "RightRadBtn" : "UpRadBtn",
                                  inserting ? "Shift cells &right" : "Shift cells &up", inserting ? 12 : 40);
  m_alternative = MakeRadio(this, inserting ? "DnRadBtn" : "LeftRadBtn",
                            inserting ? "Shift cells &down" : "Shift cells &left", inserting ? 40 : 12);
  (alternative ? m_alternative : usual)->setChecked(true);
  (alternative ? m_alternative : usual)->setFocus();
}

// Radio buttons with the same parent exclude each other, so this one button tells the whole
// choice.
bool TCellShiftForm::Alternative() const { return m_alternative->isChecked(); }

TTableToTextForm::TTableToTextForm(int32_t separator) {
  setObjectName(Text("TableToTextForm"));
  setWindowTitle(Text("Convert Table to Text"));
  setFixedSize(224, 193);
  auto* label = new QLabel(Text("Separate cell text with:"), this);
  label->setGeometry(10, 8, 200, 18);
  m_parRadBtn = MakeRadio(this, "ParRadBtn", "&Paragraph end marks", 30, 180);
  m_tabRadBtn = MakeRadio(this, "TabRadBtn", "&Tab characters", 56, 180);
  m_commaRadBtn = MakeRadio(this, "CommaRadBtn", "&Commas", 82, 180);
  m_otherRadBtn = MakeRadio(this, "OtherRadBtn", "&Other:", 108, 70);
  m_edt = new QLineEdit(Text("-"), this);
  m_edt->setObjectName(Text("Edt"));
  m_edt->setMaxLength(1);
  m_edt->setGeometry(90, 108, 30, 22);
  const TTableToTextChoice stored = TableToTextChoiceOf(separator);
  // The text is filled in whichever separator is stored, so it is there if the user switches to
  // the last button.
  m_edt->setText(QString::fromStdU16String(stored.otherText));
  switch (stored.separator) {
    case TTableSeparator::Paragraphs: m_parRadBtn->setChecked(true); break;
    case TTableSeparator::Tabs: m_tabRadBtn->setChecked(true); break;
    case TTableSeparator::Commas: m_commaRadBtn->setChecked(true); break;
    case TTableSeparator::Other: m_otherRadBtn->setChecked(true); break;
  }
  for (QRadioButton* radio : {m_parRadBtn, m_tabRadBtn, m_commaRadBtn, m_otherRadBtn})
    connect(radio, &QRadioButton::clicked, this, [this] { RadBtnClick(true); });
  // The clicked signal does not fire for setChecked, so the edit's enabled state is set here once,
  // after the switch, without moving the focus.
  RadBtnClick(false);
}

void TTableToTextForm::RadBtnClick(bool focusEdit) {
  const bool other = m_otherRadBtn->isChecked();
  m_edt->setEnabled(other);
  if (other && focusEdit) m_edt->setFocus();
}

// The text is returned even when another separator is chosen. Paragraphs are the result when none
// of the other three buttons is checked.
TTableToTextChoice TTableToTextForm::Choice() const {
  TTableToTextChoice choice;
  choice.otherText = m_edt->text().toStdU16String();
  choice.separator = m_tabRadBtn->isChecked()     ? TTableSeparator::Tabs
                     : m_commaRadBtn->isChecked() ? TTableSeparator::Commas
                     : m_otherRadBtn->isChecked() ? TTableSeparator::Other
                                                  : TTableSeparator::Paragraphs;
  return choice;
}

// Tests the choice with the same conversion that later produces the record, so an accepted form
// has a code to return.
bool TTableToTextForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !TableToTextCodeOf(Choice())) {
    ShowInfo(kMsgValueNotBlank);
    m_edt->setFocus();
    setResult(kModalNone);
  }
  return isButton;
}
