#pragma once
// TColorPal: the colour palette every colour picker shows: up to two special buttons ("Auto",
// "(None)" and the like), a grid of swatches from the program-wide palette, the chosen colour
// when the palette lacks it (with a button that adds it), "More Colors..." and "Customize...".
// It builds its buttons and sizes itself; its owner places it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "base/ColorPalette.h"
#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/ui/CustomControl.h"

class QFrame;
class QLabel;
class QPushButton;
class TColorPalButton;

// What a button of the palette stands for.
enum class TColorPalButtonKind : uint8_t { Special, Swatch, Custom, AddToPalette };

class TColorPal : public platform::ui::TCustomControl {
 public:
  explicit TColorPal(QWidget* owner = nullptr);
  ~TColorPal() override;

  std::array<bool, 2> SpecialVisible{true, false};
  std::array<uint32_t, 2> SpecialColor{kPaletteAutomatic, kPaletteAutomatic};
  // The swatch drawn on each special button; kPaletteNoSwatch draws none.
  std::array<uint32_t, 2> SpecialSwatch{kPaletteNoSwatch, kPaletteNoSwatch};
  std::array<std::string, 2> SpecialCaption;
  uint32_t SelColor = kPaletteNoColor;
  // 704 (highlight) or 705 (font colour): the hints show the colour's hot key of that command.
  int32_t CommandId = 0;
  // The combo box whose pop-up holds the palette, repainted after "More Colors...".
  QPointer<QWidget> OwnerCombo;

  std::function<void()> OnSizeChanged;
  std::function<void()> OnSelect;
  // A dialog opened from the palette has closed.
  std::function<void()> OnReturnFocus;
  std::function<void()> OnPaletteChanged;

  // Rebuilds every button from the palette and the fields above, sizes the control and fires
  // OnSizeChanged.
  void BuildButtons();
  // The chosen colour is not in the palette and shows in its own row.
  bool CustomShown() const { return m_customShown; }

  // The buttons as built, in order: special, swatches, the custom colour, the add button.
  std::vector<TColorPalButton*> Buttons() const;
  QPushButton* MoreColorsButton() const { return m_more; }
  QPushButton* CustomizeButton() const { return m_customize; }
  QLabel* CustomLabel() const { return m_customLabel; }

  // The clicks of the buttons.
  void Choose(uint32_t color);
  void AddCustomToPalette();
  void MoreColorsClick();
  void CustomizeClick();

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;

 private:
  void UpdatePressedStates();
  std::string SwatchHint(uint32_t color) const;

  std::vector<TColorPalButton*> m_buttons;
  TColorPalButton* m_addButton = nullptr;
  QFrame* m_separator = nullptr;
  QLabel* m_customLabel = nullptr;
  QPushButton* m_more = nullptr;
  QPushButton* m_customize = nullptr;
  bool m_customShown = false;
};

// One button of the palette: it paints itself and reports a click.
class TColorPalButton : public platform::ui::TCustomControl {
 public:
  TColorPalButton(TColorPal& palette, TColorPalButtonKind kind, uint32_t color, int specialIndex);

  TColorPalButtonKind Kind() const { return m_kind; }
  uint32_t Color() const { return m_color; }
  bool Pressed() const { return m_pressed; }
  void SetPressed(bool pressed);
  // The button's click, as the mouse gives it.
  void Click();

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TColorPal& m_palette;
  TColorPalButtonKind m_kind;
  uint32_t m_color;
  int m_specialIndex;
  bool m_pressed = false;
  bool m_hot = false;
};

// The palette's width and height for n palette colours, s shown special buttons and a custom row
// or not, with c the swatch size.
platform::TPoint ColorPalSize(int c, int n, int s, bool custom);
// A swatch: the rectangle framed in the button-shadow colour, filled with the colour inside.
void DrawFramedSwatch(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t color);
// The caption font of the palette's buttons and boxes.
platform::TCanvasFont ColorPalCaptionFont();
