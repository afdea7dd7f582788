// The saving commands with scripted answers: every save path meeting a write that fails midway,
// Save of a document from the temporary folder or in a format without a writer, Move file, the
// safe copy, a backup the user cancels, and pictures numbered on from the chosen name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ShellServices.h"
#include "base/TempFiles.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "formats/Backups.h"
#include "formats/ClipLibrarySaving.h"
#include "formats/DocumentFileHandle.h"
#include "formats/PictureSaving.h"
#include "formats/SavingCommands.h"
#include "formats/WriterFrame.h"
#include "platform/Bitmap.h"
#include "platform/GifCodec.h"
#include "platform/KnownFolders.h"
#include "platform/PngCodec.h"
#include "platform/UserPrompt.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// What a target file holds before a command runs; comparing against it in full shows whether the
// file was left alone.
const std::string kOldBytes = "{\\rtf1 old}";

// Makes the parent folders first, so a test can name a path in a folder that does not exist yet.
// The stream is a temporary that closes at the end of its statement, so the bytes can be read back
// straight afterwards.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists names directly inside the folder, subfolders included but not their contents. The error
// code keeps a missing folder from throwing; it gives an empty set.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
  return names;
}

// What the save dialog answers: the path and the file type (RTF first), and its check box.
platform::TPromptAnswer DialogAnswer(const fs::path& path, int type = 0, bool checked = false) {
  platform::TPromptAnswer answer;
  // An index into the file types the dialog offers; the picture test passes 5 to pick the last of
  // six.
  answer.choice = type;
  answer.value = path.string();
  answer.optionChecked = checked;
  return answer;
}

// A modified document of n paragraphs of 100 characters that holds its file Report.rtf open, in
// a folder of the test's own, with the writers installed and the settings of the test.
class SavingCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testsupport::TempDir() / ("saving-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left under the same test name.
    fs::remove_all(folder);
    fs::create_directories(folder / "User");
    UserFolder = folder / "User";
    ResetProgramFolders();
    backupOptions->folder = folder / "User" / "Backup";
    savingOptions->saveFolder = folder / "Saved";
    fs::create_directories(folder / "Saved");
    // Taken before the writer is installed, so that TearDown can put back what was there.
    before = &DocumentFiles();
    InstallDocumentWriter();
  }
  void TearDown() override {
    // The document goes first, because it holds its file open inside the folder that is removed
    // below.
    doc.reset();
    SetDocumentFiles(before);
    UserFolder.clear();
    ResetProgramFolders();
    fs::remove_all(folder);
  }

  void MakeDocument(int paragraphs, const fs::path& path) {
    doc = CreateWindowlessDocument();
    std::vector<TParDescription> pars;
    for (int i = 0; i < paragraphs; ++i) pars.push_back({TContentBuilder().Text(std::u16string(100, u'x')).Mark()});
    FillParagraphs(*doc, pars);
    // The file has to exist before OpenFileHandle opens it, and its bytes differ from the
    // document's text, so a test can tell old content from saved content.
    WriteFile(path, kOldBytes);
    doc->fileName = path;
    ASSERT_TRUE(OpenFileHandle(*doc, path));
    doc->SetModified(true);
  }

  testsupport::TScopedOptions<TBackupOptions> backupOptions{BackupOptions()};
  testsupport::TScopedOptions<TSavingOptions> savingOptions{SavingOptions()};
  std::unique_ptr<TDoc> doc;
  fs::path folder;
  TDocumentFiles* before = nullptr;
};

}  // namespace

