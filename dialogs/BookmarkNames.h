#pragma once
// The bookmark lists the reference dialogs offer.

#include <string>
#include <vector>

class TDoc;

// The names of the visible bookmarks in document order.
std::vector<std::u16string> VisibleBookmarkNames(TDoc& doc);
