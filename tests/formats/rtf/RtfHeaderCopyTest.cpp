// A header that a section stops sharing is copied through the RTF writer and reader.

#include <gtest/gtest.h>

#include <string>

#include "base/ContentToken.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/SameAsPrevious.h"
#include "document/ops/SectionOperations.h"
#include "document/ops/TextOperations.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

// Builds two sections that show one header field, toggles the link from the second section's page,
// then checks that the copy and the original hold the same text and format.
TEST(RtfHeaderCopy, UnlinkingGivesTheSectionItsOwnCopyOfTheInheritedText) {
  TDocumentFiles* previous = SetDocumentFiles(nullptr);
  // The operation copies by writing and reading RTF, so loader and writer are installed before it
  // runs.
  InstallDocumentLoader();
  InstallDocumentWriter();
  InstallTextOperationMethods();
  InstallSectionOperationMethods();
  platform::TScriptedPrompts prompts;
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  auto* first = new TSection(doc);
  first->SetDefaults();
  auto* header = new TField(TFieldKind::HeaderFooter);
  // Handles tie the text to its objects: the break token carries the first section's, the start
  // and end tokens the field's.
  FillParagraphs(doc,
                 {{TContentBuilder().Text(u"one").Token(ttSectionBreak, static_cast<int32_t>(first->Handle()))},
                  {TContentBuilder().Text(u"two").Mark()},
                  {TContentBuilder().Start(header->Handle()).Text(u"Head").Token(cpBold, 1).Text(u"line").Mark().End(header->Handle()),
                   TStory::HeadersFooters}},
                 {header});
  doc.AddSectionFront(first);
  doc.UpdateSectionRanges();
  // Only the first section's slot is filled; the last section's stays empty, so it inherits this
  // field.
  first->headers[hlFooter] = header;
  shown.layout.PlaceOnPage(doc, 0, 0);
  shown.layout.PlaceOnPage(doc, 1, 1);
  // The shared field is entered as page 1 shows it, where "two" stands, so the toggle concerns the
  // second section.
  doc.Navigation().headerFooter.container = header->Handle();
  doc.Navigation().headerFooter.page = 1;

  ASSERT_TRUE(PerformOperation(doc, TOperationKind::ToggleSameAsPrevious));
  TField* own = doc.Sections().back()->headers[hlFooter];
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own, header);
  // The original is checked too, since unlinking must leave it unchanged.
  for (TField* container : {own, header}) {
    const TTextRange range = FieldRange(doc, *container);
    ASSERT_EQ(range.start.paragraph, range.end.paragraph);
    std::u16string text;
    doc.Par(range.start.paragraph).BuildText(text);
    EXPECT_EQ(text, std::u16string(u"Headline\x02"));
    TCharProps props;
    // Character 5 is the "i" of "Headline", inside the bold run that starts at 4.
    CharPropsAt(doc.Par(range.start.paragraph), 5, props);
    EXPECT_EQ(props[cpBold], 1);
  }
  SetDocumentFiles(previous);
}
