// DOCX packages arrive as files and through the clipboard: any bytes loaded as a DOCX memory
// source must load or be refused without a crash, a hang, a read out of bounds or a file written
// outside the package folder, through the zip, the XML parts, the styles, the numbering and the
// body. Seeds: small packages of make-seeds.py and the DOCX files of the shared corpus, e.g.
//   fuzz_docx_load -max_total_time=600 corpus-dir ../shared/corpus/docx

#include <cstddef>
#include <cstdint>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (InstallDocumentLoader(), true);
  (void)installed;
  if (size == 0 || size > (1u << 22)) return 0;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, data, static_cast<int32_t>(size));
  options.format = TDocFormat::Docx;
  (void)doc->Load(options);
  return 0;
}
