// Write files reach the loader from any disk: any bytes opened as a .wri file, through format
// detection as the program opens documents, must load or be refused as damaged, without a crash,
// a read out of bounds or a reader that never ends. Seeds: the shared corpus's Write files and
// one of fuzz/make-seeds.py, e.g.
//   fuzz_wri_load -max_len=131072 -max_total_time=600 corpus-dir fuzz/corpus/fuzz_wri_load

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  (void)LoadFuzzFile("input.wri", data, size);
  return 0;
}
