#include "document/model/PageFieldUpdate.h"

#include <stdexcept>
#include <utility>

namespace {
TPageFieldUpdater g_updater = nullptr;
TPreviewFieldUpdater g_previewUpdater = nullptr;
}  // namespace

void UpdateFieldsForPage(TDoc& doc, int32_t pageIndex, TTextRange range) {
  if (!g_updater) throw std::logic_error("header and footer fields are updated only after InstallFieldUpdateOperation");
  g_updater(doc, pageIndex, range);
}

TPageFieldUpdater SetPageFieldUpdater(TPageFieldUpdater updater) { return std::exchange(g_updater, updater); }

void UpdateFieldsForPrintPreview(TDoc& doc) {
  if (g_previewUpdater) g_previewUpdater(doc);
}

TPreviewFieldUpdater SetPreviewFieldUpdater(TPreviewFieldUpdater updater) {
  return std::exchange(g_previewUpdater, updater);
}