TEST_F(SavingCommandsTest, SaveBacksUpTheOldFileThenReplacesIt) {
  MakeDocument(3, folder / "Report.rtf");
  // A safe copy of the program's own goes after the save; a file elsewhere is never deleted.
  doc->safeCopyPath = MakeTempFileOfKind(TTempKind::SafeCopy);
  // Copied now, because a successful Save clears the document's own path and the test still needs
  // to look for the file.
  const fs::path safeCopy = doc->safeCopyPath;
  ASSERT_EQ(Save(*doc), TSaveResult::Saved);
  EXPECT_EQ(ReadFile(doc->fileName).substr(0, 6), "{\\rtf1");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(HasFileHandle(*doc));
  EXPECT_FALSE(fs::exists(safeCopy));
  EXPECT_TRUE(doc->safeCopyPath.empty());
  const std::set<std::string> backups = FilesIn(folder / "User" / "Backup");
  ASSERT_EQ(backups.size(), 1u);
  // The backup holds the bytes from before the save, so it must be taken before the file is
  // replaced.
  EXPECT_EQ(ReadFile(folder / "User" / "Backup" / *backups.begin()), kOldBytes);
  EXPECT_EQ(doc->properties.autoProps.revisionNumber, 1);

  doc->SetModified(true);
  // This copy lies in the test's folder and not in the temporary one, so Save must leave it in
  // place.
  doc->safeCopyPath = folder / "restored-from-here.cvd";
  WriteFile(doc->safeCopyPath, "user's");
  ASSERT_EQ(Save(*doc), TSaveResult::Saved);
  EXPECT_EQ(ReadFile(folder / "restored-from-here.cvd"), "user's");
}

