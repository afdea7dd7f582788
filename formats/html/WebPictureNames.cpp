/*
 * Names the pictures of a web page and recognises those names again, so that a later export can
 * delete them and leave other files alone. NamePicture and IsExportedPictureName must change
 * together, or new names would be left behind.
 */
#include "formats/html/WebPictureNames.h"

#include <cstdio>
#include <system_error>

#include "platform/Utf.h"

namespace {

bool AllDigits(std::u16string_view text) {
  // Without this, "symbol.png" would count as an exported name.
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

std::u16string WebPicturesFolder(const std::filesystem::path &pagePath) {
  return pagePath.stem().u16string() + u"_files/";
}

TWebPictureNamer::TWebPictureNamer(std::filesystem::path pageFolder, std::u16string picturesFolder)
    : m_pageFolder(std::move(pageFolder)), m_picturesFolder(std::move(picturesFolder)) {}

// The counter moves on even when a name is taken: with "Img000001.png" on disk, the next ".png" is
// "Img000002.png".
std::u16string TWebPictureNamer::NamePicture(std::u16string_view extension) {
  for (;;) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.6d", m_counter++);
    std::u16string entry =
        m_picturesFolder + u"Img" + platform::Utf8ToUtf16(digits) + std::u16string(extension);
    // A page in memory has no folder whose files could be in the way.
    std::error_code error;
    if (m_pageFolder.empty() || !std::filesystem::exists(m_pageFolder / std::filesystem::path(entry), error))
      return entry;
  }
}

bool IsExportedPictureName(std::u16string_view name) {
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos || dot + 1 == name.size()) return false;
  const std::u16string_view stem = name.substr(0, dot);
  // Nine is "Img" plus six digits. Longer stems count too, because "%.6d" pads but does not cut:
  // 1000000 keeps its seven digits.
  if (stem.starts_with(u"Img")) return stem.size() >= 9 && AllDigits(stem.substr(3));
  return stem.starts_with(u"symbol") && AllDigits(stem.substr(6)) && name.substr(dot) == u".png";
}

void RemoveExportedPictures(const std::filesystem::path &folder) {
  std::error_code error;
  // symlink_status looks at the link itself, so a linked folder is not a directory here.
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) return;
  for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code statusError;
    if (!entry.is_regular_file(statusError) || entry.is_symlink(statusError)) continue;
    if (IsExportedPictureName(entry.path().filename().u16string())) std::filesystem::remove(entry.path(), statusError);
  }
  std::filesystem::remove(folder, error);  // only an empty folder goes
}
