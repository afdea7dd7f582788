/*
 * Builds the text of a file failure by plain replacement of the first "%s", so percent signs in
 * the path are left as they are.
 */
#include "base/FileMessage.h"

#include <cstring>
#include <string_view>

std::string FormatFileMessage(const char* message, const std::filesystem::path& path) {
  const std::string_view text(message);
  const size_t at = text.find("%s");
  if (at == std::string_view::npos) return std::string(text);
  std::string result(text.substr(0, at));
  result += path.string();
  result += text.substr(at + 2);
  return result;
}

std::string FormatFileMessage(const char* message, const std::filesystem::path& path, int osError) {
  std::string result = FormatFileMessage(message, path);
  // An error number of 0 means no known reason, and the message then stays one line.
  if (osError != 0) result += std::string("\r") + std::strerror(osError) + ".";
  return result;
}
