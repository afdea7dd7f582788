/*
 * Paints the horizontal or vertical ruler of a document window and turns mouse actions on it into
 * page, indent, tab and column formatting. The ruler keeps its own copy of the document's values
 * in m_state, and the TRulerLayout made from it serves both painting and hit testing. Pressing on
 * a movable element fills m_drag and takes the mouse capture, moving changes only m_state or
 * m_drag, and releasing commits the result as a document operation. WMCancelMode then clears the
 * drag and reads the document again, which also undoes a drag that was not committed.
 */
#include "editor/Ruler.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <climits>

#include "base/ColorManager.h"
#include "base/MessageBox.h"
#include "base/ScreenMeasures.h"
#include "base/TabTable.h"
#include "controls/CommandBarBand.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/SectionOperations.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/ui/Capture.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Popups.h"
#include "platform/Utf.h"
#include "platform/ui/SystemFonts.h"

using platform::TCanvas;
using platform::TRect;

namespace {

constexpr int32_t kSoundTabSwitch = 11000;
constexpr int32_t kSoundChangeMargin = 11020;
constexpr int32_t kSoundDragBox = 11040;
constexpr int32_t kSoundPlaceTabStop = 11060;
constexpr int32_t kSoundDragTabStop = 11080;
constexpr int32_t kCommandPageSettings = 260;
constexpr int32_t kCommandParagraphFormat = 9000;
constexpr int32_t kCommandColumns = 15600;
constexpr int32_t kCommandTableProperties = 16000;
constexpr int32_t kCommandTabsDialog = 209100;
// Twips that must remain for text between two opposite margins; 180 is an eighth of an inch.
constexpr int32_t kMinTextExtent = 180;
// Half an inch in twips. MoveColumnGap makes an exception for a column that was narrower when the
// drag began.
constexpr int32_t kMinColumnWidth = 720;
// Pixels between the ruler and the value hint of a drag.
constexpr int32_t kHintDistance = 20;

uint32_t Color(int role) { return ColorManager().ActivePalette().PaintColor(role); }

platform::TPoint PointOf(const QMouseEvent* event) {
  return {static_cast<int32_t>(event->position().x()), static_cast<int32_t>(event->position().y())};
}

uint8_t KeysOf(const QMouseEvent* event) {
  uint8_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= TRuler::kKeyLeft;
  if (event->modifiers() & Qt::ControlModifier) keys |= TRuler::kKeyCtrl;
  if (event->modifiers() & Qt::AltModifier) keys |= TRuler::kKeyAlt;
  return keys;
}

// The five-sided marker: pointing down (first line) or up (the others).
void DrawMarker(TCanvas& canvas, const TRect& r, bool down, uint32_t fill, uint32_t line) {
  // Rectangles exclude their right and bottom edge while polygon points lie on the last pixel,
  // hence the -1. For a marker 9 wide and 10 high at the origin, pointing down, mid is 4 and the
  // shoulder 5, so the sides run at 45 degrees to the tip at 9.
  const int32_t mid = (r.left + r.right - 1) / 2;
  const int32_t shoulder = down ? r.bottom - 1 - (r.right - r.left) / 2 : r.top + (r.right - r.left) / 2;
  std::vector<platform::TPoint> points;
  if (down)
    points = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, shoulder}, {mid, r.bottom - 1}, {r.left, shoulder}};
  else
    points = {{mid, r.top}, {r.right - 1, shoulder}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, shoulder}};
  canvas.SetPen({line, 1});
  canvas.SetBrush({fill});
  canvas.Polygon(points, platform::TFillRule::Alternate);
}

// The kind is the number of a TTabAlign value. Kinds 1 and 3 share a stem at the hot spot and
// differ only in the small square of kind 3; a kind without a case gets a bare stroke.
void DrawTabMark(TCanvas& canvas, const TRect& r, int32_t kind, uint32_t color) {
  const int32_t px = RulerMetrics().pixel;
  const int32_t mid = r.left + RulerMetrics().tabMarks[std::clamp(kind, 0, 4)].hotSpot;
  switch (kind) {
    case 0:
      canvas.FillRect({r.left, r.top, r.left + px, r.bottom}, color);
      canvas.FillRect({r.left, r.bottom - px, r.right, r.bottom}, color);
      break;
    case 2:
      canvas.FillRect({r.right - 2 * px, r.top, r.right - px, r.bottom}, color);
      canvas.FillRect({r.left, r.bottom - px, r.right - px, r.bottom}, color);
      break;
    case 1:
    case 3:
      canvas.FillRect({mid, r.top, mid + px, r.bottom}, color);
      canvas.FillRect({r.left, r.bottom - px, r.right, r.bottom}, color);
      if (kind == 3) canvas.FillRect({r.right - 2 * px, r.top + px, r.right - px, r.top + 2 * px}, color);
      break;
    default: canvas.FillRect({r.left, r.top, r.left + px, r.bottom}, color); break;
  }
}

}  // namespace

TRuler::TRuler(TDocForm& form, TRulerOrientation orientation, QWidget* parent)
    : platform::ui::TCustomControl(parent), m_form(form), m_orientation(orientation) {
  setObjectName(orientation == TRulerOrientation::Horizontal ? QStringLiteral("Ruler") : QStringLiteral("VerRuler"));
  // Moves must arrive without a pressed button too, for the new-tab preview and the cursor shapes.
  setMouseTracking(true);
  platform::ui::SetHintHandler(this, [this](platform::ui::THintInfo& info) {
    // No hint while a control holds the capture, so none appears during a drag.
    if (platform::ui::CaptureHolder() != nullptr) return platform::ui::THintAnswer::NoHint;
    const TRulerLayout layout = Layout();
    const TRulerHit hit = layout.HitTest(info.cursor);
    info.text = layout.HintText(hit, m_preview);
    // Combines element and tab index into one number, so that two tab stops give different data
    // although their element is the same: for element 5, tabs 2 and 3 give 323 and 324.
    info.data = reinterpret_cast<const void*>(static_cast<intptr_t>(hit.element * 64 + hit.tab + 1));
    return info.text.empty() ? platform::ui::THintAnswer::NoHint : platform::ui::THintAnswer::Show;
  });
}

// The hint handler captures this, so it has to be removed before the object is gone.
TRuler::~TRuler() {
  platform::ui::SetHintHandler(this, nullptr);
  delete m_feedback.window.data();
}

// Built anew on each call from the current m_state and widget size. Code that changes m_state must
// call it again to get the new positions, as MoveMargin does for its guide line.
TRulerLayout TRuler::Layout() const {
  return TRulerLayout(m_state, m_orientation, {x(), y()}, width(), height());
}

