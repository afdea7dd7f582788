// Every DOCX document of the shared corpus, written by many programs (damaged ones among them),
// loads as DOCX or is refused with the loader's message, without a crash, a hang or a sanitizer
// report.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path DocxCorpus() { return testsupport::CorpusDir() / "docx"; }

std::vector<std::filesystem::path> CorpusFiles() { return testsupport::FilesBelow(DocxCorpus(), ".docx"); }

using DocxCorpusTest = testsupport::TCorpusLoadTest;

TEST_P(DocxCorpusTest, LoadsOrSaysWhy) { ExpectLoadsOrSaysWhy(TDocFormat::Docx); }

// Without the corpus the suite has no files; IsThere below says what is missing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DocxCorpusTest);
INSTANTIATE_TEST_SUITE_P(Corpus, DocxCorpusTest, testing::ValuesIn(CorpusFiles()), testsupport::CorpusTestName);

// The words of the document as our text writer writes them.
std::vector<std::string> TextWords(TDoc& doc, const std::filesystem::path& file) {
  TDocSavingOptions options;
  options.fileName = file;
  options.flags = sfCopy;
  options.format = TDocFormat::PlainText;
  options.encoding = TTextEncoding::Utf8;
  options.lineEnds = TLineEnds::Lf;
  EXPECT_TRUE(WriteDocument(doc, options).Ok());
  std::istringstream text(testsupport::ReadText(file));
  std::vector<std::string> words;
  for (std::string word; text >> word;) words.push_back(word);
  return words;
}

// A damaged Word file whose table loses its row formats: saved as DOCX, every word our text
// writer writes comes back.
TEST(DocxCorpus, DamagedWordFileSavedAsDocxKeepsEveryWord) {
  const std::filesystem::path source =
      testsupport::CorpusDir() / "doc" / "clusterfuzz-testcase-minimized-POIHWPFFuzzer-4951943183990784.doc";
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "no " << source << " (set CORVANTA_CORPUS_DIR)";
  testsupport::TInstalledLoader loader;
  InstallDocumentWriter();
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions opening;
  opening.fileName = source;
  opening.format = TDocFormat::WordBinary;
  ASSERT_TRUE(doc->Load(opening));
  const std::vector<std::string> words = TextWords(*doc, testsupport::TempDir() / "damaged-word.txt");
  ASSERT_GT(words.size(), 300u);

  const std::filesystem::path docx = testsupport::TempDir() / "damaged-word.docx";
  TDocSavingOptions saving;
  saving.fileName = docx;
  saving.flags = sfCopy;
  saving.format = TDocFormat::Docx;
  ASSERT_TRUE(WriteDocument(*doc, saving).Ok());
  auto back = CreateWindowlessDocument();
  TDocOpeningOptions reopening;
  reopening.fileName = docx;
  reopening.format = TDocFormat::Docx;
  ASSERT_TRUE(back->Load(reopening));
  EXPECT_EQ(TextWords(*back, testsupport::TempDir() / "damaged-word-back.txt"), words);
}

TEST(DocxCorpus, IsThere) {
  if (CorpusFiles().empty()) GTEST_SKIP() << "no DOCX corpus at " << DocxCorpus() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
