#pragma once
// The small dialogs that commands open: "Default Language" (TDefLangForm), "Vavi Dodezoz Options"
// (TOrganizeClipLibForm), "Add to Favorites" (TAddToFavFrm), "Organize Favorites" (TOrgFavForm)
// and the status bar items (TCustomizeStatusBar). Each runs modally behind the prompt seam.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "dialogs/SmallCommandDialogsModel.h"

class QCheckBox;
class QPushButton;
class TDoc;
namespace platform::ui {
class TCheckListBox;
class TComboBox;
class TListBox;
}  // namespace platform::ui

// The language chosen on OK (0: none), which the caller makes the document's.
std::optional<int32_t> ShowDefaultLanguageDialog(TDoc& doc, QWidget* owner = nullptr);
// The clip-name bit changes at once; the caller reads the library again afterwards.
void ShowClipLibraryOptionsDialog(QWidget* owner = nullptr);
// The Favorites folder to add to, relative to it; the choice is remembered ("FavSubfolder").
std::optional<std::u16string> ShowAddToFavorites(QWidget* owner = nullptr);
void ShowOrganizeFavoritesDialog(QWidget* owner = nullptr);
// The status bar follows every tick at once; Cancel restores the items of the opening.
void ShowStatusBarItemsDialog(const std::vector<std::string>& itemNames, QWidget* owner = nullptr);

// Installs the dialogs behind their commands; itemNames: the status bar's items by number.
void InstallSmallCommandDialogs(std::vector<std::string> itemNames);

class TDefLangForm : public TStdDlgForm {
 public:
  TDefLangForm(TDefaultLanguageModel& model, QWidget* owner = nullptr);
  QCheckBox* Box() const { return m_box; }
  platform::ui::TComboBox* Languages() const { return m_languages; }
  void DefaultClick();

 private:
  void ShowAssociated();
  TDefaultLanguageModel& m_model;
  QCheckBox* m_box = nullptr;
  platform::ui::TComboBox* m_languages = nullptr;
};

class TOrganizeClipLibForm : public TStdDlgForm {
 public:
  TOrganizeClipLibForm(TClipLibraryOptionsModel& model, const std::filesystem::path& folder, QWidget* owner = nullptr);
  QCheckBox* ReplaceBox() const { return m_replace; }

 private:
  TClipLibraryOptionsModel& m_model;
  QCheckBox* m_replace = nullptr;
};

class TAddToFavFrm : public TStdDlgForm {
 public:
  TAddToFavFrm(TAddToFavoritesModel& model, QWidget* owner = nullptr);
  platform::ui::TListBox* Folders() const { return m_folders; }

 private:
  TAddToFavoritesModel& m_model;
  platform::ui::TListBox* m_folders = nullptr;
};

class TOrgFavForm : public TStdDlgForm {
 public:
  TOrgFavForm(const std::filesystem::path& favorites, QWidget* owner = nullptr);
  QPushButton* RemoveButton() const { return m_remove; }
  void AddDocumentsClick();
  void RemoveObsoleteClick();

 private:
  QPushButton* m_remove = nullptr;
};

class TCustomizeStatusBar : public TStdDlgForm {
 public:
  TCustomizeStatusBar(TStatusBarItemsModel& model, const std::vector<std::string>& itemNames, QWidget* owner = nullptr);
  platform::ui::TCheckListBox* Items() const { return m_items; }

 private:
  TStatusBarItemsModel& m_model;
  platform::ui::TCheckListBox* m_items = nullptr;
};
