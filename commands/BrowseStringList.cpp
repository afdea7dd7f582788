/*
 * Shows a pop-up list of strings and reports the index of the one picked. ShowStringChooser
 * creates the window, whose constructor sizes it, restores the remembered rows and starts the
 * repeat timer; ShowAt then places and focuses it. Mouse, wheel and keyboard input ends in
 * SelectRow, which scrolls the selection into view, or in Scroll, which moves the list and may
 * leave the selection outside it. Both work on m_firstRow and m_selectedRow and finish with
 * PlaceCaret, which also looks after the typed prefix. Choose closes the window and then calls the
 * callback, while the destructor stores the rows for the next showing.
 */
#include "commands/BrowseStringList.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

#include "base/DrawingRoutines.h"
#include "base/PictureConversions.h"
#include "controls/InterfaceColors.h"
#include "platform/SystemBeep.h"
#include "platform/SystemColors.h"
#include "platform/ui/Caret.h"

namespace {

using platform::TPoint;
using platform::TRect;

constexpr int kFrame = 3;
constexpr int kTextIndent = 14;  // from the list's left, 17 pixels from the window's
// Milliseconds. The timer is not started by the press but runs all along, and the second tick is
// the first to scroll, so repeating begins between 100 and 200 ms after a button goes down.
constexpr int kRepeatInterval = 100;
constexpr uint32_t kWhite = 0xFFFFFF;
// The number of images side by side in the strip, and of the TChooserButton values before None.
constexpr int kButtonCount = 6;

TPoint PointOf(const QPointF& position) {
  return {static_cast<int32_t>(position.x()), static_cast<int32_t>(position.y())};
}

// Ignores case. An empty prefix fits every text, so a cleared prefix passes this test in
// PlaceCaret.
bool StartsWith(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  return QString::fromStdU16String(text.substr(0, prefix.size()))
             .compare(QString::fromStdU16String(prefix), Qt::CaseInsensitive) == 0;
}

}  // namespace

// One memory serves all choosers for the life of the program, whatever strings they list. The
// starting -1 values make RestoreRemembered restore nothing.
TChooserMemory& ChooserMemory() {
  static TChooserMemory memory;
  return memory;
}

void ShowStringChooser(const std::vector<std::u16string>& strings, TPoint point, TStringChosen onChosen) {
  if (strings.empty()) return;
  // The window owns itself: WA_DeleteOnClose, set in the constructor, deletes it when it closes.
  auto* form = new TBrowseStrListForm(strings, std::move(onChosen), platform::ScreenRect());
  TRect centreOn{};
  // Read before ShowAt activates the pop-up. Without an active window the rectangle stays empty
  // and ShowAt centres on the screen.
  if (const QWidget* active = QApplication::activeWindow()) {
    const QRect frame = active->frameGeometry();
    centreOn = platform::BoundsRect(frame.x(), frame.y(), frame.width(), frame.height());
  }
  form->ShowAt(point, centreOn);
}

TBrowseStrListForm::TBrowseStrListForm(std::vector<std::u16string> strings, TStringChosen onChosen,
                                       const platform::TScreenRect& screen)
    : m_strings(std::move(strings)), m_onChosen(std::move(onChosen)), m_screen(screen) {
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  // Moves without a button held must arrive as well, since the row under the pointer becomes the
  // selected one.
  setMouseTracking(true);
  setObjectName(QStringLiteral("BrowseStrListForm"));
  LoadButtonImages();
  // Has to precede RestoreRemembered, which needs the number of visible rows to judge and correct
  // the first row.
  Layout(screen);
  RestoreRemembered();
  m_repeatTimer.setInterval(kRepeatInterval);
  connect(&m_repeatTimer, &QTimer::timeout, this, [this] { RepeatTick(); });
  // Runs for the window's whole life; RepeatTick returns at once while no button is pressed.
  m_repeatTimer.start();
}

// The rows are stored however the window was closed, so a chooser left with Escape also reopens at
// its last selection. An empty list has no texts to store.
TBrowseStrListForm::~TBrowseStrListForm() {
  if (platform::ui::CaretOwner() == this) platform::ui::DestroyCaret();
  if (m_strings.empty()) return;
  TChooserMemory& memory = ChooserMemory();
  memory.firstRow = m_firstRow;
  memory.firstText = m_strings[static_cast<size_t>(m_firstRow)];
  memory.selectedRow = m_selectedRow;
  memory.selectedText = m_strings[static_cast<size_t>(m_selectedRow)];
}

