/*
 * Finds and loads the pictures that an ODT document refers to inside its own package. An href is
 * first reduced to a plain entry name; the entry is then extracted to a temporary file, from which
 * the picture shape is loaded.
 */
#include "formats/odt/OdtPackagePaths.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/TempFiles.h"
#include "base/Zip.h"
#include "document/model/Shape.h"
#include "document/ops/PictureShapeLoader.h"
#include "formats/ReaderFrame.h"
#include "platform/Utf.h"

std::optional<std::u16string> OdfPackageEntryName(std::u16string_view href) {
  if (href.empty() || href.front() == u'/' || href.front() == u'\\') return std::nullopt;
  // A colon marks a scheme or a drive letter, so any href with one is refused.
  if (href.find(u':') != std::u16string_view::npos) return std::nullopt;
  std::vector<std::u16string> segments;
  std::u16string segment;
  // Empty and "." segments are dropped, so "./Pictures//a.png" becomes "Pictures/a.png".
  // Backslashes split as well, which lets the check below see a ".." written between them.
  auto endSegment = [&]() {
    if (!segment.empty() && segment != u".") segments.push_back(segment);
    segment.clear();
  };
  for (char16_t c : href) {
    if (c == u'/' || c == u'\\') {
      endSegment();
      continue;
    }
    segment += c;
  }
  endSegment();
  std::u16string name;
  for (const std::u16string& part : segments) {
    if (part == u"..") return std::nullopt;
    if (!name.empty()) name += u'/';
    name += part;
  }
  if (name.empty()) return std::nullopt;
  return name;
}

int32_t OdtPictureScale(int32_t frameSize, int32_t naturalSize) {
  constexpr int32_t kMinScale = 1;
  constexpr int32_t kMaxScale = 1000;
  if (naturalSize <= 0) return 100;
  // Widened to 64 bits before multiplying; a frame of 720 for a natural size of 1440 gives 50.
  const int64_t scale = static_cast<int64_t>(frameSize) * 100 / naturalSize;
  return static_cast<int32_t>(std::clamp<int64_t>(scale, kMinScale, kMaxScale));
}

TShape* LoadOdtPackagePicture(std::u16string_view entryName, TDocLoadContext& context) {
  if (!context.Package) return nullptr;
  const std::string extension = platform::Utf16ToUtf8(std::filesystem::path(entryName).extension().u16string());
  const std::filesystem::path file = MakeTempFileName(extension);
  if (file.empty()) return nullptr;
  // The two parts are joined as text without a separator, so a folder that is not empty has to end
  // in one.
  const std::u16string listed = context.PackageFolder.u16string() + std::u16string(entryName);
  if (context.Package->ExtractEntry(listed, file) != TZipExtractResult::Extracted) {
    // A failed extraction may leave a file behind; failing to remove it does not matter to the
    // caller.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return nullptr;
  }
  return LoadPictureShape(context.Doc, file, kDetectPictureKind, plNoErrorMessage | plKeepAsFiles | plUseFileAsIs);
}
