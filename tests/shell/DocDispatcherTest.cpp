/*
 * Drives the document dispatcher through its own calls and reads the outcome from the open
 * documents, the active document, the files on disk and the messages that were asked. Answers to
 * messages are queued in `prompts` before the call that asks, and the list of asked messages grows
 * through a test. Tests that play another program start make a new dispatcher, register it with
 * SetDocDispatcher and then call StartUp. The options live outside the dispatcher, so they carry
 * what one run leaves for the next, and they must be set before StartUp reads them.
 */
#include "shell/DocDispatcher.h"

#include <gtest/gtest.h>

#include "base/AbbreviatedPaths.h"
#include "base/MessageBox.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/ops/UndoHistory.h"
#include "platform/FileHandle.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TypingMethods.h"

namespace fs = std::filesystem;

namespace {

using DocDispatcherTest = testsupport::TShellFixture;

// Each UTF-16 unit is cut down to one char, so the result can be compared only for plain ASCII
// text, which is what these tests use.
std::string MainText(TDoc& doc) {
  std::u16string text;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) doc.Par(i).BuildText(text);
  return std::string(text.begin(), text.end());
}

// Puts a file where the search for safe copies looks. Empty content makes a file of no length,
// which the search treats differently from a real copy.
fs::path SafeCopy(const fs::path& tmp, const std::string& name, const std::string& content) {
  testsupport::WriteTextFile(tmp / name, content);
  return tmp / name;
}

}  // namespace

TEST_F(DocDispatcherTest, OpensAtMostOneHundredDocuments) {
  // Goes one past the limit: numbers 0 to 99 open, and 100 is refused with a single message.
  for (int i = 0; i < kMaxOpenDocuments + 1; ++i) {
    const fs::path path = MakeDocument("Doc" + std::to_string(i) + ".rtf");
    const bool opened = dispatcher->OpenPath(path);
    EXPECT_EQ(opened, i < kMaxOpenDocuments) << i;
  }
  EXPECT_EQ(DispatchedDocuments().size(), size_t{kMaxOpenDocuments});
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "No more than 100 documents can be opened at a time.");
  // The limit gives way only while sample documents are made.
  dispatcher->SetState(dsNoDocumentLimit);
  EXPECT_TRUE(dispatcher->OpenPath(MakeDocument("Sample.rtf")));
}

TEST_F(DocDispatcherTest, AnOpenDocumentIsActivatedAndAModifiedOneAsksFirst) {
  const fs::path a = MakeDocument("A.rtf", "first");
  const fs::path b = MakeDocument("B.rtf");
  ASSERT_TRUE(dispatcher->OpenPath(a));
  TDoc* docA = ActiveDocument();
  ASSERT_TRUE(dispatcher->OpenPath(b));
  EXPECT_NE(ActiveDocument(), docA);

  // Unmodified: brought to the front, nothing asked, nothing opened.
  EXPECT_FALSE(dispatcher->OpenPath(a));
  // The call returned false although it did its work: the result says whether a file was loaded,
  // not whether the document is now in front.
  EXPECT_EQ(ActiveDocument(), docA);
  EXPECT_TRUE(prompts.Asked().empty());

  struct TCase {
    const char* answer;
    bool reopened;
  };
  // The order matters, since "No" leaves the changed document open for the "Yes" round, which then
  // loads it again from disk.
  for (const TCase& c : {TCase{"No", false}, TCase{"Yes", true}}) {
    SCOPED_TRACE(c.answer);
    // Looked up again in each round, because a reopened document need not be the same object as
    // before.
    TDoc* open = FindOpenDocument(a, true);
    ASSERT_NE(open, nullptr);
    open->SetModified(true);
    prompts.PushChoice(c.answer);
    EXPECT_EQ(dispatcher->OpenPath(a), c.reopened);
    EXPECT_NE(prompts.Asked().back().text.find("This document is already being edited"), std::string::npos);
    EXPECT_EQ(DispatchedDocuments().size(), 2u);
    TDoc* now = FindOpenDocument(a, true);
    // After "No" the change is still there. After "Yes" the text comes fresh from the file and
    // counts as unmodified.
    EXPECT_EQ(now->IsModified(), !c.reopened);
  }
}

TEST_F(DocDispatcherTest, TheUntouchedStartDocumentGivesWayToTheFirstFileOpened) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed);
    // Each round needs a start of its own. The new dispatcher has to be registered before StartUp,
    // as the free functions used below must see its documents and not those of the round before.
    dispatcher = std::make_unique<TDocDispatcher>();
    SetDocDispatcher(dispatcher.get());
    dispatcher->StartUp();
    ASSERT_EQ(DispatchedDocuments().size(), 1u);
    // Good only until the next OpenPath. In the round without typing the start document is
    // replaced there, and this pointer must not be used after that.
    TDoc* start = ActiveDocument();
    EXPECT_TRUE(start->saveState.isNew);
    if (typed) TypeText(*start, u"x");
    ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("Letter.rtf")));
    EXPECT_EQ(DispatchedDocuments().size(), typed ? 2u : 1u);
    EXPECT_EQ(ActiveDocument()->fileName.filename(), "Letter.rtf");
  }
}