// Runs each saving command against a target that already has content and makes the write fail.
// Whatever the command, the target keeps its bytes, no extra file stays beside it, the document
// remains modified under its old name, and the user is told which file failed.
TEST_F(SavingCommandsTest, EverySavePathKeepsTheOldFileWhenTheWriteFailsMidway) {
  struct TCase {
    const char* name;
    // Prepares the path and the answers; returns the file that must keep its bytes.
    std::function<fs::path(TDoc&, platform::TScriptedPrompts&)> prepare;
    std::function<bool(TDoc&)> run;  // true when the command reports success
  };
  const fs::path other = folder / "Saved" / "Other.rtf";
  const std::vector<TCase> cases = {
      {"Save", [](TDoc& d, platform::TScriptedPrompts&) { return d.fileName; },
       [](TDoc& d) { return Save(d) == TSaveResult::Saved; }},
      {"Save As over a file", [&](TDoc&, platform::TScriptedPrompts&) { return other; },
       [&](TDoc& d) { return SaveAs(d, other, false) == TSaveResult::Saved; }},
      {"Save As with the dialog",
       [&](TDoc&, platform::TScriptedPrompts& prompts) {
         prompts.Push(DialogAnswer(other));
         return other;
       },
       [](TDoc& d) { return SaveAs(d, {}, true) == TSaveResult::Saved; }},
      {"Save Copy As",
       [&](TDoc&, platform::TScriptedPrompts& prompts) {
         prompts.Push(DialogAnswer(other));
         return other;
       },
       [](TDoc& d) { return SaveCopyAs(d) == TSaveResult::Saved; }},
      {"Save As Template",
       [](TDoc&, platform::TScriptedPrompts& prompts) {
         const fs::path target = GetTemplatesFolder() / "Letter.rtf";
         prompts.Push(DialogAnswer(target));
         return target;
       },
       [](TDoc& d) { return SaveAsTemplate(d) == TSaveResult::Saved; }},
      {"Save Selection As",
       [&](TDoc& d, platform::TScriptedPrompts& prompts) {
         // Selects from the first paragraph into the last, so the selection is nearly the whole
         // text and still large enough to hit the size limit.
         d.Selection().SetRange(0, 0, d.ParCount() - 1, 50);
         prompts.Push(DialogAnswer(other));
         return other;
       },
       [](TDoc& d) { return SaveSelectionAs(d) == TSaveResult::Saved; }},
      {"Safe copy",
       [](TDoc& d, platform::TScriptedPrompts&) {
         d.safeCopyPath = MakeTempFileOfKind(TTempKind::SafeCopy);
         WriteFile(d.safeCopyPath, kOldBytes);
         // Without this flag SaveSafeCopy returns false before writing anything, and the case
         // would pass without meeting the fault.
         d.Flags().Set(TDocFlag::ChangedSinceSafeCopy);
         return d.safeCopyPath;
       },
       [](TDoc& d) { return SaveSafeCopy(d); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Enough text for several blocks, so the fault strikes after the first ones went out.
    MakeDocument(3000, folder / "Report.rtf");
    platform::TScriptedPrompts prompts;
    const fs::path target = c.prepare(*doc, prompts);
    // Gives the target its old content after prepare has chosen it; for most cases no such file
    // exists until now.
    WriteFile(target, kOldBytes);
    // Taken after the target is written, so that any difference later comes from the command, such
    // as a temporary file left behind. Backups go to a folder further down and do not count here.
    const std::set<std::string> filesBefore = FilesIn(target.parent_path());
    // Answers are used in the order pushed, so this must follow the dialog answer that prepare may
    // have added.
    prompts.PushChoice("Cancel");  // the write error's Retry or Cancel
    bool saved = true;
    {
      // The limit is 102,400 bytes, while the text alone has 3000 times 100, or 300,000,
      // characters. It ends with this block, so the checks and the next case's files are not held
      // to it.
      const testsupport::TFileSizeLimit limit(100 * 1024);
      saved = c.run(*doc);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(target), kOldBytes);
    EXPECT_EQ(FilesIn(target.parent_path()), filesBefore);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->fileName, folder / "Report.rtf");
    ASSERT_FALSE(prompts.Asked().empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the text; what follows the file name is left open.
    EXPECT_EQ(prompts.Asked().back().text.rfind("Error writing file \"" + target.string() + "\".", 0), 0u)
        << prompts.Asked().back().text;
    // Lets go of the safe copy before the next case builds a new document.
    doc->safeCopyHandle.Close();
    doc->safeCopyPath.clear();
  }
}

TEST_F(SavingCommandsTest, DocumentFromTheTemporaryFolderAlwaysGetsSaveAs) {
  const fs::path attachment = GetTempFolder() / "attachment.rtf";
  MakeDocument(2, attachment);
  platform::TScriptedPrompts prompts;
  // Escape closes the Save As dialog, which must end the command as cancelled with the attachment
  // untouched.
  prompts.PushEscape();
  EXPECT_EQ(Save(*doc), TSaveResult::Cancelled);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].kind, platform::TPromptKind::SaveFile);
  EXPECT_EQ(prompts.Asked()[0].caption, "Save Document As");
  // The dialog proposes the configured save folder with the document's own file name, not the
  // temporary folder it came from.
  EXPECT_EQ(prompts.Asked()[0].value, (folder / "Saved" / "attachment.rtf").string());
  EXPECT_EQ(ReadFile(attachment), kOldBytes);

  const fs::path kept = folder / "Saved" / "attachment.rtf";
  prompts.Push(DialogAnswer(kept));
  // The cancelled attempt left the file name in the temporary folder, so Save asks again; only
  // this answer moves the document to a new name.
  ASSERT_EQ(Save(*doc), TSaveResult::Saved);
  EXPECT_EQ(doc->fileName, kept);
  EXPECT_EQ(ReadFile(kept).substr(0, 6), "{\\rtf1");
  EXPECT_EQ(ReadFile(attachment), kOldBytes);
  // TearDown removes just the test's own folder, so this file has to be deleted here.
  fs::remove(attachment);
}

