// Chapters as XHTML: hidden headings, links that keep only web, mail and bookmark targets, notes
// linked both ways, equal pictures written once, small capitals, and document text that tries
// to break the markup.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/epub/EbookChapter.h"
#include "formats/epub/EpubPackage.h"
#include "tests/formats/epub/EpubBook.h"

namespace {

namespace fs = std::filesystem;
using namespace epubtest;

// Loads the RTF, writes it straight to an EPUB with WriteEpubPackage and reads the file back.
// ExpectSoundBook runs on each book made here, so a case also fails on malformed XML or a manifest
// that does not match the files. The name becomes the file name in the shared temp folder, so two
// cases need different names to keep their books apart.
TBook Export(const std::string& rtf, const std::string& name, TEbookExportSettings settings = {}) {
  bool loaded = false;
  auto doc = LoadRtfBytes(rtf, &loaded);
  EXPECT_TRUE(loaded);
  const fs::path path = testsupport::TempDir() / (name + ".epub");
  TSaveDocAsEbook_Options options;
  options.title = u"Book";
  WriteEpubPackage(*doc, options, settings, path, kNoEbookLimit);
  TBook book = ReadBook(path);
  ExpectSoundBook(book);
  return book;
}

// The struck-through heading 1 counts as hidden: its text leaves the chapter, where one empty
// paragraph remains, but the table of contents still lists it after the book's title.
TEST(EbookChapter, ALoneHiddenHeadingWritesAnEmptyParagraph) {
  const TBook book = Export(Rtf("\\pard\\s1\\strike Hidden\\par"), "hidden");
  EXPECT_EQ(Body(book["Ops/001.html"]), "\r\n<p></p>\r\n");
  EXPECT_EQ(Texts(book["Ops/toc.ncx"], "text"), (std::vector<std::string>{"Book", "Hidden"}));
}

TEST(EbookChapter, LinksKeepWebMailAndBookmarkTargetsOnly) {
  // Backslashes are escaped three times here: eight in the C++ literal are four in the RTF, two in
  // the field instruction and one in the path. In the same way the last link ends up with the
  // switch \l, which names a bookmark instead of a file.
  const std::string rtf = Rtf(
      "\\pard {\\*\\bkmkstart there}Target{\\*\\bkmkend there}\\par"
      "\\pard {\\field{\\*\\fldinst HYPERLINK \"www.example.org\"}{\\fldrslt web}}\\par"
      "\\pard {\\field{\\*\\fldinst HYPERLINK \"someone@example.org\"}{\\fldrslt mail}}\\par"
      "\\pard {\\field{\\*\\fldinst HYPERLINK \"javascript:alert(1)\"}{\\fldrslt script}}\\par"
      "\\pard {\\field{\\*\\fldinst HYPERLINK \"C:\\\\\\\\secret.doc\"}{\\fldrslt file}}\\par"
      "\\pard {\\field{\\*\\fldinst HYPERLINK \\\\l \"there\"}{\\fldrslt inside}}\\par");
  const TBook book = Export(rtf, "links");
  const std::vector<std::string> hrefs = Attributes(book["Ops/001.html"], "a", "href");
  // Five links go in and three come out, in document order: web, mail and bookmark. The assertion
  // stops the case before the indexing below could run past the end.
  ASSERT_EQ(hrefs.size(), 3u) << book["Ops/001.html"];
  EXPECT_EQ(hrefs[0], "http://www.example.org");
  EXPECT_EQ(hrefs[1], "mailto:someone@example.org");
  EXPECT_EQ(hrefs[2].substr(0, 2), "#a");
  EXPECT_NE(book["Ops/001.html"].find(">script<"), std::string::npos) << "the text stays, without the link";

  // The scheme is matched without regard to case, and the address keeps its spelling.
  EXPECT_EQ(EbookLinkTarget(u"HTTPS://x.org", u""), u"HTTPS://x.org");
  EXPECT_EQ(EbookLinkTarget(u"mailto:a@b.org", u""), u"mailto:a@b.org");
  // Both of these contain an at sign, which must not be enough to turn them into mail links.
  EXPECT_EQ(EbookLinkTarget(u"ftp://a@b.org/x", u""), u"");
  EXPECT_EQ(EbookLinkTarget(u"data:text/html,a@b", u""), u"");
}

TEST(EbookChapter, FootnotesReadInBracesAndLinkBothWays) {
  const TBook book = Export(Rtf("\\pard Text{\\super\\chftn{\\footnote\\pard{\\super\\chftn} The note.}} end.\\par"), "notes");
  const std::string& text = book["Ops/001.html"];
  const std::string& notes = book["Ops/notes.html"];
  ASSERT_FALSE(notes.empty());
  EXPECT_NE(text.find(">{1}</"), std::string::npos) << text;
  const std::vector<std::string> forward = Attributes(text, "a", "href");
  ASSERT_EQ(forward.size(), 1u) << text;
  // The prefix "notes.html#a" is 12 characters long; the id itself starts after the "#", at 11.
  EXPECT_EQ(forward[0].substr(0, 12), "notes.html#a");
  const std::vector<std::string> back = Attributes(notes, "a", "href");
  ASSERT_FALSE(back.empty()) << notes;
  EXPECT_EQ(back[0].substr(0, 10), "001.html#a");
  // Each link's anchor exists on the other side.
  EXPECT_NE(notes.find("id=\"" + forward[0].substr(11) + "\""), std::string::npos) << notes;
  // Cutting the 9 characters of "001.html#" leaves the bare id to look for in the chapter.
  EXPECT_NE(text.find("id=\"" + back[0].substr(9) + "\""), std::string::npos) << text;
  EXPECT_NE(notes.find("The note."), std::string::npos);
}

TEST(EbookChapter, EqualPicturesInTwoChaptersAreOneFile) {
  // The same PNG bytes go into both chapters, and a different JPEG follows in the second: three
  // img elements, but two files.
  const std::string picture = PictureRtf(40, 30, 0x2040C0, false);
  const TBook book = Export(Rtf("\\pard\\s1 One\\par\\pard " + picture + "\\par\\pard\\page\\par\\pard\\s1 Two\\par\\pard " +
                                picture + "\\par\\pard " + PictureRtf(20, 20, 0x00FF00, true) + "\\par"),
                            "pictures");
  EXPECT_EQ(Chapters(book).size(), 2u);
  const std::vector<std::string> hrefs = Attributes(book["Ops/content.opf"], "item", "href");
  // ExpectSoundBook has already matched the manifest with the archive, so counting manifest
  // entries counts the files.
  EXPECT_EQ(std::ranges::count_if(hrefs, [](const std::string& h) { return h.starts_with("images/"); }), 2)
      << book["Ops/content.opf"];
  const std::vector<std::string> first = Attributes(book["Ops/001.html"], "img", "src");
  const std::vector<std::string> second = Attributes(book["Ops/002.html"], "img", "src");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0], second[0]);
  EXPECT_TRUE(book.Has("Ops/images/img1.png"));
  EXPECT_TRUE(book.Has("Ops/images/img2.jpg"));
}