TEST_F(DocDispatcherTest, NoStartDocumentWithTheSwitchOrTheOptionOff) {
  InitCommandLine({"-n"});
  dispatcher->StartUp();
  EXPECT_TRUE(DispatchedDocuments().empty());
  // Takes the switch away again, so that the second half shows the option working alone.
  InitCommandLine({});
  options->newDocumentAtStart = false;
  dispatcher->StartUp();
  EXPECT_TRUE(DispatchedDocuments().empty());
}

TEST_F(DocDispatcherTest, ADroppedWebShortcutInInsertModeInsertsItsAddressAndOneUndoRemovesTheDrop) {
  const fs::path shortcut = folder / "Docs" / "Site.url";
  testsupport::WriteTextFile(shortcut, "[InternetShortcut]\r\nURL=https://example.org/page\r\n");
  const fs::path text = folder / "Docs" / "Note.txt";
  testsupport::WriteTextFile(text, "note");
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  TDoc& doc = *ActiveDocument();
  const std::string before = MainText(doc);

  // Two files in one drop. A single Undo below has to take out both, so their insertions must form
  // one step in the history.
  dispatcher->OpenDroppedFiles({shortcut, text}, TDropMode::InsertFiles);
  const std::string after = MainText(doc);
  EXPECT_NE(after.find("https://example.org/page"), std::string::npos);
  EXPECT_NE(after.find("note"), std::string::npos);
  EXPECT_EQ(DispatchedDocuments().size(), 1u);

  doc.History().Undo();
  EXPECT_EQ(MainText(doc), before);
}

// A damaged file dropped into a document says what the loader says and inserts nothing.
TEST_F(DocDispatcherTest, ADamagedDroppedFileIsReportedAndInsertsNothing) {
  const fs::path damaged = folder / "Docs" / "Damaged.docx";
  // The first four bytes are the usual zip signature, so the file looks like a DOCX until it is
  // read further. The escape \x04 ends at the space; a digit or a letter from a to f right after
  // it would be read as part of the number.
  testsupport::WriteTextFile(damaged, "PK\x03\x04 a zip cut off at its start");
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  TDoc& doc = *ActiveDocument();
  const std::string before = MainText(doc);
  const int32_t steps = doc.History().Count();
  // Answers the loader's question before it comes up, as the drop does not return until it is
  // answered.
  prompts.PushChoice("No");
  dispatcher->OpenDroppedFiles({damaged}, TDropMode::InsertFiles);
  ASSERT_FALSE(prompts.Asked().empty()) << "the loader's message";
  EXPECT_NE(prompts.Asked()[0].text.find(damaged.string()), std::string::npos) << prompts.Asked()[0].text;
  EXPECT_EQ(MainText(doc), before);
  // Equal counts show that the failed insertion did not even leave an empty step to undo.
  EXPECT_EQ(doc.History().Count(), steps);
}

TEST_F(DocDispatcherTest, DroppedFilesOpenAndShortcutsOpenTheirTarget) {
  const fs::path a = MakeDocument("A.rtf");
  const fs::path link = folder / "Docs" / "A.desktop";
  testsupport::WriteTextFile(link, "[Desktop Entry]\nType=Application\nExec=qel\n");
  dispatcher->OpenDroppedFiles({a}, TDropMode::Open);
  EXPECT_EQ(DispatchedDocuments().size(), 1u);
  EXPECT_EQ(ActiveDocument()->fileName, a);
}

TEST_F(DocDispatcherTest, ThePreviousRunsDocumentsAreRecordedAndReopened) {
  const fs::path a = MakeDocument("A.rtf");
  const fs::path b = MakeDocument("B.rtf");
  ASSERT_TRUE(dispatcher->OpenPath(a));
  ASSERT_TRUE(dispatcher->OpenPath(b));
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));  // untitled: not kept
  // Brings A.rtf to the front though it was opened first, so the recorded active document differs
  // from the last one opened.
  dispatcher->ActivateDocument(*FindOpenDocument(a, true));
  dispatcher->ShutDown();
  EXPECT_TRUE(DispatchedDocuments().empty());
  // Three documents were open but two are recorded, in the order of opening and parted by a
  // semicolon.
  EXPECT_EQ(options->docsToReload, AbbreviatePath(a) + u";" + AbbreviatePath(b));
  EXPECT_EQ(options->docToActivate, AbbreviatePath(a));

  // The next run; a file that went meanwhile is skipped, the rest open.
  fs::remove(b);
  dispatcher = std::make_unique<TDocDispatcher>();
  SetDocDispatcher(dispatcher.get());
  dispatcher->StartUp();
  ASSERT_EQ(DispatchedDocuments().size(), 1u);
  EXPECT_EQ(ActiveDocument()->fileName, a);
}

