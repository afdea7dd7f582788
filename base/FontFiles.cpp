/*
 * Builds a table from font family names to files and styles. ScanFile appends what each font says
 * about itself, SortNames brings equal names together, and ScanFontFiles then fills the missing
 * styles of each family and sorts again. The number beside a name is an index into files, which
 * only grows, so sorting the names never breaks the link.
 */
#include "base/FontFiles.h"

#include <algorithm>
#include <system_error>

#include "base/OpenTypeTables.h"
#include "platform/FontDatabase.h"
#include "platform/LocaleServices.h"

namespace {

constexpr int kStyleCount = 4;

// Adds the family names of every font of the file with the style its head table gives.
void ScanFile(const std::filesystem::path& path, TFontFileNames& result) {
  TFileFontSource source(path);
  if (!source.IsOpen()) return;
  // A collection yields several offsets; a damaged font among them is skipped without giving up
  // the others.
  for (uint32_t offset : ReadFontOffsets(source)) {
    const auto tables = ReadTableDirectory(source, offset);
    if (!tables) continue;
    const TFontTableRecord* nameTable = FindFontTable(*tables, FontTableTag("name"));
    std::vector<uint8_t> bytes;
    if (!nameTable || !ReadFontTable(source, *nameTable, bytes)) continue;
    const std::vector<std::u16string> families = ParseFamilyNames(bytes);
    if (families.empty()) continue;
    int style = 0;
    const TFontTableRecord* headTable = FindFontTable(*tables, FontTableTag("head"));
    if (headTable && ReadFontTable(source, *headTable, bytes)) {
      // Bit 0 of macStyle is bold and bit 1 italic, so the mask leaves 0 to 3, the range that
      // indexes the style array below. Without a readable head table the font counts as regular.
      if (const auto head = ParseHeadTable(bytes)) style = head->macStyle & 3;
    }
    for (const std::u16string& family : families) {
      // The size before the push is the index of the entry added next.
      result.names.emplace_back(family, static_cast<int>(result.files.size()));
      result.files.push_back({path, style});
    }
  }
}

void SortNames(TFontFileNames& result) {
  std::stable_sort(result.names.begin(), result.names.end(),
                   [](const auto& a, const auto& b) { return platform::CompareTextNoCase(a.first, b.first) < 0; });
}

}  // namespace

TFontFileNames ScanFontFiles(const std::vector<std::filesystem::path>& folders) {
  TFontFileNames result;
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.is_regular_file(error)) ScanFile(entry.path(), result);
    }
  }
  SortNames(result);

  // Each family gets the styles it lacks from its file of the lowest style.
  const size_t scanned = result.names.size();
  // Runs only over the names found by the scan; entries appended in the loop lie beyond that
  // bound.
  for (size_t start = 0; start < scanned;) {
    size_t end = start + 1;
    while (end < scanned && platform::CompareTextNoCase(result.names[end].first, result.names[start].first) == 0) ++end;
    bool present[kStyleCount] = {};
    size_t lowest = start;
    for (size_t k = start; k < end; ++k) {
      const int style = result.files[static_cast<size_t>(result.names[k].second)].style;
      present[style] = true;
      if (style < result.files[static_cast<size_t>(result.names[lowest].second)].style) lowest = k;
    }
    // Copies, because the appends below may reallocate both vectors.
    const std::u16string family = result.names[lowest].first;
    const std::filesystem::path path = result.files[static_cast<size_t>(result.names[lowest].second)].path;
    // A family with styles 0 and 2 gets 1 and 3 from its file of style 0.
    for (int style = 0; style < kStyleCount; ++style) {
      if (present[style]) continue;
      result.names.emplace_back(family, static_cast<int>(result.files.size()));
      result.files.push_back({path, style});
    }
    start = end;
  }
  SortNames(result);
  return result;
}

TFontFileNames ScanFontFiles() { return ScanFontFiles(platform::SystemFontFolders()); }
