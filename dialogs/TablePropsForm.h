#pragma once
// "Table Properties" (TTablePropsForm) over its model: six pages on working copies of the table's
// row formats, the Borders page's live preview, and "Default..." that makes the table the model
// of new tables. Asked through the prompt seam: the choices are "OK" and "Cancel", and a scripted
// OK keeps the copies as they came.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/Forms.h"
#include "dialogs/TablePropsModel.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TColorPal;
class TColorPalComboBox;
class TDoc;
class TTableBordersBox;
class TUpDownEdit;
class TValEdit;
namespace platform::ui {
class TComboBox;
}

// Edits the copies of the rows of the table at the document's caret; the document's selection
// follows the row and column buttons.
bool ShowTablePropsDialog(TDoc& doc, std::vector<TRowFormat>& rows);

enum class TTablePropsPage : uint8_t { Table, Row, Column, Cell, Borders, Shading };

// What the form starts from besides the copies.
struct TTablePropsOpening {
  TTablePropsPage page = TTablePropsPage::Table;  // the page shown last
  bool wholeRows = false;                         // whole rows selected: "Row" instead of the first pages
  bool cellBlock = false;                         // a block of whole cells: "Column" instead of them
  bool wholeCells = false;                        // whole cells selected: both scopes start at their first item
  bool defaultEditable = true;                    // not the default table's own document
};
class TTablePropsForm : public TStdDlgForm {
 public:
  TTablePropsForm(std::unique_ptr<TTablePropsModel> model, const TTablePropsOpening& opening);
  ~TTablePropsForm() override;

  TTablePropsModel& Model() { return *m_model; }
  TTablePropsPage Page() const;
  // The row and column buttons moved the selection: the document follows.
  std::function<void(const TTablePropsSelection&)> OnSelectionMoved;
  // "Default...": saves the copies as the default table; false when nothing was saved.
  std::function<bool(const std::vector<TRowFormat>&)> OnMakeDefault;

  // Shows the copies in every control but the sender's own value.
  void Refresh(QObject* sender = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  void DefBtnClick();
  // The preview's popup menu with its items enabled for the hot edge.
  QMenu& PreviewMenu();
  // A preset button or menu command of the Borders page.
  void ChangeBorders(uint8_t remove, uint8_t apply, bool fromClipboard);
  void ApplyPendingWidth();

 private:
  // "<< &Previous", the bold centred label and "&Next >>" of the Row and Column pages.
  void NavigationRow(QWidget* page, const char* name, QPushButton*& previous, QLabel*& label, QPushButton*& next);
  void BuildTablePage(QWidget* page);
  void BuildRowPage(QWidget* page);
  void BuildColumnPage(QWidget* page);
  void BuildCellPage(QWidget* page);
  void BuildBordersPage(QWidget* page);
  void BuildShadingPage(QWidget* page);
  TUpDownEdit* LengthEdit(QWidget* page, const char* name, int left, int top, int32_t minTwips, int32_t maxTwips);
  platform::ui::TComboBox* WidthModeBox(QWidget* page, const char* name, int left, int top);
  void ControlChange(QObject* sender);
  void Handle(QObject* sender);
  void ApplyWidth(TValEdit* edit);
  void ShowWidth(TValEdit& edit, platform::ui::TComboBox& mode, const TWidthShown& shown, int32_t minTenths,
                 int32_t maxTenths, QObject* sender);
  void ShowCheck(QCheckBox& box, TCheck state, bool grayAllowed);
  void SelectionMoved();
  bool ValidateTouched();
  void RebuildShadingPalettes();

  std::unique_ptr<TTablePropsModel> m_model;
  bool m_filling = false;
  bool m_applyingPending = false;
  std::vector<QObject*> m_touched;
  TValEdit* m_pending = nullptr;

  QTabWidget* m_pages = nullptr;
  TUpDownEdit* m_tableWidthEdt = nullptr;
  platform::ui::TComboBox* m_tableWidthCmbBx = nullptr;
  std::array<QRadioButton*, 3> m_tableAlign{};
  TUpDownEdit* m_leftIndentEdt = nullptr;
  std::array<TUpDownEdit*, 4> m_defMargins{};
  QPushButton* m_prevRowBtn = nullptr;
  QPushButton* m_nextRowBtn = nullptr;
  QLabel* m_rowLbl = nullptr;
  QCheckBox* m_rowHeightChkBx = nullptr;
  platform::ui::TComboBox* m_rowHeightCmbBx = nullptr;
  TUpDownEdit* m_rowHeightEdt = nullptr;
  QCheckBox* m_cantSplitChkBx = nullptr;
  QCheckBox* m_headerRowChkBx = nullptr;
  QPushButton* m_prevColBtn = nullptr;
  QPushButton* m_nextColBtn = nullptr;
  QLabel* m_colLbl = nullptr;
  TUpDownEdit* m_colWidthEdt = nullptr;
  platform::ui::TComboBox* m_colWidthCmbBx = nullptr;
  TUpDownEdit* m_cellWidthEdt = nullptr;
  platform::ui::TComboBox* m_cellWidthCmbBx = nullptr;
  std::array<QRadioButton*, 3> m_cellAlign{};
  QCheckBox* m_sameAsTableChkBx = nullptr;
  std::array<TUpDownEdit*, 4> m_cellMargins{};
  platform::ui::TComboBox* m_borderCmbBx = nullptr;
  platform::ui::TComboBox* m_borderWidthCmbBx = nullptr;
  TColorPalComboBox* m_borderColorCmbBx = nullptr;
  TTableBordersBox* m_paintBox = nullptr;
  std::array<QToolButton*, 4> m_presets{};
  QMenu* m_menu = nullptr;
  platform::ui::TComboBox* m_shadingCmbBx = nullptr;
  TColorPal* m_shadingColorPal = nullptr;
  TColorPalComboBox* m_shadingColorCmbBx = nullptr;
  QPushButton* m_defBtn = nullptr;
};
