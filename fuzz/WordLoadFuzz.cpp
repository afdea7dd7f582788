// Word documents arrive as files: any bytes must load as Word or be refused without a crash, a
// hang or a read out of bounds, through the compound file, the tables and the text. Seeds: the
// Word documents of the shared corpus, e.g.
//   fuzz_word_load -max_total_time=600 corpus-dir ../shared/corpus/doc

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInputFile.h"
#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  TDocOpeningOptions options;
  options.fileName = WriteFuzzInputFile("word-load.doc", data, size);
  options.format = TDocFormat::WordBinary;
  (void)LoadFuzzDocument(options);
  return 0;
}