TEST_F(SavingCommandsTest, SaveInWindowsWriteSaysSoThenOffersSaveAsInTheDefaultFormat) {
  MakeDocument(2, folder / "Letter.wri");
  doc->fileFormat = TDocFormat::Write;
  platform::TScriptedPrompts prompts;
  // Two answers are needed: the first closes the message about the format, the second fills in the
  // dialog that follows it.
  prompts.PushChoice("OK");
  prompts.Push(DialogAnswer(folder / "Saved" / "Letter.rtf"));
  ASSERT_EQ(Save(*doc), TSaveResult::Saved);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "This version of Corvanta doesn't support saving documents in the \"Windows Write\" format. Please choose "
            "another format.");
  // The proposed name takes the default format's extension, so Letter.wri is offered as
  // Letter.rtf.
  EXPECT_EQ(prompts.Asked()[1].value, (folder / "Saved" / "Letter.rtf").string());
  EXPECT_EQ(prompts.Asked()[1].choices.front(), "Rich Text Format");
  // The document takes on the format it was saved in, so it no longer counts as a Windows Write
  // document.
  EXPECT_EQ(doc->fileFormat, TDocFormat::Rtf);
  EXPECT_EQ(ReadFile(folder / "Letter.wri"), kOldBytes);
  EXPECT_EQ(ReadFile(folder / "Saved" / "Letter.rtf").substr(0, 6), "{\\rtf1");
}

