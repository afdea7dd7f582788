#include "editor/TypingAnimationPainter.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <string>

#include "base/CanvasFont.h"
#include "base/FontManager.h"
#include "base/ProgramOptions.h"
#include "base/ServiceBitmap.h"
#include "base/SharedFont.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/TypingAnimation.h"
#include "editor/DocForm.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"

namespace {

// The frames go through the shared off-screen bitmap into the window, as every paint does; the
// background is what the window showed of the area when the animation started.
class TWindowAnimationPainter final : public TTypingAnimationPainter {
 public:
  void SaveBackground(TDoc& doc, const TRect& rect) override {
    m_background = QImage();
    const TDocForm* form = DocFormOf(doc);
    m_area = ShownArea(doc, rect);
    if (!form || !form->Widget() || m_area.isEmpty()) return;
    m_background = form->Widget()->grab(m_area).toImage().convertToFormat(QImage::Format_RGB32);
  }

  void DrawFrame(TDoc& doc, const TTypingAnimation& animation, int32_t size) override {
    TDocForm* form = DocFormOf(doc);
    if (!form || m_background.size() != m_area.size()) return;
    TServiceBitmap& shared = ServiceBitmap();
    if (!QRect(0, 0, shared.Width(), shared.Height()).contains(m_area)) return;
    {
      QImage target = platform::BitmapPaintImage(shared.Dib());
      QPainter painter(&target);
      painter.drawImage(m_area.topLeft(), m_background);
    }
    TCharProps props = animation.props;
    props[cpSize] = size;
    const TSharedFont& font = FontManager().SelectFont(props, doc.View().FontHeightFromSize(size));
    const TRect& rect = animation.rect;
    const std::u16string text(1, animation.character);
    {
      platform::TPainterCanvas canvas(shared.Dib());
      canvas.IntersectClip({m_area.left(), m_area.top(), m_area.right() + 1, m_area.bottom() + 1});
      canvas.SetFont(CanvasFontOf(font, animation.color));
      const platform::TTextExtent extent = canvas.TextExtent(text);
      // A character larger than the area is left out rather than cut.
      if (extent.width <= rect.Width() && font.Metrics().height <= rect.Height()) {
        const int32_t top = std::max(animation.baseline - font.Metrics().ascent, doc.View().ClientRect().top);
        canvas.TextOut(animation.x, top, text);
      }
    }
    form->ShowBitmapRect({m_area.left(), m_area.top(), m_area.right() + 1, m_area.bottom() + 1});
  }

  void Repaint(TDoc& doc, const TRect& /*rect*/) override {
    m_background = QImage();
    // The end may come from inside a paint: the window paints itself again at its next paint.
    if (TDocWindow* window = doc.Window()) window->RepaintAll();
  }

 private:
  // The part of the area that lies in the document's part of the window (the rest may be rulers).
  static QRect ShownArea(TDoc& doc, const TRect& rect) {
    const TRect& client = doc.View().ClientRect();
    return QRect(rect.left, rect.top, rect.Width(), rect.Height())
        .intersected(QRect(client.left, client.top, client.Width(), client.Height()));
  }

  QImage m_background;
  QRect m_area;
};

}  // namespace

bool TypingAnimationWanted() { return (GeneralOptions().flagsDOff & kFlagsDOffTypingAnimation) != 0; }

void ArmTypingAnimation(TDoc& doc) {
  if (TDoc* animating = AnimatingDocument()) EndTypingAnimation(*animating);
  EndTypingAnimation(doc);
  doc.typingAnimation.state = TTypingAnimation::kArmed;
}

void InstallTypingAnimationPainter() {
  static TWindowAnimationPainter painter;
  (void)SetTypingAnimationPainter(&painter);
}

bool AdvanceTypingAnimations() {
  bool running = false;
  for (TDoc* doc : OpenDocuments()) {
    AnimateTypedChar(*doc);
    running = running || doc->typingAnimation.state >= TTypingAnimation::kFirstFrame;
  }
  return running;
}
