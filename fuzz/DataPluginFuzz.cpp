// Data plug-ins (sound schemes) are downloaded files: any bytes must open or be rejected without
// a read outside the file, and every listed element must lie inside it.

#include <cstddef>
#include <cstdint>

#include "base/DataPlugin.h"
#include "fuzz/FuzzInputFile.h"
#include "platform/ByteOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::filesystem::path path = WriteFuzzInputFile("plugin-fuzz.csn", data, size);
  TDataPlugin plugin;
  (void)plugin.Open(path, platform::ReadU32LE(data));
  const TDPElementList& elements = plugin.Elements();
  for (size_t i = 0; i < elements.Count(); ++i) {
    if (elements[i].dataEnd > size || elements[i].dataStart > elements[i].dataEnd) __builtin_trap();
    if (elements[i].ReadDataText().size() != elements[i].DataLength()) __builtin_trap();
  }
  return 0;
}
