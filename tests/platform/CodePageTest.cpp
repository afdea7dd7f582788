/*
 * Checks how a language id picks its ANSI code page, how bytes and UTF-16 text convert both ways,
 * which bytes lead a double-byte character, and what happens with page numbers that are not
 * supported. Most tests walk a table and print the page or language on failure. Page 1252 is the
 * fallback that several of them come back to.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, LanguagesChooseTheirAnsiPage) {
  // The whole id decides, not just its low ten bits: 0x081A and 0x0C1A share those bits but give
  // 1250 and 1251, as 0x0804 and 0x0404 give 936 and 950. The last id, 0x7FFF, ends at 1252.
  const std::pair<int, int> cases[] = {
      {0x0409, 1252}, {0x0407, 1252}, {0x0405, 1250}, {0x0419, 1251}, {0x0408, 1253}, {0x041F, 1254},
      {0x040D, 1255}, {0x0401, 1256}, {0x0426, 1257}, {0x042A, 1258}, {0x041E, 874},  {0x0411, 932},
      {0x0804, 936},  {0x0404, 950},  {0x0412, 949},  {0x081A, 1250}, {0x0C1A, 1251}, {0x7FFF, 1252},
  };
  for (const auto& [language, codePage] : cases) EXPECT_EQ(AnsiCodePageForLanguage(language), codePage) << language;
}

TEST(CodePage, DecodesAndEncodesSingleAndDoubleBytePages) {
  struct Case {
    int codePage;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {1252, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
      {1253, "\xE1\xE2\xE3", u"\u03B1\u03B2\u03B3"},
      {1251, "\xCF\xF0\xE8", u"\u041F\u0440\u0438"},
      {437, "\x82\xDB", u"\u00E9\u2588"},
      {10000, "\x8E", u"\u00E9"},
      {932, "\x93\xFA\x96\x7B", u"\u65E5\u672C"},
      {936, "\xD6\xD0", u"\u4E2D"},
      {65001, "\xE2\x82\xAC", u"\u20AC"},
  };
  // Each row is decoded and then encoded again, so the tables hold only pairs that convert without
  // loss in both directions.
  for (const Case& c : cases) {
    EXPECT_TRUE(IsCodePageSupported(c.codePage)) << c.codePage;
    EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.text) << c.codePage;
    const TEncodedText encoded = EncodeCodePage(c.text, c.codePage);
    EXPECT_EQ(encoded.bytes, c.bytes) << c.codePage;
    EXPECT_TRUE(encoded.representable) << c.codePage;
  }
}

TEST(CodePage, UnrepresentableCharactersBecomeQuestionMarks) {
  // One character that 1252 lacks costs one question mark and turns the flag false for the whole
  // text, while its neighbours stay.
  const TEncodedText encoded = EncodeCodePage(u"a\u03B1b", 1252);
  EXPECT_EQ(encoded.bytes, "a?b");
  EXPECT_FALSE(encoded.representable);
  EXPECT_FALSE(IsCodePageSupported(12345));
  EXPECT_EQ(DecodeCodePage("\xE9", 12345), u"\u00E9") << "unknown pages decode as 1252";
}

TEST(CodePage, DoubleBytePagesKeepLeadAndTrailBytesTogether) {
  struct Case {
    int codePage;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {932, "\x82\xA0", u"\u3042"},
      {949, "\xB0\xA1", u"\uAC00"},
      {950, "\xA4\xA4", u"\u4E2D"},
      {874, "\xA1", u"\u0E01"},
      {1250, "\x8A", u"\u0160"},
      {1254, "\xF0", u"\u011F"},
      {1255, "\xE0", u"\u05D0"},
      {1256, "\xC7", u"\u0627"},
      {1257, "\xE0", u"\u0105"},
      {1258, "\xD0", u"\u0110"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.text) << c.codePage;
    // The length of the sample tells the answer: 0x82 starts a two-byte sample in 932 and must
    // lead, 0xA1 is a whole character in 874 and must not. The cast is needed because char may be
    // signed, which would make such bytes negative.
    EXPECT_EQ(IsLeadByte(c.codePage, static_cast<uint8_t>(c.bytes[0])), c.bytes.size() == 2) << c.codePage;
  }
  EXPECT_FALSE(IsLeadByte(932, 0xA0)) << "half-width katakana stand alone";
  EXPECT_FALSE(IsLeadByte(936, 0x80));
}

TEST(CodePage, UnknownPagesFallBackTo1252) {
  // Zero, negative numbers and 1259, one past the last Windows page tested here, give 1252.
  const std::pair<int, int> cases[] = {{1251, 1251}, {932, 932}, {10000, 10000}, {1259, 1252}, {0, 1252}, {-5, 1252}};
  for (const auto& [page, supported] : cases) EXPECT_EQ(SupportedCodePageOr1252(page), supported) << page;
}
