// LibreOffice writes RTF of a document with styles, lists with a restart, a table with merged
// cells, a section in columns, a header with a field, notes, a bookmark with a reference and
// pictures; we load it and save it again. LibreOffice then reads its RTF and ours into the same
// paragraphs, list labels, table grid, note texts, header and picture sizes. Skips, saying why,
// without LibreOffice.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/Bitmap.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ReadText;
using testsupport::NonEmptyLines;
using testsupport::RunQuietly;
using testsupport::Quoted;

namespace fs = std::filesystem;

// Turns each three bytes into four digits of six bits, and fills a short last group with "=". The
// single byte 0x41 becomes the group 0x410000, whose first two digits are both 16, so the result
// is "QQ==". No bytes give an empty string.
std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Widened to 32 bits before shifting; bytes missing at the end count as zero, and the padding
    // below marks them.
    const uint32_t b0 = bytes[i];
    const uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const uint32_t group = b0 << 16 | b1 << 8 | b2;
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

// A small picture in two colours, so that the encoders have something to keep.
platform::TBitmap TestBitmap() {
  platform::TBitmap bitmap;
  // Eight pixels by four at three bytes each, so a row has 24 bytes of picture.
  EXPECT_TRUE(bitmap.SetSize(8, 4, platform::TPixelFormat::Bits24));
  // Here x counts bytes, not pixels: the first 12 bytes are the four dark pixels on the left, the
  // other 12 the light ones on the right. Only picture bytes are written, so a row may be longer
  // in memory.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width() * 3; ++x) bitmap.ScanLine(y)[x] = static_cast<uint8_t>(x < 12 ? 0x20 : 0xE0);
  return bitmap;
}

// Pictures of the 8 x 4 bitmap, shown below ten times their size: scales above 1000 % are held
// to 1000 % on reading.
std::string Frame(const std::string& name, const std::string& width, const std::string& height, const std::string& data) {
  // The arguments go into the XML unescaped, so they must not hold quotes or markup; Base64 digits
  // are harmless there. The picture is anchored as a character, so it sits in the line of text.
  // The size stands on the frame element, and that is where ViewOf looks for it.
  return "<draw:frame draw:name=\"" + name + "\" text:anchor-type=\"as-char\" svg:width=\"" + width + "\" svg:height=\"" +
         height + "\"><draw:image><office:binary-data>" + data + "</office:binary-data></draw:image></draw:frame>";
}

// Builds a flat OpenDocument text, one XML string that holds styles, content and pictures, so the
// test needs no data files. Every feature the comparison looks at has to occur here: notes of both
// kinds, a header, a list that starts again at five, a table with a merged cell, and three
// pictures. Drop one and its comparison still passes, but with nothing in it. The test also counts
// on at least ten lines of text coming from this document.
std::string PeerDocument() {
  const platform::TBitmap bitmap = TestBitmap();
  // Twice as wide as high, like the frame it is put in, so the picture is not distorted.
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\" fill=\"#3060c0\"/></svg>";
  // Both table rows must fill the three declared columns. The first does it with a cell spanning
  // two, the covered cell behind it and one more; the second has three plain cells. ViewOf would
  // write such rows as "c-c" and "ccc".
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
         "<office:styles>"
         "<style:style style:name=\"Quote\" style:family=\"paragraph\"><style:paragraph-properties fo:margin-left=\"1cm\"/>"
         "<style:text-properties fo:font-style=\"italic\"/></style:style>"
         "<text:list-style style:name=\"L1\">"
         "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\" style:num-suffix=\".\"/>"
         "<text:list-level-style-number text:level=\"2\" style:num-format=\"a\" style:num-suffix=\")\"/>"
         "</text:list-style>"
         "</office:styles>\n"
         "<office:automatic-styles>"
         "<style:style style:name=\"Sect2\" style:family=\"section\"><style:section-properties>"
         "<style:columns fo:column-count=\"2\" fo:column-gap=\"1cm\"/></style:section-properties></style:style>"
         "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\"/>"
         "<style:header-style><style:header-footer-properties fo:min-height=\"0cm\"/></style:header-style></style:page-layout>"
         "</office:automatic-styles>\n"
         "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\">"
         "<style:header><text:p>Header on page <text:page-number text:select-page=\"current\">1</text:page-number></text:p></style:header>"
         "</style:master-page></office:master-styles>\n"
         "<office:body><office:text>\n"
         "<text:h text:outline-level=\"1\">Peer heading</text:h>\n"
         "<text:p text:style-name=\"Quote\">A styled quote</text:p>\n"
         "<text:p>A <text:bookmark-start text:name=\"Mark\"/>marked<text:bookmark-end text:name=\"Mark\"/> word, a note"
         "<text:note text:id=\"n1\" text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
         "<text:note-body><text:p>The footnote text</text:p></text:note-body></text:note> and an endnote"
         "<text:note text:id=\"n2\" text:note-class=\"endnote\"><text:note-citation>i</text:note-citation>"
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
         "<table:table-row><table:table-cell><text:p>D</text:p></table:table-cell><table:table-cell><text:p>E</text:p></table:table-cell>"
         "<table:table-cell><text:p>F</text:p></table:table-cell></table:table-row></table:table>\n"
         "<text:section text:name=\"S1\" text:style-name=\"Sect2\"><text:p>Text of a section in two columns</text:p></text:section>\n"
         "<text:p>Pictures " +
         Frame("png", "2cm", "1cm", Base64(platform::EncodePng(bitmap))) + " " +
         Frame("jpeg", "1.5cm", "0.75cm", Base64(platform::EncodeJpeg(bitmap, 90))) + " " +
         Frame("svg", "2.54cm", "1.27cm", Base64(std::vector<uint8_t>(svg.begin(), svg.end()))) +
         "</text:p>\n"
         "</office:text></office:body></office:document>\n";
}

