/*
 * Draws and runs the program's own scroll bars, and builds a list box and a tree view on them. A
 * bar keeps its range in public fields; Recalculate turns range, page and position into pixel
 * spans, which painting, hit testing and dragging read, so it must run after those fields change.
 * The list box refreshes its bar when it paints. The tree writes its rows as marked-up text into a
 * THyperBox and sizes itself, the box and both bars in UpdateLayout, where clicks and scrolling
 * end up too. Both suppress their reaction to OnChange while they position a bar themselves.
 */
#include "controls/ThemeableCtrls.h"

#include <QEvent>
#include <QHideEvent>
#include <QPaintEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/ColorManager.h"
#include "base/Colors.h"
#include "base/ScreenMeasures.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ControlCursors.h"
#include "controls/InterfaceColors.h"
#include "platform/ui/Capture.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/SystemColors.h"
#include "platform/ui/WindowTimers.h"

using platform::TPoint;
using platform::TRect;

TScrollBarEx::TScrollBarEx(QWidget* owner, bool vertical) : TCustomControl(owner), m_vertical(vertical) {
  setMouseTracking(true);
}

// The timer's callback holds this bar, so the timer has to stop before the bar is gone.
TScrollBarEx::~TScrollBarEx() { StopRepeat(); }

int32_t TScrollBarEx::Thickness() const {
  return m_vertical ? platform::ui::VerticalScrollBarWidth() : platform::ui::HorizontalScrollBarHeight();
}

void TScrollBarEx::SetPosition(int32_t value) {
  // With Min 0, Max 100 and PageSize 20 the highest position is 81. Min is applied last, so it
  // wins if the two limits conflict.
  value = std::max(Min, std::min(value, Max - PageSize + 1));
  if (value == m_position) return;
  m_position = value;
  // The thumb moves before OnChange runs, so a handler that asks for part rectangles gets the new
  // ones.
  Recalculate(m_length);
  InvalidateAll();
  if (OnChange) OnChange(*this);
}

// First makes the fields consistent, then decides which parts fit, then hands out pixels from the
// far end backwards; what is left between the arrows becomes the track. A length of zero or less
// means the control's own size, so a caller that sets the geometry only later has to pass the
// length.
void TScrollBarEx::Recalculate(int32_t length) {
  Max = std::max(Max, Min);
  PageSize = std::min(PageSize, Max - Min);
  m_position = std::clamp(m_position, Min, Max);
  // The four lowest parts are enabled together: a single one of their bits switches on the others.
  if (enabledParts & 0x0F) enabledParts |= 0x0F;
  if (length <= 0) length = m_vertical ? height() : width();
  m_length = length;

  const int32_t l = Thickness();
  auto enabled = [this](int part) { return (enabledParts >> part) & 1; };
  int32_t room = length;
  m_visible = 0;
  if (enabled(StartArrow)) {
    m_visible |= (1 << StartArrow) | (1 << EndArrow);
    room -= 2 * l;
  }
  if (enabled(Extra1) && enabled(Extra2) && enabled(Extra3)) {
    // With 20-pixel buttons and a length of 90 the arrows leave 50, so two of the three buttons
    // fit and 10 pixels remain for the track.
    if (room >= 3 * l) {
      m_visible |= (1 << Extra1) | (1 << Extra2) | (1 << Extra3);
      room -= 3 * l;
    } else if (room >= 2 * l) {
      // Too short for three: the previous and next buttons stay, the middle one goes.
      m_visible |= (1 << Extra1) | (1 << Extra3);
      room -= 2 * l;
    }
    if (enabled(Blank) && room - l >= 0) {
      m_visible |= 1 << Blank;
      room -= l;
    }
  } else {
    // Unless all three extra buttons are enabled, room is granted from Blank downwards, and the
    // first enabled part that does not fit ends the search.
    for (int part = Blank; part >= Extra1; --part) {
      if (!enabled(part)) continue;
      if (room - l < 0) break;
      m_visible |= 1 << part;
      room -= l;
    }
  }

  int32_t end = length;
  // The list follows the bar from its far end, so each visible part takes the pixels just before
  // the one placed last.
  for (int part : {Blank, Extra3, Extra2, Extra1, EndArrow}) {
    if (!IsPartVisible(part)) continue;
    m_partEnd[part] = end;
    m_partStart[part] = end - l;
    end -= l;
  }
  const int32_t trackStart = IsPartVisible(StartArrow) ? l : 0;
  m_partStart[StartArrow] = 0;
  m_partEnd[StartArrow] = l;
  m_freeLength = 0;
  // With no pixel between the arrows, track and thumb stay out of m_visible, and the zero
  // m_freeLength rules out dragging.
  if (trackStart >= end) return;

  m_visible |= (1 << Track) | (1 << Thumb);
  m_partStart[Track] = trackStart;
  m_partEnd[Track] = end;
  const int32_t track = end - trackStart;
  const int32_t range = Max - Min;
  // An empty range is all page: the thumb fills the track.
  const int32_t thumb = range > 0 ? std::min(track, std::max(l, MulDiv(track, PageSize, range))) : track;
  m_freeLength = track - thumb;
  // Where the page covers the range nothing is left to move: the thumb stays at the start.
  const int32_t movable = range - PageSize;
  // Example: a track from 20 to 220, range 100 and page 20 give a thumb of 40 and a free length of
  // 160. Position 40 of the 80 movable steps gives offset 80, so the thumb spans 100 to 140.
  const int32_t offset = m_freeLength > 0 && movable > 0 ? MulDiv(m_freeLength, m_position - Min, movable) : 0;
  // SetPosition allows one step more than movable. In the same example position 81 gives offset
  // 162 and an end at 222, which is cut back to 220 so the thumb stays on its track.
  m_partEnd[Thumb] = std::min(end, trackStart + offset + thumb);
  m_partStart[Thumb] = std::max(trackStart, m_partEnd[Thumb] - thumb);
}

