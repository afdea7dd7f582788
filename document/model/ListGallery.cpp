/*
 * Sorts lists into bulleted, numbered and outline views and copies the default list of one view.
 * Each request loads the embedded RTF into a temporary document and filters its lists through
 * GalleryKindOf, so the default index counts only lists of the wanted kind, in the document's list
 * order.
 */
#include "document/model/ListGallery.h"

#include <vector>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "resources/Resources.h"

namespace {

bool ShowsOnlyItsOwnNumber(const TListLevel& level, int n) {
  for (const char16_t c : level.numberText) {
    // Characters below kListLevelCount are placeholders for the number of that level; a text
    // without placeholders passes as well.
    if (c < kListLevelCount && c != n) return false;
  }
  return true;
}

int32_t& DefaultIndexOf(TListKind kind) {
  TGeneralOptions& options = GeneralOptions();
  switch (kind) {
    case TListKind::Bulleted: return options.defaultBulletList;
    case TListKind::Numbered: return options.defaultNumberList;
    default: return options.defaultOutlineList;
  }
}

}  // namespace

TListKind GalleryKindOf(const TAutoList& list) {
  if (list.IsSingleLevel()) return list.GetListKind();
  if (list.IsBulletList()) return TListKind::Bulleted;
  for (int n = 0; n < kListLevelCount; ++n) {
    if (list.IsBulletLevel(n) || !ShowsOnlyItsOwnNumber(list.levels[static_cast<size_t>(n)], n))
      return TListKind::MultiLevel;
  }
  return TListKind::Numbered;
}

std::unique_ptr<TAutoList> GetDefaultGalleryList(TListKind kind) {
  const std::span<const uint8_t> rtf = FindResource("RTF", "LSTGAL");
  if (rtf.empty()) return nullptr;
  std::unique_ptr<TDoc> gallery = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, rtf.data(), static_cast<int32_t>(rtf.size()));
  options.format = TDocFormat::Rtf;
  if (!DocumentFiles().Load(*gallery, options).Ok()) return nullptr;
  std::vector<const TAutoList*> view;
  for (const auto& list : gallery->AutoLists()) {
    if (GalleryKindOf(*list) == kind) view.push_back(list.get());
  }
  if (view.empty()) return nullptr;
  // A reference into the general options, so an index reset to 0 here stays reset for later calls.
  int32_t& index = DefaultIndexOf(kind);
  if (index < 0 || static_cast<size_t>(index) >= view.size()) index = 0;
  // The view points into the gallery document, which is destroyed on return, so the caller needs a
  // copy.
  return CloneAutoList(*view[static_cast<size_t>(index)]);
}