// The contents of every element of that name (its start tag left out); plain string searches,
// as the files hold long runs of picture data.
std::vector<std::string> Contents(const std::string& xml, const std::string& name) {
  std::vector<std::string> found;
  const std::string open = "<" + name;
  const std::string close = "</" + name + ">";
  // The search goes on one character after the last hit, not after the closing tag. The first
  // closing tag found ends the contents, so these elements must not hold others of their own name.
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const char next = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
    // The name has to end here. Otherwise "style:header" would also match "style:header-style" and
    // "style:header-footer-properties". An empty element written as "<name/>" is passed over too,
    // as it has no contents.
    if (next != ' ' && next != '>') continue;
    const size_t start = xml.find('>', at);
    const size_t end = xml.find(close, start);
    // If no closing tag follows this element, none follows a later one either, so the search can
    // stop.
    if (start == std::string::npos || end == std::string::npos) break;
    // Leaves out the ">" of the start tag. In "<p>ab</p>" start is 2 and end is 5, so two
    // characters are taken from position 3.
    found.push_back(xml.substr(start + 1, end - start - 1));
  }
  return found;
}

// The start tags of every element of that name.
std::vector<std::string> StartTags(const std::string& xml, const std::string& name) {
  std::vector<std::string> found;
  const std::string open = "<" + name;
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const char next = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
    // Unlike in Contents, a slash is accepted here, because an element without contents still has
    // a start tag.
    if (next != ' ' && next != '>' && next != '/') continue;
    // The closing ">" is left out. In a text that breaks off inside the tag, substr takes what
    // there is.
    found.push_back(xml.substr(at, xml.find('>', at) - at));
  }
  return found;
}

// Returns the raw value, with entities left as they are. A missing attribute gives an empty
// string, the same as an empty value.
std::string Attribute(const std::string& tag, const std::string& name) {
  // The blank in front keeps the name from matching the tail of a longer one.
  const size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return {};
  // The 3 covers the blank, the equals sign and the opening quote. For the name b in <a b="cd" the
  // match is at 2, so the value starts at 6.
  const size_t start = at + name.size() + 3;
  return tag.substr(start, tag.find('"', start) - start);
}

