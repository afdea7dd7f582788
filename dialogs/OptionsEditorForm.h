#pragma once
// "Options" (TOptionsEditorForm): eight category pages over a working copy of the option
// records (dialogs/OptionsEditorModel), applied on OK; the colour mode is previewed at once and
// put back on Cancel; "Save to File..." and "Load from File..." (which restarts the program).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/Forms.h"
#include "dialogs/NewDocDefaultsModel.h"
#include "dialogs/OptionsEditorModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TColorPalComboBox;
class TUpDownEdit;
namespace platform::ui {
class TCheckListBox;
class TComboBox;
class TListBox;
}  // namespace platform::ui

// The page shown when the dialog last closed.
constexpr int kLastOptionsPage = -1;
// Opens the dialog on the page (kLastOptionsPage: the page it showed when it last closed); true
// for OK. Asked through the prompt seam with the caption "Options"; a scripted OK changes nothing.
bool ShowOptionsDialog(int page, QWidget* owner = nullptr);

class TOptionsEditorForm : public TStdDlgForm {
 public:
  TOptionsEditorForm(TOptionsEditorModel& model, int page, QWidget* owner = nullptr);
  ~TOptionsEditorForm() override;

  int Page() const { return m_page; }
  void ShowPage(int page);
  // The check box of a flag bit, by its name.
  QCheckBox* BitBox(const std::string& name) const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  void SaveToFileClick();
  void LoadFromFileClick();
  // The templates of new documents the General page's "&Defaults for" buttons changed.
  TNewDocDefaultsModel& NewDocDefaults() { return m_newDocDefaults; }
  // Set when "Load from File..." replaced the settings and the program is to restart.
  bool SettingsLoaded() const { return m_settingsLoaded; }

  // Re-reads every control from the working copy; the control that changed is left alone.
  void ControlChange(const QWidget* sender = nullptr);

 private:
  QWidget* AddPage(int page, QVBoxLayout*& layout);
  QCheckBox* AddBit(QWidget* parent, QVBoxLayout* layout, const char* name);
  QPushButton* AddButton(QWidget* parent, QVBoxLayout* layout, const char* name, const char* caption);
  void BuildGeneralPage();
  void BuildNewDocDefaults(QWidget* page, QVBoxLayout* layout);
  void BuildViewPage();
  void BuildEditPage();
  void BuildLoadSavePage();
  void BuildColorsPage();
  void BuildSpellcheckPage();
  void BuildTextLayoutPage();
  void BuildAccessibilityPage();
  bool NumbersValid();
  void ShowColors();

  TOptionsEditorModel& m_model;
  TNewDocDefaultsModel m_newDocDefaults;
  int m_page = 0;
  bool m_showing = false;
  bool m_settingsLoaded = false;
  platform::ui::TListBox* m_categories = nullptr;
  QStackedWidget* m_pages = nullptr;
  std::map<std::string, QCheckBox*> m_bitBoxes;
  platform::ui::TComboBox* m_defaultsKind = nullptr;
  TUpDownEdit* m_histories = nullptr;
  QLineEdit* m_userName = nullptr;
  platform::ui::TComboBox* m_measures = nullptr;
  platform::ui::TComboBox* m_fieldShading = nullptr;
  platform::ui::TComboBox* m_viewModeKind = nullptr;
  platform::ui::TComboBox* m_viewMode = nullptr;
  platform::ui::TComboBox* m_searchTool = nullptr;
  TColorPalComboBox* m_linkColor = nullptr;
  QCheckBox* m_linkUnderline = nullptr;
  platform::ui::TComboBox* m_collapsible = nullptr;
  platform::ui::TComboBox* m_calculate = nullptr;
  TUpDownEdit* m_bell = nullptr;
  platform::ui::TCheckListBox* m_clipFormats = nullptr;
  QLineEdit* m_userFolder = nullptr;
  QPushButton* m_browse = nullptr;
  QCheckBox* m_safeguard = nullptr;
  TUpDownEdit* m_safeguardMinutes = nullptr;
  platform::ui::TComboBox* m_colorMode = nullptr;
  platform::ui::TComboBox* m_colorPreset = nullptr;
  platform::ui::TListBox* m_colorItems = nullptr;
  TColorPalComboBox* m_itemColor = nullptr;
  QPushButton* m_restoreColors = nullptr;
  platform::ui::TComboBox* m_interfaceScale = nullptr;
  platform::ui::TComboBox* m_rendering = nullptr;
  platform::ui::TComboBox* m_accelerators = nullptr;
};
