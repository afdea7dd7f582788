// The registry files are text files that anyone may edit: any bytes must load as a hive, and a
// hive once written must load and write again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzInputFile.h"
#include "platform/RegistryFile.h"

namespace {

using platform::TRegistryFile;
using platform::TRegistryHive;

// Loads the hive from the file and writes it to the other; the bytes written.
std::string LoadAndSave(const std::filesystem::path& from, const std::filesystem::path& to) {
  platform::SetRegistryHivePath(TRegistryHive::CurrentUser, from);
  TRegistryFile hive(TRegistryHive::CurrentUser);
  (void)hive.KeyExists("Software\\Corvanta");
  (void)hive.ReadValue("Software\\Corvanta\\Edit", "");
  platform::SetRegistryHivePath(TRegistryHive::CurrentUser, to);
  if (!hive.Save()) __builtin_trap();
  std::ifstream stream(to, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::filesystem::path input = WriteFuzzInputFile("registry-fuzz.reg", data, size);
  const std::filesystem::path first = FuzzFilePath("registry-fuzz-1.reg");
  const std::filesystem::path second = FuzzFilePath("registry-fuzz-2.reg");
  const std::string written = LoadAndSave(input, first);
  if (LoadAndSave(first, second) != written) __builtin_trap();
  return 0;
}
