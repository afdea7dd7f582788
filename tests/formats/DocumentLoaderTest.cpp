/*
 * Runs whole document loads through TDoc::Load and checks what the caller, the user and the file
 * system see afterwards. Tests put small inputs on disk or in memory, describe them in a
 * TDocOpeningOptions, load them into a windowless document and inspect its text, flags, handles
 * and caret. The installed loader, OpenModeFlags and the access-denied list are shared by the
 * whole process, so the fixture sets them up before a test and restores the loader and mode
 * afterwards. Prompts are answered from a script, so answers must be queued before Load is called.
 * A second open handle plays the part of another program.
 */
#include "formats/DocumentLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/TempFiles.h"
#include "document/layout/LineQueries.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/ops/UndoHistory.h"
#include "formats/ReaderFrame.h"
#include "platform/FileHandle.h"
#include "platform/UserPrompt.h"
#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/support/PlainTextFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnwritableFile.h"

namespace {

// Binary mode keeps the bytes exactly as given, and truncation replaces a file left by an earlier
// run. The stream is a temporary, so it is flushed and closed at the end of its statement, before
// a caller can open the path.
std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
  const auto path = testsupport::TempDir() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// The paragraph's end mark comes out as \x02, which is why most expected strings end with it; a
// last paragraph left open has none. The index is passed on unchecked.
std::u16string ParText(const TDoc& doc, int32_t i) {
  std::u16string text;
  doc.Par(i).BuildText(text);
  return text;
}

// Lists the top level only, without descending into folders. A set makes the before and after
// listings comparable, since directory iteration has no fixed order, and comparing them reveals
// leftover entries as well as lost ones.
std::set<std::filesystem::path> TempFolderEntries() {
  std::set<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder())) entries.insert(entry.path());
  return entries;
}

// Probes from outside whether somebody still holds the file. The handle is a temporary that ends
// with its statement, so a successful probe does not itself keep the file held. Only EFileError
// counts as a refusal; other exceptions reach the test.
bool CanHoldForWriting(const std::filesystem::path& path) {
  try {
    (void)platform::TFileHandle::Open(path, platform::TFileAccess::ReadWrite);
    return true;
  } catch (const platform::EFileError&) {
    return false;
  }
}

class DocumentLoaderTest : public testing::Test {
 protected:
  // The current loader is taken out first so that m_previous receives what was there before this
  // test; installing first would make the test's own loader the one to restore. The mode and the
  // access-denied list are cleared because earlier tests may have left entries in them.
  void SetUp() override {
    m_previous = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    OpenModeFlags = 0;
    AccessDeniedFiles().clear();
  }
  // Resets the mode as well as the loader, because some tests leave OpenModeFlags set when they
  // end.
  void TearDown() override {
    SetDocumentFiles(m_previous);
    OpenModeFlags = 0;
  }

  // The default names RTF outright, so content that is not RTF counts as a mismatch. Tests that
  // want the loader to work out the format pass Detect instead.
  static TDocOpeningOptions FromFile(const std::filesystem::path& path, TDocFormat format = TDocFormat::Rtf) {
    TDocOpeningOptions options;
    options.fileName = path;
    options.format = format;
    return options;
  }
  // The options receive a pointer to the string's bytes, so callers keep the string in a variable
  // that lives until Load has returned. A literal passed here directly would become a temporary
  // that is gone before the load starts.
  static TDocOpeningOptions FromMemory(const std::string& bytes) {
    TDocOpeningOptions options;
    InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    return options;
  }

  // Starts with no answers queued; tests that expect silence check that Asked() stays empty. Tests
  // that loop over prompting cases declare a local script instead, so that each case counts its
  // own prompts.
  platform::TScriptedPrompts prompts;

 private:
  // The loader that was set before the test, kept only to be put back in TearDown.
  TDocumentFiles* m_previous = nullptr;
};

