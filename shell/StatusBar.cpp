/*
 * Lays out, paints and runs a status bar whose sections are numbered from left to right, each
 * number also being a bit in the section masks. UpdateLayout turns widths and masks into
 * rectangles, and painting, hit tests, hints and the panel all work from those rectangles. A press
 * is remembered until the release, which runs a command through the hooks. SetSectionText and
 * SetState only store their values, so a layout and a repaint must follow. A message or progress
 * display takes the place of the sections while it lasts.
 */
#include "shell/StatusBar.h"

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

#include "base/InterfaceMetrics.h"
#include "base/MeasureUnits.h"
#include "controls/InterfaceColors.h"
#include "platform/TickClock.h"

using platform::TCanvas;

namespace {

// The width is in pixels at 96 dpi and serves as a minimum that longer text can exceed.
struct TSectionInfo {
  const char* name;
  int32_t designWidth;
};
// A row's position is its section number, so the rows must keep the order of the section
// constants.
constexpr TSectionInfo kSections[kStatusSectionCount] = {
    {"Caret position (page and section)", 40},
    {"Caret position (line and column)", 40},
    {"Modified", 40},
    {"Insert/Overwrite mode", 20},
    {"Status icons", 53},
    {"Current language", 50},
    {"Spellcheck status", 33},
    {"Characters without spaces", 30},
    {"Characters with spaces", 30},
    {"Words", 30},
    {"File size", 30},
    {"Writing time", 50},
    {"Writing speed", 50},
    {"Writing target", 100},
    {"Draft View", 24},
    {"Draft View (wrap to window)", 24},
    {"Print Layout View", 24},
    {"Zoom slider", 150},
    {"Zoom", 40},
    {"Color mode", 24},
};

// Sections up to this one form the left group, which gives way when space is short; the later ones
// form the right group, which UpdateLayout does not hide.
constexpr int kLastLeftSection = ssWritingTarget;
constexpr int kLastSeparatedSection = ssDraftView;  // separators stand before sections 0 to 14
constexpr int32_t kPaddingDesign = 6;
constexpr int32_t kTextOffsetDesign = 3;
constexpr int32_t kIconCellDesign = 15;
constexpr int32_t kIconDesign = 13;
constexpr int32_t kPanelMinWidthDesign = 128;
// Holding a zoom button repeats after more than 350 ms, then after more than 50 ms each time.
constexpr uint32_t kFirstZoomRepeatMs = 350;
constexpr uint32_t kZoomRepeatMs = 50;
constexpr int32_t kZoomStep = 10;

// Commands the bar runs.
constexpr int32_t cmGoTo = 203600;
constexpr int32_t cmSave = 180;
constexpr int32_t cmToggleOverwrite = 3720;
constexpr int32_t cmLanguage = 12440;
constexpr int32_t cmWordCount = 600;
constexpr int32_t cmWordCountSelected = 1426;
constexpr int32_t cmZoomDialog = 6200;
constexpr int32_t cmZoom = 206100;
// Indexed by the section minus ssDraftView, so the order is by section and not by command number.
constexpr int32_t kViewCommands[3] = {8100, 8102, 8101};  // sections 14, 15, 16
constexpr int32_t kGoToLine = 3;

// Colours here are 0xBBGGRR, with red in the lowest byte.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kInactiveFrame = 0xC08080;
constexpr uint32_t kProgressFrame = 0x696969;
constexpr uint32_t kProgressFill = 0xEE687B;
constexpr uint32_t kPanelFrame = 0x8080D0;

// Rounds to the nearest multiple for values that are not negative: with step 5, 137 gives 139 / 5
// * 5 = 135 and 138 gives 140.
int32_t RoundToMultiple(int32_t value, int32_t step) { return (value + step / 2) / step * step; }

// Scales a 96 dpi measure to the widget's resolution: 40 becomes 60 at 144 dpi.
int32_t Design(const QWidget& widget, int32_t pixels) { return MulDivRound(pixels, widget.logicalDpiY(), 96); }

bool Has(uint32_t set, int bit) { return (set & (1u << bit)) != 0; }

// Each colour channel (0xBBGGRR) times num / den.
uint32_t ScaleChannels(uint32_t color, int num, int den, bool fullBlue) {
  const uint32_t r = (color & 0xFF) * num / den;
  const uint32_t g = ((color >> 8) & 0xFF) * num / den;
  // With fullBlue the blue channel is set to 255 whatever the factor, which turns a grey into a
  // blue tint. Otherwise 0xF0 times 9 / 10 gives 0xD8 in each channel.
  const uint32_t b = fullBlue ? 0xFF : ((color >> 16) & 0xFF) * num / den;
  return r | (g << 8) | (b << 16);
}

// QColor takes red first, and red is the low byte here.
QColor QColorOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The hyper-text markup as rich text: "\f" switches bold, a link runs from 1 2 N 3 to the next 1,
// character 14, digits, 14 switches to a colour value and 14 14 back.
QString MarkupToRichText(const QString& markup) {
  QString html;
  bool bold = false;
  bool colored = false;
  for (qsizetype i = 0; i < markup.size(); ++i) {
    const QChar c = markup[i];
    if (c == u'\f') {
      html += bold ? "</b>" : "<b>";
      bold = !bold;
    } else if (c == QChar(1) && i + 1 < markup.size() && markup[i + 1] == QChar(2)) {
      const qsizetype end = markup.indexOf(QChar(3), i + 2);
      // A link without its end mark stops the conversion and drops the rest of the text; the tags
      // for bold and colour are still closed below.
      if (end < 0) break;
      html += "<a href=\"" + markup.mid(i + 2, end - i - 2) + "\">";
      i = end;
    } else if (c == QChar(1)) {
      html += "</a>";
    } else if (c == QChar(14)) {
      const qsizetype end = markup.indexOf(QChar(14), i + 1);
      if (end < 0) break;
      // Two marks in a row hold no digits between them and end the colour.
      if (end == i + 1) {
        if (colored) html += "</span>";
        colored = false;
      } else {
        // The digits are a decimal 0xBBGGRR value, so 255 gives red. Text that is not a number
        // converts to 0, which is black.
        html += QString("<span style=\"color:%1\">").arg(QColorOf(markup.mid(i + 1, end - i - 1).toUInt()).name());
        colored = true;
      }
      i = end;
    } else {
      // Escaped so that characters such as < in the text are shown and not read as tags.
      html += QString(c).toHtmlEscaped();
    }
  }
  if (colored) html += "</span>";
  if (bold) html += "</b>";
  return html;
}

// Link 3 is missing because the panel takes that hint from a command; an unknown link gets an
// empty hint.
QString LinkHint(int link, bool enterSelects) {
  switch (link) {
    case 1:
      return enterSelects ? "Click to select all the highlighted instances.\r\rAlternatively, press the Enter key."
                          : "Click to select all the highlighted instances.";
    case 2: return "Options";
    case 4: return "Close";
    default: return {};
  }
}

// Hints separate their lines with a carriage return, while the tooltip breaks lines at a line
// feed.
QString DisplayedHint(const QString& hint) { return QString(hint).replace(u'\r', u'\n'); }

}  // namespace

