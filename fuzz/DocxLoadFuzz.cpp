// DOCX packages arrive as files and through the clipboard: any bytes loaded as a DOCX memory
// source must load or be refused without a crash, a hang, a read out of bounds or a file written
// outside the package folder, through the zip, the XML parts, the styles, the numbering and the
// body. Seeds: small packages of make-seeds.py and the DOCX files of the shared corpus, e.g.
//   fuzz_docx_load -max_total_time=600 corpus-dir ../shared/corpus/docx

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 22)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  (void)LoadFuzzBytes(data, size, TDocFormat::Docx);
  return 0;
}
