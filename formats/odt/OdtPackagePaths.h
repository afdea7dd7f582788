#pragma once
// Pictures an ODT package names by "xlink:href": only entries of the package itself are read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TDocLoadContext;
class TShape;

// The package entry an href names ("Pictures/a.png", "./Pictures/a.png"); none for an href that
// is empty, absolute, carries a scheme or drive, or climbs out with "..".
std::optional<std::u16string> OdfPackageEntryName(std::u16string_view href);
// The scale in percent that shows a picture of the natural size at the frame size, 1 to 1000;
// 100 for a picture without a natural size.
int32_t OdtPictureScale(int32_t frameSize, int32_t naturalSize);
// The entry extracted into a temporary file of its extension and loaded as a picture shape of
// the document, without messages; null when it is not in the package or no picture.
TShape* LoadOdtPackagePicture(std::u16string_view entryName, TDocLoadContext& context);
