// Our DOCX files in other programs: LibreOffice converts each to ODT and to text without error,
// shows our text and keeps our tables, rows, cells and notes; pandoc reads our headings, lists,
// tables and notes. Each peer that is missing is skipped, saying why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/Zip.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/WriterFrame.h"
#include "platform/ProcessStart.h"
#include "tests/formats/docx/DocxWritten.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::NonEmptyLines;
using testsupport::Quoted;
using testsupport::ReadText;
using testsupport::RunQuietly;

// A heading, formatted text, a numbered list, a table of two rows of three cells, a footnote and
// two sections.
constexpr const char* kFixture =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32\\outlinelevel0 heading 1;}}"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\pard\\s1\\outlinelevel0 Peer heading\\par"
    "\\pard\\s0 Text with {\\b bold} and {\\i italic} words.\\par"
    "\\pard\\ls1\\fi-360\\li720 First item\\par\\pard\\ls1\\fi-360\\li720 Second item\\par"
    "\\pard Noted{\\chftn{\\footnote\\pard\\plain{\\chftn} The note.\\par}} here.\\par"
    "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl c1\\cell c2\\cell c3\\cell\\row"
    "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl d1\\cell d2\\cell d3\\cell\\row"
    "\\pard After the table\\par\\sect\\sectd\\pard Second section\\par}";

// The search resumes one character after each hit. It compares plain text, so the caller's pattern
// must be long enough to leave out longer element names with the same start.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test gets a freshly saved copy of the fixture on disk. The document stays loaded beside it,
// so that OurLines can say what the other program ought to show.
class DocxWriterPeersTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both tests use this folder name, so it is emptied first: a conversion left by an earlier run
    // could otherwise be read as the result of this one.
    m_folder = testsupport::TempDir() / "docx-writer-peers";
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    bool loaded = false;
    m_doc = LoadRtfBytes(kFixture, &loaded);
    ASSERT_TRUE(loaded);
    m_doc->noteSeparators = 3;
    const std::vector<uint8_t> bytes = docxtest::SaveDocx(*m_doc);
    m_docx = m_folder / "ours.docx";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before another program opens it.
    std::ofstream(m_docx, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Our main text as the text export shows it: non-empty paragraphs, table cells apart.
  std::vector<std::string> OurLines() const {
    // Only printable ASCII is kept, which drops the marks that end cells, rows and paragraphs. A
    // row mark's paragraph thus becomes empty and is left out, while the cells c1, c2 and c3 stay
    // as three lines. Other characters would vanish as well, so the fixture's text must stay
    // within ASCII.
    std::vector<std::string> lines;
    for (int32_t i = 0; i < m_doc->StoryParCount(TStory::Main); ++i) {
      std::u16string text;
      m_doc->Par(i).BuildText(text);
      std::string shown;
      for (const char16_t c : text)
        if (c >= 32 && c < 128) shown.push_back(static_cast<char>(c));
      if (!shown.empty()) lines.push_back(shown);
    }
    return lines;
  }

  fs::path m_folder;
  fs::path m_docx;
  std::unique_ptr<TDoc> m_doc;
};

TEST_F(DocxWriterPeersTest, LibreOfficeShowsOurTextTablesAndNotes) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  const auto convert = [&](const std::string& to) {
    // A profile of its own inside the test folder keeps the conversion apart from the user's
    // settings and from a LibreOffice that is already running.
    return RunQuietly(Quoted(soffice) + " -env:UserInstallation=file://" + (m_folder / "profile").string() +
                      " --headless --convert-to " + to + " --outdir " + Quoted(m_folder) + " " + Quoted(m_docx));
  };
  ASSERT_TRUE(convert("odt"));
  // The filter's name holds spaces and parentheses, so the single quotes keep it one argument of
  // the command line.
  ASSERT_TRUE(convert("'txt:Text (encoded):UTF8'"));

  std::vector<std::string> peer;
  for (std::string line : NonEmptyLines(ReadText(m_folder / "ours.txt"))) {
    // The text export indents and labels list items and marks notes its own way.
    line.erase(0, line.find_first_not_of(' '));
    // Takes off a label of one digit, a full stop and a blank: "1. First item" becomes "First
    // item". Our paragraph text has no label, since numbers are not stored in it. A list of ten or
    // more items would need a longer match.
    if (line.size() > 3 && line[0] >= '1' && line[0] <= '9' && line[1] == '.' && (line[2] == ' ' || line[2] == '\t'))
      line = line.substr(3);
    // The reference mark stands inside this line in the export, so the line is left out here and
    // from our own list below.
    if (line.find("Noted") != std::string::npos) continue;
    peer.push_back(line);
  }
  std::vector<std::string> ours = OurLines();
  std::erase_if(ours, [](const std::string& line) { return line.find("Noted") != std::string::npos; });
  EXPECT_EQ(peer, ours);

  // An ODT file is a zip package too, so our own zip reader takes out the content part, where the
  // elements can be counted.
  const std::string odtBytes = ReadText(m_folder / "ours.odt");
  TUnpackedZip odt(reinterpret_cast<const uint8_t*>(odtBytes.data()), odtBytes.size(), u"");
  const fs::path content = m_folder / "content.xml";
  ASSERT_EQ(odt.ExtractEntry(u"content.xml", content), TZipExtractResult::Extracted);
  const std::string xml = ReadText(content);
  // The blank after the name keeps "<table:table-row" and "<table:table-cell" out of this count.
  // Two rows of three cells give the 2 and 6 below.
  EXPECT_EQ(Count(xml, "<table:table "), 1);
  EXPECT_EQ(Count(xml, "<table:table-row"), 2);
  EXPECT_EQ(Count(xml, "<table:table-cell"), 6);
  EXPECT_EQ(Count(xml, "<text:note "), 1);
  EXPECT_NE(xml.find("The note."), std::string::npos);
}

TEST_F(DocxWriterPeersTest, PandocReadsOurHeadingsListsTablesAndNotes) {
  const fs::path pandoc = platform::FindOnSearchPath("pandoc");
  if (pandoc.empty()) GTEST_SKIP() << "pandoc is not installed: scripts/install-deps.sh --test-peers";
  const fs::path json = m_folder / "ours.json";
  ASSERT_TRUE(RunQuietly(Quoted(pandoc) + " -f docx -t json -o " + Quoted(json) + " " + Quoted(m_docx)));
  // Pandoc's JSON names the type of each node under "t", so finding a type shows that the
  // construct was recognised and not flattened to plain text.
  const std::string tree = ReadText(json);
  EXPECT_NE(tree.find("\"t\":\"Header\""), std::string::npos);
  EXPECT_NE(tree.find("\"t\":\"OrderedList\""), std::string::npos);
  EXPECT_NE(tree.find("\"t\":\"Table\""), std::string::npos);
  EXPECT_NE(tree.find("\"t\":\"Note\""), std::string::npos);
  // Pandoc stores each word as a string of its own, hence the search for "Peer" in quotes and not
  // for the whole heading.
  EXPECT_NE(tree.find("\"Peer\""), std::string::npos);
}

}  // namespace
