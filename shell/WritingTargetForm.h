#pragma once
// The "Writing Target" dialog over its model: a check box that sets the target on or off, the
// amount and the unit.

#include <optional>

#include "base/Forms.h"
#include "shell/WritingTarget.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TTargetForm : public TStdDlgForm {
 public:
  TTargetForm(TDoc& doc, QWidget* owner);

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

  // The controls, named "ChkBx", "Edt" and "CmbBx".
  QCheckBox* CheckBox() const { return m_check; }
  QLineEdit* AmountEdit() const { return m_amount; }
  QComboBox* UnitBox() const { return m_unit; }

 private:
  void ChkBxClick();

  TDoc& m_doc;
  TWritingTargetModel m_model;
  QCheckBox* m_check = nullptr;
  QLineEdit* m_amount = nullptr;
  QComboBox* m_unit = nullptr;
};

// Shows the dialog for the document; true when it was closed with OK.
bool ShowWritingTargetDialog(TDoc& doc, QWidget* owner);
