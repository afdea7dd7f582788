#pragma once
// The "Edit Folder History List" dialog over its model: the list of folders, "&Add...",
// "&Remove" and "&Locked".

#include <optional>

#include "base/Forms.h"
#include "shell/FolderHistoryEditor.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TEdtFldrHistoryLstFrm : public TStdDlgForm {
 public:
  TEdtFldrHistoryLstFrm(const TFileList& history, QWidget* owner);

  const TFolderHistoryEditModel& Model() const { return m_model; }
  QListWidget* FolderList() const { return m_list; }
  QPushButton* AddButton() const { return m_add; }
  QPushButton* RemoveButton() const { return m_remove; }
  QCheckBox* LockedBox() const { return m_locked; }

 private:
  void ShowModel();

  TFolderHistoryEditModel m_model;
  QListWidget* m_list = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_remove = nullptr;
  QCheckBox* m_locked = nullptr;
};

// Edits the history in the dialog; true when it was closed with OK and the history changed to it.
bool EditFolderHistory(TFileList& history, QWidget* owner);
