/*
 * Draws a scrolling grid of characters and turns keys, mouse and scroll bar into a selection. The
 * grid object keeps the codes, the top row and the selected cell; this control measures and paints
 * the cells and reports to its owner, which also lends the large preview window. Keys, presses and
 * drags go through SelectCell to SelectChar, which updates the grid, the scroll bar, the owner and
 * the preview in that order. The main map takes its characters from the font or an offered list,
 * while favourites are handed codes with a font each. RefreshFonts supplies the font and letter
 * height used in painting.
 */
#include "controls/CharMap.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "base/ScreenMeasures.h"
#include "base/ServiceBitmap.h"
#include "controls/SclBar95.h"
#include "controls/SymbolLargePreviewForm.h"
#include "platform/FontFace.h"
#include "platform/SystemColors.h"
#include "platform/TickClock.h"
#include "platform/ui/Capture.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/WindowTimers.h"

namespace {

constexpr int kDesignCellWidth = 30;
constexpr int kDesignCellHeight = 32;
constexpr int kFavouriteHintReshowMs = 300;
constexpr uint32_t kBlack = 0x000000;

std::vector<uint8_t> SystemCmap(const std::u16string& fontName) {
  const platform::TFontFace face(platform::TFontFaceRequest{fontName});
  return face.Table("cmap");
}

std::u16string CodeText(int32_t code, bool hex) {
  // Large enough for any 32-bit value: the longest, -2147483648, takes 11 characters and the
  // terminator. The digits are ASCII, so each char widens to one UTF-16 unit.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, hex ? "%x" : "%d", code);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

platform::TPoint PointOf(const QPoint& p) { return {p.x(), p.y()}; }

std::optional<TCharMapKey> NavigationKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return TCharMapKey::Left;
    case Qt::Key_Right: return TCharMapKey::Right;
    case Qt::Key_Up: return TCharMapKey::Up;
    case Qt::Key_Down: return TCharMapKey::Down;
    case Qt::Key_Home: return TCharMapKey::Home;
    case Qt::Key_End: return TCharMapKey::End;
    case Qt::Key_PageUp: return TCharMapKey::PageUp;
    case Qt::Key_PageDown: return TCharMapKey::PageDown;
    default: return std::nullopt;
  }
}

// The owner's change handlers stay quiet for the scope.
class TOwnerUpdate {
 public:
  explicit TOwnerUpdate(TCharMapOwner& owner) : m_owner(owner) { m_owner.BeginUpdate(); }
  ~TOwnerUpdate() { m_owner.EndUpdate(); }
  // Not copyable, since a copy would end the same update twice.
  TOwnerUpdate(const TOwnerUpdate&) = delete;
  TOwnerUpdate& operator=(const TOwnerUpdate&) = delete;

 private:
  TCharMapOwner& m_owner;
};

}  // namespace

TCharMap::TCharMap(TCharMapOwner& owner, TKind kind, QWidget* parent)
    : platform::ui::TCustomControl(parent),
      m_owner(owner),
      m_kind(kind),
      m_grid(kind == TKind::Favourites ? 1 : 5),
      m_scrollBar(new TScrollBar95(this)),
      m_cmapReader(SystemCmap),
      m_cellWidth(ScaleToUIFont(kDesignCellWidth)),
      m_cellHeight(ScaleToUIFont(kDesignCellHeight)) {
  setFocusPolicy(Qt::StrongFocus);
  setObjectName(kind == TKind::Favourites ? "FavCharMap" : "CharMap");
  // The bar takes no focus, so clicking it leaves the keyboard with the grid.
  m_scrollBar->setFocusPolicy(Qt::NoFocus);
  m_scrollBar->OnChange = [this](TScrollBar95&) { ScrollBarChanged(); };
  if (kind == TKind::Favourites) {
    platform::ui::SetHintHandler(this, [this](platform::ui::THintInfo& info) {
      info.text = HintAt(info.cursor);
      if (info.text.empty()) return platform::ui::THintAnswer::NoHint;
      const std::optional<int> cell = m_grid.CellAt(info.cursor, m_cellWidth, m_cellHeight);
      // The address of the cell's code tells cells apart even when two hold the same code. It
      // points into the grid's list and holds only until SetCodes replaces that list.
      info.data = cell ? &m_grid.Codes()[static_cast<size_t>(*cell)] : nullptr;
      info.reshowTimeoutMs = kFavouriteHintReshowMs;
      return platform::ui::THintAnswer::Show;
    });
  }
  ApplySize();
  UpdateScrollBar();
}

