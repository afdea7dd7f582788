// DOCX files of other programs: LibreOffice's of an RTF, an ODT and an HTML document, pandoc's
// of Markdown, and python-docx's of a document with based-on styles, merged cells, sections,
// headers and footers. Each loads with the paragraphs the peer's own text export (or the
// writer's own reading) shows. Each peer that is missing is skipped, saying why.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "base/StyleSheet.h"
#include "formats/DocumentLoader.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::NonEmptyLines;
using testsupport::Quoted;
using testsupport::ReadText;
using testsupport::RunQuietly;

// Blanks of every kind as one space, none at the ends.
std::string Collapsed(const std::string& text) {
  // Works on UTF-8 bytes in one pass. Both sides of a comparison go through here, so differences
  // in spacing alone do not fail a test.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A no-break space is the two bytes C2 A0 in UTF-8. The bounds check keeps a C2 at the very
    // end from reading past the text, and both bytes must be consumed together or a stray A0 would
    // be copied to the output.
    const bool noBreakSpace = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0;
    if (noBreakSpace) ++i;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || noBreakSpace) {
      // A blank is written only after a character that is not one, which drops leading blanks and
      // folds runs: "  a \t b " becomes "a b ", and the loop after this one removes the last
      // space.
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += static_cast<char>(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The non-empty paragraphs of a story as the user reads them.
std::vector<std::string> StoryTexts(const TDoc& doc, TStory story) {
  std::vector<std::string> texts;
  // A story without paragraphs returns here, before its first and last indexes are asked for.
  if (doc.StoryParCount(story) == 0) return texts;
  // The last index is inclusive, hence <= rather than <.
  for (int32_t i = doc.StoryFirstPar(story); i <= doc.StoryLastPar(story); ++i) {
    std::u16string text;
    // Character codes below 32 in the built text become spaces rather than vanishing, so the words
    // on either side of one stay apart; Collapsed then folds them with their neighbours.
    doc.Par(i).BuildText(text);
    for (char16_t& c : text)
      if (c < 32) c = u' ';
    const std::string shown = Collapsed(platform::Utf16ToUtf8(text));
    // Paragraphs left with no visible text are dropped, as the expected lines come from
    // NonEmptyLines and hold no counterpart for them.
    if (!shown.empty()) texts.push_back(shown);
  }
  return texts;
}

// Every expected line is one of ours, in the same order.
void ExpectInOrder(const std::vector<std::string>& expected, const std::vector<std::string>& ours, const std::string& peer) {
  // Index of the first of our paragraphs that may still match. With ours a, b, c, d and b, d
  // expected, b is found at 1, the search goes on from 2, and d is found at 3. The extra a and c
  // pass without complaint, so this proves presence and order but not that nothing was added.
  size_t at = 0;
  for (const std::string& line : expected) {
    const std::string wanted = Collapsed(line);
    if (wanted.empty()) continue;
    size_t found = at;
    while (found < ours.size() && ours[found] != wanted) ++found;
    EXPECT_LT(found, ours.size()) << peer << ": \"" << wanted << "\" is not among our paragraphs from " << at;
    // After a miss the position stays where it was, so one absent line is reported once and the
    // lines after it are still looked for in the same stretch.
    if (found < ours.size()) at = found + 1;
  }
}

// Gives each test the document loader and a folder to work in, and puts back the loader that was
// installed before. Load is the way the tests open a peer's file: besides loading, it checks that
// the file was recognised as DOCX and that nothing was asked of the user.
class DocxReaderPeersTest : public testing::Test {
 protected:
  void SetUp() override {
    m_previous = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    // The tests share this folder, so each one uses file names of its own.
    m_folder = testsupport::TempDir() / "docx-peers";
    fs::create_directories(m_folder);
  }
  void TearDown() override { SetDocumentFiles(m_previous); }

  // The checks are EXPECTs, so a failed load is reported but the document is still returned and
  // the caller goes on with it.
  std::unique_ptr<TDoc> Load(const fs::path& path) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = path;
    EXPECT_TRUE(doc->Load(options)) << path;
    // Only the file name is set above, so the format compared here is the one Load itself put into
    // the options.
    EXPECT_EQ(options.format, TDocFormat::Docx) << path;
    EXPECT_TRUE(prompts.Asked().empty()) << path;
    return doc;
  }

  // Created anew with the fixture for each test, so a question recorded here comes from the
  // current test alone.
  platform::TScriptedPrompts prompts;
  fs::path m_folder;

 private:
  TDocumentFiles* m_previous = nullptr;
};

// The list item carries its label as literal \pntext, and the test finds that line again by the
// words "First item"; change the wording in both places.
constexpr const char* kRtfFixture =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}}"
    "{\\header \\pard Header of the RTF\\par}"
    "\\pard\\s1 A heading from RTF\\par"
    "\\pard\\s0 Plain text with {\\b bold} and {\\i italic} words.\\par"
    "\\pard\\qc Centred line\\par"
    "\\pard\\fi-360\\li720{\\pntext 1.\\tab}First item\\par"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Cell one\\cell Cell two\\cell\\row"
    "\\pard After the table\\par}";

