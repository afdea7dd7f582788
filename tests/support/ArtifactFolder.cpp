#include "tests/support/ArtifactFolder.h"

#include <cstdlib>
#include <system_error>

namespace testsupport {
namespace {

// Read before main, which points TMPDIR at the process's private folder.
const std::filesystem::path g_systemTempDir = [] {
  const char* folder = std::getenv("TMPDIR");
  return std::filesystem::path(folder && *folder ? folder : "/tmp");
}();

}  // namespace

std::filesystem::path ArtifactDir() {
  const char* named = std::getenv("CORVANTA_TEST_ARTIFACTS");
  const std::filesystem::path folder =
      named && *named ? std::filesystem::path(named) : g_systemTempDir / "corvanta-test-artifacts";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace testsupport
