#include "controls/SclBar95.h"

#include <algorithm>

TScrollBar95::TScrollBar95(QWidget* parent, Qt::Orientation orientation) : QScrollBar(orientation, parent) {
  SetParams(0, m_min, m_max);
  // Every step of the user goes through the bar's own rule instead of the toolkit's.
  QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { Scroll(action); });
  QObject::connect(this, &QAbstractSlider::valueChanged, this, [this](int) {
    if (OnChange) OnChange(*this);
  });
}

void TScrollBar95::SetParams(int32_t position, int32_t min, int32_t max) {
  m_min = min;
  m_max = std::max(min, max);
  // The last page ends at Max: the position stops a page before it.
  const int64_t last = std::max<int64_t>(m_min, static_cast<int64_t>(m_max) - std::max(m_pageSize, 1) + 1);
  setRange(m_min, static_cast<int32_t>(last));
  setPageStep(std::max(m_pageSize, 1));
  setValue(std::clamp<int64_t>(position, m_min, last));
}

void TScrollBar95::SetPageSize(int32_t size) {
  m_pageSize = std::max(0, size);
  SetParams(value(), m_min, m_max);
}

void TScrollBar95::Scroll(int action) {
  int64_t position = value();
  switch (action) {
    case SliderSingleStepSub: position -= SmallChange; break;
    case SliderSingleStepAdd: position += SmallChange; break;
    case SliderPageStepSub: position -= LargeChange; break;
    case SliderPageStepAdd: position += LargeChange; break;
    case SliderMove: position = sliderPosition(); break;
    case SliderToMinimum: position = m_min; break;
    case SliderToMaximum: position = m_max; break;
    default: return;
  }
  // The toolkit applies the action after this; the bar's own result replaces it.
  setSliderPosition(static_cast<int32_t>(std::clamp<int64_t>(position, minimum(), maximum())));
}
