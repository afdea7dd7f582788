/*
 * Puts a clipboard header in front of a bare HTML page so that readers find the page and its
 * fragment by byte offsets. The page is first brought to UTF-8 without a byte order mark, because
 * the offsets count the final bytes, header included. The address from the dragged link, if there
 * is one, becomes a last header line.
 */
#include "platform/ClipboardHtmlHeader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Utf.h"

namespace platform {

namespace {

// Bytes from the start searched for a header, so that "StartHTML:" deep in a page's own text is
// not taken for one.
constexpr size_t kHeaderSearch = 512;

// Joins little-endian byte pairs from start on; an odd last byte is dropped.
std::u16string Utf16Of(const std::vector<uint8_t>& bytes, size_t start) {
  std::u16string text;
  for (size_t i = start; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  return text;
}

// Without a byte order mark, a first character below 256 gives it away: "<" is 3C 00 in UTF-16.
bool LooksLikeUtf16(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return true;
  return bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0;
}

// The address line of "text/x-moz-url", kept to the characters an address holds.
std::string AddressOf(const std::vector<uint8_t>& mozUrl) {
  std::u16string text = Utf16Of(mozUrl, 0);
  // Without a line feed, find gives npos and min turns that into the whole text. A carriage return
  // at the line's end falls to the filter below.
  text = text.substr(0, std::min(text.find(u'\n'), text.size()));
  std::string address;
  for (char16_t c : text)
    if (c > u' ' && c < 127) address += static_cast<char>(c);
  return address;
}

}  // namespace

std::vector<uint8_t> WithHtmlClipboardHeader(const std::vector<uint8_t>& html, const std::vector<uint8_t>& mozUrl) {
  const std::string_view head(reinterpret_cast<const char*>(html.data()), std::min(html.size(), kHeaderSearch));
  // Empty input stays empty, so a format that is not offered does not turn into a header without a
  // page.
  if (html.empty() || head.find("StartHTML:") != std::string_view::npos) return html;
  std::string page;
  if (LooksLikeUtf16(html)) {
    const size_t start = html[0] == 0xFF && html[1] == 0xFE ? 2 : 0;
    page = Utf16ToUtf8(Utf16Of(html, start));
  } else {
    page.assign(html.begin(), html.end());
  }
  if (page.starts_with("\xEF\xBB\xBF")) page.erase(0, 3);
  const std::string address = AddressOf(mozUrl);
  const std::string sourceLine = address.empty() ? std::string() : "SourceURL:" + address + "\r\n";
  constexpr std::string_view kFormat = "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
  // Each "%010zu" (six characters) becomes ten digits.
  const size_t headerSize = kFormat.size() - 4 * 6 + 4 * 10 + sourceLine.size();
  size_t fragmentStart = 0;
  size_t fragmentEnd = page.size();
  constexpr std::string_view kStart = "<!--StartFragment-->";
  if (const size_t at = page.find(kStart); at != std::string::npos) fragmentStart = at + kStart.size();
  // An end marker that stands before the fragment's start is ignored, and the fragment then runs
  // to the page's end.
  if (const size_t at = page.find("<!--EndFragment-->"); at != std::string::npos && at >= fragmentStart) fragmentEnd = at;
  char header[160];
  std::snprintf(header, sizeof header, kFormat.data(), headerSize, headerSize + page.size(), headerSize + fragmentStart,
                headerSize + fragmentEnd);
  // The address is joined here rather than formatted, so its length is not bound by the buffer and
  // a percent sign in it stays plain text.
  const std::string whole = header + sourceLine + page;
  return {whole.begin(), whole.end()};
}

}  // namespace platform