// The span of a hidden part may be left over from an earlier layout, so callers test IsPartVisible
// first.
TRect TScrollBarEx::PartRect(int part) const {
  const int32_t l = Thickness();
  if (m_vertical) return {0, m_partStart[part], l, m_partEnd[part]};
  return {m_partStart[part], 0, m_partEnd[part], l};
}

uint8_t TScrollBarEx::PartAt(TPoint point) const {
  // The thumb lies on the track and both contain its points. The search goes from the highest part
  // down, so the thumb has to be numbered above the track to be found.
  for (int part = Blank; part >= StartArrow; --part)
    if (IsPartVisible(part) && PartRect(part).Contains(point)) return static_cast<uint8_t>(part);
  return kNoPart;
}

// Call this before changing Min, Max or PageSize directly and UpdateIfRangeChanged afterwards,
// which lays the bar out again only if one of the three differs.
void TScrollBarEx::SaveRange() { m_savedRange = {Min, Max, PageSize}; }

void TScrollBarEx::UpdateIfRangeChanged() {
  if (m_savedRange == TRange{Min, Max, PageSize}) return;
  Recalculate(m_length);
  InvalidateAll();
}

void TScrollBarEx::Step() {
  // The part under the last mouse point decides, not the one first pressed. Paging on the track
  // therefore ends by itself once the thumb arrives under the pointer, and nothing happens while
  // the pointer is off the bar.
  switch (PartAt(m_mouse)) {
    case StartArrow:
      SetPosition(m_position - SmallChange);
      break;
    case Track:
      SetPosition(Along(m_mouse) < m_partStart[Thumb] ? m_position - LargeChange : m_position + LargeChange);
      break;
    case EndArrow:
      SetPosition(m_position + SmallChange);
      break;
    default:
      break;
  }
}

int32_t WheelStep(int32_t smallChange, int32_t largeChange, int32_t wheelLines, bool shift) {
  // A step is never longer than a page: SmallChange 10 and 3 lines give 30, but with LargeChange
  // 25 the result is 25. Shift or a line count of -1 asks for a whole page.
  if (shift || wheelLines == -1 || smallChange * wheelLines >= largeChange) return largeChange;
  return smallChange * wheelLines;
}

bool TScrollBarEx::Wheel(int32_t delta, uint8_t modifiers, bool buttonHeld, int32_t wheelLines) {
  if ((modifiers & platform::ui::kCtrlBit) || buttonHeld || delta == 0) return false;
  const int32_t step = WheelStep(SmallChange, LargeChange, wheelLines, modifiers & platform::ui::kShiftBit);
  // One notch is 120 units and a part of one counts as a full one: 30 gives 1 notch, 120 gives 1,
  // 240 gives 2. A negative delta moves towards Max.
  const int32_t notches = (std::abs(delta) + 119) / 120;
  const int32_t before = m_position;
  for (int32_t i = 0; i < notches; ++i)
    SetPosition(std::min(m_position + (delta < 0 ? step : -step), Max - PageSize + 1));
  return m_position != before;
}

void TScrollBarEx::StartRepeat() {
  // The counter doubles as the running flag: 0 means no timer is set, and StopRepeat relies on
  // that.
  m_repeatTicks = 1;
  platform::ui::SetTimer(this, kRepeatTimer, kRepeatIntervalMs, [this](int) { RepeatTick(); });
}

void TScrollBarEx::StopRepeat() {
  if (m_repeatTicks == 0) return;
  platform::ui::KillTimer(this, kRepeatTimer);
  m_repeatTicks = 0;
}

void TScrollBarEx::RepeatTick() {
  // The count starts at 1, so the first kRepeatDelayTicks - 1 ticks only wait and every later one
  // steps.
  if (++m_repeatTicks > kRepeatDelayTicks) Step();
}

void TScrollBarEx::SetHot(uint8_t part) {
  if (part == m_hot) return;
  m_hot = part;
  InvalidateAll();
}

