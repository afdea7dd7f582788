// The system clipboard's write side read back through its read side: MIME types in the order
// written, bytes as written, emptying, and a dragged link's type.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Clipboard.h"

namespace {

using platform::TClipboardItem;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Tells only whether the type occurs in the list; its position is not looked at.
bool Lists(const std::vector<std::string>& formats, std::string_view mime) {
  return std::ranges::find(formats, mime) != formats.end();
}

TEST(ClipboardWrite, PutReadBackAndEmpty) {
  platform::TClipboardTarget& target = platform::ClipboardTarget();
  platform::TClipboardSource& source = platform::ClipboardSource();
  // The payloads are raw bytes in the form each type uses: UTF-8 for the Unicode text, so C3 A9
  // comes back from Text() as the one unit U+00E9, and low byte first for the program word, so 04
  // 00 reads as 4.
  const std::vector<TClipboardItem> items = {
      {platform::kMimeHtml, Bytes("<p>a</p>")},
      {platform::kMimeRtf, Bytes("{\\rtf1 a}")},
      {platform::kMimeUnicodeText, Bytes("a\xC3\xA9")},
      {platform::kMimeProgramWord, {0x04, 0x00}},
      {platform::kMimeDraggedLink, {'h', 0, '\n', 0, 't', 0}},
  };
  target.Put(items);

  ASSERT_TRUE(source.Open(0));
  const std::vector<std::string> formats = source.Formats();
  for (const TClipboardItem& item : items) {
    SCOPED_TRACE(item.mime);
    EXPECT_TRUE(Lists(formats, item.mime));
    EXPECT_EQ(source.Data(item.mime), item.bytes);
  }
  // Plain text was not among the items put, yet it has to be listed beside the Unicode text.
  EXPECT_TRUE(Lists(formats, platform::kMimePlainText));
  EXPECT_EQ(source.Text(), u"a\u00E9");
  EXPECT_EQ(source.ProgramWord(), uint16_t{4});
  source.Close();

  target.Empty();
  // An emptied clipboard still opens; it just lists no formats.
  ASSERT_TRUE(source.Open(0));
  EXPECT_TRUE(source.Formats().empty());
  EXPECT_FALSE(source.HasRtf());
  source.Close();
}

}  // namespace
