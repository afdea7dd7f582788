// Master pages and text sections of an ODT package as sections: page set-up, headers and
// footers, header space, columns and page numbering.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "tests/formats/odt/OdtPackageLoad.h"

namespace {

using odttest::LoadOdtParts;
using odttest::OdtReaderTest;
using odttest::StoryTexts;
using odttest::TOdtParts;

// Page layouts: A4 with 2 cm margins, a landscape letter page in roman numbers, and a header
// with spacing.
constexpr std::string_view kLayouts =
    "<style:page-layout style:name=\"pmA4\"><style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\""
    " fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\" fo:margin-left=\"2cm\" fo:margin-right=\"2cm\" style:num-format=\"1\"/>"
    "<style:header-style><style:header-footer-properties fo:min-height=\"0.1cm\" fo:margin-bottom=\"0.5cm\"/>"
    "</style:header-style></style:page-layout>"
    "<style:page-layout style:name=\"pmWide\"><style:page-layout-properties fo:page-width=\"11in\" fo:page-height=\"8.5in\""
    " fo:margin-top=\"1in\" fo:margin-bottom=\"1in\" fo:margin-left=\"1in\" fo:margin-right=\"1in\""
    " style:print-orientation=\"landscape\" style:num-format=\"i\"/></style:page-layout>";

// The page layout names must match those in kLayouts. Standard has a left header and Wide has
// none, a difference that the tests on even pages depend on.
constexpr std::string_view kMasters =
    "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pmA4\"><style:header><text:p>odd head</text:p>"
    "</style:header><style:header-left><text:p>even head</text:p></style:header-left></style:master-page>"
    "<style:master-page style:name=\"Wide\" style:page-layout-name=\"pmWide\"><style:header><text:p>wide head</text:p>"
    "</style:header></style:master-page>";

// Layouts and master pages both go into "styles.xml". The paragraph style WidePage is what lets a
// body switch pages: a paragraph using it asks for master page Wide, and a body without it stays
// on Standard.
TOdtParts PagedParts(std::string body) {
  TOdtParts parts;
  parts.stylesAutomatic = std::string(kLayouts);
  parts.masterStyles = std::string(kMasters);
  parts.styles = "<style:style style:name=\"WidePage\" style:family=\"paragraph\" style:master-page-name=\"Wide\"/>";
  parts.body = std::move(body);
  return parts;
}

// Finds the header's first paragraph by comparing where the container starts with each paragraph
// of the header story. The text keeps its final mark, unlike that of StoryTexts, so expected
// values end in code 02. A missing container and one that matches no paragraph give different
// markers, which tells the two failures apart.
std::string HeaderText(const TDoc& doc, const TField* container) {
  if (!container) return "<none>";
  for (int32_t i = doc.StoryFirstPar(TStory::HeadersFooters); i <= doc.StoryLastPar(TStory::HeadersFooters); ++i) {
    // Updating the ranges changes the document, hence the cast; it is valid because the callers
    // pass documents that aren't const objects themselves.
    const_cast<TDoc&>(doc).UpdateSectionRanges();
    if (container->range.start.paragraph == i) return odttest::ParText(doc.Par(i));
  }
  return "<not found>";
}

TEST_F(OdtReaderTest, TheStandardMasterPageSetsUpTheOnlySection) {
  auto doc = LoadOdtParts(PagedParts("<text:p>one</text:p><text:p>two</text:p>"));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->Sections().size(), 1u);
  const TSection& section = *doc->Sections()[0];
  // Lengths are in twips, 1440 to the inch: 21 cm / 2.54 * 1440 = 11905.5, rounded to 11906.
  EXPECT_EQ(section.pageSettings.pageWidth, 11906);
  EXPECT_EQ(section.pageSettings.pageHeight, 16838);
  // The header begins where the page's own top margin ends, at 2 cm = 1134. The text begins below
  // the header spacing, at 2 cm + 0.5 cm = 1417; the minimum height of 0.1 cm is not part of that
  // sum. Without a footer the bottom margin stays at 2 cm.
  EXPECT_EQ(section.pageSettings.headerDistance, 1134);
  EXPECT_EQ(section.pageSettings.marginTop, 1417);
  EXPECT_EQ(section.pageSettings.marginBottom, 1134);
  EXPECT_EQ(section.pageSettings.facingPages, 1) << "a left header makes odd and even pages differ";
  EXPECT_EQ(HeaderText(*doc, section.headers[hlHeader]), "odd head\x02");
  EXPECT_EQ(HeaderText(*doc, section.headers[hlEvenHeader]), "even head\x02");
  EXPECT_EQ(section.headers[hlFooter], nullptr);
}