void TScrollBarEx::MousePress(TPoint point) {
  m_mouse = point;
  const uint8_t part = PartAt(point);
  if (part == kNoPart || part == Blank) return;
  m_hot = kNoPart;
  m_pressed = part;
  m_pressAlong = Along(point);
  // The distance from the part's start to the pointer; MouseMove subtracts it so the thumb does
  // not jump to the pointer when a drag begins.
  m_pressOffset = m_pressAlong - m_partStart[part];
  platform::ui::SetCapture(this);
  InvalidateAll();
  if (part == Thumb && OnTrack) OnTrack(*this);
  if (part == StartArrow || part == Track || part == EndArrow) {
    // The first step comes at once, and the timer adds more only after its delay.
    Step();
    StartRepeat();
  }
}

void TScrollBarEx::MouseMove(TPoint point) {
  m_mouse = point;
  const uint8_t part = PartAt(point);
  // While a part is held, no other part lights up under the pointer.
  if (m_pressed == kNoPart || part == m_pressed) SetHot(part);
  if (m_pressed != Thumb || Along(point) == m_pressAlong) return;
  // A thumb that fills its track has nowhere to go.
  if (m_freeLength <= 0) return;
  // The inverse of the offset in Recalculate. With the track starting at 20, a free length of 160,
  // 80 movable steps and the thumb held 10 pixels from its start, a pointer at 110 gives 80 pixels
  // and thus position Min + 40.
  const int32_t value =
      Min + MulDiv(Along(point) - m_partStart[Track] - m_pressOffset, Max - Min - PageSize, m_freeLength);
  if (value == m_position) return;
  // The position is set first, so OnTrack handlers read the new one; OnChange has already run by
  // then.
  SetPosition(value);
  if (OnTrack) OnTrack(*this);
}

void TScrollBarEx::MouseRelease(TPoint point) {
  m_mouse = point;
  if (platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
  StopRepeat();
  if (m_pressed != kNoPart) {
    // The pressed part is cleared before the click handler runs, so the handler finds the bar
    // idle. A click counts only if the button is let go over the same extra button.
    const uint8_t part = std::exchange(m_pressed, kNoPart);
    if (PartAt(point) == part && part >= Extra1 && part <= Extra3 && OnButtonClick) OnButtonClick(*this, part);
    InvalidateAll();
  }
  if (OnRelease) OnRelease(*this);
}

void TScrollBarEx::CancelMode() {
  StopRepeat();
  if (m_pressed != kNoPart && platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
  if (m_pressed != kNoPart) InvalidateAll();
  m_pressed = kNoPart;
  if (OnRelease) OnRelease(*this);
}

void TScrollBarEx::CaptureChanged(QWidget* newHolder) {
  // A plain release passes no new holder and is skipped, because MouseRelease and CancelMode call
  // OnRelease themselves.
  if (newHolder && newHolder != this && OnRelease) OnRelease(*this);
}

namespace {

TPoint PointOf(const QMouseEvent* event) { return {event->position().toPoint().x(), event->position().toPoint().y()}; }

// The arrow glyph: a filled triangle pointing that way, centred at (cx, cy).
enum class TArrow { Left, Right, Up, Down };
// The size is half the triangle's base. For an up arrow of size 4 the base runs from cx - 4 to cx
// + 4 at cy + 2, and the tip is at cy - 3.
void DrawArrow(platform::TCanvas& canvas, int32_t cx, int32_t cy, int32_t size, TArrow arrow, uint32_t color) {
  std::vector<TPoint> points;
  switch (arrow) {
    case TArrow::Up:
      points = {{cx - size, cy + size / 2}, {cx + size, cy + size / 2}, {cx, cy - size / 2 - 1}};
      break;
    case TArrow::Down:
      points = {{cx - size, cy - size / 2}, {cx + size, cy - size / 2}, {cx, cy + size / 2 + 1}};
      break;
    case TArrow::Left:
      points = {{cx + size / 2, cy - size}, {cx + size / 2, cy + size}, {cx - size / 2 - 1, cy}};
      break;
    case TArrow::Right:
      points = {{cx - size / 2, cy - size}, {cx - size / 2, cy + size}, {cx + size / 2 + 1, cy}};
      break;
  }
  canvas.SetPen({color, 1, platform::TPenStyle::Solid});
  canvas.SetBrush({color, platform::TBrushStyle::Solid});
  canvas.Polygon(points, platform::TFillRule::Winding);
}

TRect Moved(TRect r, int32_t dx, int32_t dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

void TScrollBarEx::PaintTo(platform::TCanvas& canvas, int32_t dx, int32_t dy) {
  if (width() <= 0) return;
  const TInterfaceColors& colors = InterfaceColors();
  const uint32_t frameColor = LightenColor(colors.grayText, 5);
  for (int part = StartArrow; part <= Blank; ++part) {
    if (!IsPartVisible(part)) continue;
    const TRect rect = Moved(PartRect(part), dx, dy);
    const bool pressed = part == m_pressed;
    const uint32_t fill = part == Track || part == Blank ? colors.barTint : pressed ? colors.grayText : colors.barBackground;
    if (part == Track) {
      // Before and after the thumb only, so the thumb's pixels are painted once.
      const TRect thumb = Moved(PartRect(Thumb), dx, dy);
      // With a track from 20 to 220 and the thumb at 100 to 140, the two pieces are 20 to 100 and
      // 140 to 220. A thumb at either end leaves one piece empty.
      TRect before = rect, after = rect;
      if (m_vertical) {
        before.bottom = thumb.top;
        after.top = thumb.bottom;
      } else {
        before.right = thumb.left;
        after.left = thumb.right;
      }
      if (!before.IsEmpty()) canvas.FillRect(before, fill);
      if (!after.IsEmpty()) canvas.FillRect(after, fill);
      continue;
    }
    if (part == Blank) {
      canvas.FillRect(rect, fill);
      continue;
    }
    canvas.FrameRect(rect, pressed || part == m_hot ? colors.highlight : frameColor);
    const TRect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (!inner.IsEmpty()) canvas.FillRect(inner, fill);
    if (part == Thumb) continue;

    const uint32_t glyph = pressed ? colors.window : colors.text;
    const int32_t cx = (rect.left + rect.right) / 2;
    const int32_t cy = (rect.top + rect.bottom) / 2;
    // A quarter of the shorter side, so a 20-pixel button gets size 5; the minimum of 2 keeps the
    // glyph visible on tiny bars.
    const int32_t size = std::max(2, std::min(rect.Width(), rect.Height()) / 4);
    const int32_t shift = rect.Height() / 6;
    switch (part) {
      case StartArrow:
        DrawArrow(canvas, cx, cy, size, m_vertical ? TArrow::Up : TArrow::Left, glyph);
        break;
      case EndArrow:
        DrawArrow(canvas, cx, cy, size, m_vertical ? TArrow::Down : TArrow::Right, glyph);
        break;
      case Extra1:
      case Extra3: {
        const TArrow arrow = part == Extra1 ? TArrow::Up : TArrow::Down;
        DrawArrow(canvas, cx, cy - shift, size, arrow, glyph);
        DrawArrow(canvas, cx, cy + shift, size, arrow, glyph);
        break;
      }
      case Extra2:
        canvas.SetPen({glyph, 1, platform::TPenStyle::Solid});
        canvas.SetBrush({glyph, platform::TBrushStyle::Solid});
        canvas.Ellipse({cx - size / 2 - 1, cy - size / 2 - 1, cx + size / 2 + 2, cy + size / 2 + 2});
        break;
      default:
        break;
    }
  }
}

void TScrollBarEx::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) {
  canvas.FillRect({0, 0, width(), height()}, InterfaceColors().barBackground);
  PaintTo(canvas, 0, 0);
}

void TScrollBarEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MousePress(PointOf(event));
  // Other buttons are accepted too, since Qt would otherwise pass the event on to the parent
  // widget.
  event->accept();
}

void TScrollBarEx::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(PointOf(event));
  event->accept();
}

void TScrollBarEx::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MouseRelease(PointOf(event));
  event->accept();
}