// The section is not checked here or in the next function, so it must be a valid index.
const char* StatusSectionName(int section) { return kSections[section].name; }
int32_t StatusSectionDesignWidth(int section) { return kSections[section].designWidth; }

int FilledProgressCells(int32_t minimum, int32_t maximum, int32_t position) {
  // An empty range has no proportion to work out and would divide by zero below.
  if (maximum == minimum) return 0;
  // The range may run backwards: from 100 to 0, position 25 fills about three quarters of the
  // cells.
  const int32_t clamped = std::clamp(position, std::min(minimum, maximum), std::max(minimum, maximum));
  // The subtraction is done in 64 bits, as the distance between two 32-bit limits may not fit in
  // 32.
  return std::clamp(MulDivRound(static_cast<int64_t>(clamped) - minimum, kProgressCells,
                                static_cast<int64_t>(maximum) - minimum),
                    0, kProgressCells);
}

// ---- Zoom slider.

platform::TRect TZoomSliderGeometry::Thumb(int32_t zoom) const {
  const int32_t h = HalfTrack();
  // The halves have different scales: the left one covers 10 to 100, the right one 100 to 500.
  // With a half of 90 pixels, zoom 55 lies 45 left of the middle and zoom 300 lies 45 right of it.
  const int32_t offset = zoom >= 100 ? MulDivRound(h, zoom - 100, 400) : MulDivRound(h, zoom - 10, 90) - h;
  const int32_t middle = track.left + h + offset;
  const int32_t width = 4 * frame;
  const int32_t top = zoomOut.top;
  return {middle - width / 2, top, middle - width / 2 + width, top + buttonSize};
}

int32_t TZoomSliderGeometry::ZoomAt(int32_t x) const {
  const int32_t h = HalfTrack();
  // A collapsed track has no scale and would divide by zero below.
  if (h <= 0) return 100;
  const int32_t c = x - (track.left + h);
  // A zone of half a thumb's width on each side of the middle snaps to 100, which would be hard to
  // hit otherwise.
  if (std::abs(c) <= 2 * frame) return 100;
  // Reverses the left scale in steps of 5: with a half of 90 pixels, 45 pixels from the track's
  // start give 45 + 10 = 55.
  if (c < 0) return RoundToMultiple(std::max(kMinZoom, MulDivRound(x - track.left, 90, h) + 10), 5);
  // Reverses the right scale in steps of 10: with the same half, 45 pixels past the middle give
  // 204 + 100 = 304, rounded to 300.
  return RoundToMultiple(std::min(kMaxZoom, MulDivRound(c + 1, 400, h) + 100), 10);
}

TZoomPart TZoomSliderGeometry::PartAt(platform::TPoint point, int32_t zoom) const {
  if (zoomOut.Contains(point)) return TZoomPart::ZoomOut;
  if (zoomIn.Contains(point)) return TZoomPart::ZoomIn;
  // The thumb lies over the track, so it has to be tested first.
  if (Thumb(zoom).Contains(point)) return TZoomPart::Thumb;
  // The track answers over the full height of the buttons, not just on its thin line.
  if (point.x >= track.left && point.x < track.right && point.y >= zoomOut.top && point.y < zoomOut.bottom)
    return TZoomPart::Track;
  return TZoomPart::None;
}

TZoomSliderGeometry ZoomSliderGeometry(const platform::TRect& section, int32_t textHeight, int32_t frame, int32_t padding) {
  TZoomSliderGeometry g;
  g.frame = frame;
  int32_t s = textHeight + 2 * frame;
  // The button's size must be odd or even along with the line thickness, or the plus and minus
  // could not be centred. Text height 16 and frame 1 give 18, raised to 19, which leaves 9 pixels
  // on each side of a 1-pixel line.
  if (s % 2 != frame % 2) ++s;
  g.buttonSize = s;
  const int32_t top = section.top + (section.Height() - s) / 2;
  g.zoomOut = {section.left + padding, top, section.left + padding + s, top + s};
  g.zoomIn = {section.right - padding - s, top, section.right - padding, top + s};
  g.track = {g.zoomOut.right + 4 * frame, top + 3 * frame, g.zoomIn.left - 4 * frame, top + s - 3 * frame};
  // In a section too narrow for its parts the track shrinks to nothing instead of getting a
  // negative width.
  if (g.track.right < g.track.left) g.track.right = g.track.left;
  return g;
}

// The result is the parameter of the go-to command. Just in Print Layout with several sections
// does the click position matter: in a section from 10 to 51, x = 29 gives 0 and x = 30 gives 1.
int32_t GoToTargetForClick(TViewMode view, int32_t sectionCount, int32_t x, const platform::TRect& section) {
  if (sectionCount <= 1) return 0;
  if (view != TViewMode::PrintLayout) return 1;
  return x < section.left + section.Width() / 2 ? 0 : 1;
}

// ---- The select-instances panel: a frame with a hyper-text box.

struct TStatusBar::TPanel {
  // Both widgets are owned by their Qt parents; this struct just points to them.
  QFrame* frame = nullptr;
  QLabel* box = nullptr;
  // The last markup shown, kept to avoid converting the same text again.
  QString markup;
};

TStatusBar::TStatusBar(QWidget* parent) : TCustomControl(parent) {
  // Without tracking, moves arrive only while a button is held, and sections could not light up
  // under the mouse.
  setMouseTracking(true);
  for (int i = 0; i < kStatusSectionCount; ++i) m_widths[static_cast<size_t>(i)] = Design(*this, kSections[i].designWidth);
  setFixedHeight(TextHeight() + 2 * Design(*this, kTextOffsetDesign) + 2 * Frame());
}

// Defined here because TPanel is complete only in this file, and destroying the panel holder needs
// its full type.
TStatusBar::~TStatusBar() = default;

int32_t TStatusBar::Padding() const { return Design(*this, kPaddingDesign); }
// Never below 1, as the panel's width grows in steps of this value and would otherwise not
// advance.
int32_t TStatusBar::Frame() const { return std::max(1, FrameWidth); }
int32_t TStatusBar::TextHeight() const { return QFontMetrics(font()).height(); }
int32_t TStatusBar::MeasureText(const QString& text) const { return QFontMetrics(font()).horizontalAdvance(text); }

