// The Vavi Dodezoz panel offscreen: its rules headless (rows, thumbnails, preview room and
// scale, when a press starts a drag, what the drag offers) and the panel on a temporary library
// with a fake drag loop, also as the clip commands see it.

#include "shell/ClipLibPanel.h"

#include <QCheckBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "base/ProgramOptions.h"
#include "platform/Clipboard.h"
#include "platform/ui/ListBox.h"
#include "commands/ControlBoardLayout.h"
#include "panels/ControlBoard.h"
#include "panels/ControlBoardSet.h"
#include "shell/ClipLibraryPage.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/ArtifactFolder.h"

namespace {

namespace fs = std::filesystem;

// Builds a small library on disk: two text clips in Closings and the same picture in Images and in
// Symbols, so that differences between those two come from the folder and not from the file.
class ClipLibPanelTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    m_root = folder / "Vavi Dodezoz";
    testsupport::WriteTextFile(m_root / "Closings" / "Regards.txt", "Kind regards");
    testsupport::WriteTextFile(m_root / "Closings" / "Yours.txt", "Yours");
    // Saving a picture does not create its folder, so both must exist first.
    fs::create_directories(m_root / "Symbols");
    fs::create_directories(m_root / "Images");
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(QString::fromStdString((m_root / "Images" / "Red.png").string()), "PNG");
    picture.save(QString::fromStdString((m_root / "Symbols" / "Red.png").string()), "PNG");
    // The scoped options below have already stored the old values when this runs, so the change
    // ends with the test.
    EditOptions().flags |= kEditDragAndDrop;
    m_library.emplace(m_root);
  }
  // The folder belongs to the library. Tests rescan before they call this, as the tree has to know
  // the folder.
  TClipLibFolder* Folder(const char* name) { return m_library->Root()->FindByPath(m_root / name); }

  testsupport::TScopedOptions<TClipLibraryOptions> m_clipOptions{ClipLibraryOptions()};
  testsupport::TScopedOptions<TEditOptions> m_editOptions{EditOptions()};
  fs::path m_root;
  // Optional because the root path is known only once the base fixture has made its folder.
  std::optional<TClipLibrary> m_library;
};

// In the rows below, bit 1 of the flags turns thumbnails on in the two picture folders, and bit 2
// decides between the large preview of 117 and the small strip of 21. Symbols with thumbnails has
// no preview at all, and a panel height of 150 leaves no room for one in any row.
TEST_F(ClipLibPanelTest, RowsThumbnailsAndPreviewRoom) {
  m_library->Rescan();
  struct {
    const char* folder;
    int32_t flags;
    std::vector<std::string> rows;
    bool enabled, thumbnailsBox, thumbnails;
    int itemHeight, columns;
    int previewWith300, previewWith150;
  } cases[] = {
      {"", 3, {"(None)"}, false, false, false, 18, 1, 0, 0},
      {"Closings", 3, {"Regards.txt", "Yours.txt"}, true, false, false, 18, 1, 117, 0},
      {"Closings", 1, {"Regards.txt", "Yours.txt"}, true, false, false, 18, 1, 21, 0},
      {"Images", 3, {"Red.png"}, true, true, true, 42, 4, 117, 0},
      {"Images", 2, {"Red.png"}, true, true, false, 18, 1, 117, 0},
      {"Symbols", 3, {"Red.png"}, true, true, true, 34, 5, 0, 0},
      {"Symbols", 2, {"Red.png"}, true, true, false, 18, 1, 117, 0},
  };
  for (const auto& c : cases) {
    // Set before the model is created, so that each row starts under its own flags.
    ClipLibraryOptions().flags = c.flags;
    TClipLibPanelModel model;
    // An empty name stands for the library's root.
    model.SetFolder(*c.folder ? Folder(c.folder) : m_library->Root());
    EXPECT_EQ(model.Rows(), c.rows) << c.folder << " " << c.flags;
    EXPECT_EQ(model.ListEnabled(), c.enabled) << c.folder << " " << c.flags;
    EXPECT_EQ(model.ThumbnailsBoxVisible(), c.thumbnailsBox) << c.folder << " " << c.flags;
    EXPECT_EQ(model.ThumbnailMode(), c.thumbnails) << c.folder << " " << c.flags;
    EXPECT_EQ(model.ItemHeight(18), c.itemHeight) << c.folder << " " << c.flags;
    // The columns agree with whole squares in a width of 200: items of 42 fit 4 times, items of 34
    // fit 5 times. Plain rows take the full width.
    EXPECT_EQ(model.Columns(200), c.columns) << c.folder << " " << c.flags;
    EXPECT_EQ(model.PreviewPanelHeight(300), c.previewWith300) << c.folder << " " << c.flags;
    EXPECT_EQ(model.PreviewPanelHeight(150), c.previewWith150) << c.folder << " " << c.flags;
  }
}

