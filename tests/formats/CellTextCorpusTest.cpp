// Documents of other programs whose cells our readers once glued together, dropped or refused:
// the text the plain-text writer makes of them has the lines LibreOffice shows for the same files.
// Nested tables' cells are paragraphs of the outer cell, as the model holds one table level.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "platform/UserPrompt.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/PlainTextFile.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

TEST(CellTextCorpus, CellsKeepTheirTextApart) {
  const struct {
    const char* file;
    std::vector<std::string> lines;  // as they begin, in order
  } cases[] = {
      // Nested tables: Word's form, and the nested cells' text inside their row definition.
      {"rtf/rtfpipe/nested_table_report.rtf", {"Comment Date", "Comment By", "Approval Workflow Comments", "07/13/2018", "John Doe"}},
      {"rtf/rtfpipe/Issue34.rtf", {" Б.І. Гулько", " М.Є.Червинська", " В.А.Черненко"}},
      // Property pages out of step with the text: the cell marks still end the cells' paragraphs.
      {"doc/Bug48075.doc", {"Параметры", "Условия программы страхования", "Кредит наличными", "Кредит наличными с поручительством"}},
      // East Asian Word 95, two bytes per character.
      {"doc/Bug51944.doc", {"xxxx x, 55/x. xxxxxxxxx xxxxx59-55 xxxxx block5",
                            "Many thanks for xxxxxx’x block2xxxx to xxxxxxx a xxxxxxx with you in your office this morning."}},
  };
  if (!fs::is_directory(testsupport::CorpusDir())) GTEST_SKIP() << "the shared corpus is not beside the project";
  const testsupport::TInstalledLoader loader;
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  for (const auto& c : cases) {
    const fs::path path = testsupport::CorpusDir() / c.file;
    if (!fs::exists(path)) {
      ADD_FAILURE() << path << " is missing from the shared corpus";
      continue;
    }
    bool loaded = false;
    auto doc = testsupport::LoadDetected(path, &loaded);
    ASSERT_TRUE(loaded) << c.file;
    EXPECT_EQ(testsupport::LinesStartingAs(testsupport::PlainTextLines(*doc), c.lines), c.lines) << c.file;
  }
}
