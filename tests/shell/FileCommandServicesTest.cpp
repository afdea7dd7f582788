// The file commands run through the real document dispatcher: new and open with their events,
// the open dialog's files in order and its read-only box, a damaged file, saving that succeeds
// and fails, Save All stopping at the first failure, the close commands with their refusals and
// the project question, Close and Delete, Save to Backups, zipping and mailing, the selected
// documents' statistics, combined into one or saved as a project, and the factory-settings restart.

#include "shell/ExFileDialog.h"
#include "shell/FileCommandServices.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/ProgramRestart.h"
#include "base/ShellServices.h"
#include "base/TempFiles.h"
#include "base/Zip.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DocumentProjects.h"
#include "commands/DocumentStatistics.h"
#include "commands/EditCommands.h"
#include "commands/FactorySettings.h"
#include "commands/FileCommands.h"
#include "commands/ZipAndMail.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/EditingTime.h"
#include "document/model/Bookmarks.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/ops/UndoHistory.h"
#include "formats/Backups.h"
#include "formats/SavingCommands.h"
#include "platform/Bitmap.h"
#include "platform/KnownFolders.h"
#include "platform/PngCodec.h"
#include "platform/ProcessStart.h"

#include <QByteArray>
#include <QtGlobal>
#include "shell/DocProjects.h"
#include "shell/OptionsHolder.h"
#include "shell/PathRecords.h"
#include "shell/ZoridaVuro.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TypingMethods.h"

namespace {

namespace fs = std::filesystem;

// Runs the file commands by their numbers against small real files in the test's folder, and
// judges them by the open documents, the files on disk, the fired events and the prompts. SetUp
// puts recording objects in place of the shell's services, command hooks and window hooks; they
// are members of the fixture, so TearDown must put the former ones back while they still exist.
// Dialogs run inside ExecuteCommand, so a test queues the answers first, in the order the
// questions come. Failing writes are made with a file size limit that holds for one block.
constexpr int32_t kCommandResetWritingData = 1400;
constexpr int32_t kCommandResetAllWritingData = 1401;

// Keeps the events in firing order with repeats, so Count can tell one event for a whole command
// from one for every document.
class TRecordedEvents : public TNullShellServices {
 public:
  void FireEvent(int eventId) override { events.push_back(eventId); }
  int Count(int eventId) const { return static_cast<int>(std::ranges::count(events, eventId)); }
  std::vector<int> events;
};

// The shell's services with the keyboard, the mail program and the main window recorded.
class TTestServices : public TFileCommandServices {
 public:
  bool ControlKeyHeld() const override { return controlHeld; }
  bool RunningHotKey() const override { return runningHotKey; }
  // Replaces the list of the mailing before, and records the files even when it reports failure.
  bool SendFilesByMail(const std::vector<TMailAttachment>& files) override {
    mailed = files;
    return !mailerMissing;
  }
  bool mailerMissing = false;
  // Counts the request, since really quitting would end the test run.
  void QuitProgram() override { ++quits; }
  bool controlHeld = false;
  bool runningHotKey = false;
  std::vector<TMailAttachment> mailed;
  int quits = 0;
};

// A window whose close question refuses for one document.
class TRefusingWindows : public TNullDispatcherWindowHooks {
 public:
  // The document is recorded before the answer is given, so the one that refuses is counted among
  // those asked.
  bool QueryCloseDocument(TDoc& doc) override {
    asked.push_back(&doc);
    return &doc != refusing;
  }
  TDoc* refusing = nullptr;
  std::vector<TDoc*> asked;
};

// Hands the commands for selected documents whatever list a test puts in, in that order. The
// pointers are borrowed from the dispatcher, so the list has to be set anew once its documents are
// closed.
class TBarSelection : public TCommandHooks {
 public:
  std::vector<TDoc*> SelectedBarDocuments() const override { return selected; }
  std::vector<TDoc*> selected;
};

// For a file dialog the choice is the position in its filter list, the value holds the chosen path
// or paths, and checked is the state of its option box.
platform::TPromptAnswer Answer(int choice, const std::string& value, bool checked = false) {
  platform::TPromptAnswer answer;
  answer.choice = choice;
  answer.value = value;
  answer.optionChecked = checked;
  return answer;
}

class FileCommandServicesTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    CreateOptionsHolder();
    CreateCommandManager();
    InstallFileCommands();
    SetShellServices(&events);
    // The setters return what was installed before; TearDown needs these pointers to put it back.
    previousFileHooks = SetFileCommandHooks(&services);
    previousCommandHooks = SetCommandHooks(&bar);
    previousWindows = SetDispatcherWindowHooks(&windows);
    // The trash is made below this folder, so deleted files stay within the test's own folder,
    // where they can be looked for.
    platform::SetKnownFolderPath(platform::TKnownFolder::UserAppData, folder / "Data");
    // Fixed here so that a plain New gives RTF whatever the default was; the scoped options hold
    // the former settings.
    savingOptions->defaultFormat = TDocFormat::Rtf;
    InstallProgramFileDialogs();
  }
  void TearDown() override {
    platform::SetOpenDialogRunner({});
    platform::SetSaveDialogRunner({});
    platform::SetFileChosenHook({});
    // The open project and the queued program below are process-wide; left set, they would carry
    // over into the next test.
    DropOpenProject();
    platform::SetKnownFolderPath(platform::TKnownFolder::UserAppData, {});
    SetDispatcherWindowHooks(previousWindows);
    SetCommandHooks(previousCommandHooks);
    SetFileCommandHooks(previousFileHooks);
    SetShellServices(nullptr);
    SetCommandRange(TCommandRangeKind::File, nullptr);
    QueuedProgram() = {};
    TShellFixture::TearDown();
    FreeOptionsHolder();
  }

  // Opens the files through the open dialog, all of them chosen at once.
  void OpenThroughDialog(const std::vector<fs::path>& files, bool readOnly = false) {
    // The answer holds one path to a line, each ended by a line feed, in the order they are to be
    // opened.
    std::string value;
    for (const fs::path& file : files) value += file.string() + "\n";
    prompts.Push(Answer(kAllDocumentsFilter, value, readOnly));
    ExecuteCommand(kCommandOpen);
  }

  static constexpr int kAllDocumentsFilter = 7;
  TRecordedEvents events;
  TTestServices services;
  TBarSelection bar;
  TRefusingWindows windows;
  testsupport::TScopedOptions<TSavingOptions> savingOptions{SavingOptions()};
  TFileCommandHooks* previousFileHooks = nullptr;
  TCommandHooks* previousCommandHooks = nullptr;
  TDispatcherWindowHooks* previousWindows = nullptr;
};

