/*
 * Builds the dialog's lists and buttons over a TSpellcheckEditModel and runs it inside a backup
 * set. A click goes through its handler to the model, and ShowLists then reads the model's state
 * back into the controls, so the form keeps no selection of its own. ShowSpellcheckersDialog needs
 * Begin to succeed before it creates the form, and calls Restore unless the form ends with OK.
 */
#include "dialogs/SpellcheckEditForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "base/DlgButtons.h"
#include "base/ScreenMeasures.h"
#include "platform/ui/ListBox.h"
#include "proofing/SpellcheckBackup.h"
#include "proofing/SpellcheckManager.h"

namespace {

constexpr int kHelpTopic = 30000;
// The lists' least widths in design pixels, scaled to the interface font.
constexpr int kSpellcheckersWidth = 150;
constexpr int kDictionariesWidth = 172;
constexpr int kListHeight = 60;

QString Text(const char* text) { return QString::fromUtf8(text); }

// Reads back the names on show, so that ShowLists can compare them with the model's.
std::vector<std::string> ItemTexts(const platform::ui::TListBox& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) texts.push_back(list.ItemText(i));
  return texts;
}

void SetItems(platform::ui::TListBox& list, const std::vector<std::string>& texts) {
  list.Clear();
  for (const std::string& text : texts) list.AddItem(text);
}

}  // namespace

TSpellcheckEditForm::TSpellcheckEditForm(TSpellcheckManager& manager, QWidget* owner)
    : TStdDlgForm(owner), m_model(manager) {
  setObjectName(Text("SpellcheckEditForm"));
  setWindowTitle(Text("Spellcheckers & Dictionaries"));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  // The label takes the given row and the list the rows below it. The spell checkers' list (row 0,
  // 3 rows) fills rows 1 to 3, which leaves row 4 for Uninstall; the main dictionaries' list (row
  // 2, 2 rows) fills rows 3 and 4 and so ends level with that button.
  const auto addList = [this, grid](const char* name, const char* caption, int row, int column, int rows, int width) {
    auto* label = new QLabel(Text(caption), this);
    auto* list = new platform::ui::TListBox(this);
    list->setObjectName(Text(name));
    list->setMinimumSize(ScaleToUIFont(width), ScaleToUIFont(kListHeight));
    label->setBuddy(list);
    grid->addWidget(label, row, column);
    grid->addWidget(list, row + 1, column, rows, 1);
    return list;
  };
  const auto addButton = [this](const char* name, const char* caption) {
    auto* button = new QPushButton(Text(caption), this);
    button->setObjectName(Text(name));
    connect(button, &QPushButton::clicked, this, [this, button] { BtnClick(button); });
    return button;
  };

  m_spellcheckers = addList("SystemLstBx", "&Spellcheckers:", 0, 0, 3, kSpellcheckersWidth);
  m_uninstall = addButton("UninstallBtn", "Uninstall");
  grid->addWidget(m_uninstall, 4, 0, Qt::AlignLeft);
  m_userDictionaries = addList("UsrLexLstBx", "&User dictionaries:", 0, 1, 1, kDictionariesWidth);
  auto* buttons = new QVBoxLayout;
  m_add = addButton("AddUsrLexBtn", "Add...");
  m_remove = addButton("RmvUsrLexBtn", "Remove");
  m_new = addButton("NewUsrLexBtn", "New...");
  m_edit = addButton("EdtLexBtn", "Edit...");
  for (QPushButton* button : {m_add, m_remove, m_new, m_edit}) buttons->addWidget(button);
  // The user dictionaries' list is as high as its buttons.
  grid->addLayout(buttons, 1, 2, Qt::AlignTop);
  m_mainDictionaries = addList("MainLexLstBx", "&Main dictionaries:", 2, 1, 2, kDictionariesWidth);
  // Extra height goes to row 3, which the spell checkers' and main dictionaries' lists share; the
  // user dictionaries' list in row 1 keeps its height. Row 5 holds no widget and keeps room for
  // the dialog buttons.
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowMinimumHeight(5, DlgButtons()->ReservedHeight());
  // Shown only: the main dictionaries come with the spell checker.
  m_mainDictionaries->setEnabled(false);

  m_spellcheckers->OnClick = [this](platform::ui::TListBox&) { SystemLstBxClick(); };
  m_userDictionaries->OnClick = [this](platform::ui::TListBox&) { UsrLexLstBxClick(); };
  ShowLists();
}