platform::TCanvasFont TStatusBar::CanvasFont(uint32_t color) const {
  platform::TCanvasFont canvasFont;
  canvasFont.face.family = font().family().toStdU16String();
  // Taken from the resolved font, because a QFont set in points reports -1 as its pixel size.
  canvasFont.face.pixelSize = QFontInfo(font()).pixelSize();
  canvasFont.color = color;
  return canvasFont;
}

// m_switchedOn is the choice made from outside; m_hidden is what UpdateLayout took away for lack
// of space.
bool TStatusBar::IsShown(int section) const { return Has(m_switchedOn, section) && !Has(m_hidden, section); }

// A click needs three things: the section belongs to the clickable set, saving is enabled in the
// case of ssModified, and the section's command gives no reason for being disabled.
bool TStatusBar::IsClickable(int section) const {
  if (!Has(kClickableSections, section)) return false;
  if (section == ssModified && !m_state.saveEnabled) return false;
  return WhyCommandDisabled(section).isEmpty();
}

int32_t TStatusBar::SectionCommand(int section) const {
  const bool severalSelected = m_state.selectedDocuments > 1;
  switch (section) {
    case ssPagePosition:
    case ssLinePosition: return cmGoTo;
    case ssModified: return cmSave;
    case ssInsertMode: return cmToggleOverwrite;
    case ssLanguage: return cmLanguage;
    case ssCharsWithoutSpaces:
    case ssCharsWithSpaces:
    // A selection wins over several selected documents here, while the file size below ignores the
    // selection.
    case ssWords: return m_state.hasSelection || !severalSelected ? cmWordCount : cmWordCountSelected;
    case ssFileSize: return severalSelected ? cmWordCountSelected : cmWordCount;
    case ssDraftView:
    case ssDraftWrapView:
    case ssPrintLayoutView: return kViewCommands[section - ssDraftView];
    case ssZoom: return cmZoomDialog;
    // Zero stands for a section without a command of its own; WhyCommandDisabled then asks no
    // hook.
    default: return 0;
  }
}

QString TStatusBar::WhyCommandDisabled(int section) const {
  const int32_t command = SectionCommand(section);
  return command != 0 ? m_hooks.disabledHint(command) : QString();
}

void TStatusBar::SetSwitchedOn(uint32_t sections) {
  // Bits beyond the last section are dropped: with 20 sections the mask is 0xFFFFF.
  m_switchedOn = sections & ((1u << kStatusSectionCount) - 1);
  UpdateLayout();
}

void TStatusBar::SetSectionText(int section, const QString& text) {
  auto& stored = m_texts.at(static_cast<size_t>(section));
  if (stored == text) return;
  stored = text;
  auto& width = m_widths[static_cast<size_t>(section)];
  // The width only grows here, so neighbours do not shift back and forth as counts change. The new
  // width takes effect at the next UpdateLayout.
  width = std::max(width, MeasureText(text) + 2 * Padding());
}

void TStatusBar::SetState(const TStatusBarState& state) {
  // The position texts differ by view, so their widths start again when it changes.
  if (state.hasDocument && state.viewMode != m_shownViewMode) {
    // This is the one place where a width can shrink again, down to the larger of the design width
    // and the present text.
    for (const int section : {ssPagePosition, ssLinePosition})
      m_widths[static_cast<size_t>(section)] =
          std::max(Design(*this, kSections[section].designWidth), MeasureText(m_texts[static_cast<size_t>(section)]) + 2 * Padding());
    m_shownViewMode = state.viewMode;
  }
  m_state = state;
}

void TStatusBar::SetEndBorders(bool left, bool right) {
  m_leftBorder = left;
  m_rightBorder = right;
  UpdateLayout();
}

void TStatusBar::SetStartupFinished(bool finished) {
  // Until this is true, PaintWindow stops after the background and the borders.
  m_startupFinished = finished;
  InvalidateAll();
}

// Works in two passes: first it decides which sections fit, then it places them from left to
// right. It must run after a change of widths, masks or borders, since the rectangles are not
// updated elsewhere.
void TStatusBar::UpdateLayout() {
  const int32_t frame = Frame();
  const int32_t borders = (m_leftBorder ? frame : 0) + (m_rightBorder ? frame : 0);
  auto occupied = [&](int section) {
    return m_widths[static_cast<size_t>(section)] + (section <= kLastSeparatedSection ? frame : 0);
  };
  int32_t needed = borders;
  for (int i = 0; i < kStatusSectionCount; ++i)
    if (Has(m_switchedOn, i)) needed += occupied(i);
  uint32_t hidden = 0;
  // Hides sections of the left group from its right end until the rest fits. If 500 pixels are
  // needed and 420 are there, dropping a writing target of 100 plus a 1-pixel separator leaves
  // 399, and the loop stops.
  for (int i = kLastLeftSection; i >= 0 && needed > width(); --i) {
    if (!Has(m_switchedOn, i)) continue;
    hidden |= 1u << i;
    needed -= occupied(i);
  }
  const bool changed = hidden != m_hidden;
  m_hidden = hidden;

  int32_t shownWidth = 0;
  for (int i = 0; i < kStatusSectionCount; ++i)
    if (IsShown(i)) shownWidth += occupied(i);
  const int32_t freeSpace = std::max(0, width() - borders - shownWidth);
  int32_t x = m_leftBorder ? frame : 0;
  for (int i = 0; i < kStatusSectionCount; ++i) {
    auto& rect = m_rects[static_cast<size_t>(i)];
    // The spare width goes between the groups, which pushes the right group to the bar's right
    // end.
    if (i == kLastLeftSection + 1) x += freeSpace;
    if (!IsShown(i)) {
      // A hidden section gets an empty rectangle, so no old position is left behind.
      rect = {};
      continue;
    }
    if (i <= kLastSeparatedSection) x += frame;
    rect = {x, frame, x + m_widths[static_cast<size_t>(i)], height()};
    x = rect.right;
  }
  // The panel is fitted between the section rectangles and therefore has to follow them.
  PlaceSelectInstancesPanel();
  if (changed) InvalidateAll();
}

platform::TRect TStatusBar::SectionRect(int section) const { return m_rects.at(static_cast<size_t>(section)); }

