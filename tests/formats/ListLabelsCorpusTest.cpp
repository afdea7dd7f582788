// Lists of documents other programs wrote keep their labels once loaded: the text the plain-text
// writer makes of them starts its list items with the numbers LibreOffice shows for the same
// files (bullets written as "* ").

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/PlainTextFile.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The labels of the main text's list items, each with the start of its paragraph.
std::vector<std::string> ListLabels(const TDoc& doc) {
  std::vector<std::string> labels;
  for (int32_t p = 0; p < doc.StoryParCount(TStory::Main); ++p) {
    const TPar* label = doc.Par(p).ListLabel();
    if (label == nullptr || label->CharCount() == 0) continue;
    std::u16string text;
    label->BuildText(text);
    std::u16string start;
    doc.Par(p).BuildText(start);
    labels.push_back(platform::Utf16ToUtf8(text + u" " + start.substr(0, 12)));
  }
  return labels;
}

}  // namespace

TEST(ListLabelsCorpus, LoadedListsShowTheLabelsLibreOfficeShows) {
  const struct {
    const char* file;
    std::vector<std::string> lines;  // list items as they begin
  } cases[] = {
      {"rtf/rtfpipe/List.rtf", {"* Bullet", "* Bullet 2", "1. List 1", "2. List 2"}},
      {"rtf/rtfpipe/ListWord.rtf", {"* Bullet", "* Bullet 2", "1. List 1", "2. List 2"}},
      {"rtf/rtfpipe/rtf2xml__simple_number.rtf", {"1. Numbered text."}},
      {"rtf/rtfpipe/rtf2xml__bullet_list.rtf", {"* First item", "* Second item", "* Third item"}},
      {"rtf/rtfpipe/rtf2xml__old3_from_web.rtf", {"1 FS did the literature search", "* number of adult females",
                                                  "* possibility of one litter", "1 time from start of mandible",
                                                  "2 time from maximum mandible", "14 time from start of mandible"}},
      {"docx/ComplexNumberedLists.docx", {"1. Entry #1", "2. Entry #2, with children", "a. 2-a", "b. 2-b", "c. 2-c",
                                          "3. Entry #3", "4. Entry #4", "1. Restarted to 1 from 5"}},
      {"odt/testList.odt", {"* bullet item1", "* bullet item2", "1. number item1", "2. number item2"}},
      {"doc/lists-margins.doc", {"1. Left 0in.", "2. Left 0in.", "3. Left 0in.", "4. Left -0.7in"}},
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

// Paragraphs numbered one by one in the old way keep their list: six bullets and fifteen numbers.
TEST(ListLabelsCorpus, OldStyleNumberedParagraphsStayInTheirLists) {
  const fs::path path = testsupport::CorpusDir() / "rtf/rtfpipe/rtf2xml__old3_from_web.rtf";
  if (!fs::exists(path)) GTEST_SKIP() << "the shared corpus is not beside the project: " << path;
  const testsupport::TInstalledLoader loader;
  bool loaded = false;
  auto doc = testsupport::LoadDetected(path, &loaded);
  ASSERT_TRUE(loaded);
  int listed = 0;
  for (int32_t p = 0; p < doc->StoryParCount(TStory::Main); ++p) {
    const TPar* label = doc->Par(p).ListLabel();
    if (label != nullptr && label->CharCount() > 0) ++listed;
  }
  EXPECT_EQ(listed, 21);
}

// Our Word and DOCX files keep every label, the levels of multi-level lists too: read back by our
// readers they show what the source shows (LibreOffice shows the last items of the two RTF files
// at the first level, for the source as for our RTF, while Word wrote "1.4." and "b." there).
TEST(ListLabelsCorpus, SavedWordAndDocxFilesKeepTheLabels) {
  const char* files[] = {"rtf/rtfpipe/rtf2xml__complex_list_diff_styles.rtf", "rtf/rtfpipe/rtf2xml__outline_list.rtf",
                         "docx/ComplexNumberedLists.docx", "doc/lists-margins.doc"};
  if (!fs::is_directory(testsupport::CorpusDir())) GTEST_SKIP() << "the shared corpus is not beside the project";
  const testsupport::TInstalledLoader loader;
  InstallDocumentWriter();
  platform::TScriptedPrompts prompts;
  for (const char* file : files) {
    bool loaded = false;
    auto source = testsupport::LoadDetected(testsupport::CorpusDir() / file, &loaded);
    ASSERT_TRUE(loaded) << file;
    const std::vector<std::string> labels = ListLabels(*source);
    ASSERT_FALSE(labels.empty()) << file;
    for (const TDocFormat format : {TDocFormat::WordBinary, TDocFormat::Docx}) {
      const fs::path saved = testsupport::TempDir() / (format == TDocFormat::Docx ? "list-labels.docx" : "list-labels.doc");
      TDocSavingOptions options;
      options.fileName = saved;
      options.format = format;
      options.flags = sfCopy;
      ASSERT_TRUE(WriteDocument(*source, options).Ok()) << file;
      auto back = testsupport::LoadDetected(saved, &loaded);
      ASSERT_TRUE(loaded) << saved;
      EXPECT_EQ(ListLabels(*back), labels) << file << " as " << saved.extension();
    }
  }
}