TEST_F(ClipLibPanelTest, SelectingAClipChoosesItAndHintsNameIt) {
  m_library->Rescan();
  TClipLibPanelModel model;
  model.SetFolder(Folder("Closings"));
  model.Select(1);
  // Selecting writes to the program's options, which is where other code finds the chosen clip.
  EXPECT_EQ(ClipLibraryOptions().recentClip, m_root / "Closings" / "Yours.txt");
  // The preview stays stale until the drawing side reports it done, so a selection by itself draws
  // nothing.
  EXPECT_TRUE(model.PreviewStale());
  model.MarkPreviewed();
  EXPECT_FALSE(model.PreviewStale());
  EXPECT_EQ(model.RowHint(0), "Regards");
  model.Select(-1);
  // Row -1 is no selection and clears the chosen clip as well.
  EXPECT_EQ(ClipLibraryOptions().recentClip, fs::path());

  // A folder shown again selects the chosen clip.
  ClipLibraryOptions().recentClip = m_root / "Closings" / "Yours.txt";
  model.SetFolder(Folder("Closings"));
  EXPECT_EQ(model.Selected(), 1);
}

TEST_F(ClipLibPanelTest, PreviewPicturesShrinkToTheArea) {
  // The 52 x 52 area leaves 50 x 50 for the picture, so 100 x 50 is halved to 50 x 25.
  EXPECT_EQ(PreviewPictureSize({100, 50}, {52, 52}), QSize(50, 25));
  // A picture that already fits keeps its size; it is never enlarged.
  EXPECT_EQ(PreviewPictureSize({20, 20}, {52, 52}), QSize(20, 20));
  // Scaling by 50 / 1000 would make the height 0.5, so a lower bound of 2 keeps the picture
  // visible.
  EXPECT_EQ(PreviewPictureSize({1000, 10}, {52, 52}), QSize(50, 2));
}

TEST_F(ClipLibPanelTest, OnlyASmallFirstMoveWithTheLeftButtonAloneStartsADrag) {
  struct {
    const char* name;
    platform::TPoint move;
    bool leftOnly;
    bool dragAndDrop;
    bool starts;
  } cases[] = {
      {"small move", {13, 15}, true, true, true},
      {"5 pixels each way", {15, 15}, true, true, true},
      {"6 pixels right", {16, 10}, true, true, false},
      {"Ctrl held", {12, 12}, false, true, false},
      {"drag and drop off", {12, 12}, true, false, false},
  };
  for (const auto& c : cases) {
    // Sets or clears the flag in each case, so no case depends on the one before it.
    EditOptions().flags = c.dragAndDrop ? EditOptions().flags | kEditDragAndDrop : EditOptions().flags & ~kEditDragAndDrop;
    TClipDragStart drag;
    drag.Press({10, 10});
    // The press is at {10, 10} and each axis is measured on its own: {15, 15} is 5 away both ways
    // and starts, though the diagonal is longer than 5, while {16, 10} is 6 away on one axis and
    // does not.
    EXPECT_EQ(drag.Move(c.move, c.leftOnly), c.starts) << c.name;
    EXPECT_FALSE(drag.Move(c.move, c.leftOnly)) << c.name << ": only the first move after the press";
  }
  TClipDragStart unpressed;
  EXPECT_FALSE(unpressed.Move({0, 0}, true));
  const std::vector<platform::ui::TDragOffer> offers = ClipDragOffers();
  ASSERT_EQ(offers.size(), 1u);
  // The process number in the format ties the offer to this running program.
  EXPECT_EQ(offers[0].format, "application/x-corvanta-cliplib-" + std::to_string(QCoreApplication::applicationPid()));
  EXPECT_FALSE(offers[0].render) << "the offer carries no data";
}