// Checks how the end of the text is settled, through the count in mainTextParEnds and the text of
// the last paragraph. "A\par B\par" has two paragraph ends: a plain load reports 2 and ends with a
// marked "B", a paste load drops the last mark and reports 1, and adding kOpenTemplate to the
// paste brings the count back to 2. EndWithParagraphMark closes an open "Hello", taking the count
// from 0 to 1.
TEST_F(DocumentLoaderTest, FinalMarkAndParagraphCountFollowTheCaller) {
  struct Case {
    const char* rtf;
    bool endWithMark;
    uint16_t openMode;
    int32_t parCount;
    std::u16string lastPar;
  };
  const Case cases[] = {
      {"{\\rtf1\\ansi Hello}", false, 0, 0, u"Hello"},  // open last paragraph joins what follows
      {"{\\rtf1\\ansi Hello}", true, 0, 1, u"Hello\x02"},
      {"{\\rtf1 A\\par B\\par}", false, 0, 2, u"B\x02"},  // the empty paragraph after the mark goes
      {"{\\rtf1 A\\par B\\par}", false, kOpenForPaste, 1, u"B"},
      {"{\\rtf1 A\\par B\\par}", false, kOpenForPaste | kOpenTemplate, 2, u"B\x02"},
  };
  // The mode is global, so every case assigns it, including the cases that need 0; otherwise the
  // mode of the case before would carry over.
  for (const Case& c : cases) {
    OpenModeFlags = c.openMode;
    auto doc = CreateWindowlessDocument();
    doc->Flags().Set(TDocFlag::EndWithParagraphMark, c.endWithMark);
    const std::string rtf = c.rtf;
    TDocOpeningOptions options = FromMemory(rtf);
    ASSERT_TRUE(doc->Load(options)) << c.rtf;
    EXPECT_EQ(options.mainTextParEnds, c.parCount) << c.rtf << " mode " << c.openMode;
    EXPECT_EQ(ParText(*doc, doc->ParCount() - 1), c.lastPar) << c.rtf << " mode " << c.openMode;
    EXPECT_FALSE(doc->Flags().Test(TDocFlag::Loading));
  }
  EXPECT_TRUE(prompts.Asked().empty());
}

// The number after \tblseltype travels through the reader into the options: 2 in the text gives 2.
// Without the control word the caller finds 255, which is how it can tell that no selection type
// was recorded.
TEST_F(DocumentLoaderTest, TheCopiedTableSelectionReachesTheCaller) {
  for (const auto& [rtf, expected] : {std::pair<std::string, int>{"{\\rtf1\\ansi\\tblseltype2 A\\par}", 2},
                                      std::pair<std::string, int>{"{\\rtf1\\ansi A\\par}", 255}}) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options = FromMemory(rtf);
    ASSERT_TRUE(doc->Load(options)) << rtf;
    EXPECT_EQ(options.tableSelectionType, expected) << rtf;
  }
}

// A normally opened file stays held for as long as its document lives. The load starts with
// Detect, so the Rtf found in both the options and the document is the loader's own finding.
TEST_F(DocumentLoaderTest, AFileIsKeptOpenAndHeldAgainstWriters) {
  const auto path = WriteFile("kept.rtf", "{\\rtf1\\ansi Kept\\par}");
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options = FromFile(path, TDocFormat::Detect);
  ASSERT_TRUE(doc->Load(options));
  EXPECT_EQ(options.format, TDocFormat::Rtf);
  EXPECT_EQ(doc->fileFormat, TDocFormat::Rtf);
  EXPECT_EQ(doc->fileName, path);
  EXPECT_EQ(doc->fileSize, static_cast<int64_t>(std::filesystem::file_size(path)));
  EXPECT_EQ(ParText(*doc, 0), u"Kept\x02");
  EXPECT_TRUE(doc->fileHandle.IsOpen());
  EXPECT_FALSE(CanHoldForWriting(path)) << "another program may read the file but not write it";
  EXPECT_EQ(doc->creationTime % 2, 0);
  // Destroying the document must release the hold. The same probe failed just above, so its
  // success here shows that the document was what kept writers out.
  doc.reset();
  EXPECT_TRUE(CanHoldForWriting(path));
}

