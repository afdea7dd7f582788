/*
 * Wraps text with caret codes for style and colour into lines and paints them, as the viewer of
 * message dialogs. Layout cuts the text into consecutive lines through TLineLayout, which applies
 * each code to a state carried from line to line. Each line keeps the state it starts with, so
 * PaintTo can draw it without replaying the lines before it. Painting relies on the last layout,
 * so a new text or width has to go through Layout first.
 */
#include "controls/RichViewer.h"

#include <QResizeEvent>
#include <algorithm>

#include "base/CharClasses.h"
#include "base/MessageDlgForm.h"
#include "base/ScreenMeasures.h"
#include "base/ServiceBitmap.h"
#include "platform/SystemColors.h"
#include "platform/ui/SystemFonts.h"

namespace {

constexpr int kMarginDesign = 7;
constexpr char16_t kEscape = u'^';

using TTextState = TRichViewer::TTextState;

// A caret counts as a code before any ASCII letter, even one without effect, so ^x is never shown,
// while ^1 or a caret at the end of the text is plain text.
bool IsCodePair(std::u16string_view text, size_t at) {
  if (text[at] != kEscape || at + 1 >= text.size()) return false;
  const char16_t letter = text[at + 1];
  return (letter >= u'a' && letter <= u'z') || (letter >= u'A' && letter <= u'Z');
}

// Changes the state as the code letter says; any other letter changes nothing.
void ApplyRichCode(char16_t letter, const TTextState& defaultState, TTextState& state) {
  // Case matters: ^b toggles bold, ^B sets a colour. Colours do not nest; ^A returns to the
  // viewer's text colour and ^d resets the whole state.
  switch (letter) {
    case u'd': state = defaultState; return;
    case u'b': state.bold = !state.bold; return;
    case u'i': state.italic = !state.italic; return;
    case u'u': state.underline = !state.underline; return;
    case u'A': state.color = TRichViewer::TColorCode::A; return;
    case u'R': state.color = TRichViewer::TColorCode::R; return;
    case u'B': state.color = TRichViewer::TColorCode::B; return;
    case u'G': state.color = TRichViewer::TColorCode::G; return;
    case u'C': state.color = TRichViewer::TColorCode::C; return;
    case u'D': state.color = TRichViewer::TColorCode::D; return;
    default: return;  // p only ends a line
  }
}

platform::TCanvasFont FontOf(const TRichViewer& viewer, const TTextState& state) {
  platform::TCanvasFont font;
  font.face = viewer.FontFace();
  font.face.bold = state.bold;
  font.face.italic = state.italic;
  font.underline = state.underline;
  font.color = viewer.ColorOf(state.color);
  return font;
}

// Lays one line out from its start: words wrap at spaces, a word too long for an empty line
// stays on it, a lone punctuation mark never begins a line, and a line ends after at most one
// overflowing word. Runs of characters are measured whole.
class TLineLayout {
 public:
  TLineLayout(const TRichViewer& viewer, platform::TCanvas& canvas, std::u16string_view text, TTextState& state,
              int32_t available)
      : m_viewer(viewer), m_canvas(canvas), m_text(text), m_state(state), m_available(available) {}

  // The line's length in characters, codes included.
  int32_t Run(size_t start, const TTextState& defaultState) {
    // At each turn of the loop, at equals m_end + m_pending: the characters between are walked but
    // not yet on the line.
    m_end = start;
    size_t at = start;
    while (at < m_text.size()) {
      if (IsCodePair(m_text, at)) {
        // The run before a code is measured in the old style, so it is committed before the code
        // is applied. If the line ends here, the code stays unread and the next line applies it.
        if (m_pending > 0 && !Commit()) return Length(start);
        const char16_t letter = m_text[at + 1];
        ApplyRichCode(letter, defaultState, m_state);
        m_end += 2;
        at += 2;
        if (letter == u'p') return Length(start);
        continue;
      }
      // A space that does not fit stays pending, so it begins the next line instead of being
      // dropped.
      if (m_text[at] == u' ') {
        ++m_pending;
        ++at;
        (void)Commit();
        continue;
      }
      if (at + 1 < m_text.size() && m_text[at + 1] == u' ') {
        m_pending += 2;
        at += 2;
        if (!Commit()) return Length(start);
        continue;
      }
      ++m_pending;
      ++at;
    }
    // The tail has no space to trigger its commit; when refused, it is left for Layout to place on
    // the next line.
    if (m_pending > 0) (void)Commit();
    return Length(start);
  }

