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

#include "platform/HookRegistry.h"

class TDoc;

struct TSmallDialogs {
  // Default Language on the document: the language chosen on OK, 0 for none.
  TRequiredHook<std::optional<int32_t>(TDoc& doc)> defaultLanguage{"TSmallDialogs.defaultLanguage"};
  TRequiredHook<void()> clipLibraryOptions{"TSmallDialogs.clipLibraryOptions"};
  // Zoom on the document; its changes apply while it is open.
  TRequiredHook<void(TDoc& doc)> zoom{"TSmallDialogs.zoom"};
  // Document Formats & Templates on the program's default-templates record.
  TRequiredHook<void()> documentFormats{"TSmallDialogs.documentFormats"};
  TRequiredHook<void()> statusBarItems{"TSmallDialogs.statusBarItems"};
  // The Favorites folder to add to, relative to the Favorites folder (empty: the folder itself),
  // starting at the remembered one; nothing on Cancel.
  TRequiredHook<std::optional<std::u16string>()> favoritesFolder{"TSmallDialogs.favoritesFolder"};
  TRequiredHook<void()> organizeFavorites{"TSmallDialogs.organizeFavorites"};
};

void SetSmallDialogs(TSmallDialogs dialogs);
const TSmallDialogs& SmallDialogs();
