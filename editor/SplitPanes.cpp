/*
 * Converts a split ratio to pane rectangles and back, runs the drag of the bar between the panes,
 * and shows the view that is not live as a picture. During a drag the layout stays as it was: the
 * pointer's offset is snapped to a ratio, turned back into an offset for the feedback line, and
 * the release stores the ratio in the document's split state and lays the form out again. The
 * inactive pane draws the bitmap held in that same state, having it redrawn first when it is
 * marked stale. The host class at the end paints the other view into a bitmap, once
 * InstallSplitPaneHost has registered it.
 */
#include "editor/SplitPanes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <initializer_list>

#include "base/ColorManager.h"
#include "base/MeasureUnits.h"
#include "base/ServiceBitmap.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/SplitView.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/Ruler.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Popups.h"

using platform::TRect;

namespace {

constexpr int32_t kMinRatio = 2000;
constexpr int32_t kMaxRatio = 8000;
constexpr int32_t kRatioStep = 50;

// One edge of the rectangle on the axis the split divides, so that the ratio arithmetic below
// serves both orientations: x side by side, y otherwise.
int32_t Along(const TRect& r, bool sideBySide, bool end) {
  if (sideBySide) return end ? r.right : r.left;
  return end ? r.bottom : r.top;
}

TSplitViewState& Split(TDocForm& form) { return form.Doc->Navigation().split; }

}  // namespace

TSplitRects SplitClientRect(const TRect& client, bool sideBySide, int32_t ratio, bool secondActive) {
  const int32_t length = sideBySide ? client.Width() : client.Height();
  // The bar's thickness comes off before the ratio is applied. A client 1004 wide at ratio 3000
  // gives the first pane 1000 * 3000 / 10000 = 300. A client thinner than the bar gives 0, not a
  // negative size.
  int32_t first = MulDivRound(std::max(0, length - kSplitterThickness), ratio, kSplitScale);
  // From here on this is the active pane's size. In the example the second pane gets 1004 - 4 -
  // 300 = 700, measured from the far edge, so the bar stands at 300 whichever pane is active.
  if (secondActive) first = std::max(0, length - kSplitterThickness - first);
  // All three start as the whole client; the branches below move just the edges along the split
  // axis and the cross edges stay the client's.
  TSplitRects rects{client, client, client};
  // The active pane keeps its own side: the left or top one, or with the second active the other.
  if (sideBySide) {
    if (!secondActive) {
      rects.pane.right = client.left + first;
      rects.splitter = {rects.pane.right, client.top, rects.pane.right + kSplitterThickness, client.bottom};
      rects.other.left = rects.splitter.right;
    } else {
      rects.pane.left = client.right - first;
      rects.splitter = {rects.pane.left - kSplitterThickness, client.top, rects.pane.left, client.bottom};
      rects.other.right = rects.splitter.left;
    }
  } else if (!secondActive) {
    rects.pane.bottom = client.top + first;
    rects.splitter = {client.left, rects.pane.bottom, client.right, rects.pane.bottom + kSplitterThickness};
    rects.other.top = rects.splitter.bottom;
  } else {
    rects.pane.top = client.bottom - first;
    rects.splitter = {client.left, rects.pane.top - kSplitterThickness, client.right, rects.pane.top};
    rects.other.bottom = rects.splitter.top;
  }
  return rects;
}

int32_t SplitRatioAtOffset(const TSplitRects& rects, bool sideBySide, int32_t offset) {
  // The active pane may be on either side, so the division starts at the smaller of the two near
  // edges.
  const int32_t start = std::min(Along(rects.pane, sideBySide, false), Along(rects.other, sideBySide, false));
  const int32_t extent = (Along(rects.pane, sideBySide, true) - Along(rects.pane, sideBySide, false)) +
                         (Along(rects.other, sideBySide, true) - Along(rects.other, sideBySide, false));
  // Panes without any extent would make the division below divide by zero; the middle is returned
  // instead.
  if (extent <= 0) return kSplitScale / 2;
  // The bar's present start plus the offset, as a share of both panes without the bar. With panes
  // 0 to 500 and 504 to 1004, an offset of 33 gives 533 of 1000, which is 5330 and snaps to 5350.
  int32_t ratio = MulDivRound(offset + Along(rects.splitter, sideBySide, false) - start, kSplitScale, extent);
  // Half-percent steps; a remainder of exactly half a step rounds up.
  ratio = ratio >= 0 ? (ratio + kRatioStep / 2) / kRatioStep * kRatioStep : -((-ratio) / kRatioStep * kRatioStep);
  return std::clamp(ratio, kMinRatio, kMaxRatio);
}

