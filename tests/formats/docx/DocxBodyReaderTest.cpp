// The body of DOCX packages as the loader fills documents with it: text and breaks, fields,
// hyperlinks, bookmarks, notes, headers, sections, drop caps and text boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "tests/formats/docx/DocxLoad.h"
#include "tests/support/ContentBuilder.h"

namespace {

using docxtest::LoadDocx;
using docxtest::Narrow;
using docxtest::ParTexts;
using docxtest::TDocxPackage;
using docxtest::WPart;

// The root element is left open: each user appends its Relationship entries and the closing tag.
constexpr std::string_view kRelsStart =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";

// The document is returned even when loading failed, with the failure recorded and the body
// printed. EXPECT is needed here because the ASSERT macros work only in functions that return
// void.
std::unique_ptr<TDoc> Load(const TDocxPackage& package) {
  bool loaded = false;
  std::unique_ptr<TDoc> doc = LoadDocx(package, &loaded);
  EXPECT_TRUE(loaded) << package.body;
  return doc;
}

std::unique_ptr<TDoc> LoadBody(const std::string& body) {
  TDocxPackage package;
  package.body = body;
  return Load(package);
}

// The paragraph texts of the main story with special characters as their codes.
std::vector<std::string> MainTexts(const TDoc& doc) {
  // Other stories are skipped, so an index into the result is not a paragraph index of the
  // document once notes or headers come before it. Each text includes the code that ends its
  // paragraph: 2 for an ordinary one, 3 at the end of a section, 4 for a cell and 5 for a row.
  std::vector<std::string> texts;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    if (doc.StoryOfPar(i) != TStory::Main) continue;
    std::u16string text;
    doc.Par(i).BuildText(text);
    texts.push_back(Narrow(text));
  }
  return texts;
}

// The attribute keeps spaces at the ends of the text, as in " one". The text goes into the XML
// unescaped, so it must not hold markup characters.
std::string TextRun(const std::string& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; }
std::string Par(const std::string& runs) { return "<w:p>" + runs + "</w:p>"; }

// The fields come in the order of the document's range objects, whose list may hold null entries.
// The pointers still belong to the document and are valid only as long as it lives.
std::vector<const TField*> FieldsOfKind(const TDoc& doc, TFieldKind kind) {
  std::vector<const TField*> fields;
  for (const TField* field : doc.RangeObjects()) {
    if (field != nullptr && field->Kind() == kind) fields.push_back(field);
  }
  return fields;
}

// In the described content a range starts with "<28:" and ends with "<29:", so this tells whether
// some range ends in the paragraph, not which one.
bool HasEndToken(const TPar& par) { return DescribeContent(par.Content()).find("<29:") != std::string::npos; }

}  // namespace

