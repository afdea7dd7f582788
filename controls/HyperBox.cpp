/*
 * Lays out, paints and drives a box of text whose control characters carry markup for links, bold,
 * colours, indents, check boxes and pictures. Reflow has to run after the text, colours or width
 * change: it cuts Text into lines with a width per character and records the index range of the
 * links. Painting and hit testing both read those widths and the same line offset, so the mouse
 * finds what was drawn. Mouse events become a hot and a pressed link index, and callbacks decide
 * what clicks, drags and cursors do.
 */
#include "controls/HyperBox.h"

#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <span>

#include "base/Colors.h"
#include "base/PictureConversions.h"
#include "base/ServiceBitmap.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ControlCursors.h"
#include "controls/InterfaceColors.h"
#include "controls/ThemeableCtrls.h"
#include "platform/ui/Capture.h"
#include "platform/ui/SystemFonts.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"

using platform::TPoint;
using platform::TRect;
namespace hb = hyperbox;

namespace {

// Metrics at 96 dpi.
constexpr int kLeftMargin96 = 8;
constexpr int kTopMargin96 = 4;
constexpr int kBoxSize96 = 9;
constexpr int kBoxGap96 = 4;
constexpr int kCheckSize96 = 13;
constexpr int kCheckGap96 = 5;
constexpr int kPictureWidth96 = 16;
constexpr int kSwatchSize96 = 12;

int32_t Thickness() { return std::max(1, ScaleToScreen(1)); }
// The box square keeps the parity of the line thickness, so its middle bar sits centred.
int32_t BoxSize() {
  // With a thickness of 1 and a scaled size of 14 the box becomes 15, which leaves 7 pixels above
  // and 7 below the bar.
  int32_t size = ScaleToScreen(kBoxSize96);
  if (size % 2 != Thickness() % 2) ++size;
  return size;
}
int32_t BoxWidth() { return ScaleToScreen(kBoxGap96) + BoxSize(); }
int32_t CheckSize() { return ScaleToScreen(kCheckSize96); }
int32_t CheckWidth() { return ScaleToScreen(kCheckGap96) + CheckSize(); }
int32_t PictureWidth() { return ScaleToScreen(kPictureWidth96); }
int32_t Indent12() { return ScaleToScreen(12); }
int32_t Indent22() { return ScaleToScreen(22); }

int32_t IndentOf(const THyperBoxState& state) {
  if (state.indent12) return Indent12();
  if (state.indent22) return Indent22();
  return 0;
}

// The index of the next `marker` after `from`, or the text's end when it is missing: markup
// without its closing marker is read to the end and no further.
int32_t ClosingMarker(std::u16string_view text, int32_t from, char16_t marker) {
  const size_t at = text.find(marker, static_cast<size_t>(from) + 1);
  return at == std::u16string_view::npos ? static_cast<int32_t>(text.size()) : static_cast<int32_t>(at);
}

// The number between a marker at `open` and its closing one at `close`.
uint32_t NumberBetween(std::u16string_view text, int32_t open, int32_t close) {
  return ParseHyperBoxNumber(text.substr(static_cast<size_t>(open) + 1, static_cast<size_t>(close - open - 1)));
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

std::u16string Decimal(int32_t value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

// The colour of a text-colour or background markup: its value, or the default when empty.
uint32_t MarkupColor(std::u16string_view text, int32_t open, int32_t close, uint32_t empty) {
  // An empty pair of markers is not the number 0: it returns to the default, while a written 0
  // gives the colour value 0. A lone opening marker at the text's end also counts as empty.
  return close == open + 1 ? empty : NumberBetween(text, open, close);
}

// Cleared when the box goes, so that a late command reaches nothing.
QPointer<THyperBox>& MenuOwner() {
  static QPointer<THyperBox> owner;
  return owner;
}

}  // namespace

void SetHyperBoxMenuOwner(THyperBox* box) { MenuOwner() = box; }

bool RunHyperBoxMenuCommand(int command) {
  THyperBox* box = MenuOwner().data();
  if (box == nullptr || !box->OnMenuCommand) return false;
  box->OnMenuCommand(command);
  return true;
}

// Reads a decimal number that may be negative and returns its 32 bits, so -1 gives 0xFFFFFFFF.
// Empty, malformed or out-of-range text gives 0, which a caller can't tell from a written 0.
uint32_t ParseHyperBoxNumber(std::u16string_view digits) {
  bool negative = false;
  if (!digits.empty() && digits.front() == u'-') {
    negative = true;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return 0;
  uint64_t value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + static_cast<uint64_t>(c - u'0');
    // Checked after each digit, so the 64-bit value can't overflow however long the text is:
    // 4294967295 passes and 4294967296 gives 0.
    if (value > UINT32_MAX) return 0;
  }
  if (negative) {
    if (value > static_cast<uint64_t>(INT32_MAX) + 1) return 0;
    return static_cast<uint32_t>(-static_cast<int64_t>(value));
  }
  return static_cast<uint32_t>(value);
}

// Ids 5 and 7 with the text Go give: link marker, id start, 5:7, id end, Go, link marker.
// BuildLinks reads this form back. The text goes in as it is, so a link marker inside it would end
// the link early.
std::u16string MakeHyperBoxLink(int32_t id, int32_t secondId, std::u16string_view text) {
  std::u16string link;
  link += hb::kLink;
  link += hb::kIdStart;
  link += Decimal(id);
  link += u':';
  link += Decimal(secondId);
  link += hb::kIdEnd;
  link += text;
  link += hb::kLink;
  return link;
}

std::u16string MakeHyperBoxLinkById(int32_t id, std::u16string_view text) {
  std::u16string link;
  link += hb::kLink;
  link += hb::kIdStart;
  link += Decimal(id);
  link += hb::kIdEnd;
  link += text;
  link += hb::kLink;
  return link;
}

// Sets the fields and nothing more. The lines hold text and background colours resolved by Reflow,
// so those two show fully only after the next Reflow, whereas the link colours are read at paint
// time.
void ApplyGuiColorsToHyperBox(THyperBox& box) {
  const TInterfaceColors& colors = InterfaceColors();
  box.BackgroundColor = colors.barBackground;
  box.TextColor = colors.text;
  box.LinkColor = colors.link;
  box.HotLinkColor = colors.hotLink;
  box.AlternateColor = colors.grayText;
}

// The width already contains the indent, so a centred line is centred in the space right of its
// indent: with a layout width of 200, an indent of 12 and 88 of text, width is 100 and the offset
// 12 + 50 = 62, which leaves 50 free on both sides of the text.
int32_t THyperBoxLine::ContentOffset(int32_t layoutWidth) const {
  int32_t x = 0;
  if (startState.indent12) x += Indent12();
  if (startState.indent22) x += Indent22();
  if (startState.centre) x += (layoutWidth - width) / 2;
  return x;
}

THyperBox::THyperBox(QWidget* owner)
    : TCustomControl(owner),
      BackgroundColor(InterfaceColors().barBackground),
      TextColor(InterfaceColors().text),
      FontFace(platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption)),
      m_topMargin(ScaleToScreen(kTopMargin96)),
      m_scrollBar(new TScrollBarEx(this, true)) {
  setMouseTracking(true);
  m_scrollBar->enabledParts = 15;
  m_scrollBar->hide();
  m_scrollBar->OnChange = [this](TScrollBarEx&) { ScrollBarChange(); };
  SetWheelTarget(this, m_scrollBar);
  platform::ui::SetHintHandler(this, [this](platform::ui::THintInfo& info) { return LinkHint(info); });
}

// Asks OnLinkHint for the text of the link under the mouse. The text is cleared first, so a
// handler that leaves it empty gives no hint.
platform::ui::THintAnswer THyperBox::LinkHint(platform::ui::THintInfo& info) {
  const THyperBoxHLink* link = LinkAtPoint(info.cursor);
  if (link == nullptr || link->plain || !OnLinkHint) return platform::ui::THintAnswer::NoHint;
  info.text.clear();
  OnLinkHint(info, link->id, link->secondId);
  if (info.text.empty()) return platform::ui::THintAnswer::NoHint;
  info.data = link;
  info.reshowTimeoutMs = kHintRecheckMs;
  return platform::ui::THintAnswer::Show;
}

THyperBox::~THyperBox() { platform::ui::KillTimer(this, kDragScrollTimer); }

int32_t THyperBox::LeftMargin() { return ScaleToScreen(kLeftMargin96); }

platform::TCanvasFont THyperBox::CanvasFont(bool bold) const {
  platform::TCanvasFont font;
  font.face = FontFace;
  font.face.bold = bold;
  font.color = TextColor;
  return font;
}

// Height and ascent are measured together on first use, 0 meaning not yet measured; the painter
// needs m_textAscent to find the baseline.
int32_t THyperBox::TextHeight() {
  if (m_textHeight == 0) {
    platform::TCanvas& canvas = ServiceBitmap().DC();
    platform::TCanvasStateScope scope(canvas);
    canvas.SetFont(CanvasFont(false));
    const platform::TTextExtent extent = canvas.TextExtent(u"Ag");
    m_textHeight = extent.height;
    m_textAscent = extent.ascent;
  }
  return m_textHeight;
}

int32_t THyperBox::GetLineHeight() {
  if (m_lineHeight == 0) m_lineHeight = TextHeight();
  return m_lineHeight;
}

THyperBoxState THyperBox::ResetState() const {
  THyperBoxState state;
  state.textColor = TextColor;
  state.background = BackgroundColor;
  return state;
}

// Measures one character, caching by code and weight. It changes the canvas font when it has to
// measure, so the caller must save the canvas state, as BuildLines does.
int32_t THyperBox::CharWidth(platform::TCanvas& canvas, int32_t index, bool bold) {
  const char16_t c = Text[static_cast<size_t>(index)] == hb::kNoBreakSpace ? u' ' : Text[static_cast<size_t>(index)];
  if (IsLowSurrogate(c)) return 0;  // measured with its high half
  const bool pair = IsHighSurrogate(c) && static_cast<size_t>(index) + 1 < Text.size() &&
                    IsLowSurrogate(Text[static_cast<size_t>(index) + 1]);
  if (pair) {
    canvas.SetFont(CanvasFont(bold));
    return canvas.TextExtent(std::u16string_view(Text).substr(static_cast<size_t>(index), 2)).width;
  }
  // Codes are 16 bits wide, so bit 16 is free for the weight: a bold A has the key 0x10041.
  // Surrogate pairs don't fit this key and are measured each time.
  const uint32_t key = c | (bold ? 0x10000u : 0u);
  const auto found = m_charWidths.find(key);
  if (found != m_charWidths.end()) return found->second;
  canvas.SetFont(CanvasFont(bold));
  const int32_t width = canvas.TextExtent(std::u16string_view(&c, 1)).width;
  m_charWidths.emplace(key, width);
  return width;
}

// Fills one line from line.start until a line end, a rule, the end of the text or a character that
// doesn't fit. Afterwards widths has one entry for each of the line.count characters, with most
// markup at 0, and state holds what the next line starts with. The count is at least 1 unless the
// text is empty, so BuildLines moves on.
void THyperBox::MeasureLine(platform::TCanvas& canvas, THyperBoxLine& line, THyperBoxState& state, int32_t width) {
  const std::u16string_view text = Text;
  const int32_t length = static_cast<int32_t>(text.size());
  // The painter starts from startState. Bold and text colour stay as they were before this line's
  // markup, because the painter replays that markup; updating them here would toggle bold twice.
  line.startState = state;
  int32_t sum = 0;
  bool visible = false;
  // The last point after a space where the line may break, with what held there.
  int32_t breakAt = -1;
  int32_t breakSum = 0;
  THyperBoxState breakState;
  auto lineWidth = [&] { return sum + IndentOf(line.startState); };

  int32_t i = line.start;
  auto take = [&](int32_t w) {
    line.widths.push_back(w);
    sum += w;
    if (w > 0) visible = true;
    ++i;
  };
  auto takeZeroTo = [&](int32_t last) {
    while (i <= last && i < length) take(0);
  };
  // The painter ignores these markers, so startState must hold the final flag. A flag switched
  // before anything visible counts for this line, a later one from the next line on.
  auto toggleFlag = [&](bool THyperBoxState::*flag) {
    state.*flag = !(state.*flag);
    if (!visible) line.startState.*flag = state.*flag;
    take(0);
  };

  while (i < length) {
    const char16_t c = text[static_cast<size_t>(i)];
    int32_t w = 0;
    switch (c) {
      case hb::kLink:
      case hb::kPlainLink:
        visible = true;
        take(0);
        continue;
      case hb::kIdStart:
        takeZeroTo(ClosingMarker(text, i, hb::kIdEnd));
        continue;
      case hb::kHint:
        takeZeroTo(ClosingMarker(text, i, hb::kHint));
        continue;
      case hb::kBold:
        state.bold = !state.bold;
        take(0);
        continue;
      case hb::kLineEnd:
        take(0);
        line.count = i - line.start;
        line.width = lineWidth();
        return;
      case hb::kTextColor:
      case hb::kLineBackground: {
        const int32_t close = ClosingMarker(text, i, c);
        if (c == hb::kTextColor) {
          state.textColor = MarkupColor(text, i, close, TextColor);
        } else {
          state.background = MarkupColor(text, i, close, BackgroundColor);
          if (!visible) line.startState.background = state.background;
        }
        takeZeroTo(close);
        continue;
      }
      case hb::kAlternateColor:
        state.textColor = state.textColor == AlternateColor ? TextColor : AlternateColor;
        take(0);
        continue;
      case hb::kRule:
        // A rule has a line to itself: met inside a line it ends that line before itself, and the
        // next line starts with it and takes just that one character.
        if (i == line.start) take(0);
        line.count = i - line.start;
        line.width = lineWidth();
        return;
      case hb::kIndent12:
        toggleFlag(&THyperBoxState::indent12);
        continue;
      case hb::kIndent22:
        toggleFlag(&THyperBoxState::indent22);
        continue;
      case hb::kCentre:
        toggleFlag(&THyperBoxState::centre);
        continue;
      case hb::kExpandedBox:
      case hb::kCollapsedBox:
      case hb::kBlankBox:
        w = BoxWidth();
        break;
      case hb::kUnchecked:
      case hb::kChecked:
        w = CheckWidth();
        break;
      case hb::kGlyph:
      case hb::kSwatch:
        w = PictureWidth();
        break;
      default:
        w = CharWidth(canvas, i, state.bold);
    }
    // The test on line.start lets the first character through however narrow the box is; without
    // it a line could stay empty and BuildLines would not advance.
    if (w > 0 && lineWidth() + w > width && i > line.start) {
      // Goes back to just after the last space. The state goes back too, because the markup passed
      // since then is read again on the next line. With "ab cd" and room for four equal
      // characters, d does not fit, breakAt is 3 and the line keeps "ab" and its space.
      if (breakAt > line.start) {
        line.widths.resize(static_cast<size_t>(breakAt - line.start));
        sum = breakSum;
        state = breakState;
        line.count = breakAt - line.start;
      } else {
        line.count = i - line.start;
      }
      line.width = lineWidth();
      return;
    }
    if (c == hb::kGlyph || c == hb::kSwatch) {
      const int32_t close = ClosingMarker(text, i, c);
      take(w);
      takeZeroTo(close);
      continue;
    }
    // A pair's low half stays with its high half on the same line.
    take(w);
    if (IsHighSurrogate(c) && i < length && IsLowSurrogate(text[static_cast<size_t>(i)])) take(0);
    if (c == u' ') {
      breakAt = i;
      breakSum = sum;
      breakState = state;
    }
  }
  line.count = i - line.start;
  line.width = lineWidth();
}

// The loop runs at least once, so empty text still gives one empty line; a line end as the last
// character adds no further line after it.
void THyperBox::BuildLines(platform::TCanvas& canvas, int32_t width) {
  if (!(m_measuredFace.family == FontFace.family && m_measuredFace.pixelSize == FontFace.pixelSize)) {
    m_charWidths.clear();
    m_measuredFace = FontFace;
  }
  platform::TCanvasStateScope scope(canvas);
  m_lines.clear();
  THyperBoxState state = ResetState();
  const int32_t length = static_cast<int32_t>(Text.size());
  int32_t start = 0;
  do {
    THyperBoxLine line;
    line.start = start;
    MeasureLine(canvas, line, state, width);
    start += line.count;
    m_lines.push_back(std::move(line));
  } while (start < length);
  m_layoutWidth = width;
}

// Collects the links in text order, one open at a time: either link marker closes the open link,
// whichever opened it, and a link that is never closed is left out. start is the index of the
// opening marker and end that of the closing one.
void THyperBox::BuildLinks() {
  m_links.clear();
  const std::u16string_view text = Text;
  const int32_t length = static_cast<int32_t>(text.size());
  bool open = false;
  THyperBoxHLink link;
  for (int32_t i = 0; i < length; ++i) {
    const char16_t c = text[static_cast<size_t>(i)];
    if (c != hb::kLink && c != hb::kPlainLink) continue;
    if (open) {
      link.end = i;
      m_links.push_back(std::move(link));
      open = false;
      continue;
    }
    link = THyperBoxHLink{};
    link.plain = c == hb::kPlainLink;
    link.start = i;
    open = true;
    if (i + 1 >= length || text[static_cast<size_t>(i) + 1] != hb::kIdStart) continue;
    const int32_t idEnd = ClosingMarker(text, i + 1, hb::kIdEnd);
    const std::u16string_view ids = text.substr(static_cast<size_t>(i) + 2, static_cast<size_t>(idEnd - i - 2));
    const size_t colon = ids.find(u':');
    link.id = ParseHyperBoxNumber(ids.substr(0, colon));
    if (colon != std::u16string_view::npos) link.secondId = ParseHyperBoxNumber(ids.substr(colon + 1));
    i = std::min(idEnd, length - 1);
    if (idEnd + 1 < length && text[static_cast<size_t>(idEnd) + 1] == hb::kHint) {
      const int32_t hintEnd = ClosingMarker(text, idEnd + 1, hb::kHint);
      link.hint = text.substr(static_cast<size_t>(idEnd) + 2, static_cast<size_t>(hintEnd - idEnd - 2));
      i = std::min(hintEnd, length - 1);
    }
  }
}

// A width of 0 means the box's own. A firstLine pointer is kept, and scrolling reads and writes
// through it until the next Reflow, so the caller's variable must live that long; null selects the
// box's own.
void THyperBox::Reflow(int32_t width, int32_t* firstLine) {
  // Both are indexes into m_links, which is rebuilt below, so they are dropped first.
  if (m_pressedLink >= 0 || m_hotLink >= 0) CancelMode();
  if (width == 0) width = this->width();
  m_firstLine = firstLine != nullptr ? firstLine : &m_ownFirstLine;
  GetLineHeight();
  platform::TCanvas& canvas = ServiceBitmap().DC();
  const int32_t margins = 2 * LeftMargin();
  BuildLines(canvas, width - margins);
  // With more lines than fit a page, the text is laid out again in the width left beside the
  // scroll bar. The first line is then limited so that the last page is full: 20 lines with 8 to a
  // page allow 0 to 12.
  if (LineCount() > LinesPerPage) {
    m_scrollBarInUse = false;
    BuildLines(canvas, width - margins - platform::ui::VerticalScrollBarWidth());
    *m_firstLine = std::clamp(*m_firstLine, 0, std::max(0, LineCount() - LinesPerPage));
    if (!PaintingSuspended) UpdateScrollBar();
    m_scrollBarInUse = true;
  } else {
    if (LinesPerPage != kUnlimitedLines) *m_firstLine = 0;
    m_scrollBar->hide();
    m_scrollBarInUse = false;
  }
  m_widestLine = 0;
  for (const THyperBoxLine& line : m_lines) m_widestLine = std::max(m_widestLine, line.width);
  BuildLinks();
  // Set before the hot link is looked up, since LinkIndexAtPoint finds nothing without it. The
  // lookup uses the last mouse position, so a link that moves under a resting mouse becomes hot.
  m_reflowed = true;
  if (m_mouseInside) SetHotLink(HotLinkAt(m_mouse));
  if (!PaintingSuspended) InvalidateAll();
}

// The flag around these steps keeps the bar's changes from coming back through ScrollBarChange. A
// page step is one line shorter than the page, so 8 lines to a page move by 7 and one stays in
// view.
void THyperBox::UpdateScrollBar() {
  const int32_t barWidth = platform::ui::VerticalScrollBarWidth();
  m_scrollBarChanging = true;
  m_scrollBar->Max = LineCount() - 1;
  m_scrollBar->LargeChange = std::max(1, LinesPerPage - 1);
  m_scrollBar->PageSize = LinesPerPage;
  m_scrollBar->setGeometry(width() - barWidth - 2, 2, barWidth, height() - 4);
  m_scrollBar->Recalculate(height() - 4);
  m_scrollBar->SetPosition(*m_firstLine);
  m_scrollBarChanging = false;
  m_scrollBar->show();
}

void THyperBox::ScrollBarChange() {
  if (!m_scrollBarInUse || m_scrollBarChanging) return;
  m_scrollBarChanging = true;
  const int32_t position = std::clamp(m_scrollBar->Position(), 0, std::max(0, LineCount() - LinesPerPage));
  m_scrollBar->SetPosition(position);
  m_scrollBarChanging = false;
  if (position == *m_firstLine) return;
  *m_firstLine = position;
  InvalidateAll();
}

std::u16string THyperBox::ShownLineText(int32_t index) const {
  const THyperBoxLine& line = m_lines.at(static_cast<size_t>(index));
  std::u16string shown;
  for (int32_t i = 0; i < line.count; ++i) {
    const char16_t c = Text[static_cast<size_t>(line.start + i)];
    // Characters show with their width; a pair's low half has none of its own.
    const bool drawn = line.widths[static_cast<size_t>(i)] > 0 || (IsLowSurrogate(c) && !shown.empty());
    // Glyph and box markers have a width but lie below space, so the first test drops them; the
    // digits between glyph markers have width 0 and fall to the second.
    if (c < u' ' || !drawn) continue;
    shown += c == hb::kNoBreakSpace ? u' ' : c;
  }
  return shown;
}

// The opening marker belongs to the link and the closing one doesn't, so the painter finds the
// link's style at the first and leaves it at the second.
const THyperBoxHLink* THyperBox::LinkAtIndex(int32_t index) const {
  for (auto link = m_links.rbegin(); link != m_links.rend(); ++link) {
    if (link->start <= index && index < link->end) return &*link;
  }
  return nullptr;
}

int32_t THyperBox::LastLineOnPage() const {
  return LinesPerPage == kUnlimitedLines ? LineCount() - 1
                                         : std::min(LineCount() - 1, *m_firstLine + LinesPerPage - 1);
}

int32_t THyperBox::LinkIndexAtPoint(TPoint point) const {
  if (!m_reflowed || m_lineHeight <= 0) return -1;
  // Needed before the division, which rounds towards zero: a point just above the text would
  // otherwise land in the first row.
  if (point.y < m_topMargin) return -1;
  const int32_t row = (point.y - m_topMargin) / m_lineHeight + *m_firstLine;
  const int32_t lastOnPage = LastLineOnPage();
  if (row < *m_firstLine || row > lastOnPage) return -1;
  const THyperBoxLine& line = m_lines[static_cast<size_t>(row)];
  int32_t x = LeftMargin() + line.ContentOffset(m_layoutWidth);
  const int32_t target = point.x - HorizontalOffset;
  for (int32_t i = 0; i < line.count; ++i) {
    const int32_t w = line.widths[static_cast<size_t>(i)];
    if (w > 0 && target >= x && target < x + w) {
      const THyperBoxHLink* link = LinkAtIndex(line.start + i);
      return link == nullptr ? -1 : static_cast<int32_t>(link - m_links.data());
    }
    x += w;
  }
  return -1;
}

const THyperBoxHLink* THyperBox::LinkAtPoint(TPoint point) const { return LinkOrNull(LinkIndexAtPoint(point)); }

// A link may run over several lines; the result covers its part on the first line of the page that
// shows any of it. An empty rectangle means that no part is on the page.
TRect THyperBox::LinkRect(const THyperBoxHLink& link) const {
  if (!m_reflowed || m_lineHeight <= 0) return {};
  const int32_t lastOnPage = LastLineOnPage();
  for (int32_t row = std::max(0, *m_firstLine); row <= lastOnPage; ++row) {
    const THyperBoxLine& line = m_lines[static_cast<size_t>(row)];
    int32_t x = LeftMargin() + line.ContentOffset(m_layoutWidth) + HorizontalOffset;
    std::optional<TRect> found;
    for (int32_t i = 0; i < line.count; ++i) {
      const int32_t index = line.start + i;
      const int32_t w = line.widths[static_cast<size_t>(i)];
      if (w > 0 && index > link.start && index < link.end) {
        if (!found) found = platform::BoundsRect(x, m_topMargin + (row - *m_firstLine) * m_lineHeight, 0, m_lineHeight);
        found->right = x + w;
      }
      x += w;
    }
    if (found) return *found;
  }
  return {};
}

int32_t THyperBox::HotLinkAt(TPoint point) const {
  const int32_t link = LinkIndexAtPoint(point);
  return link >= 0 && !m_links[static_cast<size_t>(link)].plain ? link : -1;
}

void THyperBox::SetHotLink(int32_t link) {
  if (link == m_hotLink) return;
  m_hotLink = link;
  if (OnHotLinkChange) OnHotLinkChange();
  InvalidateAll();
}

void THyperBox::UpdateCursor() {
  int cursor = kControlCursorArrow;
  const THyperBoxHLink* link = m_pressedLink >= 0 ? PressedLink() : HotLink();
  if (link != nullptr && !link->plain && OnGetCursor) cursor = OnGetCursor(link->id);
  m_cursor = cursor;
  SetControlCursorNumber(this, cursor);
}

void THyperBox::MouseMove(TPoint point, bool leftButtonHeld) {
  m_mouse = point;
  m_mouseInside = true;
  SetHotLink(HotLinkAt(point));
  if (m_pressedLink >= 0 && leftButtonHeld && LinksCanBeDragged && OnLinkDrag) {
    if (!m_draggingLink) {
      const int32_t distance = platform::ui::DragDistance();
      // Either direction is enough: with a drag distance of 4, a move of 3 by 3 starts nothing and
      // a move of 4 by 0 starts the drag.
      if (std::abs(point.x - m_downPoint.x) < distance && std::abs(point.y - m_downPoint.y) < distance) {
        UpdateCursor();
        return;
      }
      const THyperBoxHLink* pressed = PressedLink();
      if (OnLinkClick && pressed != nullptr && !pressed->plain) {
        OnLinkClick(*pressed, point, false);
        // A click handler that calls Reflow clears the pressed link and renumbers the links, so
        // the link is found again at the point of the press. If none is there now, no drag starts.
        m_pressedLink = HotLinkAt(m_downPoint);
        if (m_pressedLink < 0) return;
      }
      m_draggingLink = true;
      // A resting mouse sends no moves, so the timer goes on scrolling with the last known
      // position.
      platform::ui::SetTimer(this, kDragScrollTimer, kDragScrollIntervalMs,
                             [this](int) { DragScrollStep(m_mouse); });
    }
    int cursor = kControlCursorArrow;
    OnLinkDrag(*this, cursor);
    m_cursor = cursor;
    SetControlCursorNumber(this, cursor);
    return;
  }
  UpdateCursor();
}

// Scrolls while the mouse is above or below the box, faster the further away it is: with a line
// height of 15, a mouse 40 pixels above moves 2 lines a step, and one 5 pixels above still moves
// 1.
void THyperBox::DragScrollStep(TPoint mouse) {
  if (m_lineHeight <= 0) return;
  int32_t first = *m_firstLine;
  if (mouse.y < 0 && first > 0) {
    first = std::max(0, first - std::max(1, -mouse.y / m_lineHeight));
  } else if (mouse.y > height() && LinesPerPage != kUnlimitedLines && first + LinesPerPage < LineCount()) {
    first = std::min(LineCount() - LinesPerPage, first + std::max(1, (mouse.y - height()) / m_lineHeight));
  }
  if (first == *m_firstLine) return;
  *m_firstLine = first;
  if (m_scrollBarInUse) {
    m_scrollBarChanging = true;
    m_scrollBar->SetPosition(first);
    m_scrollBarChanging = false;
  }
  InvalidateAll();
  if (OnDragScroll) OnDragScroll(first);
}

// A plain link is never hot, so it can't be pressed either. The click itself comes with
// MouseRelease, or with the start of a drag in MouseMove.
void THyperBox::MousePress(TPoint point) {
  m_mouse = point;
  m_mouseInside = true;
  SetHotLink(HotLinkAt(point));
  m_pressedLink = m_hotLink;
  m_downPoint = point;
  InvalidateAll();
}

void THyperBox::StopDragScroll() { platform::ui::KillTimer(this, kDragScrollTimer); }

void THyperBox::MouseRelease(TPoint point) {
  m_mouse = point;
  if (m_reflowed) SetHotLink(HotLinkAt(point));
  if (m_draggingLink) {
    StopDragScroll();
    m_draggingLink = false;
    if (OnLinkDragEnd) OnLinkDragEnd(*this);
  } else if (m_hotLink >= 0 && m_hotLink == m_pressedLink && OnLinkClick) {
    // A click needs press and release on the same link. The link is copied because a handler that
    // calls Reflow rebuilds m_links while it still uses the link.
    const THyperBoxHLink link = m_links[static_cast<size_t>(m_hotLink)];
    OnLinkClick(link, point, false);
  }
  m_pressedLink = -1;
  if (m_reflowed) SetHotLink(HotLinkAt(point));
  UpdateCursor();
  InvalidateAll();
}

void THyperBox::MouseDoubleClick(TPoint point) {
  m_mouse = point;
  if (m_reflowed) SetHotLink(HotLinkAt(point));
  if (m_hotLink >= 0 && OnLinkClick) {
    const THyperBoxHLink link = m_links[static_cast<size_t>(m_hotLink)];
    OnLinkClick(link, point, true);
  }
  // With no pressed link, the release that ends the double click can't match the hot link and so
  // doesn't click again.
  m_pressedLink = -1;
  if (m_reflowed) SetHotLink(HotLinkAt(point));
  InvalidateAll();
}

void THyperBox::MouseLeave() {
  // While this is false, Reflow sets no hot link. The pressed link is kept, so a drag can go on
  // outside the box.
  m_mouseInside = false;
  SetHotLink(-1);
}

void THyperBox::CancelMode() {
  StopDragScroll();
  m_draggingLink = false;
  m_pressedLink = -1;
  m_hotLink = -1;
  InvalidateAll();
}

namespace {
TPoint ClientPoint(const QMouseEvent* event) {
  return {static_cast<int32_t>(event->position().x()), static_cast<int32_t>(event->position().y())};
}
}  // namespace

void THyperBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The capture keeps moves and the release coming while the mouse is outside; DragScrollStep
  // depends on positions above and below the box.
  platform::ui::SetCapture(this);
  MousePress(ClientPoint(event));
}

