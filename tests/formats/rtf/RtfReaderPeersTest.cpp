// Other programs write RTF from documents we generate, and their own plain text of the same
// documents: the paragraphs we load must equal their text. Each peer skips, saying why, where
// it is not installed.

#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ReadText;
using testsupport::NonEmptyLines;
using testsupport::RunQuietly;
using testsupport::Quoted;

// Formatted paragraphs in the scripts the code pages matter for.
struct TPeerParagraph {
  std::string plain;  // the text (UTF-8)
  std::string markup; // the same with bold and italic runs, as {b}..{/b} and {i}..{/i}
};
// Built on the first call and kept for the whole run, so the reference stays valid. Both texts of
// an entry must change together, since the peers' output from the markup is compared with plain.
// The markup is pasted unescaped into XML and Markdown, so it must hold no characters special to
// either.
const std::vector<TPeerParagraph>& PeerParagraphs() {
  static const std::vector<TPeerParagraph> paragraphs = {
      {"Plain bold and italic caf\u00e9 na\u00efve", "Plain {b}bold{/b} and {i}italic{/i} caf\u00e9 na\u00efve"},
      {"\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 \u0431\u0443\u043b\u043e\u043a",
       "\u0421\u044a\u0435\u0448\u044c {b}\u0436\u0435{/b} \u0435\u0449\u0451 {i}\u044d\u0442\u0438\u0445{/i} \u0431\u0443\u043b\u043e\u043a"},
      {"\u039e\u03b5\u03c3\u03ba\u03b5\u03c0\u03ac\u03b6\u03c9 \u03c4\u03b7\u03bd \u03c8\u03c5\u03c7\u03ae",
       "{b}\u039e\u03b5\u03c3\u03ba\u03b5\u03c0\u03ac\u03b6\u03c9{/b} \u03c4\u03b7\u03bd {i}\u03c8\u03c5\u03c7\u03ae{/i}"},
      {"\u3044\u308d\u306f\u306b\u307b\u3078\u3068 \u3061\u308a\u306c\u308b\u3092 \u65e5\u672c\u8a9e",
       "\u3044\u308d\u306f\u306b\u307b\u3078\u3068 {b}\u3061\u308a\u306c\u308b\u3092{/b} \u65e5\u672c\u8a9e"},
  };
  return paragraphs;
}

// The search goes on behind the inserted text, so a replacement that contains the needle is not
// replaced again. from must not be empty: an empty needle is found at any position and the loop
// would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

// The non-empty main-text paragraphs of the loaded file, as UTF-8 without their marks.
std::vector<std::string> LoadedParagraphs(const std::filesystem::path& rtf) {
  // The loader is installed for this one load; the previous files object is put back before either
  // return.
  TDocumentFiles* previous = SetDocumentFiles(nullptr);
  InstallDocumentLoader();
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = rtf;
  options.format = TDocFormat::Rtf;
  const bool loaded = doc->Load(options);
  SetDocumentFiles(previous);
  std::vector<std::string> paragraphs;
  // This line equals no peer paragraph, so a failed load shows up in the caller's comparison with
  // its cause.
  if (!loaded) return {"(not loaded)"};
  for (int32_t i = 0; i < doc->StoryParCount(TStory::Main); ++i) {
    std::u16string text;
    doc->Par(i).BuildText(text);
    // Drops control characters, paragraph marks among them. A paragraph that held nothing else
    // becomes empty and is left out, as NonEmptyLines does for the peer's text.
    std::erase_if(text, [](char16_t c) { return c < 0x20; });
    if (!text.empty()) paragraphs.push_back(platform::Utf16ToUtf8(text));
  }
  return paragraphs;
}

std::vector<std::string> Plain(const std::vector<TPeerParagraph>& paragraphs) {
  std::vector<std::string> plain;
  for (const TPeerParagraph& p : paragraphs) plain.push_back(p.plain);
  return plain;
}

}  // namespace

