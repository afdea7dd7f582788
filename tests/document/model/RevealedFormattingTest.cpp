/*
 * Checks the lists of formatting that RevealFormatting gathers for a fragment, and the search for
 * similar formatting built on the same idea. Each test fills the shown document, reveals a range
 * and looks up entries by property and value; an entry holds the ranges where that value applies.
 * RevealSwitches is shared state that decides whether the text or the caret's typing properties
 * are listed and whether values from styles are left out, so the tests override it through scoped
 * objects.
 */
#include "document/model/RevealedFormatting.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "platform/UserPrompt.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

// Gives 0 when the value is not listed at all, so a missing entry fails a comparison instead of
// crashing the test.
int32_t PlaceCount(TDoc& doc, TRevealedList list, int32_t property, int32_t value, int32_t partner = 0) {
  const TRevealedEntry* entry = RevealedList(doc, list).Find(property, value, partner);
  return entry ? entry->places->GetCount() : 0;
}

class RevealedFormattingTest : public testing::Test {
 protected:
  TShownDocument shown;
  // Has to stay below shown, since members are initialised in the order of their declaration.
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
  // Special characters are listed with their code as both property and value, 9 for the tab.
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Specials, 9, 9), 1);            // the tab
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Specials, 0x2014, 0x2014), 1);  // the em dash
  EXPECT_EQ(chars.Find(cpCharStyle, -1), nullptr);                        // never listed

  // Two adjacent paragraphs with the same attribute: one range over both.
  RevealFormatting(doc, *NewCompoundFragmentFromRange(RangeOf(0, 0, 2, 6)));
  const TRevealedEntry* spaceAfter = RevealedList(doc, TRevealedList::Paragraphs).Find(ppSpaceAfter, 120);
  ASSERT_NE(spaceAfter, nullptr);
  ASSERT_EQ(spaceAfter->places->GetCount(), 1);
  // The end is 5 because "more" and its mark make five characters; the third paragraph has no such
  // spacing and ends the range.
  EXPECT_TRUE(SameRange(spaceAfter->places->Current(), RangeOf(0, 0, 1, 5)));
  ASSERT_NE(RevealedList(doc, TRevealedList::Characters).Find(cpBold, 1), nullptr);
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Characters, cpBold, 1), 1);
  // The plain paragraph gives bold an entry of its own with the value 0.
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Characters, cpBold, 0), 1);
}

TEST_F(RevealedFormattingTest, SelectSimilarReportsWhatItFound) {
  FillParagraphs(doc, {{TContentBuilder().Token(cpItalic, 1).Text(u"one").Token(cpItalic, 0).Text(u" two ")
                            .Token(cpItalic, 1).Text(u"three").Mark()},
                       {TContentBuilder().Token(cpUnderline, 1).Text(u"alone").Mark()}});
  platform::TScriptedPrompts prompts;
  // One answer for each of the two messages the searches will show.
  prompts.PushChoice("OK");
  prompts.PushChoice("OK");
  doc.caret = PosAt(0, 1);
  // The fragment at the caret is included in the count: "one" and "three" make 2.
  EXPECT_EQ(SelectSimilarFormatting(doc, TSimilarBy::Characters), 2);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "2 similarly formatted fragment(s) found.");
  EXPECT_TRUE(SameRange(doc.Selection().GetRange(1), RangeOf(0, 8, 0, 14)));  // the paragraph mark is italic too

  // Drops the two ranges the first search selected, so the second starts from the caret alone.
  doc.Selection().Clear();
  doc.caret = PosAt(1, 2);
  // A fragment that matches nothing but itself is reported as 0, not 1.
  EXPECT_EQ(SelectSimilarFormatting(doc, TSimilarBy::Characters), 0);  // nothing else is underlined
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, std::string(kMsgNoSimilarFormatting));
}

namespace {

// Counts separate entries of the same property and value, one for each style, which Find cannot
// show because it returns a single entry.
int EntryCount(TDoc& doc, TRevealedList list, int32_t property, int32_t value) {
  int count = 0;
  for (const TRevealedEntry& entry : RevealedList(doc, list).Entries()) count += entry.property == property && entry.value == value;
  return count;
}

}  // namespace

TEST_F(RevealedFormattingTest, DifferencesOnlyLeaveOutTheStylesValuesAndKeepEachStyleApart) {
  TStyleList& styles = doc.Styles();
  const int heading = styles.IndexOfBuiltIn(1);
  const int normal = styles.IndexOfBuiltIn(0);
  // Makes bold part of the heading style, so that the same bold token is a difference in the body
  // paragraph but not in the heading.
  styles[heading].CharProps[cpBold] = 1;
  FillParagraphs(doc, {{TContentBuilder().Token(cpBold, 1).Text(u"Title").Mark(), TStory::Main, false, heading},
                       {TContentBuilder().Token(cpBold, 1).Text(u"body").Mark(), TStory::Main, false, normal}});
  for (int32_t p = 0; p < 2; ++p) SetParProp(doc.Par(p).Format(), ppRightIndent, 720);
  const TFragmentPtr both = NewCompoundFragmentFromRange(RangeOf(0, 0, 1, 5));
  {
    // Everything shown: bold and the indent run over both paragraphs.
    testsupport::TScopedOptions all(RevealSwitches(), {.showAll = true, .differencesOnly = false});
    // Run in a block of its own, so that the first override of the switches ends before the second
    // begins.
    RevealFormatting(doc, *both);
    EXPECT_EQ(PlaceCount(doc, TRevealedList::Characters, cpBold, 1), 1);
    EXPECT_EQ(EntryCount(doc, TRevealedList::Paragraphs, ppRightIndent, 720), 1);
  }
  testsupport::TScopedOptions differences(RevealSwitches(), {.showAll = true, .differencesOnly = true});
  RevealFormatting(doc, *both);
  // The heading's bold is its style's; the body's is its own.
  ASSERT_EQ(PlaceCount(doc, TRevealedList::Characters, cpBold, 1), 1);
  EXPECT_TRUE(SameRange(RevealedList(doc, TRevealedList::Characters).Find(cpBold, 1)->places->Current(), RangeOf(1, 0, 1, 5)));
  // The same indent in paragraphs of two styles: one entry each.
  EXPECT_EQ(EntryCount(doc, TRevealedList::Paragraphs, ppRightIndent, 720), 2);
  // The style itself is no difference from the style, so it is left out in this mode.
  EXPECT_EQ(RevealedList(doc, TRevealedList::Paragraphs).Find(ppStyle, heading), nullptr);
}

