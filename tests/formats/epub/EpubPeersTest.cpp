// Books other programs read: a fixture of headings, lists, a table with merged and shaded cells,
// notes, pictures, a full-page cover, links, small capitals and an embedded Liberation font
// passes epubcheck, xmllint and pandoc; every document of the shared corpus that loads exports
// with well-formed chapters. Each peer skips, saying why, when its program or folder is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/model/Document.h"
#include "formats/epub/EpubPackage.h"
#include "platform/UserPrompt.h"
#include "tests/formats/epub/EpubBook.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/PlainTextFile.h"

namespace {

namespace fs = std::filesystem;
using namespace epubtest;

// The path is used twice, for the check that decides whether to skip and for the command line.
constexpr const char* kEpubcheckJar = "/usr/share/java/epubcheck.jar";

// The cover picture stands alone before the first heading, and \page separates the two heading 1
// chapters, so the text falls into 002.html and 003.html. The first list is a bullet
// (\levelnfc23), the second is decimal (\levelnfc0). In the table \clvmgf opens a vertical merge
// that \clvmrg continues in the next row, and \clcbpat2 shades the merged cell with the colour
// table's second colour.
std::string FixtureRtf() {
  return Rtf(
      "\\pard\\qc " + PictureRtf(300, 400, 0x336699, true, true) + "\\par"
      "\\pard\\s1 First chapter\\par"
      "\\pard Text with a {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt link}}, "
      "{\\scaps Small Capitals}, {\\b bold}, {\\i italic} and a note{\\super\\chftn{\\footnote\\pard{\\super\\chftn} "
      "A footnote.}}.\\par"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\leveltext\\'01\\'b7;\\levelnumbers;\\f2\\fi-360\\li720}"
      "\\listid1}{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat1\\leveltext\\'02\\'00.;\\levelnumbers\\'01;"
      "\\fi-360\\li720}\\listid2}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}"
      "\\pard\\ls1\\fi-360\\li720 Bullet one\\par\\pard\\ls1\\fi-360\\li720 Bullet two\\par"
      "\\pard\\ls2\\fi-360\\li720 Number one\\par\\pard\\ls2\\fi-360\\li720 Number two\\par"
      "\\pard\\s2 A section\\par"
      "\\trowd\\clvmgf\\clcbpat2\\cellx2000\\cellx4000\\pard\\intbl Merged\\cell\\pard\\intbl B1\\cell\\row"
      "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl\\cell\\pard\\intbl B2\\cell\\row"
      "\\pard After the table " + PictureRtf(60, 40, 0xCC3300, false) + "\\par"
      "\\pard\\page\\par\\pard\\s1 Second chapter\\par\\pard\\f3 Last words.\\par");
}

std::string FixtureRtfWithColours() {
  std::string rtf = FixtureRtf();
  // The colour table goes in front of the style sheet, its place in an RTF header. The lone
  // semicolon is entry 0, the automatic colour, then come black as 1 and yellow as 2, so \clcbpat2
  // means yellow. Rtf has to write a style sheet group: without one, find gives npos and insert
  // throws.
  rtf.insert(rtf.find("{\\stylesheet"), "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue0;}");
  return rtf;
}

// Writes the fixture with the size rule on and returns its path. The tests that need the book call
// this for themselves, so none depends on another having run first.
fs::path WriteFixtureBook() {
  bool loaded = false;
  auto doc = LoadRtfBytes(FixtureRtfWithColours(), &loaded);
  EXPECT_TRUE(loaded);
  TSaveDocAsEbook_Options options;
  options.title = u"The Fixture";
  options.author = u"John Ronald Reuel Tolkien Jr.";
  options.date = u"2012-07-31";
  TEbookExportSettings settings;
  settings.fontSave = 2;
  // Passes on just the folders that exist. Without Liberation fonts the book is still written, and
  // the soundness test leaves out its font checks on the same condition.
  for (const char* folder : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"}) {
    if (fs::is_directory(folder)) settings.fontFolders.push_back(folder);
  }
  const fs::path path = testsupport::TempDir() / "fixture.epub";
  WriteEpubWithSizeRule(*doc, options, settings, path, true);
  return path;
}

TEST(EpubPeers, TheFixtureBookIsSoundAndEmbedsItsFont) {
  const TBook book = ReadBook(WriteFixtureBook());
  ExpectSoundBook(book);
  // The full-page picture at the top of the fixture is expected as the cover image, under this
  // fixed name.
  EXPECT_TRUE(book.Has("Ops/images/cover.jpg"));
  EXPECT_NE(book["Ops/content.opf"].find("<meta name=\"cover\" content=\"cover\"/>"), std::string::npos);
  EXPECT_NE(book["Ops/content.opf"].find("linear=\"no\""), std::string::npos) << "the cover page is off the reading order";
  const std::string sheet = book["Ops/style.css"];
  // Repeats the folder test of WriteFixtureBook, so the two lists of folders have to be changed
  // together.
  if (fs::is_directory("/usr/share/fonts/truetype/liberation2") || fs::is_directory("/usr/share/fonts/truetype/liberation")) {
    EXPECT_NE(sheet.find("@font-face{font-family:\"Liberation Serif\""), std::string::npos) << sheet;
    EXPECT_NE(book["Ops/content.opf"].find("application/vnd.ms-opentype"), std::string::npos);
  }
  // Joins both text chapters, so the check does not depend on which of them holds the table.
  const std::string all = book["Ops/002.html"] + book["Ops/003.html"];
  EXPECT_NE(all.find("rowspan=\"2\""), std::string::npos) << all;
}