void THyperBox::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(ClientPoint(event), (event->buttons() & Qt::LeftButton) != 0);
}

void THyperBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Let go before the callbacks run, and only if this box still holds it, so another window's
  // capture is left alone.
  if (platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
  MouseRelease(ClientPoint(event));
}

void THyperBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  MouseDoubleClick(ClientPoint(event));
}

void THyperBox::leaveEvent(QEvent* event) {
  TCustomControl::leaveEvent(event);
  MouseLeave();
}

void THyperBox::hideEvent(QHideEvent* event) {
  TCustomControl::hideEvent(event);
  StopDragScroll();
}

// Paints the lines of one box: the state of the line being painted and the link styling.
class THyperBoxPainter {
 public:
  THyperBoxPainter(THyperBox& box, platform::TCanvas& canvas) : m_box(box), m_canvas(canvas) {}

  // Walks the line as MeasureLine did, using the stored widths: text is drawn in runs, and markup
  // changes the state between them. Codes from space upwards are text here, so a marker must lie
  // below space to have an effect.
  void PaintLine(const THyperBoxLine& line, int32_t x, int32_t y) {
    namespace hb = hyperbox;
    const std::u16string_view text = m_box.Text;
    m_state = line.startState;
    m_y = y;
    x += line.ContentOffset(m_box.m_layoutWidth);
    // A link may have begun on an earlier line, so its style is looked up by index, without
    // waiting for a marker.
    ApplyLinkStyle(line.start);
    const int32_t end = line.start + line.count;
    int32_t i = line.start;
    auto widthAt = [&](int32_t index) { return line.widths[static_cast<size_t>(index - line.start)]; };
    while (i < end) {
      const char16_t c = text[static_cast<size_t>(i)];
      if (c >= u' ') {
        int32_t runEnd = i;
        int32_t runWidth = 0;
        while (runEnd < end && text[static_cast<size_t>(runEnd)] >= u' ') runWidth += widthAt(runEnd++);
        std::u16string run(text.substr(static_cast<size_t>(i), static_cast<size_t>(runEnd - i)));
        std::replace(run.begin(), run.end(), hb::kNoBreakSpace, u' ');
        // Spaces that end the line aren't drawn, so a hot link's underline stops at its last
        // visible character.
        if (runEnd == end) {
          while (!run.empty() && run.back() == u' ') run.pop_back();
        }
        // The text is centred in the line height, 2 pixels down for a text height of 15 in a line
        // of 20, and the ascent leads from there to the baseline. The measured widths serve as
        // advances, so characters stand where hit testing expects them; the span is cut to the
        // trimmed run.
        m_canvas.TextOutAdvances(x, y + (m_box.GetLineHeight() - m_box.TextHeight()) / 2 + m_box.m_textAscent, run,
                                 std::span<const int32_t>(line.widths).subspan(static_cast<size_t>(i - line.start),
                                                                                run.size()));
        x += runWidth;
        i = runEnd;
        continue;
      }
      // Read before the cases below move i to a closing marker, as the width stands at the opening
      // one.
      const int32_t w = widthAt(i);
      switch (c) {
        case hb::kLink:
        case hb::kPlainLink:
          ApplyLinkStyle(i);
          break;
        case hb::kIdStart:
        case hb::kHint:
          // Kept inside the line, because a missing closing marker gives the text's length; the
          // step at the end of the loop then leaves the line.
          i = std::min(end - 1, ClosingMarker(text, i, c == hb::kIdStart ? hb::kIdEnd : hb::kHint));
          break;
        case hb::kBold:
          m_state.bold = !m_state.bold;
          ApplyLinkStyle(i);
          break;
        case hb::kTextColor: {
          const int32_t close = ClosingMarker(text, i, c);
          m_state.textColor = MarkupColor(text, i, close, m_box.TextColor);
          ApplyLinkStyle(i);
          i = std::min(end - 1, close);
          break;
        }
        case hb::kAlternateColor:
          m_state.textColor = m_state.textColor == m_box.AlternateColor ? m_box.TextColor : m_box.AlternateColor;
          ApplyLinkStyle(i);
          break;
        case hb::kLineBackground: {
          const int32_t close = ClosingMarker(text, i, c);
          m_state.background = MarkupColor(text, i, close, m_box.BackgroundColor);
          i = std::min(end - 1, close);
          break;
        }
        case hb::kExpandedBox:
        case hb::kCollapsedBox:
          PaintBox(x, c == hb::kCollapsedBox, Emphasised(i));
          break;
        case hb::kUnchecked:
        case hb::kChecked:
          PaintCheckBox(x, c == hb::kChecked, Emphasised(i));
          break;
        case hb::kRule:
          PaintRule();
          return;
        case hb::kGlyph: {
          const int32_t close = ClosingMarker(text, i, c);
          PaintGlyph(x, static_cast<int>(NumberBetween(text, i, close)), Emphasised(i));
          i = std::min(end - 1, close);
          break;
        }
        case hb::kSwatch: {
          const int32_t close = ClosingMarker(text, i, c);
          PaintSwatch(x, NumberBetween(text, i, close));
          i = std::min(end - 1, close);
          break;
        }
        case hb::kLineEnd:
          return;
        default:
          break;
      }
      x += w;
      ++i;
    }
  }

