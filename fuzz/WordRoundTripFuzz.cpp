// Reads the input as a document of the format its content shows, saves it as a Word 97-2003 file
// and reads that file again through detection: the writer must cope with whatever the readers
// build, and the Word reader with what the writer wrote. Both go through files, as the Word
// reader reads only files.

#include <cstddef>
#include <cstdint>

#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  const TFuzzPoolsTrimmed trimmed;
  platform::TScriptedPrompts noAnswers;  // every question is answered with Esc
  const std::unique_ptr<TDoc> doc = LoadFuzzFile("word-round-trip-input", data, size);
  TDocSavingOptions saving;
  saving.fileName = FuzzFilePath("word-round-trip.doc");
  saving.format = TDocFormat::WordBinary;
  saving.flags = sfCopy;
  if (!WriteDocument(*doc, saving).Ok()) return 0;
  TDocOpeningOptions written;
  written.fileName = saving.fileName;
  written.format = TDocFormat::Detect;
  // What we wrote loads, and detection takes it for Word.
  const std::unique_ptr<TDoc> back = CreateWindowlessDocument();
  if (!back->Load(written) || written.format != TDocFormat::WordBinary) __builtin_trap();
  return 0;
}
