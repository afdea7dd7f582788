/*
 * Paints one envelope into a bitmap by building a throwaway document with AddEnvelopes and letting
 * a previewer paint its first page. Showing the picture is left to a window function installed
 * from outside, and without one the request to show does nothing.
 */
#include "dialogs/envelopes/EnvelopePreview.h"

#include <utility>

#include "base/ScreenMeasures.h"
#include "dialogs/envelopes/EnvelopeModel.h"
#include "document/layout/PageLayout.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "editor/DocPreview.h"
#include "platform/HookSlot.h"

namespace {

constexpr int32_t kBorder = 20;  // pixels round the page

TRequiredHookFor<TEnvelopePreviewWindow>& PreviewWindow() {
  static TRequiredHookFor<TEnvelopePreviewWindow> window{"TEnvelopePreviewWindow"};
  return window;
}
CORVANTA_REGISTER_HOOK_SLOT(PreviewWindow);

}  // namespace

platform::TBitmap PaintEnvelopePreview(const TEnvelopeInfo& envelope) {
  // Declared first so that it is destroyed last: both the previewer and the document refer to it.
  TPageLayout layout;
  TDocPreviewer previewer(layout);
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
  AddEnvelopes(*doc, {envelope}, true);
  // Print preview paints only what the default printer can print.
  doc->View().SetPrintPreview(true);
  previewer.Adopt(std::move(doc));
  const TEnvelopeOptions& options = EnvelopeOptions();
  platform::TBitmap bitmap;
  // The border lies on both sides: at 96 pixels per inch a width of 13680 twips gives 912 + 40 =
  // 952 pixels.
  if (!bitmap.SetSize(TwipsToPixels(options.width) + 2 * kBorder, TwipsToPixels(options.height) + 2 * kBorder,
                      platform::TPixelFormat::Bits32))
    return {};
  previewer.PaintFirstPage(bitmap, true, true);
  return bitmap;
}

void SetEnvelopePreviewWindow(TEnvelopePreviewWindow window) { PreviewWindow() = std::move(window); }

bool HasEnvelopePreviewWindow() { return static_cast<bool>(PreviewWindow()); }

void ShowEnvelopePreviewWindow(const QImage& picture, QWidget* owner) {
  if (PreviewWindow()) PreviewWindow()(picture, owner);
}
