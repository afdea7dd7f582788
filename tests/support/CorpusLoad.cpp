#include "tests/support/CorpusLoad.h"

#include <algorithm>

#include "document/model/LoadState.h"
#include "formats/DocumentLoader.h"

namespace testsupport {

std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder, std::string_view extension) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void TCorpusLoadTest::SetUp() {
  m_previous = SetDocumentFiles(nullptr);
  InstallDocumentLoader();
  // Read-only, as other test processes read the same shared files at the same time.
  OpenModeFlags = kOpenReadOnly;
}

void TCorpusLoadTest::TearDown() {
  OpenModeFlags = 0;
  SetDocumentFiles(m_previous);
}

}  // namespace testsupport
