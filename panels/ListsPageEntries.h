#pragma once
// What the Control Board's Lists page lists, apart from its widgets: the document's lists that
// pass the kind filter (setting "LstManType") in paragraph order, then the lists only styles
// carry, and each entry's title.

#include <cstdint>
#include <string>
#include <vector>

#include "base/HandleTable.h"

class TAutoList;
class TDoc;

constexpr const char* kNoListInDocument = "<No list in document>";
constexpr int32_t kAllListKinds = 3;

// How paragraphs reach a list.
enum TListUse : uint8_t { kListUsedDirectly = 1, kListUsedByStyle = 2 };

struct TListsPageEntry {
  THandle list = kNoHandle;
  uint8_t uses = 0;     // TListUse bits
  int32_t style = -1;   // the first style through which a paragraph uses it, or that carries it

  bool operator==(const TListsPageEntry&) const = default;
};

// The filter: 0 single-level bulleted, 1 single-level numbered, 2 multilevel, 3 all.
std::vector<TListsPageEntry> ListsPageEntries(TDoc& doc, int32_t filter);
// "List %d", with " (%s)" and the kind's name when every kind is shown.
std::u16string ListsPageTitle(int32_t number, const TAutoList& list, int32_t filter);
// Paragraphs reach the list only through their style: direct list formatting cannot change it.
bool IsStyleControlled(const TListsPageEntry& entry);
