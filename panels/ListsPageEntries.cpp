/*
 * Collects a document's lists for display and words their titles. A pass over the paragraphs adds
 * each list where it first occurs and gathers how paragraphs reach it; a pass over the styles then
 * appends the lists not yet found.
 */
#include "panels/ListsPageEntries.h"

#include <algorithm>

#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "platform/Utf.h"

namespace {

bool PassesFilter(const TAutoList& list, int32_t filter) {
  return filter == kAllListKinds || static_cast<int32_t>(list.GetListKind()) == filter;
}

// Null when the style sets no list or its handle finds none.
TAutoList* ListOfStyle(const TStyle& style) {
  const int32_t list = GetParProp(style.ParFormat, ppList);
  if (list == kUnsetProp || list == static_cast<int32_t>(kNoHandle)) return nullptr;
  return AutoListHandles().Lookup(static_cast<THandle>(list));
}

}  // namespace

std::vector<TListsPageEntry> ListsPageEntries(TDoc& doc, int32_t filter) {
  std::vector<TListsPageEntry> entries;
  // The pointer goes into the vector, so it must not be kept across an insertion.
  const auto entryOf = [&entries](const TAutoList& list) -> TListsPageEntry* {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&list](const TListsPageEntry& e) { return e.list == list.Handle(); });
    return found == entries.end() ? nullptr : &*found;
  };
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = doc.Par(p);
    const TAutoList* list = ListOfPar(par);
    if (list == nullptr || !PassesFilter(*list, filter)) continue;
    TListsPageEntry* entry = entryOf(*list);
    if (entry == nullptr) entry = &entries.emplace_back(TListsPageEntry{list->Handle(), 0, -1});
    const TStyle* style = GetParStyle(par);
    // A paragraph whose style carries a different list, or none, counts as direct use.
    if (style != nullptr && ListOfStyle(*style) == list) {
      if (entry->style < 0) entry->style = GetParProp(par.Format(), ppStyle);
      entry->uses |= kListUsedByStyle;
    } else {
      entry->uses |= kListUsedDirectly;
    }
  }
  const TStyleList& styles = doc.Styles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const TAutoList* list = ListOfStyle(styles[i]);
    if (list == nullptr || !PassesFilter(*list, filter) || entryOf(*list) != nullptr) continue;
    // No use bits, but a style index: IsStyleControlled is true for such an entry.
    entries.push_back({list->Handle(), 0, i});
  }
  return entries;
}

// Number 2 and an outline list give "List 2 (outline)" with filter 3, but "List 2" with filter 2.
std::u16string ListsPageTitle(int32_t number, const TAutoList& list, int32_t filter) {
  std::u16string title = u"List " + platform::Utf8ToUtf16(std::to_string(number));
  if (filter != kAllListKinds) return title;
  switch (list.GetListKind()) {
    case TListKind::Bulleted: return title + u" (simple bulleted)";
    case TListKind::Numbered: return title + u" (simple numbered)";
    case TListKind::MultiLevel: break;
  }
  return title + u" (outline)";
}

// One directly formatted paragraph is enough to make this false.
bool IsStyleControlled(const TListsPageEntry& entry) { return (entry.uses & kListUsedDirectly) == 0 && entry.style >= 0; }