void TScrollBarEx::leaveEvent(QEvent* event) {
  SetHot(kNoPart);
  QWidget::leaveEvent(event);
}

namespace {

// Hands the wheel turns over a control to its bar.
class TWheelForwarder : public QObject {
 public:
  // The control owns the filter and deletes it with itself. The bar may go earlier; the guarded
  // pointer then turns null and the wheel goes to the control again.
  TWheelForwarder(QWidget* control, TScrollBarEx* bar) : QObject(control), m_bar(bar) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !m_bar) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint angle = wheel->angleDelta();
    uint8_t modifiers = 0;
    if (wheel->modifiers() & Qt::ShiftModifier) modifiers |= platform::ui::kShiftBit;
    if (wheel->modifiers() & Qt::ControlModifier) modifiers |= platform::ui::kCtrlBit;
    if (wheel->modifiers() & Qt::AltModifier) modifiers |= platform::ui::kAltBit;
    m_bar->Wheel(angle.y() != 0 ? angle.y() : angle.x(), modifiers, wheel->buttons() != Qt::NoButton,
                 platform::ui::WheelScrollLines());
    // The event is consumed even if the bar could not move, so the control does not scroll by its
    // own rule as well.
    return true;
  }

 private:
  QPointer<TScrollBarEx> m_bar;
};

}  // namespace

void SetWheelTarget(QWidget* control, TScrollBarEx* bar) {
  // Old forwarders are removed only when the event loop runs again. Until then the new one goes
  // first, since Qt calls the filter installed last before the others, and it consumes the wheel.
  // A null bar just removes the old forwarder.
  for (QObject* child : control->children())
    if (auto* old = dynamic_cast<TWheelForwarder*>(child)) old->deleteLater();
  if (bar) control->installEventFilter(new TWheelForwarder(control, bar));
}

// ---- List boxes

