// ODT documents arrive as zip packages of XML parts: any bytes loaded as an ODT memory source must
// read or be refused without a crash, a hang, a read out of bounds or a file outside the package.
// Seeds: fuzz/corpus/fuzz_odt_load and the ODT documents of the shared corpus, e.g.
//   fuzz_odt_load -max_total_time=600 corpus-dir ../shared/corpus/odt

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  (void)LoadFuzzBytes(data, size, TDocFormat::Odt);
  return 0;
}
