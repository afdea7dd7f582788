#pragma once
// The quick tables the Insert Table drop-down offers: the table documents kept in the Vavi
// Dodezoz's "Tables" folder, each with a preview of its top that is made again only when the
// file list or a file's modification time changes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/Bitmap.h"

constexpr int kQuickTablePreviewWidth = 250;
constexpr int kQuickTablePreviewHeight = 100;
// Rows at the preview's bottom that fade into the window colour.
constexpr int kQuickTableFadeRows = 40;

// The folder the quick tables are read from: the one the Vavi Dodezoz and Edit Quick Tables use.
std::filesystem::path QuickTablesFolder();
// The "*.rtf", "*.doc" and "*.docx" files of the folder and its subfolders, sorted by path.
std::vector<std::filesystem::path> CollectQuickTableFiles(const std::filesystem::path& folder);
// The time of day of the file's last modification, in milliseconds; -1 when it cannot be read.
int32_t ModificationTimeOfDay(const std::filesystem::path& file);
// Program-wide: the quick table the Insert Quick Table command (5200) inserts while a drop-down
// item runs it.
std::filesystem::path& QuickTableToInsert();
// Row k from the bottom (1 to 40) keeps (k - 1) / 40 of its colour, the rest is the colour given.
void FadePreviewBottom(platform::TBitmap& preview, uint32_t color);

class TQuickTableCache {
 public:
  // Renders the top of a document file into the bitmap, on the window colour; false when the
  // file does not load.
  using TRenderer = std::function<bool(const std::filesystem::path& file, platform::TBitmap& page, uint32_t background)>;

  // Reads the folder again; the previews are made anew when the files or their times differ
  // from the cache. Without files the cache is cleared.
  void Refresh(const std::filesystem::path& folder, uint32_t windowColor, const TRenderer& render);
  void Clear();

  const std::vector<std::filesystem::path>& Files() const { return m_files; }
  const std::vector<platform::TBitmap>& Previews() const { return m_previews; }

 private:
  std::vector<std::filesystem::path> m_files;
  std::vector<int32_t> m_times;
  std::vector<platform::TBitmap> m_previews;
};
