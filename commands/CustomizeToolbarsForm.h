#pragma once
// TCustomizeToolbarsForm ("Customize Toolbars"): the widgets over TCustomizeToolbarsModel. It is
// not modal: it stays on top, changes the bars live and frees itself when closed.

#include <functional>
#include <memory>

#include "base/Forms.h"
#include "commands/CustomizeToolbarsModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TCommandBar;
class TValEdit;
namespace platform::ui {
class TCheckListBox;
class TTrackBar;
}  // namespace platform::ui

class TCustomizeToolbarsForm final : public TStdDlgForm {
 public:
  explicit TCustomizeToolbarsForm(QWidget* owner = nullptr);
  ~TCustomizeToolbarsForm() override;

  // Refills the dialog from the layout.
  void Refresh();
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  TCustomizeToolbarsModel& Model() { return *m_model; }
  // Runs a "More Options" item (1500 to 1506) while the dialog is open.
  void MoreOption(int32_t item);
  // A change asked for on the bars (a drop, a resize, a click selecting a bar): made once the
  // bars' own handlers returned, since it rebuilds them; then the dialog is refilled.
  void PostChange(std::function<void(TCustomizeToolbarsModel&)> change);
  // The bar of available commands that are dragged onto the bar being customized.
  TCommandBar& CommandListBar() { return *m_commandBar; }

 private:
  void EnabledListClick(int index);
  void FillAvailableCommands();

  std::unique_ptr<TCustomizeToolbarsModel> m_model;
  QRadioButton* m_bandBtn;
  QRadioButton* m_classicBtn;
  platform::ui::TCheckListBox* m_enabledList;
  QCheckBox* m_contextChk;
  QComboBox* m_sizeCmb;
  QLabel* m_rowLbl;
  TValEdit* m_rowEdt;
  platform::ui::TTrackBar* m_brightness;
  QPushButton* m_moreBtn;
  QMenu* m_moreMenu;
  QPushButton* m_defBtn;
  QLabel* m_resizeInfo;
  QLabel* m_dragInfo[3];
  QLabel* m_catLbl;
  QComboBox* m_catCmb;
  QLabel* m_cmdLbl;
  TCommandBar* m_commandBar;
  bool m_filling = false;
  bool m_accepted = false;
};

// The open dialog, null when none.
TCustomizeToolbarsForm* CustomizeToolbarsForm();
// Commands 645 and 646: opens the dialog, or brings the open one to the front.
void ShowCustomizeToolbars();
