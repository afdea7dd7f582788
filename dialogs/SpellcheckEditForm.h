#pragma once
// "Spellcheckers & Dictionaries": the installed spell checkers, the main dictionaries and the
// user dictionaries of the selected one, over a TSpellcheckEditModel. Opened from the Options
// dialog's Spellcheck page; it runs inside the spell checkers' backup set.

#include "base/Forms.h"
#include "dialogs/SpellcheckEditModel.h"

class QPushButton;
class TSpellcheckManager;
namespace platform::ui {
class TListBox;
}

class TSpellcheckEditForm : public TStdDlgForm {
 public:
  TSpellcheckEditForm(TSpellcheckManager& manager, QWidget* owner = nullptr);

  void SystemLstBxClick();
  void UsrLexLstBxClick();
  // Every button but the dialog buttons.
  void BtnClick(QPushButton* button);

 private:
  void ShowLists();

  TSpellcheckEditModel m_model;
  platform::ui::TListBox* m_spellcheckers = nullptr;
  platform::ui::TListBox* m_userDictionaries = nullptr;
  platform::ui::TListBox* m_mainDictionaries = nullptr;
  QPushButton* m_uninstall = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_remove = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_edit = nullptr;
};

// Runs the dialog inside a backup set of its own: unless it is closed with OK, the files come
// back as they were. A set begun by an earlier run in the same Options dialog is kept aside
// meanwhile, for the Options dialog's Cancel. True on OK.
bool ShowSpellcheckersDialog(QWidget* owner = nullptr);
