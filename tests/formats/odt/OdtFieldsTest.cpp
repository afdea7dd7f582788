// Fields, notes and tables of contents of an ODT package.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Paragraph.h"
#include "platform/Utf.h"
#include "tests/formats/odt/OdtPackageLoad.h"

namespace {

using odttest::LoadOdtParts;
using odttest::OdtReaderTest;
using odttest::StoryTexts;
using odttest::TOdtParts;

// These tests check how inline ODT elements turn into fields, notes and links. The code of a field
// is read from its own text, while the result it shows is read from the paragraph, so most tests
// compare both sides. FieldsOfKind picks the objects of one kind in document order of
// RangeObjects, and the tests index into that order. Its pointers belong to the loaded document
// and are used only while that document is alive.
std::vector<const TField*> FieldsOfKind(const TDoc& doc, TFieldKind kind) {
  std::vector<const TField*> fields;
  for (const TField* field : doc.RangeObjects())
    if (field->Kind() == kind) fields.push_back(field);
  return fields;
}

// Each element must give exactly one field, with the display options translated into switches of
// the code: number format "i" becomes roman and "1" becomes Arabic, and a full file name adds \p.
// An empty title still shows one blank, so the field has a result to hold.
TEST_F(OdtReaderTest, FieldElementsBecomeFieldsWithCodes) {
  struct TCase {
    const char* element;
    std::string code;
    std::string text;
  };
  const std::vector<TCase> cases = {
      {"<text:page-number style:num-format=\"i\" text:select-page=\"current\">iv</text:page-number>", "PAGE \\* roman", "iv"},
      {"<text:page-count style:num-format=\"1\">3</text:page-count>", "NUMPAGES \\* Arabic", "3"},
      {"<text:date style:data-style-name=\"N37\">01.02.2020</text:date>", "DATE \\@ \"dd.MM.yyyy\"", "01.02.2020"},
      {"<text:time style:data-style-name=\"missing\">10:00</text:time>", "TIME \\@ \"\"", "10:00"},
      {"<text:title></text:title>", "TITLE", " "},
      {"<text:file-name text:display=\"full\">/a/b.odt</text:file-name>", "FILENAME \\p", "/a/b.odt"},
      {"<text:initial-creator>Ann</text:initial-creator>", "AUTHOR", "Ann"},
  };
  for (const TCase& c : cases) {
    TOdtParts parts;
    // Data style N37 is a long day, a long month and a long year with dots between them, which
    // gives the picture dd.MM.yyyy. Every case gets this style, but only the date refers to it;
    // the time names a style that doesn't exist and therefore gets an empty picture instead of
    // losing its field.
    parts.contentAutomatic =
        "<number:date-style style:name=\"N37\"><number:day number:style=\"long\"/><number:text>.</number:text>"
        "<number:month number:style=\"long\"/><number:text>.</number:text><number:year number:style=\"long\"/></number:date-style>";
    parts.body = "<text:p>" + std::string(c.element) + "</text:p>";
    auto doc = LoadOdtParts(parts);
    ASSERT_TRUE(doc) << c.element;
    const auto fields = FieldsOfKind(*doc, TFieldKind::Field);
    ASSERT_EQ(fields.size(), 1u) << c.element;
    EXPECT_EQ(platform::Utf16ToUtf8(fields[0]->text), c.code) << c.element;
    EXPECT_EQ(StoryTexts(*doc, TStory::Main), std::vector<std::string>{c.text}) << c.element;
  }
}

// A date or time marked as fixed must not be recalculated, so it becomes plain text; variables and
// input elements are treated the same way.
TEST_F(OdtReaderTest, FixedDatesAndVariablesKeepTheirShownTextWithoutAField) {
  struct TCase {
    const char* element;
    std::string text;
  };
  const std::vector<TCase> cases = {
      {"<text:date text:date-value=\"2011-03-08T14:07:27\" text:fixed=\"true\">11/3/8</text:date>", "11/3/8"},
      {"<text:time text:time-value=\"2011-03-08T14:08:00\" text:fixed=\"true\">14:08:00</text:time>", "14:08:00"},
      {"<text:variable-set text:name=\"v\" office:value-type=\"string\">value</text:variable-set>", "value"},
      {"<text:variable-get text:name=\"v\">value</text:variable-get>", "value"},
      {"<text:variable-input text:name=\"v\">typed</text:variable-input>", "typed"},
      {"<text:user-field-input text:name=\"u\">asked</text:user-field-input>", "asked"},
      {"<text:variable-set text:name=\"v\" text:display=\"none\">unseen</text:variable-set>", ""},
  };
  for (const TCase& c : cases) {
    TOdtParts parts;
    parts.body = "<text:p>" + std::string(c.element) + "</text:p>";
    auto doc = LoadOdtParts(parts);
    ASSERT_TRUE(doc) << c.element;
    EXPECT_TRUE(FieldsOfKind(*doc, TFieldKind::Field).empty()) << c.element;
    // The variable with display "none" expects one empty string, not an empty list: its text is
    // dropped but the paragraph around it remains.
    EXPECT_EQ(StoryTexts(*doc, TStory::Main), std::vector<std::string>{c.text}) << c.element;
  }
}

// Four notes hang on one paragraph, and a fifth is nested inside the first. An automatic number is
// stored as code 10, a label as its own characters, and an empty label as a question mark. The
// note without a class leaves neither a mark nor a text.
TEST_F(OdtReaderTest, NotesKeepTheirMarksAndTexts) {
  TOdtParts parts;
  parts.body =
      "<text:p>a<text:note text:id=\"n1\" text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
      "<text:note-body><text:p>first<text:note text:note-class=\"footnote\"><text:note-citation>2</text:note-citation>"
      "<text:note-body><text:p>nested</text:p></text:note-body></text:note></text:p></text:note-body></text:note>"
      "b<text:note text:note-class=\"footnote\"><text:note-citation text:label=\"*\">*</text:note-citation>"
      "<text:note-body><text:p>starred</text:p></text:note-body></text:note>"
      "c<text:note text:note-class=\"endnote\"><text:note-citation text:label=\"\"/>"
      "<text:note-body><text:p>unlabelled</text:p></text:note-body></text:note>"
      "d<text:note><text:note-body><text:p>classless</text:p></text:note-body></text:note></text:p>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  EXPECT_EQ(StoryTexts(*doc, TStory::Main), (std::vector<std::string>{"a\x10" "b*c?d"}));
  // Each note text opens with the same mark as its reference in the main story. The nested note
  // vanishes completely, so "first" is followed by nothing.
  EXPECT_EQ(StoryTexts(*doc, TStory::Footnotes), (std::vector<std::string>{"\x10" "first", "*starred"}));
  EXPECT_EQ(StoryTexts(*doc, TStory::Endnotes), (std::vector<std::string>{"?unlabelled"}));
  const auto references = FieldsOfKind(*doc, TFieldKind::NoteReference);
  // Three references remain of the five notes: the numbered footnote, the starred one and the
  // endnote, in that order.
  ASSERT_EQ(references.size(), 3u);
  EXPECT_TRUE(references[0]->flags & ffAutoNumber);
  EXPECT_FALSE(references[1]->flags & ffAutoNumber);
  EXPECT_EQ(references[2]->noteKind, TNoteKind::Endnote);
  // Checked before it is followed: the reference is linked to a counterpart, which has to be of
  // the same note kind.
  ASSERT_TRUE(references[2]->partner);
  EXPECT_EQ(references[2]->partner->noteKind, TNoteKind::Endnote);
}

// Outline links name a heading by its number and text, so the loader has to supply bookmark names
// for them. Names are counted over the linked headings only: "Deep" stands between "Intro" and
// "More" but has no link, and "More" still gets h2.
TEST_F(OdtReaderTest, OutlineLinksOfAContentsTableGetBookmarksAtTheirHeadings) {
  const std::string toc =
      "<text:table-of-content text:name=\"Contents\"><text:table-of-content-source text:outline-level=\"2\"/><text:index-body>"
      "<text:p><text:a xlink:href=\"#1.Intro|outline\">Intro</text:a></text:p>"
      "<text:p><text:a xlink:href=\"#2.More|outline\">More</text:a></text:p></text:index-body></text:table-of-content>";
  const std::string headings = "<text:h text:outline-level=\"1\">Intro</text:h><text:p>text</text:p>"
                               "<text:h text:outline-level=\"3\">Deep</text:h><text:h text:outline-level=\"2\">More</text:h>";
  // The second round puts a bookmark "H1" into the body. The names then begin at h2, which shows
  // that a generated name must differ from existing ones in more than letter case.
  for (const bool h1Taken : {false, true}) {
    TOdtParts parts;
    parts.body = toc + (h1Taken ? "<text:p><text:bookmark text:name=\"H1\"/>taken</text:p>" : "") + headings;
    auto doc = LoadOdtParts(parts);
    ASSERT_TRUE(doc);
    std::vector<std::u16string> targets;
    for (const TField* field : FieldsOfKind(*doc, TFieldKind::Field))
      if (field->FieldType() == kFieldTypeHyperlink) targets.push_back(ParseHyperlinkField(field->text).bookmark);
    const std::vector<std::u16string> expected =
        h1Taken ? std::vector<std::u16string>{u"h2", u"h3"} : std::vector<std::u16string>{u"h1", u"h2"};
    EXPECT_EQ(targets, expected);
    const auto tocFields = FieldsOfKind(*doc, TFieldKind::Field);
    // The table's field comes before the links inside it. Its level range is 1-9 although the
    // source element gives outline level 2.
    EXPECT_EQ(platform::Utf16ToUtf8(tocFields.front()->text), "TOC \\h \\o \"1-9\"");
  }
}

TEST_F(OdtReaderTest, ChapterFieldsNameTheMostUsedHeadingStyleOfTheirLevel) {
  TOdtParts parts;
  // Both styles have outline level 2, so the level alone can't decide between them; the number of
  // headings that use each one does.
  parts.styles = "<style:style style:name=\"Heading_20_2\" style:display-name=\"Heading 2\" style:family=\"paragraph\""
                 " style:default-outline-level=\"2\"/>"
                 "<style:style style:name=\"Sub\" style:display-name=\"Subheading\" style:family=\"paragraph\""
                 " style:default-outline-level=\"2\"/>";
  // The chapter field stands before the headings, so the choice has to take in headings that come
  // later in the body. "Sub" is used twice and "Heading_20_2" once.
  parts.body = "<text:p><text:chapter text:display=\"name\" text:outline-level=\"2\">Part</text:chapter></text:p>"
               "<text:h text:style-name=\"Sub\" text:outline-level=\"2\">a</text:h>"
               "<text:h text:style-name=\"Sub\" text:outline-level=\"2\">b</text:h>"
               "<text:h text:style-name=\"Heading_20_2\" text:outline-level=\"2\">c</text:h>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  const auto fields = FieldsOfKind(*doc, TFieldKind::Field);
  ASSERT_EQ(fields.size(), 1u);
  // The code names the style by its display name, not by the internal name "Sub".
  EXPECT_EQ(platform::Utf16ToUtf8(fields[0]->text), "STYLEREF \"Subheading\"");
}

}  // namespace
