// Fields, bookmarks, index entries, notes, headers and footers as the RTF reader builds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Section.h"
#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfReader.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/support/DocumentDump.h"

namespace {

std::string ModelOf(const std::string& body) {
  bool loaded = false;
  const std::unique_ptr<TDoc> doc = LoadRtfBytes("{\\rtf1\\ansi " + body + "}", &loaded);
  EXPECT_TRUE(loaded) << body;
  std::string dump = DumpDocumentModel(*doc);
  // Sections and styles are not what these cases are about.
  std::string kept;
  for (size_t start = 0; start < dump.size();) {
    const size_t end = dump.find('\n', start);
    const std::string line = dump.substr(start, end - start + 1);
    if (!line.starts_with("section") && !line.starts_with("style")) kept += line;
    start = end + 1;
  }
  return kept;
}

struct TCase {
  std::string rtf;
  std::string model;
};

void ExpectModels(const std::vector<TCase>& cases) {
  for (const TCase& c : cases) EXPECT_EQ(ModelOf(c.rtf), c.model) << c.rtf;
}

}  // namespace

TEST(RtfFieldsReader, FieldsWithTheirResults) {
  ExpectModels({
      {"{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}", "0|<28:F0>1<29:F0><mark>\nrange 0 kind 0 type 33 \"PAGE\"\n"},
      // Empty results: a symbol shows its character in its font, others a question mark.
      {"{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}{\\fldrslt }}",
       "0|<28:F0><0:Symbol>\\u183<29:F0><0:Times New Roman><mark>\nrange 0 kind 0 type 57 \"SYMBOL 183 \\f \"Symbol\"\"\n"},
      {"{\\field{\\*\\fldinst DATE}{\\fldrslt }}", "0|<28:F0>?<29:F0><mark>\nrange 0 kind 0 type 31 \"DATE\"\n"},
      {"a{\\field{\\*\\fldinst PRIVATE x}{\\fldrslt }}b", "0|ab<mark>\n"},
      {"{\\field{\\*\\fldinst INCLUDEPICTURE \"a.png\"}{\\fldrslt }}",
       "0|<28:F0><27:P0><29:F0><mark>\nrange 0 kind 0 type 67 \"INCLUDEPICTURE \"a.png\"\"\nshape 0 graphic 1 size 1440x1440 scale 100 100 wrap 0\n"},
      {"a{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt }}b", "0|ab<mark>\n"},
      // An unknown instruction leaves its result as plain text.
      {"{\\field{\\*\\fldinst NOSUCHFIELD}{\\fldrslt r}}", "0|r<mark>\n"},
      // Nested fields.
      {"{\\field{\\*\\fldinst IF}{\\fldrslt a{\\field{\\*\\fldinst PAGE}{\\fldrslt 2}}b}}",
       "0|<28:F0>a<28:F1>2<29:F1>b<29:F0><mark>\nrange 0 kind 0 type 7 \"IF\"\nrange 1 kind 0 type 33 \"PAGE\"\n"},
      // A result that ends with its paragraph puts the field's end there.
      {"{\\field{\\*\\fldinst PAGE}{\\fldrslt 1\\par}}x", "0|<28:F0>1<mark><29:F0>\n0|x<mark>\nrange 0 kind 0 type 33 \"PAGE\"\n"},
  });
}

