/*
 * Runs the tests of a binary inside a throwaway folder. The folder is made and the environment
 * pointed at it before the Qt application exists, so that whatever Qt or a test looks up there
 * already leads inside; it is deleted once the application is gone.
 */
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {
namespace {

std::filesystem::path g_tempDir;

// Must run before IsolateUserFolders(), which changes the TMPDIR read here. An empty TMPDIR counts
// as unset.
std::filesystem::path MakePrivateTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/corvanta-test-XXXXXX";
  // mkdtemp() replaces the X's in the string itself, so pattern afterwards holds the real folder
  // name.
  if (!mkdtemp(pattern.data())) {
    perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

// Points every per-user location at the private folder so no test touches the real user's files.
void IsolateUserFolders(const std::filesystem::path& root) {
  const std::pair<const char*, const char*> folders[] = {
      {"HOME", "home"},           {"TMPDIR", "tmp"},         {"XDG_CONFIG_HOME", "config"},
      {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"},
  };
  for (const auto& [variable, name] : folders) {
    const std::filesystem::path folder = root / name;
    std::filesystem::create_directories(folder);
    // The XDG rules want the runtime folder open to its owner only, mode 0700.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    setenv(variable, folder.c_str(), 1);
  }
}

}  // namespace

const std::filesystem::path& TempDir() { return g_tempDir; }

std::filesystem::path DataDir() { return CORVANTA_TEST_DATA_DIR; }

std::filesystem::path FuzzRegressionsDir() { return std::filesystem::path(CORVANTA_SOURCE_DIR) / "fuzz" / "regressions"; }

std::filesystem::path CorpusDir() {
  // A worktree outside the project's folder names the corpus explicitly.
  if (const char* folder = std::getenv("CORVANTA_CORPUS_DIR"); folder && *folder) return folder;
  return std::filesystem::path(CORVANTA_SOURCE_DIR) / ".." / "shared" / "corpus";
}

}  // namespace testsupport

int main(int argc, char** argv) {
  testsupport::g_tempDir = testsupport::MakePrivateTempDir();
  testsupport::IsolateUserFolders(testsupport::g_tempDir);
  // The final 0 keeps a platform the caller has already chosen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  int result;
  {
    // Qt takes its own options out of argv first and GoogleTest then reads the rest. The block
    // ends the application before its folders are removed.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  // With an error code, a failed removal doesn't throw and the exit code remains that of the
  // tests.
  std::error_code ignored;
  std::filesystem::remove_all(testsupport::g_tempDir, ignored);
  return result;
}
