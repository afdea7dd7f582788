/*
 * Tells a picture's kind from its first bytes where they show PNG, GIF or JPEG, so a GIF named
 * "a.png" still counts as GIF, and from the extension otherwise.
 */
#include "base/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "base/Files.h"
#include "platform/PngCodec.h"

TPictureFileKind GetPictureFileKind(const std::filesystem::path& path) {
  const std::string extension = LowerCaseExtension(path);
  if (extension == ".bmp") return TPictureFileKind::Bitmap;
  if (extension == ".emf") return TPictureFileKind::EnhancedMetafile;
  if (extension == ".wmf") return TPictureFileKind::WindowsMetafile;
  if (extension == ".jpg" || extension == ".jpeg") return TPictureFileKind::Jpeg;
  if (extension == ".gif") return TPictureFileKind::Gif;
  if (extension == ".png") return TPictureFileKind::Png;
  if (extension == ".svg") return TPictureFileKind::Svg;
  return TPictureFileKind::Unknown;
}

bool IsPictureFileName(const std::filesystem::path& path) { return GetPictureFileKind(path) != TPictureFileKind::Unknown; }

TPictureFileKind DetectPictureFileKind(std::span<const uint8_t> head, const std::filesystem::path& path) {
  if (platform::HasPngSignature(head)) return TPictureFileKind::Png;
  if (head.size() >= 3 && std::memcmp(head.data(), "GIF", 3) == 0) return TPictureFileKind::Gif;
  // The tag follows a two-byte start marker, a two-byte segment marker and a two-byte length, so
  // its four bytes at 6 need a head of 10.
  if (head.size() >= 10 && (std::memcmp(head.data() + 6, "JFIF", 4) == 0 || std::memcmp(head.data() + 6, "Exif", 4) == 0))
    return TPictureFileKind::Jpeg;
  // Some JPEG files carry neither tag and go straight on with a quantization table (0xDB) or an
  // Adobe segment (0xEE).
  if (head.size() >= 4 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF && (head[3] == 0xDB || head[3] == 0xEE))
    return TPictureFileKind::Jpeg;
  return GetPictureFileKind(path);
}