int32_t SplitOffsetOfRatio(const TSplitRects& rects, bool sideBySide, int32_t ratio) {
  const int32_t start = std::min(Along(rects.pane, sideBySide, false), Along(rects.other, sideBySide, false));
  const int32_t end = std::max(Along(rects.pane, sideBySide, true), Along(rects.other, sideBySide, true));
  // The inverse of SplitRatioAtOffset, relative to where the bar stands now: in the same example
  // 5350 gives 535 - 500 = 35, so a pointer moved by 33 shows the line at 35.
  return MulDivRound(end - start - kSplitterThickness, ratio, kSplitScale) + start - Along(rects.splitter, sideBySide, false);
}

std::u16string SplitRatioText(int32_t ratio) {
  std::string text = std::to_string(ratio / 100);
  // Trailing zeros are dropped and a leading one is kept: 5000 gives "50%", 3750 gives "37.5%" and
  // 3705 gives "37.05%".
  if (const int32_t rest = ratio % 100; rest != 0) {
    text += '.' + std::to_string(rest / 10);
    if (rest % 10 != 0) text += std::to_string(rest % 10);
  }
  return platform::Utf8ToUtf16(text + "%");
}

// ---- The splitter bar

TSVResizer::TSVResizer(TDocForm& form, QWidget* parent) : platform::ui::TCustomControl(parent), m_form(form) {
  setObjectName(QStringLiteral("SplitResizer"));
}

// The QPointer is null when the popup was never made or has already been destroyed, and deleting
// null does nothing.
TSVResizer::~TSVResizer() { delete m_hint.data(); }

// CanEdit is asked before Doc is touched; a form that cannot be edited counts as not side by side.
bool TSVResizer::SideBySide() const { return m_form.CanEdit() && m_form.Doc->Navigation().split.sideBySide; }

TSplitRects TSVResizer::Rects() const { return {m_form.PaneRect, m_form.SplitterRect, m_form.OtherPaneRect}; }

std::u16string TSVResizer::HintText() const {
  if (!m_feedbackShown) return {};
  // The form's rectangles do not move until the release, so the offset alone is enough to work out
  // the ratio being shown.
  return SplitRatioText(SplitRatioAtOffset(Rects(), SideBySide(), m_offset));
}

// Shows the line and hint at the offset, or takes them away when they are showing. To remove them,
// call it with the offset they were drawn at (m_offset), because the same line is toggled again.
void TSVResizer::ToggleFeedback(int32_t offset) {
  m_feedbackShown = !m_feedbackShown;
  const bool side = SideBySide();
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  const platform::TPoint middle = side ? platform::TPoint{origin.x() + offset + width() / 2, origin.y()}
                                       : platform::TPoint{origin.x(), origin.y() + offset + height() / 2};
  platform::ui::ToggleScreenLine(middle, side ? height() : width(), side);
  // Has to be set before the hint is filled, since HintText reads m_offset and m_feedbackShown.
  m_offset = offset;
  if (!m_feedbackShown) {
    if (m_hint) m_hint->hide();
    return;
  }
  if (!m_hint) {
    m_hint = platform::ui::MakeLabelPopup(this, QStringLiteral("splitRatio"));
  }
  m_hint->findChild<QLabel*>()->setText(QString::fromStdU16String(HintText()));
  m_hint->adjustSize();
  const QPoint at = side ? mapToGlobal(QPoint(offset + width(), height() / 2)) : mapToGlobal(QPoint(width() / 2, offset + height()));
  m_hint->ShowAt({at.x(), at.y()});
}

void TSVResizer::WMLButtonDown(int32_t coordinate) {
  if (!m_form.CanEdit()) return;
  m_press = coordinate;
  ToggleFeedback(0);
  platform::ui::SetCapture(this);
  m_dragging = true;
}

void TSVResizer::WMMouseMove(int32_t coordinate) {
  if (!m_dragging) return;
  const TSplitRects rects = Rects();
  const bool side = SideBySide();
  const int32_t ratio = SplitRatioAtOffset(rects, side, coordinate - m_press);
  // Going through the ratio and back makes the line jump between snapped places; pointer moves
  // within one step give the same offset and return below without redrawing.
  const int32_t offset = SplitOffsetOfRatio(rects, side, ratio);
  if (offset == m_offset) return;
  // The first call erases at the old offset, the second draws at the new one; in the other order
  // the old line would remain.
  ToggleFeedback(m_offset);
  ToggleFeedback(offset);
}

