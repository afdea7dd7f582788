/*
 * Checks the menu lists that are rebuilt while the program runs: favorites, recent documents and
 * open windows. Each list has a hidden placeholder item whose command number marks where its
 * entries go, and a bit in ProgramStateFlags that says the list is stale. A rebuild replaces the
 * items of the build before and clears the bit once the list could be built. The fixture supplies
 * the data through TListSource, and the tests compare a whole menu as one line of text. Clicking
 * an entry leads back into the source, which records the path it was asked to open.
 */
#include "commands/DynamicMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "base/ShellServices.h"
#include "base/Shortcuts.h"
#include "commands/Command.h"
#include "tests/support/TestSupport.h"

namespace {

// Data and answers are public fields, so a test can change them between two builds. Both open
// calls note the path before they answer, so a refused path is recorded as well.
class TListSource : public TNullDynamicMenuSource {
 public:
  std::filesystem::path FavoritesFolder() const override { return favorites; }
  bool HasDocumentDispatcher() const override { return dispatcher; }
  std::vector<std::filesystem::path> RecentDocuments() const override { return recent; }
  std::vector<std::u16string> DocumentWindowCaptions() const override { return captions; }
  int ActiveDocumentIndex() const override { return active; }
  bool OpenPath(const std::filesystem::path& path) override {
    opened.push_back(path);
    return opens;
  }
  bool OpenDocumentFile(const std::filesystem::path& path) override {
    opened.push_back(path);
    return opens;
  }

  std::filesystem::path favorites;
  bool dispatcher = true;
  std::vector<std::filesystem::path> recent;
  std::vector<std::u16string> captions;
  int active = -1;
  bool opens = true;
  std::vector<std::filesystem::path> opened;
};

class TEventShell : public TNullShellServices {
 public:
  void FireEvent(int eventId) override { events.push_back(eventId); }
  std::vector<int> events;
};

// The command goes into the action's data, which is where the rebuild can recognize a placeholder
// and where the tests read an entry's command.
QAction* AddItem(QMenu* menu, const QString& caption, int command, bool visible = true) {
  QAction* item = menu->addAction(caption);
  item->setData(command);
  item->setVisible(visible);
  return item;
}

// The visible items of the menu, separators as "-", a submenu's items in brackets after its caption.
QString Shown(const QMenu* menu) {
  // Hidden items are skipped, so placeholders do not show. A disabled item gets "(off)" and a
  // checked one "(on)"; a folder without entries comes out as "c[(Empty)(off)]". Captions keep
  // their ampersands, so the escaping can be checked too.
  QStringList parts;
  for (const QAction* item : menu->actions()) {
    if (!item->isVisible()) continue;
    QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
    if (item->menu()) text += QStringLiteral("[") + Shown(item->menu()) + QStringLiteral("]");
    if (!item->isEnabled()) text += QStringLiteral("(off)");
    if (item->isChecked()) text += QStringLiteral("(on)");
    parts << text;
  }
  return parts.join(QLatin1Char('|'));
}

std::string ShownText(const QMenu* menu) { return Shown(menu).toStdString(); }

// Searches depth first, each item before its submenu, and compares the caption exactly, with a
// doubled ampersand where the menu has one. Null means not found; the tests use the result at
// once, so they must ask for a caption that exists.
QAction* FindShown(const QMenu* menu, const QString& caption) {
  for (QAction* item : menu->actions()) {
    if (item->text() == caption) return item;
    if (item->menu())
      if (QAction* inner = FindShown(item->menu(), caption)) return inner;
  }
  return nullptr;
}

// A menu bar with three small menus, each with its placeholder at a different place: at the top of
// File, at the end of Favorites and Window.
class DynamicMenus : public testing::Test {
 protected:
  void SetUp() override {
    SetDynamicMenuSource(&source);
    SetShellServices(&shell);
    file = bar.addMenu(QStringLiteral("&File"));
    AddItem(file, QStringLiteral("?"), kCmdRecentDocumentsPlaceholder, false);
    file->addSeparator();
    AddItem(file, QStringLiteral("E&xit"), 180);
    favoritesMenu = bar.addMenu(QStringLiteral("F&avorites"));
    AddItem(favoritesMenu, QStringLiteral("&Add..."), 200600);
    AddItem(favoritesMenu, QStringLiteral("?"), kCmdFavoritesPlaceholder, false);
    window = bar.addMenu(QStringLiteral("&Window"));
    AddItem(window, QStringLiteral("&Cascade"), 90000);
    AddItem(window, QStringLiteral("?"), kCmdWindowListPlaceholder, false);
    source.favorites = testsupport::TempDir() / "favorites";
    // Cleared first, since links left by an earlier test would show up in the menu.
    std::filesystem::remove_all(source.favorites);
    std::filesystem::create_directories(source.favorites);
  }
  void TearDown() override {
    SetShellServices(nullptr);
    // Source and shell are members, so the global pointers to them must be gone before the fixture
    // is.
    SetDynamicMenuSource(nullptr);
  }

