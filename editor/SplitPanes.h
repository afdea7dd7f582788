#pragma once
// Split view in the document window: the division of the client rectangle, the splitter bar
// between the panes (dragged to change the division, double-clicked to close the split) and the
// inactive pane, a picture of the other view that becomes the live one when clicked or wheeled.

#include <QPointer>
#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "platform/ui/CustomControl.h"

class TDocForm;
namespace platform::ui {
class TNonActivatingPopup;
}

constexpr int32_t kSplitterThickness = 4;
constexpr int32_t kCommandCloseSplitView = 8128;

struct TSplitRects {
  platform::TRect pane;      // the active pane
  platform::TRect splitter;
  platform::TRect other;     // the inactive pane
};
// The active pane, bar and other pane of the client rectangle for the ratio (ten-thousandths of
// the extent less the bar given to the left or upper pane).
TSplitRects SplitClientRect(const platform::TRect& client, bool sideBySide, int32_t ratio, bool secondActive);
// The ratio that puts the bar at the offset from where it is: snapped to half percents, 20 % to 80 %.
int32_t SplitRatioAtOffset(const TSplitRects& rects, bool sideBySide, int32_t offset);
// The offset at which the bar shows the ratio's place.
int32_t SplitOffsetOfRatio(const TSplitRects& rects, bool sideBySide, int32_t ratio);
// "50%", "37.5%".
std::u16string SplitRatioText(int32_t ratio);

class TSVResizer : public platform::ui::TCustomControl {
 public:
  TSVResizer(TDocForm& form, QWidget* parent);
  ~TSVResizer() override;
  TSVResizer(const TSVResizer&) = delete;
  TSVResizer& operator=(const TSVResizer&) = delete;

  // Mouse handlers; coordinate is x side by side, else y, in the bar's pixels.
  void WMLButtonDown(int32_t coordinate);
  void WMMouseMove(int32_t coordinate);
  void WMLButtonUp();
  void WMLButtonDblClk();
  void WMCancelMode();
  bool Dragging() const { return m_dragging; }
  int32_t Offset() const { return m_offset; }
  // The hint's text while the feedback shows; empty otherwise.
  std::u16string HintText() const;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void CancelMode() override { WMCancelMode(); }

 private:
  bool SideBySide() const;
  TSplitRects Rects() const;
  void ToggleFeedback(int32_t offset);

  TDocForm& m_form;
  bool m_dragging = false;
  bool m_feedbackShown = false;
  int32_t m_offset = 0;
  int32_t m_press = 0;
  QPointer<platform::ui::TNonActivatingPopup> m_hint;
};

class TSVInactivePane : public platform::ui::TCustomControl {
 public:
  TSVInactivePane(TDocForm& form, QWidget* parent);
  // A left or right press: the views swap, nothing is selected.
  void WMButtonDown();
  // The wheel over the pane: it becomes the live one and scrolls.
  void WMMouseWheel(uint8_t shift, int32_t delta, int32_t lines, int32_t direction, platform::TPoint formPoint);
  // A drag of another program (or window) enters the pane: the views swap, so that the drag goes
  // on over the live view, which takes the drop.
  void DragEnter();

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TDocForm& m_form;
};

// Makes the document windows serve the split view of their documents.
void InstallSplitPaneHost();
