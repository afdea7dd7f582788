#pragma once
// The "Customize Hyphenation: %s" dialog over its model: the pattern edit, the list of patterns,
// Add/Replace, Delete, and loading and saving pattern files.

#include <optional>
#include <string_view>

#include "base/Forms.h"
#include "proofing/CustomizeHyphModel.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class TCustomizeHyphForm : public TStdDlgForm {
 public:
  TCustomizeHyphForm(TCustomizeHyphModel& model, QWidget* owner);

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  void LoadBtnClick();
  void SaveBtnClick();

  QLineEdit* PatternEdit() const { return m_edit; }
  QListWidget* PatternList() const { return m_list; }
  QPushButton* AddButton() const { return m_add; }
  QPushButton* DeleteButton() const { return m_delete; }

 private:
  // Shows the model: the list, the edit, the selection and the buttons.
  void Refresh();

  TCustomizeHyphModel& m_model;
  QLineEdit* m_edit = nullptr;
  QListWidget* m_list = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_delete = nullptr;
  bool m_updating = false;  // list clicks are ignored while the form updates itself
};

// The dialog for the language's custom patterns, the edit holding the initial text; true when
// closed with OK (the language then holds the new list).
bool ShowCustomizeHyphenation(TLangHyphData& language, std::u16string_view initialText, QWidget* owner);
