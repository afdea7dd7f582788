// The update description comes from a web server: any bytes must read as a description, and
// listing its newer releases must hold, without a read out of bounds or an endless loop.

#include <cstddef>
#include <cstdint>

#include "base/UpdateDescription.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const TUpdateDescription description = ReadUpdateDescription(WriteFuzzInputFile("update-description.txt", data, size));
  const TUpdateFindings findings = FindNewerReleases(description);
  if (findings.found == findings.details.empty()) __builtin_trap();
  return 0;
}
