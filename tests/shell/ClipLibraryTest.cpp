// The clip library on a temporary folder: the first scan, the levels of rescans (whole change
// times, not the time of day), hidden files, preview tiles of pictures and documents, and the
// searches of the clip pop-up.

#include "shell/ClipLibrary.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "base/ProgramOptions.h"
#include "platform/Utf.h"
#include "shell/ClipLibraryServices.h"
#include "shell/InlinePreviewCache.h"
#include "tests/shell/ShellFixture.h"

namespace {

namespace fs = std::filesystem;

// Every test starts from an empty library folder and an empty preview cache. The cache is reached
// through a global function and outlives a test, so TearDown clears it as well; otherwise a tile
// made from one test's files could answer for the next.
class ClipLibraryTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    EmptyLibrary();
  }
  void TearDown() override {
    InlinePreviewCache().Clear();
    TShellFixture::TearDown();
  }
  // The RescanLevels test also calls this between its cases, so one case's changes can't count in
  // the next. The cache is cleared along with the folder because the same paths come back with new
  // content.
  void EmptyLibrary() {
    m_root = folder / "Vavi Dodezoz";
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    InlinePreviewCache().Clear();
  }

  // Missing parent folders are created, so a nested path such as "Letters/Reg/Report.txt" works in
  // one call. Binary mode keeps the RTF bytes as given. The returned path is the one to hand to
  // the library and the cache.
  fs::path Write(const fs::path& relative, const std::string& text = "x") {
    const fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The picture is solid black so that DarkArea can find exactly where the cache drew it in a
  // tile. A failed save is reported but doesn't stop the test.
  fs::path Picture(const fs::path& relative, int width, int height) {
    const fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
    return path;
  }

  fs::path m_root;
};

// The order of the clips is kept, so comparing the result also checks how the folder sorts them.
std::vector<std::string> Names(const std::vector<TClipEntry>& clips) {
  std::vector<std::string> names;
  for (const TClipEntry& clip : clips) names.push_back(clip.name);
  return names;
}

// The rectangle of the tile's black pixels.
QRect DarkArea(const QImage& tile) {
  // A default QRect is null, and uniting it with a pixel gives just that pixel. A tile without
  // dark pixels therefore returns an empty rectangle, which the test of unreadable clips relies
  // on.
  QRect area;
  for (int y = 0; y < tile.height(); ++y)
    for (int x = 0; x < tile.width(); ++x)
      if (qGray(tile.pixel(x, y)) < 64) area |= QRect(x, y, 1, 1);
  return area;
}

TEST_F(ClipLibraryTest, AnEmptyFolderGainsImagesAndHiddenFilesAndFolderLinksAreLeftOut) {
  Write(".hidden.txt");
  Write("b clip.txt");
  Write("A clip.txt");
  Write(".secret/inside.txt");
  // A link to a folder could loop: it is left out.
  fs::create_directory_symlink(m_root, m_root / "Loop");
  TClipLibrary library(m_root);
  // A library has no earlier scan to compare with, so its first Rescan reports Structure. The
  // Images folder checked next was not made by this test.
  EXPECT_EQ(library.Rescan(), TClipChange::Structure);
  EXPECT_TRUE(fs::is_directory(m_root / "Images"));
  TClipLibFolder& root = *library.Root();
  EXPECT_EQ(Names(root.Clips()), (std::vector<std::string>{"A clip.txt", "b clip.txt"}));
  // This must be an ASSERT because the next lines index the list. One entry means that neither
  // ".secret" nor "Loop" became a folder.
  ASSERT_EQ(root.Subfolders().size(), 1u);
  EXPECT_EQ(root.Subfolders()[0]->Name(), "Images");
  EXPECT_EQ(root.Subfolders()[0]->Role(), TClipFolderRole::Images);
  EXPECT_EQ(root.Role(), TClipFolderRole::None);
  // The folder on disk is "Images": the lookup by path ignores case.
  EXPECT_EQ(root.FindByPath(m_root / "IMAGES"), root.Subfolders()[0].get());
}