TEST(DocxBodyReader, TextAndBreaksBecomeCharactersAndSpecialCharacters) {
  // Line, page and column breaks become the codes 7, 8 and 6, the no-break space 11, the no-break
  // and soft hyphens 12 and 15. The hexadecimal 0041 is the letter A, while "zz" is no number and
  // yields nothing. Literals such as "a\x0b" "b" are split because a hex escape would otherwise
  // take the b as another digit.
  const struct {
    std::string runContent;
    std::string text;
  } cases[] = {
      {"<w:t>a\tb</w:t>", "a\tb\x02"},
      {"<w:t>x</w:t><w:tab/><w:ptab/>", "x\t\t\x02"},
      {"<w:br/>", "\x07\x02"},
      {"<w:br w:type=\"textWrapping\"/>", "\x07\x02"},
      {"<w:br w:type=\"page\"/>", "\x08\x02"},
      {"<w:br w:type=\"column\"/>", "\x06\x02"},
      {"<w:noBreakHyphen/><w:softHyphen/>", "\x0c\x0f\x02"},
      {"<w:t>a\xC2\xA0" "b</w:t>", "a\x0b" "b\x02"},
      {"<w:sym w:font=\"Symbol\" w:char=\"0041\"/>", "A\x02"},
      {"<w:sym w:font=\"Symbol\" w:char=\"zz\"/>", "\x02"},
      {"<w:delText>gone</w:delText><w:t>kept</w:t>", "kept\x02"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TDoc> doc = LoadBody(Par("<w:r>" + c.runContent + "</w:r>"));
    // Calling front on an empty vector is undefined, so the test stops here if no paragraph was
    // made.
    ASSERT_FALSE(MainTexts(*doc).empty());
    EXPECT_EQ(MainTexts(*doc).front(), c.text) << c.runContent;
  }
}

TEST(DocxBodyReader, PageAndColumnBreaksInACellAreLineBreaks) {
  const std::unique_ptr<TDoc> doc = LoadBody(
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>" +
      Par("<w:r><w:t>a</w:t><w:br w:type=\"page\"/><w:t>b</w:t><w:br w:type=\"column\"/></w:r>") + "</w:tc></w:tr></w:tbl>" + Par(TextRun("after")));
  const std::vector<std::string> texts = MainTexts(*doc);
  ASSERT_GE(texts.size(), 3u);
  // Outside a table the two breaks would be 8 and 6; here both are 7. The code 4 ends the cell's
  // paragraph, and the row's end follows as a paragraph of its own that holds nothing but the code
  // 5.
  EXPECT_EQ(texts[0], "a\x07" "b\x07\x04");
  EXPECT_EQ(texts[1], "\x05");
  EXPECT_EQ(texts[2], "after\x02");
}

TEST(DocxBodyReader, ParagraphsInsideAParagraphAreSkippedAndTheFallbackTextBoxJoinsTheText) {
  // Both branches hold text, so the result shows which one was read: "choice" must not appear,
  // while T1 and T2 from the fallback must.
  const std::string textBox =
      "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\"><mc:Choice Requires=\"wps\">" +
      Par(TextRun("choice")) +
      "</mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" + Par(TextRun("T1")) + Par(TextRun("T2")) +
      "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent>";
  const std::unique_ptr<TDoc> doc =
      LoadBody(Par(TextRun("A") + "<w:customXml>" + Par(TextRun("nested")) + "</w:customXml><w:r>" + textBox + "</w:r>" + TextRun("B")));
  // The box's first paragraph continues the open one, so A and T1 become "AT1". T2 stands alone,
  // and B, which follows the box in the same source paragraph, starts a new one. "nested" is
  // dropped with the paragraph around it.
  EXPECT_EQ(MainTexts(*doc), (std::vector<std::string>{"AT1\x02", "T2\x02", "B\x02"}));
}

TEST(DocxBodyReader, ComplexAndSimpleFields) {
  // A complex field is spread over runs: begin, instruction, separate, result and end. The cases
  // combine these pieces and leave some out.
  const std::string begin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
  const std::string separate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
  const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  const auto instr = [](const std::string& text) { return "<w:r><w:instrText xml:space=\"preserve\">" + text + "</w:instrText></w:r>"; };
  // The texts show what remains in the paragraph, the codes which fields were really made. An
  // empty code list with text present means that the result survived without its field.
  const struct {
    std::string body;
    std::vector<std::string> texts;
    std::vector<std::u16string> codes;
  } cases[] = {
      {Par(begin + instr("PAGE") + separate + TextRun("7") + end), {"7\x02"}, {u"PAGE"}},
      // The instruction comes in pieces; a field without a result holds a space.
      {Par(begin + instr("PA") + instr("GE") + separate + end), {" \x02"}, {u"PAGE"}},
      // Unknown keywords leave their result as plain text.
      {Par(begin + instr("NOSUCHFIELD x") + separate + TextRun("plain") + end), {"plain\x02"}, {}},
      // A field inside another's instruction is not made, and its text is not the outer's.
      {Par(begin + instr("PAGE ") + begin + instr("NUMPAGES") + separate + TextRun("x") + end + separate + TextRun("1") + end),
       {"x1\x02"},
       {u"PAGE"}},
      {Par("<w:fldSimple w:instr=\" PAGE \">" + TextRun("3") + "</w:fldSimple>"), {"3\x02"}, {u"PAGE"}},
      {Par("<w:fldSimple w:instr=\"PAGE\"/>"), {" \x02"}, {u"PAGE"}},
      {Par("<w:fldSimple w:instr=\"NOSUCHFIELD\">" + TextRun("kept") + "</w:fldSimple>"), {"kept\x02"}, {}},
      {Par("<w:r><w:pgNum/></w:r>"), {"1\x02"}, {u"PAGE"}},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TDoc> doc = LoadBody(c.body);
    EXPECT_EQ(MainTexts(*doc), c.texts) << c.body;
    std::vector<std::u16string> codes;
    // Only the keyword is compared, up to the first space; without a space substr takes the whole
    // text. The instruction " PAGE " must therefore be stored without its leading space, or the
    // keyword would come out empty.
    for (const TField* field : FieldsOfKind(*doc, TFieldKind::Field)) codes.push_back(field->text.substr(0, field->text.find(u' ')));
    EXPECT_EQ(codes, c.codes) << c.body;
  }
}

TEST(DocxBodyReader, AFieldEndingAtANewParagraphsStartEndsThePreviousOne) {
  const std::unique_ptr<TDoc> doc = LoadBody(
      Par("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + TextRun("res")) +
      Par("<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" + TextRun("next")));
  ASSERT_GE(doc->ParCount(), 2);
  // The end mark arrives in the second paragraph before any of its text, so the range is closed in
  // the first paragraph, after "res", and the second stays free of it.
  EXPECT_TRUE(HasEndToken(doc->Par(0))) << DescribeContent(doc->Par(0).Content());
  EXPECT_FALSE(HasEndToken(doc->Par(1))) << DescribeContent(doc->Par(1).Content());

  // A field without a result that begins a paragraph ends there, after its start.
  const std::unique_ptr<TDoc> noResult = LoadBody(
      Par(TextRun("a")) + Par("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
                              "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" + TextRun("b")));
  ASSERT_GE(noResult->ParCount(), 2);
  // Moving this end back as well would put it into the paragraph before the field's start. So the
  // first paragraph must have no end, and the second holds both, with the start as its first
  // token.
  EXPECT_FALSE(HasEndToken(noResult->Par(0))) << DescribeContent(noResult->Par(0).Content());
  EXPECT_TRUE(DescribeContent(noResult->Par(1).Content()).starts_with("<28:")) << DescribeContent(noResult->Par(1).Content());
  EXPECT_TRUE(HasEndToken(noResult->Par(1))) << DescribeContent(noResult->Par(1).Content());
}

TEST(DocxBodyReader, FieldsNestedBeyondTheTrackedLevelsKeepTheirResultText) {
  std::string runs;
  // Each field opens inside the result of the one before, since its begin follows the separate
  // mark. That differs from a field inside an instruction, which is not made at all.
  for (int i = 0; i < 40; ++i) {
    runs += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
  }
  runs += TextRun("deep");
  // As many ends as begins, so the levels that got no field must still be counted down correctly.
  // If they were not, the following paragraph could be drawn into an open field.
  for (int i = 0; i < 40; ++i) runs += "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  const std::unique_ptr<TDoc> doc = LoadBody(Par(runs) + Par(TextRun("after")));
  EXPECT_EQ(MainTexts(*doc), (std::vector<std::string>{"deep\x02", "after\x02"}));
  // Of the 40 nested fields the outcome holds 17. The others leave no range object, and the text
  // "deep" stays once, whatever the depth.
  EXPECT_EQ(FieldsOfKind(*doc, TFieldKind::Field).size(), 17u);
}

TEST(DocxBodyReader, HyperlinksTakeTheirTargetAndHoldASpaceWhenEmpty) {
  TDocxPackage package;
  package.body = Par("<w:hyperlink r:id=\"rId5\" w:tooltip=\"tip\">" + TextRun("site") + "</w:hyperlink>") +
                 Par("<w:hyperlink w:anchor=\"mark\"/>");
  package.parts["word/_rels/document.xml.rels"] =
      std::string(kRelsStart) +
      R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.com/a" TargetMode="External"/></Relationships>)";
  const std::unique_ptr<TDoc> doc = Load(package);
  // The second link has only an anchor and no run, so a space stands in as its visible text and
  // the range is not empty.
  EXPECT_EQ(MainTexts(*doc), (std::vector<std::string>{"site\x02", " \x02"}));
  const std::vector<const TField*> links = FieldsOfKind(*doc, TFieldKind::Field);
  // Links are kept as ordinary fields and told apart by their field type. Address, tooltip and
  // anchor are all part of the field's text, which is searched for each of them because its exact
  // layout does not matter here.
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0]->FieldType(), kFieldTypeHyperlink);
  EXPECT_NE(links[0]->text.find(u"http://example.com/a"), std::u16string::npos);
  EXPECT_NE(links[0]->text.find(u"tip"), std::u16string::npos);
  EXPECT_NE(links[1]->text.find(u"mark"), std::u16string::npos);
}