TEST_F(SavingCommandsTest, MoveFileMovesOrWritesAndDeletesTheOldFile) {
  const fs::path old = folder / "Report.rtf";
  const fs::path moved = folder / "Saved" / "Moved.rtf";
  // Unmodified: the file itself moves.
  MakeDocument(2, old);
  doc->SetModified(false);
  platform::TScriptedPrompts prompts;
  // The third argument ticks the dialog's check box, which here is the Move file option.
  prompts.Push(DialogAnswer(moved, 0, true));
  ASSERT_EQ(SaveAs(*doc, {}, true), TSaveResult::Saved);
  EXPECT_EQ(prompts.Asked()[0].option, "Move file");
  EXPECT_FALSE(fs::exists(old));
  // The old bytes at the new place show that the file was moved as it stood and not written again
  // from the document.
  EXPECT_EQ(ReadFile(moved), kOldBytes);
  EXPECT_EQ(doc->fileName, moved);
  EXPECT_TRUE(HasFileHandle(*doc));

  // Modified: the new file is written and the old one deleted.
  MakeDocument(2, old);
  // Clears the destination, so the file found there later can come only from this save.
  fs::remove(moved);
  prompts.Push(DialogAnswer(moved, 0, true));
  ASSERT_EQ(SaveAs(*doc, {}, true), TSaveResult::Saved);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(ReadFile(moved).substr(0, 6), "{\\rtf1");
  EXPECT_FALSE(doc->IsModified());

  // To its own name it writes in place.
  doc->SetModified(true);
  prompts.Push(DialogAnswer(moved, 0, true));
  ASSERT_EQ(SaveAs(*doc, {}, true), TSaveResult::Saved);
  // Source and destination are the same file here, so deleting the old one after the write would
  // destroy what was just saved.
  EXPECT_TRUE(fs::exists(moved));
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(SavingCommandsTest, SafeCopyIsPrivateAndNeverMadeOfTheZoridaVuro) {
  MakeDocument(2, folder / "Report.rtf");
  // MakeDocument marks the document as modified but leaves ChangedSinceSafeCopy alone; it is that
  // flag, not the modified state, that calls for a copy.
  EXPECT_FALSE(SaveSafeCopy(*doc));  // no change since the last one
  doc->Flags().Set(TDocFlag::ChangedSinceSafeCopy);
  ASSERT_TRUE(SaveSafeCopy(*doc));
  EXPECT_FALSE(doc->Flags().Test(TDocFlag::ChangedSinceSafeCopy));
  EXPECT_FALSE(SaveSafeCopy(*doc)) << "the copy holds every change already";
  const fs::path copy = doc->safeCopyPath;
  EXPECT_TRUE(IsInTempFolder(copy));
  EXPECT_EQ(copy.extension(), ".cvd");
  // Masked to the permission bits, the copy must be readable and writable by its owner and closed
  // to group and others.
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(ReadFile(copy).find("autosavedorigname"), std::string::npos);
  EXPECT_TRUE(doc->IsModified());  // a copy saves nothing of the document
  EXPECT_EQ(ReadFile(doc->fileName), kOldBytes);
  ASSERT_EQ(Save(*doc), TSaveResult::Saved);
  // A successful Save makes the copy needless and deletes it.
  EXPECT_FALSE(fs::exists(copy));

  doc->fileSettings.isZoridaVuro = true;
  doc->SetModified(true);
  // The flag is set again, so the refusal below comes from isZoridaVuro and not from a lack of
  // changes.
  doc->Flags().Set(TDocFlag::ChangedSinceSafeCopy);
  EXPECT_FALSE(SaveSafeCopy(*doc));
  EXPECT_TRUE(doc->safeCopyPath.empty());
}

TEST_F(SavingCommandsTest, CancelAfterAFailingBackupDoesNotSave) {
  MakeDocument(2, folder / "Report.rtf");
  // The backup's name is built from the file's last write time, so this must be read before
  // anything touches the file again.
  const auto written = fs::last_write_time(doc->fileName);
  const fs::path blocked =
      folder / "User" / "Backup" / MakeBackupFileName("Report.rtf", std::chrono::file_clock::to_sys(written));
  // Writing a file below this path turns the backup's own name into a folder, so the backup cannot
  // be created there.
  WriteFile(blocked / "in the way", "");
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Cancel");
  // Cancel on the backup error must stop the whole save: the file is not written and the document
  // still counts as modified.
  EXPECT_EQ(Save(*doc), TSaveResult::Cancelled);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text.rfind("Error creating backup file", 0), 0u);
  EXPECT_EQ(ReadFile(doc->fileName), kOldBytes);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(SavingCommandsTest, PicturesGoOnFromTheChosenNumber) {
  doc = CreateWindowlessDocument();
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(8, 8, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x336699);
  TShape shape;
  shape.Graphic().SetKind(TGraphicKind::Png);
  const std::vector<uint8_t> png = platform::EncodePng(bitmap);
  ASSERT_TRUE(shape.Graphic().SetFile({}, png, false));

  const fs::path pictures = folder / "Pictures";
  fs::create_directories(pictures);
  // The naming state outlives a single call, since later pictures continue from it, so it is reset
  // to keep other tests' names out.
  PictureNaming() = {};
  platform::TScriptedPrompts prompts;
  prompts.Push(DialogAnswer(pictures / "Photo07.png", 5));
  // The third argument asks for the dialog. The two later calls pass false and take folder and
  // number from this answer, which is why no further answers are pushed for them.
  ASSERT_TRUE(SavePicture(*doc, shape.Graphic(), true, false));
  EXPECT_EQ(prompts.Asked()[0].choices.size(), 6u);  // SVG only when every picture is one
  EXPECT_EQ(prompts.Asked()[0].value, (folder / "Saved" / "Picture1.png").string());
  // Occupies number 9. Counting on from Photo07 gives Photo08, then skips the taken Photo09 and
  // lands on Photo10, with the two-digit width kept.
  WriteFile(pictures / "Photo09.png", "someone's");
  ASSERT_TRUE(SavePicture(*doc, shape.Graphic(), false, false));
  ASSERT_TRUE(SavePicture(*doc, shape.Graphic(), false, false));
  EXPECT_EQ(FilesIn(pictures), (std::set<std::string>{"Photo07.png", "Photo08.png", "Photo09.png", "Photo10.png"}));
  // The picture is already a PNG, so its bytes must arrive in the file unchanged.
  EXPECT_EQ(ReadFile(pictures / "Photo08.png"), std::string(png.begin(), png.end()));
  EXPECT_EQ(ReadFile(pictures / "Photo09.png"), "someone's");

  // A write failing midway keeps the file it would replace and says so.
  std::mt19937 noise(7);
  // Random colours hardly compress: 400 by 400 pixels of 3 bytes make 480,000 bytes, well past the
  // 102,400 allowed, whereas a single colour would shrink below the limit. The fixed seed gives
  // the same picture on every run.
  ASSERT_TRUE(bitmap.SetSize(400, 400, platform::TPixelFormat::Bits24));
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) bitmap.SetPixelColor(x, y, noise() & 0xFFFFFF);
  TShape large;
  large.Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(large.Graphic().SetFile({}, platform::EncodePng(bitmap), false));
  prompts.PushChoice("OK");
  {
    const testsupport::TFileSizeLimit limit(100 * 1024);
    EXPECT_FALSE(SavePictureAs(large.Graphic(), pictures / "Photo09.png", TPictureFileType::Png));
  }
  EXPECT_EQ(ReadFile(pictures / "Photo09.png"), "someone's");
  EXPECT_EQ(prompts.Asked().back().text.rfind("Error writing file \"" + (pictures / "Photo09.png").string() + "\".", 0), 0u);
  // Still the four pictures from above, so the failed write left no partial file behind.
  EXPECT_EQ(FilesIn(pictures).size(), 4u);
  // A kind that cannot be made is no success either.
  EXPECT_FALSE(SavePictureAs(shape.Graphic(), pictures / "Photo11.svg", TPictureFileType::Svg));
  EXPECT_FALSE(fs::exists(pictures / "Photo11.svg"));
}

