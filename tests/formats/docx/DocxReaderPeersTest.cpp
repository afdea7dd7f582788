// Other programs write DOCX from documents we generate, and their own plain text of the same
// documents: the paragraphs we load must equal their text. Each peer skips, saying why, where it
// is not installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "formats/DocumentLoader.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::NonEmptyLines;
using testsupport::Quoted;
using testsupport::ReadText;
using testsupport::RunQuietly;

std::unique_ptr<TDoc> LoadFile(const std::filesystem::path& path) {
  TDocumentFiles* previous = SetDocumentFiles(nullptr);
  InstallDocumentLoader();
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Docx;
  const bool loaded = doc->Load(options);
  SetDocumentFiles(previous);
  if (!loaded) return nullptr;
  return doc;
}

// The non-empty paragraphs of a story as UTF-8, without marks and other control characters.
std::vector<std::string> StoryTexts(const TDoc& doc, TStory story) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    if (doc.StoryOfPar(i) != story) continue;
    std::u16string text;
    doc.Par(i).BuildText(text);
    std::erase_if(text, [](char16_t c) { return c < 0x20; });
    if (!text.empty()) texts.push_back(platform::Utf16ToUtf8(text));
  }
  return texts;
}

std::vector<std::string> LoadedParagraphs(const std::filesystem::path& path) {
  const std::unique_ptr<TDoc> doc = LoadFile(path);
  if (doc == nullptr) return {"(not loaded)"};
  return StoryTexts(*doc, TStory::Main);
}

// LibreOffice converts the sources into the target filter, with a profile of its own.
bool LibreOfficeConvert(const std::filesystem::path& soffice, const std::vector<std::filesystem::path>& sources,
                        const std::string& filter, const std::filesystem::path& outFolder, const std::string& profile) {
  std::string files;
  for (const std::filesystem::path& source : sources) files += " " + Quoted(source);
  return RunQuietly(Quoted(soffice) + " -env:UserInstallation=file://" + (outFolder.parent_path() / profile).string() +
                    " --headless --convert-to " + filter + " --outdir " + Quoted(outFolder) + files);
}

constexpr const char* kDocxFilter = "'docx:MS Word 2007 XML'";
constexpr const char* kTextFilter = "'txt:Text (encoded):UTF8'";

}  // namespace

TEST(DocxReaderPeers, LibreOfficeDocxOfRtfOdtAndHtmlLoadsAsItsOwnText) {
  const auto soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const auto folder = testsupport::TempDir() / "docx-libreoffice";
  std::filesystem::create_directories(folder);
  const struct {
    std::string name;
    std::string text;
  } sources[] = {
      {"rtf.rtf",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Plain {\\b bold} and {\\i italic} caf\\'e9\\par"
       "\\trowd\\cellx2000\\cellx4000\\intbl One\\cell Two\\cell\\row\\pard After the table\\par"
       "\\pard Second {\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt link}} line\\par}"},
      {"odt.fodt",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
       "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>"
       "<text:h text:outline-level=\"1\">A heading</text:h><text:p>First paragraph</text:p>"
       "<table:table><table:table-column table:number-columns-repeated=\"2\"/><table:table-row>"
       "<table:table-cell><text:p>Left</text:p></table:table-cell><table:table-cell><text:p>Right</text:p></table:table-cell>"
       "</table:table-row></table:table><text:p>Last <text:bookmark text:name=\"here\"/>paragraph</text:p>"
       "</office:text></office:body></office:document>\n"},
      {"html.html",
       "<html><body><p>First <b>bold</b> paragraph</p><table border=\"1\"><tr><td>Cell one</td><td>Cell two</td></tr></table>"
       "<h1>Heading here</h1><p>Link to <a href=\"http://example.com/x\">example</a> end</p></body></html>"},
  };
  std::vector<std::filesystem::path> paths;
  for (const auto& source : sources) {
    paths.push_back(folder / source.name);
    std::ofstream(paths.back(), std::ios::binary) << source.text;
  }
  // Both conversions at once, each with a profile of its own, halve the wait for the peer.
  auto docx = std::async(std::launch::async, LibreOfficeConvert, soffice, paths, kDocxFilter, folder / "docx", "profile-docx");
  auto text = std::async(std::launch::async, LibreOfficeConvert, soffice, paths, kTextFilter, folder / "txt", "profile-txt");
  ASSERT_TRUE(docx.get());
  ASSERT_TRUE(text.get());
  for (const std::filesystem::path& path : paths) {
    const std::vector<std::string> expected = NonEmptyLines(ReadText(folder / "txt" / (path.stem().string() + ".txt")));
    ASSERT_GE(expected.size(), 3u) << path;
    EXPECT_EQ(LoadedParagraphs(folder / "docx" / (path.stem().string() + ".docx")), expected) << path;
  }
}

