#pragma once
// Documents opened from files as the program opens them (through format detection), and
// documents as the plain-text writer puts them into a file: UTF-8, lines ended by LF.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/LoadState.h"
#include "formats/WriterFrame.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// The file loaded through the loader that is installed, its format detected; loaded tells
// whether it loaded. Read-only, as other test processes read the same shared files at the
// same time.
inline std::unique_ptr<TDoc> LoadDetected(const std::filesystem::path& path, bool* loaded = nullptr) {
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Detect;
  const uint16_t openModeBefore = std::exchange(OpenModeFlags, static_cast<uint16_t>(OpenModeFlags | kOpenReadOnly));
  const bool ok = doc->Load(options);
  OpenModeFlags = openModeBefore;
  if (loaded != nullptr) *loaded = ok;
  return doc;
}

// The whole document as the plain-text writer saves it.
inline std::string PlainTextFileOf(TDoc& doc) {
  const std::filesystem::path path = TempDir() / "plain-text-file.txt";
  TDocSavingOptions options;
  options.fileName = path;
  options.flags = sfCopy;
  options.format = TDocFormat::PlainText;
  options.encoding = TTextEncoding::Utf8;
  options.lineEnds = TLineEnds::Lf;
  if (!WriteDocument(doc, options).Ok()) return "(not written)";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
