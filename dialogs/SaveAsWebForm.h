#pragma once
// "Save As Web Page" (TSaveAsWebForm) over its model: the page's title, keywords and author, the
// pictures' folder, the background colour and picture with their preview, "Preview in Browser...",
// Save and Cancel. The options change at once; Cancel leaves putting them back to the caller.

#include <optional>

#include "base/Forms.h"
#include "formats/html/SaveAsWebDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TColorPalComboBox;

class TSaveAsWebForm : public TStdDlgForm {
 public:
  TSaveAsWebForm(TSaveAsWebDialog& dialog, QWidget* owner = nullptr);

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  void BrowseBtnClick();
  void ClearPictBtnClick();
  void PagePreviewBtnClick();

 private:
  // The picture field, Clear and the preview after the background changed.
  void ShowBackground();
  void TakeTexts();
  // Takes the texts; false, with the picture field focused, when the background picture is missing.
  bool ValidatePage();

  TSaveAsWebDialog& m_dialog;
  QLineEdit* m_title = nullptr;
  QLineEdit* m_keywords = nullptr;
  QLineEdit* m_author = nullptr;
  QCheckBox* m_separateFolder = nullptr;
  TColorPalComboBox* m_color = nullptr;
  QLineEdit* m_picture = nullptr;
  QPushButton* m_clearPicture = nullptr;
  QLabel* m_preview = nullptr;
};

// The window of the "Save As Web Page" prompt: choice 0 for Save, 1 for Cancel.
platform::TPromptAnswer RunSaveAsWebForm(TSaveAsWebDialog& dialog);
// Makes the form the dialog the command shows.
void InstallSaveAsWebWindow();
