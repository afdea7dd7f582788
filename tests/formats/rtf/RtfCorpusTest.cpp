// Every RTF file that other programs wrote, and the project's own RTF fixtures, must load (or be
// refused) without a crash, a hang or a sanitizer report; what the documents hold is checked by
// the reader's own tests.

#include <gtest/gtest.h>
#include <vector>

#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path RtfCorpus() { return testsupport::CorpusDir() / "rtf"; }

std::vector<std::filesystem::path> RtfFilesBelow(const std::filesystem::path& folder) {
  return testsupport::FilesBelow(folder, ".rtf");
}

std::vector<std::filesystem::path> CorpusFiles() { return RtfFilesBelow(RtfCorpus()); }

std::vector<std::filesystem::path> AllFiles() {
  std::vector<std::filesystem::path> files = RtfFilesBelow(testsupport::DataDir() / "rtf");
  const std::vector<std::filesystem::path> corpus = CorpusFiles();
  files.insert(files.end(), corpus.begin(), corpus.end());
  return files;
}

// The corpus's documents of the other formats go through detection and the loader too.
std::vector<std::filesystem::path> OtherCorpusFiles() {
  return testsupport::FilesBelow(testsupport::CorpusDir(), [](const std::filesystem::path& path) {
    return path.extension() != ".rtf" && path.extension() != ".md" && !path.filename().string().starts_with("LICENSE");
  });
}

using RtfCorpusTest = testsupport::TCorpusLoadTest;

TEST_P(RtfCorpusTest, LoadsWithoutHarm) {
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = GetParam();
  options.format = TDocFormat::Detect;
  if (doc->Load(options)) {
    EXPECT_GE(doc->ParCount(), 1);
    // A text that ends with a table ends with its row end.
    const char16_t last = doc->Par(doc->StoryParCount(TStory::Main) - 1).GetLastChar();
    EXPECT_TRUE(last == 2 || last == 5) << "ends with a paragraph mark or a row end, not " << static_cast<int>(last);
  }
  EXPECT_FALSE(doc->Flags().Test(TDocFlag::Loading));
}

using testsupport::CorpusTestNameWithExtension;
INSTANTIATE_TEST_SUITE_P(Corpus, RtfCorpusTest, testing::ValuesIn(AllFiles()), CorpusTestNameWithExtension);
INSTANTIATE_TEST_SUITE_P(OtherFormats, RtfCorpusTest, testing::ValuesIn(OtherCorpusFiles()), CorpusTestNameWithExtension);

TEST(RtfCorpus, IsThere) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no RTF corpus at " << RtfCorpus() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
