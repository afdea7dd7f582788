// Every Word document of the shared corpus, written by Word and other programs (encrypted,
// damaged and fuzzed ones among them), loads as Word or is refused with the loader's message,
// without a crash, a hang or a sanitizer report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/DocumentLoader.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path WordCorpus() { return testsupport::CorpusDir() / "doc"; }

std::vector<std::filesystem::path> CorpusFiles() { return testsupport::FilesBelow(WordCorpus(), ".doc"); }

using WordCorpusTest = testsupport::TCorpusLoadTest;

TEST_P(WordCorpusTest, LoadsOrSaysWhy) { ExpectLoadsOrSaysWhy(TDocFormat::WordBinary); }

// Without the corpus the suite has no files; IsThere below says what is missing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WordCorpusTest);
INSTANTIATE_TEST_SUITE_P(Corpus, WordCorpusTest, testing::ValuesIn(CorpusFiles()), testsupport::CorpusTestName);

TEST(WordCorpus, IsThere) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no Word corpus at " << WordCorpus() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
