// The sections page's report as golden markup: its categories, the break sentences, and the
// header and footer texts (none, own, inherited, unused).

#include <gtest/gtest.h>

#include <string>

#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Section.h"
#include "panels/SectionOverview.h"
#include "platform/Utf.h"
#include "tests/formats/rtf/RtfLoad.h"

namespace {

// The markup with its control codes written {n}, as the report's description writes them.
std::string Readable(const std::u16string& text) {
  std::string readable;
  for (char16_t c : text) {
    // Carriage returns stay as they are, so the expected texts can show the report's line breaks
    // as \r.
    if (c < 32 && c != u'\r') readable += "{" + std::to_string(static_cast<int>(c)) + "}";
    else if (c == 160) readable += "{160}";
    else readable += platform::Utf16ToUtf8(std::u16string(1, c));
  }
  return readable;
}

// Sections are numbered from 0 here but from 1 in the report, so k = 3 gives the text about
// "Section 4". An expanded value of 0 shows the categories closed.
std::string Report(TDoc& doc, int k, uint8_t expanded = kAllOverviewCategories) {
  return Readable(SectionOverviewText(doc, k, expanded));
}

std::unique_ptr<TDoc> Load(const std::string& rtf) {
  bool loaded = false;
  auto doc = LoadRtfBytes(rtf, &loaded);
  // A helper that returns a value cannot use ASSERT_TRUE, so a failed load is recorded and the
  // test goes on with the document it got.
  EXPECT_TRUE(loaded);
  return doc;
}

// Four sections: the first with an empty own header, the second with its own, the others
// without.
constexpr const char* kFourSections =
    "{\\rtf1\\ansi {\\header\\pard\\par}one\\par\\sect\\sectd{\\header\\pard head two\\par}two\\par"
    "\\sect\\sectd three\\par\\sect\\sectd four\\par}";

TEST(SectionOverview, AOneSectionDocumentHasNoBreaksAndNoSeparatorBeforeItsFirstCategory) {
  auto doc = Load("{\\rtf1\\ansi one\\par}");
  // Closed categories are compared in full. Each has its number as a link between {2} and {3}, and
  // {17} stands before each one except the first.
  EXPECT_EQ(Report(*doc, 0, 0),
            "\r{1}{2}1{3}{7}{1}{12}{5}{2}1{3}Page Settings{12}{5}"
            "\r\r{17}\r{1}{2}2{3}{7}{1}{12}{5}{2}2{3}Column Settings{12}{5}"
            "\r\r{17}\r{1}{2}3{3}{7}{1}{12}{5}{2}3{3}Page Numbering{12}{5}"
            "\r\r{17}\r{1}{2}4{3}{7}{1}{12}{5}{2}4{3}Line Numbers{12}{5}"
            "\r\r{17}\r{1}{2}5{3}{7}{1}{12}{5}{2}5{3}Headers/Footers{12}{5}"
            "\r\r{17}\r{1}{2}6{3}{7}{1}{12}{5}{2}6{3}Footnotes/Endnotes{12}{5}\r\r");
  // Open categories show {6} instead of {7} and a colon after the title. Only fragments are
  // compared here, which leaves the paper format and the margins' values open.
  const std::string expanded = Report(*doc, 0);
  EXPECT_EQ(expanded.find("Breaks"), std::string::npos);
  // Finding the text at position 0 by rfind means that the report begins with it, so no separator
  // comes before the first category.
  EXPECT_EQ(expanded.rfind("\r{1}{2}1{3}{6}{1}{12}{5}{2}1{3}Page Settings:{12}{5}\r\rPaper format: ", 0), 0u) << expanded;
  EXPECT_NE(expanded.find("1 column. {1}{2}9{3}Change...{1}"), std::string::npos);
  EXPECT_NE(expanded.find("Default number format: 1, 2, 3, 4, 5, ...; numbering continues from previous section. "
                          "{1}{2}16{3}Change...{1}"),
            std::string::npos);
  EXPECT_NE(expanded.find("\rNo line numbers. {1}{2}17{3}Change...{1}"), std::string::npos);
  EXPECT_NE(expanded.find("\r\rMargins: left "), std::string::npos);
}

TEST(SectionOverview, TheFirstSectionHasNoBeforeAndTheLastNoAfter) {
  auto doc = Load(kFourSections);
  // The tests below index up to section 3, so a wrong count has to stop here.
  ASSERT_EQ(doc->Sections().size(), 4u);
  const std::string first = Report(*doc, 0);
  EXPECT_EQ(first.find("before."), std::string::npos);
  // The sections name no break type, and RTF then takes a new page. The break after a section is
  // link 8, the one before it link 7.
  EXPECT_NE(first.find("\r{1}{2}8{3}Next page section break{1} after."), std::string::npos) << first;
  const std::string last = Report(*doc, 3);
  EXPECT_NE(last.find("{1}{2}7{3}Next page section break{1} before."), std::string::npos) << last;
  EXPECT_EQ(last.find("after."), std::string::npos);
}

TEST(SectionOverview, HeadersReportNoneOwnAndInheritedTexts) {
  auto doc = Load(kFourSections);
  const std::string first = Report(*doc, 0);
  EXPECT_NE(first.find("\rNo own Odd Page header. {1}{2}22{3}Create{1}"), std::string::npos)
      << "an empty own header of the first section counts as none: " << first;
  const std::string second = Report(*doc, 1);
  EXPECT_NE(second.find("\rOdd Page header. {1}{2}23{3}View{160}/{160}Edit{1} or {1}{2}25{3}Delete{1}"), std::string::npos)
      << second;
  EXPECT_EQ(second.find("Note:{12} currently"), std::string::npos) << "no pages are laid out to tell";
  const std::string fourth = Report(*doc, 3);
  // Section 3 has no header either, so the search for the inherited one goes back past it to
  // Section 2. Link 47 leads to that section, and 24 creates an own header, next to 22 for Create,
  // 23 for View and 25 for Delete.
  EXPECT_NE(fourth.find("\rSection 4 has no defined individual Odd Page header. The Odd pages of Section 4 are currently "
                        "using the Odd Page header of {1}{2}47{3}Section 2{1}. "
                        "{1}{2}24{3}Create own Odd Page header for Section 4{1}."),
            std::string::npos)
      << fourth;
  EXPECT_NE(fourth.find("Different header and footer on the first page of Section 4"), std::string::npos);
}

TEST(SectionOverview, AHeaderNoPageUsesGetsTheDimmedNote) {
  auto doc = Load(kFourSections);
  // One laid-out page that shows no header at all.
  auto page = CreateBoxOfKind(TBoxKind::Page);
  // The list takes a raw pointer, so the box is released from its unique_ptr as it is added.
  doc->Pages().push_back(static_cast<TPage*>(page.release()));
  // The note appears only once the document has its pages; the test above checks that it is absent
  // without them.
  doc->Flags().Set(TDocFlag::AllPagesExist);
  const std::string second = Report(*doc, 1);
  // The note follows the links on a line of its own, enclosed in {15}, with {12} around "Note:"
  // only.
  EXPECT_NE(second.find("{2}25{3}Delete{1}\r{15}{12}Note:{12} currently, none of the document pages use this header.{15}"),
            std::string::npos)
      << second;
}

}  // namespace
