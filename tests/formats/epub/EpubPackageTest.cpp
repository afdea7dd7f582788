// Books written from small documents: how they are cut into chapters and navigation points, the
// package's metadata and language, the title page, the zip's first entry and the size limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "document/model/Document.h"
#include "formats/epub/EpubPackage.h"
#include "tests/formats/epub/EpubBook.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;
using namespace epubtest;

// What one export gives to check: the book as read back from the zip on disk, and what the writer
// itself reported.
struct TWritten {
  TBook book;
  TEpubResult result;
};

// Takes the RTF through the whole path: load, write to the temporary folder, read the zip back and
// check it with ExpectSoundBook. A test that calls it gets the soundness checks without asking.
// The limit is handed to the writer unchanged, and the name becomes the file's stem.
TWritten Export(const std::string& rtf, const TSaveDocAsEbook_Options& options, int32_t limit = kNoEbookLimit,
                const std::string& name = "book") {
  bool loaded = false;
  auto doc = LoadRtfBytes(rtf, &loaded);
  EXPECT_TRUE(loaded);
  const fs::path path = testsupport::TempDir() / (name + ".epub");
  TWritten written;
  written.result = WriteEpubPackage(*doc, options, TEbookExportSettings{}, path, limit);
  written.book = ReadBook(path);
  ExpectSoundBook(written.book);
  return written;
}

// Sets the title and leaves the other options at their defaults, which is why
// MetadataLanguageAndAuthor can expect the creator "Anonymous".
TSaveDocAsEbook_Options Titled(std::u16string title) {
  TSaveDocAsEbook_Options options;
  options.title = std::move(title);
  return options;
}

std::string Ncx(const TBook& book) { return book["Ops/toc.ncx"]; }

TEST(EpubPackage, ASmallDocumentWithoutHeadingsIsOneChapterNamedByTheBook) {
  const TWritten written = Export(Rtf("\\pard First.\\par\\pard Second.\\par"), Titled(u"My Book"));
  EXPECT_EQ(Chapters(written.book), std::vector<std::string>{"001.html"});
  // The first "My Book" is the title of the table of contents, the second its one navigation
  // point. The next check finds a single target, which confirms that there is just one point.
  EXPECT_EQ(Texts(Ncx(written.book), "text"), (std::vector<std::string>{"My Book", "My Book"}));
  EXPECT_EQ(Attributes(Ncx(written.book), "content", "src"), std::vector<std::string>{"001.html"});
}

TEST(EpubPackage, AForcedPageBreakGivesATitlePageAndAnUntitledSecondChapter) {
  // The break comes from \pagebb on the second paragraph, not from a heading. \lang1033 marks the
  // text as US English, and the point for the text before the break is expected in English.
  const TWritten written =
      Export(Rtf("\\pard\\lang1033 Cover text.\\par\\pard\\pagebb\\lang1033 After the break.\\par"), Titled(u"Book"));
  EXPECT_EQ(Chapters(written.book), (std::vector<std::string>{"001.html", "002.html"}));
  // The book title, then one point: the second topic has no heading and no point.
  EXPECT_EQ(Texts(Ncx(written.book), "text"), (std::vector<std::string>{"Book", "Title page"}));
}

TEST(EpubPackage, SubheadingsShareTheirHeadingsChapterWithNestedPoints) {
  const TWritten written = Export(Rtf("\\pard\\s1 Chapter\\par\\pard\\s2 Part one\\par\\pard Text one.\\par"
                                      "\\pard\\s2 Part two\\par\\pard Text two.\\par"),
                                  Titled(u"Book"));
  ASSERT_EQ(Chapters(written.book), std::vector<std::string>{"001.html"});
  const std::string chapter = written.book["Ops/001.html"];
  // The anchor numbers match the paragraph's position counted from zero: Chapter is 0, Part one 1,
  // Text one 2, Part two 3. Hence ncx1 is followed by ncx3, not ncx2.
  EXPECT_NE(chapter.find("<a id=\"ncx1\"></a>Part one"), std::string::npos) << chapter;
  EXPECT_NE(chapter.find("<a id=\"ncx3\"></a>Part two"), std::string::npos) << chapter;
  const std::string ncx = Ncx(written.book);
  // The chapter's own point names the file alone, since its heading opens it. The two parts need
  // the fragment to be reached inside the same file.
  EXPECT_EQ(Attributes(ncx, "content", "src"),
            (std::vector<std::string>{"001.html", "001.html#ncx1", "001.html#ncx3"}));
  // Two points inside the first: its closing tag comes after both.
  EXPECT_LT(ncx.find("001.html#ncx3"), ncx.rfind("</navPoint>\r\n  </navMap>"));
  // The value is taken by position, so this relies on the depth being the second meta element.
  // Heading 1 with heading 2 below it makes two levels.
  EXPECT_EQ(Attributes(ncx, "meta", "content")[1], "2");  // dtb:depth
}