// Brings m_state up to date with the document. While a commit is running it does nothing, so that
// calls arriving during the operation leave the dragged values alone.
void TRuler::UpdateFromDocument() {
  if (m_drag.committing || !m_form.CanEdit()) return;
  const TRulerState fresh = BuildRulerState(*m_form.Doc, m_form.DocArea.Rect());
  if (Dragging()) {
    // The drag keeps its copy; only the scroll follows the document.
    m_state.scroll = fresh.scroll;
    InvalidateAll();
    return;
  }
  // Without a visible difference neither the change counter nor the painting is touched.
  if (SameState(m_state, fresh, m_orientation)) return;
  SetState(fresh);
}

void TRuler::SetState(const TRulerState& state) {
  m_state = state;
  ++m_stateChanges;
  InvalidateAll();
}

QWidget* TRuler::FeedbackWindow() const { return m_feedback.window.data(); }

void TRuler::FireSound(int32_t event) const {
  if (DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(event);
}

// Alt gives free movement. Otherwise the move methods pass the value from the start of the drag as
// the preferred position.
int32_t TRuler::Snap(uint8_t keys, int32_t twips, int32_t preferred) const {
  if (keys & kKeyAlt) return twips;
  return SnapRulerPosition(twips, preferred, {}, false);
}

// ---- Painting

void TRuler::PaintWindow(TCanvas& canvas, const platform::TRegion&) {
  if (!m_form.CanEdit()) return;
  // WMCancelMode may leave an empty state behind, so it is filled here at the latest; this has to
  // precede Layout(), which is computed from it.
  if (!m_state.valid) m_state = BuildRulerState(*m_form.Doc, m_form.DocArea.Rect());
  const TRulerLayout layout = Layout();
  canvas.FillRect({0, 0, width(), height()}, Color(crRulerBackground));
  if (m_orientation == TRulerOrientation::Horizontal)
    DrawHorizontal(canvas, layout);
  else
    DrawVertical(canvas, layout);
  if (PersonalizeHighlight) PaintPersonalizeHighlight(*this, *this, canvas);
}

// Ticks and numbers are centred across the band: with the middle at 12 a tick of length 6 covers 9
// to 15.
void TRuler::DrawScale(TCanvas& canvas, const TRulerLayout& layout) {
  std::vector<TRulerLayout::TScaleLabel> labels;
  std::vector<TRulerLayout::TScaleTick> ticks;
  layout.Scale(labels, ticks);
  const bool horizontal = m_orientation == TRulerOrientation::Horizontal;
  const TRect& band = layout.band;
  const int32_t across = horizontal ? (band.top + band.bottom) / 2 : (band.left + band.right) / 2;
  for (const TRulerLayout::TScaleTick& tick : ticks) {
    const int32_t from = across - tick.length / 2;
    const TRect r = horizontal ? TRect{tick.position, from, tick.position + 1, from + tick.length}
                               : TRect{from, tick.position, from + tick.length, tick.position + 1};
    canvas.FillRect(r, Color(crRulerText));
  }
  platform::TCanvasFont font;
  font.face.family = platform::ui::SystemFontFace(platform::ui::TSystemFont::Tooltip).family;
  // Seven points in pixels, 9.33 at 96 dpi.
  font.face.pixelSize = 7.0 * m_state.screenDpi / 72;
  font.color = Color(crRulerText);
  canvas.SetFont(font);
  canvas.SetTextBackground(false, 0);
  for (const TRulerLayout::TScaleLabel& label : labels) {
    const std::u16string text = platform::Utf8ToUtf16(std::to_string(label.value));
    const platform::TTextExtent extent = canvas.TextExtent(text);
    // The vertical ruler's numbers run upwards, so the text starts half its width below the
    // label's position in order to be centred on it.
    if (horizontal)
      canvas.TextOut(label.position - extent.width / 2, across - extent.height / 2, text);
    else
      canvas.TextOutRotated(across - extent.height / 2, label.position + extent.width / 2, text, 900);
  }
}

// The painting order matters: the text area goes over the margins, the scale over both, and cell
// marks and column gaps cover the scale. Markers and tabs follow, and the tab selector in the
// corner comes last to hide whatever reaches under it.
void TRuler::DrawHorizontal(TCanvas& canvas, const TRulerLayout& layout) {
  const TRulerMetrics& m = RulerMetrics();
  if (layout.PrintLayout()) {
    canvas.FillRect(layout.leftMargin, Color(crRulerMargin));
    canvas.FillRect(layout.rightMargin, Color(crRulerMargin));
  }
  canvas.FillRect(layout.textArea, Color(crRulerCore));
  DrawScale(canvas, layout);
  for (const TRect& mark : layout.cellMarks) canvas.FillRect(mark, Color(crRulerMargin));
  const bool unequal = m_state.section.equalWidth == 0;
  for (const TRect& gap : layout.ColumnGaps()) {
    canvas.FillRect(gap, Color(crRulerMargin));
    canvas.FillRect({gap.left, gap.top, gap.left + 2, gap.bottom}, Color(crRulerBackground));
    canvas.FillRect({gap.right - 2, gap.top, gap.right, gap.bottom}, Color(crRulerBackground));
    // The grip moves the gap between two columns of different width, so equal columns have none;
    // it is also left out where the gap is too narrow for it.
    if (unequal && gap.Width() > m.columnGrip) {
      const int32_t left = (gap.left + gap.right - m.columnGrip) / 2;
      // Odd rows start one pixel further right and each row fills every second pixel, which makes
      // a chequered pattern.
      for (int32_t yy = gap.top + 2; yy < gap.bottom - 2; ++yy)
        for (int32_t xx = left + (yy & 1); xx < left + m.columnGrip; xx += 2)
          canvas.FillRect({xx, yy, xx + 1, yy + 1}, Color(crRulerText));
    }
  }
  if (!m_state.atRowEnd) {
    DrawIndents(canvas, layout);
    DrawTabs(canvas, layout);
  }
  const int32_t side = ScaleToUIFont(24);
  canvas.FillRect({0, 0, side, side}, Color(crRulerBackground));
  const int32_t frame = ScaleToUIFont(17);
  const int32_t at = ScaleToUIFont(3);
  canvas.FrameRect({at, at, at + frame, at + frame}, Color(crRulerText));
  const TRulerMetrics::TTabMark& mark = m.tabMarks[RulerTabKind()];
  const int32_t left = (side - mark.width) / 2;
  const int32_t top = (side - mark.height) / 2;
  DrawTabMark(canvas, {left, top, left + mark.width, top + mark.height}, RulerTabKind(), Color(crRulerTab));
}

void TRuler::DrawVertical(TCanvas& canvas, const TRulerLayout& layout) {
  canvas.FillRect(layout.topArea, Color(crRulerMargin));
  canvas.FillRect(layout.bottomArea, Color(crRulerMargin));
  canvas.FillRect(layout.textArea, Color(crRulerCore));
  DrawScale(canvas, layout);
}

// The first-line marker, the left marker and the box share one fill, the right marker has its own.
// Gray means that the format in question is reported as mixed.
void TRuler::DrawIndents(TCanvas& canvas, const TRulerLayout& layout) {
  const uint32_t line = Color(crRulerText);
  auto draw = [&](const TParFormat& format, bool mixedLeft, bool mixedRight) {
    const uint32_t leftFill = mixedLeft ? Color(crRulerGrayedTab) : Color(crRulerBackground);
    const uint32_t rightFill = mixedRight ? Color(crRulerGrayedTab) : Color(crRulerBackground);
    DrawMarker(canvas, layout.FirstLineRect(layout.FirstLineX(format)), true, leftFill, line);
    DrawMarker(canvas, layout.LeftMarkerRect(layout.LeftX(format)), false, leftFill, line);
    const TRect box = layout.LeftBoxRect(layout.LeftX(format));
    canvas.FillRect(box, leftFill);
    canvas.FrameRect(box, line);
    DrawMarker(canvas, layout.RightMarkerRect(layout.RightX(format)), false, rightFill, line);
  };
  bool mixedLeft = false;
  bool mixedRight = false;
  const TParFormat& leftFormat = layout.LeftMarkerFormat(&mixedLeft);
  layout.RightMarkerFormat(&mixedRight);
  if (m_drag.kind == TDragKind::Indent) {
    // The start positions stay in the mixed colours under the dragged markers.
    draw(m_drag.startFormat, true, true);
    draw(m_drag.format, false, false);
    return;
  }
  // The left and right indents may come from different formats, so the right one is copied into a
  // copy of the left format and a single call can draw them all.
  TParFormat shown = leftFormat;
  CopyParProp(shown, ppRightIndent, layout.RightMarkerFormat());
  draw(shown, mixedLeft, mixedRight);
}

// Draws the set stops, the preview of a new one and then the default stops. When no common table
// exists, the index is kUnsetProp and table 0 stands in for it, as in the preview and the click
// that adds a stop.
void TRuler::DrawTabs(TCanvas& canvas, const TRulerLayout& layout) {
  const TRulerMetrics& m = RulerMetrics();
  const int32_t index = layout.TabTableIndex();
  const TTabTable& tabs = TabManager().Table(index == kUnsetProp ? 0 : index);
  const int32_t zero = layout.IndentZero();
  int32_t last = 0;
  for (int i = 0; i < tabs.Count(); ++i) {
    const TTabStop stop = UnpackTabStop(tabs[i]);
    const auto kind = static_cast<int32_t>(stop.alignment);
    // The farthest set stop; default stops begin only behind it.
    last = std::max(last, stop.position);
    // A dragged stop stays gray at its old place, and a second mark shows the new one unless the
    // stop is about to be removed.
    const bool dragged = m_drag.kind == TDragKind::Tab && i == m_drag.tab;
    const int32_t x = zero + m_state.Pixels(stop.position);
    DrawTabMark(canvas, layout.TabRect(x, kind), kind, Color(dragged ? crRulerGrayedTab : crRulerTab));
    if (dragged && !m_drag.removing) {
      const int32_t moved = zero + m_state.Pixels(m_drag.tabPosition);
      DrawTabMark(canvas, layout.TabRect(moved, kind), kind, Color(crRulerTab));
    }
  }
  if (m_preview) {
    const int32_t x = zero + m_state.Pixels(*m_preview);
    DrawTabMark(canvas, layout.TabRect(x, RulerTabKind()), RulerTabKind(), Color(crRulerNewTab));
  }
  // Default stops: only where the paragraphs agree on their table.
  const int32_t width = m_state.defaultTabWidth;
  // Default stops are also left out when they would be too dense to tell apart; the width test
  // guards the division below.
  if (index == kUnsetProp || width <= 0 || m_state.Pixels(width) < m.minDefaultTabSpacing) return;
  const int32_t end = layout.ColumnOffsets().width - m_state.cellLeft;
  // The first multiple of the default width beyond the last set stop. With a width of 720, a last
  // stop at 1000 gives 1440, and one at exactly 1440 gives 2160.
  for (int32_t at = (last / width + 1) * width; at <= end; at += width) {
    const int32_t x = zero + m_state.Pixels(at);
    canvas.FillRect({x, layout.band.bottom - m.defaultTabHeight, x + m.pixel, layout.band.bottom}, Color(crRulerText));
  }
}

// ---- New-tab preview

void TRuler::TrackPreview(platform::TPoint point) {
  std::optional<int32_t> preview;
  if (m_orientation == TRulerOrientation::Horizontal && m_form.CanEdit() && !IsMouseOrRulerTracking(*m_form.Doc) &&
      !m_state.atRowEnd) {
    const TRulerLayout layout = Layout();
    if (layout.HitTest(point).element == reTextArea) {
      // The same rounding as in AddTabAt, so a click puts the stop where the preview shows it.
      const int32_t position = SnapRulerPosition(layout.TwipsInColumn(point.x) - m_state.cellLeft, kUnsetProp, {}, false);
      const int32_t index = layout.TabTableIndex();
      const TTabTable& tabs = TabManager().Table(index == kUnsetProp ? 0 : index);
      // Offers only places a click would accept: right of zero, inside the column and not yet
      // taken.
      if (position > 0 && position <= layout.ColumnOffsets().width && !tabs.HasTabStop(position)) preview = position;
    }
  }
  // Mouse moves are frequent; the ruler is repainted only when the snapped position changes.
  if (preview == m_preview) return;
  m_preview = preview;
  InvalidateAll();
}

void TRuler::leaveEvent(QEvent* event) {
  if (m_preview) {
    m_preview.reset();
    InvalidateAll();
  }
  platform::ui::TCustomControl::leaveEvent(event);
}

// ---- Mouse events

void TRuler::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) WMLButtonDown(KeysOf(event), PointOf(event));
  if (event->button() == Qt::RightButton) WMRButtonDown();
}