TEST(DocxBodyReader, BookmarksEndBeforeAParagraphWithoutCharactersAndNamesAreUnique) {
  // The first bookmark ends at the start of the second paragraph, before the B, so its end belongs
  // in the first paragraph. The last paragraph repeats the name "bm" and must add no second
  // bookmark.
  const std::unique_ptr<TDoc> doc =
      LoadBody(Par("<w:bookmarkStart w:id=\"0\" w:name=\"bm\"/>" + TextRun("A")) + Par("<w:bookmarkEnd w:id=\"0\"/>" + TextRun("B")) +
               Par("<w:bookmarkStart w:id=\"1\" w:name=\"bm\"/>" + TextRun("C") + "<w:bookmarkEnd w:id=\"1\"/>"));
  const std::vector<const TField*> bookmarks = FieldsOfKind(*doc, TFieldKind::Bookmark);
  ASSERT_EQ(bookmarks.size(), 1u);
  EXPECT_EQ(bookmarks[0]->text, u"bm");
  EXPECT_TRUE(HasEndToken(doc->Par(0))) << DescribeContent(doc->Par(0).Content());
  // The first paragraph's end token has to be there instead of here, not in addition, so both
  // places are checked.
  EXPECT_FALSE(HasEndToken(doc->Par(1)));
}