// Headings of an ODT file carry their outline level, under styles of their own or automatic
// ones: they are the book's headings and table of contents as headings of the built-in styles are.
TEST(EpubPackage, OdtOutlineHeadingsAreHeadings) {
  testsupport::TInstalledLoader loader;
  odttest::TOdtParts parts;
  // The two named styles carry the outline level themselves, as their default.
  parts.styles = R"(<style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph")"
                 R"( style:default-outline-level="1"/>)"
                 R"(<style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph")"
                 R"( style:default-outline-level="2"/>)";
  // P1 has no outline level of its own. It is tied to the second level through its parent style
  // and through the level on the text:h element that uses it.
  parts.contentAutomatic = R"(<style:style style:name="P1" style:family="paragraph" style:parent-style-name="Heading_20_2"/>)";
  parts.body = R"(<text:h text:style-name="Heading_20_1" text:outline-level="1">Chapter</text:h>)"
               R"(<text:p>Text one.</text:p>)"
               R"(<text:h text:style-name="P1" text:outline-level="2">Part</text:h>)"
               R"(<text:p>Text two.</text:p>)";
  const std::unique_ptr<TDoc> doc = odttest::LoadOdtParts(parts);
  ASSERT_NE(doc, nullptr);
  // Export takes RTF, so this test writes and reads back the book itself.
  const fs::path path = testsupport::TempDir() / "outline.epub";
  (void)WriteEpubPackage(*doc, Titled(u"Book"), TEbookExportSettings{}, path, kNoEbookLimit);
  const TBook book = ReadBook(path);
  ExpectSoundBook(book);
  // The book's title comes first, then one point for each text:h. The plain paragraphs give none.
  EXPECT_EQ(Texts(Ncx(book), "text"), (std::vector<std::string>{"Book", "Chapter", "Part"}));
  const std::string chapter = book["Ops/001.html"];
  // The tags are searched without their closing bracket, so attributes on them do not matter.
  EXPECT_NE(chapter.find("<h1"), std::string::npos) << chapter;
  EXPECT_NE(chapter.find("<h2"), std::string::npos) << chapter;
}

TEST(EpubPackage, APageBreakParagraphIsHiddenAndStartsTheNextChapter) {
  // The break stands in a paragraph of its own between the chapters, unlike \pagebb above, which
  // belongs to a paragraph with text.
  const TWritten written = Export(Rtf("\\pard\\s1 One\\par\\pard Text.\\par\\pard\\page\\par\\pard\\s1 Two\\par"
                                      "\\pard More text.\\par"),
                                  Titled(u"Book"));
  EXPECT_EQ(Chapters(written.book), (std::vector<std::string>{"001.html", "002.html"}));
  // C2 A0 is a no-break space in UTF-8. Its absence from the body shows that the paragraph of the
  // break leaves no blank line at the chapter's end.
  EXPECT_EQ(Body(written.book["Ops/001.html"]).find("\xC2\xA0"), std::string::npos) << "the break writes nothing";
  EXPECT_NE(written.book["Ops/002.html"].find(">Two</h1>"), std::string::npos);
}

