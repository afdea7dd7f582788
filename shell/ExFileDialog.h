#pragma once
// The program's open and save dialogs: Qt's own file dialog widget (never the desktop's native
// one) with a preview area on its right, below it the row of the folder history, and an extra
// check box ("Open as read-only", "Move file") when the caller asks for one.

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/OpenFileDialog.h"
#include "platform/SaveFileDialog.h"
#include "shell/FolderHistoryBox.h"

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class TFileList;
class TFilePreviewPanel;
namespace platform::ui {
class TComboBox;
}

// The width in dialog units of the layout a dialog takes: with the preview, the wider one on a
// screen of 1024 pixels or more; without it, the standard controls alone.
int FileDialogLayoutWidth(bool withPreview, int screenWidth);

struct TExFileDialogSetup {
  std::string title;
  bool save = false;
  std::vector<std::string> filters;  // "Rich Text Format (*.rtf)"
  int typeIndex = 0;
  std::filesystem::path start;  // a folder, or a folder and a proposed name
  std::string option;           // the extra check box's caption; empty for none
  bool multiple = false;
  bool pictures = false;
};

// The typed name with the extension of the type's first pattern ("*.docx" in "... (*.docx)");
// unchanged for a type without one (such as "*.*") or an empty name.
QString NameWithTypeExtension(const QString& name, const QString& type);

class TExOpenDialog : public QDialog {
 public:
  // The history is the folders of the dialog's kind; previewKind the remembered preview kind.
  TExOpenDialog(const TExFileDialogSetup& setup, TFileList& history, uint8_t& previewKind, QWidget* owner);
  ~TExOpenDialog() override;

  // Runs the dialog: the chosen paths one a line, the file type and the check box's state.
  platform::TPromptAnswer Execute();

  QFileDialog* FileDialog() const { return m_files; }
  QLineEdit* FileNameBox() const;
  platform::ui::TComboBox* FolderBox() const { return m_folderBox; }
  QLabel* FoldersLabel() const { return m_foldersLabel; }
  QCheckBox* ExtraCheckBox() const { return m_check; }
  TFilePreviewPanel* Preview() const { return m_preview; }
  const std::vector<TFolderBoxItem>& FolderItems() const { return m_items; }

  // The user chose the item of the folder box.
  void ChooseFolderItem(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void RebuildFolderItems();
  void SelectCurrentFolder();
  void AfterNavigation();
  void PreviewSelection();

  TFolderHistoryBox m_history;
  QFileDialog* m_files = nullptr;
  TFilePreviewPanel* m_preview = nullptr;
  QLabel* m_foldersLabel = nullptr;
  platform::ui::TComboBox* m_folderBox = nullptr;
  QCheckBox* m_check = nullptr;
  std::vector<TFolderBoxItem> m_items;
};

// The folders of the dialogs of documents ("DocPaths") or of pictures ("PicPaths").
TFileList& FileDialogFolderHistory(platform::TFileDialogSubject subject);

// The dialogs the program shows for platform::AskOpenFileNames and AskSaveFileName.
platform::TPromptAnswer RunExOpenDialog(const platform::TOpenFileRequest& request);
platform::TPromptAnswer RunExSaveDialog(const platform::TSaveFileRequest& request);
// Installs them, and the folder history's keeping of the folder of every choice (a locked
// history keeps its folders).
void InstallProgramFileDialogs();