// Each case names a format its content does not have and declines the offer that follows. The load
// then fails, the format is reset to Unknown and nothing keeps the file open.
TEST_F(DocumentLoaderTest, FailuresTellTheUserOnceAndReleaseTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    TDocFormat format;
    std::vector<std::string> answers;  // button captions, in order
    std::string firstMessage;          // what the user is told first ("" nothing)
    TDocFormat formatAfter;
  };
  const std::string notRtf = "Just some text";
  const Case cases[] = {
      {"mismatch-no.rtf", notRtf, TDocFormat::Rtf, {"No"}, "is not a valid file in format \"Rich Text Format\"",
       TDocFormat::Unknown},
      // A zip signature alone makes no package.
      {"package.odt", std::string("PK\x03\x04", 4), TDocFormat::Odt, {"No"}, "is not a valid file in format \"OpenDocument ODF\"",
       TDocFormat::Unknown},
  };
  for (const Case& c : cases) {
    // A new script for each case keeps the prompts of one case out of the counts of the next.
    platform::TScriptedPrompts script;
    for (const std::string& answer : c.answers) script.PushChoice(answer);
    const auto path = WriteFile(c.name, c.bytes);
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options = FromFile(path, c.format);
    EXPECT_FALSE(doc->Load(options)) << c.name;
    EXPECT_EQ(options.format, c.formatAfter) << c.name;
    if (!c.firstMessage.empty()) {
      ASSERT_FALSE(script.Asked().empty()) << c.name;
      // Searches for a part of the message, since the full text also contains the path of the
      // file.
      EXPECT_NE(script.Asked()[0].text.find(c.firstMessage), std::string::npos) << script.Asked()[0].text;
    }
    if (c.answers.back() == "OK") {
      EXPECT_EQ(script.Asked().back().text, "Error opening document \"" + path.string() + "\".") << c.name;
    }
    // Equal counts mean that every queued answer was used and that no further prompt followed.
    EXPECT_EQ(script.Asked().size(), c.answers.size()) << c.name;
    EXPECT_FALSE(doc->fileHandle.IsOpen()) << c.name;
    // The check on fileHandle covers only the document's own handle; this one would also notice a
    // hold left elsewhere in the loader.
    EXPECT_TRUE(CanHoldForWriting(path)) << c.name;
  }
}

// The same kind of mismatch as in the failure cases, but with no answer queued. The flag
// suppresses the question and the outcome equals a "No": the load fails and the format becomes
// Unknown.
TEST_F(DocumentLoaderTest, QuietLoadsFailWithoutAWord) {
  const auto path = WriteFile("quiet.rtf", "Just some text");
  auto doc = CreateWindowlessDocument();
  doc->Flags().Set(TDocFlag::QuietAboutFormat);
  TDocOpeningOptions options = FromFile(path);
  EXPECT_FALSE(doc->Load(options));
  EXPECT_EQ(options.format, TDocFormat::Unknown);
  EXPECT_TRUE(prompts.Asked().empty());
}

// The file is never created, whatever its name suggests. "Retry" makes the loader try again, fail
// again and ask again, and "Cancel" ends it, so two answers match two prompts.
TEST_F(DocumentLoaderTest, MissingFilesOfferRetryUntilCancelled) {
  const auto path = testsupport::TempDir() / "appears-later.rtf";
  prompts.PushChoice("Retry");
  prompts.PushChoice("Cancel");
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options = FromFile(path);
  EXPECT_FALSE(doc->Load(options));
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + path.string() + "\".");
}

TEST_F(DocumentLoaderTest, FilesOverTwoGigabytesAreRefusedWhole) {
  const auto path = WriteFile("huge.rtf", "{\\rtf1\\ansi Huge}");
  // Grows the file to 2,147,483,649 bytes, one more than 2 GiB. The operand is 64 bits wide
  // because 2 << 30 does not fit a 32-bit int. The content still begins as valid RTF, which leaves
  // the size as the reason for the refusal.
  std::filesystem::resize_file(path, (uint64_t{2} << 30) + 1);  // sparse
  prompts.PushChoice("OK");
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options = FromFile(path);
  EXPECT_FALSE(doc->Load(options));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Error opening document \"" + path.string() + "\".");
  std::filesystem::remove(path);
}