TEST_F(ClipLibPanelTest, ThePanelListsFoldersAndDragsTheChosenClip) {
  std::vector<std::vector<platform::ui::TDragOffer>> drags;
  // Stands in for the system's drag loop: it records the offers and returns at once with a copy,
  // so the test can send its own mouse events. The previous runner is put back at the end.
  const platform::ui::TSystemDragRunner previous = platform::ui::SetSystemDragRunner(
      [&](QWidget*, const std::vector<platform::ui::TDragOffer>& offers) {
        drags.push_back(offers);
        return platform::ui::TDropEffect::Copy;
      });
  {
    // The panel lives only in this block, because the last check needs it gone.
    TClipLibPanel panel(*m_library, nullptr);
    panel.resize(240, 600);
    panel.show();
    // The root holds no clips: a grey "(None)", no Thumbnails box.
    EXPECT_EQ(panel.FolderList().ItemIndex(), 0);
    ASSERT_EQ(panel.ClipList().Count(), 1);
    EXPECT_EQ(panel.ClipList().ItemText(0), "(None)");
    EXPECT_FALSE(panel.ClipList().isEnabled());
    EXPECT_FALSE(panel.ThumbnailsBox().isVisible());

    // Folder rows are indented by three blanks for the level below the root, and the search needs
    // the text exactly as shown.
    const int closings = panel.FolderList().IndexOf("   Closings");
    ASSERT_GE(closings, 0);
    panel.SelectFolder(closings);
    ASSERT_EQ(panel.ClipList().Count(), 2);
    EXPECT_TRUE(panel.ClipList().isEnabled());

    // As the clip commands see it.
    TShellClipLibraryHooks hooks;
    EXPECT_TRUE(hooks.PanelShowsClips());
    // The hooks were not given the panel, yet they report its folder; they work with whichever
    // panel is open.
    EXPECT_EQ(hooks.FolderClips(), (std::vector<fs::path>{m_root / "Closings/Regards.txt", m_root / "Closings/Yours.txt"}));
    hooks.ChooseClip(m_root / "Closings" / "Yours.txt");
    EXPECT_EQ(panel.ClipList().ItemIndex(), 1);
    EXPECT_EQ(hooks.SearchClips(u"reg", TClipSearchMode::CurrentFolder).size(), 1u);

    // A list view receives its mouse events on the viewport, and item rectangles are in the
    // viewport's coordinates.
    QWidget* viewport = panel.ClipList().viewport();
    const QPoint row = panel.ClipList().visualItemRect(panel.ClipList().item(1)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, row);
    // Built by hand so that it states the left button as held and no button as changing, which is
    // how a move during a press looks.
    QMouseEvent far(QEvent::MouseMove, QPointF(row + QPoint(20, 0)), viewport->mapToGlobal(QPointF(row + QPoint(20, 0))),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &far);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, row);
    EXPECT_TRUE(drags.empty()) << "a first move farther than 5 pixels";

    // A new press is needed, since the far move has used up the one chance of the first.
    QTest::mousePress(viewport, Qt::LeftButton, {}, row);
    QMouseEvent near(QEvent::MouseMove, QPointF(row + QPoint(2, 1)), viewport->mapToGlobal(QPointF(row + QPoint(2, 1))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &near);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0][0].format, platform::ClipItemMime());
    EXPECT_EQ(ClipLibraryOptions().recentClip, m_root / "Closings" / "Yours.txt");

    // The thumbnails of "Images", kept as a picture of the panel.
    panel.SelectFolder(panel.FolderList().IndexOf("   Images"));
    EXPECT_TRUE(panel.ThumbnailsBox().isVisible());
    // Grabbing renders the widget itself, so no visible screen is required.
    const QImage shot = panel.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QString::fromStdString((testsupport::ArtifactDir() / "clip-library-panel.png").string()));
  }
  platform::ui::SetSystemDragRunner(previous);
  EXPECT_FALSE(TShellClipLibraryHooks().PanelShowsClips()) << "a closed panel shows nothing";
}