TEST_F(FileCommandServicesTest, NewCommandsMakeDocumentsOfTheirFormatAndAnnounceEach) {
  struct TCase {
    int32_t command;
    TDocFormat format;
  };
  const TCase cases[] = {{kCommandNew, TDocFormat::Rtf}, {1000, TDocFormat::Rtf}, {1002, TDocFormat::Docx},
                         {1006, TDocFormat::PlainText}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command);
    const size_t before = DispatchedDocuments().size();
    ExecuteCommand(c.command);
    // The untouched untitled documents of earlier rounds stay open, so the count grows by exactly
    // one for each command.
    ASSERT_EQ(DispatchedDocuments().size(), before + 1);
    EXPECT_EQ(ActiveDocument()->fileFormat, c.format);
    EXPECT_TRUE(ActiveDocument()->saveState.isNew);
  }
  EXPECT_EQ(events.Count(kEventNewDocument), 4);
}

TEST_F(FileCommandServicesTest, OpenTakesTheChosenFilesInOrderAndTheReadOnlyBoxHoldsForThemAll) {
  const fs::path a = MakeDocument("A.rtf");
  const fs::path b = MakeDocument("B.rtf");
  // B is given before A, so an open that sorted the names would show up in the order below.
  OpenThroughDialog({b, a}, true);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].option, "Open as\rread-only");
  ASSERT_EQ(DispatchedDocuments().size(), 2u);
  EXPECT_EQ(DispatchedDocuments()[0]->fileName, b);
  EXPECT_EQ(DispatchedDocuments()[1]->fileName, a);
  for (TDoc* doc : DispatchedDocuments()) EXPECT_TRUE(doc->Flags().Test(TDocFlag::OpenedReadOnly));
  // Opening fires one event for each file, unlike Save All and Close All, which fire one for the
  // whole command.
  EXPECT_EQ(events.Count(kEventOpenDocument), 2);

  // The box holds for that one run of the dialog only.
  const fs::path c = MakeDocument("C.rtf");
  OpenThroughDialog({c});
  EXPECT_FALSE(FindOpenDocument(c, true)->Flags().Test(TDocFlag::OpenedReadOnly));
}

TEST_F(FileCommandServicesTest, ADamagedFileOrACancelledDialogOpensNothing) {
  const fs::path damaged = folder / "Docs" / "Damaged.docx";
  // Starts with the four signature bytes of a zip entry, with no archive behind them. The length
  // is given outright: 4 bytes and 26 characters make 30.
  testsupport::WriteTextFile(damaged, std::string("PK\x03\x04garbage that is no archive", 30));
  constexpr int kDocxFilter = 2;
  prompts.Push(Answer(kDocxFilter, damaged.string()));
  ExecuteCommand(kCommandOpen);
  EXPECT_TRUE(DispatchedDocuments().empty());
  EXPECT_EQ(events.Count(kEventOpenDocument), 0);
  // The first prompt is the open dialog itself, so a second one must be there before the last can
  // be taken for the loader's message.
  ASSERT_GE(prompts.Asked().size(), 2u);
  EXPECT_FALSE(prompts.Asked().back().text.empty());  // the loader's message

  prompts.PushEscape();
  ExecuteCommand(kCommandOpen);
  EXPECT_TRUE(DispatchedDocuments().empty());
}

TEST_F(FileCommandServicesTest, OpenStopsAtTheDocumentLimit) {
  // Leaves room for exactly one more document, so of the two files chosen below the first opens
  // and the second does not.
  for (int i = 0; i < kMaxOpenDocuments - 1; ++i) ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::PlainText, false));
  OpenThroughDialog({MakeDocument("A.rtf"), MakeDocument("B.rtf")});
  EXPECT_EQ(DispatchedDocuments().size(), static_cast<size_t>(kMaxOpenDocuments));
  // The file that found no room fires no event.
  EXPECT_EQ(events.Count(kEventOpenDocument), 1);
  EXPECT_EQ(DispatchedDocuments().back()->fileName.filename(), "A.rtf");
}

TEST_F(FileCommandServicesTest, SaveRunsOnlyWhenNeededAndAFailedSaveKeepsTheOldFileWithoutItsEvent) {
  // With 20000 letters the file is far larger than the 4096 bytes allowed further down, so the
  // write breaks off partway.
  const fs::path a = MakeDocument("A.rtf", std::string(20000, 'a'));
  ASSERT_TRUE(dispatcher->OpenPath(a));
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandSave));
  // The call names no command: it gives the reason found by the latest IsEnabled, which therefore
  // has to come directly before it.
  EXPECT_EQ(CommandManager().GetDisabledReason(), "the active document doesn't require saving");

  TDoc& doc = *ActiveDocument();
  TypeText(doc, u"x");
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandSave));
  // Typing has changed the document in memory only, so this is still the text from before the
  // save.
  const std::string old = testsupport::ReadTextFile(a);
  {
    // The limit ends with this block, which lets the same command succeed afterwards.
    const testsupport::TFileSizeLimit limit(4096);
    ExecuteCommand(kCommandSave);
  }
  EXPECT_EQ(testsupport::ReadTextFile(a), old);
  // The document must stay modified, or the Save command would be disabled and the user could not
  // try again.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(events.Count(kEventSaveDocument), 0);

  ExecuteCommand(kCommandSave);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_NE(testsupport::ReadTextFile(a), old);
  EXPECT_EQ(events.Count(kEventSaveDocument), 1);
}

