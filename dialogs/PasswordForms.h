#pragma once
// The two "Specify Password" dialogs of protected documents, over the rules of
// PasswordDialogsModel: one for opening, one for saving. Each is the interactive side of its
// question in formats/protected, installed by InstallPasswordDialogs.

#include <optional>
#include <string>

#include "base/Forms.h"
#include "dialogs/PasswordDialogsModel.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

// Installs both forms behind the password questions.
void InstallPasswordDialogs();

class TEncPswdForOpeningForm : public TStdDlgForm {
 public:
  // remember: the check box's start (bit 0 of "ReuseEncPass").
  explicit TEncPswdForOpeningForm(bool remember);

  QLineEdit* Edt() const { return m_edt; }
  QCheckBox* MemChkBx() const { return m_memChkBx; }
  QToolButton* ShowButton() const { return m_show; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  QLineEdit* m_edt = nullptr;
  QCheckBox* m_memChkBx = nullptr;
  QToolButton* m_show = nullptr;
};

class TEncPswdForSavingForm : public TStdDlgForm {
 public:
  // suggested: the remembered password both fields start with (typed text), empty when none;
  // remember: the check box's start (bit 1 of "ReuseEncPass").
  TEncPswdForSavingForm(const std::string& suggested, bool remember);

  TSavingPasswordModel& Model() { return m_model; }
  QLineEdit* Edt() const { return m_edt; }
  QLineEdit* Edt2() const { return m_edt2; }
  QCheckBox* MemChkBx() const { return m_memChkBx; }
  QToolButton* ShowButton() const { return m_show; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void FieldEdited();

  TSavingPasswordModel m_model;
  QLineEdit* m_edt = nullptr;
  QLineEdit* m_edt2 = nullptr;
  QCheckBox* m_memChkBx = nullptr;
  QToolButton* m_show = nullptr;
  bool m_filling = false;
};
