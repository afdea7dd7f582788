// The header given to HTML that browsers offer bare: offsets that name the page and its fragment,
// the address from "text/x-moz-url", UTF-16 pages made UTF-8, headed offers left alone.

#include "platform/ClipboardHtmlHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
// Writes the low byte of each unit first and adds no byte order mark, so U+00E9 becomes E9 00. A
// case that wants the mark puts U+FEFF into its text.
std::vector<uint8_t> Utf16(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  for (char16_t c : text) bytes.insert(bytes.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
  return bytes;
}
// Reads the ten characters after the key as a decimal number; leading zeros do not matter, so
// 0000000035 gives 35. The key has to occur in the text.
size_t Number(const std::string& text, std::string_view key) { return std::stoul(text.substr(text.find(key) + key.size(), 10)); }

TEST(ClipboardHtmlHeader, BarePages) {
  struct Case {
    const char* name;
    std::vector<uint8_t> html;
    std::vector<uint8_t> url;
    std::string page;
    std::string fragment;
    std::string source;
  };
  // In the address case the text ends at the line break, which drops the title, and the blank
  // inside the address is removed.
  const Case cases[] = {
      {"plain page", Bytes("<b>x</b>"), {}, "<b>x</b>", "<b>x</b>", ""},
      {"address of the page", Bytes("<i>y</i>"), Utf16(u"https://x.org/a b\nTitle"), "<i>y</i>", "<i>y</i>", "https://x.org/ab"},
      {"UTF-16 with its mark", Utf16(u"\uFEFF<p>\u00E9</p>"), {}, "<p>\xC3\xA9</p>", "<p>\xC3\xA9</p>", ""},
      {"fragment markers", Bytes("<html><!--StartFragment-->f<!--EndFragment--></html>"), {},
       "<html><!--StartFragment-->f<!--EndFragment--></html>", "f", ""},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> headed = platform::WithHtmlClipboardHeader(c.html, c.url);
    const std::string text(headed.begin(), headed.end());
    const size_t start = Number(text, "StartHTML:");
    // The page is taken from its start to the end of the output with no length given, so bytes
    // after it would fail here. EndHTML must then equal the total size.
    EXPECT_EQ(text.substr(start), c.page) << c.name;
    EXPECT_EQ(Number(text, "EndHTML:"), text.size()) << c.name;
    const size_t fragment = Number(text, "StartFragment:");
    // Without markers the fragment is the whole page; with them it is only what stands between
    // them, here "f".
    EXPECT_EQ(text.substr(fragment, Number(text, "EndFragment:") - fragment), c.fragment) << c.name;
    const size_t source = text.find("SourceURL:");
    EXPECT_EQ(source == std::string::npos ? "" : text.substr(source + 10, text.find("\r\n", source) - source - 10), c.source) << c.name;
  }
}

TEST(ClipboardHtmlHeader, HeadedOffersStay) {
  // The offset is the true one: 13 bytes of version line and 22 bytes of this line put the page at
  // 35.
  const std::vector<uint8_t> headed = Bytes("Version:0.9\r\nStartHTML:0000000035\r\n<b>x</b>");
  EXPECT_EQ(platform::WithHtmlClipboardHeader(headed, {}), headed);
  EXPECT_TRUE(platform::WithHtmlClipboardHeader({}, {}).empty());
}

}  // namespace
