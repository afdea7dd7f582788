#pragma once
// Pictures of the selection saved as picture files: the first one asked for with the picture
// dialog, the others numbered on from the name the user chose (Photo07.png, Photo08.png, ...).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SaveFileDialog.h"

class TDoc;
class TDocGraphic;

// The picture files by the picture dialog's filter index minus one.
enum class TPictureFileType : uint8_t { Bmp = 0, Emf = 1, Wmf = 2, Jpeg = 3, Gif = 4, Png = 5, Svg = 6 };

// The picture dialog's file types in the order of TPictureFileType; SVG only when asked for.
std::vector<platform::TSaveFileType> PictureFileTypes(bool withSvg);

// What the picture dialog remembers between pictures and commands.
struct TPictureNaming {
  uint32_t counter = 0;  // the number of the last name made
  int digits = 1;        // its width, padded with leading zeros
  std::u16string prefix = u"Picture";  // the name before the number
  std::filesystem::path folder;        // where the last picture went
  TPictureFileType type = TPictureFileType::Png;
};
TPictureNaming& PictureNaming();

// Saves the selected pictures: the first with the dialog, the others beside it without asking.
// The number of pictures saved.
int32_t SavePictures(TDoc& doc);
// Saves one picture under the next name, with the dialog when asked; false when the user
// cancelled or it could not be written. allSvg offers SVG (every picture being saved is one).
bool SavePicture(TDoc& doc, TDocGraphic& picture, bool ask, bool allSvg);
// Writes the picture as a file of the type; the file is replaced only once the new one is
// complete. False, after "Error writing file", when it cannot be converted or written.
bool SavePictureAs(TDocGraphic& picture, const std::filesystem::path& path, TPictureFileType type);
// The first "Clip 1.ext", "Clip 2.ext", ... in the folder that does not exist.
std::filesystem::path MakeFreeClipName(const std::filesystem::path& folder, const std::string& extension);
