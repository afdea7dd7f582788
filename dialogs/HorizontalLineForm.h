#pragma once
// "Horizontal Line" (THRForm): width in percent or the measurement unit, height in points,
// colour, alignment, the option to insert lines without asking, and "&Default..." that stores
// the current formatting as the default for new lines ("HRProps"). Asked through the prompt
// seam with the caption "Horizontal Line"; a scripted OK keeps the properties as they are.

#include <array>
#include <memory>
#include <optional>

#include "base/Forms.h"
#include "dialogs/HorizontalLineModel.h"

class QCheckBox;
class QRadioButton;
class TColorPalComboBox;
class TUpDownEdit;
class TValEdit;
namespace platform::ui {
class TComboBox;
}

// The measurement unit as the width boxes list it: "Centimeters", "Inches", "Points", "Picas" or
// "Millimeters".
const char* MeasureUnitListName();
bool ShowHorizontalLineDialog(TShapeProps& props, int32_t availableWidth);

class THRForm : public TStdDlgForm {
 public:
  THRForm(TShapeProps& props, int32_t availableWidth);
  ~THRForm() override;

  THorizontalLineModel& Model() { return *m_model; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  void DefBtnClick();
  void OmitBoxClick();

 private:
  // Shows the properties; the control that changed is not rewritten.
  void ShowProps(const QWidget* sender = nullptr);
  bool FieldsValid();

  std::unique_ptr<THorizontalLineModel> m_model;
  bool m_showing = false;
  TUpDownEdit* m_wEdt = nullptr;
  platform::ui::TComboBox* m_wCmbBx = nullptr;
  TUpDownEdit* m_hEdt = nullptr;
  TColorPalComboBox* m_colorBox = nullptr;
  std::array<QRadioButton*, 3> m_alignButtons{};
  QCheckBox* m_omitBox = nullptr;
};
