#pragma once
// Shared by the tests that load every document of a corpus folder: the files to load and a
// fixture that loads them read-only through the program's loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "document/model/DocumentFiles.h"

namespace testsupport {

// The regular files below the folder (and its subfolders) with the extension, sorted; none when
// the folder is missing.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder, std::string_view extension);

class TCorpusLoadTest : public testing::TestWithParam<std::filesystem::path> {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  TDocumentFiles* m_previous = nullptr;
};

}  // namespace testsupport
