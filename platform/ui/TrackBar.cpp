/*
 * Wraps a Qt slider so that only the user's moves reach the owner. Value changes arrive through
 * one valueChanged connection, which calls OnChange unless m_silent is set. SetRange and
 * SetPosition set that flag around their Qt calls; the key handler leaves it alone, so its moves
 * are reported.
 */
#include "platform/ui/TrackBar.h"

#include <QKeyEvent>
#include <utility>

namespace platform::ui {

TTrackBar::TTrackBar(QWidget* parent, TTrackBarOrientation orientation)
    : QSlider(orientation == TTrackBarOrientation::Vertical ? Qt::Vertical : Qt::Horizontal, parent),
      m_orientation(orientation) {
  setRange(0, 10);
  setPageStep(2);
  setTickInterval(1);
  setTickPosition(QSlider::TicksBelow);
  // The minimum stands at the top of a vertical bar.
  setInvertedAppearance(orientation == TTrackBarOrientation::Vertical);
  QObject::connect(this, &QSlider::valueChanged, this, [this](int) {
    if (!m_silent && OnChange) OnChange(*this);
  });
}

void TTrackBar::SetRange(int32_t min, int32_t max) {
  // A new range can move the value, hence the silence. The old flag is put back, not cleared, so
  // nested silent calls stay silent.
  const bool silent = std::exchange(m_silent, true);
  // A maximum below the minimum is raised to it: 5 and 3 give 5 to 5.
  setRange(min, std::max(min, max));
  m_silent = silent;
}

void TTrackBar::SetPosition(int32_t position) {
  const bool silent = std::exchange(m_silent, true);
  setValue(position);
  m_silent = silent;
}

void TTrackBar::SetTickMarks(TTickMarks marks) {
  switch (marks) {
    case TTickMarks::None: setTickPosition(QSlider::NoTicks); break;
    case TTickMarks::BottomRight: setTickPosition(QSlider::TicksBelow); break;
    case TTickMarks::TopLeft: setTickPosition(QSlider::TicksAbove); break;
    case TTickMarks::Both: setTickPosition(QSlider::TicksBothSides); break;
  }
}

// setValue clamps to the range and signals only a real change, so a key pressed at the end reports
// nothing.
void TTrackBar::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: setValue(value() - singleStep()); break;
    case Qt::Key_Right:
    case Qt::Key_Down: setValue(value() + singleStep()); break;
    case Qt::Key_PageUp: setValue(value() - pageStep()); break;
    case Qt::Key_PageDown: setValue(value() + pageStep()); break;
    case Qt::Key_Home: setValue(minimum()); break;
    case Qt::Key_End: setValue(maximum()); break;
    default: QSlider::keyPressEvent(event); return;
  }
  event->accept();
}

}  // namespace platform::ui
