#pragma once
// "Paragraph Borders & Shading" (TBorderForm) over its model, and "Border Spacing"
// (TBorderSpaceForm). Both are asked through the prompt seam: a scripted borders answer carries
// "<border-set index> <shading>" (decimal), a spacing answer the four spacings in twips.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/Forms.h"
#include "dialogs/BordersDialogModel.h"

class QMenu;
class QPushButton;
class TColorPalComboBox;
class TUpDownEdit;
class TBorderPreview;
namespace platform::ui {
class TComboBox;
}

// On OK with set borders or a set shading: the index of the interned working set (when the
// left border's style is set) and the shading; otherwise nothing is written.
bool ShowBordersDialog(int32_t& borderSetIndex, uint32_t& shading, uint8_t options);
// Left, top, right, bottom in twips; on OK the four boxes' values.
bool ShowBorderSpacingDialog(std::array<int32_t, 4>& spacings);

class TBorderForm : public TStdDlgForm {
 public:
  TBorderForm(int32_t borderSetIndex, uint32_t shading, uint8_t options);
  ~TBorderForm() override;

  TBorderModel& Model() { return *m_model; }
  // Repaints the preview and renews the controls that follow the set.
  void Changed();
  // The popup menu of the preview with its items enabled for the hot border.
  QMenu& PreviewMenu();

 private:
  void ShowSpacing();
  // A palette box with its one special button ("Auto" or "(None)") for the automatic colour.
  TColorPalComboBox* MakeColorBox(const char* name, int top, const char* specialCaption, uint32_t swatch);

  std::unique_ptr<TBorderModel> m_model;
  platform::ui::TComboBox* m_widthBox = nullptr;
  TColorPalComboBox* m_colorBox = nullptr;
  TColorPalComboBox* m_shadingBox = nullptr;
  TBorderPreview* m_preview = nullptr;
  QPushButton* m_spaceBtn = nullptr;
  QMenu* m_menu = nullptr;
};

class TBorderSpaceForm : public TStdDlgForm {
 public:
  explicit TBorderSpaceForm(const std::array<int32_t, 4>& spacings);
  // Left, top, right, bottom.
  TUpDownEdit& Edit(size_t side) { return *m_edits[side]; }
  std::array<int32_t, 4> Spacings() const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  std::array<TUpDownEdit*, 4> m_edits{};
};
