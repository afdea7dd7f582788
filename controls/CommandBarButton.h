#pragma once
// TCommandBarButton: a square image button of a command bar that runs its command, shows its
// enabled, down and mixed states and may open a drop-down menu. It paints in the shared
// off-screen bitmap, so that a pixel pass can lighten, grey, tint and hatch its image.

#include <climits>
#include <cstdint>
#include <functional>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/ui/CustomControl.h"

class QMenu;

// What the pixel pass of a button needs.
struct TButtonPixelLook {
  int brightness = 1;        // the layout's icon brightness, 0 to 4
  bool enabledLook = true;
  uint8_t state = 0;         // 0 up, 1 down, 2 mixed
  bool framed = true;
  bool hot = false;
  bool pressed = false;
  bool dark = false;
  double tintWeight = 0.0;
  uint32_t tintColor = 0xFFFFFF;
  int frameWidth = 1;
};
// The per-pixel pass over the rectangle of the bitmap (32-bit colour pixels).
void RenderButtonPixels(platform::TBitmap& bitmap, const platform::TRect& rect, const TButtonPixelLook& look);

class TCommandBarButton : public platform::ui::TCustomControl {
 public:
  explicit TCommandBarButton(QWidget* parent = nullptr);
  ~TCommandBarButton() override;

  // The command is the button's tag.
  int32_t Tag = 0;
  int32_t ItemLeft = 0;
  int32_t ListIndex = INT_MAX;
  int ImageIndex = 0;
  bool Framed = true;
  bool AlwaysFramed = false;
  int ImageWidth = 0;
  int ImageHeight = 0;
  TCommandBarButton* Partner = nullptr;
  bool HasArrowPart = false;
  bool IsArrowPart = false;
  QMenu* DropDownMenu = nullptr;
  // The button opens a window of the toolbar manager instead of a menu.
  bool DropDownWindow = false;
  // Each tested for being set before it is called.
  std::function<void(TCommandBarButton&)> OnClick;
  // Draws the image instead of the image strip, into the bitmap's rectangle of the button.
  std::function<void(TCommandBarButton&, platform::TBitmap&, const platform::TRect&)> OnPaintImage;

  uint8_t State() const { return m_state; }
  void SetState(uint8_t state);
  void SetDown(bool down) { SetState(down ? 1 : 0); }
  bool IsItemEnabled() const { return m_enabled; }
  void SetItemEnabled(bool enabled);
  bool MouseInside() const { return m_mouseInside; }
  // Opens the drop-down menu under the button as its release does.
  void OpenDropDownMenu();
  // Redraws the button when its Format Brush mark or its colour bar changed.
  void UpdateDecoration();

  // The button whose drop-down menu is showing; null when none.
  static TCommandBarButton* OpenDropDownButton();
  static void ForgetOpenDropDownButton();

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void CancelMode() override;

 private:
  bool IsPressed() const;
  bool IsHot() const;
  bool LooksEnabled() const;
  void DrawImage(platform::TBitmap& bitmap, const platform::TRect& rect, bool small);
  // What the Format Brush and the current colours add to the image.
  struct TDecoration {
    bool brushMark = false;
    bool colorBar = false;
    uint32_t barColor = 0;
    friend bool operator==(const TDecoration&, const TDecoration&) = default;
  };
  TDecoration CurrentDecoration(bool enabledLook) const;
  // The colour bar under the image of 704 and 705; shrink is what the pressed image lost.
  void DrawColorBar(uint32_t color, int shrink) const;

  uint8_t m_state = 0;
  bool m_enabled = true;
  bool m_mouseInside = false;
  bool m_clickArmed = false;
  TDecoration m_decoration;
};
