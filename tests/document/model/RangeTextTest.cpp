/*
 * Checks how ranges of a document turn into plain text under different rendering flags. Fill
 * builds the paragraphs, and the tests read them back through the functions for one paragraph,
 * several paragraphs, fragments, 8-bit text and display text. Ranges count characters and leave
 * out their end position, and the paragraph mark is a character too.
 */
#include "document/model/RangeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/Field.h"
#include "document/model/Shape.h"
#include "platform/Utf.h"
#include "tests/support/ParagraphDoc.h"

namespace {

class RangeTextTest : public testing::Test {
 protected:
  void Fill(const std::vector<TContentBuilder>& contents) {
    std::vector<TParDescription> pars;
    // Works on a copy, because Mark appends to the builder and the contents are const.
    for (const TContentBuilder& content : contents) pars.push_back({TContentBuilder(content).Mark()});
    FillParagraphs(doc, pars);
  }
  // CharCount includes the mark, so the text ends with whatever the flags make of it.
  std::u16string WholePar(int32_t par, uint32_t flags) {
    return GetRangeText(doc, {par, 0, doc.Par(par).CharCount()}, flags);
  }

  TShape picture;
  TField symbolField{TFieldKind::Field, kFieldTypeSymbol};
  TDoc doc;
};

TEST_F(RangeTextTest, RenderingsOfBreaksObjectsAndSpecialCharacters) {
  auto special = [](TContentBuilder& b, int32_t code) -> TContentBuilder& { return b.Token(ttSpecialChar, code); };
  TContentBuilder content;
  content.Text(u"a^b");
  for (int32_t code : {scTab, scLineBreak, scColumnBreak, scPageBreak}) special(content, code);
  content.Token(ttShape, static_cast<int32_t>(picture.Handle()));
  for (int32_t code : {scNonBreakingSpace, scNonBreakingHyphen, scOptionalHyphen}) special(content, code);
  content.Text(u"\u2003");
  special(content, scNoteNumber);
  Fill({content});

  // The picture is a space unless a flag gives it a code or marker. The optional hyphen vanishes
  // except under rtHyphens and rtOptionalHyphenSpace. Caret codes double a literal "^" so that it
  // cannot be taken for the start of a code.
  struct Case {
    uint32_t flags;
    std::u16string text;
  } cases[] = {
      {0, u"a^b\t\r\n\r\n\f  -\u2003\u0010\r\n"},
      {rtPlain, u"a^b      -   "},
      {rtCaretCodes, u"a^^b^t^l^n^m^g\u00A0\u2011\u2003 ^p"},
      {rtMarkers, u"a^b<tab character><line break><column break><page break><picture> -\u2003 "},
      {rtNonBreakingSpace | rtHyphens, u"a^b\t\r\n\r\n\f \u00A0\u2011\u00AD\u2003\u0010\r\n"},
      {rtOptionalHyphenSpace, u"a^b\t\r\n\r\n\f  - \u2003\u0010\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WholePar(0, c.flags), c.text) << "flags " << c.flags;
}

TEST_F(RangeTextTest, AParagraphMarkMarkerOnlyWhereTheTextBegins) {
  Fill({TContentBuilder().Text(u"ab"), TContentBuilder().Text(u"cd")});
  // Character 2 of "ab" is the mark, so the range begins on it and it gets a marker; the mark at
  // the end gives nothing.
  EXPECT_EQ(GetMultiParRangeText(doc, RangeOf(0, 2, 1, 3), rtMarkers), u"<paragraph end mark>cd");
  EXPECT_EQ(GetMultiParRangeText(doc, RangeOf(0, 0, 1, 3), rtMarkers), u"abcd");
  EXPECT_EQ(GetMultiParRangeText(doc, RangeOf(0, 1, 1, 3), 0), u"b\r\ncd\r\n");
  EXPECT_EQ(GetMultiParRangeText(doc, RangeOf(0, 1, 1, 1), rtCaretCodes), u"b^pc");
}

TEST_F(RangeTextTest, AFragmentIsItsPartOfTheFirstParagraph) {
  Fill({TContentBuilder().Text(u"ab"), TContentBuilder().Text(u"cd")});
  const struct {
    TTextRange range;
    std::u16string text;
  } cases[] = {
      {RangeOf(0, 1, 1, 1), u"b"},     // up to the mark, which stays out
      {RangeOf(0, 0, 0, 3), u"ab\r\n"},  // a range to the paragraph's end covers its mark
      {RangeOf(1, 1, 1, 2), u"d"},
      {RangeOf(0, 2, 0, 1), u""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFragmentText(doc, c.range, 0), c.text);
  EXPECT_EQ(RangeToSpan(doc, RangeOf(0, 1, 1, 1)).length, 1);
}

TEST_F(RangeTextTest, SymbolCharactersAsStars) {
  Fill({TContentBuilder().Text(u"a").Start(symbolField.Handle()).Text(u"^").End(symbolField.Handle()).Text(u"b")});
  EXPECT_EQ(WholePar(0, rtPlain | rtSymbolStars), u"a*b ");
  // Caret codes turn the symbol "^" into two characters, and each becomes a star.
  EXPECT_EQ(WholePar(0, rtCaretCodes | rtSymbolStars), u"a**b^p");
  EXPECT_EQ(WholePar(0, rtCaretCodes), u"a^^b^p");
}

TEST_F(RangeTextTest, EightBitText) {
  TContentBuilder content;
  // These are 11 characters without the mark, so the range to 11 stops just before it. The real
  // "?" stays, and the omega becomes a space, unlike in TPar::GetAnsiText, which writes "?" for a
  // missing character.
  content.Token(cpLanguage, 1033).Text(u"a").Token(ttSpecialChar, scTab).Text(u"b\u00A0\u2013\u20AC\u03A9?");
  content.Token(ttSpecialChar, scNoteNumber).Token(ttSpecialChar, scLineBreak).Text(u"z");
  Fill({content});
  // Tab and no-break space as spaces, the dash as "-", the euro in code page 1252, the omega it
  // lacks as a space, the note mark dropped, the line break a space.
  EXPECT_EQ(GetRangeAnsiText(doc, RangeOf(0, 0, 0, 11)), "a b -\x80 ? z");
}

TEST_F(RangeTextTest, DisplayText) {
  // Display text loses its leading spaces and the mark, shows symbols as stars and applies all
  // caps to the letters.
  Fill({TContentBuilder().Text(u"  plain ").Start(symbolField.Handle()).Text(u"S").End(symbolField.Handle()),
        TContentBuilder().Token(cpAllCaps, 1).Text(u" shout"), TContentBuilder()});
  EXPECT_EQ(GetParDisplayText(doc, 0), u"plain *");
  EXPECT_EQ(GetParDisplayText(doc, 1), u"SHOUT");
  EXPECT_EQ(GetParDisplayText(doc, 2), u"");
}

}  // namespace
