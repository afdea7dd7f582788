#pragma once
// DOCX packages our writer made, opened for tests: every entry's bytes and zip method, the
// document saved as DOCX into memory or to a file, and the well-formedness check of a part.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Memory.h"
#include "base/Zip.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include <fstream>
#include "tests/formats/docx/DocxLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace docxtest {

// The document or its range saved as DOCX into memory.
inline std::vector<uint8_t> SaveDocx(TDoc& doc, uint32_t flags = 0, std::optional<TTextRange> range = std::nullopt) {
  TMemory target;
  TDocSavingOptions options;
  options.format = TDocFormat::Docx;
  options.target = &target;
  options.flags = flags;
  options.range = range;
  EXPECT_TRUE(WriteDocument(doc, options).Ok());
  return std::vector<uint8_t>(target.Data(), target.Data() + target.Length());
}

class TDocxWritten {
 public:
  explicit TDocxWritten(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {
    ReadDirectory();
    TUnpackedZip zip(m_bytes.data(), m_bytes.size(), u"");
    const std::filesystem::path folder = testsupport::TempDir() / "docx-written";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const auto& [name, method] : m_methods) {
      const std::filesystem::path file = folder / ("entry" + std::to_string(n++));
      EXPECT_EQ(zip.ExtractEntry(std::u16string(name.begin(), name.end()), file), TZipExtractResult::Extracted) << name;
      m_parts[name] = testsupport::ReadText(file);
      m_files[name] = file;
    }
  }

  bool Has(const std::string& name) const { return m_parts.contains(name); }
  const std::string& Part(const std::string& name) const {
    static const std::string kNone;
    const auto it = m_parts.find(name);
    return it == m_parts.end() ? kNone : it->second;
  }
  bool Contains(const std::string& name, const std::string& text) const {
    return Part(name).find(text) != std::string::npos;
  }
  // The zip method of the entry (0 stored, 8 deflated); -1 when missing.
  int Method(const std::string& name) const {
    const auto it = m_methods.find(name);
    return it == m_methods.end() ? -1 : it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, part] : m_parts) names.push_back(name);
    return names;
  }
  const std::filesystem::path& File(const std::string& name) const { return m_files.at(name); }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  uint32_t Word(size_t at, int size) const {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | m_bytes.at(at + static_cast<size_t>(i));
    return value;
  }
  // Names and methods from the central directory.
  void ReadDirectory() {
    ASSERT_GE(m_bytes.size(), 22u);
    size_t end = m_bytes.size() - 22;
    while (end > 0 && Word(end, 4) != 0x06054b50) --end;
    const uint32_t count = Word(end + 10, 2);
    size_t at = Word(end + 16, 4);
    for (uint32_t i = 0; i < count; ++i) {
      ASSERT_EQ(Word(at, 4), 0x02014b50u);
      const uint32_t nameLength = Word(at + 28, 2);
      const std::string name(m_bytes.begin() + static_cast<std::ptrdiff_t>(at + 46),
                             m_bytes.begin() + static_cast<std::ptrdiff_t>(at + 46 + nameLength));
      m_methods[name] = static_cast<int>(Word(at + 10, 2));
      at += 46 + nameLength + Word(at + 30, 2) + Word(at + 32, 2);
    }
  }

  std::vector<uint8_t> m_bytes;
  std::map<std::string, int> m_methods;
  std::map<std::string, std::string> m_parts;
  std::map<std::string, std::filesystem::path> m_files;
};

// True when xmllint finds the file well-formed; none when xmllint is missing.
inline std::optional<bool> XmlLintAccepts(const std::filesystem::path& file) {
  static const bool present = testsupport::RunQuietly("command -v xmllint");
  if (!present) return std::nullopt;
  return testsupport::RunQuietly("xmllint --noout " + testsupport::Quoted(file));
}

// Every XML part of the package is well-formed.
inline void ExpectWellFormed(const TDocxWritten& written) {
  for (const std::string& name : written.Names()) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    if (const std::optional<bool> accepted = XmlLintAccepts(written.File(name))) {
      EXPECT_TRUE(*accepted) << name;
    }
  }
}

// The document loaded back from the bytes as the program loads a file.
inline std::unique_ptr<TDoc> LoadDocxBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  const std::filesystem::path path = testsupport::TempDir() / name;
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Docx;
  const testsupport::TInstalledLoader loader;
  EXPECT_TRUE(doc->Load(options)) << name;
  return doc;
}

}  // namespace docxtest
