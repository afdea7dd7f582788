/*
 * Reads and builds the sixteen bytes that mark a payload at the end of a program file. The reader
 * works backwards from the file's end: the trailer, its length field, then the payload just before
 * it.
 */
#include "setup/PayloadTrailer.h"

#include <algorithm>
#include <string_view>

#include "platform/FileIo.h"

namespace {

constexpr std::string_view kMagic = "CORVPAYL";
constexpr size_t kTrailerSize = 16;

}  // namespace

std::optional<std::vector<uint8_t>> ReadAppendedPayload(const std::filesystem::path& program) {
  const platform::TInputFile file = platform::TInputFile::Open(program, platform::TFileShare::ReadWrite);
  const uint64_t fileSize = file.Size();
  if (fileSize < kTrailerSize) return std::nullopt;
  uint8_t trailer[kTrailerSize];
  if (file.ReadAt(fileSize - kTrailerSize, trailer, kTrailerSize) != kTrailerSize) return std::nullopt;
  if (!std::equal(kMagic.begin(), kMagic.end(), trailer + 8)) return std::nullopt;
  uint64_t size = 0;
  // Starts at the most significant byte: bytes 2, 1 and six zeros give 1 * 256 + 2 = 258.
  for (int i = 7; i >= 0; --i) size = size << 8 | trailer[i];
  // Tested before the allocation and the subtraction below, which would wrap for a larger size.
  if (size > fileSize - kTrailerSize) return std::nullopt;
  std::vector<uint8_t> payload(size);
  if (file.ReadAt(fileSize - kTrailerSize - size, payload.data(), size) != size) return std::nullopt;
  return payload;
}

std::vector<uint8_t> PayloadTrailer(uint64_t payloadSize) {
  std::vector<uint8_t> trailer;
  for (int i = 0; i < 8; ++i) trailer.push_back(static_cast<uint8_t>(payloadSize >> (8 * i)));
  trailer.insert(trailer.end(), kMagic.begin(), kMagic.end());
  return trailer;
}
