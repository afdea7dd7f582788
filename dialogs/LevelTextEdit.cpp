/*
 * Keeps the text, the caret, the first shown character and one measured width per character in
 * step. An edit changes the text and caret first and then runs Relayout, which measures, scrolls
 * and places the system caret; painting and mouse clicks rely on those widths. Typing, deleting
 * and pasting end in Changed, which also calls the owner's callback. SetText, InsertAtCaret and
 * RemoveAll do not call it, so the owner can set the text without being called back.
 */
#include "dialogs/LevelTextEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/Colors.h"
#include "document/model/AutoList.h"
#include "platform/Clipboard.h"
#include "platform/FontFace.h"
#include "platform/SystemBeep.h"
#include "platform/SystemColors.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SystemFonts.h"

namespace {

constexpr int kInset = 3;
constexpr int kClipboardTimeoutMs = 500;
// Virtual-key codes of the keys the field handles.
constexpr int kVkBack = 0x08;
constexpr int kVkEnd = 0x23;
constexpr int kVkHome = 0x24;
constexpr int kVkLeft = 0x25;
constexpr int kVkRight = 0x27;
constexpr int kVkInsert = 0x2D;
constexpr int kVkDelete = 0x2E;
constexpr int kVkV = 0x56;

void Refuse() { platform::MessageBeep(0); }

platform::TFontFaceRequest FieldFace() { return platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption); }

int LineHeight() {
  const platform::TFontFace face(FieldFace());
  return std::max(1, static_cast<int>(std::lround(face.Ascent() + face.Descent())));
}

}  // namespace

TLevelTextEdit::TLevelTextEdit(QWidget* parent) : TCustomControl(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  platform::ui::SetControlCursor(this, platform::ui::TStandardCursor::IBeam);
  // The inset above and below the line, plus 2: a line of 13 pixels gives 13 + 6 + 2 = 21.
  setFixedHeight(LineHeight() + 2 * kInset + 2);
}

void TLevelTextEdit::SetText(std::u16string_view text, size_t caret) {
  m_text = std::u16string(text.substr(0, kMaxLength));
  m_caret = std::min(caret, m_text.size());
  Relayout(0);
}

void TLevelTextEdit::InsertAtCaret(char16_t c) {
  if (m_text.size() >= kMaxLength) return Refuse();
  m_text.insert(m_caret++, 1, c);
  Relayout(m_firstShown);
}

// Goes from the end so that an erase does not shift characters still to be checked. With the code
// at 1 and 3 of four characters and the caret at 4, the caret goes to 3 and then to 2.
void TLevelTextEdit::RemoveAll(char16_t c) {
  for (size_t i = m_text.size(); i-- > 0;) {
    if (m_text[i] != c) continue;
    m_text.erase(i, 1);
    if (i < m_caret) --m_caret;
  }
  Relayout(std::min(m_firstShown, m_text.size()));
}

std::u16string TLevelTextEdit::Shown(char16_t c) const {
  if (c < kListLevelCount && m_describe) return m_describe(c).text;
  return std::u16string(1, c);
}

// Call it after each change of the text, the placeholders' looks or the width.
void TLevelTextEdit::Relayout(size_t firstShown) {
  const platform::TFontFace face(FieldFace());
  m_widths.clear();
  for (const char16_t c : m_text) {
    // A placeholder's digits are summed before rounding, so the rounding error does not grow with
    // each digit.
    double width = 0;
    for (const char16_t shown : Shown(c)) width += face.Advance(shown);
    m_widths.push_back(static_cast<int>(std::lround(width)));
  }
  const int room = std::max(0, width() - 2 * kInset);
  const auto span = [this](size_t from, size_t to) {
    return std::accumulate(m_widths.begin() + static_cast<ptrdiff_t>(from), m_widths.begin() + static_cast<ptrdiff_t>(to), 0);
  };
  // First moves back while the whole tail still fits, which fills the space a deletion leaves.
  // With five characters of 10 pixels and room for 35, a first of 4 goes back to 2.
  size_t first = std::min(firstShown, m_text.size());
  while (first > 0 && span(first - 1, m_text.size()) <= room) --first;
  // A caret left of the view pulls the view to it; the loop after this scrolls right until the
  // text up to the caret fits.
  first = std::min(first, m_caret);
  while (first < m_caret && span(first, m_caret) > room) ++first;
  m_firstShown = first;
  InvalidateAll();
  PlaceCaret();
}

int TLevelTextEdit::CaretX() const {
  int x = kInset;
  for (size_t i = m_firstShown; i < m_caret && i < m_widths.size(); ++i) x += m_widths[i];
  return x;
}

void TLevelTextEdit::PlaceCaret() {
  // The caret may belong to another control, whose caret must not be moved from here.
  if (platform::ui::CaretOwner() != this) return;
  platform::ui::SetCaretPos({CaretX(), (height() - LineHeight()) / 2});
}

void TLevelTextEdit::MoveCaret(size_t caret) {
  m_caret = std::min(caret, m_text.size());
  Relayout(m_firstShown);
}

// The layout is brought up to date before the callback, which may read the field.
void TLevelTextEdit::Changed() {
  Relayout(m_firstShown);
  if (m_changed) m_changed();
}

