// The clipboard's "HTML Format": the header's offsets and the source address read back.

#include <gtest/gtest.h>

#include <string>

#include "formats/ClipboardHtml.h"

namespace {

TEST(ClipboardHtml, HeaderOffsets) {
  std::string page(1000, 'x');
  page.replace(200, 22, "<!--StartFragment-->\r\n");
  page.replace(800, 20, "<!--EndFragment-->\r\n");
  const std::optional<std::string> wrapped = WrapClipboardHtml(page);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->substr(0, 105),
            "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000001105\r\n"
            "StartFragment:0000000327\r\nEndFragment:0000000903\r\n");
  EXPECT_EQ(wrapped->substr(105), page);
  EXPECT_EQ(wrapped->substr(327, 3), "xxx");

  EXPECT_FALSE(WrapClipboardHtml("<html><body>no markers</body></html>"));
  EXPECT_FALSE(WrapClipboardHtml("<!--EndFragment-->\r\n<!--StartFragment-->\r\n"));
}

TEST(ClipboardHtml, SourceUrl) {
  struct Case {
    std::string html;
    std::string url;
  };
  const Case cases[] = {
      {"Version:0.9\r\nSourceURL:  two words \r\n<html>", "two words"},
      {"SourceURL:http://x.org/a?b=1&c=%20\r\n", "http://x.org/a?b=1&c=%20"},
      {"SourceURL:http://x.org/<script>", "http://x.org/"},
      {"no source", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadSourceUrl(c.html), c.url) << c.html;
}

}  // namespace