TListBoxEx::TListBoxEx(QWidget* owner) : QListWidget(owner) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

// The bar is a child of the list's parent, not of the list, so Qt does not delete it along with
// the list.
TListBoxEx::~TListBoxEx() { delete m_bar; }

int TListBoxEx::ItemHeight() const {
  // The first row stands for all of them, so the page size is right only for rows of equal height.
  // The result is at least 1 because callers divide by it.
  const int height = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
  return std::max(1, height);
}

bool TListBoxEx::NeedsScrollBar() const { return height() / ItemHeight() < count(); }

int TListBoxEx::TopIndex() const {
  const QModelIndex top = indexAt(QPoint(0, 0));
  return top.isValid() ? top.row() : 0;
}

void TListBoxEx::UpdateScrollBar() {
  const int rows = height() / ItemHeight();
  // The bar counts one item per row, which does not hold for lists that wrap or flow sideways.
  const bool oneColumn = flow() == QListView::TopToBottom && !isWrapping();
  QWidget* parent = parentWidget();
  if (!oneColumn || count() <= rows || !parent || !isVisible()) {
    if (m_bar) m_bar->hide();
    return;
  }
  if (!m_bar) {
    m_bar = new TScrollBarEx(parent, true);
    m_bar->OnChange = [this](TScrollBarEx& bar) { ScrollBarChange(bar); };
    SetWheelTarget(this, m_bar);
    SetWheelTarget(viewport(), m_bar);
  } else if (m_bar->parentWidget() != parent) {
    m_bar->setParent(parent);
  }
  m_bar->Max = count();
  m_bar->LargeChange = rows - 1;
  m_bar->PageSize = rows;
  const int clientHeight = viewport()->height();
  const int clientWidth = viewport()->width();
  // The length is passed because the bar gets its geometry only further down.
  m_bar->Recalculate(clientHeight);
  {
    // The bar follows the list here; only the user's moves scroll the list.
    auto onChange = std::exchange(m_bar->OnChange, nullptr);
    m_bar->SetPosition(TopIndex());
    m_bar->OnChange = std::move(onChange);
  }
  const int barWidth = m_bar->Thickness();
  // Half the difference between list and viewport is taken as the frame. With a list 200 wide, a
  // viewport of 196 and a bar of 17, the bar starts at 181 and ends at 198, just inside the right
  // frame.
  m_bar->setGeometry(x() + width() - (width() - clientWidth) / 2 - barWidth, y() + (height() - clientHeight) / 2, barWidth,
                     clientHeight);
  m_bar->show();
  m_bar->raise();
  m_bar->update();
}

void TListBoxEx::ScrollBarChange(TScrollBarEx& bar) {
  // Stops when the list already shows that row at the top, and keeps an index past the last item
  // from being looked up.
  if (bar.Position() == TopIndex() || bar.Position() >= count()) return;
  scrollToItem(item(bar.Position()), QAbstractItemView::PositionAtTop);
}

void TListBoxEx::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  // Scrolling, resizing and new items all lead to a repaint, so the bar is brought up to date
  // here.
  UpdateScrollBar();
}

void TListBoxEx::hideEvent(QHideEvent* event) {
  QListWidget::hideEvent(event);
  if (m_bar) m_bar->hide();
}

TNonFlickListBox::TNonFlickListBox(QWidget* owner) : TListBoxEx(owner) { SetBackgroundColor(kSystemWindowColor); }

// Two special values stand for colours looked up at the time of the call; for others the low 24
// bits are the colour itself.
uint32_t TNonFlickListBox::ResolvedBackground() const {
  if (m_background == kSystemWindowColor) return platform::SystemColor(platform::TSystemColor::Window);
  if (m_background == kPageBackgroundColor) return ColorManager().ActivePalette().PaintColor(crPageBackground);
  return m_background & 0xFFFFFF;
}

void TNonFlickListBox::SetBackgroundColor(uint32_t color) {
  m_background = color;
  // The view paints double-buffered: the base colour shows only where no item is.
  const uint32_t c = ResolvedBackground();
  QPalette colors = viewport()->palette();
  // Red is in the lowest byte: 0x0000E0 becomes red 224, green 0, blue 0.
  colors.setColor(QPalette::Base, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  viewport()->setPalette(colors);
  setPalette(colors);
}

// ---- Tree

TTreeNodeEx& TTreeNodeEx::AddChild(int32_t id, std::u16string text) {
  auto child = std::make_unique<TTreeNodeEx>();
  child->m_parent = this;
  child->Id = id;
  child->Text = std::move(text);
  m_children.push_back(std::move(child));
  // The node lives on the heap, so the reference stays valid when more children are added.
  return *m_children.back();
}

// Searches the descendants, not the node itself, starting with the last child and trying each
// child before its own subtree. If an id occurs twice among siblings, the later one is found.
TTreeNodeEx* TTreeNodeEx::FindByData(int32_t id) {
  for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) {
    if ((*child)->Id == id) return child->get();
    if (TTreeNodeEx* found = (*child)->FindByData(id)) return found;
  }
  return nullptr;
}

