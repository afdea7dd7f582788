// WriteEbook works on a prepared copy: the document is as before after a book, after a preview
// with another cover and after a write that fails midway; and the converter hand-over starts a
// "kindlegen" beside the program without a shell, with the user's arguments.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/Memory.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/epub/EbookCovers.h"
#include "formats/epub/EbookExport.h"
#include "tests/formats/epub/EpubBook.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedOptions.h"

namespace {

namespace fs = std::filesystem;
using namespace epubtest;

// WriteEbook copies the document through the program's writer and loader.
class EbookExport : public ::testing::Test {
 protected:
  // The current files object is kept before the loader and writer are installed, because TearDown
  // has to put the same pointer back for the tests that follow.
  void SetUp() override {
    m_before = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    InstallDocumentWriter();
  }
  // Google Test also runs this after a failed ASSERT in the test body, so the global is restored
  // then too.
  void TearDown() override { SetDocumentFiles(m_before); }

  // Saves the document into memory as a fingerprint: two equal strings mean that nothing the
  // writer saves has changed. The bytes are copied out before the local target goes away.
  static std::string RtfOf(TDoc& doc) {
    TMemory target;
    TDocSavingOptions options;
    options.flags = sfCopy;
    options.target = &target;
    EXPECT_TRUE(WriteDocument(doc, options).Ok());
    return std::string(reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length()));
  }

 private:
  TDocumentFiles* m_before = nullptr;
};

// Paragraphs, counted from 0: a 300 x 400 PNG, the heading, "A" and "B" around a page break, and a
// 250 x 250 JPEG. Both pictures are large enough to be covers.
std::string CoverDocument() {
  return Rtf("\\pard " + PictureRtf(300, 400, 0x4080C0, false) + "\\par\\pard\\s1 Title\\par\\pard A{\\page}B\\par"
             "\\pard " + PictureRtf(250, 250, 0x0000FF, true) + "\\par");
}

TEST_F(EbookExport, TheDocumentIsAsBeforeAfterABookAPreviewAndAFailedWrite) {
  bool loaded = false;
  auto doc = LoadRtfBytes(CoverDocument(), &loaded);
  ASSERT_TRUE(loaded);
  const std::string before = RtfOf(*doc);
  // The saved text would not show a leftover undo step, so the history count is compared
  // separately.
  const int32_t history = doc->History().Count();
  const int32_t paragraphs = doc->ParCount();
  TSaveDocAsEbook_Options options;
  options.title = u"Cover";
  const fs::path path = testsupport::TempDir() / "unchanged.epub";

  WriteEbook(*doc, path, options, {});
  const TBook book = ReadBook(path);
  ExpectSoundBook(book);
  // The first picture became the cover page; the page break inside a paragraph cut it.
  EXPECT_TRUE(book.Has("Ops/images/cover.jpg"));
  EXPECT_EQ(Chapters(book).size(), 3u) << book["Ops/content.opf"];

  TEbookCoverChoice other;
  other.kind = TEbookCoverChoice::TKind::Candidate;
  // Paragraph 3 is the JPEG, so the preview takes another cover than the first book did.
  other.paragraph = 3;
  other.character = 0;
  WriteEbook(*doc, testsupport::TempDir() / "preview.epub", options, {}, other);

  // Read before the failing write, to prove that the existing book at this path survives it.
  const std::string written = testsupport::ReadText(path);
  {
    // The limit lives only in this block; the file reads and saves after it run without it.
    const testsupport::TFileSizeLimit limit(2000);
    EXPECT_ANY_THROW(WriteEbook(*doc, path, options, {}));
  }
  EXPECT_EQ(testsupport::ReadText(path), written) << "the book of that name stays";

  // Compared once after all three calls, so a change left behind by the book, the preview or the
  // failed write shows here.
  EXPECT_EQ(RtfOf(*doc), before);
  EXPECT_EQ(doc->History().Count(), history);
  EXPECT_EQ(doc->ParCount(), paragraphs);
}

TEST_F(EbookExport, CoverCandidates) {
  bool loaded = false;
  // The first picture is one pixel too narrow, since 200 x 200 is accepted. The 20 x 20 one
  // qualifies only through its fit-to-page mark. Paragraph 0 therefore drops out and the
  // candidates are 1 and 2.
  auto doc = LoadRtfBytes(Rtf("\\pard " + PictureRtf(199, 400, 0xFF0000, false) + "\\par\\pard " +
                              PictureRtf(20, 20, 0x00FF00, false, true) + "\\par\\pard " +
                              PictureRtf(200, 200, 0x0000FF, true) + "\\par"),
                          &loaded);
  ASSERT_TRUE(loaded);
  const std::vector<TAvailableCover> covers = CollectEbookCovers(*doc);
  ASSERT_EQ(covers.size(), 2u) << "199 x 400 pixels is no candidate";
  EXPECT_EQ(covers[0].paragraph, 1);
  EXPECT_TRUE(covers[0].chosen) << "without the bookmark the first candidate is the cover";
  EXPECT_EQ(covers[1].paragraph, 2);
  EXPECT_FALSE(covers[1].chosen);
}

TEST(KindleGen, TheConverterBesideTheProgramGetsTheOptionAndThePathAsTwoArguments) {
  const fs::path program = testsupport::TempDir() / "kindle-program";
  const fs::path user = testsupport::TempDir() / "kindle-user";
  // A converter left by an earlier run would make the first FindKindleGen check fail.
  fs::remove_all(program);
  fs::create_directories(program);
  fs::create_directories(user);
  const fs::path epub = testsupport::TempDir() / "a book with blanks.epub";
  std::ofstream(epub) << "book";
  EXPECT_TRUE(FindKindleGen(program, user).empty());
  EXPECT_FALSE(ExportMobiWithKindleGen(epub, program, user)) << "nothing is downloaded or run";

  const fs::path received = program / "received.txt";
  const fs::path converter = program / "kindlegen";
  // The script writes one argument per line, so a path split at its blanks would show as extra
  // lines. The temporary stream closes at the end of this statement; a script still open for
  // writing could not be started.
  std::ofstream(converter) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << received.string() << "'\n";
  fs::permissions(converter, fs::perms::owner_all);
  EXPECT_EQ(FindKindleGen(program, user), converter);

  testsupport::TScopedOptions options(LoadSaveOptions());
  options->ebookConverterCommand = "-c1 \"%1\"";
  ASSERT_TRUE(ExportMobiWithKindleGen(epub, program, user));
  // The converter runs on its own after the call returns, so the test polls: up to 5 seconds for
  // the file, then up to 1 second for content, because the shell creates the redirected file
  // before anything is printed.
  for (int i = 0; i < 200 && !fs::exists(received); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  for (int i = 0; i < 40 && testsupport::ReadText(received).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(testsupport::ReadText(received), "-c1\n" + epub.string() + "\n");

  EXPECT_EQ(KindleGenArguments("\"%1\"", "/a b/c.epub"), std::vector<std::string>{"/a b/c.epub"});
  // Quotes group words and are dropped, and %1 is replaced inside them too. The semicolon is an
  // ordinary argument and starts no second command.
  EXPECT_EQ(KindleGenArguments("-o \"out %1.mobi\" ; rm -rf", "/x.epub"),
            (std::vector<std::string>{"-o", "out /x.epub.mobi", ";", "rm", "-rf"}))
      << "no shell reads the arguments";
}

}  // namespace