void TRuler::mouseMoveEvent(QMouseEvent* event) {
  if (!Dragging()) TrackPreview(PointOf(event));
  WMMouseMove(KeysOf(event), PointOf(event));
}

void TRuler::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) WMLButtonUp(KeysOf(event), PointOf(event));
}

// Qt delivers the second press of a double click here and not to mousePressEvent. The first press
// has already gone through WMLButtonDown, so a double click in the text area may have set a tab
// stop before the dialog opens.
void TRuler::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) WMLButtonDblClk(PointOf(event));
}

void TRuler::CancelMode() { WMCancelMode(); }

// Starts a drag, except on the tab selector and in the text area, where the press itself does the
// work and m_drag stays empty.
void TRuler::WMLButtonDown(uint8_t keys, platform::TPoint point) {
  if (!m_form.CanEdit()) return;
  platform::ui::HideHint();
  // Pending painting is finished and the caret hidden before the first guide line. That line is
  // removed by drawing it again, so anything painted over it in between would leave traces.
  m_form.UpdateNow();
  m_form.HideCaret();
  if (m_preview) {
    m_preview.reset();
    InvalidateAll();
  }
  const TRulerHit hit = HitTest(point);
  m_drag = {};
  // The distance between the mouse and the element's own position. WMMouseMove subtracts it, so
  // the element doesn't jump to the mouse on the first move.
  m_drag.grab = hit.offset;
  m_feedback.text.clear();
  switch (hit.element) {
    case reTabSelector:
      // Steps through kinds 0 to 4 and from 4 back to 0.
      SetRulerTabKind((RulerTabKind() + 1) % 5);
      NotifyTabKindChanged();
      return;
    case reLeftMarginEdge:
    case reRightMarginEdge:
    case reTopEdge:
    case reBottomEdge: PressMargin(hit); break;
    case reTextArea:
      if (m_orientation == TRulerOrientation::Horizontal && !m_state.atRowEnd) AddTabAt(point);
      return;
    case reFirstLineMarker:
    case reLeftMarker:
    case reLeftIndentBox:
    case reRightMarker: PressIndent(hit); break;
    case reTabStop: {
      const TRulerLayout layout = Layout();
      const TTabTable& tabs = TabManager().Table(layout.TabTableIndex() == kUnsetProp ? 0 : layout.TabTableIndex());
      m_drag.kind = TDragKind::Tab;
      m_drag.tab = hit.tab;
      m_drag.tabStart = m_drag.tabPosition = UnpackTabStop(tabs[hit.tab]).position;
      m_drag.startFormat = layout.LeftMarkerFormat();
      break;
    }
    case reGapLeftEdge:
    case reGapGrip:
    case reGapRightEdge: PressColumn(hit); break;
    default: return;
  }
  (void)keys;
  // From here on moves and the release reach the ruler even when the mouse leaves it, which
  // dragging a tab stop off the ruler depends on.
  platform::ui::SetCapture(this);
  const TRulerLayout layout = Layout();
  int32_t guide = point.x - hit.offset;
  if (m_orientation == TRulerOrientation::Vertical) guide = point.y - hit.offset;
  // The stop's own position is used, so the guide matches the drawn mark exactly.
  if (m_drag.kind == TDragKind::Tab) guide = layout.IndentZero() + m_state.Pixels(m_drag.tabPosition);
  ShowDragFeedback(guide);
}