void TLevelTextEdit::Paste() {
  platform::TClipboardSource& clipboard = platform::ClipboardSource();
  if (!clipboard.Open(kClipboardTimeoutMs)) return;
  // Unicode text only, and never more than a full field's worth of it.
  const std::u16string text = clipboard.HasText() ? clipboard.Text().substr(0, kMaxLength) : std::u16string();
  // The text is already copied, so the clipboard is released before the field and its owner start
  // working.
  clipboard.Close();
  for (const char16_t c : text) {
    // Stops at the first control character: "ab", a tab and "cd" paste as "ab". This also keeps
    // codes 0 to 8 from coming in as placeholders.
    if (c < 32 || m_text.size() >= kMaxLength) break;
    m_text.insert(m_caret++, 1, c);
  }
  Changed();
}

void TLevelTextEdit::keyPressEvent(QKeyEvent* event) {
  const platform::ui::TKeyStroke stroke = platform::ui::KeyStrokeOf(*event);
  const int key = platform::ui::VirtualKeyOf(stroke);
  if ((key == kVkInsert && stroke.shift && !stroke.ctrl) || (key == kVkV && stroke.ctrl && !stroke.alt)) return Paste();
  switch (key) {
    case kVkBack:
      if (m_text.empty() || m_caret == 0) return Refuse();
      m_text.erase(--m_caret, 1);
      return Changed();
    case kVkDelete:
      if (m_text.empty() || m_caret >= m_text.size()) return Refuse();
      m_text.erase(m_caret, 1);
      return Changed();
    case kVkHome: return MoveCaret(0);
    case kVkEnd: return MoveCaret(m_text.size());
    case kVkLeft: return MoveCaret(m_caret > 0 ? m_caret - 1 : 0);
    // May pass one more than the length; MoveCaret clamps it.
    case kVkRight: return MoveCaret(m_caret + 1);
    default: break;
  }
  // Shortcuts and keys without printable text are left to the parent. Characters below 32 must not
  // get in, since the low codes mean placeholders.
  if (stroke.ctrl || stroke.alt || stroke.text.empty() || stroke.text[0] < 32) {
    event->ignore();
    return;
  }
  if (m_text.size() >= kMaxLength) return Refuse();
  for (const char16_t c : stroke.text) {
    if (m_text.size() >= kMaxLength) break;
    m_text.insert(m_caret++, 1, c);
  }
  Changed();
}

void TLevelTextEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int clickX = static_cast<int>(event->position().x());
  size_t caret = m_text.size();
  int x = kInset;
  for (size_t i = m_firstShown; i < m_widths.size(); ++i) {
    // The nearer edge of a character wins: one 10 pixels wide starting at 3 puts the caret before
    // it for a click at 7 and after it for a click at 8.
    if (x + m_widths[i] / 2 > clickX) {
      caret = i;
      break;
    }
    x += m_widths[i];
  }
  // Focus comes first, because focusInEvent creates the caret that MoveCaret then places.
  setFocus(Qt::MouseFocusReason);
  MoveCaret(caret);
}

void TLevelTextEdit::focusInEvent(QFocusEvent* event) {
  TCustomControl::focusInEvent(event);
  platform::ui::CreateCaret(this, 1, LineHeight());
  PlaceCaret();
  platform::ui::ShowCaret(this);
}

void TLevelTextEdit::focusOutEvent(QFocusEvent* event) {
  TCustomControl::focusOutEvent(event);
  // If another control has taken the caret by now, destroying it would remove that control's
  // caret.
  if (platform::ui::CaretOwner() != this) return;
  platform::ui::HideCaret(this);
  platform::ui::DestroyCaret();
}

void TLevelTextEdit::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  Relayout(m_firstShown);
}

void TLevelTextEdit::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) {
  const uint32_t window = platform::SystemColor(platform::TSystemColor::Window);
  const int w = width();
  const int h = height();
  canvas.FillRect({0, 0, w, h}, window);
  // A sunken frame in two steps: outer 0x808080 over the window colour, inner 0x404040 over 0xC0C0C0.
  const auto edge = [&canvas](const platform::TRect& r, uint32_t topLeft, uint32_t bottomRight) {
    canvas.FillRect({r.left, r.top, r.right, r.top + 1}, topLeft);
    canvas.FillRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
    // The bottom and right lines are drawn last and so own the corners they share with the top and
    // left ones.
    canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    canvas.FillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  };
  edge({0, 0, w, h}, 0x808080, window);
  edge({1, 1, w - 1, h - 1}, 0x404040, 0xC0C0C0);
  platform::TCanvasFont font;
  font.face = FieldFace();
  font.color = platform::SystemColor(platform::TSystemColor::WindowText);
  canvas.SetFont(font);
  canvas.SetTextBackground(false, window);
  const int lineHeight = LineHeight();
  const int top = (h - lineHeight) / 2;
  int x = kInset;
  for (size_t i = m_firstShown; i < m_text.size(); ++i) {
    // A character that does not fit whole is left out, so nothing runs into the frame.
    if (x + m_widths[i] > w - kInset) break;
    const char16_t c = m_text[i];
    if (c < kListLevelCount && m_describe) {
      const TPlaceholderLook look = m_describe(c);
      canvas.FillRect({x, top, x + m_widths[i], top + lineHeight}, AdaptColorToBackground(look.color, window));
      canvas.TextOut(x, top, look.text);
    } else {
      canvas.TextOut(x, top, std::u16string_view(&m_text[i], 1));
    }
    x += m_widths[i];
  }
}
