#pragma once
// The program's wiring with a folder of the test's own for the files it opens, saves and
// inserts, and the recent lists emptied before and after the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileList.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "platform/UserPrompt.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// The text of the document's first paragraph without its mark.
inline std::u16string FirstParagraphText(TDoc& doc) {
  TTextRange text;
  SetRangeInPar(text, 0, 0, doc.Par(0).CharCount() - 1);
  return GetFragmentText(doc, text, 0);
}

class TFileListsFixture : public TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    folder = TempDir() / "program-files" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ClearRecentLists();
  }
  void TearDown() override {
    ClearRecentLists();
    TProgramFixture::TearDown();
    std::filesystem::remove_all(folder);
  }

  static void ClearRecentLists() {
    for (TFileList* list : {&OptionsHolder().RecentDocs, &OptionsHolder().InsertDocs, &OptionsHolder().InsertPics})
      list->SetEntries({});
  }

  // A one-paragraph RTF document in the test's folder.
  std::filesystem::path Document(const std::string& name, const std::string& text = "text") const {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard " << text << "\\par}";
    return path;
  }

  platform::TScriptedPrompts prompts;
  std::filesystem::path folder;
};

}  // namespace testsupport
