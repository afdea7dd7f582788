// Write files reach the loader from any disk: any bytes read as a Write file must load or be
// refused as damaged, without a crash, a read out of bounds or a reader that never ends. Seeds:
// the shared corpus's Write files and one of fuzz/make-seeds.py, e.g.
//   fuzz_wri_load -max_total_time=600 corpus-dir fuzz/corpus/fuzz_wri_load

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
  options.format = TDocFormat::Write;
  (void)doc->Load(options);
  return 0;
}
