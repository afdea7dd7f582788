#pragma once
// The mouse gestures on the bar being customized: its red borders and the red handles beside its
// combo boxes set their widths, with a "%d pixels" hint beside a line at the new edge; on a side
// band its bottom border sets the bar's rows, the line jumping from row boundary to row boundary.
// Nothing is stored before the release; cancel mode drops the gesture.

#include <cstdint>
#include <optional>

#include <QPointer>

#include "platform/Geometry.h"

class TCommandBar;
class TCommandBarComboBox;
namespace platform::ui {
class TNonActivatingPopup;
}

// A quotient rounded to the nearest integer, halves away from zero.
int RoundedDiv(int numerator, int denominator);

class TCommandBarSizing {
 public:
  explicit TCommandBarSizing(TCommandBar& bar);
  ~TCommandBarSizing();
  TCommandBarSizing(const TCommandBarSizing&) = delete;
  TCommandBarSizing& operator=(const TCommandBarSizing&) = delete;

  // Each answers whether the gesture took the event (points in bar pixels).
  bool MousePress(platform::TPoint point);
  bool MouseMove(platform::TPoint point);
  bool MouseRelease(platform::TPoint point);
  bool MouseDoubleClick(platform::TPoint point);
  void Cancel();

  bool Active() const { return m_grab != TGrab::None; }
  bool ResizingRows() const { return m_grab == TGrab::Rows; }
  // The screen y of the row line while the rows are dragged.
  int RowLineY() const { return m_rowLineY; }
  // The width the release would store while a border is dragged.
  int DraggedWidth() const { return m_width; }
  // The red handle at the right of a combo box of the bar.
  platform::TRect ComboHandle(const TCommandBarComboBox& box) const;

 private:
  enum class TGrab : uint8_t { None, Rows, LeftEdge, RightEdge, Combo };
  TGrab GrabAt(platform::TPoint point, TCommandBarComboBox** box) const;
  int BorderGrab() const;
  int RowPitch() const;
  void ToggleRowLine(int screenY);
  void ShowWidth(int width);
  void HideFeedback();
  int LeastWidth() const;
  int LargestWidth() const;

  TCommandBar& m_bar;
  TGrab m_grab = TGrab::None;
  QPointer<TCommandBarComboBox> m_box;
  int m_rowLineY = 0;
  int m_rowGrabOffset = 0;
  int m_pressScreenX = 0;
  int m_startWidth = 0;
  int m_width = 0;
  // The vertical line at the dragged edge, in screen pixels, while one shows.
  std::optional<platform::TPoint> m_edgeLine;
  int m_edgeLength = 0;
  bool m_rowLineShown = false;
  QPointer<platform::ui::TNonActivatingPopup> m_hint;
};