TCharMap::~TCharMap() {
  // The capture and the hint handler both refer to this control and must be gone before it is.
  if (platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
  platform::ui::SetHintHandler(this, {});
}

platform::TCanvasFont TCharMap::FontOf(const std::u16string& name, int halfPoints) const {
  platform::TCanvasFont font;
  font.face.family = name;
  // The sign is dropped because in Windows font heights it only tells which height is meant, while
  // pixelSize takes the plain size.
  font.face.pixelSize = std::abs(HalfPointsToFontHeight(halfPoints));
  return font;
}

std::u16string TCharMap::SelectedFontName() const {
  return m_grid.HasCellFonts() ? m_grid.SelectedFont() : FontName;
}

void TCharMap::RefreshFonts() {
  m_gridFont = FontOf(FontName, kGridFontHalfPoints);
  {
    // Measures on the shared service canvas, so Save and Restore put its own font back for the
    // next user.
    platform::TCanvas& canvas = ServiceBitmap().DC();
    canvas.Save();
    canvas.SetFont(m_gridFont);
    m_gridFontLetterHeight = canvas.TextExtent(u"A").height;
    canvas.Restore();
  }
  // Favourites keep the codes handed to SetFavourites; a new font name only changes their default
  // font.
  if (m_kind == TKind::Favourites) return InvalidateAll();

  std::vector<int32_t> codes;
  if (OfferedCharacters) {
    // With an offered list the font's table is still read, but only to learn whether there is one;
    // the codes found in it are dropped.
    std::vector<int32_t> ownCodes;
    m_fontHasTable = CharactersOfCmap(m_cmapReader(FontName), ownCodes);
    codes = *OfferedCharacters;
  } else {
    m_fontHasTable = CharactersOfCmap(m_cmapReader(FontName), codes);
  }
  // Read before SetCodes replaces the list that this selection belongs to.
  const int32_t previous = m_grid.SelectedCode();
  m_grid.SetCodes(std::move(codes));
  UpdateScrollBar();
  {
    TOwnerUpdate update(m_owner);
    m_owner.FillSubsets(SubsetsOf(m_grid.Codes()));
  }
  if (!m_grid.Empty()) {
    // Reset first, so that selecting the same code again writes it into the owner's controls.
    m_grid.ResetSelectedCode();
    // Stays on the same character when the new list has it and otherwise goes to the first one.
    SelectChar(m_grid.IndexOf(previous) ? previous : m_grid.Codes().front(), nullptr, kNoScrollHint, false);
  } else {
    TOwnerUpdate update(m_owner);
    m_owner.ShowCode(std::nullopt);
  }
  InvalidateAll();
}

void TCharMap::SetFavourites(std::vector<int32_t> codes, std::vector<std::u16string> fonts) {
  // The two lists run in parallel: painting, hints and selection look up a cell's font by its
  // code's position, so they must be equally long.
  m_grid.SetCodes(std::move(codes), std::move(fonts));
  UpdateScrollBar();
  InvalidateAll();
}

void TCharMap::ApplySize() {
  const int barWidth = m_scrollBar->sizeHint().width();
  // The 3 extra pixels are the last column's closing frame line, a gap before the bar and one
  // after it. The extra pixel of height is the bottom frame line.
  const int width = TCharMapGrid::kColumns * m_cellWidth + barWidth + 3;
  const int height = m_grid.VisibleRows() * m_cellHeight + 1;
  setFixedSize(width, height);
  m_scrollBar->setGeometry(width - barWidth - 1, 0, barWidth, height);
}

void TCharMap::UpdateScrollBar() {
  // Keeps ScrollBarChanged from taking these settings for scrolling by the user, which would hide
  // the preview.
  m_scrollHandlerQuiet = true;
  if (m_grid.CanScroll()) {
    m_scrollBar->SetPageSize(m_grid.VisibleRows());
    // The range ends at the last row, not at the last possible top row, so the bar can report a
    // position that ScrollBarChanged then has to pull back.
    m_scrollBar->SetParams(m_grid.TopRow(), 0, m_grid.TotalRows() - 1);
    m_scrollBar->LargeChange = m_grid.LargeStep();
    m_scrollBar->setEnabled(true);
  } else {
    m_scrollBar->SetParams(0, 0, 0);
    m_scrollBar->setEnabled(false);
  }
  m_scrollHandlerQuiet = false;
}

void TCharMap::SelectChar(int32_t code, const std::u16string* cellFont, int32_t scrollHint, bool showPreview) {
  const TCharMapGrid::TSelectOutcome outcome = m_grid.Select(code, cellFont, scrollHint, showPreview);
  if (!outcome.happened) return;
  if (m_scrollBar->isEnabled() && m_scrollBar->Position() != m_grid.TopRow()) {
    m_scrollHandlerQuiet = true;
    m_scrollBar->SetPosition(m_grid.TopRow());
    m_scrollHandlerQuiet = false;
  }
  // The owner's controls are rewritten only for a new code, which is why RefreshFonts resets the
  // code before selecting.
  if (outcome.codeChanged) {
    TOwnerUpdate update(m_owner);
    m_owner.ShowCode(m_grid.Empty() ? std::nullopt : std::optional<int32_t>(m_grid.SelectedCode()));
    if (m_kind == TKind::Main) m_owner.ShowSubset(SubsetOfCode(m_grid.SelectedCode()));
  }
  m_owner.UpdateHotKeyDisplay();
  // Scrolling shifts every visible cell. Otherwise only the rows of the old and the new selection
  // look different.
  if (outcome.topRowChanged) {
    InvalidateAll();
  } else {
    InvalidateRow(outcome.oldIndex);
    InvalidateRow(m_grid.SelectedIndex());
  }
  // Comes last because the preview is placed by the selected cell's position after any scrolling.
  PlacePreview();
}

void TCharMap::InvalidateRow(int index) {
  const platform::TRect cell = m_grid.CellRect(index, m_cellWidth, m_cellHeight);
  // One pixel more to the right and below takes in the frame lines shared with the neighbouring
  // cells.
  Invalidate({0, cell.top, TCharMapGrid::kColumns * m_cellWidth + 1, cell.bottom + 1});
}

void TCharMap::PlacePreview() {
  TSymbolLargePreviewForm& preview = m_owner.LargePreview();
  if (!m_grid.PreviewShown() || m_grid.Empty()) {
    // The preview window serves the owner's other map too, so this one hides it only when it shows
    // this map or none.
    if (preview.Map() == this || preview.Map() == nullptr) preview.hide();
    return;
  }
  const platform::TRect cell = m_grid.CellRect(m_grid.SelectedIndex(), m_cellWidth, m_cellHeight);
  // Starts a third of a cell further up and left: with a cell of 30 by 32, 10 pixels each way.
  const QPoint screen = mapToGlobal(QPoint(cell.left - m_cellWidth / 3, cell.top - m_cellHeight / 3));
  preview.ShowCharacter(*this, m_grid.SelectedCode(), SelectedFontName(), PointOf(screen));
}

void TCharMap::HidePreview() {
  if (!m_grid.PreviewShown()) return;
  // The flag goes first, since PlacePreview decides by it whether to hide the window. The row is
  // then repainted because the focus frame is drawn only without a preview.
  m_grid.SetPreviewShown(false);
  PlacePreview();
  InvalidateRow(m_grid.SelectedIndex());
}

bool TCharMap::IsSelectedHighlighted() const {
  // A code field holding another code turns the selection to the inactive colours even in the
  // active map.
  return m_owner.ActiveMap() == this && m_grid.SelectedCode() == m_owner.CodeFieldValue();
}

void TCharMap::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) {
  (void)updateRegion;
  using platform::SystemColor;
  using platform::TSystemColor;
  // The whole control is redrawn on each call, whatever part was asked for.
  canvas.FillRect({0, 0, width(), height()}, SystemColor(TSystemColor::Window));
  const bool highlighted = IsSelectedHighlighted();
  const std::vector<int32_t>& codes = m_grid.Codes();
  for (int row = m_grid.TopRow(); row < m_grid.TopRow() + m_grid.VisibleRows(); ++row) {
    if (!m_grid.HasCellFonts()) canvas.SetFont(m_gridFont);
    for (int column = 0; column < TCharMapGrid::kColumns; ++column) {
      const int index = row * TCharMapGrid::kColumns + column;
      const bool selected = !codes.empty() && index == m_grid.SelectedIndex();
      uint32_t background = SystemColor(TSystemColor::Window);
      uint32_t text = SystemColor(TSystemColor::WindowText);
      if (selected) {
        background = SystemColor(highlighted ? TSystemColor::Highlight : TSystemColor::InactiveCaption);
        text = SystemColor(highlighted ? TSystemColor::HighlightText : TSystemColor::InactiveCaptionText);
      }
      // Places after the last code are still framed and filled, with a space as their character.
      const bool inCodes = index < static_cast<int>(codes.size());
      // A cell draws a single UTF-16 unit, so codes are expected to be at most 0xFFFF.
      const char16_t character = inCodes ? static_cast<char16_t>(codes[static_cast<size_t>(index)]) : u' ';
      platform::TCanvasFont font = m_grid.HasCellFonts() && inCodes
                                       ? FontOf(m_grid.CellFonts()[static_cast<size_t>(index)], kGridFontHalfPoints)
                                       : m_gridFont;
      font.color = text;
      canvas.SetFont(font);
      const platform::TRect cell = m_grid.CellRect(index, m_cellWidth, m_cellHeight);
      // Neighbouring cells share their frame lines.
      canvas.FrameRect({cell.left, cell.top, cell.right + 1, cell.bottom + 1}, kBlack);
      const platform::TRect inside{cell.left + 1, cell.top + 1, cell.right, cell.bottom};
      canvas.FillRect(inside, background);
      const std::u16string glyph(1, character);
      const platform::TTextExtent extent = canvas.TextExtent(glyph);
      // Centring goes by the height of the letter A in the font, so characters of one font line
      // up. Cells with their own fonts have to be measured one by one.
      const int letterHeight = m_grid.HasCellFonts() ? canvas.TextExtent(u"A").height : m_gridFontLetterHeight;
      canvas.Save();
      // Keeps an oversized character off the frame lines and out of the next cell.
      canvas.IntersectClip(inside);
      // A character 12 wide in a cell 30 wide starts (30 - 12 - 1) / 2 = 8 pixels in. One wider
      // than the cell gives a negative offset and is clipped on both sides.
      canvas.TextOut(cell.left + (m_cellWidth - extent.width - 1) / 2, cell.top + (m_cellHeight - letterHeight - 1) / 2,
                     glyph);
      canvas.Restore();
      if (selected && !m_grid.PreviewShown() && hasFocus() && !platform::ui::IsCaptureHeld())
        canvas.DrawFocusRect({inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1});
    }
  }
}

