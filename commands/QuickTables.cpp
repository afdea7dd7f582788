/*
 * Finds the quick table documents in a folder tree and keeps a small preview of each. Refresh
 * lists the files, reads their times and compares both lists with the cached ones; only a
 * difference leads to new rendering through the caller's renderer. The three cached lists run in
 * parallel, so one index means the same file in each.
 */
#include "commands/QuickTables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "formats/SavingCommands.h"

namespace fs = std::filesystem;

namespace {

// The rendering's top is copied this far down into the preview.
constexpr int kPreviewTopMargin = 6;

bool IsTableDocument(const fs::path& file) {
  static constexpr std::array<std::string_view, 3> kExtensions = {".rtf", ".doc", ".docx"};
  std::string extension = file.extension().string();
  // Lower case first, so that an extension written ".RTF" is accepted too.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// Weighted mean of one 8-bit channel, rounded down and put back in its place: 200 mixed with 255,
// keeping 10 of 40, gives 9650 / 40 = 241.
uint32_t MixChannel(uint32_t own, uint32_t other, int keep, int of, int shift) {
  const uint32_t a = (own >> shift) & 0xFF;
  const uint32_t b = (other >> shift) & 0xFF;
  return ((a * static_cast<uint32_t>(keep) + b * static_cast<uint32_t>(of - keep)) / static_cast<uint32_t>(of)) << shift;
}

platform::TBitmap MakePreview(const fs::path& file, uint32_t windowColor, const TQuickTableCache::TRenderer& render) {
  platform::TBitmap preview;
  if (!preview.SetSize(kQuickTablePreviewWidth, kQuickTablePreviewHeight, platform::TPixelFormat::Bits32)) return preview;
  preview.Fill(windowColor);
  platform::TBitmap page;
  // Without a renderer, or when the file does not load, the preview stays a plain area of the
  // window colour.
  if (render && render(file, page, windowColor)) {
    const int width = std::min(page.Width(), kQuickTablePreviewWidth);
    // At most 94 rows, 100 less the margin of 6, so the shifted copy stays inside the bitmap.
    const int height = std::min(page.Height(), kQuickTablePreviewHeight - kPreviewTopMargin);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) preview.SetPixelColor(x, y + kPreviewTopMargin, page.PixelColor(x, y));
  }
  FadePreviewBottom(preview, windowColor);
  return preview;
}

}  // namespace

fs::path& QuickTableToInsert() {
  static fs::path file;
  return file;
}

fs::path QuickTablesFolder() { return SavingOptions().clipLibraryFolder / "Tables"; }

std::vector<fs::path> CollectQuickTableFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error)) return files;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && IsTableDocument(it->path())) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting lets Refresh compare two listings position by
  // position.
  std::sort(files.begin(), files.end());
  return files;
}

int32_t ModificationTimeOfDay(const fs::path& file) {
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(file, error);
  if (error) return -1;
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(system));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return -1;
  // The calendar fields hold whole seconds, so the milliseconds come from the original time:
  // 01:02:03.004 gives 3723004.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count() % 1000;
  return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000 + static_cast<int32_t>(millis);
}

void FadePreviewBottom(platform::TBitmap& preview, uint32_t color) {
  const int rows = std::min(kQuickTableFadeRows, preview.Height());
  // The bottom row, k = 1, takes the given colour entirely, while row 40 keeps 39/40 of its own.
  for (int k = 1; k <= rows; ++k) {
    const int y = preview.Height() - k;
    for (int x = 0; x < preview.Width(); ++x) {
      const uint32_t own = preview.PixelColor(x, y);
      preview.SetPixelColor(x, y, MixChannel(own, color, k - 1, kQuickTableFadeRows, 0) |
                                      MixChannel(own, color, k - 1, kQuickTableFadeRows, 8) |
                                      MixChannel(own, color, k - 1, kQuickTableFadeRows, 16));
    }
  }
}

void TQuickTableCache::Refresh(const fs::path& folder, uint32_t windowColor, const TRenderer& render) {
  std::vector<fs::path> files = CollectQuickTableFiles(folder);
  if (files.empty()) {
    Clear();
    return;
  }
  std::vector<int32_t> times;
  times.reserve(files.size());
  // A time that cannot be read enters as -1 and is compared like the others.
  for (const fs::path& file : files) times.push_back(ModificationTimeOfDay(file));
  if (files == m_files && times == m_times) return;
  m_files = std::move(files);
  m_times = std::move(times);
  m_previews.clear();
  for (const fs::path& file : m_files) m_previews.push_back(MakePreview(file, windowColor, render));
}

void TQuickTableCache::Clear() {
  m_files.clear();
  m_times.clear();
  m_previews.clear();
}
