/*
 * Turns mouse input on a bar being customized into drags that size the band, its rows or a combo
 * box. A press finds the grabbed part and captures the mouse, moves during the drag only redraw
 * feedback on the screen, and the release hands the final size to the hooks. The drag's state
 * lives in m_grab: the width limits and the line's position depend on it, so it is set before the
 * first feedback is drawn and cleared before the hooks run.
 */
#include "controls/CommandBarSizing.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/InterfaceMetrics.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarHooks.h"
#include "controls/CommandBarMetrics.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Popups.h"
#include "platform/ui/SystemMetrics.h"

namespace {

constexpr int kBorderGrabAt96 = 2;

int ScreenWidth(const QWidget& widget) {
  const QScreen* screen = widget.screen() != nullptr ? widget.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().width() : 1024;
}

}  // namespace

// Rounds to the nearest integer, halves away from zero, by dividing absolute values and restoring
// the sign: 7 / 2 gives (14 + 2) / 4 = 4, and -7 / 2 gives -4. A zero denominator gives 0.
int RoundedDiv(int numerator, int denominator) {
  if (denominator == 0) return 0;
  const bool negative = (numerator < 0) != (denominator < 0);
  const int n = std::abs(numerator);
  const int d = std::abs(denominator);
  const int quotient = (2 * n + d) / (2 * d);
  return negative ? -quotient : quotient;
}

TCommandBarSizing::TCommandBarSizing(TCommandBar& bar) : m_bar(bar) {}

// The bar must still exist here, as erasing a row line maps its coordinates. Without a hint pop-up
// the pointer is null and the delete does nothing.
TCommandBarSizing::~TCommandBarSizing() {
  HideFeedback();
  delete m_hint.data();
}

int TCommandBarSizing::BorderGrab() const { return ScaleToScreen(kBorderGrabAt96); }

int TCommandBarSizing::RowPitch() const {
  const TCommandBarMetrics& m = CommandBarMetrics();
  return m.ButtonSize + m.ButtonGap;
}

platform::TRect TCommandBarSizing::ComboHandle(const TCommandBarComboBox& box) const {
  const int right = box.x() + box.width();
  return {right, box.y(), right + BorderGrab(), box.y() + box.height()};
}

// Answers the first part that matches: the row strip, then the visible combo boxes' handles, then
// the bar's edges. The box is written only for a combo grab, and may be null.
TCommandBarSizing::TGrab TCommandBarSizing::GrabAt(platform::TPoint point, TCommandBarComboBox** box) const {
  if (!m_bar.IsBeingCustomized()) return TGrab::None;
  const int grab = BorderGrab();
  const int w = m_bar.width();
  const int h = m_bar.height();
  const bool sideBand = m_bar.BandPosition() != 0;
  // The bottom strip, less a grab's width at either side.
  if (sideBand && !m_bar.IsExtension && point.y >= h - grab && point.y < h && point.x >= grab && point.x < w - grab)
    return TGrab::Rows;
  for (QWidget* item : m_bar.Items()) {
    auto* combo = dynamic_cast<TCommandBarComboBox*>(item);
    if (combo == nullptr || !combo->isVisible()) continue;
    const platform::TRect handle = ComboHandle(*combo);
    if (point.x >= handle.left && point.x < handle.right && point.y >= handle.top && point.y < handle.bottom) {
      if (box != nullptr) *box = combo;
      return TGrab::Combo;
    }
  }
  // The frame adds to the grab zone: with a FrameWidth of 1 and an edge of 2, the last three pixel
  // columns grab the right edge.
  const int edge = std::max(grab, CommandBarMetrics().CustomizeEdgeWidth);
  if (m_bar.RightEdgeSizes() && point.x >= w - FrameWidth - edge && point.x < w) return TGrab::RightEdge;
  if (m_bar.LeftEdgeSizes() && point.x >= 0 && point.x < FrameWidth + edge) return TGrab::LeftEdge;
  return TGrab::None;
}

