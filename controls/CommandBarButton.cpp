/*
 * Draws a command button and turns mouse input into clicks, drop-downs and item drags. Being
 * pressed is not stored but read from the mouse capture, while m_mouseInside and m_clickArmed hold
 * the rest of the mouse state. Painting goes through the shared service bitmap in a fixed order:
 * image, pixel pass, colour bar, marks, frame. Hover timing and dragging are passed on to the
 * parent when it is a TCommandBar; buttons placed elsewhere, such as the band's arrows, go without
 * them.
 */
#include "controls/CommandBarButton.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "base/ColorManager.h"
#include "base/InterfaceMetrics.h"
#include "base/ScreenMeasures.h"
#include "base/ServiceBitmap.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarHooks.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ToolbarImages.h"
#include "controls/InterfaceColors.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"

namespace {

// Colours hold red in the lowest byte and blue in the third, the same order in which
// RenderButtonPixels takes them apart.
constexpr uint32_t kPressedFrame = 0x8B0000;  // RGB(0, 0, 139)
constexpr uint32_t kPressedInnerFrame = 0x808080;
constexpr uint32_t kHotFrame = 0xFF8080;      // RGB(128, 128, 255)
constexpr uint32_t kAlwaysFramedIdle = 0xB0B0B0;
constexpr uint32_t kBrushMark = 0x0000FF;          // red
constexpr uint32_t kColorBarFrame = 0xE2E2E2;     // RGB(226, 226, 226)
constexpr uint32_t kColorBarHatch = 0xF7DFC8;     // RGB(200, 223, 247)
// These must equal kBackCommand and kForwardCommand of TCommandBarBand, since LooksEnabled
// recognizes the band's arrows by them.
constexpr int32_t kBandBackCommand = 151120;
constexpr int32_t kBandForwardCommand = 151121;
constexpr int32_t kHighlightCommand = 704;
constexpr int32_t kFontColorCommand = 705;

// Becomes null by itself when the button is destroyed, for instance with a rebuilt bar.
QPointer<TCommandBarButton> g_openDropDown;

// Copies the image's cell of the toolbar strip (width by height) to the point of the target.
void CopyImageCell(int imageIndex, int width, int height, platform::TBitmap& target, int left, int top) {
  const platform::TBitmap& strip = ToolbarImageStrip();
  // Index 0 counts as no image, just like a negative one. Cells lie side by side: with icons of 24
  // pixels, index 3 starts at 72. Pixels outside the strip or the target are skipped.
  if (imageIndex <= 0 || strip.IsEmpty()) return;
  const int cellLeft = imageIndex * ToolbarIconSize();
  for (int y = 0; y < height && y < strip.Height(); ++y) {
    if (top + y < 0 || top + y >= target.Height()) continue;
    for (int x = 0; x < width && cellLeft + x < strip.Width(); ++x) {
      if (left + x < 0 || left + x >= target.Width()) continue;
      target.SetPixelColor(left + x, top + y, strip.PixelColor(cellLeft + x, y));
    }
  }
}

// Looks at the direct parent only; null for the scroll arrows, whose parent is the band.
TCommandBar* BarOf(const QWidget& widget) { return dynamic_cast<TCommandBar*>(widget.parentWidget()); }

uint8_t Clamp(long value) { return static_cast<uint8_t>(std::clamp<long>(value, 0, 255)); }

}  // namespace

