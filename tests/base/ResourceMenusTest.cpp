/*
 * Builds menus from small byte arrays and compares captions, commands and states with what the
 * menus should show. MenuData encodes the items, LoadMenuData turns the bytes into actions and
 * submenus, and FindMenuItemByCommand looks them up again. The popup test then merges two such
 * menus into one and checks that the copies still act on the originals. A last test covers the
 * paper size names.
 */
#include "base/ResourceMenus.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "base/PaperSizes.h"

namespace {

// Builds menu data: items are {caption, command}; "{" opens the submenu of the last item, "}" ends a level.
std::vector<uint8_t> MenuData(std::initializer_list<std::pair<std::string, int>> entries) {
  std::vector<uint8_t> data;
  for (const auto& [caption, command] : entries) {
    if (caption == "{") {
      // Level marks are single bytes in the place where an item has its caption length, so
      // captions in this data have to stay shorter than 254 bytes.
      data.push_back(254);
      continue;
    }
    if (caption == "}") {
      data.push_back(255);
      continue;
    }
    data.push_back(static_cast<uint8_t>(caption.size()));
    data.insert(data.end(), caption.begin(), caption.end());
    // The command follows the caption as four bytes, low byte first.
    for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(command) >> shift));
  }
  return data;
}

QStringList Captions(const QMenu* menu) {
  QStringList captions;
  for (const QAction* item : menu->actions()) captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
  return captions;
}

}  // namespace

TEST(ResourceMenus, BuildsLevelsAndSharedSubmenus) {
  QMenu menu;
  // The data nests three levels deep under "&File". The items "x" and "y" carry commands that
  // stand for shared submenus, so their captions are replaced, and the child given for "x" gives
  // way to the shared items.
  EXPECT_TRUE(LoadMenuData(&menu, MenuData({{"&File", 0}, {"{", 0}, {"&Open", 101}, {"Deep", 0}, {"{", 0},
                                            {"Deeper", 0}, {"{", 0}, {"Bottom", 777}, {"}", 0}, {"}", 0}, {"}", 0},
                                            {"x", kCmdPasteOptions}, {"{", 0}, {"Own child", 5}, {"}", 0},
                                            {"y", kCmdCellAlignment}, {"-", 0}, {"Last", 9}})));
  EXPECT_EQ(Captions(&menu), (QStringList{"&File", "Pa&ste Options", "Cell Alignment", "-", "Last"}));
  QAction* paste = menu.actions()[1];
  EXPECT_EQ(Captions(paste->menu()), (QStringList{"Paste As &Environment", "Paste As New &Rows", "Paste As New Colu&mns",
                                                  "Paste &Cells", "Paste As Cell Co&ntents", "Paste &Special..."}));
  EXPECT_EQ(MenuItemCommand(paste->menu()->actions()[5]), 3400);
  EXPECT_EQ(menu.actions()[2]->menu()->actions().size(), 9);
  EXPECT_EQ(MenuItemCommand(menu.actions()[2]->menu()->actions()[1]), 16123);

  // "Bottom" sits in the third submenu level, so the search has to descend through each of them.
  QAction* bottom = FindMenuItemByCommand(&menu, 777);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->text(), "Bottom");
  EXPECT_EQ(FindMenuItemByCommand(&menu, 12345), nullptr);
  EXPECT_EQ(FindMenuItemByCommand(&menu, 9)->text(), "Last");

  QMenu newMenu;
  // The result is false although the menu has been filled, as the captions below show, so it must
  // not be read as a failure to load.
  EXPECT_FALSE(LoadMenuResource(&newMenu, "NEW"));
  EXPECT_EQ(Captions(&newMenu), (QStringList{"Rich Text Format (&RTF)", "MS Word (&DOC)", "MS Word (DOC&X)",
                                             "Encrypted Document (&COD)", "Plain Text (&TXT)", "-",
                                             "Create From Te&mplate...", "-", "&Formats && Templates..."}));
  EXPECT_EQ(MenuItemCommand(newMenu.actions()[8]), 643);

  // Damaged data ends the building where it goes wrong.
  QMenu damaged;
  std::vector<uint8_t> data = MenuData({{"A", 1}, {"B", 2}});
  // Each item takes 1 + 1 + 4 bytes, 12 together. Cutting two leaves the command of "B"
  // incomplete, so "B" is not added while "A" stays.
  data.resize(data.size() - 2);
  LoadMenuData(&damaged, data);
  EXPECT_EQ(Captions(&damaged), QStringList{"A"});
}

TEST(ResourceMenus, PopupFromListCopiesItemsAndSeparators) {
  QMenu a;
  QMenu b;
  LoadMenuData(&a, MenuData({{"A1", 1}, {"A2", 2}}));
  LoadMenuData(&b, MenuData({{"B1", 3}, {"Sub", 0}, {"{", 0}, {"B2", 4}, {"}", 0}}));
  a.actions()[0]->setCheckable(true);
  a.actions()[0]->setChecked(true);
  a.actions()[1]->setEnabled(false);
  int prepared = 0;
  int updated = 0;
  // The updater captures a local variable by reference and is held program-wide, so it is cleared
  // before the test ends.
  SetMenuStateUpdater([&](QMenu*) { ++updated; });
  // An entry is a menu with an optional function that prepares it, and an entry without a menu
  // asks for a separator.
  QMenu* popup = BuildPopupMenuFromList({{&a, [&](QMenu*) { ++prepared; }}, {}, {&b, {}}});
  EXPECT_EQ(Captions(popup), (QStringList{"A1", "A2", "-", "B1", "Sub"}));
  EXPECT_TRUE(popup->actions()[0]->isChecked());
  EXPECT_FALSE(popup->actions()[1]->isEnabled());
  // Command 4 belongs to "B2" inside "Sub", so submenus are reachable through the popup too.
  EXPECT_EQ(MenuItemCommand(FindMenuItemByCommand(popup, 4)), 4);
  EXPECT_EQ(prepared, 1);
  // The updater ran once for the whole popup, not once for each of the two menus.
  EXPECT_EQ(updated, 1);
  int chosen = 0;
  QObject::connect(b.actions()[0], &QAction::triggered, [&] { chosen = 3; });
  // Index 3 is "B1", because the separator takes index 2. Triggering the copy fires the signal of
  // the original action, where the handler is connected.
  popup->actions()[3]->trigger();
  EXPECT_EQ(chosen, 3);

  // Menus listed side by side get no separator between them, and separators at the end of the list
  // are dropped.
  popup = BuildPopupMenuFromList({{&a, {}}, {&b, {}}, {}, {}});
  EXPECT_EQ(Captions(popup), (QStringList{"A1", "A2", "B1", "Sub"}));
  SetMenuStateUpdater({});
  FreeListPopupMenu();
}

TEST(ResourceMenus, PaperSizeNames) {
  EXPECT_EQ(GetPaperSizeName(9, false), "A4 sheet, 210 x 297 mm");
  // The second argument asks for landscape, which swaps the two measures: 210 x 297 becomes 297 x
  // 210.
  EXPECT_EQ(GetPaperSizeName(9, true), "A4 sheet, 297 x 210 mm");
  EXPECT_EQ(GetPaperSizeName(0, true), "US Letter, 11 x 8 1/2 in");
  EXPECT_EQ(GetPaperSizeName(35, true), "custom");
  // Number 35 still has a name, but 36 is past the end and gives an empty text.
  EXPECT_EQ(GetPaperSizeName(36, false), "");
}