// Sets the number of the dragged value: 0 left, 1 right, 2 top, 3 bottom margin, 4 header
// distance, 5 footer distance. MarginValue, SetMarginValue, MoveMargin and CommitMargin all rely
// on this numbering.
void TRuler::PressMargin(const TRulerHit& hit) {
  const bool header = m_state.editedArea == TEditedArea::Header;
  const bool footer = m_state.editedArea == TEditedArea::Footer;
  m_drag.kind = TDragKind::Margin;
  switch (hit.element) {
    case reLeftMarginEdge: m_drag.which = 0; break;
    case reRightMarginEdge: m_drag.which = 1; break;
    // The vertical edges belong to the edited area: its top is the footer's start, its bottom
    // the header's end.
    case reTopEdge: m_drag.which = footer ? 3 : header ? 4 : 2; break;
    // The bottom edge belongs to the top margin while the header is edited, to the footer distance
    // in the footer, and to the bottom margin otherwise.
    default: m_drag.which = header ? 2 : footer ? 5 : 3; break;
  }
  m_drag.startValue = m_drag.value = MarginValue(m_state, m_drag.which);
}

int32_t TRuler::MarginValue(const TRulerState& state, int32_t which) const {
  switch (which) {
    case 0: return state.page.marginLeft;
    case 1: return state.page.marginRight;
    case 2: return state.page.marginTop;
    case 3: return state.page.marginBottom;
    case 4: return state.page.headerDistance;
    default: return state.page.footerDistance;
  }
}

void TRuler::SetMarginValue(TRulerState& state, int32_t which, int32_t value) const {
  switch (which) {
    case 0: state.page.marginLeft = value; break;
    case 1: state.page.marginRight = value; break;
    case 2: state.page.marginTop = value; break;
    case 3: state.page.marginBottom = value; break;
    case 4: state.page.headerDistance = value; break;
    default: state.page.footerDistance = value; break;
  }
}

void TRuler::PressIndent(const TRulerHit& hit) {
  const TRulerLayout layout = Layout();
  m_drag.kind = TDragKind::Indent;
  m_drag.which = hit.element - reFirstLineMarker;
  // The right marker may show another format than the left ones, so each drag starts from the
  // format its marker is drawn with.
  m_drag.startFormat = m_drag.which == 3 ? layout.RightMarkerFormat() : layout.LeftMarkerFormat();
  m_drag.format = m_drag.startFormat;
}

void TRuler::PressColumn(const TRulerHit& hit) {
  m_drag.kind = hit.element == reGapGrip ? TDragKind::ColumnGap : TDragKind::ColumnEdge;
  m_drag.rightEdge = hit.element == reGapRightEdge;
  m_drag.column = hit.column;
  // Equal columns get records to change; unequal ones have theirs.
  if (m_state.section.equalWidth != 0) MakeColumnWidthsExplicit(m_state.section, m_state.page);
  const TColumnBounds column = GetColumnBounds(m_state.section, m_state.page, hit.column);
  // The column to the right of the gap, whose width changes along with this one.
  const TColumnBounds next = GetColumnBounds(m_state.section, m_state.page, hit.column + 1);
  // The start values stay fixed during the drag. Moves compute from them and not from the previous
  // step, so rounding doesn't add up.
  m_drag.spacingStart = m_drag.spacing = column.gap;
  m_drag.widthStart = m_drag.width = column.width;
  m_drag.nextWidthStart = m_drag.nextWidth = next.width;
}

void TRuler::AddTabAt(platform::TPoint point) {
  const TRulerLayout layout = Layout();
  const int32_t index = layout.TabTableIndex();
  // Works on a copy, because a table in the manager can be shared; InternTable below returns the
  // index for the changed one.
  TTabTable tabs = TabManager().Table(index == kUnsetProp ? 0 : index);
  if (tabs.Count() >= kMaxTabStops) {
    ShowMessageBox("Too many tab stops.", TMessageKind::Information, kButtonOk);
    return;
  }
  const int32_t position = SnapRulerPosition(layout.TwipsInColumn(point.x) - m_state.cellLeft, kUnsetProp, {}, false);
  if (position <= 0 || position > layout.ColumnOffsets().width || tabs.HasTabStop(position)) return;
  tabs.AddTabStop(position, static_cast<TTabAlign>(RulerTabKind()), TTabLeader::None);
  tabs.SortTabStops();
  TFormatTabsArgs args;
  // The operation takes the default width together with the table, so the document's present value
  // is passed along unchanged.
  args.defaultTabWidth = m_form.Doc->defaultTabWidth;
  args.tabTable = TabManager().InternTable(tabs);
  PerformOperation(*m_form.Doc, TOperationKind::FormatTabs, args);
  FireSound(kSoundPlaceTabStop);
  // No drag is active here, so the new stop shows at once.
  UpdateFromDocument();
}