TEST(DocxBodyReader, NotesFollowTheTextWithTheirMarks) {
  TDocxPackage package;
  package.body = Par(TextRun("A") + "<w:r><w:footnoteReference w:id=\"1\"/></w:r>" + TextRun("B") +
                     "<w:r><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"2\"/></w:r>" + TextRun("*") +
                     "<w:r><w:endnoteReference w:id=\"7\"/></w:r>");
  package.parts["word/footnotes.xml"] = WPart(
      "w:footnotes", "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
                     "<w:footnote w:id=\"1\">" + Par("<w:r><w:footnoteRef/></w:r>" + TextRun(" one")) + "</w:footnote>"
                     "<w:footnote w:id=\"2\">" + Par(TextRun("two")) + Par(TextRun("more")) + "</w:footnote>");
  // The package has no endnotes part, so the endnote reference cannot find its text. The separator
  // footnote is there to show that it does not turn into a note.
  const std::unique_ptr<TDoc> doc = Load(package);
  std::vector<std::string> notes;
  for (int32_t i = 0; i < doc->ParCount(); ++i) {
    std::u16string text;
    doc->Par(i).BuildText(text);
    // Footnotes and endnotes are collected in paragraph order, which lets one list check the order
    // of the stories as well as the texts.
    if (doc->StoryOfPar(i) == TStory::Footnotes || doc->StoryOfPar(i) == TStory::Endnotes) notes.push_back(Narrow(text));
  }
  // The code 16 is an automatic note mark. The second reference announces a custom mark, so no 16
  // stands there, and the asterisk from the text takes its place.
  EXPECT_EQ(MainTexts(*doc).front(), "A\x10" "B*\x10\x02");
  // The endnote names no note of its part: it holds a space.
  EXPECT_EQ(notes, (std::vector<std::string>{"\x10 one\x02", "two\x02", "more\x02", " \x02"}));
  const std::vector<const TField*> references = FieldsOfKind(*doc, TFieldKind::NoteReference);
  // The reference with the custom mark counts too: it has its range object although it shows no
  // automatic number. The third one is the endnote, the last in the text.
  ASSERT_EQ(references.size(), 3u);
  EXPECT_EQ(references[2]->noteKind, TNoteKind::Endnote);
}

