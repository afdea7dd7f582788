// DOCX packages arrive as files and through the clipboard: any bytes opened as a file (through
// format detection, as the program opens documents) or loaded as a DOCX memory source must load
// or be refused without a crash, a hang, a read out of bounds or a file written outside the
// package folder, through the zip, the XML parts, the styles, the numbering and the body. Seeds:
// small packages of make-seeds.py and the DOCX files of the shared corpus; inputs as large as the
// corpus's largest file, e.g.
//   fuzz_docx_load -max_len=262144 -max_total_time=600 corpus-dir fuzz/corpus/fuzz_docx_load

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 22)) return 0;
  const TFuzzPoolsTrimmed trimmed;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  (void)LoadFuzzFile("input.docx", data, size);
  (void)LoadFuzzBytes(data, size, TDocFormat::Docx);
  return 0;
}