TEST_F(FileCommandServicesTest, WritingTimeResetsForTheActiveDocumentOrForAllWithTheStoredEntries) {
  TPathRecords& records = OptionsHolder().WritingData;
  const fs::path closed = MakeDocument("Closed.rtf");
  // Entries are kept under the document's full path, so a document that is not open can have one.
  records.Set(closed.u16string(), std::vector<uint8_t>(12, 1));
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandResetAllWritingData)) << "a closed document's entry";
  // The Zorida Vuro goes on from its stored time as soon as it is made.
  records.Set(kZoridaVuroRecordName, {90, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0});
  TDoc& notes = GetZoridaVuro().Doc();
  // The stored 90 comes back as 90000 milliseconds, and the stored 7 as the number of typed
  // characters.
  EXPECT_DOUBLE_EQ(EditingTimeOf(notes).milliseconds, 90000);
  EXPECT_EQ(EditingTimeOf(notes).typedCharacters, 7);

  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("Other.rtf")));
  TDoc& other = *ActiveDocument();
  // Set in memory alone. This document is not saved in the test, so it gets no stored entry, which
  // matters for the count below.
  EditingTimeOf(other).milliseconds = 4000;
  const fs::path a = MakeDocument("A.rtf");
  ASSERT_TRUE(dispatcher->OpenPath(a));
  TDoc& doc = *ActiveDocument();
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandResetWritingData)) << "no writing time yet";
  EditingTimeOf(doc).milliseconds = 61000;
  EditingTimeOf(doc).typedCharacters = 300;
  // The times were set directly and not by typing, so the document must be marked modified for
  // Save to run and store them.
  doc.SetModified(true);
  ExecuteCommand(kCommandSave);
  ASSERT_NE(records.Find(a.u16string()), nullptr) << "saving stores the entry";

  ASSERT_TRUE(CommandManager().IsEnabled(kCommandResetWritingData));
  ExecuteCommand(kCommandResetWritingData);
  EXPECT_DOUBLE_EQ(EditingTimeOf(doc).milliseconds, 0);
  EXPECT_EQ(EditingTimeOf(doc).typedCharacters, 0);
  // The reset removes the stored entry as well as clearing the running time; otherwise the old
  // time would return at the next opening.
  EXPECT_EQ(records.Find(a.u16string()), nullptr);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandResetWritingData));
  EXPECT_DOUBLE_EQ(EditingTimeOf(other).milliseconds, 4000) << "only the active document";
  // The entries left are those of Closed.rtf and of the Zorida Vuro. A.rtf has just lost its own,
  // and Other.rtf had none.
  EXPECT_EQ(records.Entries().size(), 2u);

  ASSERT_TRUE(CommandManager().IsEnabled(kCommandResetAllWritingData));
  ExecuteCommand(kCommandResetAllWritingData);
  EXPECT_TRUE(records.Entries().empty());
  // This document had time but no stored entry, so the command must go through the open documents
  // as well as the records.
  EXPECT_DOUBLE_EQ(EditingTimeOf(other).milliseconds, 0);
  EXPECT_DOUBLE_EQ(EditingTimeOf(notes).milliseconds, 0);
  EXPECT_EQ(EditingTimeOf(notes).typedCharacters, 0);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandResetAllWritingData)) << "nothing left to reset";
  CloseZoridaVuro();
}

TEST_F(FileCommandServicesTest, SaveAllStopsAtTheFirstFailureAndKeepsWhatWasSaved) {
  // The second is too large for the limit below.
  const fs::path paths[] = {MakeDocument("A.rtf"), MakeDocument("B.rtf", std::string(20000, 'b')),
                            MakeDocument("C.rtf")};
  for (const fs::path& path : paths) ASSERT_TRUE(dispatcher->OpenPath(path));
  const std::vector<TDoc*> docs = DispatchedDocuments();
  // All three need saving, and their order decides the outcome: the small first one is written,
  // the large second one fails, and the third is not tried.
  TypeText(*docs[0], u"small");
  TypeText(*docs[1], u"large");
  TypeText(*docs[2], u"small");
  {
    const testsupport::TFileSizeLimit limit(4096);
    ExecuteCommand(kCommandSaveAll);
  }
  EXPECT_FALSE(docs[0]->IsModified());
  EXPECT_TRUE(docs[1]->IsModified());
  EXPECT_TRUE(docs[2]->IsModified());  // never reached
  // The first document was written, yet no event fires: the event stands for the whole command,
  // which did not finish.
  EXPECT_EQ(events.Count(kEventSaveDocument), 0);

  ExecuteCommand(kCommandSaveAll);
  for (TDoc* doc : docs) EXPECT_FALSE(doc->IsModified());
  // Two documents were still unsaved at this second run, and they share one event.
  EXPECT_EQ(events.Count(kEventSaveDocument), 1);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandSaveAll));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "none of the open documents require saving");
}