TEST(EpubPeers, EpubcheckFindsNoError) {
  // The jar is looked for first, so Java is not started when the jar is absent.
  if (!fs::exists(kEpubcheckJar) || !testsupport::RunQuietly("java -version"))
    GTEST_SKIP() << "epubcheck is not installed (Debian's epubcheck with a Java runtime)";
  const fs::path book = WriteFixtureBook();
  const fs::path report = testsupport::TempDir() / "epubcheck.txt";
  // A zero exit status means that the book passed. Both output streams go to the report, whose
  // text is shown if the check fails.
  const bool passed = std::system(("java -jar " + std::string(kEpubcheckJar) + " " + testsupport::Quoted(book) + " > " +
                                   testsupport::Quoted(report) + " 2>&1")
                                      .c_str()) == 0;
  EXPECT_TRUE(passed) << testsupport::ReadText(report);
}

TEST(EpubPeers, XmllintAcceptsEveryXmlPart) {
  if (!testsupport::RunQuietly("xmllint --version")) GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
  const TBook book = ReadBook(WriteFixtureBook());
  const fs::path folder = testsupport::TempDir() / "xmllint";
  fs::create_directories(folder);
  for (const auto& [name, bytes] : book.entries) {
    if (!name.ends_with(".html") && !name.ends_with(".opf") && !name.ends_with(".ncx")) continue;
    // The zip's folders are dropped, so nothing below the work folder has to be created. Two
    // entries with one file name would overwrite each other, which does no harm because a file is
    // checked before the next is written.
    const fs::path file = folder / fs::path(name).filename();
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // when xmllint opens the file. Binary mode keeps the line ends as they are in the book.
    std::ofstream(file, std::ios::binary) << bytes;
    // With --nonet xmllint fetches nothing from the network, so a DTD named in a file cannot make
    // the test depend on a connection.
    EXPECT_TRUE(testsupport::RunQuietly("xmllint --noout --nonet " + testsupport::Quoted(file))) << name;
  }
}

TEST(EpubPeers, PandocReadsTheDocumentsText) {
  if (!testsupport::RunQuietly("pandoc --version")) GTEST_SKIP() << "pandoc is not installed";
  const fs::path book = WriteFixtureBook();
  const fs::path text = testsupport::TempDir() / "fixture.txt";
  ASSERT_TRUE(testsupport::RunQuietly("pandoc -f epub -t plain " + testsupport::Quoted(book) + " -o " + testsupport::Quoted(text)));
  const std::string plain = testsupport::ReadText(text);
  // The fixture says "Small Capitals"; pandoc writes small capitals as upper case in plain text,
  // so finding them so shows that the formatting survived. The other words come from the headings,
  // the link, both lists, the table and the footnote.
  for (const char* words : {"First chapter", "link", "SMALL CAPITALS", "Bullet two", "Number two", "A section", "Merged",
                            "B2", "After the table", "Second chapter", "Last words.", "A footnote."})
    EXPECT_NE(plain.find(words), std::string::npos) << words << " in\n" << plain;
}

// Adds nothing to the shared corpus test; it gives the suite its own name, to which the
// instantiation below is tied.
class EpubCorpus : public testsupport::TCorpusLoadTest {};

TEST_P(EpubCorpus, ExportsWithWellFormedChapters) {
  // Stands before the load, so that questions asked while loading are answered too.
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  bool loaded = false;
  auto doc = testsupport::LoadDetected(GetParam(), &loaded);
  // A document that cannot be loaded says nothing about the export, so it is skipped and not
  // failed.
  if (!loaded) GTEST_SKIP() << "the document does not load";
  const fs::path path = testsupport::TempDir() / "corpus.epub";
  TSaveDocAsEbook_Options options;
  options.title = GetParam().stem().u16string();
  // Stops the test when the write throws, since there would be no book to read.
  ASSERT_NO_THROW(WriteEpubWithSizeRule(*doc, options, {}, path, true));
  const TBook book = ReadBook(path);
  EXPECT_TRUE(book.mimetypeStoredFirst);
  for (const auto& [name, bytes] : book.entries) {
    if (name.ends_with(".html") || name.ends_with(".opf") || name.ends_with(".ncx")) {
      // XmlError gives an empty text for well-formed XML, so a failure prints the error beside the
      // entry's name.
      EXPECT_EQ(XmlError(bytes), "") << name;
    }
  }
}

// The extension is compared as it is spelt, so a file ending in .RTF is not taken.
std::vector<fs::path> CorpusDocuments() {
  return testsupport::FilesBelow(testsupport::CorpusDir(), [](const fs::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".rtf" || extension == ".doc" || extension == ".docx" || extension == ".odt" || extension == ".wri";
  });
}

INSTANTIATE_TEST_SUITE_P(Shared, EpubCorpus, testing::ValuesIn(CorpusDocuments()),
                         testsupport::CorpusTestNameWithExtension);
// Without a corpus folder the list is empty and no test comes out of it, which GoogleTest would
// otherwise report as a failure of the suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EpubCorpus);

}  // namespace
