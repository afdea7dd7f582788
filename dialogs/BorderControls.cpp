/*
 * Builds the controls for picking a border's width and colour and for copying and pasting borders.
 * The width rows are drawn as pictures, label and line together, while the item itself carries the
 * width in twips. MakeBorderMenu and EnableBorderMenu are tied by the order of the menu's actions,
 * so a change to one needs the same change in the other.
 */
#include "dialogs/BorderControls.h"

#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "base/ScreenMeasures.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/InterfaceColors.h"
#include "dialogs/BordersDialogModel.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

// At least one pixel, so that the thinnest border still shows as a line.
int WidthInPixels(int32_t twips) { return std::max(1, TwipsToPixels(twips)); }

// One row of the width list: the label right-aligned against the widest label plus 5 pixels,
// then a bar as thick as the width from 15 pixels beyond that column to 10 short of the end.
QPixmap WidthRowImage(const TBorderWidthChoice& choice, int rowWidth, const QFont& font) {
  platform::TBitmap row;
  // Without a bitmap the row has no picture, but its item still carries the width.
  if (!row.SetSize(rowWidth, kBorderWidthRowHeight, platform::TPixelFormat::Bits32)) return {};
  const TInterfaceColors& colors = InterfaceColors();
  platform::TPainterCanvas canvas(row);
  canvas.FillRect({0, 0, rowWidth, kBorderWidthRowHeight}, colors.window);
  platform::TCanvasFont label;
  label.face.family = font.family().toStdU16String();
  label.face.pixelSize = QFontInfo(font).pixelSize();
  label.color = colors.text;
  canvas.SetFont(label);
  canvas.SetTextBackground(false, colors.window);
  int32_t widest = 0;
  // Each row measures all the labels, so the column comes out the same in every picture and the
  // bars line up.
  for (const TBorderWidthChoice& each : kBorderWidthChoices)
    widest = std::max(widest, canvas.TextExtent(platform::Utf8ToUtf16(each.label)).width);
  const int32_t column = widest + 5;
  const std::u16string text = platform::Utf8ToUtf16(choice.label);
  const platform::TTextExtent extent = canvas.TextExtent(text);
  // If the widest label takes 40 pixels, the column ends at 45: a label of 30 starts at 15, and in
  // a row of 130 the bar runs from 60 to 120.
  canvas.TextOut(column - extent.width, (kBorderWidthRowHeight - extent.height) / 2, text);
  const int32_t thickness = WidthInPixels(choice.twips);
  // A bar 4 pixels thick in the 28-pixel row runs from 12 to 16.
  const int32_t top = (kBorderWidthRowHeight - thickness) / 2;
  canvas.FillRect({column + 15, top, rowWidth - 10, top + thickness}, colors.text);
  // The copy has pixels of its own, so the picture does not depend on row, which is destroyed on
  // return.
  return QPixmap::fromImage(platform::BitmapImageView(row).copy());
}

}  // namespace

void FillBorderWidthBox(platform::ui::TComboBox& box, const QFont& font) {
  constexpr int kRowWidth = 130;
  box.setMaxVisibleItems(static_cast<int>(kBorderWidthChoices.size()));
  box.setIconSize(QSize(kRowWidth, kBorderWidthRowHeight));
  for (const TBorderWidthChoice& choice : kBorderWidthChoices) {
    // The text is empty because the picture already shows the label; a text would appear beside
    // it.
    box.AddItem("", choice.twips);
    box.setItemIcon(box.Count() - 1, QIcon(WidthRowImage(choice, kRowWidth, font)));
    // With no item text, a screen reader gets the label from this role.
    box.setItemData(box.Count() - 1, QString::fromUtf8(choice.label), Qt::AccessibleTextRole);
  }
}

TColorPalComboBox* MakeSpecialColorBox(QWidget* owner, const char* name, const char* specialCaption, uint32_t swatch) {
  auto* box = new TColorPalComboBox(owner);
  box->setObjectName(QString::fromUtf8(name));
  box->Palette().SpecialCaption[0] = specialCaption;
  // The button stands for kColorAuto whatever colour its swatch shows.
  box->Palette().SpecialColor[0] = kColorAuto;
  box->Palette().SpecialSwatch[0] = swatch;
  return box;
}

QMenu* MakeBorderMenu(QWidget* owner, const std::array<std::function<void()>, 4>& actions) {
  auto* menu = new QMenu(owner);
  const char* captions[] = {"Copy Border", "Copy All Borders", "Paste Border", "Paste All Borders"};
  for (size_t i = 0; i < actions.size(); ++i) {
    if (i == 2) menu->addSeparator();
    QObject::connect(menu->addAction(QString::fromUtf8(captions[i])), &QAction::triggered, menu, actions[i]);
  }
  return menu;
}

void EnableBorderMenu(QMenu& menu, const TBorderMenuState& state) {
  // The separator is an action too and takes index 2, so the paste items are 3 and 4. The menu
  // must come from MakeBorderMenu.
  const QList<QAction*> actions = menu.actions();
  actions[0]->setEnabled(state.copyBorder);
  actions[1]->setEnabled(state.copyAll);
  actions[3]->setEnabled(state.pasteBorder);
  actions[4]->setEnabled(state.pasteAll);
}
