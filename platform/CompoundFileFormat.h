#pragma once
// The fixed numbers of the compound-file format that its reader and writer share.

#include <cstddef>
#include <cstdint>

namespace platform::compound {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;
// Sector numbers with a meaning of their own, in the sector tables.
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
// No sibling or child in the directory.
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
// Sector-table sectors listed in the header; the rest are listed in extension sectors.
constexpr size_t kHeaderDifatCount = 109;
constexpr size_t kEntrySize = 128;
// Streams shorter than this live in the mini stream.
constexpr uint32_t kMiniStreamCutoff = 4096;

constexpr uint64_t SectorsFor(uint64_t bytes, uint32_t sectorSize) { return (bytes + sectorSize - 1) / sectorSize; }

}  // namespace platform::compound