void TTreeNodeEx::ExpandParents() {
  for (TTreeNodeEx* node = m_parent; node != nullptr; node = node->m_parent) node->Collapsed = false;
}

// A node is not its own ancestor, and null has none, so nothing is marked when no node is
// selected.
bool TTreeNodeEx::IsAncestorOf(const TTreeNodeEx* node) const {
  for (const TTreeNodeEx* up = node != nullptr ? node->m_parent : nullptr; up != nullptr; up = up->m_parent)
    if (up == this) return true;
  return false;
}

namespace {

constexpr int32_t kTreeHorizontalStep96 = 10;

// The text of every ancestor of the selected node.
uint32_t AncestorColor() { return InterfaceColors().dark ? 0xB0B0FF : 0x0000E0; }

// The colour goes in as decimal digits between two markers, so 0x0000E0 is written as 224.
std::u16string ColorMarkup(char16_t marker, uint32_t color) {
  const std::string digits = std::to_string(color);
  std::u16string markup(1, marker);
  markup.append(digits.begin(), digits.end());
  markup += marker;
  return markup;
}

// Rows in the order shown: depth first, the children of collapsed nodes left out.
void CollectRows(const TTreeNodeEx& node, std::vector<const TTreeNodeEx*>& rows) {
  for (const auto& child : node.Children()) {
    rows.push_back(child.get());
    if (!child->Collapsed) CollectRows(*child, rows);
  }
}

}  // namespace

TTreeViewEx::TTreeViewEx(QWidget* owner)
    : TCustomControl(owner),
      m_box(new THyperBox(this)),
      m_horizontalBar(new TScrollBarEx(this, false)),
      m_verticalBar(new TScrollBarEx(this, true)) {
  m_box->LinksActive = false;
  m_box->SunkenFrame = false;
  m_box->OnLinkClick = [this](const THyperBoxHLink& link, TPoint point, bool doubleClick) {
    LinkClick(link, point, doubleClick);
  };
  // The box has scrolled itself; a layout now would cancel the drag under way.
  m_box->OnDragScroll = [this](int32_t firstLine) {
    m_updating = true;
    m_verticalBar->SetPosition(firstLine);
    m_updating = false;
  };
  m_horizontalBar->SmallChange = ScaleToScreen(kTreeHorizontalStep96);
  m_horizontalBar->hide();
  m_verticalBar->hide();
  m_horizontalBar->OnChange = [this](TScrollBarEx& bar) { ScrollBarChange(bar); };
  m_verticalBar->OnChange = [this](TScrollBarEx& bar) { ScrollBarChange(bar); };
  SetWheelTarget(this, m_verticalBar);
  SetWheelTarget(m_box, m_verticalBar);
}

TTreeViewEx::~TTreeViewEx() = default;

// Adds the node's line and then, unless it is collapsed, its children one level deeper. The order
// has to match CollectRows, because row numbers are used as line numbers of the box.
void TTreeViewEx::AppendNodeText(const TTreeNodeEx& node, int32_t depth, const TTreeNodeEx* selected,
                                 std::u16string& text) const {
  namespace hb = hyperbox;
  const TInterfaceColors& colors = InterfaceColors();
  if (!text.empty()) text += hb::kLineEnd;
  const bool isSelected = &node == selected;
  const bool isAncestor = node.IsAncestorOf(selected);
  if (isSelected) text += ColorMarkup(hb::kLineBackground, colors.highlight) + ColorMarkup(hb::kTextColor, colors.window);
  for (int32_t level = 0; level < depth; ++level) {
    text += u' ';
    text += hb::kBlankBox;
    text += u' ';
  }
  text += u' ';
  if (!node.Children().empty()) {
    // The expand box carries the complement of the id and the text the id itself: node 5 gets -6
    // and 5. LinkClick tells them apart by the sign, so ids must not be negative.
    text += MakeHyperBoxLinkById(~node.Id, std::u16string(1, node.Collapsed ? hb::kCollapsedBox : hb::kExpandedBox));
  } else {
    text += hb::kBlankBox;
  }
  text += u' ';
  if (isAncestor) text += hb::kBold + ColorMarkup(hb::kTextColor, AncestorColor());
  text += MakeHyperBoxLinkById(node.Id, node.Text);
  // Bold and colour are put back at once so they do not run on into the next row.
  if (isAncestor) text += hb::kBold + ColorMarkup(hb::kTextColor, colors.text);
  if (isSelected)
    text += ColorMarkup(hb::kLineBackground, colors.barBackground) + ColorMarkup(hb::kTextColor, colors.text);
  if (node.Collapsed) return;
  for (const auto& child : node.Children()) AppendNodeText(*child, depth + 1, selected, text);
}

int32_t TTreeViewEx::RowCount() const {
  std::vector<const TTreeNodeEx*> rows;
  CollectRows(m_root, rows);
  return static_cast<int32_t>(rows.size());
}

