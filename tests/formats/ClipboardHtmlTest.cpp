// The clipboard's "HTML Format": the source address read back from its header.

#include <gtest/gtest.h>

#include <string>

#include "formats/ClipboardHtml.h"

namespace {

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