void TSVResizer::WMLButtonUp() {
  if (!m_dragging) return;
  const int32_t offset = m_offset;
  ToggleFeedback(offset);
  // Cleared before the capture is released, so that a cancel arriving from that release finds no
  // drag and returns.
  m_dragging = false;
  if (platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
  if (!m_form.CanEdit()) return;
  // Worked out while the rectangles still describe the old layout, to which the offset refers;
  // UpdateLayout must come after. A press released without a move stores the bar's present place,
  // snapped.
  Split(m_form).position = SplitRatioAtOffset(Rects(), SideBySide(), offset);
  m_form.UpdateLayout();
}

// Ends the drag without storing a ratio: the feedback goes away and the split stays where it was.
void TSVResizer::WMCancelMode() {
  if (!m_dragging) return;
  m_dragging = false;
  if (m_feedbackShown) ToggleFeedback(m_offset);
  if (platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
}

void TSVResizer::WMLButtonDblClk() {
  if (DocFormHooks().executeCommand) DocFormHooks().executeCommand(kCommandCloseSplitView);
}

void TSVResizer::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) {
  const TColorPalette& palette = ColorManager().ActivePalette();
  canvas.FillRect({0, 0, width(), height()}, palette.PaintColor(crPageBackground));
  const uint32_t border = palette.PaintColor(crPageBorder);
  if (SideBySide()) {
    canvas.FillRect({0, 0, 1, height()}, border);
    canvas.FillRect({width() - 1, 0, width(), height()}, border);
  } else {
    canvas.FillRect({0, 0, width(), 1}, border);
    canvas.FillRect({0, height() - 1, width(), height()}, border);
  }
}

void TSVResizer::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  WMLButtonDown(SideBySide() ? static_cast<int32_t>(event->position().x()) : static_cast<int32_t>(event->position().y()));
}

void TSVResizer::mouseMoveEvent(QMouseEvent* event) {
  WMMouseMove(SideBySide() ? static_cast<int32_t>(event->position().x()) : static_cast<int32_t>(event->position().y()));
}

void TSVResizer::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) WMLButtonUp();
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so it starts
// no drag, and the release that follows is ignored by WMLButtonUp.
void TSVResizer::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) WMLButtonDblClk();
}

// ---- The inactive pane

TSVInactivePane::TSVInactivePane(TDocForm& form, QWidget* parent) : platform::ui::TCustomControl(parent), m_form(form) {
  setObjectName(QStringLiteral("InactivePane"));
  // Without this Qt would not deliver dragEnterEvent, and a drag could not wake the pane.
  setAcceptDrops(true);
}

void TSVInactivePane::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) {
  if (!m_form.CanEdit()) return;
  TDoc& doc = *m_form.Doc;
  // Nothing is drawn while an operation runs, since a stale picture would have to be rebuilt from
  // a document in the middle of a change.
  if (doc.Flags().Test(TDocFlag::OperationRunning)) return;
  TSplitViewState& split = doc.Navigation().split;
  if (doc.Flags().Test(TDocFlag::InactivePaneStale) && split.on) RedrawSplitPane(doc);
  if (!split.bitmap) return;
  // The bitmap uses the coordinates of the pane's parent, so the part to copy is the pane's own
  // geometry there, not a rectangle from 0, 0.
  const TRect source{x(), y(), x() + width(), y() + height()};
  canvas.DrawBitmap({0, 0, width(), height()}, split.bitmap->Dib(), source, platform::TStretchMode::Fast);
}

void TSVInactivePane::WMButtonDown() {
  if (m_form.CanEdit()) ActivateOtherPane(*m_form.Doc, TKeepSelection::No);
}

void TSVInactivePane::WMMouseWheel(uint8_t shift, int32_t delta, int32_t lines, int32_t direction, platform::TPoint formPoint) {
  if (!m_form.CanEdit()) return;
  const TDocFormHooks& hooks = DocFormHooks();
  if (hooks.isCustomizing && hooks.isCustomizing()) return;
  const TRect other = m_form.OtherPaneRect;
  // Right and bottom edges are exclusive. A point outside the other pane scrolls without swapping
  // the views.
  if (m_form.Doc->Navigation().split.on && formPoint.x >= other.left && formPoint.x < other.right &&
      formPoint.y >= other.top && formPoint.y < other.bottom)
    ActivateOtherPane(*m_form.Doc, TKeepSelection::No);
  // Comes after the swap, so that the view that has just become live is the one scrolled.
  m_form.MouseWheel(shift, delta, lines, direction);
}