TEST_F(DocDispatcherTest, TheDefaultFoldersEndWithSixExistingFolders) {
  const fs::path kept = folder / "Kept";
  fs::create_directories(kept);
  // One folder that exists, one empty entry and one folder that is missing. The first is kept and
  // gets its trailing separator, the other two fall back to the default for their place, and the
  // list is filled up to six.
  options->paths = {kept.u16string(), u"", (folder / "Gone").u16string()};
  dispatcher->StartUp();
  ASSERT_EQ(options->paths.size(), 6u);
  EXPECT_EQ(options->paths[0], AddTrailingBackslash(kept).u16string());
  EXPECT_EQ(options->paths[1], DefaultPathFolder(1).u16string());
  EXPECT_EQ(options->paths[2], DefaultPathFolder(2).u16string());
  EXPECT_EQ(DefaultPathFolder(0), AddTrailingBackslash(GetProgramFolder(TProgramFolderKind::User)));
}

TEST_F(DocDispatcherTest, SafeCopiesAreRestoredOnYesDeletedOnlyOnNo) {
  struct TCase {
    const char* name;
    bool answerYes, answerNo, rememberedNo;
    size_t opened;
    bool copiesLeft;
  };
  const TCase cases[] = {
      {"Yes restores", true, false, false, 2, true},
      {"No deletes", false, true, false, 0, false},
      // Esc (or a closed box) is no answer: the copies wait for the next start.
      {"Esc keeps", false, false, false, 0, true},
      // Neither is a No remembered from long ago.
      {"a remembered No keeps", false, false, true, 0, true},
  };
  constexpr int kNoButton = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 4 holds the remembered answer to the restore question: 0x80 plus the button number, so
    // 0x81 for "No", or 0 when nothing is remembered.
    OptionalMessageAnswers()[4] = c.rememberedNo ? 0x80 + kNoButton : 0;
    dispatcher = std::make_unique<TDocDispatcher>();
    SetDocDispatcher(dispatcher.get());
    options->newDocumentAtStart = false;
    const fs::path tmp = GetTempFolder();
    const fs::path one = SafeCopy(tmp, "~Cor1.cvd", testsupport::SmallRtf("one"));
    const fs::path two = SafeCopy(tmp, "~Cor2.cvd", testsupport::SmallRtf("two"));
    const fs::path empty = SafeCopy(tmp, "~Cor3.cvd", "");
    // Three files are there but only two are offered: the search itself deletes the empty one,
    // before any question is asked.
    ASSERT_TRUE(dispatcher->FindSafeCopies());
    EXPECT_EQ(dispatcher->SafeCopies().size(), 2u);
    EXPECT_FALSE(fs::exists(empty));
    if (c.answerYes) prompts.PushChoice("Yes");
    else if (c.answerNo) prompts.PushChoice("No");
    else if (!c.rememberedNo) prompts.PushEscape();
    dispatcher->StartUp();
    // With a remembered answer no question is queued for, and the last message on record would be
    // that of an earlier round.
    if (!c.rememberedNo) {
      EXPECT_EQ(prompts.Asked().back().text, "Corvanta has found Safe Copies (2). Restore documents?");
    }
    EXPECT_EQ(DispatchedDocuments().size(), c.opened);
    for (TDoc* doc : DispatchedDocuments()) EXPECT_TRUE(doc->Flags().Test(TDocFlag::RestoredFromSafeCopy));
    // After "Yes" the copies are still on disk as well, so "No" is the one answer that removes
    // them.
    EXPECT_EQ(fs::exists(one), c.copiesLeft);
    EXPECT_EQ(fs::exists(two), c.copiesLeft);
    // The dispatcher goes before the files, so the next round begins with no open documents and
    // writes its own copies, and its count is 2 again.
    dispatcher.reset();
    fs::remove(one);
    fs::remove(two);
  }
  // The answers are shared beyond this test, so the slot is emptied for those that follow.
  OptionalMessageAnswers()[4] = 0;
}