// White becomes the bar tint in both halves; the glyph takes the text colour above and the grey
// text colour below.
void TBrowseStrListForm::LoadButtonImages() {
  platform::TBitmap strip;
  try {
    strip = LoadPngResource("NAVBTNS");
  } catch (const EResourceError&) {
    // Without the picture m_buttonImages stays empty; PaintButton then fills only the background,
    // and the buttons keep working.
    return;
  }
  const TInterfaceColors& colors = InterfaceColors();
  if (!m_buttonImages.SetSize(strip.Width(), strip.Height() * 2, platform::TPixelFormat::Bits24)) return;
  for (int y = 0; y < strip.Height(); ++y) {
    for (int x = 0; x < strip.Width(); ++x) {
      // Only pure white counts as background; any other shade takes the glyph colour. For a strip
      // 20 high, row 5 is written to rows 5 and 25 of the result.
      const bool background = strip.PixelColor(x, y) == kWhite;
      m_buttonImages.SetPixelColor(x, y, background ? colors.barTint : colors.text);
      m_buttonImages.SetPixelColor(x, y + strip.Height(), background ? colors.barTint : colors.grayText);
    }
  }
}

// Sizes the rows, buttons and window. For example, 50 strings with rows 20 high on a screen 1000
// high need 1006, more than the 750 allowed: 744 / 20 gives 37 rows, 2 of them for buttons, so 35
// strings show and the window is 746 high.
void TBrowseStrListForm::Layout(const platform::TScreenRect& screen) {
  const QFontMetrics metrics(font());
  m_rowHeight = metrics.height() + 6;
  for (const std::u16string& text : m_strings)
    m_textWidth = std::max(m_textWidth, metrics.horizontalAdvance(QString::fromStdU16String(text)));
  // Longer texts are shortened with an ellipsis when painted.
  m_textWidth = std::min(m_textWidth, screen.width * 2 / 3);

  const int count = static_cast<int>(m_strings.size());
  const int room = screen.height * 3 / 4;
  const int right = m_textWidth + 37;
  int listTop = kFrame;
  if (count * m_rowHeight + 6 > room) {
    // At least three rows, so that one string stays visible between the two button rows.
    const int rows = std::max(3, (room - 6) / m_rowHeight);
    m_visibleRows = rows - 2;
    const int h = m_rowHeight;
    m_buttons[0] = platform::BoundsRect(kFrame, kFrame, h, h);
    m_buttons[1] = platform::BoundsRect(kFrame + h, kFrame, h, h);
    // The single-row button fills what the two square ones leave, up to the right edge of the
    // list.
    m_buttons[2] = {kFrame + 2 * h, kFrame, right, kFrame + h};
    const int bottomTop = kFrame + h + m_visibleRows * h;
    // The bottom row mirrors the top one, with the wide button on the left. For a text width of
    // 200 and rows 20 high it is 194 wide, from 3 to 197; the squares then end at 217 and 237,
    // which equals right.
    m_buttons[3] = platform::BoundsRect(kFrame, bottomTop, std::max(0, m_textWidth - 2 * h + 34), h);
    m_buttons[4] = platform::BoundsRect(m_buttons[3].right, bottomTop, h, h);
    m_buttons[5] = platform::BoundsRect(m_buttons[4].right, bottomTop, h, h);
    listTop += h;
  } else {
    // The button rectangles stay empty here, and HasScrollButtons goes by that.
    m_visibleRows = count;
  }
  m_listRect = platform::BoundsRect(kFrame, listTop, m_textWidth + 34, m_visibleRows * m_rowHeight);
  const int buttonRows = HasScrollButtons() ? 2 : 0;
  resize(m_textWidth + 40, (m_visibleRows + buttonRows) * m_rowHeight + 2 * kFrame);
}