std::u16string TCharMap::HintAt(platform::TPoint point) const {
  // Negative positions are ruled out before the division below, which rounds towards zero: -5 / 30
  // is 0 and would pass for the first column.
  if (!m_grid.HasCellFonts() || point.x < 0 || point.x >= TCharMapGrid::kColumns * m_cellWidth) return {};
  if (point.y < 0 || point.y >= m_grid.VisibleRows() * m_cellHeight) return {};
  // With top row 2 and cells of 30 by 32, the point 65, 70 lies in row 2 + 70 / 32 = 4 and column
  // 65 / 30 = 2.
  const int index = (m_grid.TopRow() + point.y / m_cellHeight) * TCharMapGrid::kColumns + point.x / m_cellWidth;
  if (index >= static_cast<int>(m_grid.Codes().size())) return {};
  // For code 65 in Arial the hint reads "Arial (65)", or "Arial (41)" when the owner shows
  // hexadecimal codes.
  return m_grid.CellFonts()[static_cast<size_t>(index)] + u" (" +
         CodeText(m_grid.Codes()[static_cast<size_t>(index)], m_owner.HexCodes()) + u")";
}

void TCharMap::MouseDownAt(platform::TPoint point) {
  // Taking the focus starts the timer that auto-scrolling during the drag depends on.
  setFocus(Qt::MouseFocusReason);
  m_lastPressTick = platform::TickCount();
  if (m_grid.Empty()) return;
  const std::optional<int> cell = m_grid.CellAt(point, m_cellWidth, m_cellHeight);
  m_owner.SetActiveMap(this);
  SelectCell(*cell, true);
  platform::ui::SetCapture(this);
  // The pointer hides and stays on the grid, two pixels above and below it for auto-scrolling.
  const QPoint topLeft = mapToGlobal(QPoint(0, 0));
  // The two spare pixels let the pointer reach a y below 0 or from height() on, which is what
  // AutoScrollTick tests for.
  platform::ui::ClipCursor(platform::TRect{topLeft.x(), topLeft.y() - 2, topLeft.x() + width(), topLeft.y() + height() + 2});
  setCursor(Qt::BlankCursor);
  m_mouseDown = true;
}

