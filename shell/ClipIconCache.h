#pragma once
// The small file-type icons of the clip list: one per path, shared by paths of the same
// extension (icon files show themselves, so each keeps its own).

#include <cstdint>
#include <filesystem>
#include <string>
#include <deque>

#include "platform/Bitmap.h"

class TClipIconCache {
 public:
  // The icon drawn over the background colour; made on first use.
  const platform::TBitmap& Icon(const std::filesystem::path& path, uint32_t background);
  size_t Size() const { return m_entries.size(); }

 private:
  struct TEntry {
    std::string key;  // the lower-cased path
    std::string extension;
    uint32_t background = 0;
    platform::TBitmap icon;
  };
  std::deque<TEntry> m_entries;  // references to icons stay valid as it grows
};