// The greatest first row that still fills the list: 50 strings with 35 visible give 15. It is 0
// when all strings fit.
int TBrowseStrListForm::LastFirstRow() const { return std::max(0, static_cast<int>(m_strings.size()) - m_visibleRows); }

void TBrowseStrListForm::RestoreRemembered() {
  const TChooserMemory& memory = ChooserMemory();
  const int count = static_cast<int>(m_strings.size());
  // The text has to stand at the same index as before, so a changed list does not open at an
  // unrelated row. The first row and the selection are checked separately, and either can be
  // restored alone.
  if (memory.firstRow >= 0 && memory.firstRow < count && memory.firstRow <= LastFirstRow() &&
      m_strings[static_cast<size_t>(memory.firstRow)] == memory.firstText)
    m_firstRow = memory.firstRow;
  if (memory.selectedRow >= 0 && memory.selectedRow < count &&
      m_strings[static_cast<size_t>(memory.selectedRow)] == memory.selectedText) {
    m_selectedRow = memory.selectedRow;
    if (m_selectedRow < m_firstRow) m_firstRow = m_selectedRow;
    // The selection wins over the remembered first row: with 35 rows visible from 0, a selected
    // row 40 moves the first row to 6 and stands last.
    if (m_selectedRow >= m_firstRow + m_visibleRows) m_firstRow = m_selectedRow - m_visibleRows + 1;
  } else {
    m_selectedRow = m_firstRow;
  }
}

// Only the point's x is tested for the centring request; its y is then ignored. Otherwise the
// window is pushed left as far as needed to fit.
void TBrowseStrListForm::ShowAt(TPoint point, const TRect& centreOn) {
  const int w = width();
  const int h = height();
  const int screenRight = m_screen.left + m_screen.width;
  const int screenBottom = m_screen.top + m_screen.height;
  int x = 0;
  int y = 0;
  if (point.x == kChooserCentred) {
    const TRect area = centreOn.IsEmpty() ? platform::BoundsRect(m_screen.left, m_screen.top, m_screen.width, m_screen.height) : centreOn;
    x = area.left + (area.Width() - w) / 2;
    y = area.top + (area.Height() - h) / 2;
  } else {
    x = std::max(0, std::min(point.x, screenRight - w));
    y = point.y;
    // A window that would pass the bottom goes above the point if there is room. With a screen
    // 1000 high from 0, a height of 300 at y 800 moves to 500; a height of 900 at y 200 does not
    // fit above and is set against the bottom, at 100.
    if (y + h > screenBottom) y = h > point.y - m_screen.top ? screenBottom - h : point.y - h;
    y = std::max(0, y);
  }
  move(x, y);
  show();
  raise();
  activateWindow();
  setFocus();
  PlaceCaret();
}

TRect TBrowseStrListForm::RowRect(int row) const {
  const int top = m_listRect.top + (row - m_firstRow) * m_rowHeight;
  return {m_listRect.left, top, m_listRect.right, top + m_rowHeight};
}

// PaintButton chooses the enabled or greyed image by this. Scroll does not ask it but limits the
// row itself.
bool TBrowseStrListForm::CanScroll(TChooserButton button) const {
  switch (button) {
    case TChooserButton::Start:
    case TChooserButton::PageUp:
    case TChooserButton::RowUp: return m_firstRow > 0;
    case TChooserButton::RowDown:
    case TChooserButton::PageDown:
    case TChooserButton::End: return m_firstRow + m_visibleRows < static_cast<int>(m_strings.size());
    case TChooserButton::None: break;
  }
  return false;
}

void TBrowseStrListForm::Scroll(TChooserButton button) {
  int first = m_firstRow;
  switch (button) {
    case TChooserButton::Start: first = 0; break;
    // A page is one row less than the visible count, so one row stays in sight: with 35 visible
    // from row 0, paging down makes row 34, the last one seen, the first.
    case TChooserButton::PageUp: first = m_firstRow - m_visibleRows + 1; break;
    case TChooserButton::RowUp: first = m_firstRow - 1; break;
    case TChooserButton::RowDown: first = m_firstRow + 1; break;
    case TChooserButton::PageDown: first = m_firstRow + m_visibleRows - 1; break;
    case TChooserButton::End: first = LastFirstRow(); break;
    case TChooserButton::None: return;
  }
  first = std::clamp(first, 0, LastFirstRow());
  if (first == m_firstRow) return;
  m_firstRow = first;
  InvalidateAll();
  PlaceCaret();
}