 private:
  // The link that owns the index, plain links counting as none.
  const THyperBoxHLink* StyledLink(int32_t index) const {
    const THyperBoxHLink* link = m_box.LinkAtIndex(index);
    return link != nullptr && !link->plain ? link : nullptr;
  }
  // While a link is held, another one under the mouse isn't highlighted until the drag starts;
  // from then on both are, the dragged link and the one under the mouse.
  bool IsHotOrPressed(const THyperBoxHLink* link) const {
    if (link == nullptr) return false;
    if (link == m_box.PressedLink()) return true;
    return link == m_box.HotLink() && (m_box.PressedLink() == nullptr || m_box.IsDraggingLink());
  }
  // Boxes, check boxes and glyphs inside the hot or pressed link are drawn emphasised.
  bool Emphasised(int32_t index) const { return IsHotOrPressed(StyledLink(index)); }

  void ApplyLinkStyle(int32_t index) {
    const THyperBoxHLink* link = StyledLink(index);
    platform::TCanvasFont font = m_box.CanvasFont(m_state.bold);
    const bool hot = IsHotOrPressed(link);
    font.underline = m_box.LinksActive && hot;
    uint32_t color = m_state.textColor;
    if (link != nullptr && hot) {
      // Without LinksActive, links keep the text's colour and get no underline; a hot one changes
      // colour only where the text already has LinkColor.
      if (m_box.LinksActive || m_state.textColor == m_box.LinkColor) color = m_box.HotLinkColor;
    } else if (link != nullptr && m_box.LinksActive) {
      // An active link takes LinkColor even over a text colour set by markup, and the callback may
      // then replace it.
      color = m_box.LinkColor;
      if (m_box.OnGetLinkColor) m_box.OnGetLinkColor(*link, color);
    }
    font.color = color;
    m_canvas.SetFont(font);
  }

