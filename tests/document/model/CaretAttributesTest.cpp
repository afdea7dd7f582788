#include "document/model/CaretAttributes.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/FormatRecords.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/ParTextPool.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kSymbolFontHandle = 0x10000001;  // a font record handle
const int32_t kAuto = static_cast<int32_t>(kColorAuto);

}  // namespace

TEST(CaretAttributes, CommonCharFormatUnsetsOnlyTheSlotsThatDiffer) {
  TDoc doc;
  FillParagraphs(doc, {{TContentBuilder().Token(cpSize, 28).Token(cpBold, 1).Text(u"bold").Token(cpBold, 0)
                            .Text(u"plain").Mark()},
                       {TContentBuilder().Token(cpSize, 28).Text(u"next").Mark()}});
  TCharProps common;
  GetCommonCharFormat(doc, RangeOf(0, 1, 0, 6), common);
  EXPECT_EQ(common[cpBold], kUnsetProp);
  EXPECT_EQ(common[cpSize], 28);
  EXPECT_EQ(common[cpItalic], 0);
  // Bold text alone, and an empty range in it (the state at its start).
  GetCommonCharFormat(doc, RangeOf(0, 0, 0, 4), common);
  EXPECT_EQ(common[cpBold], 1);
  GetCommonCharFormat(doc, RangeOf(0, 2, 0, 2), common);
  EXPECT_EQ(common[cpBold], 1);
  // Across paragraphs: the second paragraph's text is plain, size 28 in both.
  GetCommonCharFormat(doc, RangeOf(0, 4, 1, 2), common);
  EXPECT_EQ(common[cpBold], 0);
  EXPECT_EQ(common[cpSize], 28);
  TFragmentPtr two = NewCompoundFragmentFromRange(RangeOf(0, 0, 0, 2));
  two->InsertRange(1, RangeOf(1, 0, 1, 2));
  GetCommonCharFormat(doc, *two, common);
  EXPECT_EQ(common[cpBold], kUnsetProp);
}

TEST(CaretAttributes, CommonParFormatSkipsRowEndsAndDefaultsWhenEmpty) {
  TDoc doc;
  FillParagraphs(doc, {{TContentBuilder().Text(u"a").Mark()}, {TContentBuilder().Text(u"b").Mark()}});
  SetParProp(doc.Par(0).Format(), ppAlignment, 1);
  SetParProp(doc.Par(1).Format(), ppAlignment, 2);
  SetParProp(doc.Par(0).Format(), ppSpaceAfter, 120);
  SetParProp(doc.Par(1).Format(), ppSpaceAfter, 120);
  TParFormat common;
  GetCommonParFormat(doc, RangeOf(0, 0, 1, 1), common);
  EXPECT_TRUE(IsParPropUnset(common, ppAlignment));
  EXPECT_EQ(GetParProp(common, ppSpaceAfter), 120);
  TFragmentPtr none = NewCompoundFragment();
  none->SetCount(0);
  GetCommonParFormat(doc, *none, common);
  EXPECT_EQ(common, DefaultParFormat());
}

TEST(CaretAttributes, TypingBesideRangeObjectsTakesTheLookOfTheTextOutside) {
  TDoc doc;
  TField* link = CreateField(kFieldTypeHyperlink).release();
  TField* note = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* symbol = CreateField(kFieldTypeSymbol).release();
  // "ab" red and underlined twice, a blue link "L", then " ", a raised note mark "1", ".", a
  // symbol in another font.
  FillParagraphs(doc, {{TContentBuilder().Token(cpUnderline, 3).Token(cpColor, kRed).Text(u"ab").Start(link->Handle())
                            .Token(cpUnderline, 1).Token(cpColor, kBlue).Text(u"L").End(link->Handle())
                            .Token(cpUnderline, 0).Token(cpColor, kAuto).Text(u" ").Start(note->Handle())
                            .Token(cpVerticalPosition, 1).Text(u"1").End(note->Handle())
                            .Token(cpVerticalPosition, 0).Text(u".").Start(symbol->Handle()).Token(cpFont, kSymbolFontHandle)
                            .Text(u"s").End(symbol->Handle()).Mark()}},
                 {link, note, symbol});
  const TCharProps afterLink = TypingAttributesAt(doc, PosAt(0, 3));
  EXPECT_EQ(afterLink[cpUnderline], 3);  // the text before the link, not the link's own look
  EXPECT_EQ(afterLink[cpColor], kRed);
  const TCharProps afterNote = TypingAttributesAt(doc, PosAt(0, 5));
  EXPECT_EQ(afterNote[cpVerticalPosition], 0);
  const TCharProps afterSymbol = TypingAttributesAt(doc, PosAt(0, 7));
  EXPECT_EQ(afterSymbol[cpFont], DefaultCharProps()[cpFont]);
  {
    TFlagGuard raw(doc.Flags(), TDocFlag::RawCharAttributes);
    EXPECT_EQ(TypingAttributesAt(doc, PosAt(0, 3))[cpColor], kBlue);
    EXPECT_EQ(TypingAttributesAt(doc, PosAt(0, 5))[cpVerticalPosition], 1);
  }
  // Inside the link its look holds.
  EXPECT_EQ(TypingAttributesAt(doc, PosAt(0, 2))[cpColor], kRed);
}