 private:
  int32_t Length(size_t start) const { return static_cast<int32_t>(m_end - start); }

  int32_t Width(std::u16string_view run) {
    m_canvas.SetFont(FontOf(m_viewer, m_state));
    return m_canvas.TextExtent(run).width;
  }

  // The width of the first character shown after the run, code pairs skipped; 0 for a space or
  // the end of the text.
  int32_t LookAhead(size_t after) {
    while (after < m_text.size() && IsCodePair(m_text, after)) after += 2;
    if (after >= m_text.size() || m_text[after] == u' ') return 0;
    m_canvas.SetFont(FontOf(m_viewer, m_state));
    return m_canvas.TextExtent(m_text.substr(after, 1)).width;
  }

  // A code can split punctuation from its word: in "^bend^b, then" the comma and its space form a
  // run of their own, which Commit takes even past the available width.
  bool IsLonePunctuation(std::u16string_view run) const {
    return (run.size() == 1 || (run.size() == 2 && run[1] == u' ')) && IsNonWordChar(run[0]) && run[0] != u' ';
  }

  // Takes the pending run onto the line, or refuses it when it does not fit; false when the
  // line ends.
  bool Commit() {
    const std::u16string_view run = m_text.substr(m_end, m_pending);
    // A run cut off by a code needs room for the next shown character too: at 80 of 100, a run of
    // 15 followed by a character 8 wide is refused, since 103 exceeds 100.
    const int32_t lookAhead = run.back() == u' ' ? 0 : LookAhead(m_end + m_pending);
    const int32_t width = Width(run);
    // The first run on a line is taken at any width, so each call of Run advances and the loop in
    // Layout ends.
    if (m_x + width + lookAhead > m_available && m_holdsText && !IsLonePunctuation(run)) return false;
    m_end += m_pending;
    m_pending = 0;
    m_x += width;
    m_holdsText = true;
    // A full line stays open for a ^p right after it; otherwise the code would land on a line of
    // its own and show as an empty one.
    const bool paragraphFollows = IsCodePair(m_text, m_end) && m_text[m_end + 1] == u'p';
    return m_x < m_available || paragraphFollows;
  }

  const TRichViewer& m_viewer;
  platform::TCanvas& m_canvas;
  std::u16string_view m_text;
  TTextState& m_state;
  int32_t m_available;
  size_t m_end = 0;       // the line's end so far
  size_t m_pending = 0;   // characters walked beyond it
  int32_t m_x = 0;
  // Only shown characters count: a code at the start of a line leaves room for a long word.
  bool m_holdsText = false;
};

}  // namespace

TRichViewer::TRichViewer(QWidget* parent)
    : TCustomControl(parent),
      m_margin(ScaleToUIFont(kMarginDesign)),
      m_fontFace(platform::ui::SystemFontFace(platform::ui::TSystemFont::Tooltip)),
      m_textColor(platform::SystemColor(platform::TSystemColor::InfoText)),
      m_backColor(platform::SystemColor(platform::TSystemColor::InfoBackground)) {}

uint32_t TRichViewer::ColorOf(TColorCode code) const {
  switch (code) {
    case TColorCode::R: return 0x0000FF;
    case TColorCode::B: return 0xFF0000;
    case TColorCode::G: return 0x008000;
    case TColorCode::C: return 0xED9564;
    case TColorCode::D: return 0x3C14DC;
    case TColorCode::A: break;
  }
  return m_textColor;
}