  // With thickness 1 and size 9 the bar lies at top + 4 and runs from x + 2 to x + 7; a collapsed
  // box adds the same bar upright and so shows a plus. Emphasis doubles the frame inwards, up to
  // the ends of the bars.
  void PaintBox(int32_t x, bool collapsed, bool emphasised) {
    const int32_t t = Thickness();
    const int32_t size = BoxSize();
    const int32_t top = m_y + (m_box.GetLineHeight() - size) / 2;
    const uint32_t color = m_state.textColor;
    const int32_t frames = emphasised ? 2 * t : t;
    for (int32_t f = 0; f < frames; ++f) m_canvas.FrameRect({x + f, top + f, x + size - f, top + size - f}, color);
    const int32_t barY = top + size / 2 - t / 2;
    m_canvas.FillRect({x + 2 * t, barY, x + size - 2 * t, barY + t}, color);
    if (collapsed) {
      const int32_t barX = x + size / 2 - t / 2;
      m_canvas.FillRect({barX, top + 2 * t, barX + t, top + size - 2 * t}, color);
    }
  }

  // A sunken check box, flat while its link is hot or pressed, with a tick when checked.
  void PaintCheckBox(int32_t x, bool checked, bool flat) {
    const int32_t size = CheckSize();
    const int32_t top = m_y + (m_box.GetLineHeight() - size) / 2;
    const TRect outer{x, top, x + size, top + size};
    const TRect inner{x + 2, top + 2, x + size - 2, top + size - 2};
    m_canvas.FillRect(outer, 0xFFFFFF);
    if (flat) {
      m_canvas.FrameRect(outer, 0x808080);
    } else {
      m_canvas.FillRect({outer.left, outer.top, outer.right, outer.top + 1}, 0x808080);
      m_canvas.FillRect({outer.left, outer.top, outer.left + 1, outer.bottom}, 0x808080);
      m_canvas.FillRect({outer.left + 1, outer.top + 1, outer.right - 1, outer.top + 2}, 0x404040);
      m_canvas.FillRect({outer.left + 1, outer.top + 1, outer.left + 2, outer.bottom - 1}, 0x404040);
      m_canvas.FillRect({outer.left + 1, outer.bottom - 2, outer.right - 1, outer.bottom - 1}, 0xC0C0C0);
      m_canvas.FillRect({outer.right - 2, outer.top + 1, outer.right - 1, outer.bottom - 1}, 0xC0C0C0);
    }
    if (!checked) return;
    // The tick: three pixels thick, down from the left third, up to the right edge.
    const int32_t w = inner.Width();
    const int32_t h = inner.Height();
    // In a box of 13 pixels the inner square is 9 by 9, and the first stroke runs from (1, 3) over
    // (3, 5) to (7, 1) inside it; the other two repeat it one and two pixels lower.
    for (int32_t d = 0; d < 3; ++d) {
      const platform::TPoint tick[] = {{inner.left + 1, inner.top + h / 2 - 1 + d},
                                       {inner.left + w / 3, inner.top + h / 2 + w / 3 - 2 + d},
                                       {inner.right - 2, inner.top + 1 + d}};
      m_canvas.SetPen({0x000000, 1});
      m_canvas.Polyline(tick);
    }
  }

