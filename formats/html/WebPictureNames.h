#pragma once
// The file names a web-page export gives its pictures ("Img" and six digits)
// and symbol glyphs ("symbol" and a
// number, ".png"), and the removal of an earlier export's pictures from the
// page's "_files" folder.

#include <cstdint>
#include <filesystem>
#include <string>

// "%s_files/" of the page's file name without its extension; the pictures
// folder when pictures go into a separate folder.
std::u16string WebPicturesFolder(const std::filesystem::path &pagePath);

class TWebPictureNamer {
 public:
  // picturesFolder is relative to pageFolder and ends with "/" (or is empty).
  TWebPictureNamer(std::filesystem::path pageFolder, std::u16string picturesFolder);

  // The next free entry (pictures folder and name) with the extension (".png",
  // ".jpg", ...); numbers whose file exists already are passed over.
  std::u16string NamePicture(std::u16string_view extension);

 private:
  std::filesystem::path m_pageFolder;
  std::u16string m_picturesFolder;
  int32_t m_counter = 1;
};

// True for the names an export writes: "Img", at least six digits and an
// extension, or "symbol", digits and ".png".
bool IsExportedPictureName(std::u16string_view fileName);
// Deletes the exported pictures of the folder and, when nothing else is left,
// the folder; everything else stays. A folder that is a symbolic link is not
// followed.
void RemoveExportedPictures(const std::filesystem::path &folder);
