// The user's templates give the styles a document lacks and the look of imported plain text: the
// footer style a new footer takes, and the font of an opened text file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FormatProps.h"
#include "base/Folders.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/ops/HeaderFooterMode.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each test writes a template into the user's templates folder, opens a small document through the
// dispatcher and reads back the formatting that resulted. The templates use font sizes of their
// own, 34 and 30, so a matching size shows that the template was the source. The template has to
// be on disk before the step that draws on it.
constexpr int kHeaderStyleId = 31;
constexpr int kFooterStyleId = 32;

class FormatTemplate : public testsupport::TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    folder = testsupport::TempDir() / "format-template";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directories(GetTemplatesFolder());
  }
  void TearDown() override {
    TProgramFixture::TearDown();
    // The templates lie outside the test's own folder, so they are removed by name; one left
    // behind could change the look of documents in later tests.
    for (const char* name : {"Normal.rtf", "Plain.rtf"}) fs::remove(GetTemplatesFolder() / name);
    fs::remove_all(folder);
  }

  // Binary mode writes the text byte for byte, with no translation of line ends.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  fs::path folder;
};

TEST_F(FormatTemplate, ANewFooterTakesTheFooterStyleOfTheUsersTemplate) {
  Write(GetTemplatesFolder() / "Normal.rtf",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0\\fs20 Normal;}{\\s1\\fs34 footer;}}"
        "\\pard\\plain\\s0 \\par}");
  const fs::path path = folder / "letter.rtf";
  Write(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Dear reader\\par}");
  ASSERT_TRUE(dispatcher->OpenPath(path));
  TDoc& doc = *::ActiveDocument();
  TStyleList& styles = doc.Styles();
  // With the built-in styles gone, the footer style has to come from elsewhere. The index is
  // looked up anew for each id, as a deletion may move the styles after it, and a negative index
  // means there is nothing to delete.
  for (const int id : {kHeaderStyleId, kFooterStyleId})
    if (styles.IndexOfBuiltIn(id) >= 0) styles.DeleteStyle(styles.IndexOfBuiltIn(id));

  ToggleHeaderFooterEditing(doc, nullptr, 0);
  const int32_t footer = styles.IndexOfBuiltIn(kFooterStyleId);
  ASSERT_GE(footer, 0);
  TCharProps look;
  ResolveStyleFormats(styles[footer], &look, nullptr);
  // RTF gives \fs in half points, so 34 is 17 pt, and the property holds the same number.
  EXPECT_EQ(look[cpSize], 34) << "from the user's template";
}

TEST_F(FormatTemplate, AnOpenedTextFileTakesTheFontOfThePlainTextTemplate) {
  Write(GetTemplatesFolder() / "Plain.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\pard\\plain\\f0\\fs30 \\par}");
  const fs::path path = folder / "notes.txt";
  Write(path, "First line\nSecond line\n");
  ASSERT_TRUE(dispatcher->OpenPath(path));
  TDoc& doc = *::ActiveDocument();
  // The loop below reads paragraphs 0 and 1, so the test stops here if the lines did not become
  // separate paragraphs.
  ASSERT_GE(doc.ParCount(), 2);
  for (const int32_t par : {0, 1}) {
    TCharProps props;
    ParCharAttrsAt(doc, par, 0, props);
    EXPECT_EQ(props[cpSize], 30) << "paragraph " << par;
  }
}

}  // namespace