TEST_F(ClipLibraryTest, RescanLevels) {
  using Change = std::function<void()>;
  struct {
    const char* name;
    // The change is stored as a function because it has to happen between the two scans, not while
    // the table is built.
    Change change;
    TClipChange expected;
  } cases[] = {
      {"nothing", [] {}, TClipChange::None},
      {"renamed clip", [this] { fs::rename(m_root / "Closings" / "Regards.txt", m_root / "Closings" / "Thanks.txt"); },
       TClipChange::Clips},
      {"new clip", [this] { Write("Closings/Yours.txt"); }, TClipChange::Clips},
      {"new subfolder", [this] { fs::create_directories(m_root / "Closings" / "Formal"); },
       TClipChange::Structure},
      {"root clip and a folder in Images",
       [this] {
         // Two changes at once: the loose clip alone would be Clips, but the new folder raises the
         // answer to Structure. One rescan reports the stronger level.
         Write("Loose.txt");
         fs::create_directories(m_root / "Images" / "Arrows");
       },
       TClipChange::Structure},
      // Same time of day, one day later: a change all the same.
      {"touched a day later",
       [this] {
         const fs::path clip = m_root / "Closings" / "Regards.txt";
         fs::last_write_time(clip, fs::last_write_time(clip) + std::chrono::hours(24));
       },
       TClipChange::Clips},
  };
  for (const auto& c : cases) {
    EmptyLibrary();
    Write("Closings/Regards.txt");
    TClipLibrary library(m_root);
    ASSERT_EQ(library.Rescan(), TClipChange::Structure);
    // The address is taken before the change. At the None and Clips levels the same folder object
    // must still be there afterwards, so pointers to it stay usable; after Structure no such
    // promise is tested.
    const TClipLibFolder* closings = library.Root()->FindByPath(m_root / "Closings");
    c.change();
    EXPECT_EQ(library.Rescan(), c.expected) << c.name;
    if (c.expected != TClipChange::Structure) {
      EXPECT_EQ(library.Root()->FindByPath(m_root / "Closings"), closings) << c.name << ": folder objects stay";
    }
  }
}

TEST_F(ClipLibraryTest, TouchingAClipDropsItsTileOnly) {
  const fs::path touched = Picture("Images/one.png", 10, 10);
  const fs::path kept = Picture("Images/two.png", 10, 10);
  TClipLibrary library(m_root);
  library.Rescan();
  // Both tiles must be in the cache before the touch, or the check that one was dropped and the
  // other kept would prove nothing.
  InlinePreviewCache().GetPreview(touched, TClipFolderRole::Images);
  InlinePreviewCache().GetPreview(kept, TClipFolderRole::Images);
  std::vector<fs::path> dropped;
  InlinePreviewCache().SetDroppedListener([&](const fs::path& clip) { dropped.push_back(clip); });
  fs::last_write_time(touched, fs::last_write_time(touched) + std::chrono::hours(24));
  EXPECT_EQ(library.Rescan(), TClipChange::Clips);
  // The listener writes to a local vector by reference, and the cache outlives this test, so it is
  // removed before the vector goes away. TearDown's Clear would otherwise run with it still
  // installed.
  InlinePreviewCache().SetDroppedListener(nullptr);
  EXPECT_FALSE(InlinePreviewCache().Holds(touched));
  EXPECT_TRUE(InlinePreviewCache().Holds(kept));
  // Comparing the whole list also shows that the listener was called once, not once per clip.
  EXPECT_EQ(dropped, std::vector<fs::path>{touched});
}

TEST_F(ClipLibraryTest, PictureTilesScaleIntoTheUsableSize) {
  struct {
    const char* folder;
    TClipFolderRole role;
    int width, height;
    // Where the picture lands in the 40x40 tile, centred. In Images the full 40 pixels are usable:
    // 80x20 is halved to 40x10, with (40 - 10) / 2 = 15 above it. In Symbols 30 are usable: 80x20
    // becomes 30x8, leaving 5 at the left and 16 above. A 20x20 picture already fits and is not
    // enlarged, so it sits at 10, 10.
    QRect drawn;
  } cases[] = {
      {"Images", TClipFolderRole::Images, 80, 20, QRect(0, 15, 40, 10)},
      {"Symbols", TClipFolderRole::Symbols, 80, 20, QRect(5, 16, 30, 8)},  // 7.5 rounds to 8
      {"Images", TClipFolderRole::Images, 20, 20, QRect(10, 10, 20, 20)},
  };
  for (const auto& c : cases) {
    const fs::path clip = Picture(fs::path(c.folder) / ("p" + std::to_string(c.width) + ".png"), c.width, c.height);
    const QImage& tile = InlinePreviewCache().GetPreview(clip, c.role);
    EXPECT_EQ(tile.size(), QSize(40, 40));
    EXPECT_EQ(DarkArea(tile), c.drawn) << c.folder << " " << c.width;
    // The hint gives the size of the picture file, not of the scaled drawing, and separates its
    // two lines with a carriage return.
    EXPECT_EQ(InlinePreviewCache().PictureHint(clip),
              clip.filename().string() + "\rSize: " + std::to_string(c.width) + "x" + std::to_string(c.height) + " pixels");
  }
}

