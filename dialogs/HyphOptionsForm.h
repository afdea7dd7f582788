#pragma once
// The "Hyphenation: %s" dialog over its model: two check boxes, the zone in the user's unit, the
// limit of consecutive hyphens ("No limit" for 0), "C&ustomize..." and "&Manual...".

#include <optional>

#include "base/Forms.h"
#include "proofing/HyphOptionsModel.h"

class QCheckBox;
class QPushButton;
class TUpDownEdit;

class THyphOptForm : public TStdDlgForm {
 public:
  THyphOptForm(THyphOptionsModel& model, QWidget* owner);

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  void ManBtnClick();

  // The controls, named as the dialog names them.
  QCheckBox* AutoBox() const { return m_auto; }
  QCheckBox* CapsBox() const { return m_caps; }
  TUpDownEdit* ZoneEdit() const { return m_zone; }
  TUpDownEdit* LimitEdit() const { return m_limit; }
  QPushButton* CustomizeButton() const { return m_customize; }
  QPushButton* ManualButton() const { return m_manual; }

 private:
  bool FieldsValid();
  void TakeControls();

  THyphOptionsModel& m_model;
  QCheckBox* m_auto = nullptr;
  QCheckBox* m_caps = nullptr;
  TUpDownEdit* m_zone = nullptr;
  TUpDownEdit* m_limit = nullptr;
  QPushButton* m_customize = nullptr;
  QPushButton* m_manual = nullptr;
};

// Shows the dialog: the result, and with OK or Manual the options updated.
THyphOptionsResult ShowHyphenationOptions(THyphenationSettings& options, int languageId, QWidget* owner);
