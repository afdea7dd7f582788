/*
 * Copies chosen built-in styles from one style sheet into another and then drops list references
 * that mean nothing in the receiving document. The ids are first turned into a queue of source
 * indices, which ImportStyles works through while reporting changed styles to the edited list.
 */
#include "document/ops/BuiltinStyleImport.h"

#include <algorithm>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/ops/FormatStyleListOperation.h"

namespace {

bool ListIsTheDocuments(const TDoc& doc, int32_t handle) {
  return std::any_of(doc.AutoLists().begin(), doc.AutoLists().end(),
                     [handle](const auto& list) { return static_cast<int32_t>(list->Handle()) == handle; });
}

}  // namespace

bool ImportBuiltinStyles(TDoc& doc, TFormatStyleListInfo& edited, const TStyleList& source,
                         std::span<const int> builtInIds, TExistingStyles existing) {
  TImportStylesInfo import(source);
  import.ReplaceExisting = existing == TExistingStyles::Replace;
  for (const int id : builtInIds) {
    // With Keep, an id already present is not queued; an id the source lacks is passed over
    // silently.
    if (existing == TExistingStyles::Keep && edited.Styles->IndexOfBuiltIn(id) >= 0) continue;
    if (const int index = source.IndexOfBuiltIn(id); index >= 0) import.Queue.push_back(index);
  }
  if (import.Queue.empty()) return false;
  const bool written =
      edited.Styles->ImportStyles(import, [&edited](int index) { edited.AddChangedStyle(index); }, false);
  // These indices address the edited sheet, not the source as the queue's do.
  for (const int index : import.Imported) {
    TParFormat& format = (*edited.Styles)[index].ParFormat;
    const int32_t list = GetParProp(format, ppList);
    if (list != kUnsetProp && list != static_cast<int32_t>(kNoHandle) && !ListIsTheDocuments(doc, list))
      SetParProp(format, ppList, static_cast<int32_t>(kNoHandle));
  }
  return written;
}
