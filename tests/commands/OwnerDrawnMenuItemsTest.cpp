/*
 * Checks the menus whose items are drawn as pictures: the grids of cell alignments and object
 * positions, and the list of wrapping styles. Menus are built from their resources, bound to
 * commands and copied into a popup, or created as toolbar drop-downs; the helpers then walk them
 * for blank items and paint each grid to count pixels that differ from the background. Choosing a
 * cell is followed through to the command recorded by the fixture's ranges. The toolbar image
 * strip has to be loaded before pictures are asked for, and is freed again after each test.
 */
#include "commands/OwnerDrawnMenuItems.h"

#include <QAction>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QWidget>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "base/ResourceMenus.h"
#include "commands/CommandMenus.h"
#include "commands/ToolbarDropDowns.h"
#include "controls/ToolbarImages.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "platform/ui/MenuGrid.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/TableBuilder.h"

namespace {

constexpr platform::TScreenRect kButton = {100, 40, 30, 30};

// The ids count along the rows, 16120 + 3 * vertical + horizontal, while the grid holds its cells
// column by column. So 16125, middle and right (3 * 1 + 2 = 5), stands at index 7.
const std::vector<int> kCellAlignmentOrder = {16120, 16123, 16126, 16121, 16124, 16127, 16122, 16125, 16128};
const std::vector<int> kPositionOrder = {15097, 15098, 15099, 15100, 15101, 15102, 15103, 15104, 15105};

// Every item a user sees in the menu and its submenus shows something: a caption other than the
// "?" of computed captions, a picture, or a widget of ours.
void ExpectNoBlankItems(const QMenu& menu, const std::string& where) {
  for (const QAction* item : menu.actions()) {
    // Submenus are entered before the visibility test, so those under a hidden item are checked as
    // well. The growing path in the failure message tells which menu held the blank item.
    if (item->menu() != nullptr) ExpectNoBlankItems(*item->menu(), where + " > " + item->text().toStdString());
    if (!item->isVisible() || item->isSeparator() || qobject_cast<const QWidgetAction*>(item) != nullptr) continue;
    EXPECT_NE(item->text(), QStringLiteral("?")) << where << ": item " << MenuItemCommand(item);
    EXPECT_FALSE(item->text().isEmpty() && item->icon().isNull()) << where << ": empty item " << MenuItemCommand(item);
  }
}

// Looks only at the menu's direct items and compares the whole caption, including any & that marks
// the mnemonic. Returns null when nothing matches, so callers assert the result before using it.
QMenu* SubmenuCaptioned(const QMenu& menu, const QString& caption) {
  for (const QAction* item : menu.actions())
    if (item->menu() != nullptr && item->text() == caption) return item->menu();
  return nullptr;
}

// Checks a grid: its items in order, three columns of three, each cell painted with something
// other than the menu's background; the picture goes to the test artifacts.
void ExpectPaintedGrid(QMenu& holder, const std::vector<int>& order, const std::string& name) {
  // A failed assertion here leaves just this helper; the calling test goes on.
  platform::ui::TMenuGrid* grid = platform::ui::MenuGridOf(holder);
  ASSERT_NE(grid, nullptr) << name;
  std::vector<int> commands;
  std::set<int> columns;
  // Collects the left edges in a set, so nine cells in three columns leave three distinct values.
  for (int i = 0; i < static_cast<int>(grid->Cells().size()); ++i) {
    commands.push_back(MenuItemCommand(grid->ItemAction(i)));
    columns.insert(grid->Cells()[static_cast<size_t>(i)].left());
  }
  EXPECT_EQ(commands, order) << name;
  EXPECT_EQ(columns.size(), 3u) << name;
  // A fixed RGB format makes the pixels comparable with the palette's background colour below.
  const QImage shot = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString((testsupport::ArtifactDir() / (name + ".png")).string())));
  const QRgb background = grid->palette().color(QPalette::Window).rgb();
  // Cell rectangles are in logical units and the image is in device pixels. With a ratio of 2, a
  // cell's x of 10 is read at pixel 20.
  const qreal ratio = shot.devicePixelRatio();
  for (size_t i = 0; i < grid->Cells().size(); ++i) {
    const QRect cell = grid->Cells()[i];
    int painted = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (shot.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)) != background) ++painted;
    // More than a tenth of the cell must differ from the background: a 30 by 30 cell needs over 90
    // such pixels, so a few stray ones do not pass for a picture.
    EXPECT_GT(painted, cell.width() * cell.height() / 10) << name << ": cell " << commands[i] << " is blank";
  }
}