TEST_F(ClipLibraryTest, UnreadableClipsGiveEmptyTilesThatAreNotKept) {
  struct {
    const char* name;
    std::string bytes;
    bool kept;
  } cases[] = {
      {"Empty first.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\par Second\\par}", false},
      {"Broken.png", "not a picture", false},
      {"Greeting.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\b Hello\\par}", true},
  };
  for (const auto& c : cases) {
    const fs::path clip = Write(c.name, c.bytes);
    const QImage& tile = InlinePreviewCache().GetPreview(clip, TClipFolderRole::None);
    EXPECT_EQ(tile.size(), QSize(40, 40)) << c.name;
    // An empty result is not cached, so a later request has to read the clip again. The first case
    // shows that a document counts as empty when its first paragraph is, although the second has
    // text.
    EXPECT_EQ(InlinePreviewCache().Holds(clip), c.kept) << c.name;
    EXPECT_EQ(DarkArea(tile).isEmpty(), !c.kept) << c.name << ": only a read clip shows something";
    EXPECT_EQ(InlinePreviewCache().PictureHint(clip), "") << c.name;
  }
  // A missing file also gives a tile of the full size, so a caller can draw the result without
  // checking it.
  EXPECT_EQ(InlinePreviewCache().GetPreview(m_root / "missing.txt", TClipFolderRole::None).size(), QSize(40, 40));
}

TEST_F(ClipLibraryTest, SpecialCharactersShowTheirMarks) {
  EXPECT_EQ(SpecialCharDisplay(2), u'\u00B6');
  EXPECT_EQ(SpecialCharDisplay(5), u'\u00A4');
  // Code 160 is the no-break space, which would be invisible in a tile, so it gets the degree
  // sign.
  EXPECT_EQ(SpecialCharDisplay(160), u'\u00B0');
  EXPECT_EQ(SpecialCharDisplay(15), u'-');
  EXPECT_EQ(SpecialCharDisplay(9), u' ');
}

TEST_F(ClipLibraryTest, SearchModes) {
  Write("Closings/Regards.txt");
  Write("Closings/regular.rtf");
  Write("Closings/Yours.txt");
  Write("Letters/Reg/Report.txt");
  Write("Regrets.txt");
  TClipLibrary library(m_root);
  library.Rescan();
  const TClipLibFolder* closings = library.Root()->FindByPath(m_root / "Closings");
  struct {
    const char* start;
    TClipSearchMode mode;
    // The order counts. Root clips come before those of subfolders, and inside Closings the names
    // run backwards: Yours, regular, Regards. Matching ignores case and looks at the start of the
    // name only, so "txt" finds nothing and "reg" misses Report.txt although its folder is called
    // Reg.
    std::vector<fs::path> found;
  } cases[] = {
      {"reg", TClipSearchMode::Clips,
       {m_root / "Regrets.txt", m_root / "Closings/regular.rtf", m_root / "Closings/Regards.txt"}},
      {"re", TClipSearchMode::Clips,
       {m_root / "Regrets.txt", m_root / "Closings/regular.rtf", m_root / "Closings/Regards.txt",
        m_root / "Letters/Reg/Report.txt"}},
      {"txt", TClipSearchMode::Clips, {}},
      {"", TClipSearchMode::CurrentFolder,
       {m_root / "Closings/Yours.txt", m_root / "Closings/regular.rtf", m_root / "Closings/Regards.txt"}},
      {"REG", TClipSearchMode::CurrentFolder, {m_root / "Closings/regular.rtf", m_root / "Closings/Regards.txt"}},
      {"l", TClipSearchMode::Folders, {m_root / "Letters"}},
      {"reg", TClipSearchMode::Folders, {m_root / "Letters/Reg"}},
  };
  for (const auto& c : cases) {
    std::vector<fs::path> found;
    // The current folder is passed in every mode but limits only CurrentFolder: the Clips and
    // Folders cases expect hits outside Closings.
    for (const TClipSearchHit& hit : library.Search(platform::Utf8ToUtf16(c.start), c.mode, closings)) {
      found.push_back(hit.path);
      EXPECT_EQ(hit.isFolder, c.mode == TClipSearchMode::Folders);
    }
    EXPECT_EQ(found, c.found) << c.start << " mode " << static_cast<int>(c.mode);
  }
  // An empty start lists the whole current folder, but without a folder there is nothing to list.
  EXPECT_TRUE(library.Search(u"", TClipSearchMode::CurrentFolder, nullptr).empty());
}

// Without a panel the current folder is the chosen clip's, and a clip that no longer exists is
// not chosen.
TEST_F(ClipLibraryTest, HooksFollowTheChosenClip) {
  const fs::path clip = Write("Closings/Regards.txt");
  Write("Closings/Yours.txt");
  TClipLibrary library(m_root);
  library.Rescan();
  TClipLibraryOptions& options = ClipLibraryOptions();
  // The options are shared by the whole process, so a copy is kept and put back at the end. The
  // checks between are all EXPECTs, which don't leave the test early.
  const TClipLibraryOptions saved = options;
  TShellClipLibraryHooks hooks;
  hooks.ChooseClip(clip);
  EXPECT_EQ(options.recentClip, clip);
  EXPECT_EQ(hooks.ChosenClip(), clip);
  EXPECT_FALSE(hooks.PanelShowsClips());
  // The path is set directly, since no such file was written. ChosenClip must look at the disk and
  // answer with an empty path instead of repeating the stored one.
  options.recentClip = m_root / "Closings" / "Gone.txt";
  EXPECT_EQ(hooks.ChosenClip(), fs::path());
  options = saved;
}

}  // namespace
