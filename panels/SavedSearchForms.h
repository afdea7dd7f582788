#pragma once
// The saved-search editor ("Edit Saved Searches", or "Choose Saved Search" for a batch) and the
// batch dialog ("Edit Batch Find & Replace"), the windows over TSavedSearchEditor and TBatchEditor.

#include <cstdint>
#include <string_view>

#include "base/Forms.h"
#include "panels/BatchFindReplace.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace platform::ui {
class TListBox;
}

// True on OK; in choose mode the chosen search's index in the saved searches.
bool EditSavedSearchesDialog(TSavedSearchEditor::TMode mode, int32_t* chosen = nullptr);
// Opens on the named batch with the included search at the index selected.
void EditBatchDialog(std::u16string_view batch, int32_t included);

class TEditSavedSearchForm : public TStdDlgForm {
 public:
  explicit TEditSavedSearchForm(TSavedSearchEditor& editor);
  platform::ui::TListBox& List() const { return *m_list; }
  QPlainTextEdit& Description() const { return *m_description; }
  void RefreshList();

 private:
  void RenameSelected();

  TSavedSearchEditor& m_editor;
  platform::ui::TListBox* m_list;
  QPushButton* m_renameBtn;
  QPushButton* m_deleteBtn;
  QPlainTextEdit* m_description;
};

class TBFRForm : public TStdDlgForm {
 public:
  explicit TBFRForm(TBatchEditor& editor);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  platform::ui::TListBox& Batches() const { return *m_batches; }
  platform::ui::TListBox& Included() const { return *m_included; }
  void RefreshLists();

 private:
  bool AskName(std::u16string& name, const char* caption, bool renaming);
  void Click(QPushButton* sender);

  TBatchEditor& m_editor;
  bool m_ready = false;
  platform::ui::TListBox* m_batches;
  platform::ui::TListBox* m_included;
  QPushButton* m_newBtn;
  QPushButton* m_renameBtn;
  QPushButton* m_duplicateBtn;
  QPushButton* m_deleteBtn;
  QPushButton* m_addBtn;
  QPushButton* m_upBtn;
  QPushButton* m_downBtn;
  QPushButton* m_removeBtn;
};
