// The saved searches come from the settings file as one RTF text: any bytes must give the
// searches read so far or none, without a crash or a read out of bounds; whatever was read can be
// written and read again. Seeds: stored texts of one and two searches, e.g.
//   fuzz_saved_searches -max_total_time=600 corpus-dir fuzz/corpus/fuzz_saved_searches

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "panels/SavedSearches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (InstallDocumentLoader(), InstallDocumentWriter(), true);
  (void)installed;
  if (size > (1u << 20)) return 0;
  const TSavedSearchList read = ReadSavedSearches(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)ReadSavedSearches(WriteSavedSearches(read));
  return 0;
}
