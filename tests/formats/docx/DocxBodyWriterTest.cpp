// The text of written DOCX packages: runs, fields, bookmarks, notes, special characters,
// sections with their headers and footers, tables and drop caps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Xml.h"
#include "base/XmlScope.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/formats/docx/DocxWritten.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// Checks the DOCX writer by loading small RTF snippets, saving each as a DOCX package and looking
// into its parts. The path is FromRtf, then docxtest::SaveDocx, then TDocxWritten, whose parts are
// either searched as raw XML text or parsed by TParsedPart and walked with ChildrenNamed and
// RunWords. An element that is not there shows up as XmlEmptyNode(), not as null, so lookups can
// be chained and compared with it at the end. FromRtf reports a failed load without stopping the
// test and still returns the document.
std::unique_ptr<TDoc> FromRtf(const std::string& rtf) {
  bool loaded = false;
  std::unique_ptr<TDoc> doc = LoadRtfBytes(rtf, &loaded);
  EXPECT_TRUE(loaded) << rtf;
  return doc;
}

// Each UTF-16 unit from 0x80 up becomes one '?', so expected words stay ASCII: a no-break space
// between a and b reads "a?b", and a surrogate pair would give two marks. Which character it was
// is lost here.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The children of w:body (or of another container) with the given tag.
std::vector<TXML*> ChildrenNamed(const TXML* node, std::string_view tag) {
  std::vector<TXML*> found;
  // Looks at direct children only, in document order. A paragraph inside a table cell is therefore
  // not among the body's "w:p" children, which is why the table test finds "after" as the first
  // paragraph.
  for (TXML* child : node->Children())
    if (child->tag == tag) found.push_back(child);
  return found;
}

// One word per content element of the runs: "t:<text>", "b:<text>" for bold text, a field character's type, "instr:<code>",
// or the tag of the run's first content element.
std::vector<std::string> RunWords(const TXML* paragraph) {
  std::vector<std::string> words;
  // Runs nested deeper, inside another child of the paragraph, give no words.
  for (const TXML* run : ChildrenNamed(paragraph, "w:r")) {
    // Only the presence of "w:b" counts, not its value. A run without "w:rPr" goes through the
    // empty node and comes out as not bold.
    const bool bold = run->FindChild("w:rPr")->FindChild("w:b") != XmlEmptyNode();
    for (const TXML* child : run->Children()) {
      // The run's formatting is not content; without this skip it would add a "w:rPr" word.
      if (child->tag == "w:rPr") continue;
      // Filled by the attribute lookup below, whose success also picks the branch: a "w:fldChar"
      // of type begin gives "begin", while "w:tab" lacks the attribute and gives its own tag.
      std::string type;
      if (child->tag == "w:t")
        words.push_back((bold ? "b:" : "t:") + Narrow(child->text));
      else if (child->tag == "w:instrText")
        words.push_back("instr:" + Narrow(child->text));
      else if (child->GetAttribute("w:fldCharType", type))
        words.push_back(type);
      else
        words.push_back(child->tag);
    }
  }
  return words;
}

// A part's tree, parsed in a scope of its own (which must outlive the tree).
struct TParsedPart {
  explicit TParsedPart(const std::string& xml) : scope(std::make_unique<TXmlScope>()), root(ParseXmlText(xml)) {}
  // The body of a destructor runs before the members are destroyed, so the tree is freed while its
  // scope still exists.
  ~TParsedPart() { FreeXmlTree(root); }
  // A copy would free the same tree a second time.
  TParsedPart(const TParsedPart&) = delete;
  TParsedPart& operator=(const TParsedPart&) = delete;
  TXML* Body() const { return root->FindChild("w:body"); }
  std::vector<TXML*> Paragraphs() const { return ChildrenNamed(Body(), "w:p"); }
  // Must stay declared before root: members are initialised in this order, and the scope has to
  // exist when ParseXmlText runs.
  std::unique_ptr<TXmlScope> scope;
  TXML* root;
};

}  // namespace

TEST(DocxBodyWriter, RunsAndFieldsInOrder) {
  // Each case pairs an RTF text with the words expected from its first paragraph. The instruction
  // is expected with a blank on both sides, so PAGE in the source becomes " PAGE " in the part.
  const struct {
    const char* rtf;
    std::vector<std::string> runs;
  } cases[] = {
      {R"({\rtf1\ansi a{\b b}c\par})", {"t:a", "b:b", "t:c"}},
      {R"({\rtf1\ansi {\field{\*\fldinst PAGE}{\fldrslt 1}}\par})", {"begin", "instr: PAGE ", "separate", "t:1", "end"}},
      // An index entry has no result.
      {R"({\rtf1\ansi x{\field{\*\fldinst XE "entry"}{\fldrslt }}\par})", {"t:x", "begin", "instr: XE \"entry\" ", "end"}},
      {R"({\rtf1\ansi a\~b\tab c\line d\par})", {"t:a?b", "w:tab", "t:c", "w:br", "t:d"}},
  };
  for (const auto& c : cases) {
    auto doc = FromRtf(c.rtf);
    const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
    const TParsedPart document(written.Part("word/document.xml"));
    // Calling front() on an empty list would be undefined, so this stops the whole test, later
    // cases included.
    ASSERT_FALSE(document.Paragraphs().empty()) << c.rtf;
    EXPECT_EQ(RunWords(document.Paragraphs().front()), c.runs) << c.rtf;
  }
}