void TRuler::WMMouseMove(uint8_t keys, platform::TPoint point) {
  if (!Dragging()) {
    const int32_t element = HitTest(point).element;
    // The range test needs the left edge, grip and right edge of a gap to be consecutive
    // enumerators.
    if (element == reLeftMarginEdge || element == reRightMarginEdge || (element >= reGapLeftEdge && element <= reGapRightEdge))
      setCursor(Qt::SizeHorCursor);
    else if (element == reTopEdge || element == reBottomEdge)
      setCursor(Qt::SizeVerCursor);
    else
      unsetCursor();
    return;
  }
  const bool horizontal = m_orientation == TRulerOrientation::Horizontal;
  const int32_t position = (horizontal ? point.x : point.y) - m_drag.grab;
  switch (m_drag.kind) {
    case TDragKind::Margin: MoveMargin(keys, position); break;
    case TDragKind::Indent: MoveIndent(keys, position); break;
    // The tab needs both coordinates, since leaving the ruler at its side means removal.
    case TDragKind::Tab: MoveTab(keys, {point.x - m_drag.grab, point.y}); break;
    case TDragKind::ColumnEdge: MoveColumnEdge(keys, position); break;
    case TDragKind::ColumnGap: MoveColumnGap(keys, position); break;
    case TDragKind::None: break;
  }
  const QPoint inForm = mapTo(m_form.Widget(), QPoint(point.x, point.y));
  m_form.StartDragAutoScroll({inForm.x(), inForm.y()}, (keys & kKeyCtrl) != 0);
}

// Turns the mouse position into a margin, limits it and applies it to the ruler's copy, so the
// ruler shows the new layout during the drag while the document stays as it was.
void TRuler::MoveMargin(uint8_t keys, int32_t position) {
  const TRulerLayout layout = Layout();
  const TPageSettings& page = m_state.page;
  // Distance from the page edge the margin is measured from.
  int32_t distance = 0;
  // Right margin, bottom margin and footer distance are measured from the far edge of the page.
  const bool fromEnd = m_drag.which == 1 || m_drag.which == 3 || m_drag.which == 5;
  if (m_orientation == TRulerOrientation::Horizontal)
    distance = fromEnd ? layout.band.right - position : position - layout.band.left;
  else
    distance = fromEnd ? layout.band.bottom - position : position - layout.band.top;
  int32_t value = 0;
  // Beyond the page edge the distance is negative and the value stays 0.
  if (distance >= 0) value = Snap(keys, m_state.Twips(distance), m_drag.startValue);
  // Each margin leaves kMinTextExtent next to the opposite one: on a page 12240 wide with a right
  // margin of 1800 the left one ends at 10260. Header and footer distances may take up to 40
  // percent of the height, 6336 of 15840.
  switch (m_drag.which) {
    case 0: value = std::min(value, page.pageWidth - page.marginRight - kMinTextExtent); break;
    case 1: value = std::min(value, page.pageWidth - page.marginLeft - kMinTextExtent); break;
    case 2: value = std::min(value, page.pageHeight - page.marginBottom - kMinTextExtent); break;
    case 3:
      value = std::min(value, page.pageHeight - page.marginTop - kMinTextExtent);
      // The footer's top never goes below the footer itself.
      if (m_state.editedArea == TEditedArea::Footer && value < page.footerDistance) value = m_drag.value;
      break;
    default: value = std::min(value, page.pageHeight * 40 / 100); break;
  }
  value = std::max(0, value);
  if (value == m_drag.value) return;
  m_drag.value = value;
  FireSound(kSoundChangeMargin);
  SetMarginValue(m_state, m_drag.which, value);
  // Must be updated before the columns are fitted, as they have to fill the new text width.
  m_state.page.textWidth = m_state.page.pageWidth - m_state.page.marginLeft - m_state.page.marginRight;
  FitColumnWidthsToPage(m_state.section, m_state.page);
  Changed();
  // The layout from the beginning of the method predates the change, so a second one gives the
  // edge for the guide line.
  const TRulerLayout after = Layout();
  const bool horizontal = m_orientation == TRulerOrientation::Horizontal;
  int32_t edge = 0;
  if (horizontal) edge = m_drag.which == 0 ? after.textArea.left : after.textArea.right;
  else edge = m_drag.which == 2 || (m_drag.which == 3 && m_state.editedArea == TEditedArea::Footer) ? after.textArea.top : after.textArea.bottom;
  // The header distance moves the upper edge of the header's area, which the choice above doesn't
  // cover.
  if (m_drag.which == 4) edge = m_state.editedArea == TEditedArea::Header ? after.textArea.top : after.textArea.bottom;
  ShowDragFeedback(edge);
}

// Changes m_drag.format only. m_state keeps the old indents, so DrawIndents can show the start
// positions beneath the moving markers.
void TRuler::MoveIndent(uint8_t keys, int32_t position) {
  const TRulerLayout layout = Layout();
  const TPageSettings& page = m_state.page;
  const int32_t p = layout.TwipsInColumn(position);
  const int32_t width = layout.ColumnOffsets().width;
  TParFormat& format = m_drag.format;
  const int32_t left = GetParProp(format, ppLeftIndent);
  const int32_t first = GetParProp(format, ppFirstIndent);
  const TParFormat before = format;
  switch (m_drag.which) {
    case 0: {
      // The first-line indent is relative to the left indent, so the marker's place is their sum.
      const int32_t start = GetParProp(m_drag.startFormat, ppLeftIndent) + GetParProp(m_drag.startFormat, ppFirstIndent);
      int32_t line = Snap(keys, p - m_state.cellLeft, start);
      // From the page edge, a negative indent as large as the margin, up to the column's width.
      line = std::clamp(line, -page.marginLeft, width);
      // With a left indent of 720, a first line dragged to 1080 gives an indent of 360.
      SetParProp(format, ppFirstIndent, line - left);
      break;
    }
    case 1:
    case 2: {
      int32_t value = Snap(keys, p - m_state.cellLeft, GetParProp(m_drag.startFormat, ppLeftIndent));
      value = std::clamp(value, -page.marginLeft, width);
      SetParProp(format, ppLeftIndent, value);
      // The left marker alone keeps the first line where it is; the box moves both.
      if (m_drag.which == 1) SetParProp(format, ppFirstIndent, first - (value - left));
      break;
    }
    default: {
      // Counted from the column's right side inwards: in a column 9000 wide without a cell inset,
      // position 8280 is an indent of 720.
      int32_t value = Snap(keys, width - p - m_state.cellRight, GetParProp(m_drag.startFormat, ppRightIndent));
      value = std::clamp(value, -page.marginRight, width);
      SetParProp(format, ppRightIndent, value);
      break;
    }
  }
  if (format == before) return;
  FireSound(kSoundDragBox);
  Changed();
  const TRulerLayout after = Layout();
  const int32_t guide = m_drag.which == 0 ? after.FirstLineX(format) : m_drag.which == 3 ? after.RightX(format) : after.LeftX(format);
  ShowDragFeedback(guide);
}

