#pragma once
// Fuzz inputs loaded as the program loads them, notes, headers and footers joining the document
// at the end; the loader is installed on first use.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Xml.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "fuzz/FuzzInputFile.h"

// The document the options open, loaded or refused.
inline std::unique_ptr<TDoc> LoadFuzzDocument(TDocOpeningOptions& options) {
  static const bool installed = (InstallDocumentLoader(), true);
  (void)installed;
  auto doc = CreateWindowlessDocument();
  (void)doc->Load(options);
  return doc;
}

// The bytes loaded as a memory source of the format, or of the format their content shows.
inline std::unique_ptr<TDoc> LoadFuzzBytes(const uint8_t* data, size_t size, std::optional<TDocFormat> format = {}) {
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, data, static_cast<int32_t>(size));
  if (format) options.format = *format;
  return LoadFuzzDocument(options);
}

// The bytes written to the file of that name and opened through format detection, as the
// program opens files.
inline std::unique_ptr<TDoc> LoadFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  TDocOpeningOptions options;
  options.fileName = WriteFuzzInputFile(name, data, size);
  options.format = TDocFormat::Detect;
  return LoadFuzzDocument(options);
}

// Gives back, as each input ends, what the readers and documents pooled for reuse (XML nodes,
// lines, fragments). A pool that grew for one input would otherwise leave more allocations than
// frees behind it, which makes libFuzzer run that input again and search the whole heap for a
// leak: a third of the time of the package readers' targets.
class TFuzzPoolsTrimmed {
 public:
  TFuzzPoolsTrimmed() = default;
  ~TFuzzPoolsTrimmed() {
    TrimXmlNodePool();
    TrimDocumentPools();
  }
  TFuzzPoolsTrimmed(const TFuzzPoolsTrimmed&) = delete;
  TFuzzPoolsTrimmed& operator=(const TFuzzPoolsTrimmed&) = delete;
};