// Adds nothing to the fixture; the separate name makes these tests a suite of their own that can
// be selected or left out by a filter. They depend on how the platform treats held and
// write-protected files.
class DocumentLoaderFileAccessTest : public DocumentLoaderTest {};

TEST_F(DocumentLoaderFileAccessTest, FilesHeldElsewhereAreReadFromAPrivateCopyThatGoesAway) {
  const auto path = WriteFile("held.rtf", "{\\rtf1\\ansi Held\\par}");
  // Stays open until the test ends, so every load below meets a file that is already in use.
  platform::TFileHandle other = platform::TFileHandle::Open(path, platform::TFileAccess::ReadWrite);
  // Taken after the test's own file and handle exist, so that a later difference can only come
  // from what happens during the loads.
  const auto tempBefore = TempFolderEntries();
  struct Case {
    bool askFirst;
    const char* answer;
    bool loads;
  };
  // The three ways through: asked and declined, asked and accepted, and copied without asking.
  // Only the declined case fails.
  for (const Case c : {Case{true, "No", false}, Case{true, "Yes", true}, Case{false, nullptr, true}}) {
    platform::TScriptedPrompts script;
    if (c.answer) script.PushChoice(c.answer);
    auto doc = CreateWindowlessDocument();
    doc->Flags().Set(TDocFlag::CopyLockedFilesWithoutAsking, !c.askFirst);
    TDocOpeningOptions options = FromFile(path);
    EXPECT_EQ(doc->Load(options), c.loads);
    EXPECT_EQ(script.Asked().size(), c.askFirst ? 1u : 0u);
    if (c.askFirst) {
      EXPECT_EQ(script.Asked()[0].text, "File \"" + path.string() + "\" is used by another program. Make a copy?");
    }
    if (!c.loads) continue;
    EXPECT_TRUE(doc->Flags().Test(TDocFlag::WorkingOnCopy));
    // The document keeps the name of the original although its text came from the copy. With no
    // handle and a size of 0, it makes no claim on the original file.
    EXPECT_EQ(doc->fileName, path);
    EXPECT_EQ(doc->fileSize, 0);
    EXPECT_FALSE(doc->fileHandle.IsOpen());
    EXPECT_EQ(ParText(*doc, 0), u"Held\x02");
  }
  // Compared after the loop, when all the documents are gone, so it covers the declined case as
  // well as both copied ones.
  EXPECT_EQ(TempFolderEntries(), tempBefore) << "every copy is deleted";
}

// The progress bar is the last thing the loader shows before the reader runs; a failure there
// stands for any exception that escapes a reader.
TEST_F(DocumentLoaderFileAccessTest, AnEscapingExceptionLeavesNoCopyAndNoLoadingFlag) {
  // Overrides one hook and inherits the rest from the null hooks, so the exception has a single
  // known origin.
  struct TThrowingShell : TNullDocShellHooks {
    void StartProgress(const std::string&, int32_t) override { throw std::runtime_error("no progress"); }
  } shell;
  // The hooks are global and point to a local object, so the previous ones must be put back before
  // this scope ends.
  TDocShellHooks* previous = SetDocShellHooks(&shell);
  const auto path = WriteFile("held-throw.rtf", "{\\rtf1\\ansi Held\\par}");
  platform::TFileHandle other = platform::TFileHandle::Open(path, platform::TFileAccess::ReadWrite);
  const auto tempBefore = TempFolderEntries();
  auto doc = CreateWindowlessDocument();
  // Makes the loader copy the held file without a prompt, so a private copy is in play when the
  // exception is thrown.
  doc->Flags().Set(TDocFlag::CopyLockedFilesWithoutAsking);
  TDocOpeningOptions options = FromFile(path);
  // EXPECT rather than ASSERT: a failed ASSERT would return from the test here and leave the
  // global hooks pointing to the destroyed shell.
  EXPECT_THROW((void)doc->Load(options), std::runtime_error);
  SetDocShellHooks(previous);
  EXPECT_FALSE(doc->Flags().Test(TDocFlag::Loading));
  EXPECT_FALSE(doc->fileHandle.IsOpen());
  EXPECT_EQ(TempFolderEntries(), tempBefore);
}