void TCharMap::SelectCell(int index, bool showPreview) {
  if (m_grid.Empty()) return;
  // An index beyond either end selects the nearest existing character, such as when the empty
  // places after the last code are clicked.
  index = std::clamp(index, 0, static_cast<int>(m_grid.Codes().size()) - 1);
  const std::u16string* font = m_grid.HasCellFonts() ? &m_grid.CellFonts()[static_cast<size_t>(index)] : nullptr;
  SelectChar(m_grid.Codes()[static_cast<size_t>(index)], font, kNoScrollHint, showPreview);
}

void TCharMap::MouseMoveAt(platform::TPoint point) {
  if (!m_mouseDown) return;
  const std::optional<int> cell = m_grid.CellAt(point, m_cellWidth, m_cellHeight);
  if (cell) SelectCell(*cell, true);
}

void TCharMap::MouseUp() {
  if (m_mouseDown) platform::ui::CancelMode();
}

void TCharMap::CancelMode() {
  // Undoes the pointer clip, the blank cursor and the drag flag set by MouseDownAt. The row is
  // repainted because the focus frame is left out while the mouse is captured.
  platform::ui::ClipCursor(std::nullopt);
  unsetCursor();
  m_mouseDown = false;
  InvalidateRow(m_grid.SelectedIndex());
}

