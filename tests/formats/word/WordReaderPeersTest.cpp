// Other programs read the same Word files: LibreOffice's Word 97 export of a document with
// styles, lists, a merged table, sections in columns, a header, notes, fields, a bookmark and
// a picture, and small Word 6 files of a generator of our own. antiword, catdoc, wvText and
// LibreOffice's text export find the text we read, olefile the document properties, and the
// same document read through RTF the table grid, list paragraphs and note texts. Each peer that
// is missing is skipped, saying why.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/DocProps.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"
#include "formats/DocumentLoader.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/formats/word/WordDocBuilder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/PeerText.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Collapsed;
using testsupport::ExpectParagraphsIn;
using testsupport::ParagraphTexts;
using testsupport::Quoted;
using testsupport::ReadText;
using testsupport::RunQuietly;

// Each test gets the word-peers folder below the test temp directory and an installed loader that
// lives as long as the fixture. Test documents, converted files and tool outputs all go to that
// folder, so their names must differ between the tests, or one would read what another has left
// behind.
class WordReaderPeersTest : public testing::Test {
 protected:
  void SetUp() override {
    // The open mode is a global, so it is reset here lest a value set by an earlier test change
    // how the documents load.
    OpenModeFlags = 0;
    m_folder = testsupport::TempDir() / "word-peers";
    // An existing folder is not an error and is not emptied: files of an earlier run stay until
    // they are written again.
    fs::create_directories(m_folder);
  }
  // A failed load is reported with EXPECT, since a function that returns a value cannot use
  // ASSERT. The document is returned all the same, so the caller's checks go on with whatever was
  // read.
  std::unique_ptr<TDoc> Load(const fs::path& path, TDocFormat format) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = path;
    options.format = format;
    EXPECT_TRUE(doc->Load(options)) << path;
    return doc;
  }

  // The text a tool prints for the file; empty when the tool is missing or fails.
  std::string ToolText(const std::string& tool, const std::string& arguments, const fs::path& file) {
    // Callers look for the tool themselves before comparing, so that a missing one is skipped and
    // not compared as an empty text.
    if (platform::FindOnSearchPath(tool).empty()) return {};
    // The name joins the file's stem and the tool, so two tools reading one file keep apart:
    // peer.doc gives peer.antiword.txt for antiword.
    const fs::path out = m_folder / (file.stem().string() + "." + tool + ".txt");
    // antiword reads Word 6 files only now and then when its memory layout is randomised.
    const std::string run = tool == "antiword" && !platform::FindOnSearchPath("setarch").empty() ? "setarch -R " + tool : tool;
    (void)std::system((run + " " + arguments + " " + Quoted(file) + " > " + Quoted(out) + " 2>/dev/null").c_str());
    // The exit status is dropped on purpose: the shell's redirection has already emptied the
    // output file, so a tool that fails leaves no text of an earlier run, and the failure shows up
    // as missing paragraphs.
    return Collapsed(ReadText(out));
  }

  platform::TScriptedPrompts prompts;
  fs::path m_folder;

 private:
  testsupport::TInstalledLoader m_loader;
};

