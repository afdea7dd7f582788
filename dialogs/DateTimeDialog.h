#pragma once
// "Date & Time" (TDateTimeForm) and "Edit Date/Time Format" (TEditDateFmtForm) over their
// models, and the insert date & time command's dialog.

#include <optional>
#include <string>

#include "base/Forms.h"
#include "dialogs/DateTimeDialogModel.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TDoc;
namespace platform::ui {
class TComboBox;
}

// Runs the dialog over the program's formats; on OK they are replaced and the chosen language is
// returned.
std::optional<int> ShowDateTimeDialog(TDoc* doc);
// The picture in and out; true on OK.
bool ShowEditDateFormatDialog(std::u16string& picture, bool timeOnly, int language);

class TDateTimeForm : public TStdDlgForm {
 public:
  explicit TDateTimeForm(TDateTimeModel& model);
  TDateTimeModel& Model() { return m_model; }
  void EditClick();
  void RestoreClick();

 private:
  void Refresh();

  TDateTimeModel& m_model;
  bool m_refreshing = false;
  QListWidget* m_formats = nullptr;
  QPushButton* m_defaultDate = nullptr;
  QPushButton* m_defaultTime = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_restore = nullptr;
  platform::ui::TComboBox* m_language = nullptr;
  QListWidget* m_case = nullptr;
  QCheckBox* m_update = nullptr;
};

class TEditDateFmtForm : public TStdDlgForm {
 public:
  TEditDateFmtForm(const std::u16string& picture, bool timeOnly, int language);
  std::u16string Picture() const;
  QString PreviewText() const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void UpdatePreview();

  int m_language;
  QLineEdit* m_format = nullptr;
  QLineEdit* m_preview = nullptr;
};