TEST(DocxBodyReader, HeadersAndFootersGoToTheirSlotsOfTheLastSection) {
  TDocxPackage package;
  package.body = Par(TextRun("body")) +
                 "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rH\"/><w:footerReference w:type=\"first\" r:id=\"rF\"/>"
                 "<w:headerReference w:type=\"even\" r:id=\"rMissing\"/><w:footerReference r:id=\"rF\"/><w:titlePg/></w:sectPr>";
  package.parts["word/_rels/document.xml.rels"] =
      std::string(kRelsStart) +
      R"(<Relationship Id="rH" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)"
      R"(<Relationship Id="rF" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" Target="/word/footer1.xml"/></Relationships>)";
  package.parts["word/header1.xml"] =
      WPart("w:hdr", Par("<w:bookmarkStart w:id=\"0\" w:name=\"inHeader\"/>" + TextRun("Head") + "<w:bookmarkEnd w:id=\"0\"/>"));
  package.parts["word/footer1.xml"] = WPart("w:ftr", Par(TextRun("Foot")));
  // One relationship names its part relative to the folder of the main part and the other from the
  // package root. Both have to be found.
  const std::unique_ptr<TDoc> doc = Load(package);
  // The properties at the end of the body belong to the last section, here the only one described.
  const TSection& section = *doc->Sections().back();
  EXPECT_NE(section.headers[hlHeader], nullptr);
  EXPECT_NE(section.headers[hlFirstFooter], nullptr);
  // The even header's relationship is not in the package, so its slot stays null and the load
  // still succeeds.
  EXPECT_EQ(section.headers[hlEvenHeader], nullptr);
  EXPECT_EQ(section.headers[hlFooter], nullptr);  // a reference without a type
  EXPECT_EQ(section.pageSettings.differentFirstPage, 1);
  std::vector<std::string> stories;
  for (int32_t i = 0; i < doc->ParCount(); ++i) {
    std::u16string text;
    doc->Par(i).BuildText(text);
    if (doc->StoryOfPar(i) == TStory::HeadersFooters) stories.push_back(Narrow(text));
  }
  // The footer part is referenced twice, but the reference without a type is ignored, so its text
  // appears just once.
  EXPECT_EQ(stories, (std::vector<std::string>{"Head\x02", "Foot\x02"}));
  // The header's bookmark is left out although its text is read.
  EXPECT_TRUE(FieldsOfKind(*doc, TFieldKind::Bookmark).empty());
}

TEST(DocxBodyReader, SectionsTakeTheirPropertiesAndBreakKinds) {
  const std::unique_ptr<TDoc> doc = LoadBody(
      Par("<w:pPr><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
          "<w:pgMar w:top=\"-1000\" w:bottom=\"900\" w:left=\"800\" w:right=\"700\" w:header=\"600\" w:footer=\"500\"/>"
          "<w:lnNumType w:countBy=\"5\" w:start=\"0\" w:restart=\"continuous\"/><w:pgNumType w:start=\"3\" w:fmt=\"upperRoman\"/>"
          "<w:cols w:equalWidth=\"0\"><w:col w:w=\"3000\" w:space=\"400\"/><w:col w:w=\"0\"/><w:col w:w=\"2000\"/></w:cols>"
          "</w:sectPr></w:pPr>" + TextRun("one")) +
      Par(TextRun("two")) + "<w:sectPr><w:type w:val=\"continuous\"/><w:cols w:num=\"2\" w:space=\"360\"/></w:sectPr>");
  ASSERT_EQ(doc->Sections().size(), 2u);
  const TSection& first = *doc->Sections()[0];
  const TSection& last = *doc->Sections()[1];
  // The paragraph that carries the section properties ends with the code 3, the section's end, in
  // place of the usual 2.
  EXPECT_EQ(MainTexts(*doc), (std::vector<std::string>{"one\x03", "two\x02"}));
  // The file says in the second section's properties that this section starts continuously, while
  // the document keeps the kind of break with the section before it. The first section therefore
  // gets a value its own properties do not contain.
  EXPECT_EQ(first.format.breakType, TSectionBreak::Continuous);
  EXPECT_EQ(first.pageSettings.pageWidth, 16838);
  EXPECT_EQ(first.pageSettings.orientation, 1);
  // The file has -1000; the sign is dropped and the size of the margin is kept.
  EXPECT_EQ(first.pageSettings.marginTop, 1000);
  EXPECT_EQ(first.pageSettings.marginLeft, 800);
  // The start of 0 in the file is kept as 1.
  EXPECT_EQ(first.lineNumbering.start, 1);
  EXPECT_EQ(first.lineNumbering.countBy, 5);
  EXPECT_EQ(first.lineNumbering.restart, 2);
  EXPECT_EQ(first.pageNumberStart, 3);
  EXPECT_EQ(first.pageNumberFormat, 4);
  // Three columns are listed, but the one of width 0 is left out, and columnCount follows the
  // columns kept and not the list in the file.
  ASSERT_EQ(first.format.columns.size(), 2u);
  EXPECT_EQ(first.format.columnCount, 2);
  EXPECT_EQ(first.format.columns[0].spaceAfter, 400);
  // The last column gives no space of its own and receives 720, while the first keeps its 400.
  EXPECT_EQ(first.format.columns[1].spaceAfter, 720);
  // These columns come from a count and a common gap, without a list of widths, so the gap is
  // found in columnGap and not in the columns.
  EXPECT_EQ(last.format.columnCount, 2);
  EXPECT_EQ(last.format.columnGap, 360);
}

