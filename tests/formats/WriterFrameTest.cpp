// The write dispatcher: safe replacement of the saved file, write errors with Retry and Cancel,
// the output buffer's blocks, protected documents, the bookkeeping after a save and the
// format-loss question.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Encryption.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentFileHandle.h"
#include "formats/OutputBuffer.h"
#include "formats/WriterFrame.h"
#include "platform/FileHandle.h"
#include "platform/FileIo.h"
#include "platform/UserPrompt.h"
#include "tests/formats/rtf/RtfWriterFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Binary mode writes the bytes as given. The stream is a temporary that closes at the end of the
// statement, so the file is complete before the next line reads or replaces it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Files of the folder other than the given one: a failed save leaves no stray new file behind.
int OtherFiles(const fs::path& folder, const fs::path& keep) {
  // Entries of whatever type count, and paths are compared as written, without resolving them. The
  // path to keep must therefore be built from the same folder value, as TSavedDoc does with folder
  // / "doc.rtf".
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path() != keep) ++n;
  return n;
}

// A document of n paragraphs of 100 characters saved as its own file in a fresh folder.
struct TSavedDoc {
  // The folder is emptied before it is made, because files left by an earlier run would be counted
  // by OtherFiles. The old content is a short fixed text, so one comparison tells whether a save
  // touched the file.
  explicit TSavedDoc(int paragraphs, const std::string& name) : fixture({}) {
    folder = testsupport::TempDir() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = folder / "doc.rtf";
    WriteText(path, "{\\rtf1 old}");
    std::vector<TParDescription> pars;
    // Each paragraph brings 100 characters and its mark. With 3000 paragraphs that is at least
    // 300000 bytes of output, more than four blocks of 65536, so a save has to flush several
    // times.
    for (int i = 0; i < paragraphs; ++i) pars.push_back({TContentBuilder().Text(std::u16string(100, u'x')).Mark()});
    FillParagraphs(*fixture.doc, pars);
    fixture.doc->fileName = path;
    // Set last, so that the mark is on when the save begins, and a cleared mark afterwards can
    // only come from the save.
    fixture.doc->SetModified(true);
  }
  TDocFileResult Save() {
    // The options name no file, so the write goes to the document's own fileName, which is the
    // path set above.
    TDocSavingOptions options;
    return WriteDocument(*fixture.doc, options);
  }
  TRtfFixture fixture;
  fs::path folder;
  fs::path path;
};

}  // namespace