// Moves the stop or, outside the text columns' range or the ruler itself, marks it for removal.
// The table isn't changed until CommitTab.
void TRuler::MoveTab(uint8_t keys, platform::TPoint point) {
  const TRulerLayout layout = Layout();
  const int32_t index = layout.TabTableIndex();
  const TTabTable& tabs = TabManager().Table(index == kUnsetProp ? 0 : index);
  const TRect area{layout.textArea.left + layout.ColumnOffsets().left, 0, layout.tabArea.right, height()};
  const bool inside = point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
  const int32_t position = Snap(keys, layout.TwipsInColumn(point.x) - m_state.cellLeft, m_drag.tabStart);
  if (!inside || position <= 0) {
    // Removal is announced once, on leaving; tabPosition keeps its value, and coming back inside
    // clears the mark.
    if (!m_drag.removing) {
      m_drag.removing = true;
      EraseDragFeedback();
      Changed();
    }
    return;
  }
  const int held = tabs.FindTabStop(position);
  // Another stop's place is not taken: the stop stays at its last free one.
  if (held >= 0 && held != m_drag.tab) return;
  const bool moved = position != m_drag.tabPosition;
  // A stop that returns to its last position has not moved, but it still has to be shown again,
  // hence the second test.
  if (!moved && !m_drag.removing) return;
  m_drag.tabPosition = position;
  m_drag.removing = false;
  if (moved) FireSound(kSoundDragTabStop);
  Changed();
  ShowDragFeedback(layout.IndentZero() + m_state.Pixels(position));
}

// Changes the spacing of one gap by either of its edges. Equal columns share one spacing, so all
// gaps change; with unequal ones only the column on the dragged side gives or takes the space.
void TRuler::MoveColumnEdge(uint8_t keys, int32_t position) {
  const TRulerLayout layout = Layout();
  TSectionFormat& section = m_state.section;
  const int32_t mouse = m_state.Twips(position - layout.textArea.left);
  const TColumnBounds column = GetColumnBounds(section, m_state.page, m_drag.column);
  int32_t spacing = m_drag.spacing;
  if (section.equalWidth != 0) {
    // Spacings in steps of half a scale subdivision; the one whose edge lies nearest wins.
    const int32_t step = std::max<int32_t>(1, MulDivRound(m_state.Twips(layout.labelPixels), 1, 2 * std::max(1, layout.subdivisions)));
    const int32_t count = section.columnCount;
    int32_t best = spacing;
    int32_t bestDistance = INT32_MAX;
    // Tries each multiple of the step and computes where the dragged edge would lie. With a text
    // width of 9360, two columns and a spacing of 720, the columns are 4320 wide and the first gap
    // runs from 4320 to 5040.
    for (int32_t n = m_state.page.textWidth / step; n >= 0; --n) {
      const int32_t s = n * step;
      const int32_t width = (m_state.page.textWidth - (count - 1) * s) / count;
      // Spacings that leave no room for the columns are skipped.
      if (width <= 0) continue;
      const int32_t columnStart = m_drag.column * (width + s);
      const int32_t edge = columnStart + width + (m_drag.rightEdge ? s : 0);
      const int32_t distance = std::abs(edge - mouse);
      // The loop runs from large to small, so of two equally near spacings the larger one stays.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = s;
      }
    }
    spacing = best;
  } else if (m_drag.rightEdge) {
    const int32_t end = column.x + column.width;
    // The gap takes at most four fifths of what it shares with the next column: 720 and 4320 make
    // 5040 and a limit of 4032, which leaves that column 1008.
    const int32_t limit = (m_drag.spacingStart + m_drag.nextWidthStart) * 4 / 5;
    spacing = std::clamp(Snap(keys, mouse - end, m_drag.spacingStart), 0, limit);
  } else {
    // The gap's right side is the fixed point. It is the same at each move, because the column
    // loses exactly what the gap gains.
    const int32_t gapRight = column.x + column.width + m_drag.spacing;
    const int32_t limit = (m_drag.widthStart + m_drag.spacingStart) * 4 / 5;
    spacing = std::clamp(Snap(keys, gapRight - mouse, m_drag.spacingStart), 0, limit);
  }
  if (spacing == m_drag.spacing) return;
  if (section.equalWidth != 0) {
    section.columnGap = spacing;
    // The records are kept equal to columnGap before the widths are worked out again from the new
    // spacing.
    for (TColumnFormat& c : section.columns) c.spaceAfter = spacing;
    MakeColumnWidthsExplicit(section, m_state.page);
  } else {
    const auto i = static_cast<size_t>(m_drag.column);
    // Taken from the start value, so the sum of gap and column stays constant: a spacing that
    // grows from 720 to 900 narrows a column of 4320 to 4140.
    const int32_t change = spacing - m_drag.spacingStart;
    section.columns[i].spaceAfter = spacing;
    if (m_drag.rightEdge)
      section.columns[i + 1].width = m_drag.nextWidthStart - change;
    else
      section.columns[i].width = m_drag.widthStart - change;
  }
  m_drag.spacing = spacing;
  FireSound(kSoundChangeMargin);
  Changed();
  const TColumnBounds after = GetColumnBounds(section, m_state.page, m_drag.column);
  const int32_t edge = after.x + after.width + (m_drag.rightEdge ? after.gap : 0);
  ShowDragFeedback(Layout().textArea.left + m_state.Pixels(edge));
}

// Moves the whole gap: one column grows by what its neighbour loses, while the spacing stays the
// same.
void TRuler::MoveColumnGap(uint8_t keys, int32_t position) {
  const TRulerLayout layout = Layout();
  TSectionFormat& section = m_state.section;
  const int32_t mouse = m_state.Twips(position - layout.textArea.left);
  const TColumnBounds column = GetColumnBounds(section, m_state.page, m_drag.column);
  const int32_t total = m_drag.widthStart + m_drag.nextWidthStart;
  // The mouse stands for the middle of the gap, so half the spacing is taken off to get the
  // column's width.
  int32_t width = Snap(keys, mouse - column.x - m_drag.spacing / 2, m_drag.widthStart);
  // With both widths together 8640, the result lies between 720 and 7920. A column that began
  // narrower than the minimum keeps its starting width as the limit, so that a mere touch doesn't
  // change it.
  width = std::max(width, std::min(kMinColumnWidth, m_drag.widthStart));
  width = std::min(width, std::max(total - kMinColumnWidth, m_drag.widthStart));
  if (width == m_drag.width) return;
  const auto i = static_cast<size_t>(m_drag.column);
  section.columns[i].width = width;
  section.columns[i + 1].width = total - width;
  m_drag.width = width;
  m_drag.nextWidth = total - width;
  FireSound(kSoundChangeMargin);
  Changed();
  // The column's start doesn't depend on its own width, so the bounds read before the change still
  // serve here.
  ShowDragFeedback(layout.textArea.left + m_state.Pixels(column.x + width + m_drag.spacing / 2));
}

