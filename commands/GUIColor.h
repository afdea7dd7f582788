#pragma once
// The picker of the interface's main colour: a combo box (TGUIColorPalComboBox) that drops down a
// borderless palette (TGUIColorPal) with "Light" and "Dark", seven light and seven dark presets,
// R, G and B sliders and a preview. A change goes straight into the colour mode in use and is
// applied to the interface at the next 10-ms tick, a slider's 200 ms after its last move.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Popups.h"

class QRadioButton;
namespace platform::ui {
class TPaintBox;
class TTrackBar;
}  // namespace platform::ui

// The colour the picker edits and how a change reaches the interface; the program's is the main
// colour of the colour mode in use (ProgramGUIColorAccess).
struct TGUIColorAccess {
  std::function<uint32_t()> mainColor;
  std::function<void(uint32_t color)> setMainColor;
  // Re-applies the toolbar settings in the new colours.
  std::function<void()> apply;
};
TGUIColorAccess ProgramGUIColorAccess();

// How a main colour shows: itself when light, the bar background it makes when dark.
uint32_t TintForBackground(uint32_t mainColor);

// The picker's rules apart from its widgets.
class TGUIColorPalModel {
 public:
  static constexpr std::array<uint32_t, 7> kLightPresets{0xFFFFFF, 0xFFD0D0, 0xD0FFD0, 0xA0FFFF, 0xD0D0FF, 0xFFFFB0, 0xC0C0C0};
  static constexpr std::array<uint32_t, 7> kDarkPresets{0x505050, 0x483048, 0x304830, 0x202040, 0x204020, 0x402020, 0x202020};
  static constexpr uint32_t kSliderDelayMs = 200;

  explicit TGUIColorPalModel(TGUIColorAccess access);

  uint32_t MainColor() const { return m_access.mainColor ? m_access.mainColor() & 0xFFFFFF : 0xFFFFFF; }
  // What the controls show, as UpdateControls last set them.
  bool Dark() const { return m_dark; }
  int SliderMin() const { return m_dark ? -80 : -255; }
  int SliderMax() const { return m_dark ? -32 : -160; }
  int SliderFrequency() const { return m_dark ? 3 : 6; }
  // Minus red, green and blue: the larger values stand at the top of a vertical slider.
  std::array<int, 3> SliderPositions() const;
  uint32_t LastLightColor() const { return m_lastLight; }
  uint32_t LastDarkColor() const { return m_lastDark; }

  // Sets the shown state from the main colour; the colour becomes its mode's last colour.
  void UpdateControls();
  void ChooseLight();
  void ChooseDark();
  void ChooseSwatch(uint32_t color);
  void MoveSlider(int channel, int position, uint32_t now);
  bool Pending() const { return m_pending; }
  // The 10-ms tick: applies a pending change when it is due. True when it applied one.
  bool Tick(uint32_t now);
  // The palette's window goes: a pending change is applied at once.
  void Flush();

  // Called after a change has been applied.
  std::function<void()> OnApplied;

 private:
  void Change(uint32_t color, std::optional<uint32_t> sliderTime);
  void Apply();

  TGUIColorAccess m_access;
  uint32_t m_lastLight = 0xFFFFFF;
  uint32_t m_lastDark = 0;
  bool m_dark = false;
  bool m_pending = false;
  std::optional<uint32_t> m_sliderTime;
};

// The palette control: S by S at 96 dpi, with its children laid out as the picker's drawing has
// them.
class TGUIColorPal : public QWidget {
 public:
  explicit TGUIColorPal(TGUIColorPalModel& model, QWidget* parent = nullptr);
  ~TGUIColorPal() override;

  QRadioButton& LightButton() { return *m_light; }
  QRadioButton& DarkButton() { return *m_darkButton; }
  platform::ui::TTrackBar& Slider(int channel) { return *m_sliders[static_cast<size_t>(channel)]; }
  platform::ui::TPaintBox& Swatch(int index) { return *m_swatches[static_cast<size_t>(index)]; }
  platform::ui::TPaintBox& Preview() { return *m_preview; }

  // Sets the controls from the main colour.
  void UpdateControls();

 private:
  void PaintSwatch(platform::ui::TPaintBox& box, platform::TCanvas& canvas);
  void Changed();

  TGUIColorPalModel& m_model;
  QRadioButton* m_light = nullptr;
  QRadioButton* m_darkButton = nullptr;
  std::array<platform::ui::TTrackBar*, 3> m_sliders{};
  std::array<platform::ui::TPaintBox*, 14> m_swatches{};
  platform::ui::TPaintBox* m_preview = nullptr;
  int m_hot = -1;
  bool m_initialised = false;
};

// The borderless pop-up that holds the palette; Esc or the focus moving elsewhere hides it.
class TGUIColorPalForm : public platform::ui::TNonActivatingPopup {
 public:
  TGUIColorPalForm(TGUIColorPalModel& model, QWidget* combo);
  TGUIColorPal& Palette() { return *m_palette; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TGUIColorPal* m_palette;
  QWidget* m_combo;
};

class TGUIColorPalComboBox : public platform::ui::TComboBox {
 public:
  explicit TGUIColorPalComboBox(QWidget* owner = nullptr, TGUIColorAccess access = ProgramGUIColorAccess());
  ~TGUIColorPalComboBox() override;
  TGUIColorPalModel& Model() { return m_model; }
  TGUIColorPalForm& PaletteForm() { return *m_form; }

 protected:
  void showPopup() override;
  void hidePopup() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TGUIColorPalModel m_model;
  TGUIColorPalForm* m_form;
};