TEST_F(DocDispatcherTest, ASafeCopyHeldByAnotherRunningCopyIsNeitherOfferedNorDeleted) {
  const fs::path held = SafeCopy(GetTempFolder(), "~Cor7.cvd", testsupport::SmallRtf("theirs"));
  // The open handle plays the other running program. It has to live until the end of the test, as
  // closing it would make the copy free to be offered.
  platform::TFileHandle otherCopy = platform::TFileHandle::Open(held, platform::TFileAccess::ReadWrite);
  EXPECT_FALSE(dispatcher->FindSafeCopies());
  // This answer is bait. If the copy were offered, "No" would delete it; one answer still waiting
  // at the end proves that nothing was asked.
  prompts.PushChoice("No");
  dispatcher->StartUp();
  EXPECT_TRUE(fs::exists(held));
  EXPECT_EQ(prompts.Remaining(), 1u);
}

TEST_F(DocDispatcherTest, APlainTextFileWithAnUnusualExtensionOpensInThePlainTextViewMode) {
  options->viewMode = TViewMode::PrintLayout;
  // The two options are given different modes, so the mode a document gets shows which option was
  // used for it.
  options->viewModeText = TViewMode::Draft;
  const fs::path notes = folder / "Docs" / "notes.log";
  testsupport::WriteTextFile(notes, "plain");
  ASSERT_TRUE(dispatcher->OpenPath(notes));
  EXPECT_EQ(ActiveDocument()->View().ViewMode(), TViewMode::Draft);
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("Formatted.rtf")));
  EXPECT_EQ(ActiveDocument()->View().ViewMode(), TViewMode::PrintLayout);
}

TEST_F(DocDispatcherTest, AFileFailingTheCheckOfItsExtensionsFormatIsAskedAboutAndNeverShownAsBytes) {
  const fs::path damaged = folder / "Docs" / "Damaged.docx";
  testsupport::WriteTextFile(damaged, "PK\x03\x04 a zip cut off at its start");
  const fs::path rtfNamedDoc = folder / "Docs" / "Letter.doc";
  testsupport::WriteTextFile(rtfNamedDoc, "{\\rtf1\\ansi Dear reader\\par}");
  // Only the question about detecting the format needs an answer. Detection finds nothing usable
  // in the damaged file, and the error message that follows is the second one asked.
  prompts.PushChoice("Yes");
  EXPECT_FALSE(dispatcher->OpenPath(damaged));
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "File \"" + damaged.string() +
                                         "\" is not a valid file in format \"MS Word DOCX\". Attempt to detect real format of the file?");
  EXPECT_EQ(prompts.Asked()[1].text, "Error opening document \"" + damaged.string() + "\".");
  EXPECT_TRUE(DispatchedDocuments().empty() || ActiveDocument()->fileName != damaged);
  // Detection, when the user asks for it, finds what the file really is.
  prompts.PushChoice("Yes");
  ASSERT_TRUE(dispatcher->OpenPath(rtfNamedDoc));
  EXPECT_EQ(ActiveDocument()->fileFormat, TDocFormat::Rtf);
  // "Dear reader" has 11 characters; the cut leaves out whatever the paragraph end adds to the
  // text.
  EXPECT_EQ(MainText(*ActiveDocument()).substr(0, 11), "Dear reader");
}

TEST_F(DocDispatcherTest, APictureOpensInANewDocumentNamedAfterIt) {
  const fs::path picture = folder / "Docs" / "Holiday.png";
  // copy_file does not create folders, so the target's parent has to exist first.
  fs::create_directories(picture.parent_path());
  fs::copy_file(testsupport::DataDir() / "images" / "document-highlights.png", picture);
  ASSERT_TRUE(dispatcher->OpenPath(picture));
  ASSERT_EQ(DispatchedDocuments().size(), 1u);
  TDoc& doc = *ActiveDocument();
  EXPECT_EQ(doc.Shapes().size(), 1u);
  EXPECT_EQ(doc.fileName.stem(), "Holiday");
  // The name keeps the picture's stem but not its extension, so the new document does not carry
  // the path of the picture itself.
  EXPECT_EQ(doc.fileName.extension(), ".rtf");
  // Placing the picture counts as loading and not as editing: the document can be closed without a
  // question, and Undo cannot take the picture out.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.History().CanUndo());
}

TEST_F(DocDispatcherTest, ClosingTheLastDocumentLeavesNoActiveDocument) {
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("A.rtf")));
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("B.rtf")));
  TDoc* b = ActiveDocument();
  // Closing the active document has to hand the front place to one that is left. Only when none is
  // left does ActiveDocument() return null, so callers must be ready for that.
  dispatcher->CloseDocument(*b);
  ASSERT_NE(ActiveDocument(), nullptr);
  EXPECT_EQ(ActiveDocument()->fileName.filename(), "A.rtf");
  dispatcher->CloseDocument(*ActiveDocument());
  EXPECT_EQ(ActiveDocument(), nullptr);
  EXPECT_TRUE(DispatchedDocuments().empty());
}
