// Other programs read the Word files we write: olefile finds the streams and the document
// properties, antiword, catdoc and wvText our text, LibreOffice our paragraphs in its text
// export, and LibreOffice's own re-save of our file reads back in our reader with the same text.
// Each peer that is missing is skipped, saying why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "document/model/DocProps.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/formats/docx/DocxLoad.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/formats/word/DocxListDocument.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quoted;
using testsupport::ReadText;
using testsupport::RunQuietly;

// A document with a style, a table, a header, a note, a field, two sections and text in
// Windows Latin and beyond it.
constexpr const char* kPeerRtf =
    "{\\rtf1\\ansi{\\info{\\title Peer title}{\\author Ann Author}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}}"
    "{\\header Header text\\par}"
    "\\pard\\s1 Chapter one\\par\\pard Plain paragraph one.\\par{\\b Bold} and {\\i italic} text.\\par"
    "\\trowd\\cellx2000\\cellx4000\\intbl Cell A\\cell Cell B\\cell\\row"
    "\\pard After the table.\\par "
    "With a note\\chftn{\\footnote\\pard\\plain\\chftn  The foot text.}\\par "
    "Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} here.\\par "
    "Caf\\u233? and \\u1076?\\u1086?\\u1084?.\\sect Second section text.\\par}";

// Blanks of every kind collapsed to one space.
std::string Collapsed(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A no-break space is two bytes in UTF-8, C2 A0. Both must be consumed, or the second would be
    // copied as a stray byte.
    const bool noBreakSpace = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0;
    if (noBreakSpace) ++i;
    // The bar counts as a blank because text tools may draw it between table cells; control
    // characters cover marks left in the text.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '|' || c == '\f' || c < 32 || noBreakSpace) {
      // Leading blanks vanish and a run gives one space, but a trailing one can remain: "  a \n b
      // " becomes "a b ".
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

// In document order and spelled as Collapsed leaves them, since the search relies on both. The
// paragraphs with the note, the field and the characters beyond ASCII are not in the list.
const std::vector<std::string> kParagraphs = {"Chapter one",      "Plain paragraph one.", "Bold and italic text.",
                                              "Cell A",           "Cell B",               "After the table.",
                                              "Second section text."};

void ExpectParagraphsIn(const std::string& text, const std::string& tool) {
  // Each search starts behind the previous match, so paragraphs in the wrong order fail as well as
  // lost ones.
  size_t at = 0;
  for (const std::string& paragraph : kParagraphs) {
    const size_t found = text.find(paragraph, at);
    EXPECT_NE(found, std::string::npos) << tool << " lacks \"" << paragraph << "\" after position " << at << " of\n" << text;
    // A miss leaves the position alone, so one lost paragraph does not make the later ones fail
    // too.
    if (found != std::string::npos) at = found + paragraph.size();
  }
}

// Before each test, SetUp loads the sample RTF and saves it as "ours.doc", the input of the peer
// programs. A failed assertion there keeps the test body from running.
class WordWriterPeersTest : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = testsupport::TempDir() / "word-writer-peers";
    // Output left by an earlier run could otherwise pass for that of a tool that wrote nothing
    // this time.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    bool loaded = false;
    m_doc = LoadRtfBytes(kPeerRtf, &loaded);
    ASSERT_TRUE(loaded);
    m_file = m_folder / "ours.doc";
    ASSERT_TRUE(SaveAsWord(*m_doc, m_file));
  }

  static bool SaveAsWord(TDoc& doc, const fs::path& file) {
    TDocSavingOptions options;
    options.fileName = file;
    options.format = TDocFormat::WordBinary;
    options.flags = sfCopy;
    return WriteDocument(doc, options).Ok();
  }

  // Runs a tool that prints to standard output and returns its text collapsed. The exit status is
  // ignored: a tool that fails leaves an empty or partial file, and the paragraph search then
  // reports what is lacking. The arguments go to the shell unquoted, so they may hold several
  // options.
  std::string ToolText(const std::string& tool, const std::string& arguments) {
    const fs::path out = m_folder / (tool + ".txt");
    (void)std::system((tool + " " + arguments + " " + Quoted(m_file) + " > " + Quoted(out) + " 2>/dev/null").c_str());
    return Collapsed(ReadText(out));
  }

  // The target reaches the shell as it is, so one with blanks or parentheses must bring its own
  // quotes. The separate profile keeps the run apart from a LibreOffice the user has open. The
  // output takes the input's stem: "ours.doc" converted to text becomes "ours.txt" in the given
  // folder.
  bool ConvertWithLibreOffice(const fs::path& soffice, const std::string& target, const std::string& out, const fs::path& file) {
    return RunQuietly(Quoted(soffice) + " -env:UserInstallation=file://" + (m_folder / "profile").string() +
                      " --headless --convert-to " + target + " --outdir " + Quoted(m_folder / out) + " " + Quoted(file));
  }

  fs::path m_folder;
  fs::path m_file;
  std::unique_ptr<TDoc> m_doc;
  // As a member it exists before SetUp runs, and so covers the loading and saving there too.
  platform::TScriptedPrompts m_prompts;
};

}  // namespace