TEST_F(OdtReaderTest, AParagraphNamingAnotherMasterPageStartsANewPageSection) {
  auto doc = LoadOdtParts(PagedParts("<text:p>one</text:p><text:p text:style-name=\"WidePage\">two</text:p>"));
  ASSERT_TRUE(doc);
  EXPECT_EQ(StoryTexts(*doc, TStory::Main), (std::vector<std::string>{"one", "two"}));
  ASSERT_EQ(doc->Sections().size(), 2u);
  const TSection& first = *doc->Sections()[0];
  const TSection& second = *doc->Sections()[1];
  // The break sits on the last paragraph of the section it ends and refers to that section by
  // handle.
  EXPECT_EQ(doc->Par(0).GetSectionBreak(), first.Handle());
  // The kind of break between two sections is read from the earlier one.
  EXPECT_EQ(first.format.breakType, TSectionBreak::NewPage);
  EXPECT_EQ(second.pageSettings.pageWidth, 15840);
  EXPECT_EQ(second.pageSettings.orientation, 1);
  EXPECT_EQ(second.pageSettings.marginLeft, 1440);
  EXPECT_EQ(HeaderText(*doc, second.headers[hlHeader]), "wide head\x02");
  EXPECT_EQ(HeaderText(*doc, second.headers[hlEvenHeader]), "\x02") << "an empty left header, not the one before";
  EXPECT_EQ(second.pageNumberFormat, 3);
  EXPECT_EQ(second.pageNumberStart, 1) << "roman after arabic restarts at 1";
}

// A text section needs a break before and after it, so one section element in mid-body splits the
// page into three sections, all on the same master page.
TEST_F(OdtReaderTest, ATextSectionInMidBodyGivesThreeSectionsWithItsColumns) {
  TOdtParts parts = PagedParts("<text:p>before</text:p><text:section text:style-name=\"Sect1\" text:name=\"S\">"
                               "<text:p>inside</text:p></text:section><text:p>after</text:p>");
  // Replaces the layouts from PagedParts with a letter page, whose text width of 8.5 - 2 * 1 = 6.5
  // inches makes the column sums come out even.
  parts.stylesAutomatic =
      "<style:page-layout style:name=\"pmA4\"><style:page-layout-properties fo:page-width=\"8.5in\" fo:page-height=\"11in\""
      " fo:margin-left=\"1in\" fo:margin-right=\"1in\"/></style:page-layout>";
  parts.contentAutomatic =
      "<style:style style:name=\"Sect1\" style:family=\"section\"><style:section-properties><style:columns fo:column-count=\"2\""
      " fo:column-gap=\"0.5in\"><style:column style:rel-width=\"1*\"/><style:column style:rel-width=\"1*\"/>"
      "<style:column-sep style:width=\"0.02in\"/></style:columns></style:section-properties></style:style>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  EXPECT_EQ(StoryTexts(*doc, TStory::Main), (std::vector<std::string>{"before", "inside", "after"}));
  ASSERT_EQ(doc->Sections().size(), 3u);
  const TSection& inner = *doc->Sections()[1];
  EXPECT_EQ(doc->Sections()[0]->format.breakType, TSectionBreak::Continuous);
  EXPECT_EQ(inner.format.breakType, TSectionBreak::Continuous);
  ASSERT_EQ(inner.format.columns.size(), 2u);
  // The text width is 9360 twips; less the gap of 720 that leaves 8640, shared equally by the
  // relative widths 1* and 1*, so 4320 each.
  EXPECT_EQ(inner.format.columns[0].width, 4320);
  EXPECT_EQ(inner.format.columns[1].width, 4320);
  EXPECT_EQ(inner.format.lineBetween, 1);
  // The columns end with the text section: what follows is back to a single column.
  EXPECT_EQ(doc->Sections()[2]->format.columnCount, 1);
}

// When the section element is the last thing in the body, no break may follow it, because a break
// would need another paragraph and section after it.
TEST_F(OdtReaderTest, ABodyEndingInASectionLeavesNoEmptyParagraphOrSection) {
  auto doc = LoadOdtParts(PagedParts("<text:p>before</text:p><text:section text:name=\"S\"><text:p>inside</text:p></text:section>"));
  ASSERT_TRUE(doc);
  EXPECT_EQ(StoryTexts(*doc, TStory::Main), (std::vector<std::string>{"before", "inside"}));
  EXPECT_EQ(doc->Sections().size(), 2u);
  // The last section ends with the story itself, so its final paragraph carries no break handle.
  EXPECT_EQ(doc->Par(doc->StoryLastPar(TStory::Main)).GetSectionBreak(), kNoHandle);
}

}  // namespace