void TSpellcheckEditForm::SystemLstBxClick() {
  m_model.SelectSpellchecker(m_spellcheckers->ItemIndex());
  ShowLists();
}

// Needs no ShowLists: Remove and Edit depend on there being a user dictionary, not on which one is
// selected.
void TSpellcheckEditForm::UsrLexLstBxClick() { m_model.SelectUserDictionary(m_userDictionaries->ItemIndex()); }

void TSpellcheckEditForm::BtnClick(QPushButton* button) {
  if (button == m_uninstall) {
    (void)m_model.Uninstall();
  } else if (button == m_add) {
    (void)m_model.AddUserDictionary();
  } else if (button == m_remove) {
    (void)m_model.RemoveUserDictionary();
  } else if (button == m_new) {
    (void)m_model.NewUserDictionary();
  } else if (button == m_edit) {
    (void)m_model.EditUserDictionary();
  }
  // Runs after a refused or cancelled action too, since a failed Uninstall has also refilled the
  // model.
  ShowLists();
}

void TSpellcheckEditForm::ShowLists() {
  // Replaced only when the names changed, so that the list keeps its scroll position.
  if (ItemTexts(*m_spellcheckers) != m_model.SpellcheckerNames())
    SetItems(*m_spellcheckers, m_model.SpellcheckerNames());
  // Set even when the names stayed the same, because the model may have moved its selection. -1
  // stands for no spell checker.
  m_spellcheckers->SetItemIndex(m_model.SelectedSpellchecker());
  // One value decides both: a reason disables the button and becomes its tooltip, no reason
  // enables it and clears the tooltip.
  const std::optional<std::string> uninstallReason = m_model.UninstallDisabledReason();
  m_uninstall->setEnabled(!uninstallReason);
  m_uninstall->setToolTip(uninstallReason ? QString::fromStdString(*uninstallReason) : QString());
  SetItems(*m_mainDictionaries, m_model.MainDictionaries());
  SetItems(*m_userDictionaries, m_model.UserDictionaries());
  m_userDictionaries->SetItemIndex(m_model.SelectedUserDictionary());
  m_userDictionaries->setEnabled(m_model.UserDictionariesEnabled());
  m_add->setEnabled(m_model.AddEnabled());
  m_new->setEnabled(m_model.AddEnabled());
  m_remove->setEnabled(m_model.RemoveEnabled());
  m_edit->setEnabled(m_model.RemoveEnabled());
}

bool ShowSpellcheckersDialog(QWidget* owner) {
  TSpellcheckManager& manager = SpellcheckManager();
  // A set begun by an earlier run holds the files as the Options dialog found them; this run's
  // Cancel only undoes this run.
  TSpellcheckBackup aside = std::exchange(SpellcheckBackup(), TSpellcheckBackup());
  bool ok = false;
  // If the set cannot be begun, the dialog is not shown and the result is false, as for Cancel.
  if (SpellcheckBackup().Begin(manager)) {
    TSpellcheckEditForm form(manager, owner);
    ok = ExecuteDialogForm(form);
    // A file that cannot be put back has been named to the user.
    if (!ok) (void)SpellcheckBackup().Restore(manager);
  }
  // With an earlier set aside, this run's set ends here and the earlier one returns, so the
  // Options dialog's Cancel can still undo both runs. With none aside, this run's set stays in
  // place for that purpose.
  if (aside.Active()) {
    SpellcheckBackup().End(manager);
    SpellcheckBackup() = std::move(aside);
  }
  return ok;
}