// The element's text with its blanks collapsed: the files differ in how they indent.
std::string WithoutTags(const std::string& xml) {
  std::string text;
  bool inTag = false;
  for (const char c : xml) {
    // The flag goes up before the character is looked at and comes down after it, so neither
    // bracket gets into the text.
    if (c == '<') inTag = true;
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    // A blank is dropped at the start and after another blank; any other becomes one space. So "
    // a\n  b " turns into "a b ", and the space at the end goes below. Tags leave no space behind:
    // two paragraphs written without a gap run together.
    if (!inTag && !(blank && (text.empty() || text.back() == ' '))) text += blank ? ' ' : c;
    if (c == '>') inTag = false;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// What LibreOffice made of a document, as far as the comparison goes.
struct TPeerView {
  std::vector<std::string> lines;         // its plain text, list labels included
  // Footnotes and endnotes together, in the order of the file, since both keep their text in the
  // same element.
  std::vector<std::string> noteTexts;
  // Includes what a field shows, such as the page number, as it is plain text inside the header.
  std::vector<std::string> headerTexts;
  std::vector<std::string> tableGrids;    // per row: the cells' column spans
  std::vector<std::string> pictureSizes;  // width x height in millimetres
};

// atof stops at the unit, which then picks the factor: "2.54cm", "1in" and "72pt" all give 25.4. A
// length with any other ending is taken as millimetres already.
double Millimetres(const std::string& length) {
  const double value = std::atof(length.c_str());
  if (length.ends_with("in")) return value * 25.4;
  if (length.ends_with("cm")) return value * 10;
  if (length.ends_with("pt")) return value * 25.4 / 72;
  return value;
}

// Needs two exports of the same document: the plain text shows the list labels as a reader sees
// them, the flat XML has the structure that plain text loses.
TPeerView ViewOf(const fs::path& text, const fs::path& flat) {
  TPeerView view;
  view.lines = NonEmptyLines(ReadText(text));
  const std::string xml = ReadText(flat);
  for (const std::string& body : Contents(xml, "text:note-body")) view.noteTexts.push_back(WithoutTags(body));
  for (const std::string& header : Contents(xml, "style:header")) view.headerTexts.push_back(WithoutTags(header));
  for (const std::string& row : Contents(xml, "table:table-row")) {
    std::string grid;
    for (size_t at = row.find("<table:"); at != std::string::npos; at = row.find("<table:", at + 1)) {
      // The numbers 17 and 25 are the lengths of the names compared. A closing tag begins with
      // "</" and never gets this far. Each cell element adds one character, whatever repeat count
      // it carries.
      if (row.compare(at, 17, "<table:table-cell") == 0) grid += 'c';
      if (row.compare(at, 25, "<table:covered-table-cell") == 0) grid += '-';
    }
    view.tableGrids.push_back(grid);
  }
  for (const std::string& frame : StartTags(xml, "draw:frame")) {
    const std::string width = Attribute(frame, "svg:width");
    const std::string height = Attribute(frame, "svg:height");
    // A frame that lacks either size cannot be compared and is left out.
    if (width.empty() || height.empty()) continue;
    // Whole millimetres hide the small differences that come from converting units: 2.54cm by
    // 1.27cm is 25.4 by 12.7 and becomes "25x13".
    view.pictureSizes.push_back(std::to_string(std::lround(Millimetres(width))) + "x" +
                                std::to_string(std::lround(Millimetres(height))));
  }
  return view;
}

// Loads the RTF through the program's loader and saves it through its writer.
bool LoadAndSave(const fs::path& in, const fs::path& out) {
  // The previous object is kept and put back at the end, so that later tests in the same process
  // find what they had. For that reason a failure below is carried in ok and does not return
  // early.
  TDocumentFiles* previous = SetDocumentFiles(nullptr);
  InstallDocumentLoader();
  InstallDocumentWriter();
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions opening;
  opening.fileName = in;
  opening.format = TDocFormat::Rtf;
  bool ok = doc->Load(opening);
  if (ok) {
    TDocSavingOptions saving;
    saving.fileName = out;
    saving.flags = sfCopy;
    // Reached only after a successful load, so a failed load writes no file.
    ok = DocumentFiles().WriteToFile(*doc, saving).Ok();
  }
  SetDocumentFiles(previous);
  return ok;
}

}  // namespace

TEST(RtfPeerRoundTrip, LibreOfficeReadsItsRtfAndOursAlike) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  const fs::path folder = testsupport::TempDir() / "libreoffice-round-trip";
  // Results of an earlier run must go: if a conversion wrote nothing, its old output would be
  // compared instead.
  fs::remove_all(folder);
  fs::create_directories(folder / "ours");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before LibreOffice opens it.
  std::ofstream(folder / "peer.fodt", std::ios::binary) << PeerDocument();
  // Captures by reference and later runs on other threads, so soffice and folder must outlive both
  // conversions. They do, even when an assertion returns early: the destructor of a future from
  // std::async waits for its task.
  const auto convert = [&](const std::string& target, const std::string& profile, const std::string& out,
                           const std::vector<fs::path>& files) {
    std::string command = Quoted(soffice) + " -env:UserInstallation=file://" + (folder / profile).string() +
                          " --headless --convert-to " + target + " --outdir " + Quoted(folder / out);
    for (const fs::path& file : files) command += " " + Quoted(file);
    return RunQuietly(command);
  };
  // Runs alone, because everything after it needs this RTF.
  ASSERT_TRUE(convert("rtf", "profile-rtf", "rtf", {folder / "peer.fodt"}));
  const fs::path peerRtf = folder / "rtf" / "peer.rtf";
  // The name differs from peer.rtf on purpose: both files are converted into the same folder, and
  // the output takes its name from the input.
  const fs::path ourRtf = folder / "ours" / "ours.rtf";
  ASSERT_TRUE(LoadAndSave(peerRtf, ourRtf));

  // Each conversion takes both files at once; the two run side by side with profiles of their own.
  auto text = std::async(std::launch::async, convert, "'txt:Text (encoded):UTF8'", "profile-txt", "txt",
                         std::vector<fs::path>{peerRtf, ourRtf});
  // The first conversion has ended by now, so its profile is free to be used again.
  auto flat = std::async(std::launch::async, convert, "fodt", "profile-rtf", "fodt", std::vector<fs::path>{peerRtf, ourRtf});
  ASSERT_TRUE(text.get());
  ASSERT_TRUE(flat.get());
  const TPeerView peer = ViewOf(folder / "txt" / "peer.txt", folder / "fodt" / "peer.fodt");
  const TPeerView ours = ViewOf(folder / "txt" / "ours.txt", folder / "fodt" / "ours.fodt");

  // Guards the comparisons below, since two empty texts would also be equal.
  ASSERT_GE(peer.lines.size(), 10u) << "the peer's own text";
  EXPECT_EQ(ours.lines, peer.lines) << "paragraphs and list labels";
  EXPECT_EQ(ours.noteTexts, peer.noteTexts);
  EXPECT_EQ(ours.headerTexts, peer.headerTexts);
  EXPECT_EQ(ours.tableGrids, peer.tableGrids);
  EXPECT_EQ(ours.pictureSizes, peer.pictureSizes);
}