class OwnerDrawnMenus : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallCommandMenus();
    LoadToolbarImageStrip(kToolbarIconSizes[1]);
    TTableBuilder(tableDoc).Grid("a|b");
    hooks.active = &tableDoc;
  }
  // The popup menu, the state updater and the image strip are global, so they are released here
  // before the base fixture goes down and the next test builds its own.
  void TearDown() override {
    FreeListPopupMenu();
    SetMenuStateUpdater({});
    FreeToolbarImageStrip();
    CommandTest::TearDown();
  }

  // A context menu made of the bound section resource, as the document window builds it.
  QMenu* ContextMenu(QMenu& section, std::string_view resource) {
    // A section that already has items is used as it stands. Loading the resource again would add
    // its items a second time, and a test can prepare the section itself.
    if (section.actions().isEmpty()) {
      LoadMenuResource(&section, resource);
      BindMenu(&section, TMenuPlace::Popup);
    }
    return BuildPopupMenuFromList({{&section, {}}});
  }

  TDoc tableDoc;
};

TEST_F(OwnerDrawnMenus, TheTableMenusCellAlignmentIsAGridOfTheNinePicturesWithTheCurrentOneChecked) {
  // Middle vertically, right horizontally: the sixth cell.
  RowProps(tableDoc, 0)->format.cells[0].verticalAlignment = 1;
  SetParProp(tableDoc.Par(0).Format(), ppAlignment, 2);
  QMenu section;
  for (int round = 0; round < 2; ++round) {
    // The second round copies a section that was arranged already: still one grid, no blank item.
    SCOPED_TRACE(round);
    QMenu* menu = ContextMenu(section, "TABLE");
    ExpectNoBlankItems(*menu, "TABLE");
    QMenu* cells = SubmenuCaptioned(*menu, QStringLiteral("Cell Alignment"));
    ASSERT_NE(cells, nullptr);
    int grids = 0;
    // Each widget action adds one to the sum, so a copied section that was arranged twice would
    // give two.
    for (const QAction* item : cells->actions()) grids += qobject_cast<const QWidgetAction*>(item) != nullptr;
    EXPECT_EQ(grids, 1);
    ExpectPaintedGrid(*cells, kCellAlignmentOrder, "menu-grid-cell-alignment");
    platform::ui::TMenuGrid* grid = platform::ui::MenuGridOf(*cells);
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(grid->ItemAction(i)->isChecked(), kCellAlignmentOrder[static_cast<size_t>(i)] == 16125) << i;
    // Emptied so that the reload below does not append to the items of the first round.
    section.clear();
    if (round == 0) {
      // Arranged sources lose nothing in copies.
      LoadMenuResource(&section, "TABLE");
      BindMenu(&section, TMenuPlace::Popup);
      // Updating here arranges the section before it is copied; in the next round ContextMenu
      // finds it filled and skips its own loading.
      UpdateMenu(&section);
    }
  }
}

