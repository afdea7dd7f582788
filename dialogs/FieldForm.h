#pragma once
// "Field" (TFieldForm) over its model, and the dialog the Insert Field and edit-fields commands
// open.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "dialogs/FieldDialogModel.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QWidget;
class TDoc;
namespace platform::ui {
class TComboBox;
}

// The Field dialog on the document: type in and out (255 none), one code per field in (the whole
// code) and out (the arguments after the keyword); true on OK.
bool ShowFieldDialog(TDoc& doc, uint8_t& type, std::vector<std::u16string>& codes);

class TFieldForm : public TStdDlgForm {
 public:
  explicit TFieldForm(TFieldDialogModel& model);
  TFieldDialogModel& Model() { return m_model; }
  // Shows the model's state in the controls.
  void Refresh();
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void FillPictureLists();

  TFieldDialogModel& m_model;
  bool m_refreshing = false;
  QListWidget* m_fields = nullptr;
  QLabel* m_description = nullptr;
  QWidget* m_casePanel = nullptr;
  QListWidget* m_case = nullptr;
  QWidget* m_numberPanel = nullptr;
  QListWidget* m_numberFormat = nullptr;
  QWidget* m_datePanel = nullptr;
  QListWidget* m_dates = nullptr;
  QWidget* m_timePanel = nullptr;
  QListWidget* m_times = nullptr;
  QWidget* m_stylePanel = nullptr;
  QListWidget* m_styles = nullptr;
  QWidget* m_searchPanel = nullptr;
  QRadioButton* m_fromTop = nullptr;
  QRadioButton* m_fromBottom = nullptr;
  QWidget* m_bookmarkPanel = nullptr;
  QListWidget* m_bookmarks = nullptr;
  QCheckBox* m_hyperlink = nullptr;
  QCheckBox* m_relative = nullptr;
  QWidget* m_notePanel = nullptr;
  platform::ui::TComboBox* m_noteKind = nullptr;
  QCheckBox* m_noteFormatted = nullptr;
  QCheckBox* m_noteHyperlink = nullptr;
  QLabel* m_noteLabel = nullptr;
  QListWidget* m_footnotes = nullptr;
  QListWidget* m_endnotes = nullptr;
};
