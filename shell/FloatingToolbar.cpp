/*
 * Builds and places a small tool window with one command bar, opened beside the browse button of a
 * document's vertical scroll bar. The constructor splits a fixed table into rows, derives the
 * client size from them and fills the bar with the flattened list; the window is then kept in
 * g_toolbar between uses. ShowBrowseToolbar works out a position and calls ShowAt, which puts an
 * event filter on the whole application. That filter hides the window on a click outside it or
 * when the application is deactivated, and hideEvent takes the filter away again.
 */
#include "shell/FloatingToolbar.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

#include "controls/BarLayout.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ThemeableCtrls.h"
#include "editor/DocForm.h"
#include "platform/Screen.h"
#include "shell/MainForm.h"

namespace {

constexpr size_t kMostEntries = 15;
constexpr int32_t kFloatingToolbarBarId = 100;
constexpr int kWorkAreaMargin = 5;

TFloatingToolbar* g_toolbar = nullptr;

bool Inside(const QWidget* widget, const QWidget* container) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (widget == container) return true;
  return false;
}

}  // namespace

// The kind is ignored, so each value yields the same table. It is a static, so callers may keep
// the reference.
const TFloatingToolbarKind& FloatingToolbarKind(uint8_t /*kind*/) {
  // Find, Heading, Hyperlink, Footnote, Repetition, Table, Page; Graphic, Field, Bookmark,
  // Endnote, Overlong sentence, Section.
  static const TFloatingToolbarKind kSelectObject{
      "Select object", 37900,
      {4230, 4232, 4236, 4238, 4240, 4242, 4234, kFloatingToolbarNewRow, 4231, 4235, 4237, 4239, 4241, 4233, 0}};
  return kSelectObject;
}

// One empty row exists from the start, so back() is valid for the first entry. With the table
// above, the marker at index 7 opens the second row and the 0 at index 14 ends the loop, giving
// rows of 7 and 6 commands.
std::vector<std::vector<int32_t>> FloatingToolbarRows(const TFloatingToolbarKind& kind) {
  std::vector<std::vector<int32_t>> rows(1);
  for (size_t i = 0; i < std::min(kind.commands.size(), kMostEntries); ++i) {
    const uint32_t entry = kind.commands[i];
    if (entry == 0) break;
    if (entry == kFloatingToolbarNewRow) rows.emplace_back();
    else rows.back().push_back(static_cast<int32_t>(entry));
  }
  return rows;
}

// Example with buttons of 24 and a gap of 2: rows of 7 and 6 give 4 + 7 * 26 = 186 and 2 + 6 * 26
// = 158, so the width is 186; the height is 2 * 26 + 2 + 2 = 56.
platform::TPoint FloatingToolbarClientSize(const std::vector<std::vector<int32_t>>& rows, int buttonSize, int gap) {
  int width = 0;
  for (size_t row = 0; row < rows.size(); ++row) {
    const int start = row == 0 ? gap + 2 : gap;
    width = std::max(width, start + static_cast<int>(rows[row].size()) * (buttonSize + gap));
  }
  return {width, static_cast<int>(rows.size()) * (buttonSize + gap) + gap + 2};
}

// Example: a button at (1000, 900), a size of 186 x 80, a work area ending at 1000 and a border of
// 24 give a lowest top of 1000 - 80 - 24 - 5 = 891, so the result is (814, 891).
platform::TPoint FloatingToolbarPosition(const platform::TRect& browseButton, platform::TPoint size,
                                         const platform::TRect& workArea, int border) {
  const int lowest = workArea.bottom - size.y - border - kWorkAreaMargin;
  return {browseButton.left - size.x, std::min(browseButton.top, lowest)};
}

