/*
 * Recognises EMF and WMF data by its header and works out the picture's size from it.
 * LoadFromBytes takes the bytes over, chooses the enhanced or the Windows reader by the first four
 * bytes, and empties the object again if that reader fails. The readers leave a frame in 0.01 mm,
 * which the FramePixel methods turn into pixels of the reference device.
 */
#include "platform/Metafile.h"

#include <algorithm>
#include <cmath>

#include "platform/ByteOrder.h"

namespace platform {

namespace {

constexpr uint16_t kWmfSetWindowExt = 0x020C;

// value x numerator / denominator rounded, held within 32 bits whatever a damaged header says.
int32_t Scaled(int64_t value, int64_t numerator, int64_t denominator) {
  if (denominator == 0) return 0;
  const double result = std::round(static_cast<double>(value) * static_cast<double>(numerator) / static_cast<double>(denominator));
  // The clamp comes before the cast because converting a double outside the int32_t range is
  // undefined.
  return static_cast<int32_t>(std::clamp(result, -2147483647.0, 2147483647.0));
}

// Subtracts in 64 bits, since two 32-bit edges can lie further apart than 32 bits hold.
int64_t Extent(int32_t from, int32_t to) { return int64_t{to} - from; }

bool IsWindowsHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kWmfHeaderSize) return false;
  const uint16_t type = ReadU16LE(bytes.data());
  const uint16_t headerWords = ReadU16LE(bytes.data() + 2);
  const uint16_t version = ReadU16LE(bytes.data() + 4);
  return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

}  // namespace

bool IsMetafileData(std::span<const uint8_t> bytes) {
  if (bytes.size() >= kEmfHeaderSize && ReadU32LE(bytes.data()) == kEmrHeader && ReadU32LE(bytes.data() + 40) == kEmfSignature)
    return true;
  if (bytes.size() >= kPlaceableHeaderSize && ReadU32LE(bytes.data()) == kPlaceableKey)
    return IsWindowsHeader(bytes.subspan(kPlaceableHeaderSize));
  return IsWindowsHeader(bytes);
}

bool TMetafile::LoadFromBytes(std::vector<uint8_t> bytes) {
  *this = TMetafile();
  m_bytes = std::move(bytes);
  // A plain WMF cannot pass for an EMF here: its type 1 and header size 9 read as 0x00090001, not
  // 1.
  const bool valid = m_bytes.size() >= 4 && ReadU32LE(m_bytes.data()) == kEmrHeader ? ReadEnhancedHeader() : ReadWindowsHeader();
  if (!valid) *this = TMetafile();
  return valid;
}

bool TMetafile::ReadEnhancedHeader() {
  const uint8_t* p = m_bytes.data();
  if (m_bytes.size() < kEmfHeaderSize || ReadU32LE(p + 40) != kEmfSignature) return false;
  const uint32_t headerSize = ReadU32LE(p + 4);
  if (headerSize < kEmfHeaderSize || headerSize > m_bytes.size()) return false;
  m_kind = TMetafileKind::Enhanced;
  m_frame = {ReadI32LE(p + 24), ReadI32LE(p + 28), ReadI32LE(p + 32), ReadI32LE(p + 36)};
  const TMetafileDevice device{ReadI32LE(p + 72), ReadI32LE(p + 76), ReadI32LE(p + 80), ReadI32LE(p + 84)};
  // A header without a usable reference device is taken as made at 96 pixels per inch.
  if (device.widthPixels > 0 && device.heightPixels > 0 && device.widthMillimetres > 0 && device.heightMillimetres > 0)
    m_device = device;
  return true;
}

bool TMetafile::ReadWindowsHeader() {
  std::span<const uint8_t> bytes(m_bytes);
  size_t offset = 0;
  if (bytes.size() >= kPlaceableHeaderSize && ReadU32LE(bytes.data()) == kPlaceableKey) {
    const uint8_t* p = bytes.data();
    m_placeableBox = {ReadI16LE(p + 6), ReadI16LE(p + 8), ReadI16LE(p + 10), ReadI16LE(p + 12)};
    m_unitsPerInch = ReadU16LE(p + 14);
    offset = kPlaceableHeaderSize;
  }
  if (!IsWindowsHeader(bytes.subspan(offset))) return false;
  m_kind = TMetafileKind::Windows;
  m_recordsOffset = offset + kWmfHeaderSize;
  if (m_unitsPerInch > 0) {
    // A box 1000 units wide at 1000 units per inch gives 2540, which is 25.4 mm.
    m_frame = {0, 0, Scaled(Extent(m_placeableBox.left, m_placeableBox.right), 2540, m_unitsPerInch),
             Scaled(Extent(m_placeableBox.top, m_placeableBox.bottom), 2540, m_unitsPerInch)};
    return true;
  }
  // Without the placeable header the window the records set up gives the size.
  for (size_t at = m_recordsOffset; at + 6 <= bytes.size();) {
    const uint64_t size = uint64_t{ReadU32LE(bytes.data() + at)} * 2;
    const uint16_t function = ReadU16LE(bytes.data() + at + 4);
    // A record under 6 bytes would not move the loop on properly, and one longer than the rest
    // would lead it out of the data.
    if (size < 6 || size > bytes.size() - at || function == 0) break;
    if (function == kWmfSetWindowExt && size >= 10) {
      // Height is stored before width; a width of -96 gives 2540 just as 96 does.
      const int16_t height = ReadI16LE(bytes.data() + at + 6);
      const int16_t width = ReadI16LE(bytes.data() + at + 8);
      m_frame = {0, 0, Scaled(width < 0 ? -width : width, 2540, 96), Scaled(height < 0 ? -height : height, 2540, 96)};
      break;
    }
    at += size;
  }
  return true;
}

int32_t TMetafile::FramePixelWidth() const {
  // Hundredths of a millimetre need the factor 100: 2540 at 960 pixels over 254 mm is 2540 x 960 /
  // 25400 = 96 pixels.
  const int32_t pixels = Scaled(Extent(m_frame.left, m_frame.right), m_device.widthPixels, int64_t{m_device.widthMillimetres} * 100);
  // An empty or reversed frame counts as one pixel, so a caller can divide by the result.
  return pixels < 1 ? 1 : pixels;
}

int32_t TMetafile::FramePixelHeight() const {
  const int32_t pixels = Scaled(Extent(m_frame.top, m_frame.bottom), m_device.heightPixels, int64_t{m_device.heightMillimetres} * 100);
  return pixels < 1 ? 1 : pixels;
}

}  // namespace platform