TEST(EbookChapter, SmallCapitalsWriteSmallLettersUpperCaseAt80Percent) {
  const TBook book = Export(Rtf("\\pard\\fs40 Plain text and {\\scaps Word} here, plain again.\\par"), "smallcaps");
  const std::string body = Body(book["Ops/001.html"]);
  // The capital W stays outside the span at full size; only the small letters are wrapped. The
  // class name starts 14 characters after the W, at its "t", and runs to the closing quote.
  const size_t word = body.find("W<span class=\"t");
  ASSERT_NE(word, std::string::npos) << body;
  const std::string runClass = body.substr(word + 14, body.find('"', word + 14) - word - 14);
  EXPECT_NE(body.find("\">ORD</span>"), std::string::npos) << body;
  const std::string sheet = book["Ops/style.css"];
  EXPECT_NE(sheet.find("." + runClass + "{font-size:.8em}"), std::string::npos) << sheet;
}

TEST(EbookChapter, DocumentTextCannotBreakTheMarkup) {
  const TBook book = Export(Rtf("\\pard a\\u1?b <script>&amp; \"q\"\\par"), "hostile");
  const std::string body = Body(book["Ops/001.html"]);
  EXPECT_NE(body.find("ab &lt;script&gt;&amp;amp; \"q\""), std::string::npos) << body;
  EXPECT_EQ(body.find('\x01'), std::string::npos);
}

}  // namespace