TEST_F(SavingCommandsTest, ReadOnlyAndChangedElsewhereAskBeforeTheyWrite) {
  MakeDocument(2, folder / "Report.rtf");
  doc->Flags().Set(TDocFlag::OpenedReadOnly);
  platform::TScriptedPrompts prompts;
  // OK closes the read-only message, and Escape then closes the Save As dialog that follows, so
  // nothing is written.
  prompts.PushChoice("OK");
  prompts.PushEscape();
  EXPECT_EQ(Save(*doc), TSaveResult::Cancelled);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "Document \"" + doc->fileName.string() + "\" was opened as read-only.");
  EXPECT_EQ(prompts.Asked()[1].kind, platform::TPromptKind::SaveFile);
  EXPECT_EQ(ReadFile(doc->fileName), kOldBytes);

  doc->Flags().Clear(TDocFlag::OpenedReadOnly);
  // Stands for another program having edited the file. Cancel keeps both the file and this mark,
  // so the next Save asks again; after Yes the file is overwritten and the mark cleared.
  doc->saveState.changedByOtherApplication = true;
  prompts.PushChoice("Cancel");
  EXPECT_EQ(Save(*doc), TSaveResult::Cancelled);
  EXPECT_EQ(prompts.Asked().back().text.rfind("Document \"" + doc->fileName.string() + "\" has been edited by another", 0), 0u);
  EXPECT_EQ(ReadFile(doc->fileName), kOldBytes);
  prompts.PushChoice("Yes");
  ASSERT_EQ(Save(*doc), TSaveResult::Saved);
  EXPECT_EQ(ReadFile(doc->fileName).substr(0, 6), "{\\rtf1");
  EXPECT_FALSE(doc->saveState.changedByOtherApplication);
}

