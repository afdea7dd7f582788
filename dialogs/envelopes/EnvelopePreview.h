#pragma once
// The envelope dialog's full-size preview: one envelope laid out in a document of its own and
// painted as print preview paints it, inside the default printer's printable area.

#include <functional>

#include "document/ops/Envelope.h"
#include "platform/Bitmap.h"

class QImage;
class QWidget;

// The envelope's page at screen resolution with a 20-pixel border; empty when it cannot be
// painted.
platform::TBitmap PaintEnvelopePreview(const TEnvelopeInfo& envelope);

// Shows a picture in the program's picture preview window over the owner; the shell installs it.
using TEnvelopePreviewWindow = std::function<void(const QImage& picture, QWidget* owner)>;
void SetEnvelopePreviewWindow(TEnvelopePreviewWindow window);
bool HasEnvelopePreviewWindow();
void ShowEnvelopePreviewWindow(const QImage& picture, QWidget* owner);
