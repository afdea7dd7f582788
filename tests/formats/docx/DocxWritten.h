#pragma once
// A document saved as DOCX by the program's writer and unpacked again: every part's XML by its
// entry name, for tests that look at what was written, and a check that each part is well formed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "base/Zip.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace docxtest {

struct TWrittenDocx {
  std::filesystem::path file;
  std::map<std::string, std::string> parts;  // entry name -> bytes

  const std::string& Part(const std::string& name) const {
    static const std::string kNone;
    const auto it = parts.find(name);
    return it == parts.end() ? kNone : it->second;
  }
  bool Has(const std::string& name) const { return parts.contains(name); }
};

// Saves the document (or the range) as a copy in DOCX and unpacks every entry.
inline TWrittenDocx WriteDocx(TDoc& doc, std::optional<TTextRange> range = std::nullopt, const std::string& name = "written.docx") {
  TWrittenDocx written;
  written.file = testsupport::TempDir() / name;
  TDocSavingOptions options;
  options.fileName = written.file;
  options.format = TDocFormat::Docx;
  options.flags = sfCopy;
  options.range = range;
  const TDocFileResult result = WriteDocument(doc, options);
  EXPECT_TRUE(result.Ok());
  if (!result.Ok()) return written;
  const int fd = ::open(written.file.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  const std::filesystem::path folder = testsupport::TempDir() / (name + ".parts");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    TUnpackedZip zip(fd, u"");
    for (const std::u16string& entry : zip.Names()) {
      const std::filesystem::path target = folder / ("entry" + std::to_string(written.parts.size()));
      EXPECT_EQ(zip.ExtractEntry(entry, target), TZipExtractResult::Extracted);
      written.parts[std::string(entry.begin(), entry.end())] = testsupport::ReadText(target);
    }
  }
  ::close(fd);
  return written;
}

// Runs xmllint over every XML part; false with the failing part's name when one is malformed.
inline ::testing::AssertionResult AllPartsWellFormed(const TWrittenDocx& written) {
  const std::filesystem::path path = testsupport::TempDir() / "lint-part.xml";
  for (const auto& [name, bytes] : written.parts) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    if (!testsupport::RunQuietly("xmllint --noout " + testsupport::Quoted(path)))
      return ::testing::AssertionFailure() << name << " is not well formed:\n" << bytes;
  }
  return ::testing::AssertionSuccess();
}

inline bool HaveXmllint() { return testsupport::RunQuietly("command -v xmllint"); }

// Occurrences of the text.
inline int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

}  // namespace docxtest
