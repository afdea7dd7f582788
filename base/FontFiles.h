#pragma once
// The font files of the system by family and style, for embedding fonts in eBooks.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct TFontFileStyle {
  std::filesystem::path path;
  int style = 0;  // 0 regular, 1 bold, 2 italic, 3 bold italic
};

struct TFontFileNames {
  // Family names sorted without regard to case, each with its entry of files.
  std::vector<std::pair<std::u16string, int>> names;
  std::vector<TFontFileStyle> files;
};

// Every family name of the font files in the folders (collections included); a family lacking a
// style gets it from its file of the lowest style, so every family has all four. Unreadable and
// damaged files are skipped.
TFontFileNames ScanFontFiles(const std::vector<std::filesystem::path>& folders);
// The same over the system's font folders.
TFontFileNames ScanFontFiles();
