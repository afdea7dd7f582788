#pragma once
// "Hot Keys" (THotKeysFrm), which edits the keys of commands, fonts, sizes and colours on the live
// tables of the hot-key manager, and "Assigned Hot Keys" (TAssignedHotKeysForm), every key in use
// with the user's own in bold. The rules are THotKeysModel's (commands/AssignedHotKeys).

#include <optional>
#include <vector>

#include "base/Forms.h"
#include "commands/AssignedHotKeys.h"
#include "platform/Canvas.h"
#include "platform/Geometry.h"

class QPushButton;
namespace platform::ui {
class THotKey;
class TListBox;
}  // namespace platform::ui

// Command 642: runs the dialog on the live tables and puts them back on Cancel. True on OK.
bool ShowHotKeysDialog(QWidget* owner);
// Shows every assigned key modally.
void ShowAssignedHotKeys(QWidget* owner);

class THotKeysFrm : public TStdDlgForm {
 public:
  THotKeysFrm(THotKeysModel& model, QWidget* owner = nullptr);

  platform::ui::TListBox& CategoryList() { return *m_categories; }
  platform::ui::TListBox& CommandList() { return *m_commands; }
  platform::ui::TListBox& AssignedList() { return *m_assigned; }
  platform::ui::TListBox& OriginalList() { return *m_original; }
  platform::ui::THotKey& KeyBox() { return *m_key; }
  QPushButton& AssignButton() { return *m_assign; }
  QPushButton& RemoveButton() { return *m_remove; }
  QPushButton& RestoreButton() { return *m_restore; }

  void CatLstBxClick();
  void CmdLstBxClick();
  void UpdateAssignButton();
  void AssignBtnClick();
  void RmvBtnClick();
  void RestoreBtnClick();
  void RestoreAllBtnClick();
  void ChooseBtnClick();
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void ShowKeyList(platform::ui::TListBox& list, const std::vector<uint32_t>& keys);
  void DrawCategory(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool selected);
  void DrawRow(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool selected);

  THotKeysModel& m_model;
  platform::ui::TListBox* m_categories = nullptr;
  platform::ui::TListBox* m_commands = nullptr;
  platform::ui::TListBox* m_assigned = nullptr;
  platform::ui::TListBox* m_original = nullptr;
  platform::ui::THotKey* m_key = nullptr;
  QPushButton* m_choose = nullptr;
  QPushButton* m_assign = nullptr;
  QPushButton* m_remove = nullptr;
  QPushButton* m_restore = nullptr;
};

class TAssignedHotKeysForm : public TStdDlgForm {
 public:
  explicit TAssignedHotKeysForm(QWidget* owner = nullptr);
  platform::ui::TListBox& List() { return *m_list; }
  const std::vector<TAssignedHotKeyRow>& Rows() const { return m_rows; }
  void CopyBtnClick();

 private:
  std::vector<TAssignedHotKeyRow> m_rows;
  platform::ui::TListBox* m_list = nullptr;
  int m_descriptionOffset = 0;
};