TEST_F(ClipLibPanelTest, IconsAreSharedByExtensionExceptIconFiles) {
  TClipIconCache icons;
  // The addresses are compared, not the pictures: the same object must come back for the same
  // extension and background, whatever the folder, the file name or the case of the letters.
  const platform::TBitmap& first = icons.Icon("/clips/A.txt", 0xFFFFFF);
  EXPECT_EQ(&icons.Icon("/clips/b.TXT", 0xFFFFFF), &first);
  EXPECT_EQ(&icons.Icon("/CLIPS/a.txt", 0xFFFFFF), &first);
  EXPECT_EQ(icons.Size(), 1u);
  icons.Icon("/clips/one.ico", 0xFFFFFF);
  icons.Icon("/clips/two.ico", 0xFFFFFF);
  icons.Icon("/clips/A.txt", 0x000000);
  // One for .txt on white, two for the .ico files and one for .txt on black make 4.
  EXPECT_EQ(icons.Size(), 4u) << "icon files keep their own, another background its own";
}

TEST_F(ClipLibPanelTest, RescansRefillThePanel) {
  TClipLibPanel panel(*m_library, nullptr);
  panel.resize(240, 600);
  panel.SelectFolder(panel.FolderList().IndexOf("   Closings"));
  testsupport::WriteTextFile(m_root / "Closings" / "Thanks.txt", "Thanks");
  // The panel is handed the result of the rescan and refreshes from it; the test makes this call
  // itself.
  panel.LibraryChanged(m_library->Rescan());
  EXPECT_EQ(panel.ClipList().Count(), 3);
  fs::create_directories(m_root / "Letters");
  panel.LibraryChanged(m_library->Rescan());
  EXPECT_GE(panel.FolderList().IndexOf("   Letters"), 0);
  EXPECT_EQ(panel.ClipList().Count(), 3) << "the shown folder stays shown";
}

// Page 10 of the Control Board: the panel is made when the page first shows and moves, the same
// object, to the board that shows the page.
TEST_F(ClipLibPanelTest, IsTheBoardsPageTenMadeOnFirstShowAndMovedBetweenBoards) {
  // Restores the program's view options, which this test rewrites for its own two boards.
  testsupport::TScopedOptions<TViewOptions> view(ViewOptions());
  InstallClipLibraryPage();
  // Declared before the boards, which are built on it, so it outlives them.
  QWidget host;
  host.resize(1200, 700);
  TControlBoardSet boards(&host);
  ViewOptions().controlBoardLayout = 2;
  ViewOptions().hiddenPages = 0;
  // Bits 6 to 10 are set, which puts pages 6 to 10 on the second board.
  ViewOptions().secondBoardPages = 0x7C0;
  ViewOptions().firstBoardPage = 0;
  // The second board opens on page 6, so placing the boards gives no reason yet to make page 10.
  ViewOptions().secondBoardPage = 6;
  const int width = ControlBoardMinWidth();
  boards.Place({platform::TRect{0, 0, width, 700}, platform::TRect{1200 - width, 0, 1200, 700}});
  EXPECT_EQ(boards.Pages().Page(kClipLibraryPage), nullptr);
  boards.Board(1)->ShowPage(kClipLibraryPage);
  TBoardPage* page = boards.Pages().Page(kClipLibraryPage);
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->findChild<TClipLibPanel*>(), nullptr);
  EXPECT_EQ(page->parentWidget(), &boards.Board(1)->Container(kClipLibraryPage));
  // Its Panels item on the first board brings it back there.
  FlipFirstBoardPanel(ViewOptions(), kClipLibraryPage);
  // The flip only changes the options; this call moves the page to match them.
  boards.Rearrange();
  EXPECT_EQ(boards.Pages().Page(kClipLibraryPage), page);
  EXPECT_EQ(page->parentWidget(), &boards.Board(0)->Container(kClipLibraryPage));
  // After the move the page must fill its new container.
  EXPECT_EQ(page->geometry().size(), boards.Board(0)->Container(kClipLibraryPage).size());
}

}  // namespace
