#pragma once
// A read-only view of the "data" chunk of a RIFF WAVE held in memory or in a file, with its
// "fmt " block. A source that is not RIFF WAVE, has no PCM format or no data, has no data.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/AudioBuffer.h"
#include "platform/FileIo.h"

class TWaveStream {
 public:
  // No source: no data.
  TWaveStream() = default;
  // Over bytes that must outlive the stream.
  TWaveStream(const uint8_t* bytes, size_t count);
  virtual ~TWaveStream() = default;
  TWaveStream(const TWaveStream&) = delete;
  TWaveStream& operator=(const TWaveStream&) = delete;

  bool HasData() const { return m_size > 0; }
  uint64_t Size() const { return m_size; }
  uint64_t Position() const { return m_position; }
  const platform::TWaveFormat& Format() const { return m_format; }
  // The "fmt " chunk as stored.
  const std::vector<uint8_t>& FormatBlock() const { return m_formatBlock; }

  // Reads from the data at the position, cut at its end.
  size_t Read(uint8_t* buffer, size_t count);
  // Origin 0 the beginning, 1 the position, 2 the end; the position stays within the data.
  uint64_t Seek(int64_t offset, int origin);

 protected:
  // Reads at an offset of the whole source; fewer bytes only at its end.
  virtual size_t ReadSource(uint64_t offset, uint8_t* buffer, size_t count) const;
  virtual uint64_t SourceSize() const { return m_count; }
  void ReadHeader();

 private:
  const uint8_t* m_bytes = nullptr;
  size_t m_count = 0;
  uint64_t m_offset = 0;  // of the data in the source
  uint64_t m_size = 0;
  uint64_t m_position = 0;
  platform::TWaveFormat m_format;
  std::vector<uint8_t> m_formatBlock;
};

// A wave stream over a file opened for reading, others denied writing; a file that cannot be
// opened has no data.
class TWaveFileStream final : public TWaveStream {
 public:
  explicit TWaveFileStream(const std::filesystem::path& path);

 private:
  size_t ReadSource(uint64_t offset, uint8_t* buffer, size_t count) const override;
  uint64_t SourceSize() const override { return m_fileSize; }

  platform::TInputFile m_file;
  uint64_t m_fileSize = 0;
};