TEST(RtfFieldsReader, BookmarksAndIndexEntries) {
  ExpectModels({
      {"{\\*\\bkmkstart a}x{\\*\\bkmkend a}y", "0|<28:F0>x<29:F0>y<mark>\nrange 0 kind 1 \"a\"\n"},
      // The second bookmark of a name is dropped; an end without a start is ignored.
      {"{\\*\\bkmkstart a}x{\\*\\bkmkend a}{\\*\\bkmkstart a}y{\\*\\bkmkend a}{\\*\\bkmkend b}",
       "0|<28:F0>x<29:F0>y<mark>\nrange 0 kind 1 \"a\"\n"},
      // A bookmark that ends at a paragraph's start ends with the paragraph before.
      {"{\\*\\bkmkstart a}x\\par{\\*\\bkmkend a}y", "0|<28:F0>x<mark><29:F0>\n0|y<mark>\nrange 0 kind 1 \"a\"\n"},
      {"{\\xe Apple\\:Red}", "0|<28:F0><29:F0><mark>\nrange 0 kind 0 type 4 \"XE \"Apple:Red\"\"\n"},
      {"{\\xe Apple\\bxe}", "0|<28:F0><29:F0><mark>\nrange 0 kind 0 type 4 \"XE \"Apple\" \\b\"\n"},
      {"{\\xe {\\b Pie}\\yxe pai{\\txe See cake}\\ixe}",
       "0|<28:F0><29:F0><mark>\nrange 0 kind 0 type 4 \"XE \"Pie\" \\t \"See cake\" \\y \"pai\" \\i\"\n"},
      {"{\\xe {\\*\\ignored x}}", "0|<mark>\n"},
  });
}

TEST(RtfStoriesReader, NotesHeadersAndFooters) {
  ExpectModels({
      {"a\\chftn{\\footnote\\chftn text}b\\par",
       "0|a<28:F0><23:16><29:F0>b<mark>\n1|<28:F1><23:16>text<mark><29:F1>\n"
       "range 0 kind 3 flags 1 note 0 partner F1\nrange 1 kind 2 note 0 partner F0\n"},
      // The reference covers the character before the note.
      {"a{\\footnote\\ftnalt \\chftn e}b{\\footnote f}\\par",
       "0|<28:F0>a<29:F0><28:F1>b<29:F1><mark>\n1|<28:F2>f<mark><29:F2>\n2|<28:F3><23:16>e<mark><29:F3>\n"
       "range 0 kind 3 note 1 partner F3\nrange 1 kind 3 note 0 partner F2\n"
       "range 2 kind 2 note 0 partner F1\nrange 3 kind 2 note 1 partner F0\n"},
      {"{\\header A\\par}x\\par", "0|x<mark>\n3|<28:F0>A<mark><29:F0>\nrange 0 kind 5\n"},
      // Text after the last mark is kept.
      {"{\\footerf A\\par B}x\\par", "0|x<mark>\n3|<28:F0>A<mark>\n3|B<mark><29:F0>\nrange 0 kind 5\n"},
      // Notes and headers inside a header are not read; its paragraphs take no drop cap.
      {"{\\header \\dropcapli2\\dropcapt1 D\\par}\\pard x\\par", "0|x<mark>\n3|<28:F0>D<mark><29:F0>\nrange 0 kind 5\n"},
      {"{\\header A{\\footnote n}{\\footer f}\\par}x\\par", "0|x<mark>\n3|<28:F0>A<mark><29:F0>\nrange 0 kind 5\n"},
      // The page number word is a page number field.
      {"{\\footer page \\chpgn  of\\par}x\\par",
       "0|x<mark>\n3|<28:F0>page <28:F1>1<29:F1> of<mark><29:F0>\nrange 0 kind 5\nrange 1 kind 0 type 33 \"PAGE\"\n"},
  });
}

TEST(RtfStoriesReader, HeadersGoToTheirSectionsSlots) {
  bool loaded = false;
  const std::unique_ptr<TDoc> doc =
      LoadRtfBytes("{\\rtf1{\\headerl L}{\\footerr R}a\\sect{\\headerf F}b\\par}", &loaded);
  ASSERT_TRUE(loaded);
  const auto& sections = doc->Sections();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_NE(sections[0]->headers[hlEvenHeader], nullptr);
  EXPECT_NE(sections[0]->headers[hlFooter], nullptr);
  EXPECT_EQ(sections[0]->headers[hlFirstHeader], nullptr);
  EXPECT_NE(sections[1]->headers[hlFirstHeader], nullptr);
  EXPECT_EQ(sections[1]->headers[hlEvenHeader], nullptr);
}

