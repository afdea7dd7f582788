#pragma once
// A thesaurus file made from Debian's mythes-en-us (a test peer): its encoding line "UTF-8" is
// replaced by the byte-order mark the program's files begin with.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

inline const std::filesystem::path kMythesEnUs = "/usr/share/mythes/th_en_US_v2.dat";

// The file's bytes; empty when the package is not installed.
inline std::string MythesThesaurusBytes() {
  std::ifstream in(kMythesEnUs, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t lineEnd = text.find('\n');
  if (lineEnd == std::string::npos) return {};
  return "\xEF\xBB\xBF" + text.substr(lineEnd + 1);
}

}  // namespace testsupport
