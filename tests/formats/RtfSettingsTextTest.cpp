// Documents kept in settings: written as RTF on one line and read back whole.

#include "document/model/RtfSettingsText.h"

#include <gtest/gtest.h>

#include <string>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/WriterFrame.h"
#include "tests/support/InstalledLoader.h"

namespace {

std::u16string MainText(TDoc& doc) {
  std::u16string text;
  for (int32_t par = 0; par < doc.StoryParCount(TStory::Main); ++par) {
    std::u16string shown;
    doc.Par(par).BuildText(shown);
    text += shown;
  }
  return text;
}

}  // namespace

TEST(RtfSettingsText, ParagraphMarksSurviveOnOneLine) {
  testsupport::TInstalledLoader loader;
  InstallDocumentWriter();
  const std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  // Braces and backslashes in the text would change meaning if a backslash met what follows it.
  ASSERT_TRUE(LoadRtfFromMemory(*doc, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard one\\par two \\{3\\}\\\\\\par four\\par}"));
  // The last \par ends the last paragraph.
  ASSERT_EQ(doc->StoryParCount(TStory::Main), 3);
  const std::string text = WriteRtfSettingsText(*doc);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  const std::unique_ptr<TDoc> again = CreateWindowlessDocument();
  ASSERT_TRUE(LoadRtfFromMemory(*again, text)) << text;
  EXPECT_EQ(MainText(*again), MainText(*doc));
}
