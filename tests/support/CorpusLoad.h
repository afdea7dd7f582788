#pragma once
// Shared by the tests that load every document of a corpus folder: the files to load and a
// fixture that loads them read-only through the program's loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/DocumentFiles.h"
#include "tests/support/InstalledLoader.h"

namespace testsupport {

// The regular files below the folder (and its subfolders) with the extension, sorted; none when
// the folder is missing.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder, std::string_view extension);
// The same for the files that the test wants.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder,
                                              const std::function<bool(const std::filesystem::path&)>& wanted);

// A test name for the file: its stem (or, where files of several extensions share a suite, its
// whole name) with every other character than a letter or digit as '_', then the index.
std::string CorpusTestName(const testing::TestParamInfo<std::filesystem::path>& info);
std::string CorpusTestNameWithExtension(const testing::TestParamInfo<std::filesystem::path>& info);

class TCorpusLoadTest : public testing::TestWithParam<std::filesystem::path> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the file as the format: it loads with a paragraph at least and without a question (or,
  // read only in part, read-only with the one message that says so), or is refused with a message
  // naming it to the user; either way it is no longer loading.
  void ExpectLoadsOrSaysWhy(TDocFormat format);

 private:
  TInstalledLoader m_loader;
};

}  // namespace testsupport