TEST(DocxBodyWriter, NoBreakSpaceIsWrittenAsItsCharacter) {
  auto doc = FromRtf(R"({\rtf1\ansi a\~b\par})");
  const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  const std::string& xml = written.Part("word/document.xml");
  // C2 A0 is the UTF-8 form of U+00A0. The literal is split because a hex escape takes in every
  // hex digit that follows, and the letter b is one.
  EXPECT_NE(xml.find("<w:t>a\xC2\xA0" "b</w:t>"), std::string::npos) << xml;
}

TEST(DocxBodyWriter, BookmarksCarryTheirIndexAndName) {
  auto doc = FromRtf(R"({\rtf1\ansi a{\*\bkmkstart here}b{\*\bkmkend here}c\par})");
  const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  const std::string& xml = written.Part("word/document.xml");
  EXPECT_NE(xml.find(R"(<w:bookmarkStart w:id="0" w:name="here"/>)"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(<w:bookmarkEnd w:id="0"/>)"), std::string::npos) << xml;
  // The checks for presence above are needed too: find returns the largest value for a missing
  // text, so a missing bookmarkEnd would pass the second comparison.
  EXPECT_LT(xml.find("bookmarkStart"), xml.find("<w:t>b</w:t>"));
  EXPECT_GT(xml.find("bookmarkEnd"), xml.find("<w:t>b</w:t>"));
}

TEST(DocxBodyWriter, AutomaticFootnoteGetsIdTwoAndItsMark) {
  auto doc = FromRtf(R"({\rtf1\ansi x{\super\chftn}{\footnote\pard\plain{\super\chftn} note}\par})");
  const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  const TParsedPart document(written.Part("word/document.xml"));
  const std::string& main = written.Part("word/document.xml");
  EXPECT_NE(main.find(R"(<w:footnoteReference w:id="2"/>)"), std::string::npos) << main;
  // An automatic number needs no mark of its own in the text, which this attribute would announce.
  EXPECT_EQ(main.find("customMarkFollows"), std::string::npos);
  const std::string& notes = written.Part("word/footnotes.xml");
  // The searches below start at this offset, so text in an earlier note cannot satisfy them.
  const size_t note = notes.find(R"(<w:footnote w:id="2">)");
  ASSERT_NE(note, std::string::npos) << notes;
  EXPECT_NE(notes.find("<w:footnoteRef/>", note), std::string::npos) << notes;
  EXPECT_NE(notes.find(" note</w:t>", note), std::string::npos) << notes;
  // The part is reached through the document's relationships; being in the package is not enough.
  EXPECT_NE(written.Part("word/_rels/document.xml.rels").find("footnotes.xml"), std::string::npos);
}

TEST(DocxBodyWriter, HeadersAreWrittenWhereTheSectionIsSavedWhole) {
  // Both sections have an empty default header; the second one's replaces the first's.
  auto doc = FromRtf(R"({\rtf1\ansi\sectd{\header \pard\plain\par}one\sect\sectd{\header \pard\plain\par}two\par})");
  const docxtest::TDocxWritten whole = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  const TParsedPart document(whole.Part("word/document.xml"));
  const std::vector<TXML*> pars = document.Paragraphs();
  ASSERT_GE(pars.size(), 2u);
  // A section that is not the last keeps its properties in its closing paragraph, here "one"; the
  // last section's stand directly in the body.
  const TXML* firstSection = pars[0]->FindChild("w:pPr")->FindChild("w:sectPr");
  ASSERT_NE(firstSection, XmlEmptyNode()) << whole.Part("word/document.xml");
  EXPECT_EQ(firstSection->FindChild("w:headerReference"), XmlEmptyNode());
  const TXML* lastSection = document.Body()->FindChild("w:sectPr");
  ASSERT_NE(lastSection, XmlEmptyNode());
  std::string type;
  EXPECT_TRUE(lastSection->FindChild("w:headerReference")->GetAttribute("w:type", type));
  EXPECT_EQ(type, "default");
  EXPECT_TRUE(whole.Has("word/header1.xml"));
  // Only the header that remains gets a part, so there is no second one for the first section.
  EXPECT_FALSE(whole.Has("word/header2.xml"));

  // A partial save ends before its section does: no final section properties, no header.
  const docxtest::TDocxWritten partial = docxtest::TDocxWritten(docxtest::SaveDocx(*doc, 0, RangeOf(0, 0, 0, 2)));
  const TParsedPart part(partial.Part("word/document.xml"));
  EXPECT_EQ(part.Body()->FindChild("w:sectPr"), XmlEmptyNode()) << partial.Part("word/document.xml");
  EXPECT_FALSE(partial.Has("word/header1.xml"));
}

TEST(DocxBodyWriter, RowsStartingFurtherRightSkipGridColumns) {
  auto doc = FromRtf(R"({\rtf1\ansi )"
                     R"(\trowd\trleft0\cellx2000\cellx4000\pard\intbl a\cell b\cell\row )"
                     R"(\trowd\trleft2000\cellx4000\pard\intbl c\cell\row\pard after\par})");
  const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  const TParsedPart document(written.Part("word/document.xml"));
  const TXML* table = document.Body()->FindChild("w:tbl");
  ASSERT_NE(table, XmlEmptyNode()) << written.Part("word/document.xml");
  // The cell edges of both rows together are 0, 2000 and 4000, which makes two grid columns. The
  // second row starts at 2000, so it skips one column (gridBefore 1) of width 2000 (wBefore) and
  // has a single cell.
  EXPECT_EQ(ChildrenNamed(table->FindChild("w:tblGrid"), "w:gridCol").size(), 2u);
  const std::vector<TXML*> rows = ChildrenNamed(table, "w:tr");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->FindChild("w:trPr")->FindChild("w:gridBefore"), XmlEmptyNode());
  EXPECT_EQ(rows[0]->FindChild("w:trPr")->FindChild("w:wBefore"), XmlEmptyNode());
  std::string value;
  EXPECT_TRUE(rows[1]->FindChild("w:trPr")->FindChild("w:gridBefore")->GetAttribute("w:val", value));
  EXPECT_EQ(value, "1");
  EXPECT_TRUE(rows[1]->FindChild("w:trPr")->FindChild("w:wBefore")->GetAttribute("w:w", value));
  EXPECT_EQ(value, "2000");
  EXPECT_EQ(ChildrenNamed(rows[0], "w:tc").size(), 2u);
  EXPECT_EQ(ChildrenNamed(rows[1], "w:tc").size(), 1u);
  // The paragraph after the table follows it in the body.
  EXPECT_EQ(RunWords(document.Paragraphs().front()), std::vector<std::string>{"t:after"});
}

TEST(DocxBodyWriter, DropCapBecomesAFramedParagraphAndTheRest) {
  auto doc = FromRtf(R"({\rtf1\ansi\pard\sl-480\dropcapt1\dropcapli3\dxfrtext72 W\par\pard ord\par})");
  const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  const TParsedPart document(written.Part("word/document.xml"));
  const std::vector<TXML*> pars = document.Paragraphs();
  ASSERT_GE(pars.size(), 2u) << written.Part("word/document.xml");
  // The frame properties belong to the paragraph with the large letter alone; \dropcapli3 comes
  // back as a "w:lines" of 3, and the text after it stays in an unframed paragraph.
  const TXML* frame = pars[0]->FindChild("w:pPr")->FindChild("w:framePr");
  std::string value;
  EXPECT_TRUE(frame->GetAttribute("w:dropCap", value)) << written.Part("word/document.xml");
  EXPECT_EQ(value, "drop");
  EXPECT_TRUE(frame->GetAttribute("w:lines", value));
  EXPECT_EQ(value, "3");
  EXPECT_EQ(RunWords(pars[0]), std::vector<std::string>{"t:W"});
  EXPECT_EQ(pars[1]->FindChild("w:pPr")->FindChild("w:framePr"), XmlEmptyNode());
  EXPECT_EQ(RunWords(pars[1]), std::vector<std::string>{"t:ord"});
}

TEST(DocxBodyWriter, EveryPartIsWellFormed) {
  if (!testsupport::RunQuietly("command -v xmllint")) GTEST_SKIP() << "xmllint is not installed (scripts/install-deps.sh --test-peers)";
  // One document brings together a header, a footer with a field, a footnote, an endnote (\ftnalt)
  // and a table, with &, angle brackets and quotes in the text, since unescaped markup characters
  // would break a part.
  auto doc = FromRtf(R"({\rtf1\ansi\sectd{\header \pard\plain head & <tail>\par}{\footer \pard\plain {\field{\*\fldinst PAGE}{\fldrslt 1}}\par})"
                     R"(x{\super\chftn}{\footnote\pard\plain{\super\chftn} note "quoted"}\par\sect\sectd)"
                     R"(\trowd\cellx2000\pard\intbl cell\cell\row\pard y{\super\chftn}{\footnote\ftnalt\pard\plain{\super\chftn} end}\par})");
  docxtest::ExpectWellFormed(docxtest::TDocxWritten(docxtest::SaveDocx(*doc)));
}
