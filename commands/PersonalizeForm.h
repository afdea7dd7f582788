#pragma once
// The "Quick Personalization" window: the step picture and title, nine page panels and the
// buttons; every control reports to TPersonalizeModel, and timer 1 drives its blinking and typing.

#include <array>
#include <map>

#include "base/Forms.h"
#include "commands/GUIColor.h"
#include "commands/Personalize.h"

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QStackedLayout;
namespace platform::ui {
class TComboBox;
class TPaintBox;
}  // namespace platform::ui

class TPersonalizeForm : public TFormEx {
 public:
  TPersonalizeForm(TPersonalizeModel& model, TGUIColorAccess colorAccess, QWidget* owner = nullptr);
  ~TPersonalizeForm() override;

  // The control of the sender; the panel of a page.
  QWidget& Control(TPersonalizeControl control);
  QWidget& Panel(int page) { return *m_panels[static_cast<size_t>(page)]; }
  QPushButton& NextButton() { return *m_next; }
  // Shows the model's page in the widgets.
  void ShowPage();
  // A control event as the user's click or choice gives it.
  void Changed(TPersonalizeControl control);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void BuildPages(QWidget* pages);
  void PaintLeft(platform::TCanvas& canvas);
  void PaintTop(platform::TCanvas& canvas);

  TPersonalizeModel& m_model;
  TGUIColorAccess m_colorAccess;
  bool m_showing = false;
  QStackedLayout* m_pages = nullptr;
  std::array<QWidget*, TPersonalizeModel::kPageCount> m_panels{};
  std::map<TPersonalizeControl, QWidget*> m_controls;
  platform::ui::TPaintBox* m_left = nullptr;
  platform::ui::TPaintBox* m_top = nullptr;
  QWidget* m_docBarPanel = nullptr;
  QWidget* m_boardPanel = nullptr;
  QPushButton* m_info = nullptr;
  QPushButton* m_back = nullptr;
  QPushButton* m_next = nullptr;
};

// Runs the wizard modally on the services; firstRun changes the cancel question and adds the
// closing information.
void RunQuickPersonalization(TPersonalizeServices& services, bool firstRun, QWidget* owner = nullptr,
                             TGUIColorAccess colorAccess = ProgramGUIColorAccess());
