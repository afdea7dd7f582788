// ODT documents arrive as zip packages of XML parts: any bytes loaded as an ODT memory source must
// read or be refused without a crash, a hang, a read out of bounds or a file outside the package.
// Seeds: fuzz/corpus/fuzz_odt_load and the ODT documents of the shared corpus, e.g.
//   fuzz_odt_load -max_total_time=600 corpus-dir ../shared/corpus/odt

#include <cstddef>
#include <cstdint>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (InstallDocumentLoader(), true);
  (void)installed;
  if (size > (1u << 22)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, data, static_cast<int32_t>(size));
  options.format = TDocFormat::Odt;
  (void)doc->Load(options);
  return 0;
}