TFloatingToolbar::TFloatingToolbar(uint8_t kind, QWidget* owner) : TFormEx(owner) {
  const TFloatingToolbarKind& table = FloatingToolbarKind(kind);
  // A tool window that stays on top and never takes the keyboard from the document.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setWindowTitle(QString::fromUtf8(table.caption));
  SetHelpContext(table.helpTopic);

  const TCommandBarMetrics& m = CommandBarMetrics();
  const std::vector<std::vector<int32_t>> rows = FloatingToolbarRows(table);
  const platform::TPoint client = FloatingToolbarClientSize(rows, m.ButtonSize, m.ButtonGap);
  setFixedSize(client.x, client.y);
  std::vector<int32_t> commands;
  for (const std::vector<int32_t>& row : rows) {
    // The row break goes only between rows: while nothing has been collected there is no row to
    // end.
    if (!commands.empty()) commands.push_back(kListNewRow);
    commands.insert(commands.end(), row.begin(), row.end());
  }
  commands.push_back(kListEnd);
  m_bar = new TCommandBar(this);
  m_bar->setGeometry(0, 0, client.x, client.y);
  m_bar->Populate(commands, 0, client.x, TCommandBar::kRowsAsNeeded, kFloatingToolbarBarId, 0);
  // Qt does not hand a window's focus policy down to its children, so each button needs its own.
  for (QWidget* item : m_bar->Items()) item->setFocusPolicy(Qt::NoFocus);
}

TFloatingToolbar::~TFloatingToolbar() {
  qApp->removeEventFilter(this);
  // Clearing the pointer makes the next ShowBrowseToolbar build a new window instead of using a
  // destroyed one.
  if (g_toolbar == this) g_toolbar = nullptr;
}

void TFloatingToolbar::ShowAt(platform::TPoint position) {
  // Stored before the move, because moveEvent compares against it: with the old value a visible
  // toolbar would be pulled back to its former place.
  m_position = position;
  move(position.x, position.y);
  m_bar->UpdateButtons();
  // ShowAt may run twice for one opening; Qt keeps a single entry when the same filter is
  // installed again.
  qApp->installEventFilter(this);
  show();
}

bool TFloatingToolbar::eventFilter(QObject* watched, QEvent* event) {
  // A click anywhere else, or another program taking over, ends the choice.
  if (event->type() == QEvent::MouseButtonPress) {
    // Presses also pass through objects that are not widgets, such as the QWindow. The cast gives
    // null for these, so a click on the toolbar itself does not hide it on that first delivery.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && !Inside(widget, this)) hide();
  } else if (event->type() == QEvent::ApplicationDeactivate) {
    hide();
  }
  return TFormEx::eventFilter(watched, event);
}

// The corrective move brings another moveEvent, and the chain ends once the position matches.
void TFloatingToolbar::moveEvent(QMoveEvent* event) {
  TFormEx::moveEvent(event);
  // The window manager may place it elsewhere: the opener's position holds.
  if (isVisible() && (x() != m_position.x || y() != m_position.y)) move(m_position.x, m_position.y);
}

// However the window came to be hidden, application events no longer run through its filter
// afterwards.
void TFloatingToolbar::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  TFormEx::hideEvent(event);
}

TFloatingToolbar* FloatingToolbar() { return g_toolbar; }

void ShowBrowseToolbar(TDoc& doc) {
  TDocForm* form = DocFormOf(doc);
  if (!form || !form->VScrollBar || !MainForm()) return;
  // Owned by the main window, not by the document's form, so one toolbar serves the documents in
  // turn.
  if (!g_toolbar) g_toolbar = new TFloatingToolbar(0, MainForm()->Widget());
  const TScrollBarEx& bar = *form->VScrollBar;
  const platform::TRect part = bar.PartRect(TScrollBarEx::Extra2);
  const QPoint topLeft = bar.mapToGlobal(QPoint(part.left, part.top));
  const platform::TScreenRect area = platform::WorkArea();
  const platform::TRect workArea = platform::BoundsRect(area.left, area.top, area.width, area.height);
  const platform::TRect button = platform::BoundsRect(topLeft.x(), topLeft.y(), part.Width(), part.Height());
  // Reads the frame afresh at each call, since showing the window can change it. The border passed
  // is what the frame adds to the client height: a frame of 80 around 56 gives 24.
  const auto place = [&] {
    const QRect frame = g_toolbar->frameGeometry();
    return FloatingToolbarPosition(button, {frame.width(), frame.height()}, workArea,
                                   std::max(0, frame.height() - g_toolbar->height()));
  };
  g_toolbar->ShowAt(place());
  // The frame is known only once the window is shown.
  const platform::TPoint framed = place();
  if (framed.x != g_toolbar->x() || framed.y != g_toolbar->y()) g_toolbar->ShowAt(framed);
}

void HideBrowseToolbar() {
  if (g_toolbar) g_toolbar->hide();
}