TEST_F(WordWriterPeersTest, OlefileFindsTheStreamsAndTheProperties) {
  // The probe uses the same interpreter path as the script below, since another Python might have
  // other packages.
  if (!RunQuietly("/usr/bin/python3 -c 'import olefile'"))
    GTEST_SKIP() << "python3-olefile is not installed: scripts/install-deps.sh --test-peers";
  // Prints the stream names on one line, then title, author and application on a line each. A
  // missing property prints as an empty line, which is dropped afterwards, so the count of four
  // fails.
  const std::string script =
      "import olefile,sys\n"
      "f=olefile.OleFileIO(sys.argv[1])\n"
      "print(' '.join(sorted('/'.join(e) for e in f.listdir())))\n"
      "m=f.get_metadata()\n"
      "print((m.title or b'').decode('utf-8'));print((m.author or b'').decode('utf-8'))\n"
      "print((m.creating_application or b'').decode('utf-8'))\n";
  std::ofstream(m_folder / "props.py") << script;
  // Error output goes into the same file, so a Python traceback appears in the failure message.
  ASSERT_EQ(std::system(("/usr/bin/python3 " + Quoted(m_folder / "props.py") + " " + Quoted(m_file) + " > " +
                         Quoted(m_folder / "props.txt") + " 2>&1").c_str()), 0)
      << ReadText(m_folder / "props.txt");
  const std::vector<std::string> lines = testsupport::NonEmptyLines(ReadText(m_folder / "props.txt"));
  ASSERT_EQ(lines.size(), 4u) << ReadText(m_folder / "props.txt");
  // The names come sorted by character: \x05 before the digit, the digit before the letters. The
  // literal is split after the first \x05 because the D that follows would be read as another
  // hexadecimal digit; the S of the second name is none.
  EXPECT_EQ(lines[0], "\x05" "DocumentSummaryInformation \x05SummaryInformation 1Table WordDocument");
  EXPECT_EQ(lines[1], "Peer title");
  EXPECT_EQ(lines[2], "Ann Author");
  EXPECT_EQ(lines[3], "Corvanta Word Zozavadiz 4.4.0.0");
}

