#pragma once
// Fuzz inputs loaded as the program loads them, notes, headers and footers joining the document
// at the end; the loader is installed on first use.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <optional>
#include <string>

#include "base/TempFiles.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzInputFile.h"

// The program's temporary folder, in the fuzz files' folder (FuzzFileFolder) and this process's
// own, unless the environment names one (the tests' replay has its own); empty then. Readers
// unpack packages there and writers build them there, flushing the zip as they close it, which
// on a disk takes longer than the rest of an input. Set before the first load.
inline const std::filesystem::path& FuzzTemporaryFolder() {
  static const std::filesystem::path folder = []() -> std::filesystem::path {
    if (const char* named = std::getenv("TMPDIR"); named != nullptr && *named != '\0') return {};
    const std::filesystem::path own = FuzzFilePath("tmp");
    std::error_code error;
    std::filesystem::create_directories(own, error);
    if (error) return {};
    ::setenv("TMPDIR", own.c_str(), 1);
    ResetTempFolder();
    return own;
  }();
  return folder;
}

// Removes what the input's documents left in this process's temporary folder (pictures kept as
// files live as long as the program), so that the memory folder does not fill up.
inline void RemoveFuzzTemporaryFiles() {
  if (FuzzTemporaryFolder().empty()) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder(), error)) {
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

// The document the options open, loaded or refused; an application stands by, as in the program,
// for the writers that turn a picture with text into pixels.
inline std::unique_ptr<TDoc> LoadFuzzDocument(TDocOpeningOptions& options) {
  static const bool installed = (MakeFuzzApplication(), FuzzTemporaryFolder(), InstallDocumentLoader(), true);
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
// leak: a third of the time of the package readers' targets. The input's temporary files go too.
class TFuzzPoolsTrimmed {
 public:
  TFuzzPoolsTrimmed() = default;
  ~TFuzzPoolsTrimmed() {
    TrimXmlNodePool();
    TrimDocumentPools();
    RemoveFuzzTemporaryFiles();
  }
  TFuzzPoolsTrimmed(const TFuzzPoolsTrimmed&) = delete;
  TFuzzPoolsTrimmed& operator=(const TFuzzPoolsTrimmed&) = delete;
};
