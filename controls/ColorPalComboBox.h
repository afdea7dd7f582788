#pragma once
// TColorPalComboBox: a combo box that shows the chosen colour (a swatch, or a special button's
// swatch and caption) and drops the colour palette down instead of a list.

#include <cstdint>
#include <functional>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/ui/ComboBox.h"

class TColorPal;
class TColorPalForm;

class TColorPalComboBox : public platform::ui::TComboBox {
 public:
  explicit TColorPalComboBox(QWidget* owner = nullptr);
  ~TColorPalComboBox() override;

  TColorPalForm& Popup() const { return *m_popup; }
  TColorPal& Palette() const;
  // The chosen colour (Palette().SelColor); setting it repaints the box.
  uint32_t Color() const;
  void SetColor(uint32_t color);

  // The user picked a colour.
  std::function<void()> OnChange;

  // Wide enough to show each special button's swatch and caption whole; the box has no items to
  // size it by.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void showPopup() override;
  void hidePopup() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaletteSelect();
  // The edit part: the chosen colour's swatch, or a special button's swatch and caption.
  void PaintItem(platform::TCanvas& canvas, const platform::TRect& item) const;
  // Where a special button's caption starts in an edit part of that height, and how wide it is.
  int CaptionLeft(size_t special, int itemHeight) const;
  int CaptionWidth(size_t special) const;
  QSize WithRoomForCaptions(QSize hint) const;

  TColorPalForm* m_popup;
};