  void Rebuild() {
    // A list whose bit is not set is left as it is, so the bits are set here to force all three
    // builds.
    ProgramStateFlags |= kStateRebuildFavorites | kStateRebuildRecentDocuments | kStateRebuildWindowList;
    RebuildDynamicMenus(&bar);
  }
  // The path is relative to the favorites folder, and missing folders on the way are made. The
  // assertion leaves this helper but not the calling test.
  void Link(const std::filesystem::path& relative, const std::filesystem::path& target) {
    std::filesystem::create_directories((source.favorites / relative).parent_path());
    ASSERT_TRUE(CreateShellLink(source.favorites / relative, target, u"", {}, u""));
  }

  TListSource source;
  TEventShell shell;
  QMenuBar bar;
  QMenu* file = nullptr;
  QMenu* favoritesMenu = nullptr;
  QMenu* window = nullptr;
};

TEST_F(DynamicMenus, EmptyListsAddNothingAndClearTheirBits) {
  Rebuild();
  EXPECT_EQ(ShownText(file), "E&xit") << "a separator with only the hidden placeholder before it is spare";
  EXPECT_EQ(ShownText(favoritesMenu), "&Add...");
  EXPECT_EQ(ShownText(window), "&Cascade");
  EXPECT_EQ(ProgramStateFlags & (kStateRebuildFavorites | kStateRebuildRecentDocuments | kStateRebuildWindowList), 0u);
}

TEST_F(DynamicMenus, FavoritesAreATreeFoldersFirstSortedWithoutCase) {
  // The captions come from the link's target, not from the link file: amp.desktop shows as "Tom &&
  // Jerry.rtf". The order follows the captions too, as "alpha.rtf, Beta.rtf, Tom" is neither the
  // order of the link names (alpha, amp, beta) nor a case-sensitive one, which would put Beta
  // first.
  Link("A/B/deep.desktop", "/docs/Deep.rtf");
  Link("A/later.lnk", "/docs/Later.rtf");
  Link("beta.desktop", "/docs/Beta.rtf");
  Link("alpha.lnk", "/docs/alpha.rtf");
  Link("amp.desktop", "/docs/Tom & Jerry.rtf");
  std::filesystem::create_directories(source.favorites / "nothing here");
  std::filesystem::create_directories(source.favorites / "A" / "c");
  const std::string expected =
      "&Add...|-|A[B[Deep.rtf]|c[(Empty)(off)]|Later.rtf]|nothing here[(Empty)(off)]|alpha.rtf|Beta.rtf|Tom && "
      "Jerry.rtf";
  Rebuild();
  EXPECT_EQ(ShownText(favoritesMenu), expected);
  Rebuild();
  EXPECT_EQ(ShownText(favoritesMenu), expected) << "a second build replaces the first";
  // The two are A and "nothing here"; B and c hang below A and are not direct children. Submenus
  // left behind by the first build would raise the number to four.
  EXPECT_EQ(favoritesMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 2) << "with its folders' submenus";

  // Not stale: nothing is rebuilt.
  std::filesystem::remove_all(source.favorites / "A");
  // The folder is gone from disk but the bit is clear, so the menu must still show the old tree.
  RebuildFavoritesMenu(&bar);
  EXPECT_EQ(ShownText(favoritesMenu), expected);
}

TEST_F(DynamicMenus, ClickedFavoriteOpensItsTargetAndABrokenOneLeavesTheMenu) {
  Link("letter.desktop", "/docs/Letter.rtf");
  Rebuild();
  const std::string before = ShownText(favoritesMenu);
  FindShown(favoritesMenu, QStringLiteral("Letter.rtf"))->trigger();
  EXPECT_EQ(source.opened, std::vector<std::filesystem::path>{"/docs/Letter.rtf"});
  // The event belongs to a successful open. After the refused one below, the count is still 1.
  EXPECT_EQ(shell.events, std::vector<int>{2020});

  // The dispatcher reports what it could not open; the menu stays as it is.
  source.opens = false;
  FindShown(favoritesMenu, QStringLiteral("Letter.rtf"))->trigger();
  EXPECT_EQ(shell.events.size(), 1u);
  EXPECT_EQ(ShownText(favoritesMenu), before);
}

TEST_F(DynamicMenus, RecentDocumentsEndWithTheirCommands) {
  source.recent = {"/docs/first.rtf", "/docs/R&D notes.rtf"};
  source.dispatcher = false;
  ProgramStateFlags |= kStateRebuildRecentDocuments;
  RebuildRecentDocumentsMenu(&bar);
  // Nothing is listed and the bit stays set, so a later call can build the list once a dispatcher
  // exists.
  EXPECT_EQ(ShownText(file), "-|E&xit") << "waits for the dispatcher";
  EXPECT_NE(ProgramStateFlags & kStateRebuildRecentDocuments, 0u);

  source.dispatcher = true;
  const std::string expected = "first.rtf|R&&D notes.rtf|-|Remove Obsolete|Remove All|-|E&xit";
  // Built twice so that entries or separators left over from the first build would show in the
  // text.
  Rebuild();
  Rebuild();
  EXPECT_EQ(ShownText(file), expected);
  EXPECT_EQ(FindShown(file, QStringLiteral("Remove All"))->data().toInt(), kCmdRemoveAllRecent);
  EXPECT_EQ(FindShown(file, QStringLiteral("Remove Obsolete"))->data().toInt(), kCmdRemoveObsoleteRecent);

  // A vanished file: the item opens the path it was built with, the dispatcher says why it failed.
  source.opens = false;
  // The source changes but the menu is not rebuilt, so a click has to use the path stored with the
  // item and not look it up by position.
  source.recent = {"/docs/other.rtf"};
  FindShown(file, QStringLiteral("R&&D notes.rtf"))->trigger();
  EXPECT_EQ(source.opened, std::vector<std::filesystem::path>{"/docs/R&D notes.rtf"});
  EXPECT_TRUE(shell.events.empty());
  EXPECT_EQ(ShownText(file), expected);
}

TEST_F(DynamicMenus, WindowListShowsNineAndOther) {
  struct TCase {
    int documents;
    int active;
    QString shown;
  };
  const QString nine = "&1 d1.rtf|&2 d2.rtf|&3 d3.rtf|&4 d4.rtf|&5 d5.rtf|&6 d6.rtf|&7 d7.rtf|&8 d8.rtf|&9 d9.rtf";
  // The active index counts from 0 while the captions count from 1: with 2 documents, index 1
  // marks "&2 d2.rtf". Only nine windows get an entry, so index 9, the tenth document, puts the
  // mark on "O&ther..." instead.
  const TCase cases[] = {
      {2, 1, "&Cascade|-|&1 d1.rtf|&2 d2.rtf(on)"},
      {12, 9, "&Cascade|-|" + nine + "|O&ther...(on)"},
      {12, 2, "&Cascade|-|" + QString(nine).replace("&3 d3.rtf", "&3 d3.rtf(on)") + "|O&ther..."},
      {0, -1, "&Cascade"},
  };
  for (const auto& c : cases) {
    source.captions.clear();
    for (int i = 1; i <= c.documents; ++i) source.captions.push_back(QStringLiteral("d%1.rtf").arg(i).toStdU16String());
    source.active = c.active;
    Rebuild();
    EXPECT_EQ(ShownText(window), c.shown.toStdString()) << c.documents << " documents, active " << c.active;
  }
  // An ampersand in a title is doubled so that it shows as a character; the single one before the
  // number is the entry's shortcut key.
  source.captions = {u"Tom & Jerry.rtf"};
  source.active = 0;
  Rebuild();
  EXPECT_EQ(ShownText(window), "&Cascade|-|&1 Tom && Jerry.rtf(on)");
  EXPECT_EQ(FindShown(window, "&1 Tom && Jerry.rtf")->data().toInt(), kCmdActivateDocument1);
}

// Each rebuild frees the items of the build before it; nothing may read them afterwards (a menu
// with two lists, and lists that grow, shrink and empty as documents open and close).
TEST_F(DynamicMenus, RebuildsReadNoItemOfThePreviousBuild) {
  QAction* cascade = window->actions().first();
  // AddItem appends the placeholder at the end, and insertAction then moves it in front of
  // Cascade, as Qt takes out an action that is already there. The menu now has the recent list on
  // top and the window list at the bottom.
  window->insertAction(cascade, AddItem(window, QStringLiteral("?"), kCmdRecentDocumentsPlaceholder, false));
  source.recent = {"/docs/kept.rtf"};
  const std::vector<std::vector<std::u16string>> steps = {
      {u"a.rtf"}, {u"a.rtf", u"Document1"}, {u"a.rtf"}, {}, {u"b.rtf", u"c.rtf", u"d.rtf"}, {}};
  for (const auto& captions : steps) {
    source.captions = captions;
    // The last document is the active one. The cast comes before the subtraction, so an empty list
    // gives -1 and not a wrapped unsigned number.
    source.active = static_cast<int>(captions.size()) - 1;
    Rebuild();
    QStringList expected{QStringLiteral("kept.rtf|-|Remove Obsolete|Remove All|-|&Cascade")};
    // The separator belongs to the window list and goes with it. For {a.rtf} the text ends in
    // "&Cascade|-|&1 a.rtf(on)", for an empty list in "&Cascade".
    if (!captions.empty()) expected << QStringLiteral("-");
    for (size_t i = 0; i < captions.size(); ++i)
      expected << QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdU16String(captions[i])) +
                      (static_cast<int>(i) == source.active ? QStringLiteral("(on)") : QString());
    EXPECT_EQ(ShownText(window), expected.join(QLatin1Char('|')).toStdString()) << captions.size() << " documents";
  }
}

}  // namespace
