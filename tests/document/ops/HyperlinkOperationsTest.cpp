/*
 * Checks inserting, removing, deactivating and showing the addresses of hyperlinks. A link is a
 * field around a stretch of text, and inserting it also gives that text an underline and a colour.
 * Tests make a link over a range, perform an operation, refresh the field list and then look the
 * field up by position. The refresh has to come between a change and the lookup, since the lookup
 * relies on that list.
 */
#include "document/ops/HyperlinkOperations.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/UserPrompt.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"

namespace {

TTextRange Range(int32_t par, int32_t first, int32_t last) {
  TTextRange r;
  SetRangeInPar(r, par, first, last);
  return r;
}

// Gives the properties in force at character i, whichever earlier token set them.
int32_t PropAt(TDoc& doc, int32_t par, int32_t i, int prop) {
  TCharProps props;
  CharPropsAt(doc.Par(par), i, props);
  return props[static_cast<size_t>(prop)];
}

class HyperlinkOperationsTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallHyperlinkOperationMethods();
    doc.Par(0).Format() = DefaultParFormat();
  }
  // Links the given text and returns the field found at its start, or null if there is none. A
  // failed insertion is only noted here, so callers check the pointer before going on.
  TField* LinkOver(const TTextRange& range) {
    doc.Selection().SetRange(range.start.paragraph, range.start.character, range.end.paragraph, range.end.character);
    EXPECT_TRUE(PerformOperation(doc, TOperationKind::InsertHyperlink, THyperlinkArgs{.address = u"HYPERLINK \"http://a.org\"", .option = 0, .displayText = {}}));
    RefreshFieldList(doc);
    return FieldOfTypeAt(doc, range.start, kFieldTypeHyperlink);
  }
  TDoc doc;
};

}  // namespace

// In "red link tail" the link covers 4 to 8, so position 5 lies inside it and 9 in the text after
// it. The linked text was plain before, but removal gives it the look of the text in front, double
// underline and red, and not its earlier one.
TEST_F(HyperlinkOperationsTest, RemovingALinkTakesTheLookOfItsNeighbour) {
  // Red double-underlined text before the link, plain text after it.
  TContentBuilder()
      .Token(cpUnderline, 3).Token(cpColor, 0x0000FF).Text(u"red ")
      .Token(cpUnderline, 0).Token(cpColor, static_cast<int32_t>(0xFF000000u)).Text(u"link tail").Mark()
      .Into(doc.Par(0));
  TField* link = LinkOver(Range(0, 4, 8));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(doc.Selection().IsEmpty());
  EXPECT_EQ(PropAt(doc, 0, 5, cpUnderline), 1);
  EXPECT_EQ(PropAt(doc, 0, 5, cpColor), 0x00FF0000);
  EXPECT_EQ(PropAt(doc, 0, 9, cpUnderline), 0);  // the text after it keeps its look

  doc.caret = Range(0, 5, 5).start;
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::RemoveHyperlink));
  RefreshFieldList(doc);
  EXPECT_EQ(FieldOfTypeAt(doc, Range(0, 5, 5).start, kFieldTypeHyperlink), nullptr);
  EXPECT_EQ(PropAt(doc, 0, 5, cpUnderline), 3);
  EXPECT_EQ(PropAt(doc, 0, 5, cpColor), 0x0000FF);
  EXPECT_EQ(PropAt(doc, 0, 9, cpUnderline), 0);

  // A link at the paragraph's start takes the look of the text after it.
  TField* first = LinkOver(Range(0, 0, 3));
  ASSERT_NE(first, nullptr);
  doc.caret = Range(0, 1, 1).start;
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::RemoveHyperlink));
  // The space at position 3 was outside this link and is still red and double underlined, so the
  // text takes that look back.
  EXPECT_EQ(PropAt(doc, 0, 1, cpUnderline), 3);
  EXPECT_EQ(PropAt(doc, 0, 1, cpColor), 0x0000FF);
}

TEST_F(HyperlinkOperationsTest, RemovingALinkWorksWithItsTextSelected) {
  TContentBuilder().Text(u"go there now").Mark().Into(doc.Par(0));
  // The selection of the link's text, the caret at either end of it.
  const TTextPos carets[] = {Range(0, 3, 3).start, Range(0, 8, 8).start};
  // Each pass makes the link again, which works because the pass before removed it.
  for (const TTextPos& caret : carets) {
    SCOPED_TRACE(caret.character);
    ASSERT_NE(LinkOver(Range(0, 3, 8)), nullptr);
    // Inserting a link empties the selection, so the text has to be selected again.
    doc.Selection().SetRange(0, 3, 0, 8);
    doc.caret = caret;
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::RemoveHyperlink));
    RefreshFieldList(doc);
    EXPECT_EQ(FieldOfTypeAt(doc, Range(0, 4, 4).start, kFieldTypeHyperlink), nullptr);
    EXPECT_TRUE(doc.Selection().IsEmpty());
  }
}

