#pragma once
// TScrollBar95: a scroll bar with a page size and 32-bit positions. As on the desktop's scroll
// bars, the thumb is as long as a page and the position reaches Max - PageSize + 1 at most; line
// and page steps are SmallChange and LargeChange, and the thumb follows the mouse to its full
// position even beyond 65535.

#include <cstdint>
#include <functional>

#include <QScrollBar>

class TScrollBar95 : public QScrollBar {
 public:
  explicit TScrollBar95(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Vertical);

  int32_t Min() const { return m_min; }
  int32_t Max() const { return m_max; }
  int32_t PageSize() const { return m_pageSize; }
  int32_t Position() const { return value(); }
  int32_t SmallChange = 1;
  int32_t LargeChange = 1;
  // Sets position and range at once; the position is kept within the range.
  void SetParams(int32_t position, int32_t min, int32_t max);
  void SetPosition(int32_t position) { SetParams(position, m_min, m_max); }
  void SetPageSize(int32_t size);

  // The position changed, by the user or the program. Tested for being set before it is called.
  std::function<void(TScrollBar95&)> OnChange;

 private:
  void Scroll(int action);

  int32_t m_min = 0;
  int32_t m_max = 100;
  int32_t m_pageSize = 18;
};
