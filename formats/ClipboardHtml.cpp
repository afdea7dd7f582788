/*
 * Takes the source address out of the text of an HTML clipboard block by looking for the first
 * "SourceURL:" key.
 */
#include "formats/ClipboardHtml.h"

namespace {

bool IsUrlCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

}  // namespace

std::string ReadSourceUrl(std::string_view clipboardHtml) {
  constexpr std::string_view kKey = "SourceURL:";
  const size_t at = clipboardHtml.find(kKey);
  if (at == std::string_view::npos) return {};
  // Blanks are accepted inside the value and trimmed at both ends afterwards; a line break is not
  // accepted, so the value stays on its line.
  size_t end = at + kKey.size();
  while (end < clipboardHtml.size() && (clipboardHtml[end] == ' ' || IsUrlCharacter(clipboardHtml[end]))) ++end;
  std::string_view value = clipboardHtml.substr(at + kKey.size(), end - at - kKey.size());
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return std::string(value);
}