TEST_F(FileCommandServicesTest, CloseAllClosesNothingWhenOneDocumentRefuses) {
  for (const char* name : {"A.rtf", "B.rtf", "C.rtf"}) ASSERT_TRUE(dispatcher->OpenPath(MakeDocument(name)));
  // The middle document refuses after the first has agreed, so this shows that nothing closes
  // until the questions are through.
  windows.refusing = DispatchedDocuments()[1];
  ExecuteCommand(kCommandCloseAll);
  EXPECT_EQ(DispatchedDocuments().size(), 3u);
  EXPECT_EQ(windows.asked.size(), 2u);  // the question stops at the refusal
  EXPECT_EQ(events.Count(kEventCloseDocument), 0);

  windows.refusing = nullptr;
  ExecuteCommand(kCommandCloseAll);
  EXPECT_TRUE(DispatchedDocuments().empty());
  // One event for the command, though three documents closed.
  EXPECT_EQ(events.Count(kEventCloseDocument), 1);
}

TEST_F(FileCommandServicesTest, CloseAllWithCtrlKeepsTheActiveDocumentUnlessCtrlBelongsToTheHotKey) {
  struct TCase {
    bool runningHotKey;
    size_t left;
  };
  // With Ctrl held, a command from the menu spares the active document and leaves 1. When a hot
  // key started it, Ctrl is part of that key and says nothing about sparing, so 0 are left.
  for (const TCase c : {TCase{false, 1}, TCase{true, 0}}) {
    SCOPED_TRACE(c.runningHotKey);
    for (const char* name : {"A.rtf", "B.rtf", "C.rtf"}) ASSERT_TRUE(dispatcher->OpenPath(MakeDocument(name)));
    // The middle one is made active, so a survivor that was merely the first or the last in the
    // list would be noticed.
    TDoc* active = DispatchedDocuments()[1];
    dispatcher->ActivateDocument(*active);
    services.controlHeld = true;
    services.runningHotKey = c.runningHotKey;
    ExecuteCommand(kCommandCloseAll);
    ASSERT_EQ(DispatchedDocuments().size(), c.left);
    if (c.left == 1) {
      EXPECT_EQ(DispatchedDocuments()[0], active);
    }
    // Releasing Ctrl and closing again removes the survivor, so the next round starts with no
    // document open.
    services.controlHeld = false;
    ExecuteCommand(kCommandCloseAll);
  }
}

TEST_F(FileCommandServicesTest, ClosingTheLastDocumentOfAnOpenProjectAsksToCloseTheProject) {
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("A.rtf")));
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("B.rtf")));
  SetNewOpenProject(folder / "Docs" / "Work.cdpr");
  // B, the later opened and so the active one, closes; A keeps the project in use, and no question
  // comes.
  ExecuteCommand(kCommandClose);
  EXPECT_TRUE(prompts.Asked().empty());  // a document is still open
  EXPECT_EQ(events.Count(kEventCloseDocument), 1);

  // No keeps the project open, but the last document closes all the same.
  prompts.PushChoice("No");
  ExecuteCommand(kCommandClose);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Would you like to close the active document project \"Work\"?");
  EXPECT_NE(OpenProject(), nullptr);

  // Closing the project itself: Yes to the question, No to saving it first.
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("C.rtf")));
  // The answers are used in the order they are queued: first whether to close the project, then
  // whether to save it.
  prompts.PushChoice("Yes");
  prompts.PushChoice("No");
  ExecuteCommand(kCommandCloseAll);
  EXPECT_EQ(OpenProject(), nullptr);
  EXPECT_EQ(prompts.Asked().back().text,
            "Would you like to save the active document project \"Work\" before closing?");
}

TEST_F(FileCommandServicesTest, CloseAndDeleteAsksOnceThenNamesTheFilesItCouldNotDelete) {
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  TypeText(*ActiveDocument(), u"kept");  // an untouched untitled document would give way
  // The untitled document has no file on disk, so there is nothing the command could delete.
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandCloseAndDelete));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "no documents selected that can be deleted");

  const fs::path a = MakeDocument("A.rtf");
  const fs::path b = MakeDocument("B.rtf");
  ASSERT_TRUE(dispatcher->OpenPath(a));
  ASSERT_TRUE(dispatcher->OpenPath(b));
  // No: nothing happens.
  prompts.PushChoice("No");
  ExecuteCommand(kCommandCloseAndDelete);
  EXPECT_EQ(DispatchedDocuments().size(), 3u);
  EXPECT_TRUE(fs::exists(b));
  EXPECT_EQ(prompts.Asked().back().text,
            "Are you sure that you want to close and delete the following document(s)?\n\n" + b.string());

  // Yes: the file goes to the trash and the document closes.
  prompts.PushChoice("Yes");
  ExecuteCommand(kCommandCloseAndDelete);
  EXPECT_FALSE(fs::exists(b));
  // The trash lies in the user data folder that SetUp pointed into the test's folder.
  EXPECT_TRUE(fs::exists(folder / "Data" / "Trash" / "files" / "B.rtf"));
  EXPECT_EQ(DispatchedDocuments().size(), 2u);
  EXPECT_EQ(std::ranges::count(OptionsHolder().RecentDocs.Entries(), b), 0);

  // The document bar's selection, with a trash that cannot be made: both close, one warning.
  testsupport::WriteTextFile(folder / "Bad" / "Trash", "not a folder");
  platform::SetKnownFolderPath(platform::TKnownFolder::UserAppData, folder / "Bad");
  const fs::path again = MakeDocument("B.rtf");
  ASSERT_TRUE(dispatcher->OpenPath(again));
  // The selection has three documents: the untitled one, A and the reopened B. The untitled one is
  // passed over without spoiling the command for the others.
  bar.selected = DispatchedDocuments();
  prompts.PushChoice("Yes");
  ExecuteCommand(kCommandSelectedCloseAndDelete);
  EXPECT_EQ(DispatchedDocuments().size(), 1u);  // the untitled document has no file to delete
  EXPECT_EQ(prompts.Asked().back().text,
            "Cannot delete the following document(s):\n\n" + a.string() + "\n" + again.string());
  // The document has closed, but its file stays in place when it cannot be moved to the trash; it
  // is not deleted outright.
  EXPECT_TRUE(fs::exists(a));
}

