#pragma once
// The program's PNG and JPEG resources as pictures the windows show.

#include <QPixmap>
#include <QSize>
#include <string_view>

namespace platform::ui {

// The resource of that type ("PNG" or "JPEG") and name; a null picture when it is missing or
// does not decode.
QPixmap ResourcePicture(std::string_view type, std::string_view name);
// The resource scaled to fit the box, keeping its proportions.
QPixmap ResourcePictureFitting(std::string_view type, std::string_view name, QSize box);

}  // namespace platform::ui
