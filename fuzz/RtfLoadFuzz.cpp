// Pasted RTF and RTF kept in settings reach the loader as memory blocks: any bytes must load or
// be refused without a crash, a read out of bounds or a runaway recursion. Seeds: the fixtures
// of tests/data/rtf (and the shared corpus where present), e.g.
//   fuzz_rtf_load -max_total_time=600 corpus-dir tests/data/rtf

#include <cstddef>
#include <cstdint>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (InstallDocumentLoader(), true);
  (void)installed;
  if (size > (1u << 22)) return 0;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, data, static_cast<int32_t>(size));
  (void)doc->Load(options);
  return 0;
}
