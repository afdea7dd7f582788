/*
 * Runs two kinds of hint window for the command bars: an extended hint that appears after the
 * pointer has rested on an item, and a clickable label below an extension bar. One window of each
 * kind is made on first use and shared, so an owner pointer records whom it serves now. For the
 * extended hint, Register starts the wait, and repeated calls of Step show the hint when due and
 * hide it once the pointer leaves. For the label, SetOwner must come before PlaceBelow, which
 * measures the text, and PlaceBelow before ShowLabel, which uses the stored rectangle.
 */
#include "controls/CommandBarHints.h"

#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "base/ServiceBitmap.h"
#include "controls/CommandBarMetrics.h"
#include "controls/RichViewer.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/SelectionQueries.h"
#include "platform/Screen.h"
#include "platform/SystemColors.h"
#include "platform/TickClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/SystemFonts.h"

namespace {

constexpr uint32_t kAdvancedDelayMs = 500;
constexpr uint32_t kBriefThenAdvancedDelayMs = 3000;
constexpr int32_t kStartWidthDesign = 300;
constexpr int32_t kLeastWidthDesign = 100;
constexpr int32_t kBorder = 1;
constexpr uint32_t kLabelBackground = 0xF0F0F0;
constexpr uint32_t kLabelLine = 0x808080;

// The room that panels and docks take at the bottom of the screen.
int32_t TaskBarRoom() {
  return platform::ScreenRect().height - platform::WorkArea().height;
}

// The lowest byte is red and the third is blue, so 0x0000FF becomes QColor(255, 0, 0).
QColor ToQColor(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Measuring and painting both take this font; with different ones the lines would break at other
// places than the label was sized for.
platform::TCanvasFont LabelFont() {
  platform::TCanvasFont font;
  font.face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption);
  return font;
}

// The label's lines: its text broken at carriage returns and wrapped at spaces to the width; a
// word wider than the width keeps a line of its own.
std::vector<std::u16string> WrappedLines(platform::TCanvas& canvas, std::u16string_view text, int32_t width) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = std::min(text.find(u'\r', start), text.size());
    std::u16string line;
    size_t wordStart = start;
    // The test includes the end itself, so an empty paragraph still passes once with an empty word
    // and yields an empty line.
    while (wordStart <= end) {
      const size_t wordEnd = std::min(text.find(u' ', wordStart), end);
      const std::u16string_view word = text.substr(wordStart, wordEnd - wordStart);
      std::u16string longer = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
      // Only a line that already holds something is broken here, which is how an overlong word
      // gets through. If "Outline List" is too wide, "Outline" is stored and "List" starts the
      // next line.
      if (!line.empty() && canvas.TextExtent(longer).width > width) {
        lines.push_back(std::move(line));
        longer = std::u16string(word);
      }
      line = std::move(longer);
      wordStart = wordEnd + 1;
    }
    lines.push_back(std::move(line));
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

// The guarded pointer turns null when Qt destroys the window, so Instance then builds a new one
// instead of returning a dead one.
QPointer<TCommandBarExtHintWindow>& ExtHintWindow() {
  static QPointer<TCommandBarExtHintWindow> window;
  return window;
}

QPointer<TCommandBarCatHintWindow>& CatHintWindow() {
  static QPointer<TCommandBarCatHintWindow> window;
  return window;
}

bool IsPointerOver(const QWidget* item) {
  if (!item || !item->isVisible()) return false;
  const platform::TPoint cursor = platform::CursorPosition();
  return item->rect().contains(item->mapFromGlobal(QPoint(cursor.x, cursor.y)));
}

platform::TRect ScreenRectOf(const QWidget* item) {
  if (!item) return {};
  const QPoint topLeft = item->mapToGlobal(QPoint(0, 0));
  return platform::BoundsRect(topLeft.x(), topLeft.y(), item->width(), item->height());
}

}  // namespace

THintTiming HintTimingOfMode(TTooltipMode mode) {
  switch (mode) {
    case TTooltipMode::Advanced: return {kAdvancedDelayMs, false};
    case TTooltipMode::BriefThenAdvanced: return {kBriefThenAdvancedDelayMs, true};
    case TTooltipMode::Brief: break;
  }
  return {0, true};
}

int32_t ExtHintStartWidth() { return ScaleToScreen(kStartWidthDesign); }
int32_t ExtHintLeastWidth() { return ScaleToScreen(kLeastWidthDesign); }

