/*
 * Finds the newest stored icon that fits a path and background colour, and draws and stores a new
 * one only when neither the path nor its extension has a match.
 */
#include "shell/ClipIconCache.h"

#include <QString>

#include <algorithm>

#include "platform/ui/FileTypeIcon.h"

namespace {

std::string Lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

}  // namespace

const platform::TBitmap& TClipIconCache::Icon(const std::filesystem::path& path, uint32_t background) {
  const std::string key = Lower(path.string());
  const std::string extension = Lower(path.extension().string());
  const auto same = [&](const TEntry& entry) { return entry.background == background && entry.key == key; };
  if (auto it = std::find_if(m_entries.rbegin(), m_entries.rend(), same); it != m_entries.rend()) return it->icon;
  // On one background, b.txt after a.txt reuses the stored icon; b.ico after a.ico must not, so it
  // gets its own entry.
  if (extension != ".ico") {
    const auto sameType = [&](const TEntry& entry) { return entry.background == background && entry.extension == extension; };
    if (auto it = std::find_if(m_entries.rbegin(), m_entries.rend(), sameType); it != m_entries.rend()) return it->icon;
  }
  m_entries.push_back({key, extension, background, platform::ui::SmallFileTypeIconBitmap(path, background)});
  return m_entries.back().icon;
}
