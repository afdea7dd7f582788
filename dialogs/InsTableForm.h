#pragma once
// "Insert Table" / "Convert Text to Table" (TInsTableForm): the size of a new table, or the
// separator, columns and rows that the selected text becomes; its "Default Properties" button
// edits or restores the default table. Asked through the prompt seam: the record is
// "columns rows separator", the choices "OK", "Cancel" and "Edit" (edit the default table).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "commands/ObjectDialogHooks.h"
#include "dialogs/TableDialogsModel.h"

class QAction;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;
class TUpDownEdit;
class TValEdit;

// The selected part of every selected paragraph, the first from the selection start, the last to
// the selection end.
std::vector<std::u16string> SelectedParagraphParts(const TDoc& doc);

TInsertTableAnswer ShowInsTableDialog(TDoc& doc, bool converting, TInsertTableChoice& choice);

class TInsTableForm : public TStdDlgForm {
 public:
  // converting: the selected parts to convert; otherwise a new table of the given size.
  // defaultsEditable: "Default Properties" is offered (not in the default table's own document).
  TInsTableForm(bool converting, std::vector<std::u16string> selectedParts, const TInsertTableChoice& stored,
                bool defaultsEditable);
  ~TInsTableForm() override;

  TInsTableModel& Model() { return *m_model; }
  // The values the form returns on OK.
  TInsertTableChoice Choice() const;
  // "Edit" of "Default Properties" closed the form.
  bool EditRequested() const { return m_editRequested; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

  void DefBtnClick();
  void DefMenuItem1Click();
  void DefMenuItem2Click();

 private:
  enum class TSender { Other, Columns, OtherRadio };
  void Prepare();
  void ControlChange(TSender sender);
  void ShowModel();

  std::unique_ptr<TInsTableModel> m_model;
  bool m_converting;
  bool m_editRequested = false;
  bool m_updating = false;  // set while a change may recompute the fields
  QWidget* m_separatePanel = nullptr;
  QWidget* m_sizePanel = nullptr;
  QRadioButton* m_parRadBtn = nullptr;
  QRadioButton* m_tabRadBtn = nullptr;
  QRadioButton* m_commaRadBtn = nullptr;
  QRadioButton* m_otherRadBtn = nullptr;
  QLineEdit* m_otherEdt = nullptr;
  TUpDownEdit* m_colEdt = nullptr;
  TUpDownEdit* m_rowEdt = nullptr;
  QToolButton* m_defBtn = nullptr;
  QAction* m_defMenuItem1 = nullptr;
  QAction* m_defMenuItem2 = nullptr;
};
