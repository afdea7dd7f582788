#pragma once
// Byte layouts of the pictures of Word files that the reader and the writer share: the picture
// header of an inline picture, the shape anchor of a floating shape, blip store entries and
// blips, and the drawing properties both act on.

#include <cstddef>
#include <cstdint>

// The picture header (PICF).
constexpr size_t kPicfSize = 68;
constexpr size_t kPicfMappingMode = 6;
constexpr size_t kPicfExtentX = 8;
constexpr size_t kPicfExtentY = 10;
constexpr size_t kPicfGoalWidth = 28;
constexpr size_t kPicfGoalHeight = 30;
constexpr size_t kPicfScaleX = 32;
constexpr size_t kPicfScaleY = 34;

// Shape anchors (FSPA) and their table.
constexpr size_t kAnchorSize = 26;
constexpr size_t kAnchorTableEntrySize = kAnchorSize + 4;

// Blip store entries and blips: a blip's picture follows its 16-byte id (two for some
// instances) and a tag byte.
constexpr size_t kBlipStoreEntrySize = 36;
constexpr size_t kBlipIdSize = 16;
constexpr size_t kBlipPrefixSize = kBlipIdSize + 1;
constexpr uint16_t kJpegSingleId = 0x46A;
constexpr uint16_t kPngSingleId = 0x6E0;

// Drawing properties.
constexpr uint16_t kPropLockFlags = 127;
constexpr uint16_t kPropWrapPolygon = 899;
constexpr uint32_t kLockAspectRatioBit = 0x80;
// Shape ids of one drawing lie in a cluster of this many.
constexpr uint32_t kShapeIdStep = 1024;
