#pragma once
// The "Go To" tool window over its model (GoToModel): stays on top of the main window, is made
// once and follows the active document; the interface refresh updates it while it exists.

#include "base/Forms.h"
#include "dialogs/GoToModel.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TUpDownEdit;
namespace platform::ui {
class TComboBox;
class TListBox;
}  // namespace platform::ui

class TGoToForm : public TFloatingNonModalForm {
 public:
  explicit TGoToForm(QWidget* owner = nullptr);

  TGoToModel& Model() { return m_model; }
  // Chooses the kind (the first item when absent) and updates.
  void SelectTarget(TGoToKind kind);
  // Brings the window up to date with the active document.
  void UpdateTargets();
  // The default button and "&Previous", as a click runs them.
  void GoClicked();
  void PreviousClicked();

  // The controls, for tests.
  platform::ui::TListBox* KindList() const { return m_kinds; }
  QLabel* NumberLabel() const { return m_numberLabel; }
  TUpDownEdit* NumberField() const { return m_number; }
  platform::ui::TComboBox* NameBox() const { return m_names; }
  QRadioButton* SortByNameButton() const { return m_sortByName; }
  QRadioButton* SortByLocationButton() const { return m_sortByLocation; }
  QPushButton* PreviousButton() const { return m_previous; }
  QPushButton* GoButton() const { return m_go; }

 protected:
  bool event(QEvent* event) override;

 private:
  void ShowControls();

  TGoToModel m_model;
  platform::ui::TListBox* m_kinds = nullptr;
  QLabel* m_numberLabel = nullptr;
  TUpDownEdit* m_number = nullptr;
  platform::ui::TComboBox* m_names = nullptr;
  QLabel* m_sortLabel = nullptr;
  QRadioButton* m_sortByName = nullptr;
  QRadioButton* m_sortByLocation = nullptr;
  QPushButton* m_previous = nullptr;
  QPushButton* m_go = nullptr;
  bool m_updating = false;
};

// The program's window, made on first use.
TGoToForm& GoToForm();
// The window exists (the interface refresh updates only an existing one).
bool GoToFormExists();
// Installs the window as the commands' Go To window.
void InstallGoToWindow();