// Recolours each pixel of the finished image in place, so the white background is changed together
// with the icon. The steps build on one another and cannot be reordered freely: lift towards
// white, checked state, tint share, grey, hot or pressed, tint.
void RenderButtonPixels(platform::TBitmap& bitmap, const platform::TRect& rect, const TButtonPixelLook& look) {
  // The lift towards white in tenths. Brightness 4 leaves an enabled button as it is; a disabled
  // one gets 3, which turns a channel of 100 into 100 + 155 x 3 / 10 = 146.
  const int e = 4 - look.brightness + (look.enabledLook ? 0 : 3);
  const int period = 4 * look.frameWidth;
  for (int y = std::max(0, rect.top); y < std::min(bitmap.Height(), rect.bottom); ++y) {
    for (int x = std::max(0, rect.left); x < std::min(bitmap.Width(), rect.right); ++x) {
      const uint32_t pixel = bitmap.PixelColor(x, y);
      int c[3] = {static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>((pixel >> 16) & 0xFF)};
      const int bx = x - rect.left;
      const int by = y - rect.top;
      // State 1 fills the whole button. State 2 draws diagonal stripes: with FrameWidth 1, two of
      // every four pixels along a row are filled.
      const bool f = look.state == 1 || (look.state == 2 && (bx + by) % period < 2 * look.frameWidth);
      int d = 0;
      // Taken from the original colour, before the lift below changes it. The darker the pixel,
      // the more is added at the end, so dark icon lines become light in the dark look; a white
      // pixel gets nothing, or 48 in a filled place.
      if (look.dark) d = (765 - c[0] - c[1] - c[2]) / (look.enabledLook ? 4 : 12) * 10 / (e + 6) + 48 * (f ? 1 : 0);
      for (int& channel : c) channel += (255 - channel) * e / 10;
      if (f) {
        static constexpr int kEnabledBase[3] = {200, 223, 247};
        static constexpr int kDisabledBase[3] = {180, 200, 222};
        const int* base = look.enabledLook ? kEnabledBase : kDisabledBase;
        // White becomes the base colour itself and darker pixels go below it: on an enabled button
        // black gives 30, 53, 77.
        for (int i = 0; i < 3; ++i) c[i] = std::max(0, base[i] - 2 * (255 - c[i]) / 3);
      }
      // The tint grows with the pixel's lightness: white takes the full tintWeight and black none,
      // so the background is coloured and the icon's lines stay clear.
      const double t = (c[0] + c[1] + c[2]) / 765.0 * look.tintWeight;
      if (!look.enabledLook) {
        const int g = (c[0] + c[1] + c[2]) / 3;
        // Averages the channels and raises the result by about a third of the distance to white.
        // With a tintWeight of 0, an average of 60 becomes 60 + 195 / 3 = 125.
        const uint8_t grey = Clamp(g + std::lround((255 - g) / (3 - t)));
        c[0] = c[1] = c[2] = grey;
      }
      if (look.framed && look.enabledLook && look.hot) {
        // Pressing darkens, 155 to 105, and hovering brightens, 180 to 200. White stays white in
        // both, so the effect shows on the icon and on a filled background.
        for (int& channel : c) channel = look.pressed ? std::max(0, channel - (255 - channel) / 2) : std::min(255, channel * 10 / 9);
      }
      for (int i = 0; i < 3; ++i) {
        const int tint = static_cast<int>((look.tintColor >> (8 * i)) & 0xFF);
        c[i] = static_cast<int>(std::lround(tint * t + (1 - t) * c[i]));
        if (look.dark) c[i] = std::min(255, c[i] + d);
      }
      bitmap.SetPixelColor(x, y, static_cast<uint32_t>(Clamp(c[0])) | (static_cast<uint32_t>(Clamp(c[1])) << 8) |
                                     (static_cast<uint32_t>(Clamp(c[2])) << 16));
    }
  }
}

TCommandBarButton::TCommandBarButton(QWidget* parent) : TCustomControl(parent) {
  // The icon size is read once, here. Metrics must therefore be set before buttons are made, and a
  // button that outlives a change needs its size set again, as the band does for its arrows.
  ImageWidth = ImageHeight = CommandBarMetrics().IconSize;
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

TCommandBarButton::~TCommandBarButton() {
  // A button and its arrow part may point at each other. The other side is cleared only while it
  // still points here, so a partner that has been paired anew is left alone.
  if (Partner != nullptr && Partner->Partner == this) Partner->Partner = nullptr;
}

// RenderButtonPixels draws 1 as filled and 2 as striped; other values look plain.
void TCommandBarButton::SetState(uint8_t state) {
  if (state == m_state) return;
  m_state = state;
  InvalidateAll();
}

void TCommandBarButton::SetItemEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  InvalidateAll();
}

TCommandBarButton* TCommandBarButton::OpenDropDownButton() { return g_openDropDown.data(); }
void TCommandBarButton::ForgetOpenDropDownButton() { g_openDropDown.clear(); }