// Callers may pass a row beyond either end, such as -1 from the Up key, and get the nearest one.
// The list must not be empty, as the clamp's upper bound would fall below 0. Scrolling is the
// least that brings the row into view.
void TBrowseStrListForm::SelectRow(int row) {
  row = std::clamp(row, 0, static_cast<int>(m_strings.size()) - 1);
  if (row == m_selectedRow) return;
  m_selectedRow = row;
  if (row < m_firstRow) m_firstRow = row;
  else if (row >= m_firstRow + m_visibleRows) m_firstRow = row - m_visibleRows + 1;
  InvalidateAll();
  PlaceCaret();
}

void TBrowseStrListForm::RepeatTick() {
  // While the pointer is off the held button the count stands still, and repeating goes on when it
  // returns.
  if (m_pressed == TChooserButton::None || !ButtonRect(m_pressed).Contains(m_pointer)) return;
  ++m_repeatCount;
  if (m_repeatCount >= 2) Scroll(m_pressed);
}

// Each full notch scrolls by the system's number of lines, or by a page with a modifier held: a
// delta of -240 at 3 lines per notch makes six steps down.
void TBrowseStrListForm::MouseWheel(int delta, bool modifierHeld) {
  const bool up = delta > 0;
  for (int notches = std::abs(delta) / 120; notches > 0; --notches) {
    if (modifierHeld) {
      Scroll(up ? TChooserButton::PageUp : TChooserButton::PageDown);
      continue;
    }
    for (int line = 0; line < QApplication::wheelScrollLines(); ++line)
      Scroll(up ? TChooserButton::RowUp : TChooserButton::RowDown);
  }
}

void TBrowseStrListForm::PlaceCaret() {
  if (m_strings.empty()) return;
  const std::u16string& selected = m_strings[static_cast<size_t>(m_selectedRow)];
  // Drops the typed prefix once the selection no longer begins with it, for instance after an
  // arrow key. This comes before the ownership test, so it happens without a caret too.
  if (!StartsWith(selected, m_prefix)) m_prefix.clear();
  if (platform::ui::CaretOwner() != this) return;
  // Scrolling leaves the selection where it is, so its row can be out of view and has no place for
  // the caret.
  if (m_selectedRow < m_firstRow || m_selectedRow >= m_firstRow + m_visibleRows) {
    platform::ui::HideCaret(this);
    return;
  }
  const QFontMetrics metrics(font());
  // Measured on the string's own letters, not on the typed ones, because a match may differ in
  // case and so in width.
  const int prefixWidth = metrics.horizontalAdvance(QString::fromStdU16String(selected.substr(0, m_prefix.size())));
  const TRect row = RowRect(m_selectedRow);
  platform::ui::SetCaretPos({row.left + kTextIndent + prefixWidth, row.top + 3});
}

void TBrowseStrListForm::focusInEvent(QFocusEvent* event) {
  TCustomControl::focusInEvent(event);
  // The caret must be created before PlaceCaret, which moves it only if this window owns it. Its
  // height is the font's, since a row is 6 higher than that.
  platform::ui::CreateCaret(this, 1, m_rowHeight - 6);
  PlaceCaret();
  platform::ui::ShowCaret(this);
}

void TBrowseStrListForm::focusOutEvent(QFocusEvent* event) {
  TCustomControl::focusOutEvent(event);
  // The caret may belong to another window by now, and that one must be left alone.
  if (platform::ui::CaretOwner() == this) platform::ui::DestroyCaret();
}