uint8_t TStatusBar::SectionAtPoint(platform::TPoint point) const {
  if (!m_interactive || !m_state.hasDocument || !rect().contains(point.x, point.y)) return kNoSection;
  // A separator lies outside the rectangles on both sides of it, so a point on one belongs to no
  // section.
  for (int i = kStatusSectionCount - 1; i >= 0; --i)
    if (IsShown(i) && m_rects[static_cast<size_t>(i)].Contains(point)) return static_cast<uint8_t>(i);
  return kNoSection;
}

// ---- Messages and progress.

void TStatusBar::RepaintNow() {
  ++m_immediateRepaints;
  // repaint() draws at once, where update() would wait for the message loop; progress thus shows
  // during long work that does not return to the loop.
  repaint();
}

void TStatusBar::SetMessage(TStatusMessageKind kind, const QString& text) {
  if (kind == m_messageKind && text == m_messageText) return;
  m_messageKind = kind;
  m_messageText = text;
  RepaintNow();
}

void TStatusBar::SetProgressRange(int32_t minimum, int32_t maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
  // Pulls the position into the new range, which keeps the comparison in SetProgress meaningful.
  // Nothing is repainted here.
  m_position = std::clamp(m_position, std::min(minimum, maximum), std::max(minimum, maximum));
}