// Two kinds of refusal both end in a read-only document without a prompt, but only one is
// recorded. The denied file is loaded twice and listed once, and the file that merely lacks its
// write bit is not listed.
TEST_F(DocumentLoaderFileAccessTest, RefusedWritingOpensReadOnlyAndListsTheFileOnce) {
  const auto denied = WriteFile("denied.rtf", "{\\rtf1\\ansi Denied\\par}");
  const auto readOnly = WriteFile("read-only.rtf", "{\\rtf1\\ansi Read only\\par}");
  // These objects make the files unwritable and must live through the loads below.
  testsupport::TUnwritableFile deniedFile(denied);
  testsupport::TUnwritableFile readOnlyFile(readOnly, testsupport::TUnwritableFile::NoWriteBit);
  // Some users and file systems can write regardless of permissions, so the test is skipped where
  // the refusal cannot be produced.
  if (!deniedFile.Usable() || !readOnlyFile.Usable()) GTEST_SKIP() << "this file system cannot refuse writing to this user";
  for (const auto& path : {denied, denied, readOnly}) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options = FromFile(path);
    ASSERT_TRUE(doc->Load(options)) << path;
    EXPECT_TRUE(doc->Flags().Test(TDocFlag::OpenedReadOnly));
    EXPECT_FALSE(doc->fileHandle.IsOpen()) << "read-only documents keep no handle";
  }
  EXPECT_EQ(AccessDeniedFiles(), std::vector<std::filesystem::path>{denied});
  EXPECT_TRUE(prompts.Asked().empty());
}

// The file itself is writable; the read-only state comes from OpenModeFlags alone. The
// access-denied list therefore stays empty, unlike after a refused open.
TEST_F(DocumentLoaderFileAccessTest, OpeningReadOnlyOnRequestKeepsWritersOut) {
  const auto path = WriteFile("asked-read-only.rtf", "{\\rtf1\\ansi Text\\par}");
  OpenModeFlags = kOpenReadOnly;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options = FromFile(path);
  ASSERT_TRUE(doc->Load(options));
  EXPECT_TRUE(doc->Flags().Test(TDocFlag::OpenedReadOnly));
  EXPECT_TRUE(AccessDeniedFiles().empty());
}

// Both files hold identical bytes and are loaded with the same flag, so only their origin can make
// a difference. The recorded name is adopted for the file from MakeTempFileOfKind and ignored for
// the one written into the test folder. The recorded format applies to both.
TEST_F(DocumentLoaderTest, OnlyTheProgramsOwnSafeCopiesNameTheFileTheyStandFor) {
  const std::string rtf =
      "{\\rtf1\\ansi{\\info{\\*\\autosavedorigname /home/someone/.profile}{\\*\\autosavedorigfmt DOC}}Restored\\par}";
  const auto genuine = MakeTempFileOfKind(TTempKind::SafeCopy);
  std::ofstream(genuine, std::ios::binary) << rtf;
  const auto planted = WriteFile("planted.cvd", rtf);
  for (const auto& path : {genuine, planted}) {
    auto doc = CreateWindowlessDocument();
    doc->Flags().Set(TDocFlag::RestoredFromSafeCopy);
    TDocOpeningOptions options = FromFile(path, TDocFormat::Detect);
    ASSERT_TRUE(doc->Load(options)) << path;
    if (path == genuine) EXPECT_EQ(doc->fileName, "/home/someone/.profile");
    else EXPECT_NE(doc->fileName.filename(), ".profile") << "a planted copy makes a new document";
    // The bytes are RTF, but the recorded original format "DOC" decides what the document reports.
    EXPECT_EQ(doc->fileFormat, TDocFormat::WordBinary);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->History().savedMarker, kUnknownMarker);
    EXPECT_FALSE(doc->fileHandle.IsOpen());
    // The open handle belongs to the safe copy and not to fileHandle, because the document's name
    // refers to a different file from the one that was read.
    EXPECT_TRUE(doc->safeCopyHandle.IsOpen());
    EXPECT_EQ(doc->safeCopyPath, path);
    EXPECT_TRUE(doc->Flags().Test(TDocFlag::SafeCopyIsRestoredFile));
    EXPECT_EQ(doc->fileSize, 0);
  }
  std::filesystem::remove(genuine);
}

