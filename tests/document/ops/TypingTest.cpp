/*
 * Checks typing at the caret and what decides its outcome: overtype, Enter in headings and lists,
 * selections, the typing language and the attributes kept for the caret. Tests mostly build a
 * small document, set the caret or selection on it directly, insert text and compare a dump with
 * tokens in angle brackets and paragraph properties in braces. Editing hooks and the keyboard's
 * language are installed globally, so helper objects set them up for a scope and take them down
 * when it ends.
 */
#include "document/ops/Typing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/EditPositionRing.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/TextInsertion.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TextDocument.h"

namespace {

struct TTypingHooks : TNullEditingHooks {
  TTypingHooks() { previous = SetEditingHooks(this); }
  ~TTypingHooks() override { SetEditingHooks(previous); }
  void ApplyStyle(TDoc&, int32_t style) override { calls.push_back("ApplyStyle " + std::to_string(style)); }
  void RemoveListFromSelection(TDoc& doc) override {
    const TTextRange range = doc.Selection().GetOuterRange();
    calls.push_back("RemoveList " + std::to_string(range.start.paragraph) + ".." + std::to_string(range.end.paragraph));
  }
  bool OvertypeMode() const override { return overtype; }
  TEditingHooks* previous = nullptr;
  std::vector<std::string> calls;
  bool overtype = false;
};

// The keyboard's language for the test's lifetime.
struct TKeyboard {
  // The language is captured by value, so the source stays usable after the constructor returns.
  // The destructor clears the source rather than restoring an earlier one: when keyboards overlap,
  // the end of the inner one leaves the outer one without effect.
  explicit TKeyboard(int32_t language) {
    SetKeyboardLanguageSource([language] { return language; });
  }
  ~TKeyboard() { SetKeyboardLanguageSource(nullptr); }
};

std::string Type(TTextDoc& d, std::u16string_view text, uint32_t flags = 0) {
  return d.PerformUndoRedo(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = std::u16string(text), .flags = flags});
}

}  // namespace

TEST(Typing, OvertypeNeverTakesTheParagraphMark) {
  TTypingHooks hooks;
  hooks.overtype = true;
  TTextDoc d({{Text(u"ab").Mark()}});
  d.doc().caret = At(0, 1);
  // The caret stands before b, so overtype replaces it. At offset 2 only the mark follows, so y is
  // inserted and the paragraph keeps its end.
  EXPECT_EQ(Type(d, u"x"), "0|ax<mark>\n");
  d.doc().caret = At(0, 2);
  EXPECT_EQ(Type(d, u"y"), "0|axy<mark>\n");
  // Paste turns overtype off.
  TFlagGuard pasting(d.doc().Flags(), TDocFlag::NoOvertype);
  d.doc().caret = At(0, 0);
  EXPECT_EQ(Type(d, u"z"), "0|zaxy<mark>\n");
}

TEST(Typing, EnterGivesTheNextStyleAndEndsAListInAnEmptyItem) {
  TTypingHooks hooks;
  {
    TTextDoc d({{Text(u"Title").Mark()}});
    const int heading = d.doc().Styles().IndexOfBuiltIn(1);
    ASSERT_GE(heading, 0);
    const int next = d.doc().Styles()[heading].NextIndex;
    // A heading followed by itself could not show that Enter picks the next style.
    ASSERT_NE(next, heading);
    SetParProp(d.doc().Par(0).Format(), ppStyle, heading);
    d.doc().caret = At(0, 5);
    Type(d, u"\r");
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"ApplyStyle " + std::to_string(next)});
  }
  // Both blocks share the hooks; without this the ApplyStyle entry would still stand before the
  // list's.
  hooks.calls.clear();
  {
    TTextDoc d({{Text(u"").Mark()}});
    SetParProp(d.doc().Par(0).Format(), ppList, 1);
    d.doc().caret = At(0, 0);
    Type(d, u"\r");
    // The hook reads the selection when it is called, so this shows that paragraphs 0 and 1 were
    // both selected by then.
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"RemoveList 0..1"});
  }
}