// Stays true when the pointer is dragged off the button with the mouse held; m_mouseInside tells
// whether it is still over it.
bool TCommandBarButton::IsPressed() const { return platform::ui::CaptureHolder() == this; }

bool TCommandBarButton::IsHot() const { return m_mouseInside && platform::ui::IsApplicationActive(); }

// Decides the look only. During start-up and customizing a disabled button is drawn as enabled,
// except that the band's arrows show their real state while customizing.
bool TCommandBarButton::LooksEnabled() const {
  TCommandBarHooks& hooks = CommandBarHooks();
  return m_enabled || hooks.StartingUp() ||
         (hooks.Customizing() && Tag != kBandBackCommand && Tag != kBandForwardCommand);
}

void TCommandBarButton::enterEvent(QEnterEvent* event) {
  TCustomControl::enterEvent(event);
  // While a menu is open the flag holds still here and in leaveEvent, so the button the menu
  // belongs to stays hot.
  if (IsMenuActive()) return;
  m_mouseInside = true;
  if (TCommandBar* bar = BarOf(*this); bar != nullptr && !IsArrowPart) bar->RegisterHover(this);
  InvalidateAll();
}

void TCommandBarButton::leaveEvent(QEvent* event) {
  TCustomControl::leaveEvent(event);
  if (IsMenuActive()) return;
  m_mouseInside = false;
  if (TCommandBar* bar = BarOf(*this)) bar->ClearHover();
  InvalidateAll();
}

void TCommandBarButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  platform::ui::SetCapture(this);
  m_mouseInside = true;
  // Armed by a real press and needed on release to open the drop-down.
  m_clickArmed = true;
  InvalidateAll();
  TCommandBar* bar = BarOf(*this);
  if (bar == nullptr) return;
  bar->ClearHover();
  // While customizing the pressed item may be dragged; an arrow part drags its command.
  if (bar->ItemsDraggable()) bar->StartItemDrag(IsArrowPart && Partner != nullptr ? *Partner : *this);
}

void TCommandBarButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click is a second press that arms nothing.
  if (event->button() != Qt::LeftButton) return;
  // Qt sends a double click in place of the second press. Taking the capture lets the second
  // release run OnClick again, so quick clicks on an arrow all count, while the drop-down is not
  // opened a second time.
  platform::ui::SetCapture(this);
  InvalidateAll();
}

void TCommandBarButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Must be read before the capture is released, because being pressed means holding it.
  const bool wasPressed = IsPressed();
  const bool over = rect().contains(event->position().toPoint());
  if (wasPressed) platform::ui::ReleaseCapture();
  InvalidateAll();
  const bool customizing = CommandBarHooks().Customizing();
  if (customizing && wasPressed && over) {
    if (TCommandBar* bar = BarOf(*this)) bar->SelectForCustomizing();
  }
  // While customizing, the click handler runs for disabled buttons too.
  if (wasPressed && over && (m_enabled || customizing) && OnClick) OnClick(*this);
  if (m_clickArmed && (DropDownMenu != nullptr || DropDownWindow) && over) {
    if (customizing) {
      CommandBarHooks().Execute(Tag);
    } else {
      OpenDropDownMenu();
    }
  } else if (TCommandBar* bar = BarOf(*this); bar != nullptr && over && platform::ui::IsApplicationActive()) {
    // The press ended the hint timing; with the pointer still on the button it starts again.
    bar->RegisterHover(this);
  }
  m_clickArmed = false;
}

void TCommandBarButton::OpenDropDownMenu() {
  if (DropDownMenu == nullptr && !DropDownWindow) return;
  if (QWidget* form = window(); form != nullptr && form->focusWidget() != nullptr) form->focusWidget()->clearFocus();
  // Lets the events caused by the focus change run before the menu is filled.
  QCoreApplication::processEvents();
  // The button stays hot while its menu is open.
  m_mouseInside = true;
  InvalidateAll();
  g_openDropDown = this;
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  const QPointer<TCommandBarButton> self(this);
  // The hook may show something of its own and return true; the menu is then not popped up.
  const bool shownInstead = CommandBarHooks().FillDropDownMenu(Tag, {origin.x(), origin.y(), width(), height()});
  if (DropDownWindow) {
    // The window has closed: the button is released; it may be gone with a rebuilt bar.
    if (self == nullptr) return;
    if (g_openDropDown == this) g_openDropDown = nullptr;
    m_mouseInside = false;
    InvalidateAll();
    return;
  }
  if (shownInstead) return;
  // popup returns at once, so nothing is reset here: the button remains hot and remembered while
  // the menu is open.
  DropDownMenu->popup(mapToGlobal(QPoint(0, height())));
}