// Scale and zoom mode are stored by separate control words and both must arrive: choosing
// PageWidth does not discard the 150.
TEST_F(DocumentLoaderTest, TheRecordedZoomIsApplied) {
  const std::string rtf = "{\\rtf1\\ansi\\viewscale150\\viewzk2 Zoomed\\par}";
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options = FromMemory(rtf);
  ASSERT_TRUE(doc->Load(options));
  EXPECT_EQ(doc->View().Zoom(), 150);
  EXPECT_EQ(doc->View().ZoomMode(), TZoomMode::PageWidth);
}

// The text gives paragraph 0 "A", paragraph 1 "Bcde" and an empty paragraph 2, and both stored
// numbers count from zero. Character 99 in "Bcde" becomes 4, just after the last letter. Paragraph
// 9 becomes 2, where the stored character 2 must shrink to 0 because that paragraph is empty.
TEST_F(DocumentLoaderTest, TheStoredCaretIsClampedToTheDocument) {
  struct Case {
    const char* words;
    int32_t par, character;
  };
  const Case cases[] = {
      {"\\dskparnr1\\dskcharnr2", 1, 2},
      {"\\dskparnr9\\dskcharnr2", 2, 0},    // beyond the text: its last paragraph
      {"\\dskparnr1\\dskcharnr99", 1, 4},   // beyond the paragraph: its last character
  };
  for (const Case& c : cases) {
    const std::string rtf = std::string("{\\rtf1\\ansi{\\info") + c.words + "}A\\par Bcde\\par\\par}";
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options = FromMemory(rtf);
    ASSERT_TRUE(doc->Load(options)) << c.words;
    EXPECT_EQ(doc->caret.paragraph, c.par) << c.words;
    EXPECT_EQ(doc->caret.character, c.character) << c.words;
  }
}