TEST_F(FileCommandServicesTest, RecentListsLoseTheirMissingEntriesOrAllOfThem) {
  const fs::path present = MakeDocument("Present.rtf");
  const fs::path missing = folder / "Docs" / "Missing.rtf";
  struct TCase {
    int32_t obsolete, all;
    TFileList* list;
  };
  // Each row pairs the command that drops missing files with the one that empties the same list,
  // so mixed-up lists would show.
  for (const TCase c : {TCase{340, 343, &OptionsHolder().RecentDocs}, TCase{345, 346, &OptionsHolder().InsertDocs}}) {
    SCOPED_TRACE(c.obsolete);
    // The missing file goes in first and ends up below the present one, so removal has to look
    // past the top entry.
    c.list->AddToTop(missing);
    c.list->AddToTop(present);
    ExecuteCommand(c.obsolete);
    EXPECT_EQ(c.list->Entries(), std::vector<fs::path>{present});
    ExecuteCommand(c.all);
    EXPECT_TRUE(c.list->Entries().empty());
  }
}

// The .tmp files the temporary folder holds now.
size_t TemporaryFileCount() {
  size_t count = 0;
  // Given an error code, the iterator starts at its end instead of throwing, so a temporary folder
  // that does not exist counts as 0 files.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(GetTempFolder(), error))
    if (entry.path().extension() == ".tmp") ++count;
  return count;
}

// The backups of the folder, by their file names.
std::vector<fs::path> BackupsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const TBackupEntry& entry : ListBackups(folder)) files.push_back(entry.file);
  return files;
}

TEST_F(FileCommandServicesTest, SaveToBackupsKeepsTheCurrentTextOrTheOwnFileEvenWithBackupsOff) {
  // The switch governs backups made without asking; the command is an outright request and works
  // regardless.
  backupOptions->enabled = false;
  backupOptions->folder = folder / "Backups";
  const fs::path a = MakeDocument("A.rtf", "saved words");
  ASSERT_TRUE(dispatcher->OpenPath(a));
  TDoc& doc = *ActiveDocument();
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandSaveToBackups));

  // An unchanged document: its own file is copied.
  ExecuteCommand(kCommandSaveToBackups);
  std::vector<fs::path> backups = BackupsIn(backupOptions->folder);
  ASSERT_EQ(backups.size(), 1u);
  // A backup's name must split back into its parts, and the key is the name of the document it was
  // made from.
  EXPECT_EQ(SplitBackupName(backups[0])->key, u"A.rtf");
  EXPECT_EQ(testsupport::ReadTextFile(backups[0]), testsupport::ReadTextFile(a));
  // Removed so that the next run of the command again leaves exactly one backup to look at.
  fs::remove(backups[0]);

  // A changed one: its current text, written through a temporary file that is gone afterwards.
  TypeText(doc, u"unsaved ");
  // Kept to show that a backup of the changed text does not write to the document's own file.
  const std::string old = testsupport::ReadTextFile(a);
  ExecuteCommand(kCommandSaveToBackups);
  backups = BackupsIn(backupOptions->folder);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(SplitBackupName(backups[0])->key, u"A.rtf");
  EXPECT_NE(testsupport::ReadTextFile(backups[0]).find("unsaved"), std::string::npos);
  EXPECT_EQ(TemporaryFileCount(), 0u);
  // Unlike a save, the command leaves the document modified and under its own name, so the user is
  // still asked to save it later.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.fileName, a);
  EXPECT_EQ(testsupport::ReadTextFile(a), old);
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(FileCommandServicesTest, AFailedWriteToBackupsLeavesNoTemporaryFileAndSaysSo) {
  backupOptions->folder = folder / "Backups";
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("A.rtf", std::string(20000, 'a'))));
  // Text typed into the document forces the route through a temporary file instead of a plain copy
  // of the saved one.
  TypeText(*ActiveDocument(), u"x");
  {
    // The 20000 letters exceed the 4096 bytes allowed, so writing the current text breaks off.
    const testsupport::TFileSizeLimit limit(4096);
    ExecuteCommand(kCommandSaveToBackups);
  }
  EXPECT_FALSE(prompts.Asked().empty());
  EXPECT_EQ(TemporaryFileCount(), 0u);
  // A partly written file must not turn up in the list of backups, where it would pass for a good
  // copy.
  EXPECT_TRUE(BackupsIn(backupOptions->folder).empty());
  EXPECT_TRUE(ActiveDocument()->IsModified());
}