TEST_F(OwnerDrawnMenus, ChoosingAGridCellClosesTheMenusAndRunsItsCommand) {
  QMenu section;
  QMenu* menu = ContextMenu(section, "TABLE");
  QMenu* cells = SubmenuCaptioned(*menu, QStringLiteral("Cell Alignment"));
  ASSERT_NE(cells, nullptr);
  platform::ui::TMenuGrid* grid = platform::ui::MenuGridOf(*cells);
  ASSERT_NE(grid, nullptr);
  menu->popup(QPoint(10, 10));
  // Index 4 is the centre cell, 16124 in the order above.
  grid->Choose(4);
  EXPECT_FALSE(menu->isVisible());
  // The menus must be closed as soon as Choose returns, but the command is looked for only after
  // pending events have run.
  QCoreApplication::processEvents();
  EXPECT_EQ(AllExecuted(), std::vector<int32_t>{16124});

  // A disabled cell does nothing.
  for (TRecordingRange& range : ranges) range.enabled = false;
  // Carries the ranges' disabled state into the menu items. Afterwards the record must still hold
  // just the first choice.
  UpdateMenu(menu);
  grid->Choose(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(AllExecuted(), std::vector<int32_t>{16124});
}

TEST_F(OwnerDrawnMenus, ThePictureMenusShowThePositionGridTheWrappingPicturesAndTheHeading) {
  QMenu section;
  QMenu* menu = ContextMenu(section, "PIC");
  ExpectNoBlankItems(*menu, "PIC");
  QMenu* picture = SubmenuCaptioned(*menu, QStringLiteral("Pic&ture"));
  ASSERT_NE(picture, nullptr);
  QMenu* position = SubmenuCaptioned(*picture, QStringLiteral("&Position"));
  ASSERT_NE(position, nullptr);
  ExpectPaintedGrid(*position, kPositionOrder, "menu-grid-picture-position");

  // Declared before the drop-downs, so the parent widget outlives them when the test ends.
  auto owner = std::make_unique<QWidget>();
  TToolbarDropDowns dropDowns;
  dropDowns.CreateMenus(owner.get());
  // Returns false here, yet the menu can be fetched by its button's command afterwards.
  ASSERT_FALSE(dropDowns.ShowDropDownMenu(15001, kButton));
  QMenu* layout = dropDowns.MenuFor(15001);
  ASSERT_NE(layout, nullptr);
  ExpectNoBlankItems(*layout, "PICLAYOUT");
  // The heading band comes first, then the seven wrapping styles with their framed pictures.
  const QList<QAction*> items = layout->actions();
  auto* heading = qobject_cast<QWidgetAction*>(items.front());
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->defaultWidget()->property("text").toString(), QStringLiteral("Wrapping style"));
  int wrapping = 0;
  for (const QAction* item : items) {
    const int command = MenuItemCommand(item);
    // Ids 15081 to 15087 are the seven wrapping styles; the other items of the menu are passed
    // over.
    if (command < 15081 || command > 15087) continue;
    ++wrapping;
    EXPECT_FALSE(item->icon().isNull()) << command;
    EXPECT_FALSE(item->text().isEmpty()) << command;
  }
  EXPECT_EQ(wrapping, 7);
  QMenu* layoutPosition = SubmenuCaptioned(*layout, QStringLiteral("&Position"));
  ASSERT_NE(layoutPosition, nullptr);
  ExpectPaintedGrid(*layoutPosition, kPositionOrder, "menu-grid-picture-layout-position");
  // Gives the menu the size of its content before it is painted into the artifact.
  layout->adjustSize();
  EXPECT_TRUE(layout->grab().save(QString::fromStdString((testsupport::ArtifactDir() / "menu-picture-layout.png").string())));

  // The cell alignment drop-down is the same grid.
  ASSERT_FALSE(dropDowns.ShowDropDownMenu(16170, kButton));
  QMenu* cells = dropDowns.MenuFor(16170);
  ASSERT_NE(cells, nullptr);
  ExpectNoBlankItems(*cells, "CELLALIGN");
  ExpectPaintedGrid(*cells, kCellAlignmentOrder, "menu-grid-cell-alignment-drop-down");
}

// Runs without the fixture, so it loads and frees the image strip itself.
TEST(OwnerDrawnMenuPictures, EveryOwnerDrawnItemHasAPictureAndTheCheckedWrappingOneDiffers) {
  LoadToolbarImageStrip(kToolbarIconSizes[1]);
  for (int32_t id = 15081; id <= 15105; ++id) {
    // Skips 15088 to 15096, leaving the seven wrapping styles and the nine positions.
    if (id > 15087 && id < 15097) continue;
    EXPECT_FALSE(OwnerDrawnItemPicture(id, false).isNull()) << id;
  }
  for (const int id : kCellAlignmentOrder) EXPECT_FALSE(OwnerDrawnItemPicture(id, false).isNull()) << id;
  EXPECT_NE(OwnerDrawnItemPicture(15081, true).toImage(), OwnerDrawnItemPicture(15081, false).toImage());
  // The nine positions are nine different pictures.
  std::set<QByteArray> pictures;
  for (const int id : kPositionOrder) {
    const QImage image = OwnerDrawnItemPicture(id, false).toImage();
    // Stores the raw pixels of each picture. Two equal pictures would collapse into one entry and
    // leave fewer than nine.
    pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
  }
  EXPECT_EQ(pictures.size(), 9u);
  // An id that is not owner-drawn gives a null picture rather than a blank one.
  EXPECT_TRUE(OwnerDrawnItemPicture(3360, false).isNull());
  FreeToolbarImageStrip();
}

}  // namespace