TEST(DocxReaderPeers, PandocDocxLoadsAsItsPlainText) {
  const auto pandoc = platform::FindOnSearchPath("pandoc");
  if (pandoc.empty()) GTEST_SKIP() << "pandoc is not installed";
  const auto folder = testsupport::TempDir() / "docx-pandoc";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "peer.md", std::ios::binary)
      << "# A heading\n\nPlain *italic* and **bold** caf\u00e9.\n\nA [link](http://example.com/a) here.\n\n"
         "## Second level\n\nLast paragraph with `code`.\n";
  ASSERT_TRUE(RunQuietly(Quoted(pandoc) + " -f markdown -t docx -o " + Quoted(folder / "peer.docx") + " " + Quoted(folder / "peer.md")));
  ASSERT_TRUE(RunQuietly(Quoted(pandoc) + " -f markdown -t plain --wrap=none -o " + Quoted(folder / "peer.txt") + " " + Quoted(folder / "peer.md")));
  std::vector<std::string> expected = NonEmptyLines(ReadText(folder / "peer.txt"));
  ASSERT_EQ(expected.size(), 5u);
  // Plain text underlines or capitalises headings; the document keeps their text.
  expected[0] = "A heading";
  expected[3] = "Second level";
  EXPECT_EQ(LoadedParagraphs(folder / "peer.docx"), expected);
}

TEST(DocxReaderPeers, PythonDocxStyleChainsMergedCellsSectionsHeadersAndFooters) {
  const std::filesystem::path python = "/usr/bin/python3";
  if (!std::filesystem::exists(python) || !RunQuietly(Quoted(python) + " -c 'import docx'")) {
    GTEST_SKIP() << "python3-docx is not installed";
  }
  const auto folder = testsupport::TempDir() / "docx-python";
  std::filesystem::create_directories(folder);
  const auto script = folder / "make.py";
  std::ofstream(script, std::ios::binary) << R"(import sys
import docx
from docx.enum.section import WD_SECTION
from docx.enum.style import WD_STYLE_TYPE
d = docx.Document()
base = d.styles.add_style('Chain Base', WD_STYLE_TYPE.PARAGRAPH)
base.font.bold = True
middle = d.styles.add_style('Chain Middle', WD_STYLE_TYPE.PARAGRAPH)
middle.base_style = base
middle.font.italic = True
top = d.styles.add_style('Chain Top', WD_STYLE_TYPE.PARAGRAPH)
top.base_style = middle
d.add_paragraph('Styled through a chain', style='Chain Top')
table = d.add_table(rows=2, cols=3)
table.cell(0, 0).merge(table.cell(0, 1)).text = 'Merged across'
table.cell(0, 2).merge(table.cell(1, 2)).text = 'Merged down'
table.cell(1, 0).text = 'Below one'
table.cell(1, 1).text = 'Below two'
d.sections[0].header.paragraphs[0].text = 'Header text'
d.sections[0].footer.paragraphs[0].text = 'Footer text'
d.add_section(WD_SECTION.CONTINUOUS)
d.add_paragraph('Second section')
d.save(sys.argv[1])
)";
  ASSERT_TRUE(RunQuietly(Quoted(python) + " " + Quoted(script) + " " + Quoted(folder / "peer.docx")));
  const std::unique_ptr<TDoc> doc = LoadFile(folder / "peer.docx");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(StoryTexts(*doc, TStory::Main),
            (std::vector<std::string>{"Styled through a chain", "Merged across", "Merged down", "Below one", "Below two", "Second section"}));
  EXPECT_EQ(StoryTexts(*doc, TStory::HeadersFooters), (std::vector<std::string>{"Header text", "Footer text"}));
  // Bold from the chain's base and italic from its middle reach the top style's paragraph.
  const std::string first = DescribeContent(doc->Par(0).Content());
  EXPECT_NE(first.find("<2:1>"), std::string::npos) << first;
  EXPECT_NE(first.find("<3:1>"), std::string::npos) << first;
  ASSERT_EQ(doc->TableRows().size(), 2u);
  const TRowFormat& row = doc->TableRows()[0]->format;
  ASSERT_EQ(row.cellCount, 2);
  EXPECT_EQ(row.cells[1].mergeStart, 1);
  EXPECT_EQ(doc->TableRows()[1]->format.cells[2].merged, 1);
  ASSERT_EQ(doc->Sections().size(), 2u);
  EXPECT_EQ(doc->Sections()[0]->format.breakType, TSectionBreak::Continuous);

  const auto soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) return;
  ASSERT_TRUE(LibreOfficeConvert(soffice, {folder / "peer.docx"}, kTextFilter, folder / "txt", "profile-txt"));
  EXPECT_EQ(StoryTexts(*doc, TStory::Main), NonEmptyLines(ReadText(folder / "txt" / "peer.txt")));
}
