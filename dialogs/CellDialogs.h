#pragma once
// The small table dialogs: "Split Cells" (TSplitCellsForm), "Delete Cells" (TDelCellsForm),
// "Insert Cells" (TInsCellsForm) and "Convert Table to Text" (TTableToTextForm). Each is asked
// through the prompt seam with its record as text: "columns rows"; "left" or "up"; "right" or
// "down"; the separator's code.

#include <optional>
#include <vector>

#include "base/Forms.h"
#include "commands/ObjectDialogHooks.h"
#include "dialogs/TableDialogsModel.h"

class QLineEdit;
class QRadioButton;
class TUpDownEdit;

// The row of every cell the selection touches, in the selection's order.
std::vector<TSplitCellRow> SelectedCellRows(const TDoc& doc);

bool ShowSplitCellsDialog(TDoc& doc, int32_t& columns, int32_t& rows);
bool ShowCellShiftDialog(TCellShiftDialog dialog, bool& alternative);
bool ShowTableToTextDialog(int32_t& separator);

class TSplitCellsForm : public TStdDlgForm {
 public:
  TSplitCellsForm(std::vector<TSplitCellRow> selectedCells, int32_t columns, int32_t rows);
  TUpDownEdit& ColEdt() { return *m_colEdt; }
  TUpDownEdit& RowEdt() { return *m_rowEdt; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  std::vector<TSplitCellRow> m_selectedCells;
  TUpDownEdit* m_colEdt = nullptr;
  TUpDownEdit* m_rowEdt = nullptr;
};

// "Delete Cells" and "Insert Cells": two shift buttons, the second one the alternative (shift
// left, shift down).
class TCellShiftForm : public TStdDlgForm {
 public:
  TCellShiftForm(TCellShiftDialog dialog, bool alternative);
  bool Alternative() const;

 private:
  QRadioButton* m_alternative = nullptr;
};

class TTableToTextForm : public TStdDlgForm {
 public:
  explicit TTableToTextForm(int32_t separator);
  TTableToTextChoice Choice() const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  void RadBtnClick(bool focusEdit);

 private:
  QRadioButton* m_parRadBtn = nullptr;
  QRadioButton* m_tabRadBtn = nullptr;
  QRadioButton* m_commaRadBtn = nullptr;
  QRadioButton* m_otherRadBtn = nullptr;
  QLineEdit* m_edt = nullptr;
};
