#pragma once
// TTrackBar: the class library's track bar, horizontal or vertical (the minimum at the top), on
// any range, negative ones too. Its keys move as the desktop's track bars move them whatever the
// orientation: Left and Up towards the minimum, Right and Down towards the maximum, Page Up and
// Page Down by a page, Home and End to the ends. The user's moves are reported; the program's are
// not.

#include <cstdint>
#include <functional>

#include <QSlider>

namespace platform::ui {

enum class TTrackBarOrientation : uint8_t { Horizontal, Vertical };
enum class TTickMarks : uint8_t { None, BottomRight, TopLeft, Both };

class TTrackBar : public QSlider {
 public:
  explicit TTrackBar(QWidget* parent = nullptr, TTrackBarOrientation orientation = TTrackBarOrientation::Horizontal);

  TTrackBarOrientation Orientation() const { return m_orientation; }
  int32_t Min() const { return minimum(); }
  int32_t Max() const { return maximum(); }
  // The position is kept within the range.
  void SetRange(int32_t min, int32_t max);
  int32_t Position() const { return value(); }
  void SetPosition(int32_t position);
  int32_t LineSize() const { return singleStep(); }
  void SetLineSize(int32_t size) { setSingleStep(size); }
  int32_t PageSize() const { return pageStep(); }
  void SetPageSize(int32_t size) { setPageStep(size); }
  // A tick every that many positions.
  void SetFrequency(int32_t frequency) { setTickInterval(frequency); }
  void SetTickMarks(TTickMarks marks);

  // The user moved the thumb, by mouse or keys. Tested for being set before it is called.
  std::function<void(TTrackBar&)> OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TTrackBarOrientation m_orientation;
  bool m_silent = false;
};

}  // namespace platform::ui