TEST(RtfStoriesReader, NoteSeparatorsWithoutTheirMarkTurnOff) {
  const struct {
    std::string rtf;
    uint8_t separators;
  } cases[] = {
      {"{\\*\\ftnsep \\chftnsep}{\\*\\aftnsep {\\chftnsepc}}", 3},
      {"{\\*\\ftnsep }{\\*\\aftnsep \\chftnsep}", 2},
      {"{\\*\\ftnsep \\chftnsep}{\\*\\aftnsep \\par}", 1},
  };
  for (const auto& c : cases) {
    const std::string rtf = "{\\rtf1" + c.rtf + "x\\par}";
    const std::vector<uint8_t> bytes(rtf.begin(), rtf.end());
    const std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
    doc->noteSeparators = 3;
    TDocOpeningOptions options;
    InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
    TDocLoadContext context(*doc, options);
    StartInputWindow(context);
    ASSERT_TRUE(ReadRtfFile(context));
    EXPECT_EQ(doc->noteSeparators & 3, c.separators) << c.rtf;
  }
}

namespace {

const std::string kNoteStyleSheet =
    "{\\stylesheet{\\*\\cs10\\additive Default Paragraph Font;}{\\*\\cs11\\additive\\sbasedon10\\super Footnote Reference;}"
    "{\\*\\cs12\\additive\\sbasedon10\\b\\super endnote reference;}}";

}  // namespace

// Text in the note styles becomes note objects; the style for no style is none.
TEST(RtfStoriesReader, NoteReferenceStylesBecomeNoteObjects) {
  ExpectModels({
      // The number in the note text gets a note number mark of its own.
      {kNoteStyleSheet + "a{\\cs11\\chftn}{\\footnote\\pard{\\cs11\\chftn} text}b\\par",
       "0|a<28:F0><8:11><23:16><29:F0><8:-1>b<mark>\n1|<28:F1><28:F2><8:11><23:16><29:F2><8:-1> text<mark><29:F1>\n"
       "range 0 kind 3 flags 1 note 0 partner F1\nrange 1 kind 2 note 0 partner F0\nrange 2 kind 4\n"},
      {kNoteStyleSheet + "{\\cs10 x}\\cs10 y\\par", "0|xy<mark>\n"},
      // Without its number the note's first superscript run is its mark.
      {kNoteStyleSheet + "a{\\footnote\\ftnalt\\pard n{\\super 1} text}\\par",
       "0|<28:F0>a<29:F0><mark>\n2|<28:F1>n<28:F2><17:1><8:12>1<29:F2><8:-1><17:0> text<mark><29:F1>\n"
       "range 0 kind 3 note 1 partner F1\nrange 1 kind 2 note 1 partner F0\nrange 2 kind 4\n"},
      // A reference of its own mark starts where the superscript text in front of it starts.
      {kNoteStyleSheet + "a{\\super *}{\\cs11\\super *}{\\footnote\\pard x}\\par",
       "0|a<28:F0><17:1>*<8:11>*<29:F0><17:0><8:-1><mark>\n1|<28:F1>x<mark><29:F1>\n"
       "range 0 kind 3 note 0 partner F1\nrange 1 kind 2 note 0 partner F0\n"},
  });
}

TEST(RtfStoriesReader, NoteStylesGiveTheDocumentsNoteReferenceFormats) {
  bool loaded = false;
  const std::unique_ptr<TDoc> doc = LoadRtfBytes("{\\rtf1\\ansi " + kNoteStyleSheet + "a\\chftn{\\footnote x}\\par}", &loaded);
  ASSERT_TRUE(loaded);
  TCharProps footnote = AllUnsetCharProps();
  footnote[cpVerticalPosition] = 1;
  TCharProps endnote = footnote;
  endnote[cpBold] = 1;
  EXPECT_EQ(doc->footnoteReferenceFormat, footnote);
  EXPECT_EQ(doc->endnoteReferenceFormat, endnote);
}