void TBrowseStrListForm::PaintButton(platform::TCanvas& canvas, TChooserButton button) {
  const TRect rect = ButtonRect(button);
  canvas.FillRect(rect, InterfaceColors().barTint);
  if (m_buttonImages.IsEmpty()) return;
  const int imageWidth = m_buttonImages.Width() / kButtonCount;
  const int imageHeight = m_buttonImages.Height() / 2;
  const int scaledWidth = imageWidth * platform::ScreenDpi() / 96;
  const int scaledHeight = imageHeight * platform::ScreenDpi() / 96;
  // The enum value picks the image: for images 16 wide, RowDown (3) starts at x 48. At 144 dpi the
  // image is drawn 24 wide, centred in the button.
  const int index = static_cast<int>(button);
  const int sourceTop = CanScroll(button) ? 0 : imageHeight;
  const TRect source = platform::BoundsRect(index * imageWidth, sourceTop, imageWidth, imageHeight);
  const TRect dest = platform::BoundsRect(rect.left + (rect.Width() - scaledWidth) / 2, rect.top + (rect.Height() - scaledHeight) / 2,
                                          scaledWidth, scaledHeight);
  canvas.DrawBitmap(dest, m_buttonImages, source, platform::TStretchMode::Smooth);
}

void TBrowseStrListForm::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& /*updateRegion*/) {
  using platform::SystemColor;
  using platform::TSystemColor;
  const TInterfaceColors& colors = InterfaceColors();
  const TRect client{0, 0, width(), height()};
  canvas.FillRect(client, colors.barTint);
  // A raised edge: the light outer and inner lines top left, the dark ones bottom right.
  DrawFrame3D(canvas, client, SystemColor(TSystemColor::ButtonFace), SystemColor(TSystemColor::ButtonDarkShadow));
  DrawFrame3D(canvas, {1, 1, client.right - 1, client.bottom - 1}, SystemColor(TSystemColor::Window),
              SystemColor(TSystemColor::ButtonShadow));
  if (HasScrollButtons()) {
    for (int button = 0; button < kButtonCount; ++button) PaintButton(canvas, static_cast<TChooserButton>(button));
  }

  // QFontInfo reports the font really in use, so the canvas draws with the one the widths were
  // measured for.
  const QFontInfo info(font());
  platform::TCanvasFont canvasFont;
  canvasFont.face.family = info.family().toStdU16String();
  canvasFont.face.pixelSize = info.pixelSize();
  const QFontMetrics metrics(font());
  const int last = std::min(static_cast<int>(m_strings.size()), m_firstRow + m_visibleRows);
  for (int row = m_firstRow; row < last; ++row) {
    const TRect rect = RowRect(row);
    const bool selected = row == m_selectedRow;
    canvas.FillRect(rect, selected ? SystemColor(TSystemColor::Highlight) : colors.barTint);
    canvasFont.color = selected ? SystemColor(TSystemColor::HighlightText) : colors.text;
    canvas.SetFont(canvasFont);
    // The row is 34 wider than m_textWidth, so the text gets exactly the width worked out in
    // Layout.
    const QString text = metrics.elidedText(QString::fromStdU16String(m_strings[static_cast<size_t>(row)]), Qt::ElideRight,
                                            rect.Width() - 34);
    canvas.TextOut(rect.left + kTextIndent, rect.top + 3, text.toStdU16String());
  }
}

void TBrowseStrListForm::Choose() {
  if (m_strings.empty()) return;
  // The callback and the row are copied first because closing deletes the window; after close() no
  // member may be touched.
  const TStringChosen onChosen = m_onChosen;
  const int row = m_selectedRow;
  close();
  if (onChosen) onChosen(row);
}

// The current row is kept while it fits the longer prefix; otherwise the search runs from the top
// of the list. With Alpha, Beta and Bravo, typing b selects Beta and r then Bravo; a further x
// beeps, clears the prefix and leaves Bravo selected.
void TBrowseStrListForm::TypeCharacter(char16_t character) {
  if (m_strings.empty()) return;
  m_prefix += character;
  const auto begins = [this](const std::u16string& text) { return StartsWith(text, m_prefix); };
  if (begins(m_strings[static_cast<size_t>(m_selectedRow)])) {
    PlaceCaret();
    return;
  }
  const auto found = std::find_if(m_strings.begin(), m_strings.end(), begins);
  if (found == m_strings.end()) {
    m_prefix.clear();
    platform::MessageBeep(-1);
    PlaceCaret();
    return;
  }
  // The found row differs from the selected one, which failed the test above, so SelectRow does
  // not return early and places the caret itself.
  SelectRow(static_cast<int>(found - m_strings.begin()));
}

