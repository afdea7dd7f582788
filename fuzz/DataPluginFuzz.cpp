// Data plug-ins (sound schemes) are downloaded files: any bytes must open or be rejected without
// a read outside the file, and every listed element must lie inside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "base/DataPlugin.h"
#include "platform/ByteOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("plugin-fuzz-" + std::to_string(::getpid()) + ".csn");
  if (size < 4) return 0;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TDataPlugin plugin;
  (void)plugin.Open(path, platform::ReadU32LE(data));
  const TDPElementList& elements = plugin.Elements();
  for (size_t i = 0; i < elements.Count(); ++i) {
    if (elements[i].dataEnd > size || elements[i].dataStart > elements[i].dataEnd) __builtin_trap();
    if (elements[i].ReadDataText().size() != elements[i].DataLength()) __builtin_trap();
  }
  return 0;
}
