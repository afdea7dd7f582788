/*
 * Checks how a project file, a text with one document path per line and a star before the active
 * one, is opened, written back and refused. Most tests write such a file, hand its path to
 * dispatcher->OpenPath and then look at DispatchedDocuments, ActiveDocument and OpenProject. Two
 * tests go round that path and check the writing side directly, through BuildDocumentProjectBytes
 * and WriteDocumentProjectFile. What the user would have been asked is read from the fixture's
 * prompts.
 */
#include "shell/DocProjects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "document/model/Document.h"
#include "platform/Drives.h"
#include "tests/shell/ShellFixture.h"

namespace fs = std::filesystem;

namespace {

class DocProjectsTest : public testsupport::TShellFixture {
 protected:
  // The project is dropped first, while what the base fixture set up still stands. The base
  // version has to be called by hand, since this override hides it from the test runner.
  void TearDown() override {
    DropOpenProject();
    testsupport::TShellFixture::TearDown();
  }
  fs::path WriteProject(const std::string& name, const std::string& text) {
    const fs::path path = folder / name;
    testsupport::WriteTextFile(path, text);
    return path;
  }
};

// The close question of every document refused.
struct TRefusingWindows : TNullDispatcherWindowHooks {
  bool QueryCloseDocument(TDoc&) override { return false; }
};

// Tells a replaced file from an untouched one: renaming a new file onto the path changes the
// number, writing into the old file keeps it. Gives 0 when stat fails.
ino_t InodeOf(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

TEST_F(DocProjectsTest, AByteOrderMarkOnlyForACharacterAbove127) {
  struct TCase {
    const char* name;
    bool mark;
  };
  // The bytes C3 A9 are the UTF-8 form of one character, number 233, so the second name needs the
  // mark. Full paths are written, so the first case also relies on a folder path without such
  // characters.
  for (const TCase& c : {TCase{"Plain.rtf", false}, TCase{"Caf\xC3\xA9.rtf", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(dispatcher->OpenPath(MakeDocument(c.name)));
    const std::vector<uint8_t> bytes = BuildDocumentProjectBytes();
    const bool marked = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    EXPECT_EQ(marked, c.mark);
    std::vector<std::u16string> lines;
    ASSERT_TRUE(DecodeDocumentProject(bytes, lines));
    ASSERT_EQ(lines.size(), 1u);
    // The only open document is the active one, hence the star. Comparing UTF-16 text also shows
    // that the mark did not end up in the first line.
    EXPECT_EQ(lines[0], u"*" + (folder / "Docs" / c.name).u16string());
    // Without this the second case would find two documents open and two lines in the project.
    dispatcher->CloseDocument(*ActiveDocument());
  }
}

TEST_F(DocProjectsTest, AProjectOpensItsFirstHundredDocumentsWithTheStarredOneActive) {
  std::string text;
  for (int i = 0; i < 150; ++i) {
    const fs::path path = MakeDocument("D" + std::to_string(i) + ".rtf");
    // An empty line follows each path. If empty lines counted towards kMaxProjectLines, only half
    // that many documents would open.
    text += (i == 7 ? "*" : "") + path.string() + "\r\n\r\n";
  }
  ASSERT_TRUE(dispatcher->OpenPath(WriteProject("Work.cdpr", text)));
  EXPECT_EQ(DispatchedDocuments().size(), kMaxProjectLines);
  EXPECT_EQ(ActiveDocument()->fileName.filename(), "D7.rtf");
  ASSERT_NE(OpenProject(), nullptr);
  EXPECT_EQ(OpenProject()->Path(), folder / "Work.cdpr");
  EXPECT_TRUE(prompts.Asked().empty());
  // Opening the open project again does nothing.
  EXPECT_FALSE(dispatcher->OpenPath(folder / "Work.cdpr"));
}

TEST_F(DocProjectsTest, BareNamesLieBesideTheProjectAndTheActiveOneIsWrittenBack) {
  MakeDocument("A.rtf");
  MakeDocument("B.rtf");
  const fs::path project = folder / "Docs" / "Pair.cdpr";
  // The names have no folder and are looked up in Docs, where the project itself lies. The last
  // line needs no line end.
  testsupport::WriteTextFile(project, "A.rtf\r\n*B.rtf");
  ASSERT_TRUE(dispatcher->OpenPath(project));
  ASSERT_EQ(DispatchedDocuments().size(), 2u);
  EXPECT_EQ(ActiveDocument()->fileName, folder / "Docs" / "B.rtf");

  // Written back when another project replaces it: full paths now, the active one starred.
  dispatcher->ActivateDocument(*DispatchedDocuments().front());
  const fs::path other = WriteProject("Other.cdpr", MakeDocument("C.rtf").string());
  ASSERT_TRUE(dispatcher->OpenPath(other));
  // The star has moved from B.rtf to A.rtf, as the document activated last is the one marked. The
  // order of the lines stays, and no line end follows the last path.
  EXPECT_EQ(testsupport::ReadTextFile(project),
            "*" + (folder / "Docs" / "A.rtf").string() + "\r\n" + (folder / "Docs" / "B.rtf").string());
  ASSERT_EQ(DispatchedDocuments().size(), 1u);
}

TEST_F(DocProjectsTest, AnUnchangedProjectIsNotRewrittenAndAChangedOneIsReplacedWhole) {
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("A.rtf")));
  const fs::path project = folder / "Saved.cdpr";
  TDocProject saved(project);
  // The lines come from the documents open at the time of writing, not from the TDocProject, so
  // opening B.rtf below is enough to change the next write.
  ASSERT_TRUE(WriteDocumentProjectFile(saved, project));
  const ino_t first = InodeOf(project);
  ASSERT_TRUE(WriteDocumentProjectFile(saved, project));
  EXPECT_EQ(InodeOf(project), first);

  // A change is written beside and renamed into place, never over the old bytes.
  ASSERT_TRUE(dispatcher->OpenPath(MakeDocument("B.rtf")));
  ASSERT_TRUE(WriteDocumentProjectFile(saved, project));
  // The new file exists beside the old one until the rename, so the two cannot share an inode
  // number.
  EXPECT_NE(InodeOf(project), first);
  EXPECT_NE(testsupport::ReadTextFile(project).find("B.rtf"), std::string::npos);
}

TEST_F(DocProjectsTest, CancellingACloseQuestionKeepsTheDocumentsAndTheProject) {
  const fs::path first = WriteProject("First.cdpr", MakeDocument("A.rtf").string());
  ASSERT_TRUE(dispatcher->OpenPath(first));
  TRefusingWindows refusing;
  SetDispatcherWindowHooks(&refusing);
  const fs::path second = WriteProject("Second.cdpr", MakeDocument("B.rtf").string());
  EXPECT_FALSE(dispatcher->OpenPath(second));
  // The hooks point to a local object, so they are reset before it goes out of scope. The check
  // above is an EXPECT for that reason: an ASSERT could leave the test with the pointer still set.
  SetDispatcherWindowHooks(nullptr);
  ASSERT_EQ(DispatchedDocuments().size(), 1u);
  EXPECT_EQ(ActiveDocument()->fileName.filename(), "A.rtf");
  EXPECT_EQ(OpenProject()->Path(), first);
}

TEST_F(DocProjectsTest, BadProjectsAreRefused) {
  // Control characters: not a project, and nothing said.
  EXPECT_FALSE(dispatcher->OpenPath(WriteProject("Binary.cdpr", std::string("a\x01\x02", 3))));
  EXPECT_TRUE(prompts.Asked().empty());
  // A file that cannot be read says so.
  EXPECT_FALSE(dispatcher->OpenPath(folder / "Missing.cdpr"));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + (folder / "Missing.cdpr").string() + "\".");
  EXPECT_EQ(OpenProject(), nullptr);
  // A missing document of a project is skipped, the others open.
  const fs::path some = WriteProject("Some.cdpr", (folder / "Gone.rtf").string() + "\r\n" + MakeDocument("A.rtf").string());
  ASSERT_TRUE(dispatcher->OpenPath(some));
  EXPECT_EQ(DispatchedDocuments().size(), 1u);
}

TEST_F(DocProjectsTest, AProjectMovedWithItsDocumentsToAnotherMountPointOpensFromThere) {
  const fs::path before = folder / "media" / "me" / "STICK";
  const fs::path after = folder / "media" / "me" / "STICK1";
  fs::create_directories(before);
  {
    // The braces close the stream, so the table is completely written before SetDriveSources names
    // it as a source.
    std::ofstream mounts(folder / "mountinfo");
    // Two mounts in the layout of Linux's mountinfo: the root file system and the stick at STICK1.
    // STICK exists as an empty folder but is no mount point here.
    mounts << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
           << "2 1 8:17 / " << after.string() << " rw - vfat /dev/sdb1 rw\n";
  }
  platform::SetDriveSources(folder / "mountinfo", folder / "sys", {folder / "media"});
  // Written while the stick was mounted at STICK, now found at STICK1.
  testsupport::WriteTextFile(after / "Docs" / "A.rtf", testsupport::SmallRtf("a"));
  testsupport::WriteTextFile(after / "Docs" / "B.rtf", testsupport::SmallRtf("b"));
  const fs::path project = after / "Work.cdpr";
  // Both lines name files that do not exist: .../STICK/Docs/A.rtf has to be found as
  // .../STICK1/Docs/A.rtf, on the mount that holds the project.
  testsupport::WriteTextFile(project, (before / "Docs" / "A.rtf").string() + "\r\n*" + (before / "Docs" / "B.rtf").string());
  // The result is kept and asserted only after the drive sources are reset, so a failure cannot
  // leave the made-up mounts to later tests.
  const bool opened = dispatcher->OpenPath(project);
  platform::SetDriveSources({}, {}, {});
  ASSERT_TRUE(opened);
  ASSERT_EQ(DispatchedDocuments().size(), 2u);
  EXPECT_EQ(DispatchedDocuments()[0]->fileName, after / "Docs" / "A.rtf");
  EXPECT_EQ(ActiveDocument()->fileName, after / "Docs" / "B.rtf");
}