bool TCommandBarButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    TCommandBar* bar = BarOf(*this);
    // An arrow without a drop-down has no extended hint: its tooltip tells why.
    const bool saysWhy = IsArrowPart && DropDownMenu == nullptr;
    if (bar != nullptr && !saysWhy && (bar->IsShowingExtHint() || bar->TooltipMode() == TTooltipMode::Advanced)) {
      QToolTip::hideText();
      event->ignore();
      // Reporting the event as handled keeps the plain tooltip from appearing beside the extended
      // hint.
      return true;
    }
  }
  // With the mouse held, the flag follows the pointer through move events, so the pressed look
  // goes when the pointer slides off and returns with it.
  if (event->type() == QEvent::MouseMove && IsPressed()) {
    const bool inside = rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (inside != m_mouseInside) {
      m_mouseInside = inside;
      InvalidateAll();
    }
  }
  return TCustomControl::event(event);
}

void TCommandBarButton::CancelMode() {
  // Without this, a later release over the button could still open the drop-down.
  m_clickArmed = false;
  InvalidateAll();
}

// The small form shrinks the image to 5/6, 24 to 20 pixels, and centres it. It draws through the
// service bitmap's DC and not into the bitmap passed in, so it may only be asked for when both are
// the same, as in PaintWindow.
void TCommandBarButton::DrawImage(platform::TBitmap& bitmap, const platform::TRect& rect, bool small) {
  const int w = std::min(ImageWidth, rect.Width());
  const int h = std::min(ImageHeight, rect.Height());
  if (!small) {
    const int left = rect.left + (rect.Width() - w) / 2;
    const int top = rect.top + (rect.Height() - h) / 2;
    CopyImageCell(ImageIndex, w, h, bitmap, left, top);
    return;
  }
  platform::TBitmap work;
  if (!work.SetSize(w, h, platform::TPixelFormat::Bits32)) return;
  work.Fill(0xFFFFFF);
  CopyImageCell(ImageIndex, w, h, work, 0, 0);
  const int sw = w * 5 / 6;
  const int sh = h * 5 / 6;
  const int left = rect.left + (rect.Width() - sw) / 2;
  const int top = rect.top + (rect.Height() - sh) / 2;
  ServiceBitmap().DC().DrawBitmap({left, top, left + sw, top + sh}, work, {0, 0, w, h}, platform::TStretchMode::Smooth);
}

TCommandBarButton::TDecoration TCommandBarButton::CurrentDecoration(bool enabledLook) const {
  TCommandBarHooks& hooks = CommandBarHooks();
  TDecoration decoration;
  if (IsArrowPart || hooks.Customizing()) return decoration;
  decoration.brushMark = hooks.FormatBrushMode() && hooks.IsFormatBrushCommand(Tag);
  decoration.colorBar = enabledLook && (Tag == kHighlightCommand || Tag == kFontColorCommand);
  if (decoration.colorBar) decoration.barColor = hooks.ButtonColor(Tag);
  return decoration;
}

void TCommandBarButton::UpdateDecoration() {
  // Compares with what was last painted, so it can be called often and repaints only after a real
  // change.
  if (CurrentDecoration(LooksEnabled()) != m_decoration) InvalidateAll();
}

