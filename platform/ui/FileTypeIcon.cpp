/*
 * Finds the icon of a file's type and draws it over a solid background, as a pixmap or a canvas
 * bitmap.
 */
#include "platform/ui/FileTypeIcon.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

#include "platform/QtBitmap.h"

namespace platform::ui {

QPixmap SmallFileTypeIcon(const std::filesystem::path& path, uint32_t background) {
  // The type comes from the name alone, so a new or moved document gets its type's icon too.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdU16String(path.u16string()), QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName());
  // Fallbacks go from specific to general: the type's own theme icon, its family's, then the plain
  // file icon.
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
  const int size = QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize) : 16;
  QPixmap pixmap(size, size);
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. Filling first leaves the
  // icon's transparent parts in this colour.
  pixmap.fill(QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
  QPainter painter(&pixmap);
  icon.paint(&painter, pixmap.rect());
  return pixmap;
}

TBitmap SmallFileTypeIconBitmap(const std::filesystem::path& path, uint32_t background) {
  TBitmap bitmap;
  if (!BitmapFromImage(SmallFileTypeIcon(path, background).toImage(), bitmap)) return {};
  return bitmap;
}

}  // namespace platform::ui
