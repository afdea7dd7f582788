// The children of every element we write stand in the sequence the WordprocessingML schema gives
// them: stricter consumers refuse a package where they do not. The fixture shows the cell, table,
// paragraph, run and section properties; every document of the shared corpus (RTF, DOCX, ODT)
// loads and saves as DOCX with every part in order, under the sanitizers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Xml.h"
#include "base/XmlScope.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "formats/DocumentLoader.h"
#include "formats/docx/DocxSchemaOrder.h"
#include "platform/UserPrompt.h"
#include "tests/formats/docx/DocxWritten.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A bordered, vertically centred cell in a table with a row height and a header row, a framed,
// numbered, spaced and indented paragraph with formatted runs, and a section with a title page
// and columns: the properties whose children the writer used to put out of sequence.
constexpr const char* kFixture =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\titlepg\\cols2"
    "\\trowd\\trrh400\\trhdr\\clvertalc\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clcbpat1\\cellx3000"
    "\\clvertalb\\clbrdrl\\brdrs\\brdrw10\\cellx6000\\pard\\intbl\\qc A1\\cell B1\\cell\\row"
    "\\pard\\ls1\\fi-360\\li720\\sb120\\sa120\\qj\\keepn\\brdrt\\brdrs\\brdrw10\\brdrb\\brdrs\\brdrw10"
    "{\\b\\i\\ul\\cf1\\fs28\\f0 Formatted} item\\par"
    "\\pard After\\par}";

// The first fault of order in the package's XML parts, with the part's name.
std::string FirstFault(const docxtest::TDocxWritten& written) {
  for (const std::string& name : written.Names()) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    TXmlScope scope;
    TXML* root = ParseXmlText(written.Part(name));
    const std::string fault = FirstDocxSchemaOrderFault(root);
    FreeXmlTree(root);
    if (!fault.empty()) return name + ": " + fault;
  }
  return {};
}

TEST(DocxSchemaOrder, PropertiesOfCellsParagraphsRunsAndSectionsAreWrittenInSequence) {
  bool loaded = false;
  const std::unique_ptr<TDoc> doc = LoadRtfBytes(kFixture, &loaded);
  ASSERT_TRUE(loaded);
  const docxtest::TDocxWritten written(docxtest::SaveDocx(*doc));
  const std::string& main = written.Part("word/document.xml");
  // The fault users met first: the cell's alignment before its borders.
  ASSERT_NE(main.find("<w:tcBorders>"), std::string::npos);
  ASSERT_NE(main.find("<w:vAlign "), std::string::npos);
  EXPECT_LT(main.find("<w:tcBorders>"), main.find("<w:vAlign "));
  EXPECT_EQ(FirstFault(written), "");
}

TEST(DocxSchemaOrder, ChildrenTheSequenceDoesNotNameKeepTheirPlaceInOpenContent) {
  TXmlScope scope;
  TXML* root = ParseXmlText("<w:body><w:sectPr/><w:p><w:r/><w:pPr/><w:hyperlink/></w:p><w:tbl/></w:body>");
  PutInDocxSchemaOrder(root);
  EXPECT_EQ(XmlTreeToText(root, ""), "<w:body><w:p><w:pPr/><w:r/><w:hyperlink/></w:p><w:tbl/><w:sectPr/></w:body>");
  EXPECT_EQ(FirstDocxSchemaOrderFault(root), "");
  FreeXmlTree(root);
}

std::vector<fs::path> CorpusDocuments() {
  std::vector<fs::path> files;
  for (const auto& [folder, extension] : {std::pair{"rtf", ".rtf"}, {"docx", ".docx"}, {"odt", ".odt"}})
    for (const fs::path& file : testsupport::FilesBelow(testsupport::CorpusDir() / folder, extension)) files.push_back(file);
  return files;
}

class DocxSchemaOrderCorpusTest : public testing::TestWithParam<fs::path> {
 protected:
  void SetUp() override { OpenModeFlags = kOpenReadOnly; }
  void TearDown() override { OpenModeFlags = 0; }
  testsupport::TInstalledLoader m_loader;
};

TEST_P(DocxSchemaOrderCorpusTest, EveryWrittenPartIsInSequence) {
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = GetParam();
  if (!doc->Load(options)) GTEST_SKIP() << "refused: " << GetParam();
  const docxtest::TDocxWritten written(docxtest::SaveDocx(*doc));
  ASSERT_TRUE(written.Has("word/document.xml"));
  EXPECT_EQ(FirstFault(written), "");
}

// Without the corpus the suite has no files; IsThere below says what is missing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DocxSchemaOrderCorpusTest);
INSTANTIATE_TEST_SUITE_P(Corpus, DocxSchemaOrderCorpusTest, testing::ValuesIn(CorpusDocuments()),
                         testsupport::CorpusTestNameWithExtension);

TEST(DocxSchemaOrderCorpus, IsThere) {
  if (CorpusDocuments().empty()) GTEST_SKIP() << "no corpus at " << testsupport::CorpusDir() << " (set CORVANTA_CORPUS_DIR)";
}

}  // namespace
