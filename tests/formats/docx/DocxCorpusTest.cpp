// Every DOCX document of the shared corpus, written by many programs (damaged ones among them),
// loads as DOCX or is refused with the loader's message, without a crash, a hang or a sanitizer
// report.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path DocxCorpus() { return testsupport::CorpusDir() / "docx"; }

std::vector<std::filesystem::path> CorpusFiles() { return testsupport::FilesBelow(DocxCorpus(), ".docx"); }

using DocxCorpusTest = testsupport::TCorpusLoadTest;

TEST_P(DocxCorpusTest, LoadsOrSaysWhy) {
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = GetParam();
  options.format = TDocFormat::Docx;
  if (doc->Load(options)) {
    EXPECT_GE(doc->ParCount(), 1);
    EXPECT_TRUE(prompts.Asked().empty());
  } else {
    ASSERT_FALSE(prompts.Asked().empty()) << "a refused file is named to the user";
  }
  EXPECT_FALSE(doc->Flags().Test(TDocFlag::Loading));
}

std::string TestNameOf(const testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name = info.param.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DocxCorpusTest, testing::ValuesIn(CorpusFiles()), TestNameOf);

TEST(DocxCorpus, IsThere) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no DOCX corpus at " << DocxCorpus() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
