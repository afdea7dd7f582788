#pragma once
// Picture files by kind: the kind of an extension, and the kind of a file's first bytes, which
// wins over a misleading extension for PNG, GIF and JPEG.

#include <cstdint>
#include <filesystem>
#include <span>

enum class TPictureFileKind : uint8_t {
  Bitmap = 0,
  EnhancedMetafile = 1,
  WindowsMetafile = 2,
  Jpeg = 3,
  Gif = 4,
  Png = 5,
  Svg = 6,
  Unknown = 255,
};

// The bytes DetectPictureFileKind looks at.
constexpr size_t kPictureSignatureLength = 24;

// .bmp, .emf, .wmf, .jpg and .jpeg, .gif, .png, .svg (any case); Unknown otherwise.
TPictureFileKind GetPictureFileKind(const std::filesystem::path& path);
bool IsPictureFileName(const std::filesystem::path& path);
// The PNG signature gives Png, "GIF" Gif, "JFIF" or "Exif" at offset 6 or the markers FF D8 FF DB
// and FF D8 FF EE give Jpeg; anything else takes the kind of the extension.
TPictureFileKind DetectPictureFileKind(std::span<const uint8_t> head, const std::filesystem::path& path);
