#pragma once
// A DOCX document whose styles are named the way Word names them ("normal", "heading 1") beside
// a style of the user's, with a bulleted list in plain paragraphs between headings: the styles
// must reach a Word file with their names, or other readers take them for one style and its
// paragraphs for list items.

#include <string>

#include "tests/formats/docx/DocxTestPackage.h"

namespace wordtest {

inline docxtest::TDocxPackage DocxListWithNamedStyles() {
  using docxtest::WPart;
  const auto paragraph = [](const std::string& style, const std::string& text, bool bulleted = false) {
    std::string properties = "<w:pStyle w:val=\"" + style + "\"/>";
    if (bulleted) properties += R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>)";
    return "<w:p><w:pPr>" + properties + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
  };
  docxtest::TDocxPackage package;
  package.parts["word/styles.xml"] = WPart(
      "w:styles", R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="normal"/></w:style>)"
                  R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
                  R"(<w:rPr><w:b/></w:rPr></w:style>)"
                  R"(<w:style w:type="paragraph" w:styleId="KeyPoint"><w:name w:val="Key Point"/><w:basedOn w:val="Normal"/>)"
                  R"(<w:rPr><w:i/></w:rPr></w:style>)");
  package.parts["word/numbering.xml"] =
      WPart("w:numbering", R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="bullet"/>)"
                           R"(<w:lvlText w:val="*"/><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>)"
                           R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)");
  package.body = paragraph("Heading1", "Basics") + paragraph("Normal", "Item one", true) + paragraph("Normal", "Item two", true) +
                 paragraph("Normal", "After the list") + paragraph("Heading1", "Body") + paragraph("KeyPoint", "A key point");
  return package;
}

}  // namespace wordtest