void TCommandBarButton::DrawColorBar(uint32_t color, int shrink) const {
  TServiceBitmap& service = ServiceBitmap();
  const int n = CommandBarMetrics().IconSize - shrink;
  const int ox = (width() - n) / 2;
  const int oy = (height() - n) / 2;
  // Scales a 24-unit grid to the icon. On a 30 x 30 button with 24-pixel icons the bar runs from 5
  // to 26 across and from 21 to 26 down, right and bottom excluded.
  const platform::TRect bar{ox + 2 * n / 24, oy + 18 * n / 24, ox + MulDiv(22, n, 24) + 1, oy + MulDiv(22, n, 24) + 1};
  if (color == kButtonColorUnset) {
    const int period = 4 * FrameWidth;
    for (int y = bar.top; y < bar.bottom; ++y)
      for (int x = bar.left; x < bar.right; ++x) service.SetPixel(x, y, (x + y) % period < 2 * FrameWidth ? kColorBarHatch : 0xFFFFFF);
  } else {
    if (color == kButtonColorAutomatic) {
      const int entry = Tag == kHighlightCommand ? crPageBackground : crAutoText;
      color = ColorManager().ActivePalette().PaintColor(entry);
    }
    // The top byte is masked off, leaving the plain colour.
    service.FillRect(bar, color & 0xFFFFFF);
  }
  service.DrawThickFrame({bar.left - FrameWidth, bar.top - FrameWidth, bar.right + FrameWidth, bar.bottom + FrameWidth},
                         kColorBarFrame);
}

void TCommandBarButton::PaintWindow(platform::TCanvas& /*canvas*/, const platform::TRegion& /*updateRegion*/) {
  TServiceBitmap& service = ServiceBitmap();
  platform::TBitmap& bitmap = service.Dib();
  const platform::TRect rect{0, 0, width(), height()};
  const bool enabledLook = LooksEnabled();
  const bool hot = IsHot();
  const bool pressed = IsPressed();
  const bool small = !OnPaintImage && !IsArrowPart && pressed && hot;
  service.FillRect(rect, 0xFFFFFF);
  if (OnPaintImage) {
    OnPaintImage(*this, bitmap, rect);
  } else {
    DrawImage(bitmap, rect, small);
  }
  const TInterfaceColors& colors = InterfaceColors();
  TButtonPixelLook look;
  TCommandBar* bar = BarOf(*this);
  // Without a bar the brightness is 4, the value at which an enabled button's colours are not
  // lifted.
  look.brightness = bar != nullptr ? bar->IconBrightness() : 4;
  look.enabledLook = enabledLook;
  look.state = m_state;
  look.framed = Framed;
  look.hot = hot;
  look.pressed = pressed;
  look.dark = colors.dark;
  look.tintWeight = colors.tintWeight;
  look.tintColor = colors.mainColor;
  look.frameWidth = FrameWidth;
  RenderButtonPixels(bitmap, rect, look);
  // Kept for UpdateDecoration. The colour bar is drawn after the pixel pass, so it shows its true
  // colour without tint or hover effects.
  m_decoration = CurrentDecoration(enabledLook);
  if (m_decoration.colorBar) DrawColorBar(m_decoration.barColor, small ? ImageWidth - ImageWidth * 5 / 6 : 0);
  if (m_decoration.brushMark) {
    service.DrawThickFrame(rect, kBrushMark);
    service.DrawThickFrame({rect.left + FrameWidth, rect.top + FrameWidth, rect.right - FrameWidth, rect.bottom - FrameWidth},
                           kBrushMark);
  }
  if (!Framed) return;
  // Pressing either half of a split button gives both the pressed frame.
  const bool partnerPressed = Partner != nullptr && platform::ui::CaptureHolder() == Partner;
  uint32_t frame = AlwaysFramed ? kAlwaysFramedIdle : colors.barBackground;
  if (pressed || partnerPressed) {
    frame = kPressedFrame;
  } else if (enabledLook && hot) {
    // While another control holds the mouse, the button under the pointer keeps its idle frame.
    if (!platform::ui::IsCaptureHeld()) frame = kHotFrame;
  } else if (m_decoration.brushMark) {
    // Leaves the red mark visible; the idle frame would paint over its outer line.
    return;
  }
  service.DrawThickFrame(rect, frame);
  if (pressed && hot) {
    service.DrawThickFrame({rect.left + FrameWidth, rect.top + FrameWidth, rect.right - FrameWidth, rect.bottom - FrameWidth},
                           kPressedInnerFrame);
  }
}