// Flat ODT is a single XML file, so it can be written as text without building a zip package. The
// test looks for "Listed" and "Footnote here" to treat those lines apart.
constexpr const char* kFodtFixture =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\" "
    "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>"
    "<text:h text:outline-level=\"1\">An ODT heading</text:h>"
    "<text:p>An ODT paragraph with a <text:a xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xlink:href=\"https://example.com/\">link</text:a> inside.</text:p>"
    "<text:list><text:list-item><text:p>Listed one</text:p></text:list-item>"
    "<text:list-item><text:p>Listed two</text:p></text:list-item></text:list>"
    "<text:p>Footnote here<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
    "<text:note-body><text:p>The note text</text:p></text:note-body></text:note>.</text:p>"
    "<text:p>Last ODT paragraph</text:p></office:text></office:body></office:document>\n";

// The word "Bullet" in the list items is what the test cuts their labels by.
constexpr const char* kHtmlFixture =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title></head><body>"
    "<h1>An HTML heading</h1><p>Some <b>bold</b> HTML text</p><ul><li>Bullet one</li><li>Bullet two</li></ul>"
    "<table border=\"1\"><tr><td>H cell</td><td>Other cell</td></tr></table><p>The end</p></body></html>";

TEST_F(DocxReaderPeersTest, LibreOfficesDocxReadsAsItsTextExport) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  std::ofstream(m_folder / "from-rtf.rtf", std::ios::binary) << kRtfFixture;
  std::ofstream(m_folder / "from-odt.fodt", std::ios::binary) << kFodtFixture;
  std::ofstream(m_folder / "from-html.html", std::ios::binary) << kHtmlFixture;
  const auto convert = [&](const std::string& profile, const std::string& options, const std::string& out,
                           const std::vector<fs::path>& files) {
    // Each running LibreOffice needs a profile directory of its own: a second instance on the same
    // profile does not run independently of the first.
    std::string command = Quoted(soffice) + " -env:UserInstallation=file://" + (m_folder / profile).string() +
                          " --headless " + options + " --outdir " + Quoted(m_folder / out);
    for (const fs::path& file : files) command += " " + Quoted(file);
    return RunQuietly(command);
  };
  // Two profiles at once halve the wait for the peer.
  auto documents = std::async(std::launch::async, convert, "profile-a", "--convert-to 'docx:MS Word 2007 XML'", "docx",
                              std::vector<fs::path>{m_folder / "from-rtf.rtf", m_folder / "from-odt.fodt"});
  // The lambda refers to locals and to the fixture. A future from std::async waits in its
  // destructor, so even if the first assertion below leaves the test early, this run ends before
  // what it refers to is gone.
  auto web = std::async(std::launch::async, convert, "profile-b",
                        "--infilter='HTML (StarWriter)' --convert-to 'docx:MS Word 2007 XML'", "docx",
                        std::vector<fs::path>{m_folder / "from-html.html"});
  // Both runs must be over before the text export, which reads their output and uses profile-a
  // again.
  ASSERT_TRUE(documents.get());
  ASSERT_TRUE(web.get());
  const std::vector<fs::path> docx = {m_folder / "docx" / "from-rtf.docx", m_folder / "docx" / "from-odt.docx",
                                      m_folder / "docx" / "from-html.docx"};
  // The text is exported from the DOCX files, not from the sources, so LibreOffice and our reader
  // are compared on the same input.
  ASSERT_TRUE(convert("profile-a", "--convert-to 'txt:Text (encoded):UTF8'", "txt", docx));
  for (const fs::path& file : docx) {
    auto doc = Load(file);
    const std::vector<std::string> ours = StoryTexts(*doc, TStory::Main);
    std::vector<std::string> expected = NonEmptyLines(ReadText(m_folder / "txt" / (file.stem().string() + ".txt")));
    // The text export shows note marks and list labels its own way; those lines are compared
    // without them.
    std::erase_if(expected, [](const std::string& line) { return line.find("Footnote here") != std::string::npos; });
    // Cuts whatever stands before the word: for "1. Listed one" the match is at 3 and "Listed one"
    // remains. Lines without the word stay whole.
    for (std::string& line : expected)
      if (const size_t label = line.find("Listed"); label != std::string::npos) line = line.substr(label);
    for (std::string& line : expected)
      if (const size_t label = line.find("Bullet"); label != std::string::npos) line = line.substr(label);
    for (std::string& line : expected)
      if (const size_t label = line.find("First item"); label != std::string::npos) line = line.substr(label);
    // ExpectInOrder passes on an empty list, so an export that came out nearly empty has to be
    // caught here.
    ASSERT_GE(expected.size(), 4u) << file;
    ExpectInOrder(expected, ours, "LibreOffice " + file.filename().string());
  }
}

