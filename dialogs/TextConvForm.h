#pragma once
// The "File Conversion" dialog over its model (TextConvModel): the encoding list, the line ends
// (saving) and the preview.

#include "base/Forms.h"
#include "dialogs/TextConvModel.h"

class QPlainTextEdit;
namespace platform::ui {
class TComboBox;
class TListBox;
}  // namespace platform::ui

class TTextConvForm : public TStdDlgForm {
 public:
  explicit TTextConvForm(TTextConvModel& model, int32_t previewFont, QWidget* owner = nullptr);

  platform::ui::TListBox* EncodingList() const { return m_encodings; }
  platform::ui::TComboBox* LineEndBox() const { return m_lineEnds; }
  QPlainTextEdit* PreviewMemo() const { return m_preview; }

 private:
  void ShowPreview();

  TTextConvModel& m_model;
  platform::ui::TListBox* m_encodings = nullptr;
  platform::ui::TComboBox* m_lineEnds = nullptr;
  QPlainTextEdit* m_preview = nullptr;
};

// Installs the dialog as the plain-text reader's and writer's "File Conversion" window.
void InstallTextConversionForm();