// Places the hint to the right of and below the anchor, and flips each direction on its own when
// it does not fit. With a gap of 4, a screen from 0 to 1920 and an anchor from 1800 to 1824, a
// hint 300 wide would reach 2128, so x becomes 1800 - 4 - 300 = 1496.
platform::TPoint HintPositionBeside(const platform::TRect& anchor, THintSize size) {
  const platform::TScreenRect screen = platform::ScreenRect();
  const int32_t gap = CommandBarMetrics().HintGap;
  int32_t x = anchor.right + gap;
  if (x + size.width > screen.left + screen.width) x = anchor.left - gap - size.width;
  x = std::max(x, screen.left);
  int32_t y = anchor.bottom + gap;
  if (y + size.height > screen.top + screen.height - TaskBarRoom()) y = anchor.top - gap - size.height;
  return {x, y};
}

// ---- TCommandBarExtHintWindow

TCommandBarExtHintWindow::TCommandBarExtHintWindow() : m_viewer(new TRichViewer(this)) {
  // The border is the window's background around the viewer, in the hint's text colour.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(m_viewer->TextColor()));
  setPalette(palette);
  setAutoFillBackground(true);
  m_viewer->move(kBorder, kBorder);
  m_viewer->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TCommandBarExtHintWindow& TCommandBarExtHintWindow::Instance() {
  QPointer<TCommandBarExtHintWindow>& window = ExtHintWindow();
  if (!window) window = new TCommandBarExtHintWindow();
  return *window;
}

TCommandBarExtHintWindow* TCommandBarExtHintWindow::Existing() { return ExtHintWindow(); }

// Sets the text at the start width, takes its line count as the limit, then narrows the viewer
// step by step and goes back one step when a line is added. The returned size includes the border
// and is what the placement works with.
THintSize TCommandBarExtHintWindow::SetHintText(std::u16string richText) {
  const int32_t step = CommandBarMetrics().TextMargin;
  const int32_t least = ExtHintLeastWidth();
  m_viewer->SetWidth(ExtHintStartWidth());
  m_viewer->SetText(std::move(richText));
  // The narrowest width that keeps the line count: each step re-wraps the text.
  const int32_t lines = m_viewer->LineCount();
  // Stopping one step early keeps the width at or above the least: with a least of 100 and a step
  // of 4, the last narrowing starts from 104 or more.
  while (m_viewer->width() >= step + least) {
    m_viewer->SetWidth(m_viewer->width() - step);
    if (m_viewer->LineCount() > lines) {
      m_viewer->SetWidth(m_viewer->width() + step);
      break;
    }
  }
  m_viewer->resize(m_viewer->width(), m_viewer->TextHeight());
  const THintSize size{m_viewer->width() + 2 * kBorder, m_viewer->height() + 2 * kBorder};
  resize(size.width, size.height);
  return size;
}

void TCommandBarExtHintWindow::TakeOver(TExtHintHover* owner) {
  // The old owner's Clear ends in HideHint, which empties m_owner and runs its hidden callback, so
  // the new owner must be stored afterwards.
  if (m_owner && m_owner != owner) m_owner->Clear();
  m_owner = owner;
}

void TCommandBarExtHintWindow::ShowFor(TExtHintHover* owner, platform::TPoint screenPoint) {
  TakeOver(owner);
  ShowAt(screenPoint);
  raise();
}

void TCommandBarExtHintWindow::HideHint() {
  hide();
  TExtHintHover* owner = m_owner;
  // The owner is let go before its callback runs, so IsShowingHint is already false there and a
  // Clear from the callback does not hide again.
  m_owner = nullptr;
  if (owner && owner->m_callbacks.hidden) owner->m_callbacks.hidden();
}

// ---- TExtHintHover

TExtHintHover::TExtHintHover(TCallbacks callbacks) : m_callbacks(std::move(callbacks)) {}

TExtHintHover::~TExtHintHover() {
  // The bar behind the callbacks may be going too: hide the hint without telling it.
  m_callbacks = {};
  // This also empties the shared window's owner pointer, which would otherwise point to a
  // destroyed object.
  Clear();
}

// Showing means owning the shared window, so this is true from TakeOver on, before the window is
// visible. Existing is asked, so the query never creates a window.
bool TExtHintHover::IsShowingHint() const {
  const TCommandBarExtHintWindow* window = TCommandBarExtHintWindow::Existing();
  return window && window->Owner() == this;
}

void TExtHintHover::Register(QWidget* item, int32_t command) {
  if (Timing.delayMs == 0 || platform::ui::IsCaptureHeld()) return;
  m_item = item;
  m_command = command;
  m_start = platform::TickCount();
  m_hovering = true;
}

void TExtHintHover::Clear() {
  m_hovering = false;
  if (IsShowingHint()) TCommandBarExtHintWindow::Existing()->HideHint();
}

void TExtHintHover::Step() {
  const uint32_t delay = Timing.delayMs;
  const bool due = m_hovering && delay > 0 && platform::TickDiff(platform::TickCount(), m_start) >= delay;
  // An inactive application or a held capture only postpones the hint, as the hover stays
  // registered and a later step can show it. An active menu drops the hover, and a new Register is
  // needed.
  if (due && platform::ui::IsApplicationActive() && !IsShowingHint() && !platform::ui::IsCaptureHeld()) {
    if (m_callbacks.isMenuActive && m_callbacks.isMenuActive()) {
      Clear();
      return;
    }
    // The extended hint takes the place of the brief tooltip.
    platform::ui::HideHint();
    TCommandBarExtHintWindow& window = TCommandBarExtHintWindow::Instance();
    // The previous owner lets go before the text is asked for: its hiding must not undo what
    // asking for this hint set up.
    window.TakeOver(this);
    const THintSize size = window.SetHintText(m_callbacks.hintText ? m_callbacks.hintText(m_command) : std::u16string());
    const platform::TPoint at =
        m_callbacks.placement ? m_callbacks.placement(size) : HintPositionBeside(ScreenRectOf(m_item), size);
    window.ShowFor(this, at);
    return;
  }
  if (IsShowingHint() && !IsPointerOver(m_item)) Clear();
}

// ---- TCommandBarCatHintWindow

namespace {

// Replaces the first %d only, so a format with two counts is filled by two nested calls, from left
// to right. The format must contain a %d, as replace throws when find returned npos.
std::u16string WithCount(std::u16string_view format, size_t count) {
  std::u16string text(format);
  const size_t at = text.find(u"%d");
  const std::string digits = std::to_string(count);
  text.replace(at, 2, std::u16string(digits.begin(), digits.end()));
  return text;
}

bool SelectionHasOutlineList(TDoc& doc) {
  const int32_t list = GetParProp(doc.selectionState.commonParFormat, ppList);
  if (list == kUnsetProp || list == static_cast<int32_t>(kNoHandle)) return false;
  const TAutoList* autoList = AutoListHandles().Lookup(static_cast<THandle>(list));
  return autoList && !autoList->IsSingleLevel();
}

}  // namespace

std::u16string CategoryLabelCaption(int32_t band, std::u16string_view categoryName, TDoc* doc) {
  const std::u16string name(categoryName);
  if (!doc) return name;
  ClassifySelectionObjects(*doc, kAnyFieldType);
  const TSelectionObjects& objects = doc->selectionObjects;
  const auto countedWhenMany = [&name](std::u16string_view format, size_t count) {
    return count > 1 ? WithCount(format, count) : name;
  };
  switch (band) {
    case 11: return countedWhenMany(u"Hyperlinks (%d)", objects.hyperlinks.size());
    case 16: return SelectionHasOutlineList(*doc) ? u"Bulleted\rOutline List" : name;
    case 17: return SelectionHasOutlineList(*doc) ? u"Numbered\rOutline List" : name;
    case 20:
      return countedWhenMany(u"Pictures (%d)", static_cast<size_t>(CountSelectedPictures(*doc, nullptr, nullptr, pkInline)));
    case 21:
      return countedWhenMany(u"Horizontal\rLines (%d)",
                             static_cast<size_t>(CountSelectedPictures(*doc, nullptr, nullptr, pkHorizontalRule)));
    case 22: return countedWhenMany(u"Footnotes (%d)", objects.footnotes.size());
    case 23: return countedWhenMany(u"Endnotes (%d)", objects.endnotes.size());
    case 24:
      // Both counts are shown here even when they are 1 or 0: two footnotes and one endnote give
      // "Footnotes (2) &" over "Endnotes (1)".
      return WithCount(WithCount(u"Footnotes (%d) &\rEndnotes (%d)", objects.footnotes.size()), objects.endnotes.size());
    case 28: return countedWhenMany(u"Drop Caps (%d)", objects.dropCaps.size());
    default: return name;
  }
}

namespace {

// The size of a label text wrapped at word breaks to the width, in the label's font.
platform::TTextExtent LabelTextExtent(std::u16string_view text, int32_t width) {
  platform::TCanvas& canvas = ServiceBitmap().DC();
  // The service bitmap's canvas is borrowed only to measure; the scope puts back its state,
  // including the font set here.
  platform::TCanvasStateScope scope(canvas);
  canvas.SetFont(LabelFont());
  platform::TTextExtent total{0, 0};
  for (const std::u16string& line : WrappedLines(canvas, text, width)) {
    const platform::TTextExtent extent = canvas.TextExtent(line.empty() ? std::u16string_view(u" ") : line);
    total.width = std::max(total.width, line.empty() ? 0 : extent.width);
    total.height += extent.height;
  }
  return total;
}

}  // namespace

int32_t CategoryLabelTextWidth(std::u16string_view text) { return LabelTextExtent(text, INT32_MAX / 2).width; }

// The label's face: background, grey edges and the centred lines, drawn through the canvas.
class TCommandBarCatHintWindow::TView : public platform::ui::TCustomControl {
 public:
  explicit TView(QWidget* parent) : TCustomControl(parent) {
    // Lets clicks through to the label window, whose mousePressEvent handles them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  std::u16string text;
  bool topLine = false;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override {
    (void)updateRegion;
    const int32_t w = width();
    const int32_t h = height();
    canvas.FillRect({0, 0, w, h}, kLabelBackground);
    canvas.FillRect({0, 0, 1, h}, kLabelLine);
    canvas.FillRect({w - 1, 0, w, h}, kLabelLine);
    canvas.FillRect({0, h - 1, w, h}, kLabelLine);
    if (topLine) canvas.FillRect({0, 0, w, 1}, kLabelLine);
    canvas.SetFont(LabelFont());
    canvas.SetTextBackground(false, kLabelBackground);
    int32_t y = CommandBarMetrics().TextMargin;
    // The two margins taken off are those PlaceBelow added, so the wrap width comes back to the
    // measured text width unless the label was stretched or cut.
    for (const std::u16string& line : WrappedLines(canvas, text, w - 2 * CommandBarMetrics().TextMargin)) {
      const platform::TTextExtent extent = canvas.TextExtent(line.empty() ? std::u16string_view(u" ") : line);
      canvas.TextOut((w - (line.empty() ? 0 : extent.width)) / 2, y, line);
      y += extent.height;
    }
  }
};

TCommandBarCatHintWindow::TCommandBarCatHintWindow() : m_view(new TView(this)) {}

TCommandBarCatHintWindow& TCommandBarCatHintWindow::Instance() {
  QPointer<TCommandBarCatHintWindow>& window = CatHintWindow();
  if (!window) window = new TCommandBarCatHintWindow();
  return *window;
}

TCommandBarCatHintWindow* TCommandBarCatHintWindow::Existing() { return CatHintWindow(); }

void TCommandBarCatHintWindow::SetOwner(const void* owner, std::u16string text, std::function<void()> clicked) {
  m_owner = owner;
  m_text = std::move(text);
  m_clicked = std::move(clicked);
  m_view->text = m_text;
  m_view->update();
}

void TCommandBarCatHintWindow::SetOwnerBand(QWidget* band) {
  // Passing the current flags keeps the label a window of its own, as setParent without them would
  // make it a child inside the band. The test avoids a needless call, because setParent hides the
  // widget.
  if (parentWidget() != band) setParent(band, windowFlags());
}

// Puts the label directly under the extension bar, at least as wide as it, and moves it left where
// it would pass the screen's right edge. On a screen ending at 1920, with a bar from 1850 to 1890,
// text 60 wide and a margin of 8, the right edge would be 1926, so the label spans 1844 to 1920.
platform::TRect TCommandBarCatHintWindow::PlaceBelow(const platform::TRect& extension, bool topLine) {
  const platform::TScreenRect screen = platform::ScreenRect();
  const int32_t screenRight = screen.left + screen.width;
  const int32_t margin = CommandBarMetrics().TextMargin;
  const platform::TTextExtent text = LabelTextExtent(m_text, std::max(1, screenRight - extension.left));
  platform::TRect rect{extension.left, extension.bottom, extension.left + text.width + 2 * margin,
                       extension.bottom + text.height + 2 * margin};
  rect.right = std::max(rect.right, extension.right);
  if (rect.right > screenRight) {
    rect.left -= rect.right - screenRight;
    rect.right = screenRight;
  }
  rect.left = std::max(rect.left, screen.left);
  m_rect = rect;
  m_view->topLine = topLine;
  setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  m_view->setGeometry(0, 0, rect.Width(), rect.Height());
  return rect;
}

void TCommandBarCatHintWindow::ShowLabel() {
  ShowAt({m_rect.left, m_rect.top});
  raise();
}

void TCommandBarCatHintWindow::HideLabel() {
  hide();
  m_owner = nullptr;
  // Dropping the callback frees whatever it captured and makes a later click do nothing.
  m_clicked = nullptr;
}

void TCommandBarCatHintWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // A click on the label is a click on its bar.
  if (m_clicked) m_clicked();
}