TEST(RtfReaderPeers, LibreOfficeRtfLoadsAsItsOwnText) {
  const auto soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const auto folder = testsupport::TempDir() / "libreoffice";
  std::filesystem::create_directories(folder);
  std::string body;
  for (const TPeerParagraph& p : PeerParagraphs())
    body += "<text:p>" + Replace(Replace(Replace(Replace(p.markup, "{b}", "<text:span text:style-name=\"B\">"), "{/b}", "</text:span>"),
                                         "{i}", "<text:span text:style-name=\"I\">"),
                                 "{/i}", "</text:span>") +
            "</text:p>\n";
  const auto source = folder / "peer.fodt";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a conversion opens it.
  std::ofstream(source, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
         "<office:automatic-styles>"
         "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
         "<style:style style:name=\"I\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
         "</office:automatic-styles>\n<office:body><office:text>\n"
      << body << "</office:text></office:body></office:document>\n";

  // Both conversions at once, each with a profile of its own, halve the wait for the peer.
  auto convert = [&](std::string target, std::string profile, std::string out) {
    // The profile path is joined straight to the URL scheme, so folder must be absolute.
    return RunQuietly(Quoted(soffice) + " -env:UserInstallation=file://" + (folder / profile).string() +
               " --headless --convert-to " + target + " --outdir " + Quoted(folder / out) + " " + Quoted(source));
  };
  // A future from std::async waits in its destructor. Both are declared after the locals that
  // convert captures by reference, so even when an ASSERT returns early the threads end before
  // those locals go.
  auto rtf = std::async(std::launch::async, convert, "rtf", "profile-rtf", "rtf");
  auto text = std::async(std::launch::async, convert, "'txt:Text (encoded):UTF8'", "profile-txt", "txt");
  ASSERT_TRUE(rtf.get());
  ASSERT_TRUE(text.get());
  const std::vector<std::string> expected = NonEmptyLines(ReadText(folder / "txt" / "peer.txt"));
  // Tells a peer that changed the text from a fault in our reader. It is an EXPECT, so the load
  // below is still compared with what the peer wrote.
  EXPECT_EQ(expected, Plain(PeerParagraphs())) << "the peer's own text";
  EXPECT_EQ(LoadedParagraphs(folder / "rtf" / "peer.rtf"), expected);
}

TEST(RtfReaderPeers, PandocRtfLoadsAsItsPlainText) {
  const auto pandoc = platform::FindOnSearchPath("pandoc");
  if (pandoc.empty()) GTEST_SKIP() << "pandoc is not installed";
  const auto folder = testsupport::TempDir() / "pandoc";
  std::filesystem::create_directories(folder);
  // Each paragraph ends with an empty line, since Markdown joins lines that only one line end
  // separates.
  std::string markdown;
  for (const TPeerParagraph& p : PeerParagraphs())
    markdown += Replace(Replace(Replace(Replace(p.markup, "{b}", "**"), "{/b}", "**"), "{i}", "*"), "{/i}", "*") + "\n\n";
  std::ofstream(folder / "peer.md", std::ios::binary) << markdown;
  // Without -s pandoc writes a fragment that lacks the RTF header.
  ASSERT_TRUE(RunQuietly(Quoted(pandoc) + " -s -f markdown -t rtf -o " + Quoted(folder / "peer.rtf") + " " + Quoted(folder / "peer.md")));
  // Without --wrap=none a long paragraph would be broken into several lines and no longer match
  // one loaded paragraph.
  ASSERT_TRUE(RunQuietly(Quoted(pandoc) + " -f markdown -t plain --wrap=none -o " + Quoted(folder / "peer.txt") + " " +
                  Quoted(folder / "peer.md")));
  const std::vector<std::string> expected = NonEmptyLines(ReadText(folder / "peer.txt"));
  EXPECT_EQ(expected, Plain(PeerParagraphs()));
  EXPECT_EQ(LoadedParagraphs(folder / "peer.rtf"), expected);
}

// unrtf writes only Western text faithfully, so it reads back a Western document.
TEST(RtfReaderPeers, UnrtfReadsTheSameWesternTextFromRtf) {
  const auto unrtf = platform::FindOnSearchPath("unrtf");
  if (unrtf.empty()) GTEST_SKIP() << "unrtf is not installed";
  const auto folder = testsupport::TempDir() / "unrtf";
  std::filesystem::create_directories(folder);
  const auto rtf = folder / "peer.rtf";
  // Three paragraphs, the last in a group of its own. The \* group with an unknown word must
  // vanish in both programs, its text "hidden" included.
  std::ofstream(rtf, std::ios::binary) << "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                                          "\\pard Plain {\\b bold} and {\\i italic}\\par\n"
                                          "\\pard Text with {\\ul underlined} words\\par\n"
                                          "{\\pard Second {\\*\\unknowngroup hidden} paragraph\\par}}";
  ASSERT_TRUE(std::system((Quoted(unrtf) + " --text " + Quoted(rtf) + " > " + Quoted(folder / "peer.txt") + " 2>/dev/null").c_str()) == 0);
  std::vector<std::string> expected;
  // unrtf adds lines that begin with ### and a rule of dashes; neither belongs to the document.
  for (const std::string& line : NonEmptyLines(ReadText(folder / "peer.txt")))
    if (line.rfind("###", 0) != 0 && line.find_first_not_of('-') != std::string::npos) expected.push_back(line);
  // Guards the filter above: a header line let through or a paragraph dropped would change the
  // count.
  ASSERT_EQ(expected.size(), 3u) << "the peer's text";
  EXPECT_EQ(LoadedParagraphs(rtf), expected);
}
