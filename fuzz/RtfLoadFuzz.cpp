// RTF arrives as files, pasted and kept in settings: any bytes opened as a file (through format
// detection, as the program opens documents) or loaded as an RTF memory block must load or be
// refused without a crash, a read out of bounds or a runaway recursion. Seeds: the fixtures of
// tests/data/rtf (and the shared corpus where present), e.g.
//   fuzz_rtf_load -max_len=262144 -max_total_time=600 corpus-dir fuzz/corpus/fuzz_rtf_load

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  (void)LoadFuzzFile("input.rtf", data, size);
  (void)LoadFuzzBytes(data, size, TDocFormat::Rtf);
  return 0;
}
