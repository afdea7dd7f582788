#pragma once
// Whether a document window shows its document: the pixels of its document area, as the window
// keeps them after every paint, against a full off-screen painting of the document's present
// state (same zoom, scroll, selection). The caret and other inverted feedback lie over the
// window and are in neither.

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

#include "base/ServiceBitmap.h"
#include "editor/DocForm.h"
#include "platform/Bitmap.h"
#include "platform/QtBitmap.h"
#include "tests/support/GoldenImage.h"

namespace testsupport {

// Fills the whole shared off-screen bitmap with a colour no document shows, as other windows
// painting into it between two paints of the document window leave it.
inline void ScribbleOverSharedBitmap() {
  TServiceBitmap& bitmap = ServiceBitmap();
  bitmap.ResetClip();
  bitmap.FillRect({0, 0, bitmap.Width(), bitmap.Height()}, 0xFF00FF);
}

// What the window shows of its document area now.
inline platform::TBitmap ShownDocumentArea(TDocForm& form) {
  const TDocArea& area = form.DocArea;
  const QImage shown = form.Widget()->grab(QRect(area.left, area.top, area.width, area.height)).toImage();
  platform::TBitmap bitmap;
  (void)platform::BitmapFromImage(shown.convertToFormat(QImage::Format_RGB32), bitmap);
  return bitmap;
}

// The document area painted whole off screen, as the document is now.
inline platform::TBitmap PaintedDocumentArea(TDocForm& form) {
  const TDocArea& area = form.DocArea;
  platform::TBitmap window;
  if (!window.SetSize(area.right, area.bottom, platform::TPixelFormat::Bits32)) return window;
  form.PaintInto(window);
  platform::TBitmap painted;
  (void)platform::BitmapFromImage(platform::BitmapImageView(window).copy(area.left, area.top, area.width, area.height), painted);
  return painted;
}

// The window shows exactly the full painting; a failure writes both pictures under the name
// (see MatchesImage).
inline testing::AssertionResult ShowsFullPainting(TDocForm& form, const std::string& name) {
  const platform::TBitmap painted = PaintedDocumentArea(form);
  const platform::TBitmap shown = ShownDocumentArea(form);
  return MatchesImage(shown, painted, name, {.channel = 0, .differingShare = 0});
}

}  // namespace testsupport