// Returns -1 for an unknown id and also for a node hidden under a collapsed parent.
int32_t TTreeViewEx::RowOfNode(int32_t id) const {
  std::vector<const TTreeNodeEx*> rows;
  CollectRows(m_root, rows);
  for (size_t row = 0; row < rows.size(); ++row)
    if (rows[row]->Id == id) return static_cast<int32_t>(row);
  return -1;
}

TRect TTreeViewEx::NodeRect(int32_t id) const {
  for (const THyperBoxHLink& link : m_box->Links()) {
    if (static_cast<int32_t>(link.id) != id) continue;
    TRect rect = m_box->LinkRect(link);
    if (rect.IsEmpty()) return {};
    // The link's rectangle is relative to the box, so the box's place in the tree is added.
    return platform::BoundsRect(rect.left + m_box->x(), rect.top + m_box->y(), rect.Width(), rect.Height());
  }
  return {};
}

void TTreeViewEx::UpdateLayout() {
  // Setting the bars below fires OnChange; the flag makes ScrollBarChange ignore that, which would
  // otherwise start another layout inside this one.
  m_updating = true;
  ApplyGuiColorsToHyperBox(*m_box);
  const TTreeNodeEx* selected = SelectedId >= 0 ? m_root.FindByData(SelectedId) : nullptr;
  std::u16string text;
  for (const auto& child : m_root.Children()) AppendNodeText(*child, 0, selected, text);
  m_box->Text = std::move(text);
  // The first pass takes all rows without a page limit; the real page can be found only once the
  // widest row is known.
  m_box->LinesPerPage = THyperBox::kUnlimitedLines;
  m_box->Reflow(INT32_MAX, FirstRow);

  const int32_t lineHeight = m_box->GetLineHeight();
  const int32_t topMargin = m_box->TopMargin();
  const int32_t leftMargins = 2 * THyperBox::LeftMargin();
  const int32_t barWidth = m_verticalBar->Thickness();
  const int32_t barHeight = m_horizontalBar->Thickness();
  // Rows, not box lines: an empty tree has none.
  const int32_t rows = RowCount();
  const int32_t rowsThatFit = (MaxHeight - 2 - 2 * topMargin) / lineHeight;
  const int32_t widest = m_box->WidestLine();
  // The vertical bar narrows the rows and may be what makes the horizontal one necessary, so its
  // width is counted if the rows do not fit in height. The 2 is the tree's frame.
  const bool horizontal = width() - 2 - (rowsThatFit < rows ? barWidth : 0) < leftMargins + widest;
  // The horizontal bar in turn costs height. With MaxHeight 200, top margin 2, lines of 16 and a
  // 17-pixel bar, 12 rows fit without it and 11 with it, so a tree of 12 rows then needs the
  // vertical bar too.
  const int32_t perPage =
      std::max(0, std::min(rows, (MaxHeight - 2 - 2 * topMargin - (horizontal ? barHeight : 0)) / lineHeight));
  m_box->LinesPerPage = perPage;
  // The first row belongs to the caller and may be null. It is written back within limits, so
  // collapsing nodes cannot leave it past the last page.
  if (FirstRow != nullptr) {
    *FirstRow = std::clamp(*FirstRow, 0, std::max(0, rows - perPage));
    m_box->SetFirstLine(*FirstRow);
  }
  const bool vertical = perPage < rows;

  const int32_t boxWidth = width() - 2 - (vertical ? barWidth : 0);
  const int32_t boxHeight = lineHeight * perPage + topMargin;
  m_box->setGeometry(1, 1, std::max(0, boxWidth), boxHeight);
  int32_t offset = HorizontalPosition != nullptr ? *HorizontalPosition : m_box->HorizontalOffset;
  // Offsets are negative when scrolled right. If the content is 300 wide and the box 200, an
  // offset of -150 becomes -100; if everything fits, it becomes 0.
  offset = -std::min(-offset, std::max(0, leftMargins + widest - boxWidth));
  m_box->HorizontalOffset = offset;
  const int32_t treeHeight = boxHeight + topMargin + 2 + (horizontal ? barHeight : 0);
  // The tree sets its own height to the rows it shows, up to about MaxHeight; the width stays as
  // the owner set it.
  resize(width(), treeHeight);

  if (horizontal) {
    m_horizontalBar->setGeometry(1, treeHeight - barHeight - 1, width() - 2 - (vertical ? barWidth : 0), barHeight);
    m_horizontalBar->Max = widest + leftMargins;
    m_horizontalBar->PageSize = boxWidth;
    m_horizontalBar->LargeChange = boxWidth * 9 / 10;
    // Range and page have to be in place before this, and the position comes after it, because
    // SetPosition limits the value by both.
    m_horizontalBar->Recalculate();
    m_horizontalBar->SetPosition(-offset);
    m_horizontalBar->InvalidateAll();
    m_horizontalBar->show();
  } else {
    m_horizontalBar->hide();
  }
  if (vertical) {
    m_verticalBar->setGeometry(width() - barWidth - 1, 1, barWidth, treeHeight - 2 - (horizontal ? barHeight : 0));
    m_verticalBar->Max = rows;
    m_verticalBar->PageSize = perPage;
    m_verticalBar->LargeChange = perPage - 1;
    m_verticalBar->Recalculate();
    if (FirstRow != nullptr) m_verticalBar->SetPosition(*FirstRow);
    m_verticalBar->InvalidateAll();
    m_verticalBar->show();
  } else {
    m_verticalBar->hide();
  }
  m_updating = false;
  m_box->InvalidateAll();
}

