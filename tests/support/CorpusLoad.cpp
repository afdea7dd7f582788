/*
 * Turns a folder of sample documents into parameterised tests that load each file. The sorted file
 * list supplies the parameters, the name functions label them, and the fixture checks that a load
 * either succeeds or tells the user why not.
 */
#include "tests/support/CorpusLoad.h"

#include <algorithm>
#include <cctype>

#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"

namespace testsupport {
namespace {

// GoogleTest accepts letters, digits and underscores in these names. The index keeps them unique:
// "a-b" at 3 and "a b" at 4 become a_b_3 and a_b_4.
std::string TestName(std::string name, size_t index) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_" + std::to_string(index);
}

}  // namespace

// The extension includes its dot and is compared case-sensitively.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder, std::string_view extension) {
  return FilesBelow(folder, [extension](const std::filesystem::path& path) { return path.extension() == extension; });
}

std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder,
                                              const std::function<bool(const std::filesystem::path&)>& wanted) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A missing folder gives an empty list instead of an exception.
  if (!std::filesystem::is_directory(folder, error)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file() && wanted(entry.path())) files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the indexes in the test names stable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string CorpusTestName(const testing::TestParamInfo<std::filesystem::path>& info) {
  return TestName(info.param.stem().string(), info.index);
}

// For letter.rtf at index 2 this gives letter_rtf_2, where CorpusTestName gives letter_2.
std::string CorpusTestNameWithExtension(const testing::TestParamInfo<std::filesystem::path>& info) {
  return TestName(info.param.filename().string(), info.index);
}

void TCorpusLoadTest::SetUp() {
  // Read-only, as other test processes read the same shared files at the same time.
  OpenModeFlags = kOpenReadOnly;
}

void TCorpusLoadTest::TearDown() { OpenModeFlags = 0; }

void TCorpusLoadTest::ExpectLoadsOrSaysWhy(TDocFormat format) {
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = GetParam();
  options.format = format;
  if (doc->Load(options)) {
    EXPECT_GE(doc->ParCount(), 1);
    if (!prompts.Asked().empty()) {
      // A damaged file read in part says so, and only that, and opens read-only.
      EXPECT_EQ(prompts.Asked().size(), 1u);
      EXPECT_EQ(prompts.Asked()[0].text, kMsgDamagedDocument);
      EXPECT_TRUE(doc->Flags().Test(TDocFlag::OpenedReadOnly));
    }
  } else {
    ASSERT_FALSE(prompts.Asked().empty()) << "a refused file is named to the user";
  }
  // Holds after a refused load too.
  EXPECT_FALSE(doc->Flags().Test(TDocFlag::Loading));
}

}  // namespace testsupport
