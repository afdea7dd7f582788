// Protected documents reach the loader from disk: the check over the whole file and the
// deciphering reader must refuse any damage with the password question, never a crash, a read
// out of bounds or a partial document. The password typed is the seeds'. Seeds:
// fuzz/corpus/fuzz_protected_load (tests/data/protected/sample.cod, cut and flipped). The fuzz
// build does not demand the check value (a mutated body never matches it), so the reader behind it
// is fuzzed too; the test build's replay demands it.

#include <cstddef>
#include <cstdint>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (FuzzTemporaryFolder(), InstallDocumentLoader(), true);
  (void)installed;
  if (size > (1u << 20)) return 0;
  const TFuzzPoolsTrimmed trimmed;
  platform::TScriptedPrompts prompts;
  prompts.Push({0, false, "Corvanta sample"});
  prompts.PushChoice("No");  // a wrong password or damage: no second try
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = WriteFuzzInputFile("protected-load.cod", data, size);
  options.format = TDocFormat::Protected;
  (void)doc->Load(options);
  return 0;
}