void TStatusBar::SetProgress(int32_t position) {
  position = std::clamp(position, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
  if (position == m_position) return;
  const int before = FilledCells();
  m_position = position;
  // Steps too small to fill or empty a cell cost no repaint.
  if (FilledCells() != before) RepaintNow();
}

// ---- Zoom slider.

TZoomSliderGeometry TStatusBar::SliderGeometry() const {
  // Worked out afresh on each call, so clicks, hints and painting agree after a layout change.
  return ZoomSliderGeometry(SectionRect(ssZoomSlider), TextHeight(), Frame(), Padding());
}

void TStatusBar::SetZoomFromSlider(int32_t zoom) {
  if (zoom == m_state.zoom) return;
  // Stored before the command runs, so a further move at the same zoom stops at the test above and
  // does not run the command again.
  m_state.zoom = zoom;
  m_hooks.executeCommand(cmZoom, zoom);
  RepaintNow();
}

void TStatusBar::StepZoom(TZoomPart button) {
  // Steps by 10 from the present zoom without rounding: 137 becomes 147. The limits cut the last
  // step short.
  const int32_t zoom = button == TZoomPart::ZoomOut ? std::max(kMinZoom, m_state.zoom - kZoomStep)
                                                    : std::min(kMaxZoom, m_state.zoom + kZoomStep);
  SetZoomFromSlider(zoom);
}

// Has to be called repeatedly while a button is held, because it does no timing of its own beyond
// comparing ticks. It does nothing unless a zoom button was pressed.
void TStatusBar::RepeatZoomButton() {
  if (m_pressedPart != TZoomPart::ZoomOut && m_pressedPart != TZoomPart::ZoomIn) return;
  const uint32_t now = platform::TickCount();
  const uint32_t wait = m_repeatCount == 0 ? kFirstZoomRepeatMs : kZoomRepeatMs;
  if (platform::TickDiff(now, m_repeatTick) <= wait) return;
  ++m_repeatCount;
  m_repeatTick = now;
  // Tells ReleaseOnSlider that the press has already had its effect, so letting go adds no further
  // step.
  m_steppedDuringPress = true;
  StepZoom(m_pressedPart);
}

void TStatusBar::ToggleTargetBlink() {
  m_targetBlink = !m_targetBlink;
  Invalidate(SectionRect(ssWritingTarget));
}

void TStatusBar::ReleaseOnSlider(platform::TPoint point) {
  const TZoomSliderGeometry g = SliderGeometry();
  const TZoomPart part = g.PartAt(point, m_state.zoom);
  switch (m_pressedPart) {
    case TZoomPart::ZoomOut:
    case TZoomPart::ZoomIn:
      // A short press steps once, and only if the mouse is still on the same button.
      if (part == m_pressedPart && !m_steppedDuringPress) StepZoom(m_pressedPart);
      break;
    case TZoomPart::Thumb: {
      const uint32_t now = platform::TickCount();
      const bool second = m_thumbClicked && platform::TickDiff(now, m_thumbClickTick) <=
                                                 static_cast<uint32_t>(QApplication::doubleClickInterval());
      // Cleared after a second click, so a third one starts a new pair instead of opening the
      // dialog again.
      m_thumbClicked = !second;
      m_thumbClickTick = now;
      if (second) m_hooks.executeCommand(cmZoomDialog, 0);
      break;
    }
    // A press on the track arrives here too, because mousePressEvent stores it as None. The zoom
    // jumps if the release falls on the track or the thumb.
    case TZoomPart::None:
      if (part == TZoomPart::Track || part == TZoomPart::Thumb) SetZoomFromSlider(g.ZoomAt(point.x));
      break;
    // Does not arise, as a press is never stored as Track.
    case TZoomPart::Track: break;
  }
}

// ---- Mouse.

void TStatusBar::ClearPressed() {
  m_pressed = kNoSection;
  m_pressedPart = TZoomPart::None;
  m_steppedDuringPress = false;
  InvalidateAll();
}

void TStatusBar::mouseMoveEvent(QMouseEvent* event) {
  const platform::TPoint point{event->position().toPoint().x(), event->position().toPoint().y()};
  const uint8_t hot = SectionAtPoint(point);
  const TZoomPart hotPart = hot == ssZoomSlider ? SliderGeometry().PartAt(point, m_state.zoom) : TZoomPart::None;
  if (hot != m_hot || hotPart != m_hotPart) {
    m_hot = hot;
    m_hotPart = hotPart;
    InvalidateAll();
  }
  // Depends on the pressed part and not on the hot one, so the drag goes on when the mouse leaves
  // the slider; ZoomAt limits the result.
  if (m_pressedPart == TZoomPart::Thumb) SetZoomFromSlider(SliderGeometry().ZoomAt(point.x));
  // A hint already on screen follows the mouse from section to section; the first one is left to
  // the tooltip event.
  if (QToolTip::isVisible()) {
    const QString hint = HintAt(point);
    if (hint.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(event->globalPosition().toPoint(), DisplayedHint(hint), this);
  }
}

void TStatusBar::mousePressEvent(QMouseEvent* event) {
  const platform::TPoint point{event->position().toPoint().x(), event->position().toPoint().y()};
  if (event->button() != Qt::LeftButton) return;
  const uint8_t section = SectionAtPoint(point);
  if (section == ssZoomSlider) {
    m_pressed = section;
    m_pressedPart = SliderGeometry().PartAt(point, m_state.zoom);
    // Stored as None, so a press on the track waits for the release to act and is not a drag.
    if (m_pressedPart == TZoomPart::Track) m_pressedPart = TZoomPart::None;
    m_steppedDuringPress = false;
    // The repeat count and tick start again with each press, or the first long wait would be
    // skipped.
    m_repeatCount = 0;
    m_repeatTick = platform::TickCount();
  } else if (section != kNoSection && IsClickable(section)) {
    // A section that cannot be clicked is not remembered, so its release does nothing.
    m_pressed = section;
  }
  InvalidateAll();
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* event) {
  const platform::TPoint point{event->position().toPoint().x(), event->position().toPoint().y()};
  const uint8_t section = SectionAtPoint(point);
  if (event->button() == Qt::RightButton) {
    if (section != kNoSection) ContextMenu(section, point);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const uint8_t pressed = m_pressed;
  // The slider takes a release anywhere, since a thumb drag may end outside it; an ordinary
  // section needs press and release on the same one.
  if (pressed == ssZoomSlider) ReleaseOnSlider(point);
  else if (pressed != kNoSection && pressed == section)
    Click(section, point, (event->modifiers() & Qt::ShiftModifier) != 0);
  // Comes last because ReleaseOnSlider still reads the pressed part and the step flag.
  ClearPressed();
}

void TStatusBar::leaveEvent(QEvent* event) {
  m_hot = kNoSection;
  m_hotPart = TZoomPart::None;
  // Leaving the bar also drops a press under way, so a later release runs nothing.
  ClearPressed();
  QWidget::leaveEvent(event);
}

void TStatusBar::CancelMode() { ClearPressed(); }

void TStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateLayout();
}

bool TStatusBar::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return TCustomControl::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const platform::TPoint point{help->pos().x(), help->pos().y()};
  const QString hint = HintAt(point);
  if (hint.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  // A hint that is not empty proves that the point lies in a section, so the lookup below has a
  // valid index.
  const uint8_t section = SectionAtPoint(point);
  int32_t x = SectionRect(section).left;
  if (section == ssZoomSlider) {
    const TZoomSliderGeometry g = SliderGeometry();
    const TZoomPart part = g.PartAt(point, m_state.zoom);
    // The hint lines up with the left edge of the button or thumb; on the track it stands at the
    // mouse, as its text depends on the position.
    x = part == TZoomPart::ZoomOut ? g.zoomOut.left
        : part == TZoomPart::ZoomIn ? g.zoomIn.left
        : part == TZoomPart::Thumb ? g.Thumb(m_state.zoom).left
                                   : point.x;
  }
  QToolTip::showText(mapToGlobal(QPoint(x, height())), DisplayedHint(hint), this);
  return true;
}

void TStatusBar::Click(uint8_t section, platform::TPoint point, bool shift) {
  const auto run = [this](int32_t command, int32_t parameter) { m_hooks.executeCommand(command, parameter); };
  switch (section) {
    case ssPagePosition:
      run(cmGoTo, GoToTargetForClick(m_state.viewMode, m_state.sectionCount, point.x, SectionRect(section)));
      break;
    case ssLinePosition: run(cmGoTo, kGoToLine); break;
    case ssModified:
    case ssInsertMode:
    case ssLanguage:
    case ssCharsWithoutSpaces:
    case ssCharsWithSpaces:
    case ssWords:
    case ssFileSize:
    case ssZoom: run(SectionCommand(section), 0); break;
    case ssSpellcheck:
      if (m_state.printPreview) break;
      // State 0 means automatic checking is off, so there is nothing to continue and the menu is
      // offered instead.
      if (m_state.spellcheckState != 0) {
        m_hooks.continueSpellcheck();
      } else {
        ContextMenu(section, point);
      }
      break;
    case ssWritingTarget:
      // The hook gets true only when a target is set and has been reached.
      m_hooks.openWritingTarget(m_state.writingTargetSet && m_state.writingTargetReached);
      break;
    case ssDraftView:
    case ssDraftWrapView:
    case ssPrintLayoutView: {
      const int32_t command = SectionCommand(section);
      // With Shift the view changes in all documents and not just in the current one.
      if (shift) m_hooks.executeForAllDocuments(command);
      else run(command, 0);
      break;
    }
    case ssColorMode: {
      const QPoint screen = mapToGlobal(QPoint(SectionRect(section).left, height()));
      m_hooks.popupMenu("COLORMODE", {screen.x(), screen.y()});
      break;
    }
    default: break;
  }
}

void TStatusBar::ContextMenu(uint8_t section, platform::TPoint point) {
  if (!m_state.hasDocument) return;
  const QPoint global = mapToGlobal(QPoint(point.x, point.y));
  const platform::TPoint screen{global.x(), global.y()};
  const auto popup = [&](const char* menu) { m_hooks.popupMenu(menu, screen); };
  switch (section) {
    case ssPagePosition:
    case ssLinePosition:
      // Bookmarks replace the general menu, except while a header or footer is being edited.
      if (!m_state.headerFooterEditing && m_state.hasBookmarks) m_hooks.showBookmarkList(screen);
      else popup("STATBAR");
      break;
    case ssLanguage:
      // The hook reports whether it showed a list; if it did not, the general menu appears.
      if (!m_hooks.showLanguageHistory(screen)) popup("STATBAR");
      break;
    case ssSpellcheck:
      if (!m_state.printPreview) popup("STATBAR_SPLCHCK");
      break;
    case ssWritingTime:
    case ssWritingSpeed: popup("STATBAR_WRITINGDATA"); break;
    default: popup("STATBAR"); break;
  }
}

// ---- Hints.

QString TStatusBar::HintAt(platform::TPoint point) const {
  const uint8_t section = SectionAtPoint(point);
  if (section == kNoSection) return {};
  QString hint = SectionHint(section, point);
  // A section whose command cannot run says why.
  if (const QString why = WhyCommandDisabled(section); !why.isEmpty()) hint += (hint.isEmpty() ? "" : "\r\r") + why;
  return hint;
}

QString TStatusBar::SectionHint(uint8_t section, platform::TPoint point) const {
  // Begins with a full stop because it is joined to the end of an unfinished sentence.
  const QString statistics = ".\r\rClick to open the dialog with detailed statistics.";
  const auto countHint = [&](const char* what) {
    const char* scope = m_state.hasSelection ? "selection"
                        : m_state.selectedDocuments > 1 ? "selected documents"
                                                         : "document";
    return QString("%1 in %2").arg(what, scope) + statistics;
  };
  switch (section) {
    case ssPagePosition:
    case ssLinePosition: {
      QString hint = "Caret position in document.\r\rClick to go to another document location.";
      if (!m_state.headerFooterEditing && m_state.hasBookmarks) hint += "\r\rRight-click to go to a bookmarked location.";
      return hint;
    }
    case ssModified: return m_state.modified ? "Modified/Unmodified.\r\rClick to save changes." : "Modified/Unmodified";
    case ssInsertMode: return "Insert/Overwrite mode.\r\rClick to toggle.";
    case ssStatusIcons: {
      const platform::TRect rect = SectionRect(section);
      const int32_t cell = Design(*this, kIconCellDesign);
      const int32_t cellsLeft = rect.left + (rect.Width() - 3 * cell) / 2;
      // Points beside the three cells count for the nearest one. With the section at 100, width 53
      // and cells of 15, the cells start at 104: x = 120 gives icon 1, and x = 152 gives 3,
      // limited to 2.
      const int icon = std::clamp((point.x - cellsLeft) / std::max(1, cell), 0, 2);
      const bool shown[3] = {m_state.safeCopyCurrent, m_state.restoredFromSafeCopy, m_state.encrypted};
      const char* names[3] = {"Safe Copy created", "Restored from Safe Copy", "Encrypted"};
      return shown[icon] ? names[icon] : QString();
    }
    case ssLanguage: return "Current language.\r\rClick to change.\r\rRight-click for options.";
    case ssSpellcheck: {
      if (m_state.printPreview) return {};
      static const char* const kStates[6] = {
          "Automatic spellchecking disabled",
          "Click to start automatic spellchecking",
          "Automatic spellchecking complete. No misspelling to report",
          ("Automatic spellchecking complete. Some words have no identifiable language (<none> marking)\ror belong to "
           "a language with no installed spellchecker.\r\rClick to move on to the next item"),
          "Automatic spellchecking complete. Potential misspellings detected.\r\rClick to move on to the next item",
          "Automatic spellchecking in progress"};
      // The state is an index into the six texts, and a value outside 0 to 5 takes the nearest
      // one.
      return QString(kStates[std::clamp(m_state.spellcheckState, 0, 5)]) + ".\r\rRight-click for options.";
    }
    case ssCharsWithoutSpaces: return countHint("Number of characters (without spaces)");
    case ssCharsWithSpaces: return countHint("Number of characters (with spaces)");
    case ssWords: return countHint("Number of words");
    case ssFileSize:
      return QString(m_state.selectedDocuments > 1 ? "Combined file size of selected documents" : "Document file size") +
             statistics;
    case ssWritingTime: return "Writing time (Hours:Minutes:Seconds).\r\rRight-click for options.";
    case ssWritingSpeed:
      return QString("Writing speed") +
             (m_state.writingSpeedKnown ? "" : ".\r\rType more text to make this information available") +
             ".\r\rRight-click for options.";
    case ssWritingTarget: return m_hooks.writingTargetHint();
    case ssDraftView:
    case ssDraftWrapView:
    case ssPrintLayoutView:
      return m_hooks.commandHint(kViewCommands[section - ssDraftView]);
    case ssZoomSlider: {
      const TZoomSliderGeometry g = SliderGeometry();
      switch (g.PartAt(point, m_state.zoom)) {
        case TZoomPart::ZoomOut: return "Zoom out";
        case TZoomPart::ZoomIn: return "Zoom in";
        case TZoomPart::Thumb: return "Zoom";
        // Shows the zoom that a click at this point would set, as both use ZoomAt.
        case TZoomPart::Track: return QString("Zoom %1%").arg(g.ZoomAt(point.x));
        case TZoomPart::None: return {};
      }
      return {};
    }
    case ssZoom: return "Zoom level.\r\rClick to open the Zoom dialog.";
    case ssColorMode: return "Color mode";
    default: return {};
  }
}

// ---- Select-instances panel.

void TStatusBar::SetSelectInstancesText(const QString& text) {
  if (text.isEmpty()) {
    // The panel is kept for the next text and not destroyed.
    if (m_panel) m_panel->frame->hide();
    return;
  }
  if (!m_panel) {
    m_panel = std::make_unique<TPanel>();
    m_panel->frame = new QFrame(this);
    // The name ties the border style to this frame; a plain QFrame rule would also match the
    // label, which is a QFrame too.
    m_panel->frame->setObjectName("selectInstancesPanel");
    m_panel->frame->setStyleSheet(QString("QFrame#selectInstancesPanel { border: %1px solid %2; }")
                                      .arg(Frame())
                                      .arg(QColorOf(kPanelFrame).name()));
    auto* layout = new QHBoxLayout(m_panel->frame);
    layout->setContentsMargins(Frame(), 0, Frame(), 0);
    m_panel->box = new QLabel(m_panel->frame);
    m_panel->box->setAutoFillBackground(true);
    QPalette palette = m_panel->box->palette();
    // Pale yellow, as the bytes are in blue, green, red order.
    palette.setColor(QPalette::Window, QColorOf(0xC0FFFF));
    m_panel->box->setPalette(palette);
    m_panel->box->setTextFormat(Qt::RichText);
    m_panel->box->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    layout->addWidget(m_panel->box);
    // The links are connected once, along with the panel's creation; connecting at each new text
    // would run a click several times.
    QObject::connect(m_panel->box, &QLabel::linkActivated, this, [this](const QString& link) {
      // A link's menu opens 10 pixels left of the mouse, below the box.
      const QPoint screen(QCursor::pos().x() - 10, m_panel->box->mapToGlobal(QPoint(0, m_panel->box->height())).y());
      m_hooks.selectInstancesLink(link.toInt(), {screen.x(), screen.y()});
    });
    QObject::connect(m_panel->box, &QLabel::linkHovered, this, [this](const QString& link) {
      const int number = link.toInt();
      m_panel->box->setToolTip(DisplayedHint(number == 3 ? m_hooks.commandHint(100000)
                                                         : LinkHint(number, m_state.enterSelectsInstances)));
      // Qt reports an empty link when the mouse leaves one. That converts to 0 and so ends the
      // preview, as does a program without an active window.
      m_hooks.previewInstances(number == 1 && m_state.hoverPreviewsInstances && QApplication::activeWindow());
    });
  }
  if (m_panel->markup != text) {
    m_panel->markup = text;
    m_panel->box->setText(MarkupToRichText(text));
  }
  // Placed after the new text is set, because the width is measured from the label.
  PlaceSelectInstancesPanel();
  m_panel->frame->show();
}

QWidget* TStatusBar::SelectInstancesPanel() const { return m_panel ? m_panel->frame : nullptr; }

void TStatusBar::PlaceSelectInstancesPanel() {
  if (!m_panel || m_panel->markup.isEmpty()) return;
  const int32_t frame = Frame();
  // The tags are taken out first, since they would be measured as if they were visible text.
  const int32_t textWidth = QFontMetrics(m_panel->box->font()).horizontalAdvance(
      QString(m_panel->box->text()).remove(QRegularExpression("<[^>]*>")));
  // The width grows from the minimum in steps of four frames: at 96 dpi with frame 1, a text of
  // 140 takes 128 + 3 * 4 = 140, and the borders make it 142.
  int32_t needed = Design(*this, kPanelMinWidthDesign);
  while (needed < textWidth) needed += 4 * frame;
  needed += 2 * frame;

  // The free space between the groups, widened over shown sections of the left group from the
  // right, then over the right group's from the left, else the whole bar.
  int32_t left = m_leftBorder ? frame : 0;
  int32_t right = width() - (m_rightBorder ? frame : 0);
  // The last shown section to be met wins, so the two loops end with the right edge of the left
  // group and the left edge of the right group.
  for (int i = 0; i <= kLastLeftSection; ++i)
    if (IsShown(i)) left = m_rects[static_cast<size_t>(i)].right;
  for (int i = kStatusSectionCount - 1; i > kLastLeftSection; --i)
    if (IsShown(i)) right = m_rects[static_cast<size_t>(i)].left;
  // Covers sections one at a time and stops as soon as there is room: with 142 needed and 60 free,
  // covering a writing target of 100 gives at least 160.
  for (int i = kLastLeftSection; i >= 0 && right - left < needed; --i)
    if (IsShown(i)) left = m_rects[static_cast<size_t>(i)].left;
  for (int i = kLastLeftSection + 1; i < kStatusSectionCount && right - left < needed; ++i)
    if (IsShown(i)) right = m_rects[static_cast<size_t>(i)].right;
  if (right - left < needed) {
    left = 0;
    right = width();
  }
  m_panel->frame->setGeometry(left, 0, right - left, height());
}

// ---- Painting.

void TStatusBar::PaintWindow(TCanvas& canvas, const platform::TRegion&) {
  const TInterfaceColors& colors = InterfaceColors();
  const int32_t frame = Frame();
  // The background is the window colour darkened by a tenth; the tints in PaintSections start from
  // the same shade.
  canvas.FillRect({0, 0, width(), height()}, ScaleChannels(colors.window, 9, 10, false));
  canvas.FillRect({0, 0, width(), frame}, colors.grayText);
  if (m_leftBorder) canvas.FillRect({0, 0, frame, height()}, colors.grayText);
  if (m_rightBorder) canvas.FillRect({width() - frame, 0, width(), height()}, colors.grayText);
  if (!m_startupFinished) return;

  canvas.SetFont(CanvasFont(colors.text));
  canvas.SetTextBackground(false, 0);
  const int32_t textTop = frame + Design(*this, kTextOffsetDesign);

  // A message hides all the sections, whether a document is open or not.
  if (m_messageKind != TStatusMessageKind::None) {
    int32_t x = Padding();
    if (m_messageKind == TStatusMessageKind::Progress) {
      int32_t cell = (3 * height() - 3) / 10;
      // The cell and the bar must both be odd or both even for exact centring: height 23 gives 66
      // / 10 = 6, lowered to 5, with 9 pixels above and below.
      if (cell % 2 != height() % 2) --cell;
      cell = std::max(cell, 2);
      const int32_t top = (height() - cell) / 2;
      const platform::TRect box{x, top, x + kProgressCells * cell + 2 * frame, top + cell};
      canvas.FrameRect(box, kProgressFrame);
      // Each filled cell is drawn one pixel short, which leaves a gap before the next.
      for (int i = 0; i < FilledCells(); ++i)
        canvas.FillRect({box.left + frame + i * cell, top + frame, box.left + frame + (i + 1) * cell - 1, box.bottom - frame},
                        kProgressFill);
      x = box.right + Padding();
    }
    canvas.TextOut(x, textTop, m_messageText.toStdU16String());
    return;
  }
  if (m_state.hasDocument) PaintSections(canvas);
}

void TStatusBar::PaintSections(TCanvas& canvas) {
  const TInterfaceColors& colors = InterfaceColors();
  const int32_t frame = Frame();
  const int32_t textTop = frame + Design(*this, kTextOffsetDesign);
  const int activeView = m_state.viewMode == TViewMode::DraftWrapped ? ssDraftWrapView
                         : m_state.viewMode == TViewMode::Draft       ? ssDraftView
                                                                      : ssPrintLayoutView;
  for (int i = 0; i < kStatusSectionCount; ++i) {
    if (!IsShown(i)) continue;
    const platform::TRect rect = m_rects[static_cast<size_t>(i)];
    if (i <= kLastSeparatedSection) canvas.FillRect({rect.left - frame, rect.top, rect.left, rect.bottom}, colors.grayText);

    // Hot and pressed feedback: a tint and a frame.
    const bool pressed = m_pressed == i;
    // While a section is pressed no other one lights up.
    const bool hot = m_hot == i && m_pressed == kNoSection && m_pressedPart == TZoomPart::None;
    const bool activeViewSection = i == activeView;
    if ((pressed || hot || activeViewSection) && i != ssStatusIcons && i != ssZoomSlider) {
      if (IsClickable(i)) {
        // The tint is in tenths. A pressed section under the mouse gets 8, the active view 9, or 8
        // when hot, and an active view pressed under the mouse gets 10 - 2 - 1 = 7.
        int f = 10;
        if (pressed && m_hot == i) f -= 2;
        if (activeViewSection) f -= hot ? 2 : 1;
        canvas.FillRect(rect, ScaleChannels(ScaleChannels(colors.window, 9, 10, false), f, 10, true));
        canvas.FrameRect(rect, kBlue);
      } else {
        canvas.FrameRect(rect, kInactiveFrame);
      }
    }

    // Cases that end in continue have drawn the whole section; those that break go on to the text
    // below.
    switch (i) {
      case ssStatusIcons: {
        const int32_t cell = Design(*this, kIconCellDesign);
        const int32_t icon = Design(*this, kIconDesign);
        // The same arithmetic as in SectionHint; the two must change together or the hints would
        // belong to the wrong icons.
        const int32_t cellsLeft = rect.left + (rect.Width() - 3 * cell) / 2;
        const bool shown[3] = {m_state.safeCopyCurrent, m_state.restoredFromSafeCopy, m_state.encrypted};
        const uint32_t tints[3] = {0x00A000, 0xD07000, 0x0080C0};
        for (int k = 0; k < 3; ++k) {
          if (!shown[k]) continue;
          const int32_t left = cellsLeft + k * cell + (cell - icon) / 2;
          const int32_t top = rect.top + (rect.Height() - icon) / 2;
          canvas.FillRect({left, top, left + icon, top + icon}, tints[k]);
        }
        continue;
      }
      case ssSpellcheck: {
        if (m_state.printPreview) continue;
        const int32_t icon = Design(*this, kIconDesign);
        const platform::TRect glyph{rect.left + (rect.Width() - icon) / 2, rect.top + (rect.Height() - icon) / 2, 0, 0};
        const platform::TRect box{glyph.left, glyph.top, glyph.left + icon, glyph.top + icon};
        canvas.FrameRect(box, m_state.spellcheckState == 0 ? colors.grayText : colors.text);
        if (m_state.spellcheckState == 5) {
          const int32_t step = std::max(1, icon / 6);
          // Fills the box from the bottom, one step more for each animation frame: with an icon of
          // 13 the step is 2, so frame 2 fills 6 pixels.
          canvas.FillRect({box.left, box.bottom - step * (m_state.animationFrame + 1), box.right, box.bottom}, colors.highlight);
        } else if (m_state.spellcheckState == 4) {
          canvas.FillRect({box.left + 2, box.bottom - 3, box.right - 2, box.bottom - 2}, kRed);
        }
        continue;
      }
      case ssDraftView:
      case ssDraftWrapView:
      case ssPrintLayoutView: PaintViewGlyph(canvas, i, rect); continue;
      case ssZoomSlider: PaintSlider(canvas, rect); continue;
      case ssColorMode: {
        const int32_t icon = Design(*this, kIconDesign);
        const platform::TRect box{rect.left + (rect.Width() - icon) / 2, rect.top + (rect.Height() - icon) / 2,
                        rect.left + (rect.Width() + icon) / 2, rect.top + (rect.Height() + icon) / 2};
        canvas.FillRect({box.left, box.top, (box.left + box.right) / 2, box.bottom}, colors.text);
        canvas.FrameRect(box, colors.text);
        continue;
      }
      default: break;
    }

    const QString& text = m_texts[static_cast<size_t>(i)];
    // Painted before the text so that the text lies on top, and before the empty test so that it
    // appears without text as well.
    if (i == ssWritingTarget) m_hooks.paintWritingTarget(canvas, rect, m_targetBlink);
    if (text.isEmpty()) continue;
    uint32_t color = colors.text;
    if (i == ssModified || (i == ssInsertMode && m_state.overwriteMode)) color = kRed;
    if (i >= ssCharsWithoutSpaces && i <= ssWords && m_state.hasSelection) color = colors.highlight;
    canvas.SetFont(CanvasFont(color));
    // The writing target's text is centred; other texts start at the padding, so they keep their
    // place as they grow.
    const int32_t x = i == ssWritingTarget ? rect.left + (rect.Width() - MeasureText(text)) / 2 : rect.left + Padding();
    canvas.TextOut(x, textTop, text.toStdU16String());
    if (i >= ssCharsWithoutSpaces && i <= ssFileSize && m_state.selectedDocuments > 1) {
      const int32_t band = Design(*this, 3);
      // A dotted frame marks counts that cover several selected documents.
      canvas.DrawFocusRect({rect.left + band / 2, rect.top + band / 2, rect.right - band / 2, rect.bottom - band / 2});
    }
  }
}

void TStatusBar::PaintViewGlyph(TCanvas& canvas, int section, const platform::TRect& rect) {
  const TInterfaceColors& colors = InterfaceColors();
  const int percent = section == ssDraftView ? 40 : 55;
  // A section 24 pixels wide gives a glyph of 9 for the draft view and 13 for the others. The
  // minimum leaves the page room for its frame and insets.
  const int32_t width = std::max(section == ssPrintLayoutView ? 6 : 2, rect.Width() * percent / 100);
  const int32_t height = std::min(rect.Height() - 4, width * 4 / 3);
  const platform::TRect page{rect.left + (rect.Width() - width) / 2, rect.top + (rect.Height() - height) / 2,
                   rect.left + (rect.Width() + width) / 2, rect.top + (rect.Height() + height) / 2};
  if (section == ssPrintLayoutView) {
    canvas.FillRect(page, 0xFFFFFF);
    canvas.FrameRect(page, colors.text);
  }
  // Keeps the text lines off the page's frame; the draft glyphs have no frame.
  const int32_t inset = section == ssPrintLayoutView ? 2 : 0;
  for (int32_t y = page.top + 2; y < page.bottom - 1; y += 2)
    canvas.FillRect({page.left + inset, y, page.right - inset, y + 1}, colors.text);
}

// Takes its positions from SliderGeometry and not from the rectangle passed in, so what is drawn
// matches what PartAt reports.
void TStatusBar::PaintSlider(TCanvas& canvas, const platform::TRect&) {
  const TInterfaceColors& colors = InterfaceColors();
  const TZoomSliderGeometry g = SliderGeometry();
  const auto partColor = [&](TZoomPart part) {
    return m_hotPart == part || m_pressedPart == part ? colors.highlight : colors.text;
  };
  const int32_t f = g.frame;
  const int32_t midY = (g.zoomOut.top + g.zoomOut.bottom) / 2;
  // The minus is a bar one frame thick; the matched size and thickness from ZoomSliderGeometry put
  // it exactly in the middle.
  canvas.FillRect({g.zoomOut.left + f, midY - f / 2, g.zoomOut.right - f, midY - f / 2 + f},
                  partColor(TZoomPart::ZoomOut));
  const uint32_t inColor = partColor(TZoomPart::ZoomIn);
  canvas.FillRect({g.zoomIn.left + f, midY - f / 2, g.zoomIn.right - f, midY - f / 2 + f}, inColor);
  const int32_t midX = (g.zoomIn.left + g.zoomIn.right) / 2;
  canvas.FillRect({midX - f / 2, g.zoomIn.top + f, midX - f / 2 + f, g.zoomIn.bottom - f}, inColor);
  canvas.FillRect({g.track.left, midY - f / 2, g.track.right, midY - f / 2 + f}, partColor(TZoomPart::Track));
  // The tick marks 100, where the two scales meet.
  const int32_t middle = g.track.left + g.HalfTrack();
  canvas.FillRect({middle - f / 2, g.track.top, middle - f / 2 + f, g.track.bottom}, colors.text);
  // Drawn last, so that it covers the track and the tick.
  canvas.FillRect(g.Thumb(m_state.zoom), partColor(TZoomPart::Thumb));
}