TEST(Typing, ParagraphsTypedOverParagraphsTakeTheirFormats) {
  TTextDoc d({{Text(u"A").Mark()}, {Text(u"B").Mark()}, {Text(u"C").Mark()}});
  for (int32_t i = 0; i < 3; ++i) SetParProp(d.doc().Par(i).Format(), ppAlignment, i + 1);
  d.doc().Selection().SetRange(0, 0, 2, 1);
  TFlagGuard reapply(d.doc().Flags(), TDocFlag::ReapplyReplacedFormats);
  // Five paragraphs replace three with alignments 1, 2 and 3. The first takes 1, the last takes 3,
  // and those between take 2, the extras repeating it.
  EXPECT_EQ(Type(d, u"1\r2\r3\r4\r5"),
            "0|1<mark> {5=1}\n0|2<mark> {5=2}\n0|3<mark> {5=2}\n0|4<mark> {5=2}\n0|5<mark> {5=3}\n");
}

TEST(Typing, SelectionsThatCannotBeReplacedWholeTypeAtTheirEnd) {
  {
    TTextDoc d({{Text(u"abcdef").Mark()}});
    d.doc().Selection().SetRange(0, 1, 0, 2);
    TTextRange second;
    SetRangeInPar(second, 0, 4, 5);
    d.doc().Selection().InsertRange(1, second);
    // With two separate ranges, 1..2 and 4..5, nothing is deleted; X goes in at offset 2, the end
    // of the first.
    EXPECT_EQ(Type(d, u"X"), "0|abXcdef<mark>\n");
  }
  {
    // One whole cell: its text is replaced, its end mark stays.
    TTextDoc d({{TContentBuilder().Text(u"ab").Token(ttCellEnd, 0), TStory::Main, true},
                {TContentBuilder().Text(u"c").Token(ttCellEnd, 0), TStory::Main, true},
                {Text(u"z").Mark()}});
    // The range runs to the start of the next cell and so covers the first cell's end mark too.
    d.doc().Selection().SetRange(0, 0, 1, 0);
    EXPECT_EQ(Type(d, u"X"), "0|X<25:0> {20=1}\n0|c<25:0> {20=1}\n0|z<mark>\n");
    // Part of a cell and the next: typed at the end instead.
    d.doc().Selection().SetRange(0, 0, 1, 1);
    EXPECT_EQ(Type(d, u"Y"), "0|X<25:0> {20=1}\n0|cY<25:0> {20=1}\n0|z<mark>\n");
  }
}

TEST(Typing, TypedTextTakesTheKeyboardsLanguageUnlessBothAreWestern) {
  TTextDoc d({{TContentBuilder().Token(cpLanguage, 1033).Text(u"ab").Mark()}});
  TDoc& doc = d.doc();
  {
    TKeyboard british(2057);
    // Both languages are Western, so the text's 1033 wins over the keyboard's 2057 until the flag
    // is set.
    EXPECT_EQ(GetTypingLanguage(doc, 1033), 1033);
    TFlagGuard chosen(doc.Flags(), TDocFlag::TypingLanguageChosen);
    EXPECT_EQ(GetTypingLanguage(doc, 1033), 2057);
  }
  TKeyboard russian(1049);
  EXPECT_EQ(GetTypingLanguage(doc, 1033), 1049);
  EXPECT_EQ(GetTypingLanguage(doc, kUnsetProp), 1049);
  {
    TFlagGuard keep(doc.Flags(), TDocFlag::InsertingSectionBreak);
    EXPECT_EQ(GetTypingLanguage(doc, 1033), 1033);
  }
  // This stays set for the rest of the test, yet the c typed below gets the keyboard's 1049: here
  // the value counts only for clipboard text.
  doc.typingLanguage = 1031;
  {
    TFlagGuard clipboard(doc.Flags(), TDocFlag::TextFromClipboard);
    EXPECT_EQ(GetTypingLanguage(doc, 1033), 1031);
  }
  doc.caret = At(0, 2);
  // The dump shows a character property where it departs from the value before it, starting from
  // the defaults, so 1033 is printed ahead of ab only if it is not the default.
  const std::string lead = DefaultCharProps()[cpLanguage] == 1033 ? "" : "<22:1033>";
  EXPECT_EQ(Type(d, u"c"), "0|" + lead + "ab<22:1049>c<22:1033><mark>\n");
  doc.fixedLanguage = 1036;
  EXPECT_EQ(GetTypingLanguage(doc, 1033), 1036);
  // The caret's language: the typing attributes', else the selected text's.
  doc.typingAttrs[cpLanguage] = kUnsetProp;
  doc.Selection().SetRange(0, 2, 0, 3);
  EXPECT_EQ(GetCaretLanguage(doc), 1049);
  doc.typingAttrs[cpLanguage] = 1031;
  EXPECT_EQ(GetCaretLanguage(doc), 1031);
}