TEST(EpubPackage, MetadataLanguageAndAuthor) {
  // The ampersand and the angle bracket cannot stand as they are in XML text, so the title comes
  // back unchanged only if escaping and reading agree.
  TSaveDocAsEbook_Options options = Titled(u"T & <T>");
  options.price = u"USD 2.99";
  // Language 1050 is 0x041A, Croatian; its low ten bits are 26, the number given to
  // EbookLanguageCode below, and both places expect "sh".
  TWritten written = Export(Rtf("\\pard\\lang1050 Dobar dan.\\par"), options);
  const std::string& opf = written.book["Ops/content.opf"];
  EXPECT_EQ(Texts(opf, "dc:language"), std::vector<std::string>{"sh"});
  EXPECT_EQ(Texts(opf, "dc:creator"), std::vector<std::string>{"Anonymous"});
  EXPECT_EQ(Texts(opf, "dc:title"), std::vector<std::string>{"T & <T>"});
  // The prefix alone is compared; the rest of the identifier is left open.
  EXPECT_EQ(Texts(opf, "dc:identifier").front().substr(0, 4), "QEL-");
  EXPECT_TRUE(Texts(opf, "dc:subject").empty()) << "empty texts are left out";
  EXPECT_NE(opf.find("<meta name=\"price\" content=\"USD 2.99\"/>"), std::string::npos);
  // The EPUB container format wants the mimetype entry first in the zip and uncompressed, so that
  // the file type can be told from its opening bytes.
  EXPECT_TRUE(written.book.mimetypeStoredFirst);

  // The surname moves to the front. "Jr." stays at the end and is not taken for the surname, "La"
  // goes with Fontaine while "de" stays behind, and a single word or an empty name is unchanged.
  const struct {
    std::u16string author;
    std::u16string fileAs;
  } authors[] = {
      {u"", u""},
      {u"Plato", u"Plato"},
      {u"John Ronald Reuel Tolkien Jr.", u"Tolkien, John Ronald Reuel Jr."},
      {u"Jean de La Fontaine", u"La Fontaine, Jean de"},
      {u"Mary Shelley", u"Shelley, Mary"},
  };
  for (const auto& c : authors) EXPECT_EQ(AuthorSortName(c.author), c.fileAs);
  EXPECT_EQ(EbookLanguageCode(26), "sh");
  // A number without a known language falls back to English.
  EXPECT_EQ(EbookLanguageCode(9999), "en");
  EXPECT_EQ(TitlePageText(7), u"Titelblatt");
}

// A long document under the limit: no chapter file passes 250,000 bytes.
TEST(EpubPackage, TheSizeLimitKeepsEveryChapterUnder250000Bytes) {
  std::string body;
  const std::string sentence = "Some text of a long chapter that goes on and on without a heading. ";
  // A sentence has 67 characters, so 8 of them in 1200 paragraphs make 643,200 bytes of text
  // before any markup. That is more than two files of 250,000 bytes can hold, hence the three
  // chapters expected at the end.
  for (int p = 0; p < 1200; ++p) {
    body += "\\pard ";
    for (int s = 0; s < 8; ++s) body += sentence;
    body += "\\par";
  }
  bool loaded = false;
  auto doc = LoadRtfBytes(Rtf(body), &loaded);
  ASSERT_TRUE(loaded);
  const fs::path path = testsupport::TempDir() / "long.epub";
  const TEpubResult unlimited = WriteEpubWithSizeRule(*doc, Titled(u"Long"), {}, path, false);
  // Shows that the document really passes the limit when nothing cuts it; otherwise the limited
  // run would prove nothing.
  EXPECT_GT(unlimited.largestSize, 250000);
  // Writes to the same path, so the book read back below is the limited one.
  const TEpubResult limited = WriteEpubWithSizeRule(*doc, Titled(u"Long"), {}, path, true);
  EXPECT_LE(limited.largestSize, 250000);
  EXPECT_GT(limited.largestSize, 150000) << "chapters are as large as the limit allows";
  const TBook book = ReadBook(path);
  ExpectSoundBook(book);
  EXPECT_GE(Chapters(book).size(), 3u);
}

// A write that fails midway (a full disk) throws and leaves the book written before.
TEST(EpubPackage, AFailedWriteKeepsTheFileOfThatName) {
  bool loaded = false;
  auto small = LoadRtfBytes(Rtf("\\pard Text.\\par"), &loaded);
  const fs::path path = testsupport::TempDir() / "kept.epub";
  WriteEpubPackage(*small, Titled(u"Old"), {}, path, kNoEbookLimit);
  const std::string before = testsupport::ReadText(path);
  // With an empty text here, the comparison at the end would hold without a book.
  ASSERT_FALSE(before.empty());
  std::string body;
  for (int p = 0; p < 400; ++p) body += "\\pard " + std::string(500, 'x') + "\\par";
  auto large = LoadRtfBytes(Rtf(body), &loaded);
  {
    // The limit leaves 1000 bytes above the old book's size. The block confines it to the failing
    // write, so it is gone before the file is read back.
    const testsupport::TFileSizeLimit limit(before.size() + 1000);
    EXPECT_ANY_THROW(WriteEpubPackage(*large, Titled(u"New"), {}, path, kNoEbookLimit));
  }
  EXPECT_EQ(testsupport::ReadText(path), before);
}

}  // namespace
