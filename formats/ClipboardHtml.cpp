#include "formats/ClipboardHtml.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::string_view kHeaderFormat =
    "Version:0.9\r\nStartHTML:%.10d\r\nEndHTML:%.10d\r\nStartFragment:%.10d\r\nEndFragment:%.10d\r\n";
constexpr std::string_view kStartMarker = "<!--StartFragment-->\r\n";
constexpr std::string_view kEndMarker = "<!--EndFragment-->\r\n";
// Each of the four numbers is ten digits where the format has five characters.
constexpr size_t kHeaderLength = kHeaderFormat.size() + 4 * 5;

bool IsUrlCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> WrapClipboardHtml(std::string_view page) {
  const size_t start = page.find(kStartMarker);
  const size_t end = page.find(kEndMarker);
  if (start == std::string_view::npos || end == std::string_view::npos || end < start + kStartMarker.size() + 2)
    return std::nullopt;
  const auto offset = [](size_t n) { return static_cast<int>(kHeaderLength + n); };
  std::array<char, kHeaderLength + 1> header{};
  // The offsets are those of the page with the header in front.
  std::snprintf(header.data(), header.size(), kHeaderFormat.data(), offset(0), offset(page.size()),
                offset(start + kStartMarker.size()), offset(end - 2));
  return std::string(header.data()) + std::string(page);
}

std::string ReadSourceUrl(std::string_view clipboardHtml) {
  constexpr std::string_view kKey = "SourceURL:";
  const size_t at = clipboardHtml.find(kKey);
  if (at == std::string_view::npos) return {};
  size_t end = at + kKey.size();
  while (end < clipboardHtml.size() && (clipboardHtml[end] == ' ' || IsUrlCharacter(clipboardHtml[end]))) ++end;
  std::string_view value = clipboardHtml.substr(at + kKey.size(), end - at - kKey.size());
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return std::string(value);
}
