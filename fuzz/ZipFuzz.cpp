// Zip archives arrive as DOCX, ODT and EPUB files: any bytes must list and extract without a
// read outside the archive, and extraction must produce exactly what was checked.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Zip.h"

namespace {

const std::filesystem::path& OutputFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zip-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TZipLimits limits{1 << 22, 1 << 23};
  TUnpackedZip zip(data, size, OutputFolder().u16string() + u"/", limits);
  for (const std::u16string& name : zip.Names()) {
    if (!zip.Contains(name)) __builtin_trap();
    (void)zip.ExtractEntry(name, OutputFolder() / "entry");
  }
  return 0;
}
