#pragma once
// The small dialogs that commands open on the program's settings, the Favorites and the active
// document: Default Language (12445), the Vavi Dodezoz options (5215), Zoom (6200), Document
// Formats & Templates (643), the status bar items (644), the Favorites folder choice (1260) and
// Organize Favorites (1270). The dialogs layer installs them at start-up; until then each
// command is disabled as not part of this version.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TDoc;

struct TSmallDialogs {
  // Default Language on the document: the language chosen on OK, 0 for none.
  std::function<std::optional<int32_t>(TDoc& doc)> defaultLanguage;
  std::function<void()> clipLibraryOptions;
  // Zoom on the document; its changes apply while it is open.
  std::function<void(TDoc& doc)> zoom;
  // Document Formats & Templates on the program's default-templates record.
  std::function<void()> documentFormats;
  std::function<void()> statusBarItems;
  // The Favorites folder to add to, relative to the Favorites folder (empty: the folder itself),
  // starting at the remembered one; nothing on Cancel.
  std::function<std::optional<std::u16string>()> favoritesFolder;
  std::function<void()> organizeFavorites;
};

void SetSmallDialogs(TSmallDialogs dialogs);
const TSmallDialogs& SmallDialogs();
