#pragma once
// "Page Settings" (TPageFormatForm) and "Line Numbers" (TLineNumForm) over their models: margins,
// paper format and orientation, header and footer layout and line numbering of sections, with
// the page clipboard, "&Default..." and the printable-area check on OK.

#include <array>
#include <optional>

#include "base/Forms.h"
#include "dialogs/PageSettingsModel.h"
#include "dialogs/SectionApplyTo.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TDoc;
class TUpDownEdit;
namespace platform::ui {
class TComboBox;
}

// The record in and out, with the apply-to choice out; true on OK. The page shown last opens.
bool ShowPageSettingsDialog(TDoc& doc, TPageSettingsRecord& record, TApplyTo& applyTo);
// The line-numbering values in and out; true on OK.
bool ShowLineNumbersDialog(TLineNumbering& numbering);
// The page-settings command: the caret's or the selected sections' settings through the dialog,
// applied to the chosen part as one step.
bool RunPageSettingsCommand(TDoc& doc);

class TPageFormatForm : public TStdDlgForm {
 public:
  TPageFormatForm(TPageSettingsModel& model, TApplyToList applyTo, int page);

  TPageSettingsModel& Model() { return m_model; }
  TApplyTo ApplyTo() const;
  int CurrentPage() const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void Refresh(const QWidget* sender = nullptr);
  bool AllFieldsValid();
  void DefaultClick();

  TPageSettingsModel& m_model;
  TApplyToList m_applyTo;
  bool m_refreshing = false;
  QTabWidget* m_pages = nullptr;
  std::array<TUpDownEdit*, kPageFieldCount> m_fields{};
  std::array<QCheckBox*, kPageCheckCount> m_checks{};
  QLabel* m_leftLabel = nullptr;
  QLabel* m_rightLabel = nullptr;
  platform::ui::TComboBox* m_sizeBox = nullptr;
  QRadioButton* m_portrait = nullptr;
  QRadioButton* m_landscape = nullptr;
  QLabel* m_portraitPicture = nullptr;
  QLabel* m_landscapePicture = nullptr;
  QPushButton* m_paste = nullptr;
  platform::ui::TComboBox* m_applyBox = nullptr;
  QLabel* m_preview = nullptr;
};

class TLineNumForm : public TStdDlgForm {
 public:
  explicit TLineNumForm(TLineNumbersModel& model);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void Refresh(const QWidget* sender = nullptr);

  TLineNumbersModel& m_model;
  bool m_refreshing = false;
  QCheckBox* m_enable = nullptr;
  TUpDownEdit* m_start = nullptr;
  TUpDownEdit* m_distance = nullptr;
  TUpDownEdit* m_countBy = nullptr;
  std::array<QRadioButton*, 3> m_restart{};
};