// The generator writes the same text twice, once plain and once as a complex file with a piece
// table, because neither tool reads both kinds. Both tools are therefore needed, and the test is
// skipped as a whole when one is missing.
TEST_F(WordReaderPeersTest, Word6FilesOfOurGeneratorReadAsTheToolsReadThem) {
  if (platform::FindOnSearchPath("antiword").empty() || platform::FindOnSearchPath("catdoc").empty())
    GTEST_SKIP() << "antiword or catdoc is not installed: scripts/install-deps.sh --test-peers";
  for (const bool complex : {false, true}) {
    wordtest::TDocPlan plan;
    plan.word6 = true;
    plan.complex = complex;
    plan.text = u"A first paragraph of the generator\rA second one with \u00E9t\u00E9 and bold words\r";
    plan.chars = {{51, 55, {85, 1}}};  // one-byte modifier: bold
    // The letters run from A to Z and start again: i = 25 gives Z, i = 26 gives A, and the last
    // line, i = 39, gives N.
    for (int i = 0; i < 40; ++i) plan.text += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" of filler text\r";
    const fs::path path = wordtest::WriteDoc(m_folder / (complex ? "word6-pieces.doc" : "word6-plain.doc"), wordtest::BuildDoc(plan).file);
    auto doc = Load(path, TDocFormat::WordBinary);
    const std::vector<std::string> ours = ParagraphTexts(*doc, TStory::Main);
    // The two opening paragraphs and the 40 filler lines make 42. It is an ASSERT because the next
    // check indexes the list.
    ASSERT_EQ(ours.size(), 42u) << path;
    EXPECT_EQ(ours[1], "A second one with \u00E9t\u00E9 and bold words");
    // antiword reads Word 6 text only without a piece table, catdoc only with one.
    const std::string tool = complex ? "catdoc" : "antiword";
    // The options ask both tools for UTF-8, the encoding of our own paragraph texts; -w 0 keeps
    // antiword from wrapping long lines.
    ExpectParagraphsIn(ours, ToolText(tool, complex ? "-d utf-8" : "-w 0 -m UTF-8.txt", path), tool);
  }
}

}  // namespace

namespace {

// A PNG of 8 x 4 pixels in two colours, in base64.
std::string PictureData() {
  // Encodes the picture in memory, so the document carries it inline and the test needs no image
  // file.
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(8, 4, platform::TPixelFormat::Bits24));
  // The inner loop counts bytes, not pixels: a row has 8 * 3 = 24 of them. The first 12 are the
  // left four pixels in dark grey 0x20, the rest the right four in light grey 0xE0.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width() * 3; ++x) bitmap.ScanLine(y)[x] = static_cast<uint8_t>(x < 12 ? 0x20 : 0xE0);
  const std::vector<uint8_t> bytes = platform::EncodePng(bitmap);
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each step packs three bytes into 24 bits and writes them as four digits of six bits. Bytes
  // past the end count as zero, and their digits become '='. A single last byte 0x4D makes the
  // group 0x4D0000, whose digits 19 and 16 give "TQ==".
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t group = uint32_t{bytes[i]} << 16 | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

// Writes the test document as flat OpenDocument XML, one file that LibreOffice converts to the
// other formats. Only the last paragraph depends on withPicture. Some wording is relied on below:
// the word "note" and the opening "The mark is on page" select paragraphs to leave out, and the
// footnote texts are compared literally. The covered cells hold the places that a spanning cell
// takes, so each table row still fills three columns.
std::string PeerDocument(bool withPicture) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
         "<office:meta><dc:title>Peer title</dc:title><meta:initial-creator>Peer Author</meta:initial-creator>"
         "<dc:creator>Peer Author</dc:creator></office:meta>\n"
         "<office:styles>"
         "<style:style style:name=\"Quote\" style:family=\"paragraph\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
         "<text:list-style style:name=\"L1\">"
         "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\" style:num-suffix=\".\"/>"
         "<text:list-level-style-number text:level=\"2\" style:num-format=\"a\" style:num-suffix=\")\"/>"
         "</text:list-style>"
         "</office:styles>\n"
         "<office:automatic-styles>"
         "<style:style style:name=\"Sect2\" style:family=\"section\"><style:section-properties>"
         "<style:columns fo:column-count=\"2\" fo:column-gap=\"1cm\"/></style:section-properties></style:style>"
         "</office:automatic-styles>\n"
         "<office:master-styles><style:master-page style:name=\"Standard\">"
         "<style:header><text:p>Header on page <text:page-number text:select-page=\"current\">1</text:page-number></text:p></style:header>"
         "</style:master-page></office:master-styles>\n"
         "<office:body><office:text>\n"
         "<text:h text:outline-level=\"1\">Peer heading</text:h>\n"
         "<text:p text:style-name=\"Quote\">A styled quote</text:p>\n"
         "<text:p>A <text:bookmark-start text:name=\"Mark\"/>marked<text:bookmark-end text:name=\"Mark\"/> word</text:p>\n"
         "<text:p>A note<text:note text:id=\"n1\" text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
         "<text:note-body><text:p>The footnote text</text:p><text:p>Its second paragraph</text:p></text:note-body></text:note>"
         " and an endnote<text:note text:id=\"n2\" text:note-class=\"endnote\"><text:note-citation>i</text:note-citation>"
         "<text:note-body><text:p>The endnote text</text:p></text:note-body></text:note>.</text:p>\n"
         "<text:p>The mark is on page <text:bookmark-ref text:reference-format=\"page\" text:ref-name=\"Mark\">1</text:bookmark-ref></text:p>\n"
         "<text:list text:style-name=\"L1\"><text:list-item><text:p>First item</text:p></text:list-item>"
         "<text:list-item><text:p>Second item</text:p><text:list><text:list-item><text:p>Nested item</text:p></text:list-item>"
         "</text:list></text:list-item></text:list>\n"
         "<text:p>Between the lists</text:p>\n"
         "<text:list text:style-name=\"L1\"><text:list-item text:start-value=\"5\"><text:p>Restarted at five</text:p></text:list-item>"
         "<text:list-item><text:p>Then six</text:p></text:list-item></text:list>\n"
         "<table:table table:name=\"T1\"><table:table-column table:number-columns-repeated=\"3\"/>"
         "<table:table-row><table:table-cell table:number-columns-spanned=\"2\"><text:p>Merged</text:p></table:table-cell>"
         "<table:covered-table-cell/><table:table-cell><text:p>C</text:p></table:table-cell></table:table-row>"
         "<table:table-row><table:table-cell table:number-rows-spanned=\"2\"><text:p>D</text:p></table:table-cell>"
         "<table:table-cell><text:p>E</text:p></table:table-cell><table:table-cell><text:p>F</text:p></table:table-cell></table:table-row>"
         "<table:table-row><table:covered-table-cell/><table:table-cell><text:p>G</text:p></table:table-cell>"
         "<table:table-cell><text:p>H</text:p></table:table-cell></table:table-row></table:table>\n"
         "<text:section text:name=\"S1\" text:style-name=\"Sect2\"><text:p>Text of a section in two columns</text:p></text:section>\n"
         "<text:p>The last paragraph" +
         (withPicture ? " with a picture <draw:frame draw:name=\"png\" text:anchor-type=\"as-char\" svg:width=\"2cm\" "
                        "svg:height=\"1cm\"><draw:image><office:binary-data>" +
                            PictureData() + "</office:binary-data></draw:image></draw:frame>"
                      : std::string()) +
         "</text:p>\n"
         "</office:text></office:body></office:document>\n";
}