TEST_F(SavingCommandsTest, ClipsGoIntoTheVaviDodezozOnly) {
  doc = CreateWindowlessDocument();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"Hello world. More text.").Mark()}});
  // The first 12 characters are "Hello world." with its full stop. They become the clip, and the
  // proposed file name is taken from them without the full stop.
  doc->Selection().SetRange(0, 0, 0, 12);
  const fs::path library = folder / "Clips";
  savingOptions->clipLibraryFolder = library;
  struct TEventRecorder : TNullShellServices {
    // Collects the event ids in firing order, so the test can check the order of the sounds as
    // well as their presence.
    std::vector<int32_t> events;
    void FireEvent(int eventId) override { events.push_back(eventId); }
  } recorder;
  SetShellServices(&recorder);
  platform::TScriptedPrompts prompts;
  // The first answer lies outside the library, so it is refused with a message and the dialog
  // comes back; the third answer lies in a subfolder and is accepted.
  prompts.Push(DialogAnswer(folder / "Saved" / "Outside.rtf"));
  prompts.PushChoice("OK");
  prompts.Push(DialogAnswer(library / "Tables" / "Greeting.rtf"));
  const TSaveResult result = AddToClipLibrary(*doc);
  // Detached before the first assertion that can leave the test, because the recorder is a local
  // object and the services must not keep a pointer to it.
  SetShellServices(nullptr);
  ASSERT_EQ(result, TSaveResult::Saved);
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Add To Vavi Dodezoz");
  EXPECT_EQ(prompts.Asked()[0].value, (library / "Hello world.rtf").string());
  EXPECT_EQ(prompts.Asked()[1].text, "Clips must be saved to the \"" + library.string() + "\" folder, or any of its subfolders.");
  EXPECT_FALSE(fs::exists(folder / "Saved" / "Outside.rtf"));
  const std::string clip = ReadFile(library / "Tables" / "Greeting.rtf");
  EXPECT_NE(clip.find("Hello world."), std::string::npos);
  EXPECT_EQ(clip.find("More text"), std::string::npos);
  // The subfolder is remembered relative to the library, while the last clip is kept as a full
  // path.
  EXPECT_EQ(savingOptions->clipSubfolder, fs::path("Tables"));
  EXPECT_EQ(savingOptions->lastClip, library / "Tables" / "Greeting.rtf");
  // The information box's sound, then the saved selection's.
  EXPECT_EQ(recorder.events, (std::vector<int32_t>{1002, 2060}));
  EXPECT_TRUE(fs::is_directory(library / "Images"));
}

TEST_F(SavingCommandsTest, EveryPictureTypeIsWritten) {
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(8, 8, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x336699);
  // One pixel that differs from the fill gives the picture a second colour, so the GIF check below
  // can tell a wrong place or colour from a right one.
  bitmap.SetPixelColor(0, 0, 0xFFFFFF);
  TShape shape;
  shape.Props().naturalWidth = 8 * 15;
  shape.Props().naturalHeight = 8 * 15;
  shape.Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(shape.Graphic().SetFile({}, platform::EncodePng(bitmap), false));
  const struct {
    TPictureFileType type;
    const char* name;
    // A string with an explicit length, because the WMF signature contains zero bytes at which a
    // plain C string would end.
    std::string signature;
    // Where the signature begins: EMF has its mark 40 bytes into the header, the other types start
    // with theirs.
    size_t at;
  } cases[] = {
      {TPictureFileType::Bmp, "a.bmp", "BM", 0},
      {TPictureFileType::Emf, "a.emf", " EMF", 40},
      {TPictureFileType::Wmf, "a.wmf", std::string("\x01\x00\x09\x00", 4), 0},
      {TPictureFileType::Jpeg, "a.jpg", std::string("\xFF\xD8\xFF", 3), 0},
      {TPictureFileType::Gif, "a.gif", "GIF8", 0},
      {TPictureFileType::Png, "a.png", std::string("\x89PNG", 4), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SavePictureAs(shape.Graphic(), folder / c.name, c.type));
    const std::string bytes = ReadFile(folder / c.name);
    // Checked first, because substr throws when the offset lies past the end of a short file.
    ASSERT_GE(bytes.size(), c.at + c.signature.size());
    EXPECT_EQ(bytes.substr(c.at, c.signature.size()), c.signature);
  }
  // GIF stores colours through a palette, so this file is decoded again to show that both colours
  // survive exactly.
  const std::string gif = ReadFile(folder / "a.gif");
  platform::TBitmap decoded;
  ASSERT_EQ(platform::DecodeGif(std::span(reinterpret_cast<const uint8_t*>(gif.data()), gif.size()), {1 << 20}, decoded),
            platform::TDecodeStatus::Ok);
  EXPECT_EQ(decoded.PixelColor(0, 0), 0xFFFFFFu);
  EXPECT_EQ(decoded.PixelColor(5, 5), 0x336699u);
}