TEST(Typing, TypedTextTakesTheTypingAttributesKeptForTheCaret) {
  // Typing in the default language keeps language tokens out of the dumps compared below.
  const TKeyboard western(DefaultCharProps()[cpLanguage]);
  TTextDoc d({{Text(u"ab").Mark()}});
  TDoc& doc = d.doc();
  // Bold switched on at the caret holds for what is typed there, not once the caret moved.
  doc.caret = At(0, 1);
  TCharProps bold;
  // Unset entries leave their properties alone, so bold is the one change.
  bold.fill(kUnsetProp);
  bold[cpBold] = 1;
  doc.Navigation().find.matches->SetRange(0, 0, 0, 1);
  FormatCharacters(doc, &doc.Selection(), nullptr, 0, bold);
  EXPECT_EQ(doc.Navigation().find.matches->GetCount(), 0);  // the Find page's matches are no longer shown
  EXPECT_EQ(Type(d, u"x"), "0|a<2:1>x<2:0>b<mark>\n");
  doc.caret = At(0, 3);
  FormatCharacters(doc, &doc.Selection(), nullptr, 0, bold);
  doc.caret = At(0, 0);
  EXPECT_EQ(Type(d, u"y"), "0|ya<2:1>x<2:0>b<mark>\n");
  // The highlighter colours what is typed.
  doc.caret = At(0, 4);
  {
    testsupport::TScopedOptions tool(MouseTool());
    tool->mode = TMouseMode::Highlighter;
    // 0x00FF00 is 65280 in decimal, the value the dump shows before z.
    tool->highlighterColor = 0x00FF00;
    EXPECT_EQ(Type(d, u"z"),
              "0|ya<2:1>x<2:0>b<16:65280>z<16:" + std::to_string(DefaultCharProps()[cpHighlight]) + "><mark>\n");
  }
  // With the caret unmoved the typing language follows the keyboard again.
  const TKeyboard russian(1049);
  doc.typingAttrs[cpLanguage] = 1033;
  UpdateTypingAttrs(doc, doc.caret, false);
  EXPECT_EQ(doc.typingAttrs[cpLanguage], 1049);
}

TEST(Typing, TheAnimationHearsOfTheTypedText) {
  TTextDoc d({{Text(u"abc").Mark()}});
  TDoc& doc = d.doc();
  doc.caret = At(0, 1);
  doc.typingAnimation.state = TTypingAnimation::kArmed;
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"x\ry"}));
  // Inserting moves an armed animation on and records where the typed text begins, offset 1,
  // although the text also splits the paragraph.
  EXPECT_EQ(doc.typingAnimation.state, TTypingAnimation::kPositionKnown);
  EXPECT_TRUE(SamePos(doc.typingAnimation.position, At(0, 1)));
}

TEST(Typing, EditsAtTheUsersPlaceGoIntoTheGoBackRing) {
  // The ring is not tied to one document, so earlier entries are removed first and this test's own
  // at the end.
  ClearEditPositions();
  TTextDoc d({{Text(u"abc").Mark()}});
  TDoc& doc = d.doc();
  doc.caret = At(0, 1);
  {
    TFlagGuard userPlace(doc.Flags(), TDocFlag::EditAtUserPlace);
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"xy"}));
  }
  const auto& ring = EditPositions();
  const bool remembered = std::any_of(ring.begin(), ring.end(), [&](const TEditPosition& entry) {
    // The remembered place is the one after the edit: offset 1 plus two characters gives 3.
    return entry.document == doc.Number() && SamePos(entry.pos, At(0, 3));
  });
  EXPECT_TRUE(remembered);
  ClearEditPositions();
}
