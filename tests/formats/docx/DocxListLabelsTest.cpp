// Lists of DOCX files show the labels LibreOffice shows for them: restarted numbering instances,
// numbering switched off, lists given by paragraph styles and levels without label text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "formats/WriterFrame.h"
#include "tests/formats/docx/DocxLoad.h"
#include "tests/formats/docx/DocxWritten.h"

namespace {

using docxtest::TDocxPackage;
using docxtest::WPart;

// The paragraph's label without what follows it; "-" for a paragraph outside any list.
std::string LabelOf(TPar& par) {
  // Asked before the label is fetched, since the next step uses the label's pointer unchecked. A
  // paragraph in a list whose level has no text gets past this line and gives "", so the expected
  // labels can tell the two cases apart.
  if (!HasListLabel(par)) return "-";
  std::u16string text;
  par.ListLabel()->BuildText(text);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.pop_back();
  // Characters outside ASCII come back as "?", so two different symbol bullets would look the same
  // here. The lists below use plain ASCII bullets for their labels.
  return docxtest::Narrow(text);
}

// One entry for each paragraph of the main text, in order, including those outside lists, so
// positions match the paragraphs of the body. Notes and headers are not counted.
std::vector<std::string> Labels(TDoc& doc) {
  std::vector<std::string> labels;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) labels.push_back(LabelOf(doc.Par(i)));
  return labels;
}

// The text goes into the XML unescaped and so must not contain an ampersand or an opening angle
// bracket.
std::string Par(std::string_view text, std::string_view properties) {
  return "<w:p><w:pPr>" + std::string(properties) + "</w:pPr><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
}

std::string Style(std::string_view id) { return "<w:pStyle w:val=\"" + std::string(id) + "\"/>"; }

// With the default level of -1 the w:ilvl element is left out, which leaves the level to the style
// or the list. List number 0 is how a paragraph switches off the numbering its style gives.
std::string NumPr(int numId, int level = -1) {
  return "<w:numPr>" + (level >= 0 ? "<w:ilvl w:val=\"" + std::to_string(level) + "\"/>" : std::string()) +
         "<w:numId w:val=\"" + std::to_string(numId) + "\"/></w:numPr>";
}

}  // namespace

// Lists 1, 2 and 4 share one abstract list. List 2 restarts it at 1, so after 1. to 3. the fourth
// paragraph shows 1. again and the next goes on with 2., although it names no level. List 4 starts
// at 7. The style Bullet2 names list 3 without a level; its level comes from the list, whose
// second level names the style, hence "+". Bullet3 gives level 2 itself, hence "=".
TEST(DocxListLabels, LabelsAsLibreOfficeShowsThem) {
  TDocxPackage package;
  package.parts["word/numbering.xml"] = WPart(
      "w:numbering",
      R"(<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/>)"
      R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>)"
      R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%2."/></w:lvl>)"
      R"(<w:lvl w:ilvl="2"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val=""/></w:lvl></w:abstractNum>)"
      R"(<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="hybridMultilevel"/>)"
      R"(<w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/><w:lvlText w:val="o"/></w:lvl>)"
      R"(<w:lvl w:ilvl="1"><w:numFmt w:val="bullet"/><w:pStyle w:val="Bullet2"/><w:lvlText w:val="+"/></w:lvl>)"
      R"(<w:lvl w:ilvl="2"><w:numFmt w:val="bullet"/><w:lvlText w:val="="/></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
      R"(<w:num w:numId="2"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="1"/></w:lvlOverride></w:num>)"
      R"(<w:num w:numId="3"><w:abstractNumId w:val="1"/></w:num>)"
      R"(<w:num w:numId="4"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="7"/></w:lvlOverride></w:num>)");
  package.parts["word/styles.xml"] = WPart(
      "w:styles",
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Numbered"><w:name w:val="List Number"/><w:basedOn w:val="Normal"/>)"
      R"(<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Bullet2"><w:name w:val="List Bullet 2"/><w:basedOn w:val="Normal"/>)"
      R"(<w:pPr><w:numPr><w:numId w:val="3"/></w:numPr></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Bullet3"><w:name w:val="List Bullet 3"/><w:basedOn w:val="Normal"/>)"
      R"(<w:pPr><w:numPr><w:ilvl w:val="2"/><w:numId w:val="3"/></w:numPr></w:pPr></w:style>)");
  const std::string numbered = Style("Numbered");
  package.body = Par("one", numbered) + Par("two", numbered) + Par("three", numbered) +
                 Par("restarted", numbered + NumPr(2, 0)) + Par("goes on", numbered + NumPr(2)) +
                 Par("switched off", numbered + NumPr(0)) + Par("from seven", NumPr(4, 0)) +
                 Par("style's level", Style("Bullet2")) + Par("level in the style", Style("Bullet3")) +
                 Par("no label text", NumPr(1, 2));
  bool loaded = false;
  auto doc = docxtest::LoadDocx(package, &loaded);
  ASSERT_TRUE(loaded);
  // In the order of the body: "-" is the paragraph with numbering switched off, and the empty
  // string at the end is the level with an empty label text.
  const std::vector<std::string> expected = {"1.", "2.", "3.", "1.", "2.", "-", "7.", "+", "=", ""};
  EXPECT_EQ(Labels(*doc), expected);
  // Written by the program and read again, the lists keep their labels.
  InstallDocumentWriter();
  // The writer must be installed before SaveDocx is called. Comparing with the same expected
  // labels shows that the restarts, the switched-off paragraph and the levels taken from styles
  // all survive being written and read again.
  auto again = docxtest::LoadDocxBytes(docxtest::SaveDocx(*doc), "list-labels-again.docx");
  EXPECT_EQ(Labels(*again), expected);
}
