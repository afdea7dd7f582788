#pragma once
// Word files read back by our reader as the program opens them, outside any program's list of
// open documents.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "formats/DocumentLoader.h"
#include "tests/support/TestSupport.h"

inline std::unique_ptr<TDoc> ReadWordFile(const std::filesystem::path& path) {
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::WordBinary;
  TDocumentFiles* previous = SetDocumentFiles(nullptr);
  InstallDocumentLoader();
  const bool loaded = doc->Load(options);
  SetDocumentFiles(previous);
  EXPECT_TRUE(loaded) << path;
  return doc;
}

// The bytes written to a temporary file of that name and read.
inline std::unique_ptr<TDoc> ReadWord(const std::vector<uint8_t>& file, const std::string& name) {
  const std::filesystem::path path = testsupport::TempDir() / name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return ReadWordFile(path);
}
