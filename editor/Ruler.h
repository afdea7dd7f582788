#pragma once
// TRuler: one of the two rulers of a document window. It shows the caret's page at the zoom
// with margins, scale, indents, tab stops, cell and column marks and, on the horizontal ruler, the
// tab selector; it repaints only when the snapshot it draws from changes. With the mouse the
// user drags margins, indents, tab stops and column edges: the drag works on the ruler's own
// copy, shows its value in a hint with a dotted guide line across the window, and the release
// commits one undoable change.

#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/RulerLayout.h"
#include "editor/RulerState.h"
#include "platform/ui/CustomControl.h"

class TDocForm;
namespace platform::ui {
class TNonActivatingPopup;
}

class TRuler : public platform::ui::TCustomControl {
 public:
  // Key bits of the mouse handlers: those of the document window, and Alt (no snapping).
  static constexpr uint8_t kKeyLeft = 0x1, kKeyCtrl = 0x8, kKeyAlt = 0x20;
  static constexpr int32_t kThickness = 24;
  static constexpr int32_t kNoGuide = static_cast<int32_t>(0x80000000);
  enum class TDragKind : uint8_t { None = 0, Margin = 1, Indent = 2, Tab = 3, ColumnEdge = 4, ColumnGap = 5 };

  TRuler(TDocForm& form, TRulerOrientation orientation, QWidget* parent);
  ~TRuler() override;
  TRuler(const TRuler&) = delete;
  TRuler& operator=(const TRuler&) = delete;

  // The Quick Personalization wizard marks the ruler with its red frame.
  bool PersonalizeHighlight = false;

  TRulerOrientation Orientation() const { return m_orientation; }
  // Takes the state anew from the document and repaints when it draws another ruler.
  void UpdateFromDocument();
  void SetState(const TRulerState& state);
  const TRulerState& State() const { return m_state; }
  TRulerLayout Layout() const;
  TRulerHit HitTest(platform::TPoint point) const { return Layout().HitTest(point); }
  // How many times the ruler took a new state (each repaints it).
  int32_t StateChanges() const { return m_stateChanges; }

  // ---- Mouse (ruler pixels).
  void WMLButtonDown(uint8_t keys, platform::TPoint point);
  void WMMouseMove(uint8_t keys, platform::TPoint point);
  void WMLButtonUp(uint8_t keys, platform::TPoint point);
  void WMLButtonDblClk(platform::TPoint point);
  void WMRButtonDown();
  void WMCancelMode();
  bool Dragging() const { return m_drag.kind != TDragKind::None; }
  TDragKind DragKind() const { return m_drag.kind; }
  // The pointer rests over the ruler: the new-tab preview follows it.
  void TrackPreview(platform::TPoint point);
  std::optional<int32_t> NewTabPreview() const { return m_preview; }

  // ---- Drag feedback: the hint's text, the window that shows it and the guide line (ruler pixels).
  const std::u16string& FeedbackText() const { return m_feedback.text; }
  QWidget* FeedbackWindow() const;
  int32_t GuideLine() const { return m_feedback.shown ? m_feedback.guide : kNoGuide; }

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void CancelMode() override;

 private:
  struct TDrag {
    TDragKind kind = TDragKind::None;
    int32_t grab = 0;
    int32_t which = 0;  // margin 0 left 1 right 2 top 3 bottom; marker 0 first 1 left 2 box 3 right
    int32_t startValue = 0;
    int32_t value = 0;
    TParFormat startFormat;
    TParFormat format;
    int32_t tab = -1;
    int32_t tabStart = 0;
    int32_t tabPosition = 0;
    bool removing = false;
    int32_t column = 0;
    bool rightEdge = false;
    int32_t spacingStart = 0, widthStart = 0, nextWidthStart = 0;
    int32_t spacing = 0, width = 0, nextWidth = 0;
    bool committing = false;
  };
  struct TFeedback {
    bool shown = false;
    int32_t guide = kNoGuide;
    int32_t secondary[2] = {kNoGuide, kNoGuide};
    std::u16string text;
    QPointer<platform::ui::TNonActivatingPopup> window;
  };

  void DrawHorizontal(platform::TCanvas& canvas, const TRulerLayout& layout);
  void DrawVertical(platform::TCanvas& canvas, const TRulerLayout& layout);
  void DrawScale(platform::TCanvas& canvas, const TRulerLayout& layout);
  void DrawIndents(platform::TCanvas& canvas, const TRulerLayout& layout);
  void DrawTabs(platform::TCanvas& canvas, const TRulerLayout& layout);

  void PressMargin(const TRulerHit& hit);
  void PressIndent(const TRulerHit& hit);
  void PressColumn(const TRulerHit& hit);
  void AddTabAt(platform::TPoint point);
  void MoveMargin(uint8_t keys, int32_t position);
  void MoveIndent(uint8_t keys, int32_t position);
  void MoveTab(uint8_t keys, platform::TPoint point);
  void MoveColumnEdge(uint8_t keys, int32_t position);
  void MoveColumnGap(uint8_t keys, int32_t position);
  void CommitMargin();
  void CommitIndent();
  void CommitTab();
  void CommitColumns();
  // The margin's start value and the pixel edge it is measured from.
  int32_t MarginValue(const TRulerState& state, int32_t which) const;
  void SetMarginValue(TRulerState& state, int32_t which, int32_t value) const;
  int32_t Snap(uint8_t keys, int32_t twips, int32_t preferred) const;

  void ShowDragFeedback(int32_t position);
  void EraseDragFeedback();
  void InvertGuideLine(int32_t position);
  void FireSound(int32_t event) const;
  void Changed();

  TDocForm& m_form;
  TRulerOrientation m_orientation;
  TRulerState m_state;
  TDrag m_drag;
  TFeedback m_feedback;
  std::optional<int32_t> m_preview;
  int32_t m_stateChanges = 0;
};

// The selector's kind changed: every horizontal ruler repaints, and the switch sounds.
void NotifyTabKindChanged();
