#pragma once
// The "Insert Hyperlink" / "Edit Hyperlink" dialog over its model (HyperlinkModel).

#include "base/Forms.h"
#include "dialogs/HyperlinkModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class THyperlinkForm : public TStdDlgForm {
 public:
  explicit THyperlinkForm(THyperlinkModel& model, QWidget* owner = nullptr);

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

  // The controls, for tests.
  QLineEdit* TextEdit() const { return m_text; }
  QLineEdit* TipEdit() const { return m_tip; }
  QLineEdit* AddressEdit() const { return m_address; }
  QPushButton* FileButton() const { return m_file; }
  QPushButton* BookmarkButton() const { return m_bookmark; }
  QPushButton* OtherBookmarkButton() const { return m_otherBookmark; }
  QPushButton* DeactivateButton() const { return m_deactivate; }
  QCheckBox* RelativePathsBox() const { return m_relative; }

 private:
  // The model's values into the controls, and back.
  void ShowValues();
  void TakeValues();

  THyperlinkModel& m_model;
  QLineEdit* m_text = nullptr;
  QLineEdit* m_tip = nullptr;
  QLineEdit* m_address = nullptr;
  QPushButton* m_file = nullptr;
  QPushButton* m_bookmark = nullptr;
  QPushButton* m_otherBookmark = nullptr;
  QPushButton* m_deactivate = nullptr;
  QCheckBox* m_relative = nullptr;
};

// What the program's dialog opens: "Link to File", the main window's "Open Document" and the
// Bookmarks dialog.
THyperlinkServices HyperlinkDialogServices();
// Installs the dialog as the commands' Hyperlink dialog, its buttons opening "Link to File", the
// main window's "Open Document" and the Bookmarks dialog.
void InstallHyperlinkDialog();