TEST_F(FileCommandServicesTest, CombiningMakesOneNewDocumentWhoseLinksBetweenTheDocumentsStayInside) {
  const fs::path other = folder / "Elsewhere" / "Other.rtf";
  // The first link names B.rtf, which is combined along with this document; the second names a
  // file that is not. Both point to a bookmark "Mark", so the address alone decides which link is
  // changed.
  const fs::path a = MakeDocument(
      "A.rtf", "{\\header Head A\\par}First text "
               "{\\field{\\*\\fldinst HYPERLINK \"B.rtf\" \\\\l \"Mark\" \\\\o \"Tip\"}{\\fldrslt to B}} "
               "{\\field{\\*\\fldinst HYPERLINK \"file://" + other.string() + "\" \\\\l \"Mark\"}{\\fldrslt away}}");
  const fs::path b = MakeDocument("B.rtf", "{\\footer Foot B\\par}Second {\\*\\bkmkstart Mark}text{\\*\\bkmkend Mark}");
  ASSERT_TRUE(dispatcher->OpenPath(b));
  ASSERT_TRUE(dispatcher->OpenPath(a));
  // B was opened first but is selected second. The combined text has to follow the selection and
  // not the order of opening.
  bar.selected = {FindOpenDocument(a, true), FindOpenDocument(b, true)};
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandSelectedCombine));
  ExecuteCommand(kCommandSelectedCombine);

  ASSERT_EQ(DispatchedDocuments().size(), 3u);
  TDoc& combined = *ActiveDocument();
  EXPECT_TRUE(combined.saveState.isNew);
  // The end position lies just past the last paragraph, so the range takes in the whole main text.
  const std::u16string text = RangeText(combined, TTextRange{TTextPos{}, TTextPos{combined.ParCount(), 0}});
  const size_t first = text.find(u"First text");
  const size_t second = text.find(u"Second text");
  ASSERT_NE(first, std::u16string::npos);
  ASSERT_NE(second, std::u16string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(text.find(u"Head A"), std::u16string::npos);
  EXPECT_EQ(text.find(u"Foot B"), std::u16string::npos);
  // Looking for the words in the main text is not enough: the headers and footers must not have
  // been brought along in their own story either.
  EXPECT_EQ(combined.StoryParCount(TStory::HeadersFooters), 0);

  std::vector<std::u16string> codes;
  for (const TField* field : combined.RangeObjects())
    if (field->FieldType() == kFieldTypeHyperlink) codes.push_back(field->text);
  ASSERT_EQ(codes.size(), 2u);
  // The address is dropped, which turns the link into one within the document; the bookmark and
  // the tip stay.
  EXPECT_EQ(codes[0], u"HYPERLINK \\l \"Mark\" \\o \"Tip\"");
  EXPECT_EQ(ParseHyperlinkField(codes[1]).address, u"file://" + other.u16string());  // not combined: kept
  // Undo must not be able to take the new document apart again into an empty one.
  EXPECT_FALSE(combined.History().CanUndo());
}

TEST_F(FileCommandServicesTest, TheSelectionSavedAsAProjectListsItInOrderAndSavesNewDocumentsFirst) {
  const fs::path a = MakeDocument("A.rtf");
  // Lies in the folder "User" of the test, which decides how the project writes it down.
  const fs::path user = folder / "User" / "U.rtf";
  testsupport::WriteTextFile(user, testsupport::SmallRtf("mine"));
  ASSERT_TRUE(dispatcher->OpenPath(a));
  ASSERT_TRUE(dispatcher->OpenPath(user));
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  TDoc* fresh = ActiveDocument();
  TypeText(*fresh, u"new words");
  // Neither alphabetical nor the order of opening, so the project's lines show that the
  // selection's order is kept.
  bar.selected = {FindOpenDocument(user, true), fresh, FindOpenDocument(a, true)};
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandSelectedSaveAsProject));

  const fs::path project = folder / "Projects" / "Work.cdpr";
  const fs::path saved = folder / "Docs" / "Fresh.rtf";
  fs::create_directories(project.parent_path());
  // Two dialogs follow one another: the first asks for the project file, the second for the name
  // of the document not yet saved.
  prompts.Push(Answer(0, project.string()));
  prompts.Push(Answer(0, saved.string()));
  ExecuteCommand(kCommandSelectedSaveAsProject);
  ASSERT_GE(prompts.Asked().size(), 2u);
  EXPECT_EQ(fs::path(prompts.Asked()[0].value).filename(), "New project.cdpr");
  EXPECT_EQ(fresh->fileName, saved);
  EXPECT_FALSE(fresh->saveState.isNew);
  // The file in the user folder is written as % and its bare name, the others with full paths. The
  // asterisk stands before the document that was active. Lines are parted by CR LF, with none
  // after the last.
  EXPECT_EQ(testsupport::ReadTextFile(project), "%U.rtf\r\n*" + saved.string() + "\r\n" + a.string());
  EXPECT_EQ(OpenProject(), nullptr);  // written, not opened

  // A cancelled dialog writes nothing; a failed write keeps the file it would have replaced.
  fs::remove(project);
  // The new document has its file by now, so the project dialog is the one question left to escape
  // from.
  prompts.PushEscape();
  ExecuteCommand(kCommandSelectedSaveAsProject);
  EXPECT_FALSE(fs::exists(project));

  testsupport::WriteTextFile(project, "old");
  prompts.Push(Answer(0, project.string()));
  // Answers the message about the failed write; the answer before it went to the file dialog.
  prompts.PushChoice("Cancel");
  {
    // Four bytes are fewer than the project's text needs, so the write fails, while the three
    // bytes of "old" are already on disk.
    const testsupport::TFileSizeLimit limit(4);
    ExecuteCommand(kCommandSelectedSaveAsProject);
  }
  EXPECT_EQ(prompts.Asked().back().text, "Error writing file \"" + project.string() + "\".");
  EXPECT_EQ(testsupport::ReadTextFile(project), "old");
}

