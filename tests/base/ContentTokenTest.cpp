/*
 * Checks the tokens that are mixed into a stream of UTF-16 text: their bytes, their insertion,
 * their classes, and how character and paragraph formats are written as such data. Each test fills
 * a TMemory and reads it back at computed byte offsets. A token takes nine bytes and a character
 * two, so one token moves everything after it to an odd offset.
 */
#include "base/ContentToken.h"

#include <gtest/gtest.h>

#include "base/Memory.h"

namespace {

TCharProps Unset() {
  TCharProps props;
  props.fill(kUnsetProp);
  return props;
}

// Steps by whole tokens, so the memory may hold nothing else; a single character in between would
// shift every later read.
std::vector<TContentToken> Tokens(const TMemory& m) {
  std::vector<TContentToken> tokens;
  for (int32_t offset = 0; offset < m.Length(); offset += kTokenSize) tokens.push_back(ReadContentToken(m.Data() + offset));
  return tokens;
}

}  // namespace

TEST(ContentToken, LayoutAtAnOddOffset) {
  TMemory m;
  m.AppendByte(0xAA);  // the token starts at offset 1
  AppendContentToken(m, ttFieldStart, -2);
  // After the leading 0xAA come two zero bytes, the tag 28, the value -2 as four bytes with the
  // lowest first, and then 1 and 0.
  const uint8_t expected[] = {0xAA, 0, 0, 28, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0};
  ASSERT_EQ(m.Length(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(m.Data()[i], expected[i]) << "byte " << i;
  const TContentToken token = ReadContentToken(m.Data() + 1);
  EXPECT_EQ(token.tag, ttFieldStart);
  EXPECT_EQ(token.value, -2);
  EXPECT_TRUE(IsWellFormedToken(m.Data() + 1));
}

TEST(ContentToken, InsertAtStartAndEnd) {
  TMemory m;
  m.AppendText(u"ab");
  InsertContentToken(m, 0, cpBold, 1);
  InsertContentToken(m, m.Length(), ttSpecialChar, scTab);
  ASSERT_EQ(m.Length(), 4 + 2 * kTokenSize);
  EXPECT_EQ(ReadContentToken(m.Data()).tag, cpBold);
  EXPECT_EQ(m.Data()[kTokenSize], 'a');
  EXPECT_EQ(ReadContentToken(m.Data() + kTokenSize + 4).value, scTab);

  TMemory appended;
  appended.AppendText(u"ab");
  AppendContentToken(appended, ttSpecialChar, scTab);
  // Appending must give the same bytes as inserting at the end. The comparison skips the first
  // token, which only m has.
  EXPECT_EQ(std::vector<uint8_t>(appended.Data(), appended.Data() + appended.Length()),
            std::vector<uint8_t>(m.Data() + kTokenSize, m.Data() + m.Length()));
}

TEST(ContentToken, TagClasses) {
  struct Case {
    TContentToken token;
    bool character;
    bool paragraphEnd;
  };
  // Property and field tokens take no character position, while tabs and shapes do without ending
  // a paragraph. A tab and a paragraph mark share one tag, so IsParagraphEndToken needs the value
  // as well.
  const Case cases[] = {
      {{cpBold, 1}, false, false},          {{cpLanguage, 1033}, false, false},
      {{ttSpecialChar, scParagraphMark}, true, true}, {{ttSpecialChar, scTab}, true, false},
      {{ttSectionBreak, 1}, true, true},    {{ttCellEnd, 0}, true, true},
      {{ttRowEnd, 3}, true, true},          {{ttShape, 4}, true, false},
      {{ttFieldStart, 5}, false, false},    {{ttFieldEnd, 5}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TokenCountsAsCharacter(c.token.tag), c.character) << int(c.token.tag);
    EXPECT_EQ(IsParagraphEndToken(c.token), c.paragraphEnd) << int(c.token.tag);
  }
}

TEST(ContentToken, CharPropTokensAgainstABase) {
  TCharProps base = Unset();
  for (int k = 0; k < kCharPropCount; ++k) base[k] = k;

  TMemory m;
  AppendCharPropTokens(m, base, &base);
  EXPECT_EQ(m.Length(), 0) << "a set identical to its base needs no tokens";

  TCharProps props = Unset();
  props[cpItalic] = 1;
  props[cpSize] = 24;
  props[cpColor] = base[cpColor];
  // Only size and italic differ from the base. The colour equals it, and an unset slot writes
  // nothing even though the base has a value there. The tokens follow slot order, so size comes
  // first although italic was set first.
  AppendCharPropTokens(m, props, &base);
  auto tokens = Tokens(m);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].tag, cpSize);
  EXPECT_EQ(tokens[1].tag, cpItalic);

  m.Clear();
  AppendCharPropTokens(m, props, nullptr);
  tokens = Tokens(m);
  ASSERT_EQ(tokens.size(), 3u) << "without a base every set slot is written, in slot order";
  EXPECT_EQ(tokens[0].tag, cpSize);
  EXPECT_EQ(tokens[1].tag, cpItalic);
  EXPECT_EQ(tokens[2].tag, cpColor);
}

TEST(ContentToken, ParagraphEndCarriesTheRecord) {
  TParFormat format;
  SetParProp(format, ppAlignment, 2);
  TMemory m;
  AppendParagraphEnd(m, format);
  ASSERT_EQ(m.Length(), 4 + kParFormatSize);
  EXPECT_EQ(m.Data()[0], 0x1D);
  EXPECT_EQ(m.Data()[2], 0x1E);
  // Four bytes precede the record, with 1D at 0 and 1E at 2. The alignment lies at offset 10
  // within the record, so at byte 14 of the memory.
  EXPECT_EQ(m.Data()[4 + 10], 2);
}
