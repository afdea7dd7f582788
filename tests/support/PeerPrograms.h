#pragma once
// What the tests that run other programs on files share: reading what they wrote, its lines,
// and running a command line of test-made paths.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The non-empty lines of a text, without a byte-order mark and line-end characters.
inline std::vector<std::string> NonEmptyLines(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// A path quoted for the shell (test-made paths hold no quote).
inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Runs the command line; true when it exited with 0.
inline bool RunQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace testsupport
