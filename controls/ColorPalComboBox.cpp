#include "controls/ColorPalComboBox.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "controls/ColorPal.h"
#include "controls/ColorPalForm.h"
#include "platform/SystemColors.h"

namespace {

QColor QColorOf(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

void FramedSwatch(QPainter& painter, const QRect& area, uint32_t fill) {
  painter.fillRect(area, QColorOf(platform::SystemColor(platform::TSystemColor::ButtonShadow)));
  painter.fillRect(area.adjusted(1, 1, -1, -1), QColorOf(fill));
}

}  // namespace

TColorPalComboBox::TColorPalComboBox(QWidget* owner)
    : TComboBox(owner, TStyle::DropDownList), m_popup(new TColorPalForm(this, owner)) {
  Palette().OwnerCombo = this;
  Palette().OnSelect = [this] { PaletteSelect(); };
}

// The pop-up is a child window: it goes with the box.
TColorPalComboBox::~TColorPalComboBox() = default;

TColorPal& TColorPalComboBox::Palette() const { return m_popup->Palette(); }

uint32_t TColorPalComboBox::Color() const { return Palette().SelColor; }

void TColorPalComboBox::SetColor(uint32_t color) {
  if (Palette().SelColor == color) return;
  Palette().SelColor = color;
  update();
}

void TColorPalComboBox::showPopup() {
  if (OnDropDown) OnDropDown(*this);
  Palette().BuildButtons();
  const QPoint corner = mapToGlobal(rect().bottomLeft() + QPoint(0, 1));
  m_popup->Popup({corner.x(), corner.y()}, height());
  update();
}

void TColorPalComboBox::hidePopup() {
  m_popup->hide();
  update();
}

void TColorPalComboBox::PaletteSelect() {
  m_popup->hide();
  update();
  if (OnChange) OnChange();
}

void TColorPalComboBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  QRect item = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.fillRect(item, palette().color(isEnabled() ? QPalette::Base : QPalette::Window));
  const TColorPal& pal = Palette();
  const uint32_t color = pal.SelColor;
  int special = -1;
  if (pal.SpecialVisible[0] && color == pal.SpecialColor[0]) special = 0;
  else if (pal.SpecialVisible[0] && pal.SpecialVisible[1] && color == pal.SpecialColor[1]) special = 1;
  if (hasFocus() || m_popup->isVisible()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = item;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
  if (color == kPaletteNoColor && special < 0) return;
  if (special < 0) {
    if (color != kPaletteNoSwatch) FramedSwatch(painter, item.adjusted(1, 1, -2, -1), color);
    return;
  }
  const size_t index = static_cast<size_t>(special);
  const int side = item.height() - 2;
  int textLeft = item.left() + 1;
  if (pal.SpecialSwatch[index] != kPaletteNoSwatch) {
    FramedSwatch(painter, QRect(item.left() + 1, item.top() + 1, side, side), pal.SpecialSwatch[index]);
    textLeft += side + 7;
  }
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(QRect(textLeft, item.top(), item.right() - textLeft, item.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(pal.SpecialCaption[index]));
}