TEST_F(WordWriterPeersTest, TextToolsReadOurText) {
  bool any = false;
  if (!platform::FindOnSearchPath("antiword").empty()) {
    // Width 0 keeps antiword from wrapping lines within a paragraph.
    ExpectParagraphsIn(ToolText("antiword", "-w 0 -m UTF-8.txt"), "antiword");
    any = true;
  }
  if (!platform::FindOnSearchPath("catdoc").empty()) {
    ExpectParagraphsIn(ToolText("catdoc", "-d utf-8 -w"), "catdoc");
    any = true;
  }
  // wvText takes the output file as an argument instead of printing the text, so ToolText does not
  // fit it.
  if (!platform::FindOnSearchPath("wvText").empty()) {
    (void)std::system(("wvText " + Quoted(m_file) + " " + Quoted(m_folder / "wv.txt") + " >/dev/null 2>&1").c_str());
    ExpectParagraphsIn(Collapsed(ReadText(m_folder / "wv.txt")), "wvText");
    any = true;
  }
  // One installed tool is enough for the test to count; it is skipped only when none was found.
  if (!any) GTEST_SKIP() << "antiword, catdoc and wvText are not installed: scripts/install-deps.sh --test-peers";
}

TEST_F(WordWriterPeersTest, LibreOfficeReadsOurFileAndItsResaveReadsBack) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  ASSERT_TRUE(ConvertWithLibreOffice(soffice, "'txt:Text (encoded):UTF8'", "txt", m_file));
  const std::string text = Collapsed(ReadText(m_folder / "txt" / "ours.txt"));
  ExpectParagraphsIn(text, "LibreOffice");
  // The UTF-8 bytes of an accented Latin letter and of three Cyrillic ones, which Windows Latin
  // cannot hold.
  EXPECT_NE(text.find("Caf\xC3\xA9 and \xD0\xB4\xD0\xBE\xD0\xBC."), std::string::npos) << text;

  // The re-save is also called "ours.doc", so it needs a folder of its own to leave our file
  // alone.
  ASSERT_TRUE(ConvertWithLibreOffice(soffice, "'doc:MS Word 97'", "resaved", m_file));
  InstallDocumentLoader();
  auto back = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = m_folder / "resaved" / "ours.doc";
  options.format = TDocFormat::WordBinary;
  ASSERT_TRUE(back->Load(options));
  std::string backText;
  for (int32_t i = 0; i < back->ParCount(); ++i) {
    std::u16string paragraph;
    back->Par(i).BuildText(paragraph);
    // The line break keeps the end of one paragraph from running into the next; Collapsed later
    // makes it a space.
    backText += platform::Utf16ToUtf8(paragraph) + "\n";
  }
  ExpectParagraphsIn(Collapsed(backText), "our reader of LibreOffice's re-save");
}

// Named as the DOCX names them, the styles stay apart in LibreOffice, and only the list's own
// paragraphs show a bullet.
TEST_F(WordWriterPeersTest, LibreOfficeShowsTheBulletsOfADocxListOnlyOnItsParagraphs) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  bool loaded = false;
  const std::unique_ptr<TDoc> docx = docxtest::LoadDocx(wordtest::DocxListWithNamedStyles(), &loaded);
  ASSERT_TRUE(loaded);
  const fs::path file = m_folder / "docx-list.doc";
  ASSERT_TRUE(SaveAsWord(*docx, file));
  ASSERT_TRUE(ConvertWithLibreOffice(soffice, "'txt:Text (encoded):UTF8'", "txt", file));
  // Each label (a bullet sign before the text) as "*".
  std::vector<std::string> lines;
  for (const std::string& line : testsupport::NonEmptyLines(ReadText(m_folder / "txt" / "docx-list.txt"))) {
    const std::string collapsed = Collapsed(line);
    const size_t space = collapsed.find(' ');
    // A label is taken to be a first character outside ASCII with a blank somewhere after it. The
    // expected texts all start with ASCII letters, so only a bullet matches, whichever sign
    // LibreOffice chose for it.
    const bool labelled = static_cast<unsigned char>(collapsed[0]) >= 0x80 && space != std::string::npos;
    lines.push_back(labelled ? "* " + collapsed.substr(space + 1) : collapsed);
  }
  // The whole list is compared, so a bullet on a heading or on the paragraph after the list fails
  // as much as one missing from an item.
  EXPECT_EQ(lines, (std::vector<std::string>{"Basics", "* Item one", "* Item two", "After the list", "Body", "A key point"}));
}