void TRuler::Changed() { InvalidateAll(); }

// The commit comes first because cancelling clears m_drag, from which the commit methods take
// their values.
void TRuler::WMLButtonUp(uint8_t, platform::TPoint) {
  if (!m_form.CanEdit()) return;
  switch (m_drag.kind) {
    // A press without a drag has hidden the caret as well, so it is asked for again here.
    case TDragKind::None: m_form.RequestShowCaret(); return;
    case TDragKind::Margin: CommitMargin(); break;
    case TDragKind::Indent: CommitIndent(); break;
    case TDragKind::Tab: CommitTab(); break;
    case TDragKind::ColumnEdge:
    case TDragKind::ColumnGap: CommitColumns(); break;
  }
  m_form.WMCancelMode();
}

// Applies the one dragged value to the sections of the selection, or to the caret's section.
void TRuler::CommitMargin() {
  if (m_drag.value == m_drag.startValue) return;
  TPageSettings settings;
  // Clears all settings first, so that only the value assigned below is carried to the sections
  // and their other margins remain.
  ClearPageParams(settings);
  int32_t which = m_drag.which;
  // On an odd page with mirror margins the shown left margin is the right one.
  if (m_state.MirroredOddPage() && which <= 1) which = 1 - which;
  const int32_t value = m_drag.value;
  switch (which) {
    case 0: settings.marginLeft = value; break;
    case 1: settings.marginRight = value; break;
    case 2: settings.marginTop = value; break;
    case 3:
      if (m_state.editedArea == TEditedArea::Footer && value < m_state.page.footerDistance) return;
      settings.marginBottom = value;
      break;
    case 4: settings.headerDistance = value; break;
    default: settings.footerDistance = value; break;
  }
  // Set before the operation, so that UpdateFromDocument ignores calls made while it runs.
  // WMCancelMode later sees from it that m_state is to be kept.
  m_drag.committing = true;
  TDoc& doc = *m_form.Doc;
  TTextRange range{doc.caret, doc.caret};
  const TCompoundFragment& selection = doc.Selection();
  if (selection.GetCount() == 1) {
    const TTextRange only = selection.GetRange(0);
    // The selection counts only if the caret lies in it, both ends included, compared by paragraph
    // and then by character. Otherwise the empty range at the caret is used.
    const bool holdsCaret = (only.start.paragraph < doc.caret.paragraph ||
                             (only.start.paragraph == doc.caret.paragraph && only.start.character <= doc.caret.character)) &&
                            (doc.caret.paragraph < only.end.paragraph ||
                             (doc.caret.paragraph == only.end.paragraph && doc.caret.character <= only.end.character));
    if (holdsCaret) range = only;
  }
  (void)ApplySectionFormatting(doc, TApplyTo::SelectedSections, &range, nullptr, nullptr, &settings,
                               TSectionSettingsKind::PageSettings);
}

void TRuler::CommitIndent() {
  m_drag.committing = true;
  // Starts with nothing set, so only the dragged side's indents reach the paragraphs and their
  // other properties are left alone.
  TParFormat record = AllUnsetParFormat();
  if (m_drag.which == 3) {
    CopyParProp(record, ppRightIndent, m_drag.format);
  } else {
    // Both go together, because dragging the left marker changes the first-line indent too.
    CopyParProp(record, ppFirstIndent, m_drag.format);
    CopyParProp(record, ppLeftIndent, m_drag.format);
  }
  if (m_drag.format == m_drag.startFormat) return;
  TDoc& doc = *m_form.Doc;
  // The arguments hold plain pointers to this fragment and to record, so both locals have to live
  // until the operation is done.
  const TFragmentPtr fragment = SelectionCopy(doc);
  TFormatParagraphsArgs args;
  args.fragments = fragment.get();
  args.format = &record;
  TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
  PerformOperation(doc, TOperationKind::FormatParagraphs, args);
}

// Builds a new table from the old one. It leaves committing off: a tab drag doesn't alter m_state,
// and WMCancelMode reads the new stops from the document.
void TRuler::CommitTab() {
  if (!m_drag.removing && m_drag.tabPosition == m_drag.tabStart) return;
  const TRulerLayout layout = Layout();
  const int32_t index = layout.TabTableIndex();
  TTabTable tabs = TabManager().Table(index == kUnsetProp ? 0 : index);
  // The index dates from the press, so it is checked against the table as it is now.
  if (m_drag.tab < 0 || m_drag.tab >= tabs.Count()) return;
  const TTabStop dragged = UnpackTabStop(tabs[m_drag.tab]);
  TTabTable result;
  for (int i = 0; i < tabs.Count(); ++i)
    if (i != m_drag.tab) result.AddPackedTabStop(tabs[i]);
  // The stop is added again at its new place with its own alignment and leader; when it is being
  // removed it is simply left out of the copy.
  if (!m_drag.removing) result.AddTabStop(m_drag.tabPosition, dragged.alignment, dragged.leader);
  result.SortTabStops();
  TFormatTabsArgs args;
  args.defaultTabWidth = m_form.Doc->defaultTabWidth;
  args.tabTable = result.Count() == 0 ? 0x8000 : TabManager().InternTable(result);
  PerformOperation(*m_form.Doc, TOperationKind::FormatTabs, args);
  FireSound(kSoundPlaceTabStop);
}

void TRuler::CommitColumns() {
  // An edge drag changes the spacing and a grip drag the width, so both have to be unchanged for
  // there to be nothing to do.
  if (m_drag.spacing == m_drag.spacingStart && m_drag.width == m_drag.widthStart) return;
  m_drag.committing = true;
  TDoc& doc = *m_form.Doc;
  const TCompoundFragment& selection = doc.Selection();
  // Several sections are meant only if a non-empty selection starts in the main text; otherwise
  // the change goes to the current section.
  const bool selected = selection.GetCount() > 0 && !selection.IsEmpty() && doc.StoryOfPar(selection.GetRange(0).start.paragraph) == TStory::Main;
  (void)ApplySectionFormatting(doc, selected ? TApplyTo::SelectedSections : TApplyTo::ThisSection, nullptr, nullptr,
                               &m_state.section, nullptr, TSectionSettingsKind::SectionFormat);
}

