#pragma once
// TCustomizeToolbarsForm ("Customize Toolbars"): the widgets over TCustomizeToolbarsModel. It is
// not modal: it stays on top, changes the bars live and frees itself when closed.

#include <memory>

#include "base/Forms.h"
#include "commands/CustomizeToolbarsModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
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

 private:
  void EnabledListClick(int index);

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
  bool m_filling = false;
  bool m_accepted = false;
};

// The open dialog, null when none.
TCustomizeToolbarsForm* CustomizeToolbarsForm();
// Commands 645 and 646: opens the dialog, or brings the open one to the front.
void ShowCustomizeToolbars();
