// ODT documents arrive as files, zip packages of XML parts: any bytes opened as a file (through
// format detection, as the program opens documents) must read or be refused without a crash, a
// hang, a read out of bounds or a file outside the package. Seeds: fuzz/corpus/fuzz_odt_load, the
// ODT documents of the shared corpus among them; inputs as large as its largest file, e.g.
//   fuzz_odt_load -max_len=262144 -max_total_time=600 corpus-dir fuzz/corpus/fuzz_odt_load

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 22)) return 0;
  const TFuzzPoolsTrimmed trimmed;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  (void)LoadFuzzFile("input.odt", data, size);
  return 0;
}
