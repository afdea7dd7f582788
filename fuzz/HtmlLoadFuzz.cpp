// Clipboard HTML comes from any program that copies: any bytes behind the header must read
// without a crash, a read out of bounds, a runaway recursion or a network access. Seeds:
// fuzz/corpus/fuzz_html_load, e.g.
//   fuzz_html_load -max_len=65536 -max_total_time=600 corpus-dir fuzz/corpus/fuzz_html_load

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  // The header's offset names the bytes that follow it.
  std::string clip = "Version:0.9\r\nStartHTML:0000000035\r\n";
  clip.append(reinterpret_cast<const char*>(data), size);
  (void)LoadFuzzBytes(reinterpret_cast<const uint8_t*>(clip.data()), clip.size(), TDocFormat::Html);
  return 0;
}
