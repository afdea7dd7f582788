/*
 * Offers colours in a drop-down list and stores each colour as its item's object, so lookups go by
 * value and not by name. A choice confirmed in the list is passed on to OnChange.
 */
#include "dialogs/ColorChoiceBox.h"

#include <QPainter>
#include <QPixmap>

#include "base/ColorPalette.h"
#include "base/Colors.h"

namespace {

constexpr int kSwatchSize = 12;

QColor ToQColor(uint32_t color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

}  // namespace

TColorChoiceBox::TColorChoiceBox(QWidget* parent, const std::string& specialCaption, uint32_t specialColor)
    : TComboBox(parent, TStyle::DropDownList) {
  AddColor(specialCaption, specialColor);
  for (const uint32_t color : PaletteColorsWithoutAutomatic()) AddColor(GetColorName(color), color);
  setMaxVisibleItems(12);
  OnConfirm = [this](TComboBox&) {
    if (OnChange) OnChange(*this);
  };
}

void TColorChoiceBox::AddColor(const std::string& name, uint32_t color) {
  QPixmap swatch(kSwatchSize, kSwatchSize);
  swatch.fill(Qt::transparent);
  // A value with anything in its top byte is not a plain RGB colour; its swatch stays transparent,
  // but the icon still takes up space and keeps the names aligned.
  if ((color & 0xFF000000u) == 0) {
    QPainter painter(&swatch);
    painter.fillRect(0, 0, kSwatchSize, kSwatchSize, ToQColor(color));
    painter.setPen(Qt::gray);
    // Qt draws an outline one pixel beyond the given size, so 11 covers pixels 0 to 11.
    painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
  }
  AddItem(name, color);
  setItemIcon(Count() - 1, QIcon(swatch));
}

uint32_t TColorChoiceBox::Color() const {
  const int index = ItemIndex();
  return index < 0 ? kPaletteNoColor : static_cast<uint32_t>(ItemObject(index));
}

void TColorChoiceBox::SetColor(uint32_t color) {
  if (color == kPaletteNoColor) {
    SetItemIndexSilently(-1);
    return;
  }
  int index = IndexOfObject(color);
  if (index < 0) {
    // A colour missing from the list is appended, which makes it the last item.
    AddColor(GetColorName(color), color);
    index = Count() - 1;
  }
  SetItemIndexSilently(index);
}

TColorChoiceBox* MakeColorChoiceBox(QWidget* parent, const std::string& specialCaption, uint32_t specialColor) {
  return new TColorChoiceBox(parent, specialCaption, specialColor);
}
