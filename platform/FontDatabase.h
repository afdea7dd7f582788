#pragma once
// The system's font set: the installed families, the folders the font files live in, and fonts
// added for this run only (the fonts a portable program carries beside it).

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct TInstalledFontFamily {
  std::u16string name;
  bool symbol = false;      // the family maps its glyphs through a symbol cmap
  bool fixedPitch = false;
  bool scalable = true;     // an outline font
};

// The installed families in the font database's order; empty without a GUI application.
std::vector<TInstalledFontFamily> InstalledFontFamilies();

// The installed family the system draws a face of that name in (its substitute when the face
// itself is missing); the name itself without a GUI application.
std::u16string DrawnFontFamily(const std::u16string& name);

// The folders fontconfig reads font files from, their subfolders included.
std::vector<std::filesystem::path> SystemFontFolders();

// Adds a font file to this process's font set until RemovePrivateFontFile; -1 when the file is
// no font or there is no GUI application.
[[nodiscard]] int AddPrivateFontFile(const std::filesystem::path& path);
void RemovePrivateFontFile(int id);

}  // namespace platform