TEST(CaretAttributes, LinkAtParagraphStartTakesTheTextAfterIt) {
  TDoc doc;
  TField* link = CreateField(kFieldTypeHyperlink).release();
  FillParagraphs(doc, {{TContentBuilder().Start(link->Handle()).Token(cpColor, kBlue).Text(u"L")
                            .End(link->Handle()).Token(cpColor, kRed).Text(u"t").Mark()}},
                 {link});
  EXPECT_EQ(TypingAttributesAt(doc, PosAt(0, 0))[cpColor], kRed);
  EXPECT_EQ(TypingAttributesAt(doc, PosAt(0, 1))[cpColor], kRed);
}

TEST(CaretAttributes, UpdateTypingAttrsFollowsSelectionCaretAndTools) {
  TDoc doc;
  FillParagraphs(doc, {{TContentBuilder().Token(cpHighlight, kYellow).Token(cpBold, 1).Text(u"ab")
                            .Token(cpHighlight, kAuto).Token(cpBold, 0).Text(u"cd").Mark()},
                       {TContentBuilder().Token(cpItalic, 1).Text(u"e").Mark()}});
  // A selection: typing from its start, highlight none; right side is the next paragraph's start.
  doc.Selection().SetRange(0, 1, 0, 5);
  UpdateTypingAttrs(doc, doc.caret, false);
  EXPECT_EQ(doc.typingAttrs[cpBold], 1);
  EXPECT_EQ(doc.typingAttrs[cpHighlight], kAuto);
  EXPECT_EQ(doc.leftAttrs[cpBold], 1);
  EXPECT_EQ(doc.rightAttrs[cpItalic], 1);
  // The caret placed elsewhere: typing from the position, highlight of the character after it.
  doc.Selection().Clear();
  SetTextPos(doc.caret, 1, 0);
  UpdateTypingAttrs(doc, PosAt(0, 1), false);
  EXPECT_EQ(doc.typingAttrs[cpBold], 1);
  EXPECT_EQ(doc.typingAttrs[cpHighlight], kYellow);
  // The caret unmoved: the pending format; a set highlight follows the character after the caret.
  doc.caret = PosAt(0, 3);
  doc.pendingTypingFormat = DefaultCharProps();
  doc.pendingTypingFormat[cpItalic] = 1;
  doc.pendingTypingFormat[cpHighlight] = kYellow;
  doc.pendingTypingCaret = doc.caret;
  UpdateTypingAttrs(doc, doc.caret, false);
  EXPECT_EQ(doc.typingAttrs[cpItalic], 1);
  EXPECT_EQ(doc.typingAttrs[cpHighlight], kAuto);
  EXPECT_EQ(doc.leftAttrs[cpItalic], 1);  // left is the pending format
  EXPECT_EQ(doc.rightAttrs[cpBold], 0);
  // The highlighter tool colours what is typed next.
  {
    testsupport::TScopedOptions tool(MouseTool());
    tool->mode = TMouseMode::Highlighter;
    tool->highlighterColor = 0x00FF00;
    UpdateTypingAttrs(doc, doc.caret, true);
  }
  EXPECT_EQ(doc.typingAttrs[cpHighlight], 0x00FF00);
  SaveRangeEdgeAttrs(doc, RangeOf(0, 0, 1, 0));
  EXPECT_EQ(doc.rangeEdgeAttrs[0][cpBold], 1);
  EXPECT_EQ(doc.rangeEdgeAttrs[1][cpItalic], 1);
  EXPECT_EQ(LanguageAt(doc, 0, 1), DefaultCharProps()[cpLanguage]);
}

// A pinned paragraph answers from the tokens gathered at the pin; each character, the paragraph
// end and a format changed while pinned must give what the walk over the content gives.
TEST(CaretAttributes, PinnedParagraphsGiveTheSamePropertiesAsTheWalk) {
  TDoc doc;
  FillParagraphs(doc, {{TContentBuilder().Token(cpSize, 28).Text(u"ab").Token(cpBold, 1).Token(cpColor, kRed)
                            .Text(u"cd").Token(ttSpecialChar, scTab).Token(cpBold, 0).Text(u"e").Mark()}});
  TPar& par = doc.Par(0);
  const int32_t characters = par.CharCount();
  std::vector<TCharProps> walked(static_cast<size_t>(characters) + 1);
  for (int32_t i = 0; i <= characters; ++i) CharPropsAt(par, i, walked[static_cast<size_t>(i)]);
  {
    const TParTextPin pinned(par);
    for (int32_t i = 0; i <= characters; ++i) {
      TCharProps props;
      CharPropsAt(par, i, props);
      EXPECT_EQ(props, walked[static_cast<size_t>(i)]) << "character " << i;
    }
    TContentBuilder().Token(cpItalic, 1).Text(u"ab").Token(cpItalic, 0).Text(u"cd").Mark().Into(par);
    TCharProps props;
    CharPropsAt(par, 1, props);
    EXPECT_EQ(props[cpItalic], 1) << "content replaced while pinned";
    CharPropsAt(par, 2, props);
    EXPECT_EQ(props[cpItalic], 0);
  }
  TCharProps props;
  CharPropsAt(par, 0, props);
  EXPECT_EQ(props[cpItalic], 1);
}