void TCharMap::DoubleClick() {
  if (m_grid.Empty()) return;
  SelectCell(m_grid.SelectedIndex(), false);
  m_owner.MapDoubleClicked(*this);
}

void TCharMap::PressKey(TCharMapKey key) {
  // Remembered beforehand because KeyTarget itself moves the rows for the paging keys.
  const int top = m_grid.TopRow();
  const std::optional<int> target = m_grid.KeyTarget(key);
  if (!target) return;
  if (m_grid.TopRow() != top) {
    // Paging moved the rows before the selection follows.
    UpdateScrollBar();
    InvalidateAll();
  }
  SelectCell(*target, true);
}

void TCharMap::AutoScrollTick(platform::TPoint pointer) {
  // Driven by the timer, since a pointer held still at the edge sends no move events. Each tick
  // moves the selection by one row.
  if (!m_mouseDown || m_grid.Empty()) return;
  const int index = m_grid.SelectedIndex();
  if (pointer.y < 0 && m_grid.TopRow() > 0 && index >= TCharMapGrid::kColumns) {
    SelectCell(index - TCharMapGrid::kColumns, true);
  } else if (pointer.y >= height() && m_grid.TopRow() < m_grid.LastTopRow()) {
    // The last row may be shorter than the others, so the step down stops at the last code.
    SelectCell(std::min(index + TCharMapGrid::kColumns, static_cast<int>(m_grid.Codes().size()) - 1), true);
  }
}