void TSVInactivePane::DragEnter() {
  if (m_form.CanEdit()) ActivateOtherPane(*m_form.Doc, TKeepSelection::No);
}

void TSVInactivePane::dragEnterEvent(QDragEnterEvent* event) {
  DragEnter();
  // The drag stays as the source offered it until the live view under the pointer answers.
  event->acceptProposedAction();
}

void TSVInactivePane::dropEvent(QDropEvent* event) {
  // Nothing goes into a picture: the source must not take the data as moved.
  event->ignore();
}

void TSVInactivePane::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) WMButtonDown();
}

void TSVInactivePane::wheelEvent(QWheelEvent* event) {
  const int32_t steps = event->angleDelta().y();
  // A purely horizontal wheel movement has no vertical delta and is dropped.
  if (steps == 0) return;
  const QPoint inForm = mapTo(m_form.Widget(), event->position().toPoint());
  // Qt reports a positive delta when the wheel turns away from the user; that becomes direction
  // -1, and the size is passed on without its sign.
  WMMouseWheel(0, std::abs(steps), 3, steps < 0 ? 1 : -1, {inForm.x(), inForm.y()});
}

// ---- The window as the split view's host

namespace {

// The other view's rulers and scroll bars, where the window has placed them for it, belong to
// its picture as well; the rulers show that view and then go back to the live one's state.
void PaintPaneControls(TDocForm& form, platform::TBitmap& dib) {
  QImage image = platform::BitmapPaintImage(dib);
  if (image.isNull()) return;
  QPainter painter(&image);
  for (TRuler* ruler : {form.Ruler, form.VerRuler}) {
    // isHidden tells whether the control itself was hidden; unlike isVisible it does not depend on
    // the window being on screen.
    if (ruler == nullptr || ruler->isHidden()) continue;
    const TRulerState live = ruler->State();
    ruler->UpdateFromDocument();
    ruler->render(&painter, ruler->pos());
    ruler->SetState(live);
  }
  for (QWidget* bar : std::initializer_list<QWidget*>{form.HScrollBar, form.VScrollBar})
    if (bar != nullptr && !bar->isHidden()) bar->render(&painter, bar->pos());
}

class TDocFormPaneHost : public TSplitPaneHost {
 public:
  void ArrangePanes(TDoc& doc) override {
    if (TDocForm* form = DocFormOf(doc)) form->ArrangeControls();
  }
  TRect InactivePaneRect(TDoc& doc) override {
    TDocForm* form = DocFormOf(doc);
    return form ? form->OtherPaneRect : TRect{};
  }
  void PaintPane(TDoc& doc, TServiceBitmap& bitmap, const TRect& rect) override {
    TDocForm* form = DocFormOf(doc);
    // The rectangle passed in serves just for this test; the geometry comes from the form, whose
    // DocArea and PaneRect must describe the other view at the time of the call.
    if (!form || rect.IsEmpty()) return;
    // The document area of the other view, which paints in the pixels of its pane, put at its
    // place in the window's picture.
    const TDocArea& area = form->DocArea;
    const TRect& pane = form->PaneRect;
    platform::TBitmap picture;
    if (!picture.SetSize(area.right - pane.left, area.bottom - pane.top, platform::TPixelFormat::Bits32)) return;
    form->PaintInto(picture);
    platform::TBitmap& dib = bitmap.Dib();
    const int32_t right = std::min(area.right, dib.Width());
    const int32_t bottom = std::min(area.bottom, dib.Height());
    // Clipped to the bitmap on all four sides. The picture's origin is the pane's corner: with
    // pane.left 504, bitmap column 520 is read from picture column 16.
    for (int32_t yy = std::max(area.top, 0); yy < bottom; ++yy)
      for (int32_t xx = std::max(area.left, 0); xx < right; ++xx)
        dib.SetPixelColor(xx, yy, picture.PixelColor(xx - pane.left, yy - pane.top));
    PaintPaneControls(*form, dib);
  }
  void LockUpdates(TDoc& doc, bool locked) override {
    if (TDocForm* form = DocFormOf(doc)) form->Widget()->setUpdatesEnabled(!locked);
  }
  void InvalidateInactivePane(TDoc& doc) override {
    if (TDocForm* form = DocFormOf(doc); form && form->InactivePane) form->InactivePane->update();
  }
};

}  // namespace

void InstallSplitPaneHost() {
  // Static because its address is handed over and has to stay valid after this function returns.
  static TDocFormPaneHost host;
  SetSplitPaneHost(&host);
}
