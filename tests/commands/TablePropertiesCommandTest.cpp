// Table Properties through the command manager: the dialog's copies applied as one undo step (none
// without a change, nothing on Cancel), and "Default..." writing the default table that the next
// inserted table takes its rows from, keeping the old file when writing fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "commands/DefaultTableEditing.h"
#include "commands/FileCommandHooks.h"
#include "commands/TableCommands.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/DocumentFiles.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/commands/FakeObjectDialogs.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

namespace fs = std::filesystem;

// Drives the Table Properties command and the saving and restoring of the default table on a
// document with a table of three rows and two columns. A fake dialog edits copies of the row
// formats, and the tests compare the formats before and after to see whether the copies were
// applied, ignored or undone in one step. The derived fixture works with the real default table
// file, so it skips when one exists and otherwise puts back the file services and hooks and
// deletes the file at the end. Scripted answers are taken in the order they were queued, which has
// to match the order of the questions.
class TablePropertiesCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallTableCommands();
    hooks.active = &doc();
    // Each row takes two cell paragraphs and a row-end paragraph, so the table fills paragraphs 0
    // to 8 and "z" is paragraph 9. The caret in paragraph 3 is in "c", the first cell of the
    // second row.
    TTableBuilder(doc()).Grid("a|b;c|d;e|f").Text(u"z");
    doc().caret = TextPosAt(3, 0);
  }
  TDoc& doc() { return *shown.doc; }
  // Returns the formats by value, so a list taken before a command keeps the old values for
  // comparison.
  std::vector<TRowFormat> Formats() {
    std::vector<TRowFormat> formats;
    for (const TTableRow* row : TableRowsOf(doc(), 0)) formats.push_back(row->format);
    return formats;
  }

  TShownDocument shown;
  TFakeObjectDialogs dialogs;
  testsupport::TScopedOptions<TGeneralOptions> options{GeneralOptions()};
};

TEST_F(TablePropertiesCommandTest, TheDialogsCopiesBecomeOneUndoStepOrNothing) {
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandTableProperties));
  const std::vector<TRowFormat> before = Formats();
  doc().History().ClearUndoHistory();

  dialogs.answers = {"cancel"};
  dialogs.editTable = [](std::vector<TRowFormat>& rows) { rows[1].height = -500; };
  ExecuteCommand(kCommandTableProperties);
  EXPECT_EQ(dialogs.shown.back(), "Table Properties: 3") << "a copy of every row";
  EXPECT_EQ(Formats(), before) << "Cancel after a change leaves the table";

  dialogs.answers = {"ok"};
  dialogs.editTable = [](std::vector<TRowFormat>&) {};
  ExecuteCommand(kCommandTableProperties);
  EXPECT_FALSE(doc().History().CanUndo()) << "OK without a change records no step";

  dialogs.answers = {"ok"};
  // Two different rows change here, so the single undo below has to restore both for the formats
  // to match.
  dialogs.editTable = [](std::vector<TRowFormat>& rows) {
    rows[1].height = -500;
    rows[2].cells[1].shading = 0x00FF00;
  };
  ExecuteCommand(kCommandTableProperties);
  EXPECT_EQ(Formats()[1].height, -500);
  EXPECT_EQ(Formats()[2].cells[1].shading, 0x00FF00u);
  ASSERT_TRUE(doc().History().CanUndo());
  doc().History().Undo();
  EXPECT_EQ(Formats(), before) << "one step";

  doc().caret = TextPosAt(9, 0);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandTableProperties)) << "outside tables";
}