TEST_F(SavingCommandsTest, ZoridaVuroSavesToItsOwnFile) {
  MakeDocument(2, folder / "Notes.rtf");
  doc->fileSettings.isZoridaVuro = true;
  ASSERT_EQ(Save(*doc), TSaveResult::Saved);
  // Save goes to a file in the user folder, whatever the document's own name; that name and the
  // file under it stay as they were, yet the document counts as saved.
  EXPECT_EQ(ReadFile(folder / "User" / "Zorida Vuro.rtf").substr(0, 6), "{\\rtf1");
  EXPECT_EQ(doc->fileName, folder / "Notes.rtf");
  EXPECT_EQ(ReadFile(folder / "Notes.rtf"), kOldBytes);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(SavingCommandsTest, FileConversionIsAskedBeforePlainTextAndCancelWritesNothing) {
  MakeDocument(1, folder / "Report.txt");
  doc->fileFormat = TDocFormat::PlainText;
  doc->textEncoding = 0;
  doc->lineEnds = TLineEnds::Lf;
  // With -1 the options name no encoding, so the user is asked; the dialog starts from the
  // document's own encoding and line ends.
  savingOptions->textEncoding = -1;
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Cancel");
  EXPECT_EQ(SaveAs(*doc, folder / "Copy.txt", false), TSaveResult::Cancelled);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "File Conversion");
  EXPECT_EQ(prompts.Asked()[0].value, "UTF-8 (without BOM)\nLF only");
  EXPECT_FALSE(fs::exists(folder / "Copy.txt"));
  EXPECT_TRUE(doc->IsModified());

  // A choice made there is the document's from then on.
  savingOptions->textEncoding = -1;
  platform::TPromptAnswer chosen;
  chosen.choice = 0;
  // The answer carries two lines, the encoding first and the line ends second; here they become
  // encoding 2 and CrLf.
  chosen.value = "Unicode\nCR / LF";
  prompts.Push(chosen);
  EXPECT_TRUE(AskTextConversion(*doc, false));
  EXPECT_EQ(doc->textEncoding, 2);
  EXPECT_EQ(doc->lineEnds, TLineEnds::CrLf);
  // With an encoding set, nothing is asked.
  savingOptions->textEncoding = 0;
  EXPECT_TRUE(AskTextConversion(*doc, false));
  // The count stays at the two earlier questions, so the last call used the set encoding without a
  // prompt.
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

TEST_F(SavingCommandsTest, TemporaryAndCacheFoldersAreNoPlaceToSaveTo) {
  // These folders are settings of the whole process, so the test hands back empty paths at its
  // end.
  platform::SetKnownFolderPath(platform::TKnownFolder::InternetCache, folder / "Cache");
  platform::SetKnownFolderPath(platform::TKnownFolder::Temp, folder / "Tmp");
  doc = CreateWindowlessDocument();
  const struct {
    fs::path file;
    bool temporary;
  } cases[] = {
      {folder / "Cache" / "download.rtf", true},
      {folder / "Cache" / "sub" / "page.rtf", true},
      {folder / "CACHE" / "download.rtf", true},  // letter case does not hide it
      {folder / "Tmp" / "attachment.rtf", true},
      {GetTempFolder() / "own.rtf", true},
      {folder / "Cache2" / "download.rtf", false},
      {folder / "Saved" / "Report.rtf", false},
      {{}, false},
  };
  for (const auto& c : cases) {
    // None of these files is created, so the answer rests on the path alone. Whole folder names
    // count, so Cache2 is not taken for Cache, and a document without a name is not temporary.
    doc->fileName = c.file;
    EXPECT_EQ(IsInTempOrCacheFolder(*doc), c.temporary) << c.file;
  }
  platform::SetKnownFolderPath(platform::TKnownFolder::InternetCache, {});
  platform::SetKnownFolderPath(platform::TKnownFolder::Temp, {});
}
