/*
 * Draws one character enlarged in a small pop-up and hands the mouse input it gets back to the
 * character map. ShowCharacter stores the map, code and font name, places the pop-up and repaints;
 * the face, a child that fills the form, reads those fields straight from the form when it paints.
 * Until the first ShowCharacter the map pointer is null, so each path to the map tests it. The
 * pointer does not own the map, which must outlive the preview's use of it.
 */
#include "controls/SymbolLargePreviewForm.h"

#include <QApplication>
#include <QMouseEvent>

#include "base/ScreenMeasures.h"
#include "controls/CharMap.h"
#include "platform/Canvas.h"
#include "platform/SystemColors.h"
#include "platform/TickClock.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/HintManager.h"

namespace {

constexpr int kHintReshowMs = 1000;
constexpr uint32_t kBlack = 0x000000;

// 8364 gives 20ac in hexadecimal and 8364 in decimal. The longest result, a negative ten-digit
// number, takes 11 characters, so the buffer has room for it.
std::u16string CodeText(int32_t code, bool hex) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, hex ? "%x" : "%d", code);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

// The client of the preview: the frame and the magnified character; presses go on to the map.
class TSymbolPreviewFace : public platform::ui::TCustomControl {
 public:
  explicit TSymbolPreviewFace(TSymbolLargePreviewForm& form) : platform::ui::TCustomControl(&form), m_form(form) {
    setObjectName("SymbolLargePreview");
  }

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) override {
    using platform::SystemColor;
    using platform::TSystemColor;
    const platform::TRect client{0, 0, width(), height()};
    canvas.FillRect(client, SystemColor(TSystemColor::Highlight));
    canvas.FrameRect(client, kBlack);
    platform::TCanvasFont font;
    font.face.family = m_form.m_fontName;
    font.face.pixelSize = std::abs(HalfPointsToFontHeight(TCharMap::kPreviewFontHalfPoints));
    font.color = SystemColor(TSystemColor::HighlightText);
    canvas.SetFont(font);
    // The code becomes a single UTF-16 unit, so only codes up to 0xFFFF keep their value here.
    const std::u16string glyph(1, static_cast<char16_t>(m_form.m_code));
    const platform::TTextExtent extent = canvas.TextExtent(glyph);
    const platform::TRect inside{1, 1, client.right - 1, client.bottom - 1};
    canvas.Save();
    // A glyph larger than the preview gets a negative start below and is cut on both sides; the
    // clip keeps it off the one-pixel frame.
    canvas.IntersectClip(inside);
    canvas.TextOut((client.right - extent.width) / 2, (client.bottom - extent.height) / 2, glyph);
    canvas.Restore();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    m_form.ForwardPress({event->position().toPoint().x(), event->position().toPoint().y()}, platform::TickCount(),
                        static_cast<uint32_t>(QApplication::doubleClickInterval()));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    TCharMap* map = m_form.Map();
    if (!map) return;
    const QPoint at = map->mapFromGlobal(event->globalPosition().toPoint());
    map->MouseMoveAt({at.x(), at.y()});
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) m_form.ForwardRelease();
  }
  // Comes when both presses hit the preview; ForwardPress covers the case where the first one hit
  // the map.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) m_form.ForwardDoubleClick();
  }

 private:
  TSymbolLargePreviewForm& m_form;
};

TSymbolLargePreviewForm::TSymbolLargePreviewForm(QWidget* owner, int cellWidth, int cellHeight)
    : platform::ui::TNonActivatingPopup(owner), m_face(new TSymbolPreviewFace(*this)), m_cellWidth(cellWidth),
      m_cellHeight(cellHeight) {
  setObjectName("SymbolLargePreviewForm");
  const int width = cellWidth + cellWidth * 2 / 3;
  const int height = cellHeight + cellHeight * 2 / 3;
  setFixedSize(width, height);
  m_face->setGeometry(0, 0, width, height);
  // Only the favourites map's symbols come from several fonts: its hint names the font.
  platform::ui::SetHintHandler(m_face, [this](platform::ui::THintInfo& info) {
    if (!m_map || m_map->Kind() != TCharMap::TKind::Favourites || !m_map->hasFocus())
      return platform::ui::THintAnswer::NoHint;
    // A window that is no TCharMapOwner yields null, and the code is then shown in decimal.
    const auto* owner = dynamic_cast<const TCharMapOwner*>(m_map->window());
    info.text = m_fontName + u" (" + CodeText(m_code, owner && owner->HexCodes()) + u")";
    info.data = this;
    info.reshowTimeoutMs = kHintReshowMs;
    return platform::ui::THintAnswer::Show;
  });
}

void TSymbolLargePreviewForm::ShowCharacter(TCharMap& map, int32_t code, const std::u16string& fontName,
                                            platform::TPoint screenPoint) {
  m_map = &map;
  m_code = code;
  m_fontName = fontName;
  ShowAt(screenPoint);
  // A preview that is already visible still shows the previous character, so it is told to
  // repaint.
  m_face->InvalidateAll();
}

// For a cell 30 pixels wide the preview is 30 + 20 = 50 wide, and the cell spans 10 to 40 of it.
platform::TRect TSymbolLargePreviewForm::CentredCell() const {
  const int left = (width() - m_cellWidth) / 2;
  const int top = (height() - m_cellHeight) / 2;
  return platform::BoundsRect(left, top, m_cellWidth, m_cellHeight);
}

void TSymbolLargePreviewForm::ForwardPress(platform::TPoint local, uint32_t tick, uint32_t doubleClickMs) {
  if (!m_map) return;
  // If the map was last pressed at tick 1000 and the limit is 500, a press at 1300 inside the cell
  // completes a double click. One at 1600, or outside the cell, is a new press at the matching
  // point of the map.
  if (platform::TickDiff(tick, m_map->LastPressTick()) <= doubleClickMs && CentredCell().Contains(local)) {
    ForwardDoubleClick();
    return;
  }
  const QPoint at = m_map->mapFromGlobal(mapToGlobal(QPoint(local.x, local.y)));
  m_map->MouseDownAt({at.x(), at.y()});
}

void TSymbolLargePreviewForm::ForwardRelease() {
  if (m_map) m_map->MouseUp();
}

void TSymbolLargePreviewForm::ForwardDoubleClick() {
  if (m_map) m_map->DoubleClick();
}