void TRichViewer::SetText(std::u16string text) {
  m_text = std::move(text);
  Layout();
  if (isVisible()) repaint();
}

void TRichViewer::SetWidth(int32_t width) {
  resize(width, height());
  // A hidden widget gets its resize event only when shown, so the layout is done here; for a
  // visible one resizeEvent has already done it and the test avoids a second pass.
  if (m_layoutWidth != width) Layout();
}

void TRichViewer::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  if (m_layoutWidth != width()) Layout();
}

void TRichViewer::Layout() {
  m_layoutWidth = width();
  m_lines.clear();
  platform::TCanvas& canvas = ServiceBitmap().DC();
  platform::TCanvasStateScope scope(canvas);
  TTextState state = m_defaultState;
  canvas.SetFont(FontOf(*this, state));
  // One height, measured in the default style, serves all lines; a space stands in for empty text.
  m_lineHeight = canvas.TextExtent(m_text.empty() ? std::u16string_view(u" ") : std::u16string_view(m_text)).height;
  const int32_t available = width() - 2 * m_margin;
  for (size_t at = 0; at < m_text.size();) {
    TMessageLine line{state, static_cast<int32_t>(at), 0};
    TLineLayout layout(*this, canvas, m_text, state, available);
    line.length = layout.Run(at, m_defaultState);
    m_lines.push_back(line);
    at += static_cast<size_t>(line.length);
  }
}

std::u16string TRichViewer::ShownLineText(int32_t line) const {
  std::u16string shown;
  if (line < 0 || line >= LineCount()) return shown;
  const std::u16string_view text = std::u16string_view(m_text).substr(m_lines[line].start, m_lines[line].length);
  for (size_t at = 0; at < text.size(); ++at) {
    if (IsCodePair(text, at)) {
      ++at;
      continue;
    }
    shown += text[at];
  }
  return shown;
}

void TRichViewer::PaintTo(platform::TCanvas& canvas) {
  platform::TCanvasStateScope scope(canvas);
  canvas.FillRect({0, 0, width(), height()}, m_backColor);
  canvas.SetTextBackground(false, m_backColor);
  for (int32_t index = 0; index < LineCount(); ++index) {
    const TMessageLine& line = m_lines[index];
    const int32_t y = index * m_lineHeight + m_margin;
    const std::u16string_view text = std::u16string_view(m_text).substr(line.start, line.length);
    TTextState state = line.startState;
    int32_t x = m_margin;
    size_t runStart = 0;
    // Draws the characters since the last code and moves x past them. It has to run before a code
    // changes the state, since the font comes from that state.
    const auto drawRun = [&](size_t runEnd) {
      if (runEnd <= runStart) return;
      const std::u16string_view run = text.substr(runStart, runEnd - runStart);
      canvas.SetFont(FontOf(*this, state));
      canvas.TextOut(x, y, run);
      x += canvas.TextExtent(run).width;
    };
    for (size_t at = 0; at < text.size(); ++at) {
      if (!IsCodePair(text, at)) continue;
      drawRun(at);
      ApplyRichCode(text[at + 1], m_defaultState, state);
      runStart = at + 2;
      ++at;
    }
    drawRun(text.size());
  }
}

void TRichViewer::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) {
  (void)updateRegion;
  PaintTo(canvas);
}

void InstallMessageViewer() {
  SetRichTextViewerFactory([](QWidget* parent, const std::u16string& text, int width) -> QWidget* {
    auto* viewer = new TRichViewer(parent);
    viewer->SetWidth(width);
    viewer->SetText(text);
    // The height depends on the finished layout, so it is set last; the width stays the same, so
    // no new layout follows.
    viewer->resize(width, viewer->TextHeight());
    return viewer;
  });
}
