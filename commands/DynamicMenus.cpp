/*
 * Rebuilds the favorites, recent documents and window lists inside an existing Qt menu tree and
 * opens what their items stand for. Each public rebuild supplies a builder for its items;
 * RunRebuild checks the list's state bit, walks the menus and has RebuildAfter replace whatever
 * lies between a placeholder and its end marker. The contents come from the installed
 * TDynamicMenuSource. Favorites items carry an index into g_favorites, so that list and the menu
 * must be refreshed together, while recent items carry their path.
 */
#include "commands/DynamicMenus.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <utility>

#include "base/Files.h"
#include "base/Folders.h"
#include "base/ResourceMenus.h"
#include "base/ShellServices.h"
#include "base/Shortcuts.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "platform/HookSlot.h"

namespace {

constexpr const char* kListIndexProperty = "listIndex";
// The recent document an item opens, as the list was when the item was built.
constexpr const char* kListPathProperty = "listPath";
constexpr int kOpenedEvent = 2020;

// The function-local static is constructed on first use, so the slot exists however early it is
// asked for.
THookSlot<TDynamicMenuSource, TNullDynamicMenuSource>& SourceSlot() {
  static THookSlot<TDynamicMenuSource, TNullDynamicMenuSource> slot{"TDynamicMenuSource"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(SourceSlot);
// Filled by RefillFavoritesList. Menu items refer to its entries by position, so changing it
// without rebuilding the menu would make them open the wrong entry.
std::vector<std::filesystem::path> g_favorites;

// Qt takes a single "&" in a menu caption as the shortcut mark; "R&D" must be passed as "R&&D" to
// show as written.
QString DoubleAmpersands(const std::u16string& text) {
  return QString::fromStdU16String(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString DoubleAmpersands(const std::filesystem::path& path) { return DoubleAmpersands(path.u16string()); }

// The larger of 300 and the smaller of 800 and half the screen, both scaled with the interface.
int PathWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen, 800 stands in for the half. With scaling that leaves numbers unchanged, a
  // 1920 wide screen gives 800, one of 1366 gives 683, and one of 500 gives 300.
  const int halfScreen = screen ? screen->geometry().width() / 2 : 800;
  return std::max(ScaleByInterfaceScale(300), std::min(ScaleByInterfaceScale(800), halfScreen));
}

// Fits the path in the menu's own font and doubles the ampersands only afterwards, so the added
// characters do not count towards the width.
QString FittedPath(const std::u16string& path, const QMenu* menu) {
  const QFontMetrics metrics(menu->font());
  const TTextWidth measure = [&metrics](std::u16string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  };
  const auto display = ShellServices().ShowFullPaths() ? TPathDisplay::Full : TPathDisplay::NameOnly;
  return DoubleAmpersands(FitPathToWidth(path, measure, PathWidth(), display));
}

// The command number is kept in the item's data, and the menu owns the item as its parent.
QAction* NewCommandItem(QMenu* menu, const QString& caption, int command) {
  auto* item = new QAction(caption, menu);
  item->setData(command);
  QObject::connect(item, &QAction::triggered, item, [item] { MenuItemClick(item); });
  return item;
}

QAction* NewSeparator(QMenu* menu) {
  auto* item = new QAction(menu);
  item->setSeparator(true);
  return item;
}

// Never visible; RebuildAfter finds the end of the previous build by its command.
QAction* NewEndMarker(QMenu* menu, int command) {
  auto* item = new QAction(QStringLiteral("?"), menu);
  item->setData(command);
  item->setVisible(false);
  return item;
}

using TListBuilder = std::function<QList<QAction*>(QMenu* menu)>;

// Replaces the list after the placeholder: drops the previous build up to its end marker, puts
// the new one in its place and drops the separators that the list's place makes spare.
void RebuildAfter(QMenu* menu, QAction* placeholder, int endMarker, const TListBuilder& build) {
  const QList<QAction*> current = menu->actions();
  const qsizetype at = current.indexOf(placeholder);
  if (at < 0) return;
  // Searching from the back without stopping leaves the marker nearest to the placeholder: with
  // the placeholder at 2 and markers at 5 and 9, end is 5 and the later list is untouched. Before
  // the first build there is no marker, end stays -1 and nothing is removed.
  qsizetype end = -1;
  for (qsizetype i = current.size() - 1; i > at; --i)
    if (MenuItemCommand(current[i]) == endMarker) end = i;
  // The dropped items are looked at no more: what follows reads the menu's list afresh.
  for (qsizetype i = at + 1; i <= end; ++i) {
    // The submenu is reached through its item, so it is deleted before the item. Only a submenu
    // parented to this menu is deleted, as FavoriteItems creates them.
    menu->removeAction(current[i]);
    // A favorites folder's submenu belongs to the build too.
    if (QMenu* sub = current[i]->menu(); sub && sub->parent() == menu) delete sub;
    delete current[i];
  }
  const QList<QAction*> left = menu->actions();
  // The new items go before whatever now follows the placeholder; a null position appends them at
  // the end.
  const qsizetype next = left.indexOf(placeholder) + 1;
  menu->insertActions(next < left.size() ? left[next] : nullptr, build(menu));
  RemoveSpareSeparators(menu);
}

// In every menu below the root, depth first, rebuilds the list after each placeholder. The walks
// go over the submenus and placeholders, which a rebuild never frees, and never over the items
// that it does.
void RebuildAtPlaceholders(QWidget* root, int placeholder, int endMarker, const TListBuilder& build) {
  QList<QMenu*> submenus;
  for (QAction* item : root->actions())
    if (QMenu* sub = item->menu()) submenus.append(sub);
  for (QMenu* sub : submenus) RebuildAtPlaceholders(sub, placeholder, endMarker, build);
  // A menu bar is no QMenu, so for it only the submenus are handled.
  auto* menu = qobject_cast<QMenu*>(root);
  if (!menu) return;
  QList<QAction*> placeholders;
  for (QAction* item : menu->actions())
    if (MenuItemCommand(item) == placeholder) placeholders.append(item);
  for (QAction* item : placeholders) RebuildAfter(menu, item, endMarker, build);
}

// The separators around a built list, and its end marker.
QList<QAction*> Framed(QMenu* menu, QList<QAction*> list, int endMarker) {
  // An empty list gets no separators, but the end marker is added in either case, since the next
  // rebuild needs it to find where this one ends.
  if (!list.isEmpty()) {
    list.prepend(NewSeparator(menu));
    list.append(NewSeparator(menu));
  }
  list.append(NewEndMarker(menu, endMarker));
  return list;
}

void RunRebuild(QWidget* mainMenu, uint32_t stateBit, int placeholder, int endMarker, const TListBuilder& build) {
  // Without a menu the bit stays set, so a later call still does the work.
  if (!(ProgramStateFlags & stateBit) || !mainMenu) return;
  RebuildAtPlaceholders(mainMenu, placeholder, endMarker, build);
  // Cleared only after every placeholder has been served.
  ProgramStateFlags &= ~stateBit;
}

// One level of the favorites tree: folders first, then links, each by caption without case.
struct TFavoriteNode {
  // Already has its ampersands doubled, and ChildFolder compares folders in that form.
  QString caption;
  bool folder = false;
  // Marks the disabled "(Empty)" entry shown inside a folder without contents.
  bool empty = false;
  // Position in g_favorites; meaningful for links only.
  int index = 0;
  std::vector<TFavoriteNode> children;
};

// Finds the folder or adds it. The reference points into the parent's vector and is invalidated
// when that vector grows, so it must be used before another child is added to the same parent.
TFavoriteNode& ChildFolder(TFavoriteNode& parent, const QString& caption) {
  for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it)
    if (it->folder && it->caption == caption) return *it;
  parent.children.push_back({caption, true, false, 0, {}});
  return parent.children.back();
}

// The stable sort keeps captions that differ only in case in the order they were found.
void SortTree(TFavoriteNode& node) {
  std::stable_sort(node.children.begin(), node.children.end(), [](const TFavoriteNode& a, const TFavoriteNode& b) {
    if (a.folder != b.folder) return a.folder;
    return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
  });
  for (auto& child : node.children) SortTree(child);
}

QList<QAction*> FavoriteItems(QMenu* menu, const TFavoriteNode& node) {
  QList<QAction*> items;
  for (const auto& child : node.children) {
    auto* item = new QAction(child.caption, menu);
    if (child.folder) {
      // Parenting the submenu to this menu is what lets RebuildAfter recognize and delete it;
      // deeper levels go with it as its children.
      auto* sub = new QMenu(menu);
      sub->addActions(FavoriteItems(sub, child));
      item->setMenu(sub);
    } else if (child.empty) {
      item->setEnabled(false);
    } else {
      // The index is stored because sorting has moved the items away from the order of
      // g_favorites.
      item->setProperty(kListIndexProperty, child.index);
      QObject::connect(item, &QAction::triggered, item, [item] { OpenFavorite(item); });
    }
    items.append(item);
  }
  return items;
}

TFavoriteNode FavoritesTree() {
  TFavoriteNode root;
  const std::filesystem::path folder = DynamicMenuSource().FavoritesFolder();
  for (size_t i = 0; i < g_favorites.size(); ++i) {
    const std::filesystem::path& entry = g_favorites[i];
    // RefillFavoritesList ends directories with a separator, which leaves them without a file
    // name. The separator is removed below, or it would add an empty last component.
    const bool emptyFolder = !entry.has_filename();
    const std::filesystem::path relative = ExcludeTrailingBackslash(entry).lexically_relative(folder);
    TFavoriteNode* level = &root;
    std::vector<std::filesystem::path> components(relative.begin(), relative.end());
    // For a link the last component is the file itself: "Work\Reports\a.lnk" descends two folders.
    // The directory "Work\Old\" also descends two and then gets the "(Empty)" entry.
    const size_t folders = emptyFolder ? components.size() : components.size() - 1;
    for (size_t c = 0; c < folders; ++c) level = &ChildFolder(*level, DoubleAmpersands(components[c]));
    if (emptyFolder) {
      level->children.push_back({QStringLiteral("(Empty)"), false, true, 0, {}});
    } else {
      // The caption is the file name of what the shortcut resolves to, not that of the link file.
      const QString caption = DoubleAmpersands(ResolveShortcut(entry).filename());
      level->children.push_back({caption, false, false, static_cast<int>(i), {}});
    }
  }
  SortTree(root);
  return root;
}

void RefillFavoritesList() {
  // Cleared before the folder is checked, so a missing folder leaves an empty list rather than the
  // old one.
  g_favorites.clear();
  const std::filesystem::path folder = DynamicMenuSource().FavoritesFolder();
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return;
  std::vector<std::filesystem::path> found;
  FindFilesInTree(folder, "*", found, true);
  for (const auto& path : found) {
    // Directories are marked by a trailing separator; files that are not shortcuts are left out.
    if (std::filesystem::is_directory(path, error))
      g_favorites.push_back(AddTrailingBackslash(path));
    else if (IsShortcutPath(path))
      g_favorites.push_back(path);
  }
}

// Gives -1 for a null item and for one whose property is missing or not a number.
int ListIndex(const QAction* item) {
  bool ok = false;
  const int index = item ? item->property(kListIndexProperty).toInt(&ok) : -1;
  return ok ? index : -1;
}

}  // namespace

TDynamicMenuSource& DynamicMenuSource() { return SourceSlot().Get(); }

TDynamicMenuSource* SetDynamicMenuSource(TDynamicMenuSource* source) { return SourceSlot().Install(source); }

const std::vector<std::filesystem::path>& FavoritesList() { return g_favorites; }

void RebuildFavoritesMenu(QWidget* mainMenu) {
  // RunRebuild makes the same test, but it is needed here as well so that the folder is not
  // searched on every call.
  if (!(ProgramStateFlags & kStateRebuildFavorites) || !mainMenu) return;
  RefillFavoritesList();
  // Built once and used for each placeholder; the builder holds it by reference, only while
  // RunRebuild runs.
  const TFavoriteNode tree = FavoritesTree();
  RunRebuild(mainMenu, kStateRebuildFavorites, kCmdFavoritesPlaceholder, kCmdFavoritesEnd,
             [&tree](QMenu* menu) {
               return Framed(menu, FavoriteItems(menu, tree), kCmdFavoritesEnd);
             });
}

void RebuildRecentDocumentsMenu(QWidget* mainMenu) {
  // Returns with the state bit still set, so the list is built once the dispatcher exists.
  if (!DynamicMenuSource().HasDocumentDispatcher()) return;
  RunRebuild(mainMenu, kStateRebuildRecentDocuments, kCmdRecentDocumentsPlaceholder, kCmdRecentDocumentsEnd,
             [](QMenu* menu) {
               const auto recent = DynamicMenuSource().RecentDocuments();
               QList<QAction*> items;
               // Without recent documents the two remove commands are left out too.
               if (recent.empty()) return Framed(menu, items, kCmdRecentDocumentsEnd);
               for (size_t i = 0; i < recent.size(); ++i) {
                 auto* item = new QAction(FittedPath(recent[i].u16string(), menu), menu);
                 // The caption may be shortened and has doubled ampersands, so the full path is
                 // kept apart from it.
                 item->setProperty(kListPathProperty, QString::fromStdU16String(recent[i].u16string()));
                 QObject::connect(item, &QAction::triggered, item, [item] { OpenRecentDocument(item); });
                 items.append(item);
               }
               items.append(NewSeparator(menu));
               items.append(NewCommandItem(menu, QStringLiteral("Remove Obsolete"), kCmdRemoveObsoleteRecent));
               items.append(NewCommandItem(menu, QStringLiteral("Remove All"), kCmdRemoveAllRecent));
               return Framed(menu, items, kCmdRecentDocumentsEnd);
             });
}

void RebuildWindowListMenu(QWidget* mainMenu) {
  RunRebuild(mainMenu, kStateRebuildWindowList, kCmdWindowListPlaceholder, kCmdWindowListEnd,
             [](QMenu* menu) {
               const auto captions = DynamicMenuSource().DocumentWindowCaptions();
               const int active = DynamicMenuSource().ActiveDocumentIndex();
               QList<QAction*> items;
               // With 12 windows, nine get items of their own and "O&ther..." follows.
               const int shown = std::min(static_cast<int>(captions.size()), kWindowListLength);
               for (int i = 0; i < shown; ++i) {
                 // The digit becomes the item's shortcut key. The path is appended after arg(), so
                 // a "%1" in a file name is not replaced.
                 const QString caption =
                     QStringLiteral("&%1 ").arg(i + 1) + FittedPath(captions[static_cast<size_t>(i)], menu);
                 QAction* item = NewCommandItem(menu, caption, kCmdActivateDocument1 + i);
                 item->setCheckable(true);
                 item->setChecked(i == active);
                 items.append(item);
               }
               if (static_cast<int>(captions.size()) > kWindowListLength) {
                 QAction* other = NewCommandItem(menu, QStringLiteral("O&ther..."), kCmdActivateOtherDocument);
                 other->setCheckable(true);
                 // Checked when the active window has no item of its own, from index 9 on; an
                 // active index of -1 checks nothing.
                 other->setChecked(active >= kWindowListLength);
                 items.append(other);
               }
               return Framed(menu, items, kCmdWindowListEnd);
             });
}

void RebuildDynamicMenus(QWidget* mainMenu) {
  RebuildFavoritesMenu(mainMenu);
  RebuildRecentDocumentsMenu(mainMenu);
  RebuildWindowListMenu(mainMenu);
}

void OpenFavorite(const QAction* item) {
  const int index = ListIndex(item);
  // The bounds test also covers the -1 that ListIndex returns.
  if (index < 0 || static_cast<size_t>(index) >= g_favorites.size()) return;
  if (DynamicMenuSource().OpenPath(ResolveShortcut(g_favorites[static_cast<size_t>(index)])))
    ShellServices().FireEvent(kOpenedEvent);
}

void OpenRecentDocument(const QAction* item) {
  const QString path = item ? item->property(kListPathProperty).toString() : QString();
  // Covers a null item as well as one that carries no path.
  if (path.isEmpty()) return;
  if (DynamicMenuSource().OpenDocumentFile(std::filesystem::path(path.toStdU16String())))
    ShellServices().FireEvent(kOpenedEvent);
}