// What a table and its lists look like, for comparing two readings of one document.
struct TStructure {
  std::vector<std::string> rows;       // per row: each cell's merge state, '.' plain, 'v' merged, 'V' first
  std::vector<std::string> listItems;  // each listed paragraph's text and level
  // One entry for each paragraph, not for each note: the footnote of the test document has two
  // paragraphs and gives two entries.
  std::vector<std::string> footnotes, endnotes;
  size_t shapes = 0;
  // The defaulted comparison covers every member and is sensitive to order, so rows or list items
  // that come in another sequence make two structures differ.
  bool operator==(const TStructure&) const = default;
};

// GoogleTest prints both sides of a failed EXPECT_EQ through this operator; without it a mismatch
// would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const TStructure& s) {
  for (const auto& row : s.rows) out << "row " << row << "\n";
  for (const auto& item : s.listItems) out << "item " << item << "\n";
  for (const auto& note : s.footnotes) out << "footnote " << note << "\n";
  for (const auto& note : s.endnotes) out << "endnote " << note << "\n";
  out << "shapes " << s.shapes << "\n";
  return out;
}

// Reduces a document to what must survive in either format. Positions, widths and fonts are left
// out, since the Word and RTF files need not agree on them.
TStructure StructureOf(const TDoc& doc) {
  TStructure s;
  for (const TTableRow* row : doc.TableRows()) {
    std::string cells;
    for (int i = 0; i < row->format.cellCount; ++i) {
      const TCellFormat& cell = row->format.cells[static_cast<size_t>(i)];
      // The start of a merge is tested first, so a cell that carries both marks counts as the
      // first one. A row of a plain cell, a first cell and a merged one reads ".Vv".
      cells += cell.mergeStart != 0 ? 'V' : cell.merged != 0 ? 'v' : '.';
    }
    s.rows.push_back(cells);
  }
  // The index goes straight to Par, so this relies on the paragraphs of the main story being
  // numbered from 0, ahead of other stories.
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) {
    const TParFormat& format = doc.Par(i).Format();
    // A list number of zero or below means that the paragraph is in no list.
    if (GetParProp(format, ppList) <= 0) continue;
    std::u16string text;
    doc.Par(i).BuildText(text);
    std::string shown;
    // Control characters such as marks at the paragraph's end are dropped. The list texts of the
    // test document are plain ASCII, so narrowing each character to one byte loses nothing.
    for (char16_t c : text)
      if (c >= 32) shown += static_cast<char>(c);
    // The level is part of the entry, so a nested item that comes back at the outer level is
    // noticed although its text is right.
    s.listItems.push_back(shown + " @" + std::to_string(GetParProp(format, ppListLevel)));
  }
  s.footnotes = ParagraphTexts(doc, TStory::Footnotes);
  s.endnotes = ParagraphTexts(doc, TStory::Endnotes);
  s.shapes = doc.Shapes().size();
  return s;
}

}  // namespace

