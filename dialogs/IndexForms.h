#pragma once
// "Index" (TIndexForm) with its preview generated from the built-in sample, and "Proportional
// Font Scaling" (TScaleFontForm); the dialogs the index and font-scaling commands open.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Forms.h"
#include "dialogs/IndexDialogModel.h"
#include "platform/Bitmap.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class TDoc;
namespace platform::ui {
class TComboBox;
}

// The index the code makes of the built-in sample's entries, in the document's styles, painted
// into a picture of the width.
platform::TBitmap BuildIndexPreview(TDoc& doc, const std::u16string& code, int width);
// The Index dialog on the code; on OK the code for the document and the one to remember.
bool ShowIndexDialog(TDoc& doc, std::u16string& code, std::u16string& remembered, bool columnsAllowed);
// Proportional Font Scaling starting at the percentage: the valid percentage on OK.
std::optional<int32_t> ShowScaleFontForm(int32_t percent);

class TIndexForm : public TStdDlgForm {
 public:
  TIndexForm(TDoc& doc, TIndexDialogModel& model);
  TIndexDialogModel& Model() { return m_model; }
  void Refresh();
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void RebuildPreview();

  TDoc& m_doc;
  TIndexDialogModel& m_model;
  bool m_refreshing = false;
  QRadioButton* m_indented = nullptr;
  QRadioButton* m_runIn = nullptr;
  QCheckBox* m_alignNumbers = nullptr;
  platform::ui::TComboBox* m_leader = nullptr;
  QSpinBox* m_columns = nullptr;
  platform::ui::TComboBox* m_language = nullptr;
  QCheckBox* m_headings = nullptr;
  platform::ui::TComboBox* m_identifier = nullptr;
  platform::ui::TComboBox* m_bookmark = nullptr;
  QScrollArea* m_previewBox = nullptr;
  QLabel* m_preview = nullptr;
};

class TScaleFontForm : public TStdDlgForm {
 public:
  explicit TScaleFontForm(int32_t percent);
  std::optional<int32_t> Percent() const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  QLineEdit* m_edit = nullptr;
};