int TCommandBarSizing::LeastWidth() const {
  if (m_grab == TGrab::Combo) return 2 * platform::ui::VerticalScrollBarWidth();
  return std::max(CommandBarHooks().BandMinWidth(m_bar.Tag), CommandBarMetrics().LeastBandWidth);
}

int TCommandBarSizing::LargestWidth() const {
  if (m_grab == TGrab::Combo) return ScreenWidth(m_bar) / 4;
  // A side band reaches a third across the main window; a top bar the screen's width.
  if (m_bar.BandPosition() != 0) {
    // An extension is measured against its owner bar's window, not its own.
    const QWidget* main = (m_bar.IsExtension && m_bar.OwnerBar != nullptr ? m_bar.OwnerBar : &m_bar)->window();
    return std::max(LeastWidth(), main->width() / 3);
  }
  return ScreenWidth(m_bar);
}

bool TCommandBarSizing::MousePress(platform::TPoint point) {
  if (m_grab != TGrab::None) return true;
  TCommandBarComboBox* box = nullptr;
  const TGrab grab = GrabAt(point, &box);
  if (grab == TGrab::None) return false;
  m_grab = grab;
  const QPoint screen = m_bar.mapToGlobal(QPoint(point.x, point.y));
  if (grab == TGrab::Rows) {
    // Zero or negative, as the press lies in the bottom strip; added to later pointer positions,
    // it keeps the line from jumping to the pointer.
    m_rowGrabOffset = m_bar.height() - BorderGrab() - point.y;
    ToggleRowLine(m_bar.mapToGlobal(QPoint(0, 0)).y() + m_bar.height() - BorderGrab());
  } else {
    m_box = box;
    m_pressScreenX = screen.x();
    m_startWidth = grab == TGrab::Combo ? box->width() : m_bar.width();
    ShowWidth(m_startWidth);
  }
  platform::ui::SetCapture(&m_bar);
  return true;
}

bool TCommandBarSizing::MouseMove(platform::TPoint point) {
  if (m_grab == TGrab::None) {
    if (!m_bar.IsBeingCustomized()) return false;
    const TGrab under = GrabAt(point, nullptr);
    if (under == TGrab::None) {
      m_bar.unsetCursor();
      return false;
    }
    platform::ui::SetControlCursor(&m_bar, under == TGrab::Rows ? platform::ui::TStandardCursor::SizeNS
                                                                 : platform::ui::TStandardCursor::SizeWE);
    return true;
  }
  if (m_grab == TGrab::Rows) {
    const int pitch = RowPitch();
    const int gap = CommandBarMetrics().ButtonGap;
    const int top = m_bar.mapToGlobal(QPoint(0, 0)).y();
    const int old = RoundedDiv(m_rowLineY - top - gap, pitch);
    const int rows = std::max(1, RoundedDiv(point.y + m_rowGrabOffset - gap, pitch));
    // Drawn only when the row count changes, since drawing the same line again would remove it.
    if (rows != old) ToggleRowLine(top + gap + rows * pitch - BorderGrab());
    return true;
  }
  const int delta = m_bar.mapToGlobal(QPoint(point.x, point.y)).x() - m_pressScreenX;
  // Dragging the left edge leftwards widens the bar: a delta of -10 adds 10 pixels.
  const int wanted = m_startWidth + (m_grab == TGrab::LeftEdge ? -delta : delta);
  // The upper limit is raised to the lower one where it is smaller, because std::clamp needs
  // ordered bounds.
  ShowWidth(std::clamp(wanted, LeastWidth(), std::max(LeastWidth(), LargestWidth())));
  return true;
}

