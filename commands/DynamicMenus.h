#pragma once
// The three lists of the main menu that change while the program runs: the favorites (shell
// links under the favorites folder, a tree of submenus), the recent documents and the open
// document windows. Each is built after a hidden placeholder item of the menu resource and ends
// with a hidden end marker, so a rebuild replaces the previous build as a whole. The idle
// refresh calls RebuildDynamicMenus right after updating the main menu; a list is rebuilt only
// while its program state bit (Command.h) says that it is stale.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QAction;
class QWidget;

// Placeholder and end marker commands of the lists.
constexpr int kCmdFavoritesPlaceholder = 1250;
constexpr int kCmdFavoritesEnd = 1251;
constexpr int kCmdRecentDocumentsPlaceholder = 1300;
constexpr int kCmdRecentDocumentsEnd = 1301;
constexpr int kCmdWindowListPlaceholder = 90300;
constexpr int kCmdWindowListEnd = 90301;
// Commands of the built items.
constexpr int kCmdRemoveObsoleteRecent = 340;
constexpr int kCmdRemoveAllRecent = 343;
constexpr int kCmdActivateOtherDocument = 90100;
constexpr int kCmdActivateDocument1 = 90105;
// Window items for the first documents; the rest are reached through "O&ther...".
constexpr int kWindowListLength = 9;

// What the lists are built from and what their items open; the shell installs it at start-up.
// Until then the lists are empty and opening does nothing.
class TDynamicMenuSource {
 public:
  virtual ~TDynamicMenuSource() = default;
  // The favorites folder (empty: none).
  virtual std::filesystem::path FavoritesFolder() const = 0;
  // False until the document dispatcher exists; the recent list waits for it.
  virtual bool HasDocumentDispatcher() const = 0;
  // The recent documents, most recent first, and whether the list is locked.
  virtual std::vector<std::filesystem::path> RecentDocuments() const = 0;
  virtual bool RecentDocumentsLocked() const = 0;
  // The open documents' window captions in the dispatcher's order, and the active one's index
  // (-1: none).
  virtual std::vector<std::u16string> DocumentWindowCaptions() const = 0;
  virtual int ActiveDocumentIndex() const = 0;
  // The dispatcher's OpenPath and OpenDocumentFile (format detected, no options): false, with
  // the dispatcher's own message shown, when nothing was opened.
  virtual bool OpenPath(const std::filesystem::path& path) = 0;
  virtual bool OpenDocumentFile(const std::filesystem::path& path) = 0;
};

class TNullDynamicMenuSource : public TDynamicMenuSource {
 public:
  std::filesystem::path FavoritesFolder() const override { return {}; }
  bool HasDocumentDispatcher() const override { return false; }
  std::vector<std::filesystem::path> RecentDocuments() const override { return {}; }
  bool RecentDocumentsLocked() const override { return false; }
  std::vector<std::u16string> DocumentWindowCaptions() const override { return {}; }
  int ActiveDocumentIndex() const override { return -1; }
  bool OpenPath(const std::filesystem::path& /*path*/) override { return false; }
  bool OpenDocumentFile(const std::filesystem::path& /*path*/) override { return false; }
};

TDynamicMenuSource& DynamicMenuSource();
// Installs the source (null: the defaults again) and returns the previous one.
TDynamicMenuSource* SetDynamicMenuSource(TDynamicMenuSource* source);

// Each rebuilds its list in every submenu of the menu (a menu bar or a menu) that holds the
// list's placeholder, when its state bit is set, and clears the bit.
void RebuildFavoritesMenu(QWidget* mainMenu);
void RebuildRecentDocumentsMenu(QWidget* mainMenu);
void RebuildWindowListMenu(QWidget* mainMenu);
// The three in order; the idle refresh's call.
void RebuildDynamicMenus(QWidget* mainMenu);

// Opening a clicked favorite or recent document item (its index is kept in the item).
void OpenFavorite(const QAction* item);
void OpenRecentDocument(const QAction* item);

// The shortcut paths found by the last favorites rebuild (empty folders end with a separator).
const std::vector<std::filesystem::path>& FavoritesList();
