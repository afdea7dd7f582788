#pragma once
// The desktop's small icon for a file's type, found by the file's name (the file need not exist).

#include <QPixmap>
#include <cstdint>
#include <filesystem>

#include "platform/Bitmap.h"

namespace platform::ui {

// The small icon of files of the path's type, drawn over the background colour (0x00BBGGRR) into
// a fully opaque square of the desktop's small icon size.
QPixmap SmallFileTypeIcon(const std::filesystem::path& path, uint32_t background);
// The same as a bitmap for the canvas; empty when it cannot be made.
TBitmap SmallFileTypeIconBitmap(const std::filesystem::path& path, uint32_t background);

}  // namespace platform::ui
