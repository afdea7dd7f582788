// Reads the input as RTF, writes the document as RTF into memory and reads that again: the
// writer must cope with whatever the reader builds, and the reader with what the writer wrote.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Memory.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include "fuzz/FuzzLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TFuzzPoolsTrimmed trimmed;
  const std::unique_ptr<TDoc> doc = LoadFuzzBytes(data, size);
  TMemory target;
  TDocSavingOptions options;
  options.target = &target;
  if (!WriteDocument(*doc, options).Ok()) return 0;
  const std::vector<uint8_t> written(target.Data(), target.Data() + target.Length());
  (void)LoadFuzzBytes(written.data(), written.size());
  return 0;
}
