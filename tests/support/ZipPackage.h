#pragma once
// Packages (DOCX, ODT) that tests write from XML text, so that each case shows its parts whole.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Zip.h"

namespace testsupport {

// Entry name ("word/document.xml") and its bytes, in archive order.
using TPackageEntries = std::vector<std::pair<std::u16string, std::string>>;

// Writes the entries, deflated ("mimetype" stored, as ODT wants it uncompressed), and returns
// the archive's path.
inline std::filesystem::path WriteZipPackage(const std::filesystem::path& archivePath, const TPackageEntries& entries) {
  TZipFile zip;
  EXPECT_TRUE(zip.Open(archivePath)) << zip.Message();
  for (const auto& [name, bytes] : entries) {
    const TZipMethod method = name == u"mimetype" ? TZipMethod::Stored : TZipMethod::Deflated;
    EXPECT_TRUE(zip.AddBytes(bytes, name, method)) << zip.Message();
  }
  EXPECT_TRUE(zip.Close()) << zip.Message();
  return archivePath;
}

}  // namespace testsupport
