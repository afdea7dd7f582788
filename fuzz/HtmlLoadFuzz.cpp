// Clipboard HTML comes from any program that copies: any bytes, header and offsets included, must
// read without a crash, a read out of bounds, a runaway recursion or a network access. Seeds:
// fuzz/corpus/fuzz_html_load (clipboard blocks with their header), e.g.
//   fuzz_html_load -max_len=65536 -max_total_time=600 corpus-dir fuzz/corpus/fuzz_html_load

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  (void)LoadFuzzBytes(data, size, TDocFormat::Html);
  return 0;
}
