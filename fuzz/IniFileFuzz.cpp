// Ini files are settings files anyone may edit and files that documents and downloads bring
// (internet shortcuts, old settings): any bytes, in either way of taking bytes without a
// byte-order mark, must parse and be read without a read out of bounds.

#include <cstddef>
#include <cstdint>

#include "base/IniFile.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const TIniFileBytes bytes = (data[0] & 1) != 0 ? TIniFileBytes::AsStored : TIniFileBytes::FromAnsiCodePage;
  TIniFile file(WriteFuzzInputFile("ini-fuzz.ini", data + 1, size - 1), TIniFileMode::Read, bytes);
  for (const char* section : {"Settings", "InternetShortcut", "", "a"}) {
    if (!file.SectionExists(section)) continue;
    file.OpenSection(section);
    for (const char* name : {"URL", "Version", "", "a"}) {
      (void)file.ReadString(name, "default");
      (void)file.ReadBool(name, false);
      if (const int32_t value = file.ReadIntegerInRange(name, -10, 10, 0); value < -10 || value > 10) __builtin_trap();
    }
  }
  return 0;
}