TEST_F(DocxReaderPeersTest, PandocsDocxReadsAsItsPlainText) {
  const fs::path pandoc = platform::FindOnSearchPath("pandoc");
  if (pandoc.empty()) GTEST_SKIP() << "pandoc is not installed: scripts/install-deps.sh --test-peers";
  std::ofstream(m_folder / "peer.md", std::ios::binary)
      << "# A pandoc heading\n\nA paragraph with **bold**, *italic* and `code`.\n\n"
         "> A quotation of two words\n\n1. First number\n2. Second number\n\n"
         "| Left | Right |\n|------|-------|\n| a1   | b1    |\n\nA [link](https://example.com/) and a note.[^1]\n\n"
         "[^1]: The note of pandoc.\n\nThe last paragraph.\n";
  ASSERT_TRUE(RunQuietly(Quoted(pandoc) + " -f markdown -t docx -o " + Quoted(m_folder / "peer.docx") + " " +
                         Quoted(m_folder / "peer.md")));
  // pandoc reads back its own DOCX to give the expected text. Without wrapping, each paragraph
  // stays on one line and can equal one of our paragraphs whole.
  ASSERT_TRUE(RunQuietly(Quoted(pandoc) + " -f docx -t plain --wrap=none -o " + Quoted(m_folder / "peer.txt") + " " +
                         Quoted(m_folder / "peer.docx")));
  auto doc = Load(m_folder / "peer.docx");
  const std::vector<std::string> ours = StoryTexts(*doc, TStory::Main);
  std::vector<std::string> expected;
  for (const std::string& line : NonEmptyLines(ReadText(m_folder / "peer.txt"))) {
    // Plain text marks lists, tables, quotations and notes with characters of its own.
    if (line.find("First number") != std::string::npos || line.find("Second number") != std::string::npos ||
        line.find('|') != std::string::npos || line.find("--") != std::string::npos || line.find("[1]") != std::string::npos ||
        line.find("a1") != std::string::npos || line.find("Left") != std::string::npos)
      continue;
    expected.push_back(line.starts_with("  ") ? line.substr(2) : line);
  }
  // Guards against the filter above leaving too little to compare.
  ASSERT_GE(expected.size(), 3u);
  ExpectInOrder(expected, ours, "pandoc");
}