  // The rule spans the layout width from the left margin, whatever indent or centring holds. The
  // lighter bar is shifted right and down by one thickness, which gives the rule its relief.
  void PaintRule() {
    const int32_t t = Thickness();
    const int32_t x = THyperBox::LeftMargin() + m_box.HorizontalOffset;
    const int32_t y = m_y + m_box.GetLineHeight() / 2;
    m_canvas.FillRect({x, y, x + m_box.m_layoutWidth, y + t}, 0xFFC0C0);
    m_canvas.FillRect({x + t, y + t, x + t + m_box.m_layoutWidth, y + 2 * t}, 0xE0E0E0);
  }

  void PaintGlyph(int32_t x, int index, bool emphasised) {
    platform::TBitmap glyph = GetSharedGlyph(index, m_state.background);
    if (glyph.IsEmpty()) return;
    if (emphasised) LightenBitmap(glyph, 4);
    if (m_box.InvertPicturesWhenDark && InterfaceColors().dark) InvertBitmap(glyph);
    // Taken after lightening and inverting, since these change the corner pixel with the rest; a
    // colour read earlier would no longer match the picture's background.
    glyph.SetTransparentColor(true, glyph.PixelColor(0, 0));
    const int32_t top = m_y + (m_box.GetLineHeight() - glyph.Height()) / 2;
    m_canvas.DrawBitmap(platform::BoundsRect(x, top, glyph.Width(), glyph.Height()), glyph,
                        platform::TStretchMode::Fast);
  }

