/*
 * Builds a sound scheme in memory from the inside out. The size in front of an element can be
 * written only once its data is complete, so each sound's parts go into a buffer of their own,
 * which then becomes the data of the outer element.
 */
#pragma once
// Sound scheme files (".csn") written by tests: the data plug-in signature, then one "SOUND"
// element per sound holding its "EVENT" keyword and its zlib-packed "WAVE".

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct TSchemeSound {
  std::string keyword;
  std::vector<uint8_t> wave;  // unpacked
  bool withWave = true;
};

// The size, low byte first, counts the zero byte, the name length byte, the name and the data, but
// not its own four bytes. "NAME" holding "Test" gives 2 + 4 + 4 = 10, so the element takes 14
// bytes. The name length has one byte, so a name may have at most 255 characters.
inline void PutElement(std::vector<uint8_t>& out, std::string_view name, const std::vector<uint8_t>& data) {
  const auto size = static_cast<uint32_t>(2 + name.size() + data.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(size >> (8 * i)));
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), data.begin(), data.end());
}

inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> packed(size);
  // size goes in as the room available and comes back as the packed length, which the resize below
  // needs.
  compress(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()));
  packed.resize(size);
  return packed;
}

inline std::vector<uint8_t> SoundSchemeBytes(const std::vector<TSchemeSound>& sounds) {
  std::vector<uint8_t> out = {0x04, 0x4C, 0xE5, 0xAF};
  PutElement(out, "NAME", {'T', 'e', 's', 't'});
  for (const TSchemeSound& sound : sounds) {
    std::vector<uint8_t> parts;
    PutElement(parts, "EVENT", std::vector<uint8_t>(sound.keyword.begin(), sound.keyword.end()));
    if (sound.withWave) PutElement(parts, "WAVE", Deflate(sound.wave));
    PutElement(out, "SOUND", parts);
  }
  return out;
}

}  // namespace testsupport