bool TCommandBarSizing::MouseRelease(platform::TPoint /*point*/) {
  if (m_grab == TGrab::None) return false;
  // The drag's state is taken out first, so a Cancel arriving while the capture is released finds
  // no grab and returns at once.
  const TGrab grab = std::exchange(m_grab, TGrab::None);
  const QPointer<TCommandBarComboBox> box = std::exchange(m_box, nullptr);
  const int rowLineY = m_rowLineY;
  HideFeedback();
  platform::ui::ReleaseCapture();
  TCommandBarHooks& hooks = CommandBarHooks();
  if (grab == TGrab::Rows) {
    const int top = m_bar.mapToGlobal(QPoint(0, 0)).y();
    hooks.SetSideBandRows(m_bar.Tag, RoundedDiv(rowLineY - top - CommandBarMetrics().ButtonGap, RowPitch()));
  } else if (m_width != m_startWidth) {
    if (grab == TGrab::Combo) {
      // The box may have been destroyed during the drag; the QPointer is then null and nothing is
      // reported.
      if (box != nullptr) hooks.ComboResized(m_bar.Tag, box->Tag, m_width);
    } else {
      hooks.BandResized(m_bar.Tag, m_width);
    }
  }
  return true;
}

bool TCommandBarSizing::MouseDoubleClick(platform::TPoint point) {
  TCommandBarComboBox* box = nullptr;
  const TGrab grab = m_grab != TGrab::None ? TGrab::None : GrabAt(point, &box);
  TCommandBarHooks& hooks = CommandBarHooks();
  switch (grab) {
    case TGrab::None: return false;
    case TGrab::Rows: hooks.ResetSideBandRows(m_bar.Tag); break;
    case TGrab::Combo: hooks.ComboWidthReset(m_bar.Tag, box->Tag); break;
    case TGrab::LeftEdge:
    case TGrab::RightEdge: hooks.BandSizeReset(m_bar.Tag); break;
  }
  return true;
}

// Ends a drag without telling the hooks, so the size dragged to is dropped.
void TCommandBarSizing::Cancel() {
  if (m_grab == TGrab::None) return;
  m_grab = TGrab::None;
  m_box = nullptr;
  HideFeedback();
}

void TCommandBarSizing::ToggleRowLine(int screenY) {
  const QPoint origin = m_bar.mapToGlobal(QPoint(0, 0));
  // Another line takes the place of the one shown.
  m_rowLineY = screenY;
  m_rowLineShown = true;
  platform::ui::ToggleScreenLine({origin.x(), screenY}, m_bar.width(), false);
}

void TCommandBarSizing::ShowWidth(int width) {
  m_width = width;
  const QPoint origin = m_bar.mapToGlobal(QPoint(0, 0));
  platform::TPoint line{};
  int length = m_bar.height();
  if (m_grab == TGrab::Combo && m_box != nullptr) {
    const QPoint boxOrigin = m_box->mapToGlobal(QPoint(0, 0));
    line = {boxOrigin.x() + width, boxOrigin.y()};
    length = m_box->height();
  } else if (m_grab == TGrab::LeftEdge) {
    line = {origin.x() + m_bar.width() - width, origin.y()};
  } else {
    // The line marks the last pixel column of the new width: a bar at x 100 with a width of 50
    // gives 149.
    line = {origin.x() + width - 1, origin.y()};
  }
  // Kept so that HideFeedback can toggle exactly this line.
  m_edgeLine = line;
  m_edgeLength = length;
  platform::ui::ToggleScreenLine(line, length, true);

  if (m_hint == nullptr) m_hint = platform::ui::MakeLabelPopup(&m_bar, QStringLiteral("sizeHint"));
  char text[32];
  std::snprintf(text, sizeof text, "%d pixels", width);
  m_hint->findChild<QLabel*>()->setText(QString::fromUtf8(text));
  m_hint->adjustSize();
  m_hint->ShowAt({line.x + CommandBarMetrics().HintGap, line.y + length + CommandBarMetrics().HintGap});
}

void TCommandBarSizing::HideFeedback() {
  // The same line again removes it.
  if (m_edgeLine) platform::ui::ToggleScreenLine(*m_edgeLine, m_edgeLength, true);
  if (m_rowLineShown) platform::ui::ToggleScreenLine({m_bar.mapToGlobal(QPoint(0, 0)).x(), m_rowLineY}, m_bar.width(), false);
  m_edgeLine.reset();
  m_rowLineShown = false;
  if (m_hint != nullptr) m_hint->hide();
}