  // The swatch is narrower than the width measured for it, 12 of 16 pixels at 96 dpi, and the rest
  // is the gap to what follows.
  void PaintSwatch(int32_t x, uint32_t color) {
    const int32_t t = Thickness();
    const int32_t size = ScaleToScreen(kSwatchSize96);
    const int32_t top = m_y + (m_box.GetLineHeight() - size) / 2;
    for (int32_t f = 0; f < t; ++f) m_canvas.FrameRect({x + f, top + f, x + size - f, top + size - f}, m_box.TextColor);
    m_canvas.FillRect({x + t, top + t, x + size - t, top + size - t}, color);
  }

  // Every channel turned to its negative, for pictures in the dark colour mode.
  static void InvertBitmap(platform::TBitmap& bitmap) {
    bitmap.ConvertTo(platform::TPixelFormat::Bits24);
    for (int y = 0; y < bitmap.Height(); ++y) {
      uint8_t* row = bitmap.ScanLine(y);
      // The 24-bit format has three bytes to a pixel, and all three are treated alike, so their
      // order doesn't matter. Bytes past width times 3 are row padding and stay untouched.
      for (int x = 0; x < bitmap.Width() * 3; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
    }
  }

  THyperBox& m_box;
  platform::TCanvas& m_canvas;
  THyperBoxState m_state;
  int32_t m_y = 0;
};

void THyperBox::PaintTo(platform::TCanvas& canvas) {
  if (PaintingSuspended || !m_reflowed) return;
  platform::TCanvasStateScope scope(canvas);
  const int32_t framed = SunkenFrame ? 2 : 0;
  // isHidden reports the bar's own state, so its room is kept even while a parent window isn't
  // shown.
  const int32_t barWidth = m_scrollBar->isHidden() ? 0 : m_scrollBar->width();
  canvas.IntersectClip({framed, framed, width() - framed - barWidth, height() - framed});
  canvas.FillRect({0, 0, width(), height()}, BackgroundColor);
  const int32_t lineHeight = GetLineHeight();
  const int32_t first = *m_firstLine;
  // One line more than a page, for a line that shows only partly at the bottom; the height test
  // below ends the loops sooner when there is no room.
  const int32_t last = LinesPerPage == kUnlimitedLines ? LineCount() : std::min(LineCount(), first + LinesPerPage + 1);
  for (int32_t i = std::max(0, first); i < last; ++i) {
    const int32_t top = (i - first) * lineHeight + m_topMargin;
    if (top >= height()) break;
    // The backgrounds are filled before any text is drawn, so a line's fill can't cover parts of
    // the line above that reach below it.
    canvas.FillRect({0, top, width(), top + lineHeight}, m_lines[static_cast<size_t>(i)].startState.background);
  }
  if (!Text.empty()) {
    THyperBoxPainter painter(*this, canvas);
    for (int32_t i = std::max(0, first); i < last; ++i) {
      const int32_t top = (i - first) * lineHeight + m_topMargin;
      if (top >= height()) break;
      painter.PaintLine(m_lines[static_cast<size_t>(i)], LeftMargin() + HorizontalOffset, top);
    }
  }
  // The frame lies outside the clip set above, so the clip has to go before it is drawn.
  canvas.SetClipRegion(std::nullopt);
  if (!SunkenFrame) return;
  const int32_t w = width();
  const int32_t h = height();
  canvas.FillRect({0, 0, w, 1}, 0x808080);
  canvas.FillRect({0, 0, 1, h}, 0x808080);
  canvas.FillRect({0, h - 1, w, h}, BackgroundColor);
  canvas.FillRect({w - 1, 0, w, h}, BackgroundColor);
  canvas.FillRect({1, 1, w - 1, 2}, 0x404040);
  canvas.FillRect({1, 1, 2, h - 1}, 0x404040);
  canvas.FillRect({1, h - 2, w - 1, h - 1}, 0xC0C0C0);
  canvas.FillRect({w - 2, 1, w - 1, h - 1}, 0xC0C0C0);
}

void THyperBox::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) {
  // PaintTo draws nothing in these cases, so the background is filled here and the window doesn't
  // keep old pixels.
  if (PaintingSuspended || !m_reflowed) {
    canvas.FillRect({0, 0, width(), height()}, BackgroundColor);
    return;
  }
  PaintTo(canvas);
}