// Writes the DOCX to the first argument, then reopens it and writes its paragraphs to the second,
// one a line. In python-docx a document's paragraphs are those of the body outside tables, so the
// cell texts do not appear in that list.
constexpr const char* kPythonDocxScript = R"(
import sys
from docx import Document
from docx.enum.section import WD_SECTION
from docx.enum.style import WD_STYLE_TYPE
document = Document()
styles = document.styles
parent = styles.add_style('Peer Parent', WD_STYLE_TYPE.PARAGRAPH)
parent.base_style = styles['Normal']
parent.font.bold = True
child = styles.add_style('Peer Child', WD_STYLE_TYPE.PARAGRAPH)
child.base_style = parent
child.font.italic = True
document.sections[0].header.paragraphs[0].text = 'Header of python-docx'
document.sections[0].footer.paragraphs[0].text = 'Footer of python-docx'
document.add_paragraph('Parent styled paragraph', style='Peer Parent')
document.add_paragraph('Child styled paragraph', style='Peer Child')
table = document.add_table(rows=2, cols=3)
table.cell(0, 0).merge(table.cell(0, 1)).text = 'Merged across'
table.cell(0, 2).text = 'Alone'
table.cell(1, 0).merge(table.cell(1, 2)).text = 'Whole row'
document.add_paragraph('Before the new section')
section = document.add_section(WD_SECTION.NEW_PAGE)
section.header.is_linked_to_previous = False
section.header.paragraphs[0].text = 'Second header'
document.add_paragraph('In the second section')
document.save(sys.argv[1])
with open(sys.argv[2], 'w', encoding='utf-8') as out:
    for paragraph in Document(sys.argv[1]).paragraphs:
        out.write(paragraph.text + '\n')
)";

TEST_F(DocxReaderPeersTest, PythonDocxStylesTablesSectionsAndHeaders) {
  // Debian's own interpreter, where its python3-docx lives.
  const fs::path python = fs::exists("/usr/bin/python3") ? fs::path("/usr/bin/python3") : platform::FindOnSearchPath("python3");
  // The interpreter alone is not enough, so the import is tried as well. The empty path is tested
  // first, which keeps a command from being built without a program.
  if (python.empty() || !RunQuietly(Quoted(python) + " -c 'import docx'"))
    GTEST_SKIP() << "python3-docx is not installed: scripts/install-deps.sh --test-peers";
  std::ofstream(m_folder / "make.py", std::ios::binary) << kPythonDocxScript;
  ASSERT_TRUE(RunQuietly(Quoted(python) + " " + Quoted(m_folder / "make.py") + " " + Quoted(m_folder / "python.docx") + " " +
                         Quoted(m_folder / "python.txt")));
  auto doc = Load(m_folder / "python.docx");
  const std::vector<std::string> ours = StoryTexts(*doc, TStory::Main);
  ExpectInOrder(NonEmptyLines(ReadText(m_folder / "python.txt")), ours, "python-docx");
  // The cells are checked apart because the script's text has none of them. They are expected row
  // by row, each merged cell giving its text once.
  ExpectInOrder({"Merged across", "Alone", "Whole row"}, ours, "python-docx cells");
  // One section comes with the new document and the script adds another.
  EXPECT_GE(doc->Sections().size(), 2u);
  const std::vector<std::string> headers = StoryTexts(*doc, TStory::HeadersFooters);
  // Looked up one by one, since the order of headers and footers within their story is not part of
  // what is tested.
  for (const std::string text : {"Header of python-docx", "Footer of python-docx", "Second header"})
    EXPECT_NE(std::find(headers.begin(), headers.end(), text), headers.end()) << text;
  // The child style is italic of its own and bold through its base.
  const TStyleList& styles = doc->Styles();
  const int child = styles.IndexOfName(u"Peer Child");
  // A negative index means the style was not found; stopping here keeps it from being used as a
  // subscript below.
  ASSERT_GE(child, 0);
  // Starts zeroed, so a 1 found afterwards was put there by resolving the style. The script sets
  // bold on Peer Parent only, which makes it the proof that the base was followed.
  TCharProps effective{};
  ResolveStyleFormats(styles[child], &effective, nullptr);
  EXPECT_EQ(effective[cpBold], 1);
  EXPECT_EQ(effective[cpItalic], 1);
}

}  // namespace