void TCharMap::ScrollBarChanged() {
  if (m_scrollHandlerQuiet) return;
  const int position = m_scrollBar->Position();
  m_grid.SetTopRow(position);
  if (position > m_grid.LastTopRow()) {
    // The quiet flag keeps the corrected position from entering this handler again.
    m_scrollHandlerQuiet = true;
    m_scrollBar->SetPosition(m_grid.LastTopRow());
    m_scrollHandlerQuiet = false;
  }
  // Scrolling by the bar moves the selected cell away from under the preview, so the preview goes.
  m_grid.SetPreviewShown(false);
  PlacePreview();
  InvalidateAll();
}

void TCharMap::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  MouseDownAt(PointOf(event->position().toPoint()));
}

void TCharMap::mouseMoveEvent(QMouseEvent* event) { MouseMoveAt(PointOf(event->position().toPoint())); }

void TCharMap::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MouseUp();
}

void TCharMap::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) DoubleClick();
}

void TCharMap::keyPressEvent(QKeyEvent* event) {
  const std::optional<TCharMapKey> key = NavigationKey(event->key());
  // Keys with Ctrl or Alt go to the base class. Shift is not tested, so Shift with an arrow moves
  // like the arrow alone.
  if (!key || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return TCustomControl::keyPressEvent(event);
  PressKey(*key);
  event->accept();
}

void TCharMap::focusInEvent(QFocusEvent* event) {
  TCustomControl::focusInEvent(event);
  InvalidateAll();
  // Asks for the pointer's global position at each tick, so it also works while the pointer is
  // outside the control.
  platform::ui::SetTimer(this, kAutoScrollTimer, kAutoScrollIntervalMs,
                         [this](int) { AutoScrollTick(PointOf(mapFromGlobal(QCursor::pos()))); });
  // An empty map can hold the focus but does not become the owner's active map.
  if (m_grid.Empty()) return;
  m_owner.SetActiveMap(this);
  {
    TOwnerUpdate update(m_owner);
    // Written even though the selection has not changed, because the owner may still be showing
    // the other map's code.
    m_owner.ShowCode(m_grid.SelectedCode());
  }
  m_owner.UpdateHotKeyDisplay();
  // The other map's selection colours depend on which map is active, so it has to be drawn again.
  m_owner.RepaintOtherMap(*this);
}

void TCharMap::focusOutEvent(QFocusEvent* event) {
  TCustomControl::focusOutEvent(event);
  // Ends auto-scrolling until the focus returns and starts the timer anew.
  platform::ui::KillTimer(this, kAutoScrollTimer);
  HidePreview();
  InvalidateAll();
}

bool TCharMap::event(QEvent* event) {
  // The arrow keys move the selection instead of the focus.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt deliver the key as an ordinary press instead of a shortcut.
    // The test must match the one in keyPressEvent, or keys would be claimed here and not used
    // there.
    if (NavigationKey(key->key()) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      event->accept();
      return true;
    }
  }
  return TCustomControl::event(event);
}