// The address has 12 characters, so the link that covered 3 to 8 now covers 3 to 15 and " now"
// moves along behind it.
TEST_F(HyperlinkOperationsTest, ShowingAddressesReplacesTheDisplayText) {
  TContentBuilder().Text(u"go there now").Mark().Into(doc.Par(0));
  ASSERT_NE(LinkOver(Range(0, 3, 8)), nullptr);
  doc.Selection().SetRange(0, 0, 0, 12);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::ShowHyperlinkAddresses, {}));
  std::u16string text;
  doc.Par(0).BuildText(text);
  // Leaves out the last character, the paragraph mark.
  EXPECT_EQ(text.substr(0, text.size() - 1), u"go http://a.org now");
  RefreshFieldList(doc);
  TField* link = FieldOfTypeAt(doc, Range(0, 4, 4).start, kFieldTypeHyperlink);
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(SameRange(link->range, Range(0, 3, 15)));
  // Already showing its address: nothing to do.
  EXPECT_FALSE(PerformOperation(doc, TOperationKind::ShowHyperlinkAddresses, {}));
}

// The caret stands between the two spaces of "see  now", so "here" lands at 4 to 8 and the caret
// moves behind it. Deactivating then removes the link and its underline but keeps the selection,
// whereas removing a link empties it.
TEST_F(HyperlinkOperationsTest, AtTheCaretTheTextIsTypedAndDeactivatingKeepsTheSelection) {
  TContentBuilder().Text(u"see  now").Mark().Into(doc.Par(0));
  doc.caret = Range(0, 4, 4).start;
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertHyperlink,
                               THyperlinkArgs{.address = u"HYPERLINK \"http://b.org\"", .option = 0, .displayText = u"here"}));
  std::u16string text;
  doc.Par(0).BuildText(text);
  // The character \x2 at the end is the paragraph mark, which BuildText includes.
  EXPECT_EQ(text, u"see here now\x2");
  EXPECT_TRUE(SamePos(doc.caret, Range(0, 8, 8).start));
  RefreshFieldList(doc);
  TField* link = FieldOfTypeAt(doc, Range(0, 5, 5).start, kFieldTypeHyperlink);
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(SameRange(link->range, Range(0, 4, 8)));

  doc.Selection().SetRange(0, 0, 0, 12);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::DeactivateHyperlinks));
  RefreshFieldList(doc);
  EXPECT_EQ(FieldOfTypeAt(doc, Range(0, 5, 5).start, kFieldTypeHyperlink), nullptr);
  EXPECT_EQ(PropAt(doc, 0, 5, cpUnderline), 0);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), Range(0, 0, 12)));  // kept
}

// The link closes behind the note's only paragraph mark, so replacing its text would take that
// mark away. The operation shows a message instead, returns false and leaves the text as it was.
TEST_F(HyperlinkOperationsTest, ShowingAddressesSkipsALinkOverANoteLastMark) {
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* note = CreateFieldOfKind(TFieldKind::NoteText).release();
  // A note's reference and its text are two fields that point at each other, so both directions
  // are set before the document is filled.
  reference->partner = note;
  note->partner = reference;
  TField* link = CreateField(kFieldTypeHyperlink).release();
  link->text = u"HYPERLINK \"http://c.org\"";
  FillParagraphs(doc,
                 {{TContentBuilder().Text(u"a").Start(reference->Handle()).Text(u"1").End(reference->Handle()).Mark()},
                  {TContentBuilder().Start(note->Handle()).Start(link->Handle()).Text(u"note").Mark()
                       .End(link->Handle()).End(note->Handle()),
                   TStory::Footnotes}},
                 {reference, note, link});
  // Covers the four letters of "note" and the mark at position 4.
  doc.Selection().SetRange(1, 0, 1, 5);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  EXPECT_FALSE(PerformOperation(doc, TOperationKind::ShowHyperlinkAddresses, {}));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, std::string(kMsgNoteLastMarkInSelection));
  std::u16string text;
  doc.Par(1).BuildText(text);
  EXPECT_EQ(text, u"note\x2");
}