TEST_F(FileCommandServicesTest, ZipNamesFollowTheDocumentsAndTheZipHoldsEachDocument) {
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("Letter.rtf")));
  // Changes the name in memory alone to show that the zip takes the document's name without its
  // extension. The real name is put back below, so that the zip made later finds the file.
  ActiveDocument()->fileName.replace_filename("Letter.docx");
  EXPECT_EQ(ZipNameForSaving({ActiveDocument()}), u"Letter.zip");
  ActiveDocument()->fileName.replace_filename("Letter.rtf");

  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("B.rtf")));
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  // The words exist in memory only, so finding them in the zip proves that the document itself was
  // written and not a file copied.
  TypeText(*ActiveDocument(), u"unsaved words");
  const fs::path zipPath = folder / "Out" / "All.zip";
  fs::create_directories(zipPath.parent_path());
  prompts.Push(Answer(0, zipPath.string()));
  ExecuteCommand(kCommandSaveAllAsZip);
  ASSERT_FALSE(prompts.Asked().empty());
  // For several documents the suggested name is made from their number, here 3.
  EXPECT_EQ(fs::path(prompts.Asked()[0].value).filename(), "3_Documents.zip");
  ASSERT_TRUE(fs::exists(zipPath));
  const std::string bytes = testsupport::ReadTextFile(zipPath);
  TUnpackedZip zip(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), u"");
  const std::vector<std::u16string> names = zip.Names();
  ASSERT_EQ(names.size(), 3u);
  // The names are searched for, since the order of the entries in the zip is not part of what is
  // checked.
  EXPECT_NE(std::ranges::find(names, u"Letter.rtf"), names.end());
  EXPECT_NE(std::ranges::find(names, u"B.rtf"), names.end());
  // The untitled document went in as it stands, unsaved words and all.
  const fs::path extracted = folder / "Out" / "untitled";
  // The untitled document goes in under the name it has while open, so that name is used to find
  // its entry.
  ASSERT_EQ(zip.ExtractEntry(ActiveDocument()->fileName.filename().u16string(), extracted), TZipExtractResult::Extracted);
  EXPECT_NE(testsupport::ReadTextFile(extracted).find("unsaved words"), std::string::npos);

  // A cancelled dialog writes nothing.
  fs::remove(zipPath);
  prompts.PushEscape();
  ExecuteCommand(kCommandSaveAllAsZip);
  EXPECT_FALSE(fs::exists(zipPath));
}

TEST_F(FileCommandServicesTest, AMailedZipStaysInThePrivateTemporaryFolderUntilExit) {
  for (const char* name : {"A.rtf", "B.rtf", "C.rtf"}) ASSERT_TRUE(dispatcher->OpenPath(MakeDocument(name)));
  ExecuteCommand(kCommandMailAllZipped);
  EXPECT_EQ(events.Count(kEventMailDocument), 1);
  // Three documents make one attachment, the zip.
  ASSERT_EQ(services.mailed.size(), 1u);
  EXPECT_EQ(services.mailed[0].displayName, u"3_docs.zip");
  // A copy of the path, because the second mailing replaces the recorded list.
  const fs::path zipPath = services.mailed[0].path;
  EXPECT_EQ(zipPath.filename(), "3_docs.zip");
  EXPECT_TRUE(IsInTempFolder(zipPath));
  // Still there for a mail program that reads it later; a second mailing does not disturb it.
  ASSERT_TRUE(fs::exists(zipPath));
  ExecuteCommand(kCommandMailAllZipped);
  // A different path keeps the second zip from overwriting one that a mail program may still be
  // reading.
  EXPECT_NE(services.mailed[0].path, zipPath);
  EXPECT_TRUE(fs::exists(zipPath));
  DeleteTemporaryFiles();
  EXPECT_FALSE(fs::exists(zipPath));
}

TEST_F(FileCommandServicesTest, DocumentsOfOneNameAreMailedUnderTheNameAndTheNumberedName) {
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("a.rtf")));
  // The same file name in a second folder, so the two attachments would collide.
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("other/a.rtf")));
  ExecuteCommand(kCommandMailAll);
  ASSERT_EQ(services.mailed.size(), 2u);
  EXPECT_EQ(services.mailed[0].displayName, u"a.rtf");
  // The number goes before the extension, so the attachment keeps its type.
  EXPECT_EQ(services.mailed[1].displayName, u"a (1).rtf");
  // Both copies lie in one folder, which is why the second needs a different name on disk and not
  // just in the mail.
  EXPECT_EQ(services.mailed[0].path.parent_path(), services.mailed[1].path.parent_path()) << "one folder for the mail";
  EXPECT_EQ(services.mailed[1].path.filename(), "a (1).rtf");

  // The desktop's mailer gets each file after --attach; a fake runner stands in for starting it.
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  testsupport::WriteTextFile(bin / "xdg-email", "#!/bin/sh\n");
  fs::permissions(bin / "xdg-email", fs::perms::owner_all);
  const QByteArray oldPath = qgetenv("PATH");
  // The path holds this one folder, so the fake is found even where a real mailer is installed.
  qputenv("PATH", QByteArray::fromStdString(bin.string()));
  std::vector<std::string> started;
  // Records the program and its arguments in one list and returns a made-up process id, which
  // counts as a successful start.
  const platform::TProgramRunner previous = platform::SetProgramRunner(
      [&](const fs::path& program, const std::vector<std::string>& arguments, const fs::path&) {
        started.push_back(program.filename().string());
        started.insert(started.end(), arguments.begin(), arguments.end());
        return pid_t{4242};
      });
  // The fixture's services override the sending, so the program's own class is needed to see the
  // command line.
  TFileCommandServices real;
  EXPECT_TRUE(real.SendFilesByMail(services.mailed));
  // A separate --attach goes before each path, and each path is an argument of its own, so the
  // space in "a (1).rtf" needs no quoting.
  EXPECT_EQ(started, (std::vector<std::string>{"xdg-email", "--attach", services.mailed[0].path.string(), "--attach",
                                               services.mailed[1].path.string()}));
  // Names a folder that was not made, so the search finds no mailer and the call must report
  // failure without starting anything.
  qputenv("PATH", QByteArray::fromStdString((folder / "nothing").string()));
  EXPECT_FALSE(real.SendFilesByMail(services.mailed)) << "no mailer on the path";
  // The runner refers to a local list and the path belongs to the whole process, so both are put
  // back before the test goes on.
  platform::SetProgramRunner(previous);
  qputenv("PATH", oldPath);

  // From here on the recording services report failure, which the command has to turn into a
  // message.
  services.mailerMissing = true;
  ExecuteCommand(kCommandMail);
  ASSERT_FALSE(prompts.Asked().empty());
  EXPECT_EQ(prompts.Asked().back().text, "Error launching mail client.");
}