// Scrolls no further than needed: with rows 10 to 20 in view, row 25 makes 15 the first row and
// row 7 makes it 7. The node's parents must be expanded beforehand, or it has no row and nothing
// happens.
void TTreeViewEx::MakeNodeVisible(int32_t id) {
  if (FirstRow == nullptr || m_box->LinesPerPage < 1) return;
  const int32_t row = RowOfNode(id);
  if (row < 0) return;
  if (row < *FirstRow) {
    *FirstRow = row;
  } else if (row >= *FirstRow + m_box->LinesPerPage) {
    *FirstRow = row - m_box->LinesPerPage + 1;
  }
  UpdateLayout();
}

void TTreeViewEx::ScrollBarChange(TScrollBarEx& sender) {
  if (m_updating) return;
  if (&sender == m_horizontalBar) {
    // The bar counts up from 0 while the box's offset counts down, hence the sign. Without a
    // HorizontalPosition the next layout takes the offset from the box.
    m_box->HorizontalOffset = -sender.Position();
    if (HorizontalPosition != nullptr) *HorizontalPosition = m_box->HorizontalOffset;
  } else {
    if (FirstRow == nullptr) return;
    *FirstRow = sender.Position();
  }
  UpdateLayout();
  InvalidateAll();
}

void TTreeViewEx::LinkClick(const THyperBoxHLink& link, TPoint point, bool doubleClick) {
  const auto id = static_cast<int32_t>(link.id);
  if (id < 0) {
    // Undoes the complement of the expand box's link: -6 leads back to node 5.
    if (TTreeNodeEx* node = m_root.FindByData(~id)) {
      node->Collapsed = !node->Collapsed;
      // If collapsing hid the selected node, the selection moves to the collapsed one. OnSelect is
      // not called for this, only OnToggle.
      if (SelectedId != -1 && RowOfNode(SelectedId) == -1) SelectedId = node->Id;
    }
    if (OnToggle) OnToggle(*this);
  } else {
    // OnSelect reports a change only, while a double click on the node already selected still
    // reaches OnDblClick.
    if (SelectedId != id) {
      SelectedId = id;
      if (OnSelect) OnSelect(*this, point);
    }
    if (doubleClick && OnDblClick) OnDblClick(*this);
  }
  // The layout comes after the handlers, so changes they make to the nodes or the selection show
  // at once.
  UpdateLayout();
  InvalidateAll();
}

namespace {

// No link gives -1, and so does an expand box, whose id is negative: -6 is raised to -1. Dragging
// thus deals only with node texts.
int32_t NodeOfLink(const THyperBoxHLink* link) { return link != nullptr ? std::max(static_cast<int32_t>(link->id), -1) : -1; }

}  // namespace

int32_t TTreeViewEx::DraggedNode() const { return NodeOfLink(m_box->PressedLink()); }
int32_t TTreeViewEx::NodeUnderPointer() const { return NodeOfLink(m_box->HotLink()); }

// Both callbacks must be set, as they are called without a test. The drop check runs during the
// drag to choose the cursor and again at the end, so a refused target never reaches the drop
// callback.
void TTreeViewEx::EnableNodeDragging(TNodeDropCheck canDrop, TNodeDrop drop) {
  m_canDrop = std::move(canDrop);
  m_drop = std::move(drop);
  m_box->LinksCanBeDragged = true;
  m_box->OnLinkDrag = [this](THyperBox&, int& cursor) {
    const int32_t dragged = DraggedNode();
    const int32_t target = NodeUnderPointer();
    cursor = dragged >= 0 && target >= 0 && m_canDrop(dragged, target) ? kControlCursorDrag : kControlCursorNoDrop;
  };
  m_box->OnLinkDragEnd = [this](THyperBox&) {
    const int32_t dragged = DraggedNode();
    const int32_t target = NodeUnderPointer();
    if (dragged >= 0 && target >= 0 && m_canDrop(dragged, target)) m_drop(dragged, target);
  };
}

void TTreeViewEx::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) {
  const TInterfaceColors& colors = InterfaceColors();
  const TRect client{0, 0, width(), height()};
  canvas.FillRect(client, colors.barBackground);
  // The box and the bars are placed one pixel in from the edge, which leaves this frame uncovered.
  canvas.FrameRect(client, colors.dark ? 0xC0C0C0 : 0x808080);
}
