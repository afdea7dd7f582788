// The installer's payload may arrive damaged (a cut download, a changed file): any zlib stream
// must split into entries or be refused, never read out of bounds or name a file outside the
// target.

#include <cstddef>
#include <cstdint>
#include <span>

#include "setup/AttachedFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  try {
    const TAttachedFiles payload(std::span<const uint8_t>(data, size));
    for (const TAttachedFile& entry : payload.Entries()) {
      if (entry.relativePath.is_absolute() || entry.relativePath.empty()) __builtin_trap();
      for (const auto& part : entry.relativePath) {
        if (part == ".." || part == ".") __builtin_trap();
      }
      (void)payload.Data(entry);
    }
  } catch (const EPayloadDamaged&) {
  }
  return 0;
}
