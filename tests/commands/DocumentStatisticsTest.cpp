// The word count box of one document: what it counts, its caption, its file lines and dates.

#include "commands/DocumentStatistics.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ShellServices.h"
#include "commands/FileCommands.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/TextDocument.h"

namespace {

// Keeps the ids of fired events in order, so a test can check both which event came and that it
// came once.
class TRecordedEvents : public TNullShellServices {
 public:
  void FireEvent(int eventId) override { events.push_back(eventId); }
  std::vector<int> events;
};

// One new, unsaved document of two paragraphs in Draft view, made the active one. The prompts are
// scripted, so a box is answered from the queue and kept for inspection.
class DocumentStatisticsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallFileCommands();
    SetShellServices(&shell);
    hooks.active = &doc();
    doc().saveState.isNew = true;
    doc().View().SetViewMode(TViewMode::Draft);
  }
  void TearDown() override {
    // The shell is a member of the fixture, so the global pointer to it is cleared before the
    // fixture goes.
    SetShellServices(nullptr);
    SetCommandRange(TCommandRangeKind::File, &Range(TCommandRangeKind::File));
    CommandTest::TearDown();
  }
  TDoc& doc() { return t.doc(); }
  bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  TTextDoc t{std::vector<TParDescription>{{Text(u"Hello, world.").Mark()}, {Text(u"Second one.").Mark()}}};
  TRecordedEvents shell;
  platform::TScriptedPrompts prompts;
};

TEST_F(DocumentStatisticsTest, TheCommandCountsTheWholeNewDocumentInAPlainBox) {
  doc().properties.author = u"Ann";
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandWordCount));
  // Queued before the command runs, because the box is answered while the command is still
  // executing.
  prompts.PushChoice("OK");
  ExecuteCommand(kCommandWordCount);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  const platform::TPrompt& shown = prompts.Asked()[0];
  EXPECT_EQ(shown.caption, "Document Statistics");
  EXPECT_EQ(shown.choices, (std::vector<std::string>{"OK"}));
  // Comparing rfind(text, 0) with 0 is a test for "starts with". The numbers come from "Hello,
  // world." with 13 characters and "Second one." with 11: 24 with spaces, 22 without the one space
  // in each, and four words.
  EXPECT_EQ(shown.text.rfind("Words: 4\nSentences: 2\nChar. (without spaces): 22\nChar. (with spaces): 24\n"
                             "Paragraphs: 2\n",
                             0),
            0u)
      << shown.text;
  EXPECT_TRUE(Has(shown.text, "\n\n\nFile size: (unsaved document)\nFormat: Rich Text Format")) << shown.text;
  // The author is set above, yet a document that was not saved has nobody to name here.
  EXPECT_FALSE(Has(shown.text, "Last saved by")) << shown.text;
  EXPECT_FALSE(Has(shown.text, "Pages: ")) << shown.text;
  EXPECT_EQ(shell.events, (std::vector<int>{kEventWordCount}));
}

TEST_F(DocumentStatisticsTest, TheBoxFollowsViewFormatSelectionAndSavedState) {
  doc().View().SetViewMode(TViewMode::PrintLayout);
  // The page count comes first in PrintLayout, while the Draft view of the test before has no such
  // line.
  EXPECT_EQ(DocumentStatisticsBox(doc()).text.rfind("Pages: ", 0), 0u);

  doc().fileFormat = TDocFormat::PlainText;
  doc().textEncoding = 1;
  // Set while the document is still new, so the line stays out of the box until isNew is cleared
  // below. The text read straight from DocumentStatisticsBox breaks lines with \r; the prompt
  // above showed \n.
  doc().properties.autoProps.revisionNumber = 3;
  EXPECT_TRUE(Has(DocumentStatisticsBox(doc()).text, "\rFormat: Plain Text / UTF-8 (with BOM)"));
  EXPECT_FALSE(Has(DocumentStatisticsBox(doc()).text, "Revision number"));
  doc().fileFormat = TDocFormat::Docx;
  EXPECT_TRUE(Has(DocumentStatisticsBox(doc()).text, "\rFormat: MS Word DOCX"));

  // A saved document names who saved it last, and its revision.
  doc().saveState.isNew = false;
  doc().properties.author = u"Ann";
  const std::string saved = DocumentStatisticsBox(doc()).text;
  EXPECT_TRUE(Has(saved, "\rFormat: MS Word DOCX\r\rCreated: ")) << testing::PrintToString(saved);
  EXPECT_TRUE(Has(saved, "\rLast saved by: Ann\rRevision number: 3")) << testing::PrintToString(saved);
  // Until this flag is set the box falls back to the author, Ann; with it the stored name, Bob, is
  // used.
  doc().properties.autoProps.lastSavedBySet = 1;
  doc().properties.autoProps.lastSavedBy = u"Bob";
  EXPECT_TRUE(Has(DocumentStatisticsBox(doc()).text, "Last saved by: Bob"));

  // Two ranges in the first paragraph count it once and say how many fragments there are.
  doc().View().SetViewMode(TViewMode::Draft);
  // The ranges cover "Hello" (0 to 5) and "world" (7 to 12), so two fragments hold two words but
  // lie in one paragraph.
  doc().Selection().SetCount(2);
  SetTextRange(doc().Selection().GetRange(0), 0, 0, 0, 5);
  SetTextRange(doc().Selection().GetRange(1), 0, 7, 0, 12);
  const TStatisticsBox selection = DocumentStatisticsBox(doc());
  EXPECT_EQ(selection.caption, "Selection Statistics");
  EXPECT_EQ(selection.text.rfind("Selected fragments: 2\rWords: 2\r", 0), 0u) << selection.text;
  EXPECT_TRUE(Has(selection.text, "\rParagraphs: 1\r")) << selection.text;
}

}  // namespace
