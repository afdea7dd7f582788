#include "document/model/RevealedFormatting.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/UserPrompt.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

int32_t PlaceCount(TDoc& doc, TRevealedList list, int32_t property, int32_t value, int32_t partner = 0) {
  const TRevealedEntry* entry = RevealedList(doc, list).Find(property, value, partner);
  return entry ? entry->places->GetCount() : 0;
}

class RevealedFormattingTest : public testing::Test {
 protected:
  TShownDocument shown;
  TDoc& doc = *shown.doc;
};

}  // namespace

TEST_F(RevealedFormattingTest, OneRangePerValueAndAcrossAdjacentParagraphs) {
  FillParagraphs(doc, {{TContentBuilder().Token(cpBold, 1).Text(u"bold\u2014text").Token(ttSpecialChar, scTab).Text(u"x").Mark()},
                       {TContentBuilder().Token(cpBold, 1).Text(u"more").Mark()},
                       {TContentBuilder().Text(u"plain").Mark()}});
  for (int32_t p = 0; p < 2; ++p) SetParProp(doc.Par(p).Format(), ppSpaceAfter, 120);
  // One paragraph of one format: one range for each value.
  RevealFormatting(doc, *NewCompoundFragmentFromRange(RangeOf(0, 0, 0, 11)));
  const TRevealedFormatting& chars = RevealedList(doc, TRevealedList::Characters);
  for (const TRevealedEntry& entry : chars.Entries()) EXPECT_EQ(entry.places->GetCount(), 1) << entry.property;
  EXPECT_TRUE(SameRange(chars.Find(cpBold, 1)->places->Current(), RangeOf(0, 0, 0, 11)));
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Specials, 9, 9), 1);            // the tab
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Specials, 0x2014, 0x2014), 1);  // the em dash
  EXPECT_EQ(chars.Find(cpCharStyle, -1), nullptr);                        // never listed

  // Two adjacent paragraphs with the same attribute: one range over both.
  RevealFormatting(doc, *NewCompoundFragmentFromRange(RangeOf(0, 0, 2, 6)));
  const TRevealedEntry* spaceAfter = RevealedList(doc, TRevealedList::Paragraphs).Find(ppSpaceAfter, 120);
  ASSERT_NE(spaceAfter, nullptr);
  ASSERT_EQ(spaceAfter->places->GetCount(), 1);
  EXPECT_TRUE(SameRange(spaceAfter->places->Current(), RangeOf(0, 0, 1, 5)));
  ASSERT_NE(RevealedList(doc, TRevealedList::Characters).Find(cpBold, 1), nullptr);
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Characters, cpBold, 1), 1);
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Characters, cpBold, 0), 1);
}

TEST_F(RevealedFormattingTest, SelectSimilarReportsWhatItFound) {
  FillParagraphs(doc, {{TContentBuilder().Token(cpItalic, 1).Text(u"one").Token(cpItalic, 0).Text(u" two ")
                            .Token(cpItalic, 1).Text(u"three").Mark()},
                       {TContentBuilder().Token(cpUnderline, 1).Text(u"alone").Mark()}});
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  prompts.PushChoice("OK");
  doc.caret = PosAt(0, 1);
  EXPECT_EQ(SelectSimilarFormatting(doc, TSimilarBy::Characters), 2);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "2 similarly formatted fragment(s) found.");
  EXPECT_TRUE(SameRange(doc.Selection().GetRange(1), RangeOf(0, 8, 0, 14)));  // the paragraph mark is italic too

  doc.Selection().Clear();
  doc.caret = PosAt(1, 2);
  EXPECT_EQ(SelectSimilarFormatting(doc, TSimilarBy::Characters), 0);  // nothing else is underlined
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, std::string(kMsgNoSimilarFormatting));
}
