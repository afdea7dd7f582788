// Every DOCX document of the shared corpus, written by many programs (damaged ones among them),
// loads as DOCX or is refused with the loader's message, without a crash, a hang or a sanitizer
// report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/DocumentLoader.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path DocxCorpus() { return testsupport::CorpusDir() / "docx"; }

std::vector<std::filesystem::path> CorpusFiles() { return testsupport::FilesBelow(DocxCorpus(), ".docx"); }

using DocxCorpusTest = testsupport::TCorpusLoadTest;

TEST_P(DocxCorpusTest, LoadsOrSaysWhy) { ExpectLoadsOrSaysWhy(TDocFormat::Docx); }

// Without the corpus the suite has no files; IsThere below says what is missing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DocxCorpusTest);
INSTANTIATE_TEST_SUITE_P(Corpus, DocxCorpusTest, testing::ValuesIn(CorpusFiles()), testsupport::CorpusTestName);

TEST(DocxCorpus, IsThere) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no DOCX corpus at " << DocxCorpus() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
