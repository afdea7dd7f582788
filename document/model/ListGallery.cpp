#include "document/model/ListGallery.h"

#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "resources/Resources.h"

std::unique_ptr<TAutoList> GetDefaultGalleryList(TListKind kind) {
  const std::span<const uint8_t> rtf = FindResource("RTF", "LSTGAL");
  if (rtf.empty()) return nullptr;
  std::unique_ptr<TDoc> gallery = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, rtf.data(), static_cast<int32_t>(rtf.size()));
  options.format = TDocFormat::Rtf;
  if (!DocumentFiles().Load(*gallery, options).Ok()) return nullptr;
  const bool bullets = kind == TListKind::Bulleted;
  for (const auto& list : gallery->AutoLists()) {
    if (list->IsSingleLevel()) continue;
    bool allOfKind = true;
    for (int n = 0; n < kListLevelCount && allOfKind; ++n) allOfKind = list->IsBulletLevel(n) == bullets;
    if (allOfKind) return CloneAutoList(*list);
  }
  return nullptr;
}