void TBrowseStrListForm::keyPressEvent(QKeyEvent* event) {
  const int last = static_cast<int>(m_strings.size()) - 1;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Choose(); return;
    case Qt::Key_Escape: close(); return;
    // Moves by one row less than the list shows, as the page buttons do; SelectRow limits the
    // result at the ends.
    case Qt::Key_PageUp: SelectRow(m_selectedRow - (m_visibleRows - 1)); return;
    case Qt::Key_PageDown: SelectRow(m_selectedRow + (m_visibleRows - 1)); return;
    case Qt::Key_Home: SelectRow(0); return;
    case Qt::Key_End: SelectRow(last); return;
    case Qt::Key_Up: SelectRow(m_selectedRow - 1); return;
    case Qt::Key_Down: SelectRow(m_selectedRow + 1); return;
    default: break;
  }
  const QString text = event->text();
  // Control codes below 32 and combinations with Ctrl or Alt are not typing and go to the base
  // class.
  if (text.size() == 1 && text[0].unicode() >= 32 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    TypeCharacter(text[0].unicode());
    return;
  }
  TCustomControl::keyPressEvent(event);
}

int TBrowseStrListForm::RowAt(TPoint point) const {
  if (!m_listRect.Contains(point)) return -1;
  const int row = m_firstRow + (point.y - m_listRect.top) / m_rowHeight;
  return row < static_cast<int>(m_strings.size()) ? row : -1;
}

TChooserButton TBrowseStrListForm::ButtonAt(TPoint point) const {
  // The order of m_buttons has to match TChooserButton, as the index becomes the enum value.
  for (int button = 0; button < kButtonCount; ++button)
    if (m_buttons[static_cast<size_t>(button)].Contains(point)) return static_cast<TChooserButton>(button);
  return TChooserButton::None;
}

void TBrowseStrListForm::mouseMoveEvent(QMouseEvent* event) {
  m_pointer = PointOf(event->position());
  // While a button is held the move only updates the pointer for RepeatTick, so dragging across
  // the list does not change the selection.
  if (m_pressed != TChooserButton::None) return;
  if (const int row = RowAt(PointOf(event->position())); row >= 0) SelectRow(row);
}

void TBrowseStrListForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const TPoint point = PointOf(event->position());
  m_pointer = point;
  // A click outside closes the pop-up, as its kind does.
  if (!rect().contains(event->position().toPoint())) {
    close();
    return;
  }
  // Lets the release handler tell a click that began here from a release whose press went
  // elsewhere, such as the one that opened the window.
  m_mouseDown = true;
  if (const int row = RowAt(point); row >= 0) {
    SelectRow(row);
    return;
  }
  m_pressed = ButtonAt(point);
  m_repeatCount = 0;
  // The release must reach this window even if the pointer has left it, or the button would stay
  // pressed.
  if (m_pressed != TChooserButton::None) grabMouse();
}

// Qt sends the second press of a quick pair as a double click, so without this two fast clicks on
// a button would scroll only once.
void TBrowseStrListForm::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TBrowseStrListForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_mouseDown) return;
  m_mouseDown = false;
  const TPoint point = PointOf(event->position());
  const TChooserButton pressed = m_pressed;
  m_pressed = TChooserButton::None;
  if (pressed == TChooserButton::None) {
    // A row is chosen on release, not on press, so the user can still drag to another row, which
    // mouseMoveEvent selects on the way.
    if (RowAt(point) >= 0) Choose();
    return;
  }
  releaseMouse();
  const bool repeating = pressed == TChooserButton::RowUp || pressed == TChooserButton::RowDown;
  // A short click scrolls here, on release. A single-row button that has already repeated does not
  // add a last step, and a release off the button scrolls nothing.
  if (ButtonRect(pressed).Contains(point) && !(repeating && m_repeatCount >= 2)) Scroll(pressed);
  m_repeatCount = 0;
}

void TBrowseStrListForm::wheelEvent(QWheelEvent* event) {
  // Qt's angle delta is 120 for a usual wheel notch, the unit MouseWheel expects. Any modifier key
  // selects paging.
  MouseWheel(event->angleDelta().y(), event->modifiers() != Qt::NoModifier);
  event->accept();
}