void TRuler::WMLButtonDblClk(platform::TPoint point) {
  const TRulerHit hit = HitTest(point);
  const bool horizontal = m_orientation == TRulerOrientation::Horizontal;
  TDocFormHooks& hooks = DocFormHooks();
  auto run = [&](int32_t id) {
    if (hooks.executeCommand) hooks.executeCommand(id);
  };
  switch (hit.element) {
    case reTabSelector:
      // The second click of a quick pair doesn't arrive as a press, so the kind has to step on
      // here as well.
      SetRulerTabKind((RulerTabKind() + 1) % 5);
      NotifyTabKindChanged();
      return;
    case reTextArea:
    case reTabStop:
    case reTextColumn:
      if (horizontal) {
        // On a stop the dialog gets that stop's index, on an empty place kUnsetProp. The vertical
        // ruler has no tabs and goes on to the page settings.
        if (hooks.executeIntCommand) hooks.executeIntCommand(kCommandTabsDialog, hit.element == reTabStop ? hit.tab : kUnsetProp);
        return;
      }
      break;
    case reFirstLineMarker:
    case reLeftMarker:
    case reLeftIndentBox:
    case reRightMarker: run(kCommandParagraphFormat); return;
    case reColumnGap:
    case reGapLeftEdge:
    case reGapGrip:
    case reGapRightEdge: run(kCommandColumns); return;
    case reCellMark: run(kCommandTableProperties); return;
    default: break;
  }
  run(kCommandPageSettings);
}

void TRuler::WMRButtonDown() {
  if (m_form.CanEdit()) m_form.WMCancelMode();
}

// Ends a drag, whether committed or abandoned, and brings the ruler back in line with the
// document.
void TRuler::WMCancelMode() {
  if (m_preview) {
    m_preview.reset();
    InvalidateAll();
  }
  if (!Dragging()) return;
  delete m_feedback.window.data();
  // Has to be read before m_drag is cleared on the next line.
  const bool committed = m_drag.committing;
  // Cleared before the capture is released, so a CancelMode call arriving from there finds no drag
  // and returns. UpdateFromDocument needs it too, since during a drag it would take over nothing
  // but the scroll position.
  m_drag = {};
  EraseDragFeedback();
  if (platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
  // An abandoned drag may have changed margins or columns in m_state; emptying it makes the update
  // below take the document's values.
  if (!committed) m_state = {};
  UpdateFromDocument();
  // Needed even when the state is unchanged: an indent or tab drag is drawn from m_drag, and its
  // marks must go.
  InvalidateAll();
}

// ---- Feedback

void TRuler::ShowDragFeedback(int32_t position) {
  const TPageSettings& page = m_state.page;
  // The value shown is the dragged quantity itself; for the first line that is its indent relative
  // to the left one. A moved gap shows the widths of both columns instead.
  int32_t value = 0;
  std::u16string text;
  switch (m_drag.kind) {
    case TDragKind::Margin: value = m_drag.value; break;
    case TDragKind::Indent:
      value = GetParProp(m_drag.format, m_drag.which == 0 ? ppFirstIndent : m_drag.which == 3 ? ppRightIndent : ppLeftIndent);
      break;
    case TDragKind::Tab: value = m_drag.tabPosition; break;
    case TDragKind::ColumnEdge: value = m_drag.spacing; break;
    case TDragKind::ColumnGap:
      text = platform::Utf8ToUtf16(FormatMeasurement(m_drag.width) + "     " + FormatMeasurement(m_drag.nextWidth));
      break;
    case TDragKind::None: return;
  }
  (void)page;
  if (text.empty()) text = platform::Utf8ToUtf16(FormatMeasurement(value));
  // Nothing new to show, so the guide isn't erased and drawn again for no reason.
  if (m_feedback.shown && m_feedback.guide == position && m_feedback.text == text) return;
  // Erasing needs the old positions, so it comes before m_feedback is filled with the new ones.
  EraseDragFeedback();
  m_feedback.text = text;
  if (!m_feedback.window) {
    m_feedback.window = platform::ui::MakeLabelPopup(this, QStringLiteral("rulerValue"));
  }
  m_feedback.window->findChild<QLabel*>()->setText(QString::fromStdU16String(text));
  // The size must follow the new text, because the pop-up is centred on the gap by its width.
  m_feedback.window->adjustSize();
  QPoint at;
  if (m_orientation == TRulerOrientation::Horizontal) {
    int32_t left = position + 1;
    if (m_drag.kind == TDragKind::ColumnGap) left = position - m_feedback.window->width() / 2;
    at = mapToGlobal(QPoint(left, height() + kHintDistance));
  } else {
    at = mapToGlobal(QPoint(width() + kHintDistance, position + 1));
  }
  m_feedback.window->ShowAt({at.x(), at.y()});
  m_feedback.shown = true;
  m_feedback.guide = position;
  InvertGuideLine(position);
  // Marks both sides of the moving gap, provided they are more than 3 pixels from its middle: a
  // spacing of 48 pixels puts them 24 to either side.
  if (m_drag.kind == TDragKind::ColumnGap && m_state.Pixels(m_drag.spacing) / 2 > 3) {
    m_feedback.secondary[0] = position - m_state.Pixels(m_drag.spacing) / 2;
    m_feedback.secondary[1] = position + m_state.Pixels(m_drag.spacing) / 2;
    InvertGuideLine(m_feedback.secondary[0]);
    InvertGuideLine(m_feedback.secondary[1]);
  }
}

// Removes the lines by inverting them a second time at the stored positions, so it must run once
// for each showing; the shown flag sees to that.
void TRuler::EraseDragFeedback() {
  if (!m_feedback.shown) return;
  InvertGuideLine(m_feedback.guide);
  for (int32_t& line : m_feedback.secondary) {
    InvertGuideLine(line);
    // Reset, so that a later drag without side lines doesn't invert them at old positions.
    line = kNoGuide;
  }
  m_feedback.shown = false;
  if (m_feedback.window) m_feedback.window->hide();
}

// Draws or removes a line across the whole form window, as a second call at the same place undoes
// the first. Each call that draws therefore needs exactly one that erases.
void TRuler::InvertGuideLine(int32_t position) {
  if (position == kNoGuide) return;
  QWidget* window = m_form.Widget();
  if (!window) return;
  const bool horizontal = m_orientation == TRulerOrientation::Horizontal;
  // Qt's mapTo requires the form's widget to be an ancestor of the ruler.
  const QPoint at = mapTo(window, horizontal ? QPoint(position, 0) : QPoint(0, position));
  if (horizontal)
    platform::ui::DrawDottedLine(window, {at.x(), 0}, window->height(), true);
  else
    platform::ui::DrawDottedLine(window, {0, at.y()}, window->width(), false);
}

// The tab kind is common to all rulers, so the horizontal ruler of each open document that has a
// form is repainted; the sound is fired once and not for each document.
void NotifyTabKindChanged() {
  for (TDoc* doc : OpenDocuments())
    if (TDocForm* form = DocFormOf(*doc))
      if (form->Ruler) form->Ruler->InvalidateAll();
  if (DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(kSoundTabSwitch);
}
