/*
 * Refreshes the document's field list first, then copies the text of each object in its
 * kBookmarkList.
 */
#include "dialogs/BookmarkNames.h"

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"

std::vector<std::u16string> VisibleBookmarkNames(TDoc& doc) {
  RefreshFieldList(doc);
  std::vector<std::u16string> names;
  for (const TField* bookmark : doc.RangeObjects(kBookmarkList)) names.push_back(bookmark->text);
  return names;
}