TEST(WriterFrame, GoodSaveReplacesFileAndClearsModifiedMark) {
  TSavedDoc saved(3, "good-save");
  // This is mode 0640. A new file made under the common umask 022 would get 0644, so the
  // comparison at the end notices a replacement that did not take over the old mode.
  fs::permissions(saved.path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::vector<fs::path> recent;
  WriterHooks().addToRecentDocuments = [&](const fs::path& p) { recent.push_back(p); };
  ASSERT_TRUE(saved.Save().Ok());
  WriterHooks().addToRecentDocuments = nullptr;
  // The document holds its file open and locked against others again.
  EXPECT_TRUE(HasFileHandle(*saved.fixture.doc));
  EXPECT_THROW(platform::TFileHandle::Open(saved.path, platform::TFileAccess::Read), platform::EFileError);
  CloseFileHandle(*saved.fixture.doc);
  const std::string rtf = TRtfFixture::ReadFile(saved.path);
  EXPECT_EQ(rtf.substr(0, 17), "{\\rtf1\\ansi\\uc0\\d");
  EXPECT_EQ(rtf.back(), '}');
  EXPECT_FALSE(saved.fixture.doc->IsModified());
  EXPECT_EQ(recent, std::vector<fs::path>{saved.path});
  EXPECT_EQ(OtherFiles(saved.folder, saved.path), 0);
  // The new file keeps the old one's permissions.
  EXPECT_EQ(fs::status(saved.path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriterFrame, WriteFailingMidwayKeepsOldFile) {
  // Enough text for several 64 KB blocks, so the fault strikes after the first flushes.
  TSavedDoc saved(3000, "failing-write");
  platform::TScriptedPrompts prompts;
  // Two answers for two questions: Retry runs into the same limit and brings the message again,
  // then Cancel ends the save. That is why exactly two prompts are expected below.
  prompts.PushChoice("Retry");
  prompts.PushChoice("Cancel");
  std::vector<fs::path> recent;
  WriterHooks().addToRecentDocuments = [&](const fs::path& p) { recent.push_back(p); };
  TDocFileResult result;
  {
    // The limit of 102400 bytes lets the first block of 65536 through and stops the second, which
    // would end at 131072. The inner scope lifts it before the checks, so it applies to the save
    // alone.
    const testsupport::TFileSizeLimit limit(100 * 1024);
    result = saved.Save();
  }
  // The lambda refers to the local vector above, so the hook is emptied before that vector goes
  // out of scope.
  WriterHooks().addToRecentDocuments = nullptr;
  EXPECT_TRUE(recent.empty());
  EXPECT_FALSE(result.Ok());
  ASSERT_EQ(prompts.Asked().size(), 2u);
  // The system's reason follows on a line of its own (the message's "\r", shown as a line break).
  EXPECT_EQ(prompts.Asked()[0].text,
            "Error writing file \"" + saved.path.string() + "\".\n" + std::strerror(EFBIG) + ".");
  EXPECT_EQ(TRtfFixture::ReadFile(saved.path), "{\\rtf1 old}");
  EXPECT_EQ(OtherFiles(saved.folder, saved.path), 0);
  EXPECT_TRUE(saved.fixture.doc->IsModified());
}

TEST(WriterFrame, FolderWhereNoFileCanBeMade) {
  TSavedDoc saved(1, "unwritable");
  // An ordinary user saves to the document's own file in a folder without write permission: the
  // old file stays readable, but no new one can be made beside it. The superuser needs another
  // target, chosen below.
  fs::path target = saved.path;
  if (geteuid() == 0) {
    // Permissions do not stop the superuser; a folder of the kernel's does.
    target = "/proc/corvanta-no-such.rtf";
  } else {
    fs::permissions(saved.folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Cancel");
  TDocSavingOptions options;
  options.fileName = target;
  const TDocFileResult result = WriteDocument(*saved.fixture.doc, options);
  // Write permission comes back here, since a later run has to empty the folder before it can
  // start.
  fs::permissions(saved.folder, fs::perms::owner_all);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(TRtfFixture::ReadFile(saved.path), "{\\rtf1 old}");
  EXPECT_TRUE(saved.fixture.doc->IsModified());
  // For the superuser the target is a different path, so this also shows that a failed save under
  // another name leaves the document's own name in place.
  EXPECT_EQ(saved.fixture.doc->fileName, saved.path);
}

TEST(WriterFrame, OutputOfWholeBlocksEndsAtLastByte) {
  const fs::path path = testsupport::TempDir() / "blocks.bin";
  // Two totals are exact multiples of the block size and one runs 5 bytes over. The multiples
  // would reveal an extra empty flush at the end, the third a lost remainder.
  for (const size_t total : {size_t{65536}, size_t{3 * 65536}, size_t{65536 + 5}}) {
    std::string written;
    int flushes = 0;
    {
      // The buffer lives in an inner scope, so its destructor has run before the totals are
      // compared. Bytes handed over a second time on destruction would show up as a wrong size or
      // flush count.
      TOutputBuffer output([&](const uint8_t* data, size_t size) {
        written.append(reinterpret_cast<const char*>(data), size);
        ++flushes;
      }, u"x", false, 0);
      for (size_t i = 0; i < total; ++i) output.WriteOutByte(static_cast<uint8_t>(i));
      output.FlushOutput();
      EXPECT_EQ(output.FlushedBytes(), total);
      EXPECT_EQ(output.BufferedBytes(), 0);
    }
    EXPECT_EQ(written.size(), total);
    // This is the division rounded up: 65536 bytes give 1 flush, 196608 give 3 and 65541 give 2.
    // FlushOutput on a buffer that has just been emptied must therefore not call the sink again.
    EXPECT_EQ(flushes, static_cast<int>((total + 65535) / 65536));
  }
}

TEST(WriterFrame, ProtectedDocumentInOneBlock) {
  TSavedDoc saved(2, "protected");
  saved.fixture.doc->storedPassword = EncryptionManager().ProtectPassword("secret");
  TDocSavingOptions options;
  options.format = TDocFormat::Protected;
  options.flags = sfCopy;
  ASSERT_TRUE(WriteDocument(*saved.fixture.doc, options).Ok());
  std::string file = TRtfFixture::ReadFile(saved.path);
  // The file must hold more than header and check value. Otherwise the unsigned subtractions below
  // would wrap around, and there would be no body byte for the closing brace to be found in.
  ASSERT_GT(file.size(), kDocumentHeaderSize + kCheckValueSize);
  EXPECT_EQ(file.substr(0, kDocumentSignature.size()), kDocumentSignature);

  // Reading back: the header installs the keys; body and check value decipher as one stream.
  TEncryptionManager reader;
  ASSERT_TRUE(reader.ReadDocumentHeader(reinterpret_cast<const uint8_t*>(file.data()), "secret"));
  // What remains is the enciphered body followed by the enciphered check value. Both are
  // deciphered in place, the body first, because the cipher runs through them in file order.
  std::string rest = file.substr(kDocumentHeaderSize);
  reader.DecryptBuffer(reinterpret_cast<uint8_t*>(rest.data()), rest.size() - kCheckValueSize);
  // The expected value is computed before the stored one goes through the reader, so that the last
  // DecryptBuffer call cannot influence it.
  const TCipherKey expected = reader.Hash(reader.CheckValue().data(), kCheckValueSize);
  reader.DecryptBuffer(reinterpret_cast<uint8_t*>(rest.data() + rest.size() - kCheckValueSize), kCheckValueSize);
  EXPECT_EQ(rest.substr(0, 6), "{\\rtf1");
  EXPECT_EQ(rest[rest.size() - kCheckValueSize - 1], '}');
  EXPECT_EQ(rest.substr(rest.size() - kCheckValueSize), std::string(expected.begin(), expected.end()));
}

TEST(WriterFrame, SelectionInsideOneCellWritesNoRowDefinition) {
  TRtfFixture fixture({{TContentBuilder().Text(u"cell text").Mark(), TStory::Main, true}});
  const std::string rtf = fixture.WriteToMemory(RangeOf(0, 1, 0, 4));
  // In RTF \trowd opens a row's definition, so the search covers the whole output and not just its
  // start. The output is printed when the check fails.
  EXPECT_EQ(rtf.find("\\trowd"), std::string::npos) << rtf;
}

TEST(WriterFrame, MemoryTargetIsSizedBeforeTheWrite) {
  struct TCase {
    const char* name;
    int paragraphs;
    int pictures;  // shape tokens in the first paragraph
    int selectedShapes;
    // The cases show 256 bytes for a paragraph and 65536 for a picture or selected shape, with the
    // sum rounded up to a power of two: 66048 becomes 131072, while 256 stays. Had the paragraph
    // been counted along with the two selected shapes, 131328 would have become 262144.
    int32_t capacity;
  };
  const TCase cases[] = {
      {"three paragraphs", 3, 0, 0, 1024},       // 768 bytes
      {"a picture", 2, 1, 0, 131072},            // 512 + 65536
      {"selected shapes", 1, 0, 2, 131072},      // 2 x 65536, paragraphs not counted
      {"no selected shape", 1, 0, 0, 256},
  };
  // One shape serves all cases. The content holds only its handle, so the shape is declared
  // outside the loop and outlives each fixture that refers to it.
  TShape picture;
  for (const TCase& c : cases) {
    std::vector<TParDescription> pars;
    for (int i = 0; i < c.paragraphs; ++i) {
      TContentBuilder content;
      for (int k = 0; i == 0 && k < c.pictures; ++k) content.Token(ttShape, static_cast<int32_t>(picture.Handle()));
      pars.push_back({content.Text(u"x").Mark()});
    }
    TRtfFixture fixture(pars);
    // The vector gets its full size at once and does not grow afterwards, so the pointers put into
    // selectedShapes stay valid.
    std::vector<TShape> shapes(static_cast<size_t>(c.selectedShapes));
    for (TShape& shape : shapes) fixture.doc->selectedShapes.push_back(&shape);
    TMemory target;
    // The target starts with old text to show that reserving also empties it: the length must be 0
    // while the capacity is already the estimate.
    target.AppendAnsiText("stale");
    TDocSavingOptions options;
    options.target = &target;
    options.flags = c.selectedShapes > 0 ? uint32_t{sfSelectedShapes} : 0u;
    TOutputBuffer output(target);
    TDocWriteContext context(*fixture.doc, options, output);
    ReserveMemoryTarget(context);
    EXPECT_EQ(target.Length(), 0) << c.name;
    EXPECT_EQ(target.Capacity(), std::max(c.capacity, 64)) << c.name;
  }
}

TEST(WriterFrame, ProgressAndBookkeepingFollowWhatTheWriteIsFor) {
  // Puts itself in place of the current shell hooks on construction and gives the previous ones
  // back on destruction, so each case records just its own progress messages and can pretend that
  // a copy is in progress.
  class TProgressShell : public TNullDocShellHooks {
   public:
    TProgressShell() { m_previous = SetDocShellHooks(this); }
    ~TProgressShell() override { SetDocShellHooks(m_previous); }
    void StartProgress(const std::string& message, int32_t) override { messages.push_back(message); }
    bool CopyInProgress() const override { return copying; }
    std::vector<std::string> messages;
    bool copying = false;

   private:
    TDocShellHooks* m_previous = nullptr;
  };
  struct TCase {
    const char* name;
    TWriteActivity activity;
    bool copying;
    uint32_t flags;
    bool toOtherFile;
    std::string progress;  // with %s for the file name shown; empty: no progress
    bool newRevisionTime;
    bool addedToRecent;
    bool savedAsOwnFile;
  };
  // The three rows with sfCopy leave the revision time and the recent list alone, while the two
  // without it change both. Only the document's own save also clears the modified mark, so writing
  // without the copy flag is not enough for that.
  const TCase cases[] = {
      {"own save", {}, false, 0, false, "Saving document \"%s\" ...", true, true, true},
      {"safe copy", {.safeCopy = true}, false, sfCopy, true, "Creating a Safe Copy for \"%s\" ...", false, false, false},
      {"backup", {.backup = true}, false, sfCopy, true, "Creating backup for \"%s\" ...", false, false, false},
      // A selection file joins the recent list and leaves the document as it was.
      {"selection file", {.savingSelection = true}, false, 0, true, "Saving document \"%s\" ...", true, true, false},
      {"while copying", {}, true, sfCopy, true, "", false, false, false},
  };
  for (const TCase& c : cases) {
    TSavedDoc saved(2, "activity");
    TDoc& doc = *saved.fixture.doc;
    // A recognisable old value: if the time differs from 1.0 after the write, the write has set a
    // new one.
    doc.properties.autoProps.revisionTime = 1.0;
    TProgressShell shell;
    shell.copying = c.copying;
    // The activity is global state, so it is replaced for one round of the loop and does not carry
    // over into the next case.
    testsupport::TScopedOptions activity(WriteActivity(), c.activity);
    std::vector<fs::path> recent;
    WriterHooks().addToRecentDocuments = [&](const fs::path& p) { recent.push_back(p); };
    TDocSavingOptions options;
    options.flags = c.flags;
    if (c.toOtherFile) options.fileName = saved.folder / "other.rtf";
    if (c.activity.safeCopy || c.activity.backup) options.sourceFileName = saved.path.u16string();
    const TDocFileResult result = WriteDocument(doc, options);
    WriterHooks().addToRecentDocuments = nullptr;
    ASSERT_TRUE(result.Ok()) << c.name;
    if (c.progress.empty()) {
      EXPECT_TRUE(shell.messages.empty()) << c.name;
    } else {
      ASSERT_EQ(shell.messages.size(), 1u) << c.name;
      // The message is expected to show the document's own path in each row that has one, even
      // where the bytes go to other.rtf.
      EXPECT_EQ(shell.messages[0], FormatOneArgument(c.progress.c_str(), saved.path.string())) << c.name;
    }
    EXPECT_EQ(doc.properties.autoProps.revisionTime != 1.0, c.newRevisionTime) << c.name;
    EXPECT_EQ(!recent.empty(), c.addedToRecent) << c.name;
    EXPECT_EQ(!doc.IsModified(), c.savedAsOwnFile) << c.name;
    EXPECT_EQ(doc.fileName, saved.path) << c.name;
    // An own save leaves the file open and locked in the document, so the handle is given up
    // before the next case clears the same folder.
    CloseFileHandle(doc);
  }
}

TEST(WriterFrame, UnwritableFormatIsRefused) {
  TRtfFixture fixture({{TContentBuilder().Text(u"a").Mark()}});
  platform::TScriptedPrompts prompts;
  // Here true comes back together with the message that the format cannot be saved, so the result
  // does not mean leave to write.
  EXPECT_TRUE(ConfirmSaveFormat(*fixture.doc, std::nullopt, TDocFormat::Write, TTextEncoding::Utf8));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("This version of Corvanta doesn't support saving documents in the \"Windows "
                                         "Write\" format. Please choose another format."),
            std::string::npos);
}

TEST(WriterFrame, FormatLossQuestion) {
  struct TCase {
    TContentBuilder content;
    TTextEncoding encoding;
    bool loses;
  };
  const TCase cases[] = {
      {TContentBuilder().Text(u"plain text").Mark(), TTextEncoding::Utf8, false},
      {TContentBuilder().Text(u"a").Token(ttSpecialChar, scTab).Text(u"b").Mark(), TTextEncoding::Utf8, true},
      {TContentBuilder().Text(u"one ").Token(cpBold, 1).Text(u"bold").Token(cpBold, 0).Text(u" word").Mark(),
       TTextEncoding::Utf8, true},
      // Windows-1252 holds é but not Ж: that character would turn into the default character.
      {TContentBuilder().Text(u"caf\u00e9").Mark(), static_cast<TTextEncoding>(6), false},
      {TContentBuilder().Text(u"\u0416").Mark(), static_cast<TTextEncoding>(6), true},
      {TContentBuilder().Text(u"\u0416").Mark(), TTextEncoding::Utf8, false},
  };
  for (const TCase& c : cases) {
    // The second paragraph is plain and loses nothing, as the first case shows with two plain
    // ones. The answer therefore depends on the paragraph under test.
    TRtfFixture fixture({{c.content}, {TContentBuilder().Text(u"second").Mark()}});
    EXPECT_EQ(WouldLoseFormatting(*fixture.doc, std::nullopt, TDocFormat::PlainText, c.encoding), c.loses)
        << DescribeContent(c.content.Memory());
  }
}

TEST(WriterFrame, InstalledWriterAnswersDocumentFiles) {
  TRtfFixture fixture({{TContentBuilder().Text(u"through the hook").Mark()}});
  TDocumentFiles* before = &DocumentFiles();
  InstallDocumentWriter();
  TMemory target;
  TDocSavingOptions options;
  options.target = &target;
  EXPECT_TRUE(DocumentFiles().WriteToFile(*fixture.doc, options).Ok());
  // The string is built from pointer and length, so the check does not rely on a terminating zero
  // after the written bytes.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length()))
                .find("through the hook"),
            std::string::npos);
  // Loading still reaches what was installed before.
  TDocOpeningOptions opening;
  EXPECT_EQ(DocumentFiles().Load(*fixture.doc, opening).error, before->Load(*fixture.doc, opening).error);
  // If installing left the same object in place as before, null is passed instead of that object;
  // otherwise the earlier one is put back, so later tests do not inherit this writer.
  SetDocumentFiles(before == &DocumentFiles() ? nullptr : before);
}

TEST(WriterFrame, FailedSavesOnARealFileSystemSayWhyAndKeepTheFile) {
  struct TCase {
    const char* name;
    bool readOnly;  // else the file system is too small for the document
    int error;
  };
  for (const TCase& c : {TCase{"full-fs", false, ENOSPC}, TCase{"read-only-fs", true, EROFS}}) {
    TSavedDoc saved(3000, c.name);
    // The new file system covers the folder and hides the file made by the constructor, which is
    // why the old text is written again below. Its 64 KB cannot take the 300000 or more bytes of
    // the document.
    testsupport::TSmallFileSystem small(saved.folder, 64 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << "no file system can be mounted here; the injected failure covers it";
    WriteText(saved.path, "{\\rtf1 old}");
    // The switch to read-only comes after the old file is written, because nothing could be put
    // there afterwards.
    if (c.readOnly) {
      ASSERT_TRUE(small.MakeReadOnly());
    }
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("Cancel");
    EXPECT_FALSE(saved.Save().Ok()) << c.name;
    ASSERT_EQ(prompts.Asked().size(), 1u) << c.name;
    EXPECT_EQ(prompts.Asked()[0].text,
              "Error writing file \"" + saved.path.string() + "\".\n" + std::strerror(c.error) + ".");
    EXPECT_EQ(TRtfFixture::ReadFile(saved.path), "{\\rtf1 old}") << c.name;
    EXPECT_EQ(OtherFiles(saved.folder, saved.path), 0) << c.name;
  }
}

TEST(WriterFrame, AReadOnlyFileIsNotReplaced) {
  TSavedDoc saved(1, "read-only-file");
  // Renaming a new file over this one needs write permission for the folder only, and the folder
  // stays writable. The file's mode would not prevent that, so the writer itself has to refuse.
  fs::permissions(saved.path, fs::perms::owner_read | fs::perms::group_read);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  EXPECT_FALSE(saved.Save().Ok());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Document \"" + saved.path.string() + "\" was opened as read-only.");
  EXPECT_EQ(TRtfFixture::ReadFile(saved.path), "{\\rtf1 old}");
  EXPECT_EQ(OtherFiles(saved.folder, saved.path), 0);
  EXPECT_TRUE(saved.fixture.doc->IsModified());
}

// A save killed at many moments leaves the whole old or the whole new file, and whatever it left
// beside it is gone after the next save; both with unnamed files and with named ones.
TEST(WriterFrame, SavesKilledAtAnyMomentLeaveTheOldOrTheNewFile) {
  TSavedDoc saved(2000, "killed");
  TDocSavingOptions options;
  options.flags = sfCopy;  // the same bytes every time: no revision time, no bookkeeping
  const std::string old = TRtfFixture::ReadFile(saved.path);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(WriteDocument(*saved.fixture.doc, options).Ok());
  // One complete save is timed as the measure for the kills below, and its result serves as the
  // reference for the new file.
  const auto saveTime = std::chrono::steady_clock::now() - started;
  const std::string complete = TRtfFixture::ReadFile(saved.path);
  ASSERT_GT(complete.size(), 3u * 65536);  // several blocks of the output buffer
  for (const bool unnamed : {true, false}) {
    // The old text is put back once for each kind of file, not before each step. After a child has
    // finished its save, the later steps start from the complete file, which the check accepts as
    // well.
    WriteText(saved.path, old);
    platform::AllowUnnamedReplacingFiles(unnamed);
    int killedMidway = 0;
    for (int step = 0; step < 8; ++step) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      // The child works on its own copy of the document and leaves through _exit, which skips
      // destructors and exit handlers, so it cannot carry on with the tests or write the parent's
      // buffered output again.
      if (child == 0) {
        (void)WriteDocument(*saved.fixture.doc, options);
        ::_exit(0);
      }
      // The waits run from 0 to 7/6 of the measured time. If a save takes 60 ms, the kills come
      // after 0, 10, 20 and so on up to 70 ms, so they cover the start, the middle and the end.
      std::this_thread::sleep_for(saveTime * step / 6);
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      // A child that was done before the kill has exited normally and does not count. Waiting for
      // it also makes sure that nobody is still writing when the file is read.
      if (WIFSIGNALED(status)) ++killedMidway;
      const std::string now = TRtfFixture::ReadFile(saved.path);
      EXPECT_TRUE(now == old || now == complete) << "step " << step << ": " << now.size() << " bytes";
    }
    // Without at least one save really cut short, the comparisons above would prove nothing.
    EXPECT_GT(killedMidway, 0);
    ASSERT_TRUE(WriteDocument(*saved.fixture.doc, options).Ok());
    EXPECT_EQ(OtherFiles(saved.folder, saved.path), 0) << (unnamed ? "unnamed" : "named");
    EXPECT_EQ(TRtfFixture::ReadFile(saved.path), complete);
  }
  // The switch is global, so unnamed files are allowed again for the tests that follow.
  platform::AllowUnnamedReplacingFiles(true);
}
