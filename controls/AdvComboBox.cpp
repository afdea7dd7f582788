/*
 * Sizes a combo box's dropped list to its widest item and runs a preview window that follows the
 * item under the list's selection. The box reports opening and closing through two callbacks,
 * which the preview window takes over in its constructor. Opening computes the first preview and
 * chains an idle hook; idle passes then compare the highlighted index with the last previewed one
 * and refresh only on a difference. Closing takes the hook out if it is still on top, and hides
 * the window.
 */
#include "controls/AdvComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

#include "base/ColorManager.h"
#include "base/ShellServices.h"
#include "controls/CommandBarMetrics.h"
#include "platform/ui/SystemMetrics.h"

namespace {

constexpr int kListMarginAt96 = 6;

// Unpacks red from the lowest byte: 0x0000FF gives red 255, green 0, blue 0.
QColor ToQColor(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

platform::TRect GlobalRect(const QWidget& widget) {
  const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
  return platform::BoundsRect(origin.x(), origin.y(), widget.width(), widget.height());
}

// The hint's idle hook, chained in front of the one it replaced. It may outlive the hint inside
// a hook installed after it, so it holds the hint weakly and then only passes the call on.
struct TComboHintIdle {
  QPointer<TComboBoxHint> hint;
  platform::ui::TIdleHook previous;
  void operator()(bool& done) {
    if (hint != nullptr) hint->IdleUpdate();
    if (previous) previous(done);
  }
};

platform::TRect ScreenOf(const QWidget& widget) {
  // A widget without a screen falls back to the primary one, and with no screen at all to a 1024
  // by 768 area, so that placement still has edges to test against.
  const QScreen* screen = widget.screen() != nullptr ? widget.screen() : QGuiApplication::primaryScreen();
  const QRect r = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  return platform::BoundsRect(r.x(), r.y(), r.width(), r.height());
}

}  // namespace

TAdvComboBox::TAdvComboBox(QWidget* parent, TStyle style) : TComboBox(parent, style) {}

int TAdvComboBox::HighlightedIndex() const {
  // While the list is open the view's index runs ahead of the box's own, which changes only once
  // an item is chosen.
  if (IsDroppedDown() && view() != nullptr && view()->currentIndex().isValid()) return view()->currentIndex().row();
  return currentIndex();
}

int TAdvComboBox::ListWidth() const {
  const QFontMetrics metrics(view() != nullptr ? view()->font() : font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
  int width = widest + ScaleToScreen(kListMarginAt96);
  if (count() > maxVisibleItems()) width += platform::ui::VerticalScrollBarWidth();
  return std::max(width, this->width());
}

void TAdvComboBox::showPopup() {
  ShellServices().FireEvent(kToolbarComboListDropEvent);
  // The minimum has to be set before the base class opens the list. A dropped width set by the
  // owner takes precedence over the measured one.
  if (DroppedWidth() == 0 && view() != nullptr) view()->setMinimumWidth(ListWidth());
  TComboBox::showPopup();
  if (OnListShown) OnListShown(*this);
}

void TAdvComboBox::hidePopup() {
  // Read before the base call closes the list, so that hiding a list that is already closed does
  // not fire OnCloseUp.
  const bool wasDropped = IsDroppedDown();
  TComboBox::hidePopup();
  if (wasDropped && OnCloseUp) OnCloseUp(*this);
}

void TAdvComboBox::keyPressEvent(QKeyEvent* event) {
  // Up and Down open a closed list instead of stepping through the items.
  const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  if (arrow && !IsDroppedDown() && !(OnKeyPress && OnKeyPress(*this, event->key()))) {
    showPopup();
    event->accept();
    return;
  }
  TComboBox::keyPressEvent(event);
}

platform::TPoint PlaceComboPreview(const platform::TRect& box, int listWidth, int width, const platform::TRect& screen) {
  // With a box from 1700 to 1800, a list 150 wide, a window 200 wide and a screen from 0 to 1920,
  // the first try is 1850. That would end at 2050, and the box's middle, 1750, lies past 960, so
  // the window goes to 1700 - 200 = 1500.
  int left = box.left + listWidth;
  const bool boxInRightHalf = (box.left + box.right) / 2 > (screen.left + screen.right) / 2;
  if (left + width > screen.right && boxInRightHalf) left = box.left - width;
  // A window starting left of the box ends at the box's left edge at the latest.
  if (left < box.left) left = std::min(left, box.left - width);
  return {left, box.bottom};
}

TComboBoxHint::TComboBoxHint(TAdvComboBox& box, TPreviewer previewer, int width, int height)
    : TNonActivatingPopup(&box), m_box(&box), m_previewer(std::move(previewer)), m_width(width), m_height(height) {
  setObjectName("ComboBoxHint");
  // Both callbacks are replaced outright: a handler set earlier is lost, so a box serves one hint
  // at a time.
  box.OnListShown = [this](TAdvComboBox&) { ShowBesideList(); };
  box.OnCloseUp = [this](TAdvComboBox&) { HideHint(); };
}

TComboBoxHint::~TComboBoxHint() { HideHint(); }

void TComboBoxHint::ShowBesideList() {
  if (m_box == nullptr) return;
  m_paintedIndex = -1;
  Update(m_box->HighlightedIndex());
  // The flag keeps a second showing without a close in between from chaining the hook twice.
  if (!m_hooked) {
    m_hooked = true;
    // Installing an empty hook hands back the current one, which the new hook then carries and
    // calls after itself.
    platform::ui::TIdleHook previous = platform::ui::SetIdleHook({});
    platform::ui::SetIdleHook(TComboHintIdle{this, std::move(previous)});
  }
}

void TComboBoxHint::HideHint() {
  if (m_hooked) {
    m_hooked = false;
    // Only a hook still on top is taken out; one that others chained behind stays and passes on.
    platform::ui::TIdleHook current = platform::ui::SetIdleHook({});
    // The target is null when the top hook is of another type, and the hint comparison rules out
    // another hint's hook. In both cases the hook just removed goes straight back.
    auto* own = current.target<TComboHintIdle>();
    platform::ui::SetIdleHook(own != nullptr && own->hint == this ? std::move(own->previous) : std::move(current));
  }
  hide();
}

void TComboBoxHint::IdleUpdate() {
  if (isVisible() && m_box != nullptr && m_box->HighlightedIndex() != m_paintedIndex) Update(m_box->HighlightedIndex());
}

void TComboBoxHint::Update(int index) {
  m_paintedIndex = index;
  // The box is used unchecked here, so callers test m_box first. An unset previewer counts as no
  // preview.
  m_preview = m_previewer ? m_previewer(*m_box, index) : std::nullopt;
  if (!m_preview) {
    hide();
    return;
  }
  // The window takes the page colour of the active palette unless the preview brings its own.
  const int width = std::max(m_width, m_preview->width);
  // The constructor's size is a floor: with 200 given, a preview asking for 260 gets 260 and one
  // asking for 0 gets 200.
  const int height = std::max(m_height, m_preview->height);
  resize(width, height);
  const platform::TPoint at = PlaceComboPreview(GlobalRect(*m_box), m_box->ListWidth(), width, ScreenOf(*m_box));
  if (!isVisible()) {
    ShowAt(at);
  } else {
    move(at.x, at.y);
  }
  update();
}

void TComboBoxHint::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const uint32_t page = ColorManagerExists() ? ColorManager().ActivePalette().PaintColor(crPageBackground) : 0xFFFFFF;
  painter.fillRect(rect(), ToQColor(m_preview ? m_preview->background : page));
  if (!m_preview) return;
  QFont font = this->font();
  if (!m_preview->fontName.empty()) font.setFamily(QString::fromStdString(m_preview->fontName));
  // Qt accepts only point sizes above zero.
  font.setPointSize(std::max(1, m_preview->pointSize));
  font.setBold(m_preview->bold);
  font.setItalic(m_preview->italic);
  font.setUnderline(m_preview->underline);
  painter.setFont(font);
  painter.setPen(ToQColor(m_preview->textColor));
  const QString text = QString::fromStdU16String(m_preview->text);
  if (m_preview->left >= 0) {
    painter.drawText(rect().adjusted(m_preview->left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  } else {
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
  }
}
