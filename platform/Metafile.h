#pragma once
// TMetafile: an enhanced metafile (EMF) or a Windows metafile (WMF, with or without the
// placeable header) kept exactly as its bytes, with what its header says about its size: the
// picture frame in 0.01 mm and the reference device it was made for.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

enum class TMetafileKind : uint8_t { Enhanced, Windows };

// The device a metafile's coordinates refer to: its size in pixels and in millimetres.
struct TMetafileDevice {
  int32_t widthPixels = 960;
  int32_t heightPixels = 960;
  int32_t widthMillimetres = 254;  // 96 pixels per inch
  int32_t heightMillimetres = 254;
};

// True when the bytes begin like an enhanced or a Windows metafile.
bool IsMetafileData(std::span<const uint8_t> bytes);

class TMetafile {
 public:
  // Keeps the bytes when their header is a valid EMF or WMF header; false (and empty) otherwise.
  [[nodiscard]] bool LoadFromBytes(std::vector<uint8_t> bytes);
  bool IsEmpty() const { return m_bytes.empty(); }
  TMetafileKind Kind() const { return m_kind; }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

  // The picture frame in 0.01 mm: the EMF header's, a placeable WMF's box, else the window the
  // WMF's records set up (its units taken as pixels at 96 per inch); empty when none is known.
  const TRect& Frame() const { return m_frame; }
  const TMetafileDevice& Device() const { return m_device; }
  // The frame in pixels of the reference device, each side at least 1.
  int32_t FramePixelWidth() const;
  int32_t FramePixelHeight() const;

  // A placeable WMF's box in its own units and the units per inch (0 without the header).
  const TRect& PlaceableBox() const { return m_placeableBox; }
  int32_t PlaceableUnitsPerInch() const { return m_unitsPerInch; }
  // Where the WMF's records start.
  size_t WindowsRecordsOffset() const { return m_recordsOffset; }

 private:
  bool ReadEnhancedHeader();
  bool ReadWindowsHeader();

  std::vector<uint8_t> m_bytes;
  TMetafileKind m_kind = TMetafileKind::Enhanced;
  TRect m_frame;
  TMetafileDevice m_device;
  TRect m_placeableBox;
  int32_t m_unitsPerInch = 0;
  size_t m_recordsOffset = 0;
};

// Record types and sizes both players and writers use.
constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrStretchDiBits = 81;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr size_t kEmfHeaderSize = 88;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kWmfHeaderSize = 18;

}  // namespace platform