TEST(DocxBodyReader, ADropCapAndTheNextParagraphMakeOneParagraph) {
  const std::unique_ptr<TDoc> doc =
      LoadBody(Par("<w:pPr><w:framePr w:dropCap=\"drop\" w:lines=\"3\" w:hSpace=\"120\"/><w:spacing w:line=\"400\" w:lineRule=\"exact\"/></w:pPr>" +
                   TextRun("D")) +
               Par("<w:pPr><w:jc w:val=\"center\"/></w:pPr>" + TextRun("rop")));
  // The framed paragraph's mark disappears: "D" and "rop" become one text with a single code 2 at
  // its end.
  EXPECT_EQ(MainTexts(*doc), (std::vector<std::string>{"Drop\x02"}));
  const std::vector<const TField*> dropCaps = FieldsOfKind(*doc, TFieldKind::DropCap);
  ASSERT_EQ(dropCaps.size(), 1u);
  EXPECT_EQ(dropCaps[0]->dropCap.type, 1);
  EXPECT_EQ(dropCaps[0]->dropCap.lines, 3);
  EXPECT_EQ(dropCaps[0]->dropCap.distance, 120);
  // The sign carries the line rule: an exact height of 400 is stored as -400.
  EXPECT_EQ(dropCaps[0]->dropCap.lineHeight, -400) << "exact, as the RTF and Word readers keep it";
  EXPECT_TRUE(DescribeContent(doc->Par(0).Content()).starts_with("<28:")) << DescribeContent(doc->Par(0).Content());
  // The centring comes from the second paragraph, so the merged one takes its format from there
  // and not from the frame's paragraph.
  EXPECT_EQ(GetParProp(doc->Par(0).Format(), ppAlignment), 1);
}

TEST(DocxBodyReader, NestingAsDeepAsTheParserKeepsLoads) {
  // Writes the opening tags depth times, the inner content once and the closing tags as often
  // again, so the XML stays balanced.
  const auto nest = [](int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += open;
    xml += inner;
    for (int i = 0; i < depth; ++i) xml += close;
    return xml;
  };
  const std::string textBoxOpen =
      "<w:p><w:r><mc:AlternateContent><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>";
  const std::string textBoxClose = "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
  // The depths differ because one round opens a different number of elements: 700 rounds of two
  // make 1400 levels, 200 tables of three make 600, and 80 text boxes of eight make 640.
  const std::string bodies[] = {
      nest(700, "<w:sdt><w:sdtContent>", Par(TextRun("deep")), "</w:sdtContent></w:sdt>"),
      nest(200, "<w:tbl><w:tr><w:tc>", Par(TextRun("deep")), "</w:tc></w:tr></w:tbl>"),
      nest(80, textBoxOpen, Par(TextRun("deep")), textBoxClose),
      nest(300, "<w:hyperlink>", TextRun("deep"), "</w:hyperlink>"),
  };
  for (const std::string& body : bodies) {
    const std::unique_ptr<TDoc> doc = LoadBody(body);
    // The resulting text is left open. What counts is that LoadBody reports success and that at
    // least one paragraph exists, so running out of stack on the way down would end the test.
    EXPECT_GE(doc->ParCount(), 1);
  }
}
