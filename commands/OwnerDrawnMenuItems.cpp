/*
 * Gives certain menu items drawn pictures and lays some of them out as grids. ArrangeLevel walks a
 * menu and its submenus, sets the icons, adds the heading band and installs the grid once the
 * cells are collected. It can run again on the same menu: icons are redrawn for the current check
 * marks, while an existing heading or grid is kept. The id ranges decide how an item is treated,
 * so command ids within a group must stay consecutive.
 */
#include "commands/OwnerDrawnMenuItems.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

#include "commands/PictureCommands.h"
#include "commands/TableCommands.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ToolbarImages.h"
#include "platform/QtBitmap.h"
#include "platform/SystemColors.h"
#include "platform/ui/GalleryPopup.h"
#include "platform/ui/MenuGrid.h"

namespace {

// The ranges include both ends: seven wrapping styles, nine positions and nine cell alignments,
// the last two filling grids of three by three.
constexpr int32_t kFirstWrapItem = kCommandWrapInline;
constexpr int32_t kLastWrapItem = kFirstWrapItem + 6;
constexpr int32_t kFirstPositionItem = kCommandPositionTopLeft;
constexpr int32_t kLastPositionItem = kFirstPositionItem + 8;
constexpr int32_t kFirstCellItem = kCommandFirstCellAlignment;
constexpr int32_t kLastCellItem = kFirstCellItem + 8;
constexpr int32_t kWrappingHeading = 150204;
// Both grids list their cells column by column, three to a column.
constexpr int kGridRows = 3;
// A cell alignment cell at 96 DPI.
constexpr int kCellItemWidth = 33;
constexpr int kCellItemHeight = 23;
// The page picture of a position item and the room around it, at 96 DPI.
constexpr int kPositionPictureSize = 24;
constexpr int kPositionCellMargin = 5;
constexpr const char* kHeadingObjectName = "WrappingStyleHeading";

const QColor kFrameGrey(0xC0, 0xC0, 0xC0);
const QColor kFrameRed(0xFF, 0x00, 0x00);

// Red is in the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor FromColorValue(uint32_t value) { return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)}; }

QPixmap CommandImage(int32_t id) {
  const platform::TBitmap image = GetCommandImageBitmap(id);
  if (image.IsEmpty()) return {};
  // The copy gives the pixmap pixels of its own, since the local bitmap is gone after the return.
  return QPixmap::fromImage(platform::BitmapImageView(image).copy());
}

// A wrapping style's picture 3 pixels in, in a grey frame, red when checked.
QPixmap WrapPicture(int32_t id, bool checked) {
  const QPixmap image = CommandImage(id);
  if (image.isNull()) return {};
  QPixmap picture(image.width() + 6, image.height() + 6);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawPixmap(3, 3, image);
  painter.setPen(checked ? kFrameRed : kFrameGrey);
  // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
  // shrinking the right and bottom edges would fall outside the picture.
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  return picture;
}

// A page of text lines with the picture at the item's place: column (id - first) / 3, row the
// remainder; the text makes room for it.
QPixmap PositionPicture(int32_t id) {
  const int size = ScaleToScreen(kPositionPictureSize);
  const int index = id - kFirstPositionItem;
  const int column = index / kGridRows;
  const int row = index % kGridRows;
  QPixmap picture(size, size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  const int margin = std::max(2, size / 8);
  const QRect text(margin, margin, size - 2 * margin, size - 2 * margin);
  const int block = text.width() / 3 + 1;
  // Multiplying before halving lets the last column and row end flush with the text area. At 96
  // DPI the size is 24, the margin 3, the text 18 wide and the block 7, so the columns start at 3,
  // 8 and 14, and the last ends at 20, the text's right edge. The sixth item has index 5, which is
  // column 1 and row 2: left 8, top 14.
  const QRect shape(text.left() + column * (text.width() - block) / 2, text.top() + row * (text.height() - block) / 2,
                    block, block);
  // The minimum of 2 keeps the step above zero, without which the loop would not end.
  const int lineStep = std::max(2, text.height() / 6);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  for (int y = text.top(); y <= text.bottom(); y += lineStep) {
    // Lines that touch the block or pass within a pixel of it are cut into a left and a right
    // piece. A piece with no room is dropped, as on the left when the block stands at the left
    // margin.
    if (y >= shape.top() - 1 && y <= shape.bottom() + 1) {
      if (shape.left() - 2 > text.left()) painter.drawLine(text.left(), y, shape.left() - 2, y);
      if (shape.right() + 2 < text.right()) painter.drawLine(shape.right() + 2, y, text.right(), y);
    } else {
      painter.drawLine(text.left(), y, text.right(), y);
    }
  }
  painter.fillRect(shape, QColor(0x1F, 0x4E, 0x9A));
  painter.setPen(QColor(0x60, 0x60, 0x60));
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  return picture;
}

// The heading band: the inactive caption's colours, bold type.
QWidget* NewWrappingHeading() {
  auto* band = new QLabel(QStringLiteral("Wrapping style"));
  band->setObjectName(kHeadingObjectName);
  band->setTextFormat(Qt::PlainText);
  QFont font = band->font();
  font.setBold(true);
  band->setFont(font);
  QPalette colors = band->palette();
  colors.setColor(QPalette::Window, FromColorValue(platform::SystemColor(platform::TSystemColor::InactiveCaption)));
  colors.setColor(QPalette::WindowText, FromColorValue(platform::SystemColor(platform::TSystemColor::InactiveCaptionText)));
  band->setPalette(colors);
  // Without this the label would not paint the Window colour set above.
  band->setAutoFillBackground(true);
  const int gap = ScaleToScreen(3);
  band->setContentsMargins(gap * 2, gap, gap * 2, gap);
  return band;
}

// Recognises the band by its object name, which keeps a second pass from adding another.
bool HasHeading(const QMenu& menu) {
  for (QAction* item : menu.actions())
    if (auto* entry = qobject_cast<QWidgetAction*>(item))
      if (entry->defaultWidget() != nullptr && entry->defaultWidget()->objectName() == kHeadingObjectName) return true;
  return false;
}

void ArrangeLevel(QMenu& menu) {
  std::vector<QAction*> grid;
  QAction* heading = nullptr;
  for (QAction* item : menu.actions()) {
    // Submenus are arranged first, each with a grid and heading of its own.
    if (QMenu* submenu = item->menu()) ArrangeLevel(*submenu);
    const int32_t id = item->data().toInt();
    if (id == kWrappingHeading && item->isSeparator()) heading = item;
    if (id >= kFirstWrapItem && id <= kLastWrapItem) {
      const QPixmap picture = WrapPicture(id, item->isChecked());
      if (!picture.isNull()) item->setIcon(QIcon(picture));
    }
    if (!IsMenuGridItem(id)) continue;
    // The icon is set on every pass because the picture may depend on the check mark.
    item->setIcon(QIcon(OwnerDrawnItemPicture(id, item->isChecked())));
    // A new column every three cells, as the bound items say with their bar breaks.
    item->setProperty(platform::ui::kGalleryColumnBreak, !grid.empty() && grid.size() % kGridRows == 0);
    // Added only after the column test above: the fourth item sees a size of 3 and starts a new
    // column, while the first sees an empty grid and does not.
    grid.push_back(item);
  }
  if (heading != nullptr && !HasHeading(menu)) {
    QWidgetAction* band = platform::ui::NewMenuWidgetAction(menu, NewWrappingHeading());
    // The band is taken out and put back directly before the separator, whose place it takes; the
    // separator is then hidden.
    menu.removeAction(band);
    menu.insertAction(heading, band);
    heading->setVisible(false);
  }
  // The first cell's id sets the size for the whole grid, so a menu level should hold only one
  // kind of cell.
  if (!grid.empty() && platform::ui::MenuGridOf(menu) == nullptr)
    platform::ui::InstallMenuGrid(menu, grid, MenuGridCellSize(grid.front()->data().toInt()));
  // A grid that was already there must be repainted to show the new icons.
  if (platform::ui::TMenuGrid* shown = platform::ui::MenuGridOf(menu)) shown->update();
}

}  // namespace

bool IsMenuGridItem(int32_t id) {
  return (id >= kFirstPositionItem && id <= kLastPositionItem) || (id >= kFirstCellItem && id <= kLastCellItem);
}

// Only the wrapping pictures show the checked state; the other two kinds look the same either way.
QPixmap OwnerDrawnItemPicture(int32_t id, bool checked) {
  if (id >= kFirstWrapItem && id <= kLastWrapItem) return WrapPicture(id, checked);
  if (id >= kFirstPositionItem && id <= kLastPositionItem) return PositionPicture(id);
  if (id >= kFirstCellItem && id <= kLastCellItem) return CommandImage(id);
  return {};
}

QSize MenuGridCellSize(int32_t id) {
  if (id >= kFirstCellItem && id <= kLastCellItem) {
    // At least the toolbar image with a little room around it.
    const int image = ToolbarIconSize() + ScaleToScreen(4);
    // At 96 DPI a 16-pixel icon needs 20, so the cell stays 33 by 23; a 32-pixel icon needs 36 and
    // makes it 36 by 36.
    return {std::max(ScaleToScreen(kCellItemWidth), image), std::max(ScaleToScreen(kCellItemHeight), image)};
  }
  // The margin counts on both sides: 24 + 2 * 5 = 34 pixels square at 96 DPI. Any id outside the
  // cell alignments gets this size.
  const int side = ScaleToScreen(kPositionPictureSize + 2 * kPositionCellMargin);
  return {side, side};
}

void ArrangeOwnerDrawnItems(QMenu& menu) { ArrangeLevel(menu); }