TEST_F(FileCommandServicesTest, StatisticsOfTheSelectedDocumentsNameEachFormatWithItsCount) {
  // The three texts add up to the figures expected below: 3, 1 and 2 words make 6, and 2, 1 and 1
  // sentences make 4.
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("A.rtf", "One two. Three")));
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("B.rtf", "Four")));
  const fs::path text = folder / "Docs" / "C.txt";
  testsupport::WriteTextFile(text, "five six");
  ASSERT_TRUE(dispatcher->OpenPath(text));
  // In draft view no page count is shown, so the text must go from the sentences straight to the
  // characters.
  for (TDoc* doc : DispatchedDocuments()) doc->View().SetViewMode(TViewMode::Draft);
  bar.selected = DispatchedDocuments();
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandSelectedStatistics));
  prompts.PushChoice("OK");
  ExecuteCommand(kCommandSelectedStatistics);
  ASSERT_FALSE(prompts.Asked().empty());
  const std::string shown = prompts.Asked().back().text;
  EXPECT_EQ(prompts.Asked().back().caption, "Selected Documents Statistics");
  EXPECT_EQ(shown.find("Pages:"), std::string::npos);
  // The built text parts its lines with CR, while the message box shows them with LF, so the two
  // are compared with different breaks. A match at position 0 means that the text begins this way.
  EXPECT_EQ(SelectedDocumentsStatisticsText(bar.selected).rfind("Words: 6\rSentences: 4\rChar.", 0), 0u);
  EXPECT_EQ(shown.rfind("Words: 6\nSentences: 4\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("\nFormat: Rich Text Format (2), Plain Text (1)"), std::string::npos) << shown;
  EXPECT_EQ(events.Count(kEventWordCount), 1);

  // A single selected document is too few for the command, though the text can still be built for
  // it.
  bar.selected.resize(1);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandSelectedStatistics));
  EXPECT_NE(SelectedDocumentsStatisticsText(bar.selected).find("\rFormat: Rich Text Format"), std::string::npos);
}

TEST_F(FileCommandServicesTest, FactorySettingsQueueARestartWhoseArgumentsAQuotedPathCannotChange) {
  // The spaces, the quotes and the "-n" in the name would fall apart into further arguments if the
  // path were put into the command line unquoted.
  const fs::path settings = folder / "User" / "my \"odd\" -n settings.ini";
  InitCommandLine({"-sfn", settings.string()});
  int answer = 0;
  // The form reads the variable by reference, so changing it below changes the next answer without
  // a new form.
  SetFactorySettingsForm([&] { return answer; });
  ExecuteCommand(kCommandFactorySettings);
  // An answer of 0 leaves both the queued program and the quit count untouched.
  EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::None);
  EXPECT_EQ(services.quits, 0);

  answer = kFactorySettingsSwitch;
  ExecuteCommand(kCommandFactorySettings);
  // Taken away before the local variable it refers to goes out of scope.
  SetFactorySettingsForm({});
  EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::Restart);
  // The parameters are one string; splitting it must give back exactly three arguments, with the
  // path whole in the last.
  EXPECT_EQ(platform::SplitArguments(QueuedProgram().parameters),
            (std::vector<std::string>{"-dls", "-sfn", settings.string()}));
  EXPECT_EQ(services.quits, 1);
}

TEST_F(FileCommandServicesTest, InsertPictureOpensThePictureDialogInTheLastPictureFolderAndRemembersTheNewOne) {
  // Inserting a picture belongs to the edit commands, which SetUp does not install.
  InstallEditCommands();
  ExecuteCommand(kCommandNew);
  ASSERT_NE(ActiveDocument(), nullptr);
  platform::TBitmap bitmap;
  // A real 2 by 2 picture is encoded, because the command has to decode it to make a shape.
  ASSERT_TRUE(bitmap.SetSize(2, 2, platform::TPixelFormat::Bits24));
  const std::vector<uint8_t> png = platform::EncodePng(bitmap);
  const fs::path picture = folder / "Pictures" / "dot.png";
  testsupport::WriteTextFile(picture, std::string(png.begin(), png.end()));
  // Put on top of the list, so the dialog should start in this folder, although it was not made on
  // disk.
  OptionsHolder().PicPaths.AddToTop(folder / "Earlier");

  constexpr int kPngFilter = 5;
  prompts.Push(Answer(kPngFilter, picture.string()));
  constexpr int32_t kCommandInsertPicture = 3600;
  ExecuteCommand(kCommandInsertPicture);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Open Picture");
  // The prompt's value is what the dialog started with, not the answer, so it shows the folder
  // offered.
  EXPECT_EQ(prompts.Asked()[0].value, (folder / "Earlier").string());
  // Checked before the filter is looked up by its position.
  ASSERT_GT(prompts.Asked()[0].choices.size(), static_cast<size_t>(kPngFilter));
  EXPECT_EQ(prompts.Asked()[0].choices[kPngFilter], "PNG images (*.png)");
  EXPECT_EQ(ActiveDocument()->Shapes().size(), 1u);
  EXPECT_EQ(OptionsHolder().PicPaths.Entries().front(), folder / "Pictures");
  // Takes back the edit commands this test installed itself; TearDown clears just the range of the
  // file commands.
  SetCommandRange(TCommandRangeKind::Edit, nullptr);
  SetCommandRange(TCommandRangeKind::EditVar, nullptr);
}

}  // namespace
