/*
 * Shows the palette's chosen colour in a combo box and opens a TColorPalForm where the list would
 * be. The box keeps no colour of its own: Color, SetColor and the painting all go to SelColor of
 * the palette inside the pop-up. showPopup rebuilds the palette and places the form; a choice
 * there comes back through OnSelect to PaletteSelect, which closes the form, repaints and calls
 * OnChange. The size hints measure the captions, as there are no list items to go by.
 */
#include "controls/ColorPalComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include "controls/ColorPal.h"
#include "controls/ColorPalForm.h"
#include "controls/InterfaceColors.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/SystemColors.h"
#include "platform/Utf.h"

TColorPalComboBox::TColorPalComboBox(QWidget* owner)
    : TComboBox(owner, TStyle::DropDownList), m_popup(new TColorPalForm(this, owner)) {
  Palette().OwnerCombo = this;
  Palette().OnSelect = [this] { PaletteSelect(); };
}

// The pop-up is a child window: it goes with the box.
TColorPalComboBox::~TColorPalComboBox() = default;

TColorPal& TColorPalComboBox::Palette() const { return m_popup->Palette(); }

uint32_t TColorPalComboBox::Color() const { return Palette().SelColor; }

// A colour set by the program does not call OnChange; only a choice in the palette does. The grid
// is not rebuilt here, as showPopup does that each time it opens.
void TColorPalComboBox::SetColor(uint32_t color) {
  if (Palette().SelColor == color) return;
  Palette().SelColor = color;
  update();
}

void TColorPalComboBox::showPopup() {
  // Runs before the rebuild, so a handler can still change the palette's fields for this opening.
  if (OnDropDown) OnDropDown(*this);
  // Must come before Popup: the rebuild resizes the form through OnSizeChanged, and Popup uses
  // that size to keep the form on the screen.
  Palette().BuildButtons();
  // QRect's bottom is the last row inside, so one more pixel gives the first row under the box. A
  // box 24 high has bottom 23 and the pop-up starts at 24.
  const QPoint corner = mapToGlobal(rect().bottomLeft() + QPoint(0, 1));
  m_popup->Popup({corner.x(), corner.y()}, height());
  update();
}

void TColorPalComboBox::hidePopup() {
  m_popup->hide();
  update();
}

// The form is hidden before OnChange runs, so a handler that opens a window does not find the
// pop-up still up.
void TColorPalComboBox::PaletteSelect() {
  m_popup->hide();
  update();
  if (OnChange) OnChange();
}

void TColorPalComboBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style then draws only the frame and the arrow; the edit part is painted by PaintItem.
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect item = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  platform::TBitmap picture;
  if (item.isEmpty() || !picture.SetSize(item.width(), item.height(), platform::TPixelFormat::Bits32)) return;
  platform::TPainterCanvas canvas(picture);
  PaintItem(canvas, {0, 0, item.width(), item.height()});
  painter.drawImage(item.topLeft(), platform::BitmapImageView(picture));
  // The box looks focused while the pop-up is open too, since the pop-up does not take the focus.
  if (hasFocus() || m_popup->isVisible()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = item;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

void TColorPalComboBox::PaintItem(platform::TCanvas& canvas, const platform::TRect& item) const {
  canvas.FillRect(item, isEnabled() ? platform::SystemColor(platform::TSystemColor::Window) : InterfaceColors().barBackground);
  const TColorPal& pal = Palette();
  const uint32_t color = pal.SelColor;
  // Uses the same rule as BuildButtons: the second special colour counts only while both special
  // buttons are visible.
  int special = -1;
  if (pal.SpecialVisible[0] && color == pal.SpecialColor[0]) special = 0;
  else if (pal.SpecialVisible[0] && pal.SpecialVisible[1] && color == pal.SpecialColor[1]) special = 1;
  if (special < 0) {
    if (color != kPaletteNoColor && color != kPaletteNoSwatch)
      DrawFramedSwatch(canvas, {item.left + 1, item.top + 1, item.right - 2, item.bottom - 1}, color);
    // With no colour chosen the edit part stays plain background.
    return;
  }
  const size_t index = static_cast<size_t>(special);
  const int side = item.Height() - 2;
  if (pal.SpecialSwatch[index] != kPaletteNoSwatch)
    DrawFramedSwatch(canvas, {item.left + 1, item.top + 1, item.left + 1 + side, item.top + 1 + side},
                     pal.SpecialSwatch[index]);
  const int32_t textLeft = item.left + CaptionLeft(index, item.Height());
  platform::TCanvasFont font = ColorPalCaptionFont();
  font.color = isEnabled() ? platform::SystemColor(platform::TSystemColor::WindowText) : InterfaceColors().grayText;
  canvas.SetFont(font);
  canvas.SetTextBackground(false, 0);
  const std::u16string caption = platform::Utf8ToUtf16(pal.SpecialCaption[index]);
  canvas.TextOut(textLeft, item.top + (item.Height() - canvas.TextExtent(caption).height) / 2, caption);
}

// For an item 20 high with a swatch this gives 1 + 18 + 7 = 26: a pixel of margin, the square and
// a gap of 7. Without a swatch the caption starts at 1.
int TColorPalComboBox::CaptionLeft(size_t special, int itemHeight) const {
  // The swatch is a square as high as the item less a pixel above and below.
  return Palette().SpecialSwatch[special] != kPaletteNoSwatch ? 1 + (itemHeight - 2) + 7 : 1;
}

int TColorPalComboBox::CaptionWidth(size_t special) const {
  // A canvas needs a bitmap even for measuring, so one pixel is enough. If it can't be made, the
  // width counts as 0.
  platform::TBitmap scratch;
  if (!scratch.SetSize(1, 1, platform::TPixelFormat::Bits32)) return 0;
  platform::TPainterCanvas canvas(scratch);
  canvas.SetFont(ColorPalCaptionFont());
  return canvas.TextExtent(platform::Utf8ToUtf16(Palette().SpecialCaption[special])).width;
}

// Asks the style how wide the edit part would be at the hinted size and adds only the shortfall.
// With a field of 60 and a caption of 50 starting at 26, 26 + 50 + 2 = 78 is needed and the hint
// grows by 18. Each visible caption is measured, so the width does not depend on the chosen
// colour.
QSize TColorPalComboBox::WithRoomForCaptions(QSize hint) const {
  const TColorPal& pal = Palette();
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.rect = QRect(QPoint(0, 0), hint);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  int needed = 0;
  for (size_t special = 0; special < pal.SpecialCaption.size(); ++special) {
    // The second special button shows only beside the first.
    const bool shown = pal.SpecialVisible[0] && (special == 0 || pal.SpecialVisible[special]);
    if (shown && !pal.SpecialCaption[special].empty())
      needed = std::max(needed, CaptionLeft(special, field.height()) + CaptionWidth(special) + 2);
  }
  if (needed > field.width()) hint.rwidth() += needed - field.width();
  return hint;
}

QSize TColorPalComboBox::sizeHint() const { return WithRoomForCaptions(TComboBox::sizeHint()); }

QSize TColorPalComboBox::minimumSizeHint() const { return WithRoomForCaptions(TComboBox::minimumSizeHint()); }
