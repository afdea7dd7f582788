/*
 * Walks the chunks of a RIFF WAVE source, keeps the format block and remembers where the sample
 * data lies. Parsing and reading go through the virtual ReadSource and SourceSize, so the same
 * code serves memory and files. The size stays 0 until the whole header is accepted, which is how
 * a refused source reports no data. Positions count from the start of the data, not of the source.
 */
#include "shell/WaveStream.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kPcmFormatSize = 16;
// A format block longer than any real one is not kept whole.
constexpr uint32_t kLongestFormatBlock = 1024;

bool TagIs(const uint8_t* bytes, std::string_view tag) { return std::memcmp(bytes, tag.data(), 4) == 0; }

// Little-endian: bytes 0x44 0xAC give 0xAC44. The caller makes sure both bytes exist.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }
uint32_t DWord(const std::vector<uint8_t>& bytes, size_t at) { return Word(bytes, at) | (static_cast<uint32_t>(Word(bytes, at + 2)) << 16); }

}  // namespace

TWaveStream::TWaveStream(const uint8_t* bytes, size_t count) : m_bytes(bytes), m_count(bytes ? count : 0) { ReadHeader(); }

size_t TWaveStream::ReadSource(uint64_t offset, uint8_t* buffer, size_t count) const {
  // Tested before the subtraction below, which would otherwise wrap. With 10 bytes, a request for
  // 5 at offset 8 yields 2.
  if (offset >= m_count) return 0;
  const size_t n = std::min<uint64_t>(count, m_count - offset);
  std::memcpy(buffer, m_bytes + offset, n);
  return n;
}

void TWaveStream::ReadHeader() {
  m_size = 0;
  uint8_t riff[kRiffHeaderSize] = {};
  if (ReadSource(0, riff, kRiffHeaderSize) != kRiffHeaderSize || !TagIs(riff, "RIFF") || !TagIs(riff + 8, "WAVE"))
    return;
  const uint64_t sourceSize = SourceSize();
  uint64_t at = kRiffHeaderSize;
  bool hasData = false;
  uint64_t dataSize = 0;
  for (;;) {
    uint8_t header[kChunkHeaderSize] = {};
    // The walk ends when a full chunk header can no longer be read, so chunks are found in any
    // order.
    if (ReadSource(at, header, kChunkHeaderSize) != kChunkHeaderSize) break;
    const uint32_t size = header[4] | (header[5] << 8) | (header[6] << 16) | (static_cast<uint32_t>(header[7]) << 24);
    const uint64_t body = at + kChunkHeaderSize;
    if (TagIs(header, "fmt ")) {
      m_formatBlock.assign(std::min(size, kLongestFormatBlock), 0);
      // Shrunk to the bytes really read, so a truncated block fails the length test below instead
      // of passing with zero padding.
      m_formatBlock.resize(ReadSource(body, m_formatBlock.data(), m_formatBlock.size()));
    } else if (TagIs(header, "data")) {
      // The declared size is cut to what the source holds.
      hasData = true;
      m_offset = body;
      // With 1000 declared bytes but 600 left after the header, the size becomes 600.
      dataSize = std::min<uint64_t>(size, sourceSize > body ? sourceSize - body : 0);
    }
    // Chunks are word-aligned: an odd size is followed by a pad byte.
    at = body + size + (size & 1u);
  }
  if (!hasData || m_formatBlock.size() < kPcmFormatSize) return;
  m_format.formatTag = Word(m_formatBlock, 0);
  m_format.channels = Word(m_formatBlock, 2);
  m_format.samplesPerSecond = DWord(m_formatBlock, 4);
  m_format.averageBytesPerSecond = DWord(m_formatBlock, 8);
  m_format.blockAlign = Word(m_formatBlock, 12);
  m_format.bitsPerSample = Word(m_formatBlock, 14);
  // Only PCM with a frame size and a byte rate can be played; anything else has no data.
  if (m_format.formatTag != platform::kWaveFormatPcm || m_format.blockAlign == 0 || m_format.averageBytesPerSecond == 0)
    return;
  m_size = dataSize;
}

size_t TWaveStream::Read(uint8_t* buffer, size_t count) {
  // Reading and seeking keep the position at or below the size, so the subtraction cannot wrap.
  const size_t n = std::min<uint64_t>(count, m_size - m_position);
  const size_t read = n > 0 ? ReadSource(m_offset + m_position, buffer, n) : 0;
  m_position += read;
  return read;
}

// With size 100 and position 40, origin 1 and offset 80 stop at 100, and offset -50 stops at 0. An
// origin other than 1 or 2 counts from the beginning.
uint64_t TWaveStream::Seek(int64_t offset, int origin) {
  const int64_t base = origin == 1 ? static_cast<int64_t>(m_position) : origin == 2 ? static_cast<int64_t>(m_size) : 0;
  const auto size = static_cast<int64_t>(m_size);
  // Compared before adding, so no offset can overflow.
  if (offset >= 0) m_position = static_cast<uint64_t>(offset > size - base ? size : base + offset);
  else m_position = static_cast<uint64_t>(offset < -base ? 0 : base + offset);
  return m_position;
}

TWaveFileStream::TWaveFileStream(const std::filesystem::path& path) {
  try {
    m_file = platform::TInputFile::Open(path, platform::TFileShare::DenyWrite);
    m_fileSize = m_file.Size();
  } catch (const platform::EFileError&) {
    return;
  }
  // Called here and not by the base constructor, where virtual calls would not yet reach this
  // class's overrides.
  ReadHeader();
}

size_t TWaveFileStream::ReadSource(uint64_t offset, uint8_t* buffer, size_t count) const {
  // A size of 0 also stands for a file that failed to open, which must not be read. Read errors
  // count as no bytes.
  if (m_fileSize == 0) return 0;
  try {
    return m_file.ReadAt(offset, buffer, count);
  } catch (const platform::EFileError&) {
    return 0;
  }
}
