#include "dialogs/SpellcheckEditForm.h"

#include <QLabel>
#include <QPushButton>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ListBox.h"
#include "proofing/SpellcheckBackup.h"
#include "proofing/SpellcheckManager.h"

namespace {

constexpr int kHelpTopic = 30000;
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 240;
constexpr int kMargin = 10;
constexpr int kLabelHeight = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kSpellcheckersWidth = 150;
constexpr int kDictionariesLeft = kMargin + kSpellcheckersWidth + kMargin;
constexpr int kButtonsLeft = kClientWidth - kMargin - kButtonWidth;
constexpr int kDictionariesWidth = kButtonsLeft - kMargin - kDictionariesLeft;
constexpr int kUserListHeight = 4 * kButtonHeight + 3 * 4;

QString Text(const char* text) { return QString::fromUtf8(text); }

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
  resize(kClientWidth, kClientHeight);
  const int bottom = kClientHeight - DlgButtons()->ReservedHeight() - kMargin;
  const auto addList = [this](const char* name, const char* caption, int left, int top, int width, int height) {
    auto* label = new QLabel(Text(caption), this);
    label->setGeometry(left, top, width, kLabelHeight);
    auto* list = new platform::ui::TListBox(this);
    list->setObjectName(Text(name));
    list->setGeometry(left, top + kLabelHeight + 2, width, height);
    label->setBuddy(list);
    return list;
  };
  const auto addButton = [this](const char* name, const char* caption, int left, int top) {
    auto* button = new QPushButton(Text(caption), this);
    button->setObjectName(Text(name));
    button->setGeometry(left, top, kButtonWidth, kButtonHeight);
    connect(button, &QPushButton::clicked, this, [this, button] { BtnClick(button); });
    return button;
  };

  const int listTop = kMargin - 2;
  const int buttonsTop = listTop + kLabelHeight + 2;
  m_spellcheckers = addList("SystemLstBx", "&Spellcheckers:", kMargin, listTop, kSpellcheckersWidth,
                            bottom - kButtonHeight - 6 - buttonsTop);
  m_uninstall = addButton("UninstallBtn", "Uninstall", kMargin, bottom - kButtonHeight);
  m_userDictionaries =
      addList("UsrLexLstBx", "&User dictionaries:", kDictionariesLeft, listTop, kDictionariesWidth, kUserListHeight);
  m_add = addButton("AddUsrLexBtn", "Add...", kButtonsLeft, buttonsTop);
  m_remove = addButton("RmvUsrLexBtn", "Remove", kButtonsLeft, buttonsTop + kButtonHeight + 4);
  m_new = addButton("NewUsrLexBtn", "New...", kButtonsLeft, buttonsTop + 2 * (kButtonHeight + 4));
  m_edit = addButton("EdtLexBtn", "Edit...", kButtonsLeft, buttonsTop + 3 * (kButtonHeight + 4));
  const int mainTop = buttonsTop + kUserListHeight + 6;
  m_mainDictionaries = addList("MainLexLstBx", "&Main dictionaries:", kDictionariesLeft, mainTop,
                               kDictionariesWidth, bottom - mainTop - kLabelHeight - 2);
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
  ShowLists();
}

void TSpellcheckEditForm::ShowLists() {
  // Replaced only when the names changed, so that the list keeps its scroll position.
  if (ItemTexts(*m_spellcheckers) != m_model.SpellcheckerNames())
    SetItems(*m_spellcheckers, m_model.SpellcheckerNames());
  m_spellcheckers->SetItemIndex(m_model.SelectedSpellchecker());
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
  if (SpellcheckBackup().Begin(manager)) {
    TSpellcheckEditForm form(manager, owner);
    ok = ExecuteDialogForm(form);
    // A file that cannot be put back has been named to the user.
    if (!ok) (void)SpellcheckBackup().Restore(manager);
  }
  if (aside.Active()) {
    SpellcheckBackup().End(manager);
    SpellcheckBackup() = std::move(aside);
  }
  return ok;
}
