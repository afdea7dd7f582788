// Document texts on the web page: blanks, markup characters, attributes, URLs
// and link targets that would run code.

#include <gtest/gtest.h>

#include "formats/html/HtmlEscaping.h"

namespace {

TEST(HtmlEscaping, Text) {
  struct Case {
    std::u16string text;
    std::string html;
  };
  // A run of blanks becomes no-break spaces (C2 A0 in UTF-8) with a plain blank as its last
  // character, so three blanks give two no-break spaces and one blank. A browser then shows the
  // full width yet can still wrap the line there. Double quotes stay as they are, since they end
  // nothing in text.
  const Case cases[] = {
      {u"a  b", "a\xC2\xA0 b"},      {u"a   b", "a\xC2\xA0\xC2\xA0 b"}, {u"x < y & z > w", "x &lt; y &amp; z &gt; w"},
      {u"say \"hi\"", "say \"hi\""}, {u"caf\u00E9", "caf\xC3\xA9"},
  };
  for (const Case &c : cases) EXPECT_EQ(HtmlEscapeText(c.text), c.html);
}

TEST(HtmlEscaping, AttributesNeverEndEarly) {
  // Single quotes pass unchanged, which holds as long as the attribute is written between double
  // quotes.
  EXPECT_EQ(HtmlEscapeAttribute(u"\"><script>alert('x')</script>"),
            "&quot;&gt;&lt;script&gt;alert('x')&lt;/script&gt;");
  EXPECT_EQ(HtmlEscapeAttribute(u"A & B"), "A &amp; B");
}

TEST(HtmlEscaping, Urls) {
  struct Case {
    std::u16string url;
    std::string attribute;
  };
  // Two escapings meet here: blanks, quotes, angle brackets and the UTF-8 bytes of other
  // characters are percent-encoded, while & becomes an entity because the result goes into an
  // attribute.
  const Case cases[] = {
      {u"my pictures\\Img000001.png", "my%20pictures/Img000001.png"},
      {u"http://x.org/a?b=1&c=\"2\"", "http://x.org/a?b=1&amp;c=%222%22"},
      {u"page.htm#a b<c>", "page.htm#a%20b%3Cc%3E"},
      {u"\u00E9t\u00E9.png", "%C3%A9t%C3%A9.png"},
  };
  for (const Case &c : cases) EXPECT_EQ(HtmlUrlAttribute(c.url), c.attribute);
}

TEST(HtmlEscaping, TargetsThatRunCode) {
  struct Case {
    std::u16string target;
    bool unsafe;
  };
  // Letter case, leading blanks and a tab inside the scheme make no difference. "docs\data.htm"
  // passes because the word is part of a path and not a scheme before a colon.
  const Case cases[] = {
      {u"javascript:alert(1)", true},
      {u"JavaScript:alert(1)", true},
      {u" java\tscript:x", true},
      {u"vbscript:msgbox", true},
      {u"data:text/html,<b>", true},
      {u"http://x.org", false},
      {u"#_12", false},
      {u"docs\\data.htm", false},
      {u"mailto:a@b.org", false},
  };
  for (const Case &c : cases) EXPECT_EQ(IsUnsafeLinkTarget(c.target), c.unsafe);
}

}  // namespace
