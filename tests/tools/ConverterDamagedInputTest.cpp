// The converter tool, with nobody to ask, on damaged packages: a file that fails its format's
// check and is no other format, and a file of which only a part can be read, end with the
// reason on standard error, a non-zero exit and no output; nothing is converted as raw bytes or
// as a silent part.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipPackage.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quoted;

struct TRun {
  int status = 0;
  std::string err;
};

TRun Convert(const fs::path& in, const fs::path& out) {
  const fs::path err = testsupport::TempDir() / "converter-damaged.err";
  const std::string command =
      std::string("'") + CORVANTA_CONVERTER + "' " + Quoted(in) + " " + Quoted(out) + " >/dev/null 2> " + Quoted(err);
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::ReadText(err)};
}

TEST(ConverterDamagedInput, RefusesWhatItCannotReadWholeAndWritesNothing) {
  docxtest::TDocxPackage cut;
  cut.body = "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two text</w:t></w:r></w:p>";
  testsupport::TPackageEntries cutEntries = cut.Entries();
  cutEntries[1].second = cutEntries[1].second.substr(0, cutEntries[1].second.find("two t") + 5);
  const struct {
    fs::path in;
    std::string message;
  } cases[] = {
      {testsupport::WriteZipPackage(testsupport::TempDir() / "converter-no-main.docx", {{u"docProps/app.xml", "<Properties/>"}}),
       "Error opening document"},
      {testsupport::WriteZipPackage(testsupport::TempDir() / "converter-cut.docx", cutEntries),
       "The document is damaged: only part of it could be read."},
  };
  for (const auto& c : cases) {
    const fs::path out = testsupport::TempDir() / "converter-damaged.txt";
    fs::remove(out);
    const TRun run = Convert(c.in, out);
    EXPECT_EQ(run.status, 1) << c.in;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.in << ": " << run.err;
    EXPECT_FALSE(fs::exists(out)) << c.in;
  }
}

}  // namespace
