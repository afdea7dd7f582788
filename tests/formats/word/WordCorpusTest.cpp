// Every Word document of the shared corpus, written by Word and other programs (encrypted,
// damaged and fuzzed ones among them), loads as Word or is refused with the loader's message,
// without a crash, a hang or a sanitizer report; each one that loads saves as Word and reads back
// with the same main text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path WordCorpus() { return testsupport::CorpusDir() / "doc"; }

std::vector<std::filesystem::path> CorpusFiles() { return testsupport::FilesBelow(WordCorpus(), ".doc"); }

std::vector<std::u16string> MainText(const TDoc& doc) {
  std::vector<std::u16string> paragraphs;
  for (int32_t i = doc.StoryFirstPar(TStory::Main); i >= 0 && i <= doc.StoryLastPar(TStory::Main); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    paragraphs.push_back(text);
  }
  return paragraphs;
}

using WordCorpusTest = testsupport::TCorpusLoadTest;

TEST_P(WordCorpusTest, LoadsOrSaysWhy) { ExpectLoadsOrSaysWhy(TDocFormat::WordBinary); }

TEST_P(WordCorpusTest, SavesAsWordAndReadsBack) {
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = GetParam();
  options.format = TDocFormat::WordBinary;
  if (!doc->Load(options)) GTEST_SKIP() << "refused, as the loading test expects";
  TDocSavingOptions saving;
  saving.fileName = testsupport::TempDir() / (GetParam().stem().string() + "-saved.doc");
  saving.format = TDocFormat::WordBinary;
  saving.flags = sfCopy;
  ASSERT_TRUE(WriteDocument(*doc, saving).Ok());
  auto back = CreateWindowlessDocument();
  TDocOpeningOptions reading;
  reading.fileName = saving.fileName;
  reading.format = TDocFormat::Detect;
  ASSERT_TRUE(back->Load(reading));
  EXPECT_EQ(reading.format, TDocFormat::WordBinary);
  EXPECT_EQ(MainText(*back), MainText(*doc));
  std::filesystem::remove(saving.fileName);
}

// Without the corpus the suite has no files; IsThere below says what is missing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WordCorpusTest);
INSTANTIATE_TEST_SUITE_P(Corpus, WordCorpusTest, testing::ValuesIn(CorpusFiles()), testsupport::CorpusTestName);

TEST(WordCorpus, IsThere) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no Word corpus at " << WordCorpus() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
