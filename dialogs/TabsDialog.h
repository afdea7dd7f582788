#pragma once
// The "Tabs" dialog (TEditTabsForm) over its model, and "Tab position" (TEditTabStopForm), the
// one-position question it asks to add and move stops. Both are asked through the prompt seam:
// a scripted "Tabs" answer carries the settings as TabSettingsText writes them, a "Tab position"
// answer the position in twips.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Forms.h"
#include "dialogs/TabsDialogModel.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TUpDownEdit;
namespace platform::ui {
class TListBox;
}

// "720|1440,0,1;2880,4,0": the default width, then each stop as position, alignment, leader.
std::string TabSettingsText(int32_t defaultTabWidth, const TTabTable& table);
// The width and table a text names; nothing when it is malformed.
std::optional<std::pair<int32_t, TTabTable>> TabSettingsFromText(std::string_view text);

// On OK the default width (when the box was shown) and the interned table's index are written.
// selectStop: the index of the stop to select, negative for the first.
bool ShowTabsDialog(TTabSettings& settings, int32_t selectStop, bool hideDefaultTab);
// A position in twips (kUnsetProp: an empty box); on OK the typed twips, 15 at least.
bool ShowTabPositionDialog(int32_t& position);

class TEditTabsForm : public TStdDlgForm {
 public:
  TEditTabsForm(const TTabSettings& settings, int32_t selectStop, bool hideDefaultTab);
  ~TEditTabsForm() override;

  TEditTabsModel& Model() { return *m_model; }
  // The default width the box holds, when it is shown and valid.
  std::optional<int32_t> ShownDefaultWidth() const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

  void AddTabStopBtnClick();
  void EditTabStopBtnClick();
  void DelTabStopBtnClick();

 private:
  void FillList();
  void RefreshButtons();
  void ControlChange();

  std::unique_ptr<TEditTabsModel> m_model;
  bool m_hideDefaultTab;
  bool m_refreshing = false;
  platform::ui::TListBox* m_list = nullptr;
  TUpDownEdit* m_defaultEdit = nullptr;
  std::array<QRadioButton*, 5> m_alignButtons{};
  std::array<QRadioButton*, 4> m_leaderButtons{};
  QPushButton* m_modifyBtn = nullptr;
  QPushButton* m_deleteBtn = nullptr;
};

class TEditTabStopForm : public TStdDlgForm {
 public:
  explicit TEditTabStopForm(int32_t position);
  TUpDownEdit& Edit() { return *m_edit; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  TUpDownEdit* m_edit = nullptr;
};