// LibreOffice turns one source document into a Word and an RTF file, and then the Word file into
// text. Our reading of the Word file is compared with that text, with each installed text tool,
// with olefile for the properties, and last with our own reading of the RTF file. Without
// LibreOffice there is no file to read, so only its absence skips the whole test.
TEST_F(WordReaderPeersTest, LibreOfficesWordFilesReadAsThePeersReadThem) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before soffice starts.
  std::ofstream(m_folder / "peer.fodt", std::ios::binary) << PeerDocument(true);
  // catdoc loses the text after a picture: it reads the same document without one.
  std::ofstream(m_folder / "no-picture.fodt", std::ios::binary) << PeerDocument(false);
  // A profile of its own keeps the run apart from the user's settings and from a LibreOffice that
  // is already open, which would otherwise hold the profile. The target goes into the command as
  // it is, so callers add shell quotes where a filter name has spaces. The result keeps the stem
  // of the input, as in doc/peer.doc for peer.fodt, and a second file can share the slow start.
  const auto convert = [&](const std::string& target, const std::string& out, const fs::path& file, const fs::path& more = {}) {
    return RunQuietly(Quoted(soffice) + " -env:UserInstallation=file://" + (m_folder / "profile").string() +
                      " --headless --convert-to " + target + " --outdir " + Quoted(m_folder / out) + " " + Quoted(file) +
                      (more.empty() ? std::string() : " " + Quoted(more)));
  };
  ASSERT_TRUE(convert("'doc:MS Word 97'", "doc", m_folder / "peer.fodt", m_folder / "no-picture.fodt"));
  ASSERT_TRUE(convert("rtf", "rtf", m_folder / "peer.fodt"));
  const fs::path doc = m_folder / "doc" / "peer.doc";
  // The text is made from the Word file and not from the source, so LibreOffice and our reader
  // start from the same bytes.
  ASSERT_TRUE(convert("'txt:Text (encoded):UTF8'", "txt", doc));

  auto ours = Load(doc, TDocFormat::WordBinary);
  std::vector<std::string> paragraphs;
  // Note marks are shown in each tool's own way; the paragraphs around them are compared.
  for (const std::string& text : ParagraphTexts(*ours, TStory::Main))
    if (text.find("note") == std::string::npos) paragraphs.push_back(text);
  // The source has 19 main paragraphs without the word "note", table cells included. The lower
  // bound fails a reading that loses more than four of them, which the comparisons below could not
  // notice, as they look only for the paragraphs we did read.
  ASSERT_GE(paragraphs.size(), 15u);
  ExpectParagraphsIn(paragraphs, Collapsed(ReadText(m_folder / "txt" / "peer.txt")), "LibreOffice");
  if (!platform::FindOnSearchPath("antiword").empty())
    ExpectParagraphsIn(paragraphs, ToolText("antiword", "-w 0 -m UTF-8.txt", doc), "antiword");
  // catdoc and wvText show field codes with the results: they are compared without the field.
  std::vector<std::string> withoutFields = paragraphs;
  // The page reference is the only field in the main text; the page number in the header belongs
  // to another story and is not in this list.
  std::erase_if(withoutFields, [](const std::string& text) { return text.starts_with("The mark is on page"); });
  if (!platform::FindOnSearchPath("catdoc").empty()) {
    const fs::path noPicture = m_folder / "doc" / "no-picture.doc";
    std::vector<std::string> plain;
    // The loaded document is a temporary that is gone before the loop body runs, so the loop must
    // go over texts that ParagraphTexts returns by value.
    for (const std::string& text : ParagraphTexts(*Load(noPicture, TDocFormat::WordBinary), TStory::Main))
      if (text.find("note") == std::string::npos && !text.starts_with("The mark is on page")) plain.push_back(text);
    ExpectParagraphsIn(plain, ToolText("catdoc", "-d utf-8 -w", noPicture), "catdoc");
  }
  if (!platform::FindOnSearchPath("wvText").empty()) {
    (void)std::system(("wvText " + Quoted(doc) + " " + Quoted(m_folder / "wv.txt") + " >/dev/null 2>&1").c_str());
    // Unlike the other tools, wvText writes to a file named on its command line, so its output is
    // read here and not through ToolText.
    ExpectParagraphsIn(withoutFields, Collapsed(ReadText(m_folder / "wv.txt")), "wvText");
  }

  // The document properties as olefile reads them.
  const std::string script =
      "import olefile,sys\n"
      "m=olefile.OleFileIO(sys.argv[1]).get_metadata()\n"
      "print((m.title or b'').decode('cp1252'));print((m.author or b'').decode('cp1252'))\n"
      "for n in (m.num_pages,m.num_words,m.num_chars): print('-' if n is None else n)\n";
  // The script prints title, author, pages, words and characters in this order, one to a line; the
  // indices below depend on it.
  std::ofstream(m_folder / "props.py") << script;
  // Trying the import finds out whether both Python and the module are there. If not, only the
  // properties are left out and the RTF comparison still runs.
  if (RunQuietly("/usr/bin/python3 -c 'import olefile'")) {
    ASSERT_EQ(std::system(("/usr/bin/python3 " + Quoted(m_folder / "props.py") + " " + Quoted(doc) + " > " +
                           Quoted(m_folder / "props.txt") + " 2>/dev/null").c_str()), 0);
    const std::vector<std::string> lines = testsupport::NonEmptyLines(ReadText(m_folder / "props.txt"));
    // Blank lines are dropped when reading, so an empty title or author would move the later lines
    // up. The count stops the test before a line is taken for another property.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(platform::Utf16ToUtf8(ours->properties.title), lines[0]);
    EXPECT_EQ(platform::Utf16ToUtf8(ours->properties.author), lines[1]);
    // Counts the file leaves out ("-") are not compared.
    const TAutoDocProps& counts = ours->properties.autoProps;
    // The first entry spells out std::pair so that the type of the list can be deduced; the other
    // two take it from there.
    for (const auto& [value, line] : {std::pair{counts.pageCount, lines[2]}, {counts.wordCount, lines[3]}, {counts.charCount, lines[4]}})
      if (line != "-") {
        EXPECT_EQ(std::to_string(value), line);
      }
  } else {
    std::cerr << "python3-olefile is not installed: document properties not compared\n";
  }

  // The same document through RTF: the same table grid, list paragraphs and notes.
  auto throughRtf = Load(m_folder / "rtf" / "peer.rtf", TDocFormat::Rtf);
  // One comparison covers rows, list items, notes and the number of shapes.
  EXPECT_EQ(StructureOf(*ours), StructureOf(*throughRtf));
  // The comparison above would also hold if both readings lost the picture or the notes, so these
  // are checked against fixed values as well.
  EXPECT_EQ(StructureOf(*ours).shapes, 1u) << "the picture";
  EXPECT_EQ(StructureOf(*ours).footnotes, (std::vector<std::string>{"The footnote text", "Its second paragraph"}));
}
