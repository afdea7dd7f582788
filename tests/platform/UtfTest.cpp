/*
 * Checks conversion between UTF-8 and UTF-16, above all how many U+FFFD characters malformed input
 * turns into.
 */
#include "platform/Utf.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Utf, RoundTripsEveryPlane) {
  // The characters take one, two, three and four bytes in UTF-8, and the last but one is a
  // surrogate pair in UTF-16. The closing z shows that decoding resumes in step.
  const std::u16string text = u"A\u00E9\u20AC\U0001F600z";
  const std::string utf8 = Utf16ToUtf8(text);
  EXPECT_EQ(utf8, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(Utf8ToUtf16(utf8), text);
}

TEST(Utf, LoneSurrogatesBecomeReplacementCharacters) {
  struct Case {
    std::u16string input;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"a\xD800", u"a\uFFFD"},             // high surrogate at the end
      {u"\xDC00" "b", u"\uFFFD" "b"},       // low surrogate alone
      {u"\xD800\xD800\xDC00", u"\uFFFD\U00010000"},  // second high pairs with the low
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(c.input)), c.expected);
}

TEST(Utf, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string input;
    std::u16string expected;
  };
  // A valid start that breaks off gives one replacement: E2 82 becomes a single U+FFFD. Where the
  // second byte is already impossible, every byte gives its own, so E0 80 AF becomes three.
  const Case cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"truncated sequence", "a\xE2\x82", u"a\uFFFD"},
      {"sequence cut by ASCII", "\xE2" "z", u"\uFFFDz"},
      {"truncated four-byte sequence", "\xF0\x9F\x98" "z", u"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"invalid lead byte", "\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << c.name;
}
