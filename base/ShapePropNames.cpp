/*
 * Translates between the names and ids of shape properties and supplies their defaults, all from
 * one constant table. The search by name halves its way through a list of pointers sorted on first
 * use, while lookups by id scan the table itself. Nothing changes once that list is built.
 */
#include "base/ShapePropNames.h"

#include <algorithm>
#include <vector>

#include "platform/LocaleServices.h"

namespace {

struct TShapePropName {
  std::string_view name;
  int id;
  int32_t defaultValue;
};

// Rows may stand in any order, since the name search sorts its own list. Names must differ in more
// than case and ids must not repeat, because the id scan stops at its first match.
constexpr TShapePropName kShapePropNames[] = {
    {"alignHR", 916, 0},
    {"dxHeightHR", 917, kShapePropUnset},
    {"dxWidthHR", 918, kShapePropUnset},
    {"dxWrapDistLeft", 900, 114305},
    {"dxWrapDistRight", 902, 114305},
    {"dyWrapDistBottom", 903, 0},
    {"dyWrapDistTop", 901, 0},
    {"fBehindDocument", 954, 0},
    {"fFilled", 443, kShapePropUnset},
    {"fHorizRule", 948, kShapePropUnset},
    {"fillColor", 385, 0x00FFFFFF},
    {"fLayoutInCell", 944, 1},
    {"fLine", 508, kShapePropUnset},
    {"fLockAspectRatio", 120, 0},
    {"fNoshadeHR", 947, kShapePropUnset},
    {"fStandardHR", 946, kShapePropUnset},
    {"pctHR", 915, kShapePropUnset},
    {"pib", 260, kShapePropUnset},
    {"posh", 911, 0},
    {"posrelh", 912, 2},
    {"posrelv", 914, 2},
    {"posv", 913, 0},
    {"pWrapPolygonVertices", 899, kShapePropUnset},
    {"shapeType", 1, kShapePropUnset},
};

// The names in the order the lookup needs, sorted with the comparison it uses.
const std::vector<const TShapePropName*>& SortedByName() {
  static const std::vector<const TShapePropName*> sorted = [] {
    std::vector<const TShapePropName*> entries;
    for (const TShapePropName& entry : kShapePropNames) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const TShapePropName* a, const TShapePropName* b) {
      return platform::CompareTextNoCase(a->name, b->name) < 0;
    });
    return entries;
  }();
  return sorted;
}

const TShapePropName* FindById(int id) {
  const auto* end = std::end(kShapePropNames);
  const auto* entry = std::find_if(std::begin(kShapePropNames), end, [id](const auto& e) { return e.id == id; });
  return entry == end ? nullptr : entry;
}

}  // namespace

int FindShapePropName(std::string_view name) {
  const auto& sorted = SortedByName();
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), name, [](const TShapePropName* entry, std::string_view key) {
    return platform::CompareTextNoCase(entry->name, key) < 0;
  });
  // The search yields the first name not below the key, which may be another name or the end.
  // "pic" lands on "posh", so only this equality test turns it into -1.
  if (it == sorted.end() || platform::CompareTextNoCase((*it)->name, name) != 0) return -1;
  return (*it)->id;
}

std::string GetShapePropName(int id) {
  const TShapePropName* entry = FindById(id);
  return entry ? std::string(entry->name) : std::string();
}

int32_t ShapePropDefault(int id) {
  const TShapePropName* entry = FindById(id);
  // A listed id can also have kShapePropUnset as its default: 260 ("pib") and an unlisted id give
  // the same answer.
  return entry ? entry->defaultValue : kShapePropUnset;
}