// Labels exist only once lists are numbered: whatever format a document came in, it is shown, and
// written as text, with its numbers and bullets from the start.
TEST_F(DocumentLoaderTest, ListsOfEveryFormatAreNumberedOnLoad) {
  docxtest::TDocxPackage docx;
  docx.parts["word/numbering.xml"] = docxtest::WPart(
      "w:numbering",
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
      R"(<w:lvlText w:val="%1."/><w:suff w:val="space"/></w:lvl><w:lvl w:ilvl="1"><w:start w:val="1"/>)"
      R"x(<w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%2)"/><w:suff w:val="space"/></w:lvl></w:abstractNum>)x"
      R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)");
  // Builds one paragraph that belongs to list 1 at the given level, counted from 0.
  const auto item = [](int level, const std::string& text) {
    return R"(<w:p><w:pPr><w:numPr><w:ilvl w:val=")" + std::to_string(level) +
           R"("/><w:numId w:val="1"/></w:numPr></w:pPr><w:r><w:t>)" + text + "</w:t></w:r></w:p>";
  };
  // "Second" returns to level 0 after the nested item and must continue with 2, not start again at
  // 1. The last paragraph has no list properties and shows that numbering stops.
  docx.body = item(0, "First") + item(1, "Sub") + item(0, "Second") + "<w:p><w:r><w:t>After</w:t></w:r></w:p>";
  odttest::TOdtParts odt;
  // The same two levels as in the DOCX, but this format counts them from 1, and nesting comes from
  // a list inside a list item instead of a level number.
  odt.contentAutomatic =
      "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" style:num-format=\"1\" "
      "style:num-suffix=\".\"/><text:list-level-style-number text:level=\"2\" style:num-format=\"a\" style:num-suffix=\")\"/>"
      "</text:list-style>";
  odt.body = "<text:list text:style-name=\"L1\"><text:list-item><text:p>First</text:p><text:list><text:list-item>"
             "<text:p>Sub</text:p></text:list-item></text:list></text:list-item><text:list-item><text:p>Second</text:p>"
             "</text:list-item></text:list><text:p>After</text:p>";
  // \ilvl1 stays in force until \pard, so "Second" needs \pard\ls1 to get back to the first level.
  const std::string rtfList =
      "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow1{\\leveltext\\'02\\'00.;}}"
      "{\\listlevel\\levelnfc4\\levelstartat1\\levelfollow1{\\leveltext\\'02\\'01);}}\\listid5}}"
      "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}"
      "\\pard\\ls1 First\\par\\ilvl1 Sub\\par\\pard\\ls1 Second\\par\\pard After\\par}";
  // Each paragraph numbered on its own, as older writers did, with a bullet the next paragraph keeps.
  const std::string rtfOldStyle =
      "{\\rtf1\\ansi\\pard{\\pntext 1\\tab}{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta .}}First\\par"
      "\\pard{\\pntext 2\\tab}{\\*\\pn\\pnlvlbody\\pnstart2\\pndec{\\pntxta .}}Second\\par"
      "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb -}}Dot\\par More\\par\\pard After\\par}";
  // The package files are written while this array is being initialised. In the old-style case the
  // source bullet is "-", yet the plain text shows "*".
  const struct {
    std::string name;
    std::filesystem::path path;
    std::string text;
  } cases[] = {
      {"rtf list table", WriteFile("labels.rtf", rtfList), "1. First\na) Sub\n2. Second\nAfter"},
      {"rtf old style", WriteFile("labels-old.rtf", rtfOldStyle), "1. First\n2. Second\n* Dot\n* More\nAfter"},
      {"docx", docx.Write("labels.docx"), "1. First\na) Sub\n2. Second\nAfter"},
      {"odt", testsupport::WriteZipPackage(testsupport::TempDir() / "labels.odt", odttest::OdtEntries(odt)),
       "1. First\na) Sub\n2. Second\nAfter"},
  };
  for (const auto& c : cases) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options = FromFile(c.path, TDocFormat::Detect);
    ASSERT_TRUE(doc->Load(options)) << c.name;
    const TPar& first = doc->Par(0);
    ASSERT_NE(first.ListLabel(), nullptr) << c.name << ": the layout draws the label paragraph";
    EXPECT_EQ(testsupport::PlainTextFileOf(*doc), c.text) << c.name;
  }
}

// The page shows a loaded list's labels: the first line of an item carries its laid-out label.
TEST_F(DocumentLoaderTest, ALoadedListItemsFirstLineShowsItsLabel) {
  // Declared before the document, which is given a pointer to it: locals are destroyed in reverse
  // order, so the layout outlives the document.
  TPageLayout layout;
  auto doc = CreateWindowlessDocument(&layout);
  const std::string rtf =
      "{\\rtf1\\ansi{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}"
      "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\\pard\\ls1 Item\\par}";
  TDocOpeningOptions options = FromMemory(rtf);
  ASSERT_TRUE(doc->Load(options));
  // Lays out the document, so that the item and its label have lines to examine below.
  PaginateAll(*doc);
  TPar& item = doc->Par(0);
  ASSERT_FALSE(item.Lines().empty());
  EXPECT_TRUE(LineShowsListLabel(*item.Lines().front()));
  ASSERT_NE(item.ListLabel(), nullptr);
  EXPECT_FALSE(item.ListLabel()->Lines().empty());
  std::u16string label;
  item.ListLabel()->BuildText(label);
  // Compares only the number and its full stop, leaving open what separates the label from the
  // text.
  EXPECT_EQ(label.substr(0, 2), u"1.");
}

}  // namespace
