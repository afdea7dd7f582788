// Files of any format reach the loader from disk: detection (zip packages, protected and Write
// signatures) and the plain-text reader must take any bytes, or refuse them with the loader's
// message, without a crash or a read out of bounds. The same bytes are also read as pasted text.
// Seeds: fuzz/corpus/fuzz_text_load.

#include <cstddef>
#include <cstdint>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "fuzz/FuzzInputFile.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (InstallDocumentLoader(), true);
  (void)installed;
  if (size > (1u << 22)) return 0;
  // Every question is answered with Esc; the encoding question takes its proposal.
  platform::TScriptedPrompts prompts;
  {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = WriteFuzzInputFile("text-load.txt", data, size);
    options.format = TDocFormat::Detect;
    (void)doc->Load(options);
  }
  auto pasted = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, data, static_cast<int32_t>(size));
  options.format = TDocFormat::PlainText;
  (void)pasted->Load(options);
  return 0;
}
