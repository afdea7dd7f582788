// Files of any format reach the loader from disk, through detection, and the document is saved in
// every format the program writes; each file is read back where the program reads that format.
// Every writer must cope with whatever any reader builds, and the readers with what the writers
// wrote. While fuzzing, each input is written in one format, chosen by a hash of its bytes, so
// that an input costs one write and one read instead of six of each; the replay of the seeds and
// regressions writes every format. The password typed and stored is the protected seed's. Seeds:
// fuzz/corpus/fuzz_every_writer (seeds of the readers' own targets).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "base/Encryption.h"
#include "base/Memory.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/FuzzLoad.h"
#include "platform/UserPrompt.h"

namespace {

constexpr const char* kPassword = "Corvanta sample";

// The formats written into files and read back; the web page, which has no reader, is written
// as a copy to the clipboard makes it, into memory.
struct TWrittenFormat {
  TDocFormat format;
  const char* fileName;
};
constexpr TWrittenFormat kWrittenFormats[] = {
    {TDocFormat::Rtf, "every-writer.rtf"},        {TDocFormat::PlainText, "every-writer.txt"},
    {TDocFormat::Protected, "every-writer.cod"},  {TDocFormat::WordBinary, "every-writer.doc"},
    {TDocFormat::Docx, "every-writer.docx"},
};

// Loads the file as the format; a protected document gets the password once, a wrong one no
// second try, and every other question Esc.
bool LoadFile(const std::filesystem::path& path, TDocFormat format, TDoc& doc) {
  platform::TScriptedPrompts prompts;
  prompts.Push({0, false, kPassword});
  prompts.PushChoice("No");
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = format;
  return doc.Load(options);
}

// The formats this input is written in: one while fuzzing, all of them (the web page last) in
// the replay. Formats are numbered as kWrittenFormats, the web page after them.
constexpr size_t kFormatCount = std::size(kWrittenFormats) + 1;

std::pair<size_t, size_t> FormatsToWrite(const uint8_t* data, size_t size) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  uint32_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  const size_t chosen = hash % kFormatCount;
  return {chosen, chosen + 1};
#else
  (void)data;
  (void)size;
  return {0, kFormatCount};
#endif
}

void WriteWebPage(TDoc& doc) {
  TMemory page;
  TDocSavingOptions options;
  options.format = TDocFormat::Html;
  options.flags = sfHtml;
  options.target = &page;
  (void)WriteDocument(doc, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed =
      (MakeFuzzApplication(), FuzzTemporaryFolder(), InstallDocumentLoader(), InstallDocumentWriter(), true);
  (void)installed;
  if (size > (1u << 20)) return 0;
  const TFuzzPoolsTrimmed trimmed;
  auto doc = CreateWindowlessDocument();
  if (!LoadFile(WriteFuzzInputFile("every-writer.in", data, size), TDocFormat::Detect, *doc)) return 0;
  doc->storedPassword = EncryptionManager().ProtectPassword(kPassword);
  platform::TScriptedPrompts questions;  // a write error's Retry or Cancel: Esc
  const auto [first, end] = FormatsToWrite(data, size);
  for (size_t index = first; index < end; ++index) {
    if (index == std::size(kWrittenFormats)) {
      WriteWebPage(*doc);
      continue;
    }
    const TWrittenFormat& written = kWrittenFormats[index];
    TDocSavingOptions options;
    options.fileName = FuzzFilePath(written.fileName);
    options.flags = sfCopy;
    options.format = written.format;
    if (!WriteDocument(*doc, options).Ok()) continue;
    auto back = CreateWindowlessDocument();
    (void)LoadFile(options.fileName, written.format, *back);
  }
  return 0;
}
