#pragma once
// Documents opened from files as the program opens them (through format detection), and
// documents as the plain-text writer puts them into a file: UTF-8, lines ended by LF.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/LoadState.h"
#include "formats/WriterFrame.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// The file loaded through the loader that is installed, its format detected; loaded tells
// whether it loaded. Read-only, as other test processes read the same shared files at the
// same time.
inline std::unique_ptr<TDoc> LoadDetected(const std::filesystem::path& path, bool* loaded = nullptr) {
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Detect;
  const uint16_t openModeBefore = std::exchange(OpenModeFlags, static_cast<uint16_t>(OpenModeFlags | kOpenReadOnly));
  const bool ok = doc->Load(options);
  OpenModeFlags = openModeBefore;
  if (loaded != nullptr) *loaded = ok;
  return doc;
}

// The whole document as the plain-text writer saves it.
inline std::string PlainTextFileOf(TDoc& doc) {
  const std::filesystem::path path = TempDir() / "plain-text-file.txt";
  TDocSavingOptions options;
  options.fileName = path;
  options.flags = sfCopy;
  options.format = TDocFormat::PlainText;
  options.encoding = TTextEncoding::Utf8;
  options.lineEnds = TLineEnds::Lf;
  if (!WriteDocument(doc, options).Ok()) return "(not written)";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of the document as the plain-text writer puts it into a file.
inline std::vector<std::string> PlainTextLines(TDoc& doc) {
  std::istringstream text(PlainTextFileOf(doc));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// The lines that begin as the expected ones do, each cut to the expected line's length, in order.
inline std::vector<std::string> LinesStartingAs(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  std::vector<std::string> found;
  size_t next = 0;
  for (const std::string& line : lines) {
    if (next == expected.size()) break;
    if (line.starts_with(expected[next])) found.push_back(line.substr(0, expected[next++].size()));
  }
  return found;
}

}  // namespace testsupport
