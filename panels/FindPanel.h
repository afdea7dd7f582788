#pragma once
// TFindPanel: the Control Board's Find/Replace page, a docked find bar over the Find and Replace
// window's model. It searches the documents of its scope in the background, lists every result
// with its context (a click selects it, "Replace" replaces it), selects or replaces all results,
// and its options menu reaches the saved searches and batches.

#include <array>
#include <memory>

#include "panels/BoardPage.h"
#include "panels/FindPageModel.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class THyperBox;
enum class TFindBox : uint8_t;
namespace platform::ui {
class TComboBox;
}

class TFindPanel : public TBoardPage {
 public:
  explicit TFindPanel(QWidget* container);
  ~TFindPanel() override;

  void Refresh(TDoc* active) override;
  void ApplyInterfaceStyle() override;
  void Forget() override;

  TFindPageModel& Model() { return *m_model; }
  // The page takes over from the floating window: "Find what" gets the keyboard, and on the
  // Replace page the replace box is shown.
  void TakeFocus(bool replace);

  platform::ui::TComboBox& FindBox() const { return *m_findBox; }
  THyperBox& ResultsBox() const { return *m_results; }
  QLabel& StatusLabel() const { return *m_status; }
  QLabel& ResultsLabel() const { return *m_resultsLabel; }
  QPushButton& SelectAllButton() const { return *m_selectAllBtn; }
  QPushButton& ReplaceAllButton() const { return *m_replaceAllBtn; }
  // A click on a results link (as the box reports it).
  void LinkClicked(uint32_t id, uint32_t secondId);
  // The pointer entered a results link (id 0: left every link): with hover previews on, a result
  // or its "Replace" shows its match in its document for the time being, the collapsed-parts
  // link the collapsed parts; elsewhere the active document's show ends.
  void LinkHovered(uint32_t id, uint32_t secondId);
  // Fills the saved-search and batch submenus; the options button shows the menu after it.
  void FillOptionsMenu();
  QMenu& OptionsMenu() const { return *m_menu; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void ArrangeControls();
  void BoxEdited(TFindBox box);
  void ShowResult(TDoc& doc, uint32_t result);
  void AfterButton();
  void ScheduleWork();

  std::unique_ptr<TFindPageModel> m_model;
  bool m_ready = false;
  bool m_arranged = false;
  bool m_resized = false;
  bool m_mirroring = false;
  platform::ui::TComboBox* m_scopeBox = nullptr;
  QToolButton* m_optionsBtn = nullptr;
  QMenu* m_menu = nullptr;
  QLabel* m_findLbl = nullptr;
  platform::ui::TComboBox* m_findBox = nullptr;
  QToolButton* m_moreLessBtn = nullptr;
  QCheckBox* m_findFormatBox = nullptr;
  QLabel* m_replaceLbl = nullptr;
  platform::ui::TComboBox* m_replaceBox = nullptr;
  QCheckBox* m_replaceFormatBox = nullptr;
  std::array<QToolButton*, 2> m_symbolButtons{};
  std::array<std::array<QToolButton*, 4>, 2> m_formatButtons{};
  QLabel* m_status = nullptr;
  QLabel* m_resultsLabel = nullptr;
  THyperBox* m_results = nullptr;
  QPushButton* m_selectAllBtn = nullptr;
  QPushButton* m_replaceAllBtn = nullptr;
  QTimer* m_work = nullptr;   // the background search, a slice per idle turn
  QTimer* m_pause = nullptr;  // the refresh after the pause that follows typing
};

// The page object once made; null before.
TFindPanel* FindPanel();
