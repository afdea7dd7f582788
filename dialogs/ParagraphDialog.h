#pragma once
// The "Paragraph Format" dialog (TParFormatForm) over its model. It is asked through the prompt
// seam: a scripted answer carries the record as ParFormatText writes it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Forms.h"
#include "dialogs/ParagraphDialogModel.h"

class QCheckBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TUpDownEdit;
class TValEdit;
namespace platform::ui {
class TComboBox;
}

// "5=1 11=240": attribute=value for every set attribute of the record.
std::string ParFormatText(const TParFormat& format);
// The record a text names, the others unset; nothing when it is malformed.
std::optional<TParFormat> ParFormatFromText(std::string_view text);

// On OK the working record is copied back whole and its page remembered for the next call;
// on Cancel the record is untouched.
bool ShowParagraphDialog(TParFormat& format, uint8_t options, int helpTopic);

class TParFormatForm : public TStdDlgForm {
 public:
  TParFormatForm(const TParFormat& format, uint8_t options, int helpTopic);
  ~TParFormatForm() override;

  TParFormatModel& Model() { return *m_model; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  // The page shown: 0 indents and intervals, 1 line and page breaks.
  int Page() const;
  // The "More" menu: "&Tabs..." and "&Borders && Shading...".
  QMenu& MoreMenu() { return *m_moreMenu; }
  void ShowTabs();
  void ShowBorders();
  // "&Default...": on Yes the template's whole main text takes the record.
  void MakeDefault();
  void Copy();
  void Paste();
  // "&Clear" on the control.
  void ClearControl(TParControl control);

 private:
  // Shows the model's view in every control but the one that caused the change.
  void Refresh(const QWidget* cause = nullptr);
  // A number box's change, taken over only while its text is valid.
  void NumberChanged(TValEdit& edit);
  // Every number box blank or valid; else the first bad one warns and takes the focus.
  bool ValidateNumbers();
  void AttachClearMenu(QWidget* control, TParControl which);
  TUpDownEdit* MakeIndentEdit(QWidget* page, const char* name);
  TUpDownEdit* MakeSpacingEdit(QWidget* page, const char* name);

  std::unique_ptr<TParFormatModel> m_model;
  bool m_refreshing = false;
  QTabWidget* m_pages = nullptr;
  platform::ui::TComboBox* m_alignBox = nullptr;
  platform::ui::TComboBox* m_outlineBox = nullptr;
  TUpDownEdit* m_leftEdit = nullptr;
  TUpDownEdit* m_rightEdit = nullptr;
  platform::ui::TComboBox* m_firstBox = nullptr;
  TUpDownEdit* m_firstEdit = nullptr;
  TUpDownEdit* m_beforeEdit = nullptr;
  TUpDownEdit* m_afterEdit = nullptr;
  platform::ui::TComboBox* m_lineBox = nullptr;
  TUpDownEdit* m_lineEdit = nullptr;
  std::array<QCheckBox*, kParDialogFlagAttributes.size()> m_flagBoxes{};
  QPushButton* m_pasteBtn = nullptr;
  QMenu* m_moreMenu = nullptr;
  QMenu* m_clearMenu = nullptr;
};
