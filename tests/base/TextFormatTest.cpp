/*
 * Checks conversions between text and values: grouped numbers, menu captions, line breaks written
 * as bars, hexadecimal, Base64, list letters, Roman numerals and version numbers. Most tests run a
 * table of inputs and expected results, weighted towards malformed input, and where an inverse
 * exists the result is converted back.
 */
#include "base/TextFormat.h"

#include <gtest/gtest.h>

#include "platform/LocaleServices.h"

TEST(TextFormat, GroupsDigitsAndEscapesTexts) {
  EXPECT_EQ(FormatIntGrouped(1234567), "1 234 567");
  EXPECT_EQ(FormatIntGrouped(-1234), "-1 234");
  EXPECT_EQ(FormatIntGrouped(999), "999");
  EXPECT_EQ(FormatIntGrouped(0), "0");

  EXPECT_EQ(EscapeMenuCaption("Save & Close"), "Save && Close");
  // A lone dash would be shown as a menu separator, so a blank is added; two dashes need none.
  EXPECT_EQ(EscapeMenuCaption("-"), "- ");
  EXPECT_EQ(EscapeMenuCaption("--"), "--");

  const std::string& separator = platform::LocaleDecimalSeparator();
  // Both comma and point are replaced, so the expected texts are built from the current locale.
  EXPECT_EQ(UseLocaleDecimalSeparator("1,5 and 2.5"), "1" + separator + "5 and 2" + separator + "5");
  EXPECT_EQ(FormatFloatGeneral(2.54), "2" + separator + "54");
  EXPECT_EQ(FormatFloatGeneral(72), "72");
  EXPECT_EQ(FormatFloatGeneral(-0.0), "0");
  // The binary sum is slightly above 0.3; formatting rounds the excess away.
  EXPECT_EQ(FormatFloatGeneral(0.1 + 0.2), "0" + separator + "3");
}

TEST(TextFormat, MultiLineValuesReplaceTheRightmostMatch) {
  struct Case {
    std::string text;
    std::string lines;
  };
  const Case cases[] = {
      {"a||b", "a\r\nb"},
      {"a|||b", "a|\r\nb"},
      {"||||", "\r\n\r\n"},
      {"|", "|"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // With three bars the right-hand pair becomes the line break and the first bar stays.
    EXPECT_EQ(BarsToLineBreaks(c.text), c.lines) << c.text;
    std::u16string wide(c.text.begin(), c.text.end());
    std::u16string wideLines(c.lines.begin(), c.lines.end());
    EXPECT_EQ(BarsToLineBreaksW(wide), wideLines) << c.text;
  }
  EXPECT_EQ(EncodeMultiLineA("one\r\ntwo\r\n"), "one||two||");
  // Only a full CR LF pair is encoded; a lone CR or LF passes through.
  EXPECT_EQ(EncodeMultiLine(u"one\r\ntwo\rthree\n"), u"one||two\rthree\n");
  EXPECT_EQ(BarsToLineBreaks(EncodeMultiLineA("x\r\ny")), "x\r\ny");
}

TEST(TextFormat, HexadecimalAndBase64) {
  const std::pair<std::string, int32_t> hex[] = {
      {"", kHexError},          {"123456789", kHexError}, {"80000000", kHexError}, {"7FFFFFFF", 2147483647},
      {"#ff", 255},             {"1G2", 2},               {"0x1A", 26},            {"$", 0},
      {"ffffffff", kHexError},  {"aBc", 0xABC},
  };
  // Values above 7FFFFFFF and texts of nine digits are errors, as is empty text, yet a bare "$"
  // gives 0.
  for (const auto& [text, value] : hex) EXPECT_EQ(HexToInt(text), value) << text;

  // Each group of four digits has its low byte first: AC20 is U+20AC.
  EXPECT_EQ(HexToWideText("41004200AC20"), u"AB\u20AC");
  EXPECT_EQ(HexToWideText("410"), u"");
  EXPECT_EQ(HexToWideText("4100zz"), u"A");

  const std::pair<std::string, std::string> base64[] = {
      {"", ""},         {"TWFu", "Man"},  {"TWE=", "Ma"},  {"TQ==", "M"},      {"aGVsbG8gd29ybGQ=", "hello world"},
      {"TWF", ""},      {"TW=u", ""},     {"T\x80" "Fu", ""}, {"====", ""},        {"+/+/", "\xFB\xFF\xBF"},
  };
  for (const auto& [text, decoded] : base64) {
    std::string buffer = text;
    Base64DecodeInPlace(buffer);
    EXPECT_EQ(buffer, decoded) << text;
    // Malformed text decodes to nothing and cannot be encoded back, so only valid cases make the
    // return trip.
    if (!decoded.empty() || text.empty())
      EXPECT_EQ(Base64Encode(std::span(reinterpret_cast<const uint8_t*>(decoded.data()), decoded.size())), text) << decoded;
  }
}

TEST(TextFormat, ListLettersAndRomanNumerals) {
  const std::pair<int, std::string> letters[] = {{0, ""}, {-3, ""}, {1, "A"}, {26, "Z"},
                                                 {27, "AA"}, {28, "BB"}, {52, "ZZ"}, {53, "AAA"}};
  // The letter repeats once more after every 26: 28 is the second letter, twice, and 53 is "AAA".
  for (const auto& [n, text] : letters) EXPECT_EQ(ListLetters(n), text) << n;

  const std::pair<int, std::string> romans[] = {{0, ""}, {-1, ""}, {4, "IV"}, {9, "IX"}, {14, "XIV"},
                                                {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {5000, "MMMMM"}};
  for (const auto& [n, text] : romans) {
    EXPECT_EQ(IntToRoman(n), text) << n;
    if (n > 0) {
      EXPECT_EQ(RomanToInt(text, -1), n) << text;
    }
  }
  EXPECT_EQ(RomanToInt("mcmxciv", -1), -1);
  EXPECT_EQ(RomanToInt("", -1), 0);
  // One bad character gives the fallback, not the value read so far, but empty text gives 0.
  EXPECT_EQ(RomanToInt("XIIZ", 7), 7);
  EXPECT_EQ(RomanToInt("IIII", 0), 4);
}

TEST(TextFormat, VersionNumbers) {
  const std::pair<std::string, int32_t> cases[] = {
      {"4.4.0.0", 40400000}, {"4.3", 40300000},  {"4.3.5", 40305000}, {"4.3.5.12", 40305012},
      {"4.x.5", 40005000},   {"", 0},            {"1.2.3.4.5.6", 10203015}, {"99999.0", INT32_MAX},
  };
  // The weights are 10000000, 100000 and 1000, and later parts are simply added: 1.2.3.4.5.6 ends
  // in 4 + 5 + 6 = 15. A part that is no number counts as 0, and too large a result stops at
  // INT32_MAX.
  for (const auto& [text, number] : cases) EXPECT_EQ(VersionToNumber(text), number) << text;
}