class DefaultTableFileTest : public TablePropertiesCommandTest {
 protected:
  void SetUp() override {
    TablePropertiesCommandTest::SetUp();
    // The skip leaves SetUp before previousFiles is set. TearDown still runs and takes the null
    // pointer as the sign to touch neither the file nor the services, which keeps the user's own
    // default table.
    if (fs::exists(DefaultTablePath())) GTEST_SKIP() << "the user folder already holds a default table";
    fs::create_directories(DefaultTablePath().parent_path());
    previousFiles = &DocumentFiles();
    InstallDocumentLoader();
    InstallDocumentWriter();
    previousFileHooks = SetFileCommandHooks(&fileHooks);
  }
  void TearDown() override {
    if (previousFiles) {
      SetDocumentFiles(previousFiles);
      SetFileCommandHooks(previousFileHooks);
      fs::remove(DefaultTablePath());
    }
    TablePropertiesCommandTest::TearDown();
  }
  static std::string FileText() {
    std::ifstream in(DefaultTablePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  class TClosingHooks : public TFileCommandHooks {
   public:
    void CloseDocument(TDoc& doc) override {
      closed.push_back(&doc);
      // Clearing the name means the document no longer refers to the default table's path once it
      // has been closed.
      doc.fileName.clear();
    }
    std::vector<TDoc*> closed;
  } fileHooks;
  TDocumentFiles* previousFiles = nullptr;
  TFileCommandHooks* previousFileHooks = nullptr;
};

TEST_F(DefaultTableFileTest, DefaultMakesTheNextTableTakeItsRowsAndRestoreRemovesIt) {
  std::vector<TRowFormat> formats = Formats();
  for (TRowFormat& row : formats) row.height = -600;
  formats[0].headerRow = 1;
  {
    // The block ends the life of these scripted prompts before the test creates a second set
    // further down.
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("No");
    EXPECT_FALSE(SaveDefaultTable(doc(), TableRowsOf(doc(), 0), formats));
    EXPECT_FALSE(fs::exists(DefaultTablePath())) << "No writes nothing";
    prompts.PushChoice("Yes");
    ASSERT_TRUE(SaveDefaultTable(doc(), TableRowsOf(doc(), 0), formats));
    // The refused attempt asked the same question as entry 0, so the accepted one is entry 1.
    EXPECT_EQ(prompts.Asked()[1].text, "Do you want the current table properties to be used to create new tables?");
  }
  const TDefaultTable saved = LoadDefaultTableFormat(TWithCellFormats::Yes);
  ASSERT_EQ(saved.rows.size(), 3u);
  EXPECT_EQ(saved.rows[1].height, -600);
  EXPECT_EQ(saved.cells[0].size(), 2u) << "one empty paragraph per cell";

  // A new table inserted after the text below takes the default's row formats.
  doc().caret = TextPosAt(9, 1);
  dialogs.answers = {"2 2"};
  ExecuteCommand(kCommandInsertTable);
  // The search begins at paragraph 9, below the original table, and so finds the newly inserted
  // one. The bound on ParCount ends it if no table was added.
  int32_t newTable = 9;
  while (newTable < doc().ParCount() && !IsTablePar(doc(), newTable)) ++newTable;
  const std::vector<TTableRow*> inserted = TableRowsOf(doc(), newTable);
  ASSERT_EQ(inserted.size(), 2u);
  EXPECT_EQ(inserted[0]->format.height, -600);
  EXPECT_EQ(inserted[0]->format.headerRow, 1);

  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  EXPECT_TRUE(RestoreDefaultTable());
  EXPECT_FALSE(fs::exists(DefaultTablePath()));
}

// The old default survives a failed write, and an open copy's unsaved edits survive a Cancel.
TEST_F(DefaultTableFileTest, AFailedSaveOrCancelKeepsTheOldDefault) {
  // The temporary stream is destroyed at the end of the statement, which closes the file, so the
  // text is on disk before anything tries to replace it.
  std::ofstream(DefaultTablePath()) << "{\\rtf1 old}";
  class TFailingWriter : public TDocumentFiles {
   public:
    TDocFileResult WriteToFile(TDoc&, const TDocSavingOptions&) override {
      return {TDocFileError::CannotWrite, "disk full"};
    }
  } failing;
  TDocumentFiles* writer = SetDocumentFiles(&failing);
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("Yes");
    // The second answer dismisses the error message, whose text must carry the writer's own "disk
    // full".
    prompts.PushChoice("OK");
    EXPECT_FALSE(SaveDefaultTable(doc(), TableRowsOf(doc(), 0), Formats()));
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_NE(prompts.Asked()[1].text.find("disk full"), std::string::npos);
  }
  // The real writer returns before the second half, since the last save in this test is expected
  // to succeed.
  SetDocumentFiles(writer);
  EXPECT_EQ(FileText(), "{\\rtf1 old}");

  TShownDocument copy;
  // A document counts as an open copy of the default table through its file name. The modified
  // flag is what brings up the second question, answered first with Cancel and later with OK.
  copy.doc->fileName = DefaultTablePath();
  copy.doc->SetModified(true);
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("Yes");
    prompts.PushChoice("Cancel");
    EXPECT_FALSE(SaveDefaultTable(doc(), TableRowsOf(doc(), 0), Formats()));
  }
  EXPECT_TRUE(fileHooks.closed.empty()) << "the modified copy stays open";
  EXPECT_EQ(FileText(), "{\\rtf1 old}");
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("Yes");
    prompts.PushChoice("OK");
    EXPECT_TRUE(SaveDefaultTable(doc(), TableRowsOf(doc(), 0), Formats()));
  }
  EXPECT_EQ(fileHooks.closed.size(), 1u);
  EXPECT_NE(FileText(), "{\\rtf1 old}");
}

}  // namespace
