#pragma once
// A menu written out as the menu listings write it: each item its caption in double quotes and
// its command when it has one, "-" a separator, a submenu's items in square brackets after its
// head.

#include <QAction>
#include <QMenu>

#include <string>

#include "base/ResourceMenus.h"

namespace testsupport {

inline std::string MenuListing(const QMenu* menu) {
  std::string text;
  for (const QAction* item : menu->actions()) {
    if (!text.empty()) text += ", ";
    text += "\"" + (item->isSeparator() ? std::string("-") : item->text().toStdString()) + "\"";
    if (MenuItemCommand(item) != 0) text += " " + std::to_string(MenuItemCommand(item));
    if (item->menu()) text += " [" + MenuListing(item->menu()) + "]";
  }
  return text;
}

// An item 3370 is shown as the submenu "Pa&ste Options" with the items of "PASTEOPTIONS".
inline std::string WithPasteOptions(std::string listing, const std::string& pasteOptions) {
  const std::string marker = "\"?\" 3370";
  for (size_t at = listing.find(marker); at != std::string::npos; at = listing.find(marker, at + 1)) {
    listing.replace(at, marker.size(), "\"Pa&ste Options\" 3370 [" + pasteOptions + "]");
  }
  return listing;
}

}  // namespace testsupport
