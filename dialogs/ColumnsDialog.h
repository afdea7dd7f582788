#pragma once
// "Columns" (TColumnEditForm): the newspaper columns of sections, with five patterns, three rows
// of width and spacing fields over a scroll bar, and a page preview, over TColumnsModel.

#include <array>
#include <optional>

#include "base/Forms.h"
#include "dialogs/ColumnsDialogModel.h"
#include "dialogs/SectionApplyTo.h"

class QCheckBox;
class QLabel;
class QWidget;
class TDoc;
class TScrollBar95;
class TUpDownEdit;
namespace platform::ui {
class TComboBox;
}

// Runs the dialog on the document's selection; on OK switches to Print Layout and applies the
// columns to the chosen part. True on OK.
bool ShowColumnsDialog(TDoc& doc);

class TColumnEditForm : public TStdDlgForm {
 public:
  TColumnEditForm(TColumnsModel& model, TApplyToList applyTo);

  TColumnsModel& Model() { return m_model; }
  TApplyTo ApplyTo() const;
  void ChoosePattern(size_t pattern);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void Refresh(const QWidget* sender = nullptr);
  void RefreshPreview();

  TColumnsModel& m_model;
  TApplyToList m_applyTo;
  bool m_refreshing = false;
  std::array<QWidget*, kColumnPatternCount> m_patterns{};
  TUpDownEdit* m_count = nullptr;
  QCheckBox* m_lineBetween = nullptr;
  QCheckBox* m_equalWidth = nullptr;
  TScrollBar95* m_scrollBar = nullptr;
  std::array<QLabel*, 3> m_headings{};
  std::array<QLabel*, kColumnRows> m_numbers{};
  std::array<TUpDownEdit*, kColumnRows> m_widths{};
  std::array<TUpDownEdit*, kColumnRows> m_spacings{};
  platform::ui::TComboBox* m_applyBox = nullptr;
  QLabel* m_preview = nullptr;
};
