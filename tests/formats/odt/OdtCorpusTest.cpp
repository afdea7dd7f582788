// Every ODT document of the shared corpus, written by several programs (damaged packages, foreign
// parts and flat files among them), loads as ODT, opens as detection decides, or is refused with
// the loader's message, without a crash, a hang or a sanitizer report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/DocumentLoader.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path OdtCorpus() { return testsupport::CorpusDir() / "odt"; }

std::vector<std::filesystem::path> CorpusFiles() { return testsupport::FilesBelow(OdtCorpus(), ".odt"); }

using OdtCorpusTest = testsupport::TCorpusLoadTest;

TEST_P(OdtCorpusTest, LoadsOrSaysWhy) {
  // Flat files are no packages: detection decides what they open as.
  const bool package = testsupport::ReadText(GetParam()).starts_with("PK");
  ExpectLoadsOrSaysWhy(package ? TDocFormat::Odt : TDocFormat::Detect);
}

// Without the corpus the suite has no files; IsThere below says what is missing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OdtCorpusTest);
INSTANTIATE_TEST_SUITE_P(Corpus, OdtCorpusTest, testing::ValuesIn(CorpusFiles()), testsupport::CorpusTestName);

TEST(OdtCorpus, IsThere) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no ODT corpus at " << OdtCorpus() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
