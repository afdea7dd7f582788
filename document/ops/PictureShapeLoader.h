#pragma once
// Pictures from files as shapes: the kind from the extension or, when asked, from the file's
// signature; the picture loaded by its kind, else by every other raster and metafile kind in
// turn; bitmaps and GIFs kept as PNG copies, other kinds backed by the file (or its copy).

#include <cstdint>
#include <filesystem>

class TDoc;
class TShape;

// Picture kinds as callers name them; 7 and 8 ask for detection by signature.
constexpr uint8_t kDetectPictureKind = 7;

// Flags of LoadPictureShape.
enum TPictureLoadFlag : uint32_t {
  plNoErrorMessage = 0x01,
  plKeepAsFiles = 0x02,     // a PNG is not decoded (its size comes from its header), a JPEG not kept decoded
  plNoLockAspect = 0x04,
  plUseFileAsIs = 0x08,     // back the picture by the file itself
};

// A new shape of the document (in its shape list and z-order), or null with the error
// "Error opening picture "%s"." unless plNoErrorMessage.
TShape* LoadPictureShape(TDoc& doc, std::filesystem::path path, uint8_t kind, uint32_t flags);
