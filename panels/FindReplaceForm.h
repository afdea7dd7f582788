#pragma once
// The program's one Find and Replace window (TFindReplaceForm): a floating tool window on top of
// the main window with a Find and a Replace page, the More/Less switch, the histories of both
// boxes, the "Add special symbol" menus, the format bars and the scope choice, over its model.
// Close hides it; it lives until the program ends.

#include <array>
#include <functional>

#include "base/Forms.h"
#include "commands/FontCommands.h"
#include "panels/FindReplaceModel.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;
class TDoc;
namespace platform::ui {
class TComboBox;
}

// The format bars' commands: font, paragraph, style, language; for Find what, then Replace with.
constexpr std::array<std::array<int32_t, 4>, 2> kFindFormatCommands = {
    {{kCommandFindFontDialog, 9001, 9301, kCommandFindLanguage},
     {kCommandReplaceFontDialog, 9002, 9302, kCommandReplaceLanguage}}};
constexpr std::array<const char*, 4> kFindFormatCaptions = {"Font", "Paragraph", "Style", "Language"};

class TFindReplaceForm : public TFloatingNonModalForm {
 public:
  TFindReplaceForm(QWidget* owner, TFindReplaceModel& model);
  ~TFindReplaceForm() override;

  TFindReplaceModel& Model() { return m_model; }

  // The Find and Replace commands: the page, then the window shown with "Find what" focused.
  void ShowFindReplace(TFindPage page);
  // Places the controls for the model's state; resize also sets the window's height.
  void UpdateLayout(bool resize);
  // The scope label and choice for the active document.
  void UpdateScopeLabel();
  // The special-symbol menu of a box, as it opens under its button.
  QMenu* SpecialSymbolMenu(TFindBox box);
  // The Control Board's find page takes the window's place when the program finds there: true
  // when the page was shown with "Find what" focused.
  bool UseFindPanel();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void reject() override;

 private:
  void BuildControls();
  void ControlChange();
  void TextEdited(TFindBox box);
  void FillHistories();
  void UpdateFormatBars(const TFindWindowView& view);
  void RunButton(void (TFindReplaceModel::*action)(TDoc&));
  void InsertSymbol(TFindBox box, const std::u16string& code);

  TFindReplaceModel& m_model;
  bool m_ready = false;
  bool m_shownOnce = false;
  QTabBar* m_pages = nullptr;
  QFrame* m_sheet = nullptr;
  QLabel* m_findLbl = nullptr;
  platform::ui::TComboBox* m_findBox = nullptr;
  QCheckBox* m_findFormatBox = nullptr;
  QLabel* m_replaceLbl = nullptr;
  platform::ui::TComboBox* m_replaceBox = nullptr;
  QCheckBox* m_replaceFormatBox = nullptr;
  std::array<QToolButton*, 2> m_symbolButtons{};
  std::array<std::array<QToolButton*, 4>, 2> m_formatButtons{};
  QPushButton* m_findNextBtn = nullptr;
  QPushButton* m_selectAllBtn = nullptr;
  QPushButton* m_replaceBtn = nullptr;
  QPushButton* m_replaceAllBtn = nullptr;
  QToolButton* m_moreLessBtn = nullptr;
  QPushButton* m_closeBtn = nullptr;
  QFrame* m_optPanel = nullptr;
  QCheckBox* m_wholeWordsBox = nullptr;
  QCheckBox* m_matchBox = nullptr;
  QCheckBox* m_wildcardBox = nullptr;
  platform::ui::TComboBox* m_directionBox = nullptr;
  QLabel* m_scopeLbl = nullptr;
  QLabel* m_scopeLbl2 = nullptr;
  QRadioButton* m_selRadio = nullptr;
  QRadioButton* m_wholeDocRadio = nullptr;
  QMenu* m_symbolMenu = nullptr;
};

// Shows the Control Board's find page in place of the window, for the page; false when the window
// must show. The shell installs it (empty: the window always shows).
using TFindPanelShower = std::function<bool(TFindPage page)>;
void SetFindPanelShower(TFindPanelShower shower);

// The window once made (at start-up, owned by the main window); null before and after.
TFindReplaceForm* FindReplaceForm();
TFindReplaceForm& CreateFindReplaceForm(QWidget* owner);
void FreeFindReplaceForm();