TEST_F(RevealedFormattingTest, WithoutShowAllTheCaretsTypingPropertiesAreListed) {
  FillParagraphs(doc, {{TContentBuilder().Text(u"plain").Mark()}});
  doc.Selection().Clear();
  // Makes the typing properties differ from the text, which is not italic. The checks can then
  // tell which of the two was listed, although the fragment covers the text.
  doc.typingAttrs = DefaultCharProps();
  doc.typingAttrs[cpItalic] = 1;
  testsupport::TScopedOptions typing(RevealSwitches(), {.showAll = false, .differencesOnly = false});
  RevealFormatting(doc, *NewCompoundFragmentFromRange(RangeOf(0, 0, 0, 5)));
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Characters, cpItalic, 1), 1);
  EXPECT_EQ(PlaceCount(doc, TRevealedList::Characters, cpItalic, 0), 0);
}

TEST_F(RevealedFormattingTest, TablesRangeObjectsShapesAndBrokenLinksAreCollected) {
  auto* shape = new TShape(&doc);
  shape->Props().wrapKind = swSquare;
  doc.AddShape(shape);
  auto* anchor = new TField(TFieldKind::ShapeAnchor);
  anchor->SetAnchoredShape(shape->Handle());
  TField* mark = CreateBookmark(u"here").release();
  auto field = [](uint8_t type, std::u16string code) {
    TField* f = CreateField(type).release();
    f->text = std::move(code);
    return f;
  };
  // The four fields cover the cases of a link: "gone" names no bookmark, "here" names the one made
  // above, the \l switch points a hyperlink at a bookmark, and a web address needs none. Just the
  // first and third may be reported as missing.
  TField* brokenRef = field(kFieldTypePageRef, u"PAGEREF gone");
  TField* goodRef = field(kFieldTypePageRef, u"PAGEREF here");
  TField* brokenLink = field(kFieldTypeHyperlink, u"HYPERLINK \\l \"gone\"");
  TField* webLink = field(kFieldTypeHyperlink, u"HYPERLINK \"http://example.org\"");
  TTableBuilder table(doc);
  // This paragraph becomes number 0, so the table starts at paragraph 1. The anchor range around
  // no text stands at its very beginning.
  table.Content(TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(u"shape").Mark().Memory());
  table.Grid("a|b");
  table.Content(TContentBuilder()
                    .Start(mark->Handle()).Text(u"m").End(mark->Handle())
                    .Start(brokenRef->Handle()).Text(u"1").End(brokenRef->Handle())
                    .Start(goodRef->Handle()).Text(u"2").End(goodRef->Handle())
                    .Start(brokenLink->Handle()).Text(u"3").End(brokenLink->Handle())
                    .Start(webLink->Handle()).Text(u"4").End(webLink->Handle())
                    .Mark()
                    .Memory());
  for (TField* f : {anchor, mark, brokenRef, goodRef, brokenLink, webLink}) doc.AddRangeObject(f);
  // The streams refer to the objects by handle and were built before the objects were added, so
  // the positions of the range objects have to be worked out afresh.
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  const int32_t last = doc.ParCount() - 1;
  RevealFormatting(doc, *NewCompoundFragmentFromRange(RangeOf(0, 0, last, doc.Par(last).CharCount())));
  const TRevealedState& state = doc.Navigation().revealed;
  ASSERT_EQ(state.tables.size(), 1u);
  EXPECT_EQ(state.tables[0].start.paragraph, 1);
  // The shape's anchor is empty and overlaps nothing.
  EXPECT_EQ(state.rangeObjects, (std::vector<TField*>{mark, brokenRef, goodRef, brokenLink, webLink}));
  EXPECT_EQ(state.anchoredShapes, std::vector<TShape*>{shape});
  EXPECT_EQ(state.missingBookmarks, (std::vector<TField*>{brokenRef, brokenLink}));
  // A fragment that covers the anchor's paragraph only in part lists no shape.
  RevealFormatting(doc, *NewCompoundFragmentFromRange(RangeOf(0, 1, 0, 3)));
  EXPECT_TRUE(doc.Navigation().revealed.anchoredShapes.empty());
}

TEST_F(RevealedFormattingTest, SelectSimilarCountsEverythingWhateverThePaneShows) {
  FillParagraphs(doc, {{TContentBuilder().Token(cpItalic, 1).Text(u"one").Token(cpItalic, 0).Text(u" two ")
                            .Token(cpItalic, 1).Text(u"three").Mark()}});
  // Under these switches the pane would list the caret's typing properties instead of the text,
  // and the search could not count from that.
  testsupport::TScopedOptions pane(RevealSwitches(), {.showAll = false, .differencesOnly = true});
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  doc.caret = PosAt(0, 1);
  EXPECT_EQ(SelectSimilarFormatting(doc, TSimilarBy::Characters), 2);
  // The search must leave the user's switches as it found them.
  EXPECT_FALSE(RevealSwitches().showAll);
}
