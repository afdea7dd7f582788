// Every ODT document of the shared corpus, written by several programs (damaged packages, foreign
// parts and flat files among them), loads as ODT, opens as detection decides, or is refused with
// the loader's message, without a crash, a hang or a sanitizer report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path OdtCorpus() { return testsupport::CorpusDir() / "odt"; }

std::vector<std::filesystem::path> CorpusFiles() { return testsupport::FilesBelow(OdtCorpus(), ".odt"); }

using OdtCorpusTest = testsupport::TCorpusLoadTest;

TEST_P(OdtCorpusTest, LoadsOrSaysWhy) {
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = GetParam();
  // Flat files are no packages: detection decides what they open as.
  const bool package = testsupport::ReadText(GetParam()).starts_with("PK");
  options.format = package ? TDocFormat::Odt : TDocFormat::Detect;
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

INSTANTIATE_TEST_SUITE_P(Corpus, OdtCorpusTest, testing::ValuesIn(CorpusFiles()), TestNameOf);

TEST(OdtCorpus, IsThere) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no ODT corpus at " << OdtCorpus() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
