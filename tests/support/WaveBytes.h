#pragma once
// RIFF WAVE files made in tests: PCM of a given shape with recognisable sample bytes, and the
// pieces to build damaged ones.

#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

struct TWaveShape {
  uint16_t channels = 1;
  uint16_t bitsPerSample = 16;
  uint32_t samplesPerSecond = 44100;
  uint32_t dataBytes = 0;
  // An odd-sized "LIST" chunk (with its pad byte) before "data".
  bool listChunk = false;
};

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutChunk(std::vector<uint8_t>& out, std::string_view tag, const std::vector<uint8_t>& body, bool pad = true) {
  out.insert(out.end(), tag.begin(), tag.end());
  PutLe(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  if (pad && body.size() % 2 == 1) out.push_back(0);
}

// The "fmt " body of PCM in the shape (or with the fields given).
inline std::vector<uint8_t> PcmFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t average, uint16_t align,
                                      uint16_t bits) {
  std::vector<uint8_t> body;
  PutLe(body, tag, 2);
  PutLe(body, channels, 2);
  PutLe(body, rate, 4);
  PutLe(body, average, 4);
  PutLe(body, align, 2);
  PutLe(body, bits, 2);
  return body;
}

inline std::vector<uint8_t> PcmFormat(const TWaveShape& shape) {
  const auto align = static_cast<uint16_t>(shape.channels * shape.bitsPerSample / 8);
  return PcmFormat(1, shape.channels, shape.samplesPerSecond, shape.samplesPerSecond * align, align, shape.bitsPerSample);
}

// Sample bytes that are never all silence and differ from their neighbours.
inline std::vector<uint8_t> SampleBytes(uint32_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(1 + (i * 7) % 250);
  return bytes;
}

inline std::vector<uint8_t> RiffWave(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> body;
  body.insert(body.end(), {'W', 'A', 'V', 'E'});
  for (const auto& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  PutLe(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline std::vector<uint8_t> Chunk(std::string_view tag, const std::vector<uint8_t>& body, bool pad = true) {
  std::vector<uint8_t> out;
  PutChunk(out, tag, body, pad);
  return out;
}

inline std::vector<uint8_t> WaveBytes(const TWaveShape& shape) {
  std::vector<std::vector<uint8_t>> chunks = {Chunk("fmt ", PcmFormat(shape))};
  if (shape.listChunk) chunks.push_back(Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}));
  chunks.push_back(Chunk("data", SampleBytes(shape.dataBytes)));
  return RiffWave(chunks);
}

}  // namespace testsupport
