/*
 * Lays out and runs one of two side boards: a header, a bar of page buttons, one container per
 * page and an optional command bar for the current page. ArrangeControls places everything from
 * the top down and ends in ShowPage, which records the page, shows its container and calls
 * RefreshPage to bring it up to date. Width, current page and the split of pages between the
 * boards live in the shared view options, and the page objects come from a shared TBoardPages that
 * places them in a board's container on demand. Dragging the inner edge only stores a new width
 * and asks for the boards to be refreshed.
 */
#include "panels/ControlBoard.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <climits>

#include "base/InterfaceMetrics.h"
#include "base/ResourceMenus.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/Help.h"
#include "commands/MouseModes.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "controls/BarLayout.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarBand.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarHooks.h"
#include "controls/CommandBarMetrics.h"
#include "controls/InterfaceColors.h"
#include "controls/ToolbarImages.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/TemporaryShow.h"
#include "panels/ControlBoardPages.h"
#include "panels/FindReplaceForm.h"
#include "platform/Screen.h"
#include "platform/ui/Application.h"

namespace {

constexpr int32_t kCmdHelp = 100000;
// Added to a first-board panel command to get the same page's command for the second board.
constexpr int32_t kSecondBoardShift = kCommandSecondBoardPanel - kCommandFirstBoardPanel;
// Bar ids of the boards' command bars, apart from the tool band's.
constexpr int32_t kSelectorBarId = 110;
constexpr int32_t kPageCommandBarId = 112;

// Interface metrics at 100 %: margin, header gap, line thickness, header button edge, and the
// room below the page command bar.
int Margin() { return ScaleToScreen(5); }
int HeaderGap() { return ScaleToScreen(4); }
constexpr int kLine = 1;
int HeaderButtonSize() { return ScaleToScreen(12); }
int CommandBarBottomRoom() { return CommandBarMetrics().ButtonGap; }

// Pages are bits of a 32-bit mask, so a page number must stay below 32.
uint32_t Bit(int page) { return 1u << page; }

// "CB_cx": the first board's extra width in the low 16 bits, the second's in the high ones.
int StoreExtraWidth(int boardIndex, int extraWidth) {
  // The clamp keeps one board's width out of the other's half. Storing 40 for the second board
  // when the first has 20 turns 0x00000014 into 0x00280014. The clamped value is returned for the
  // caller to lay out with.
  const auto extra = static_cast<uint32_t>(std::clamp(extraWidth, 0, 0xFFFF));
  auto widths = static_cast<uint32_t>(ViewOptions().controlBoardWidth);
  widths = boardIndex == 0 ? (widths & 0xFFFF0000u) | extra : (widths & 0xFFFFu) | (extra << 16);
  ViewOptions().controlBoardWidth = static_cast<int32_t>(widths);
  return static_cast<int>(extra);
}

// The Panels items of the second board run 6450 + page.
void ShiftPanelItems(QMenu& menu) {
  for (QAction* item : menu.actions()) {
    if (item->menu() != nullptr) ShiftPanelItems(*item->menu());
    const int command = MenuItemCommand(item);
    // Only commands in the first board's range are moved, so the menu's other items keep their
    // commands.
    if (command >= kCommandFirstBoardPanel && command < kCommandSecondBoardPanel) item->setData(command + kSecondBoardShift);
  }
}

// One edge of the personalisation frame: it paints its share of the board's frame.
class THighlightEdge final : public platform::ui::TCustomControl {
 public:
  explicit THighlightEdge(QWidget& board) : TCustomControl(&board), m_board(board) {
    // Mouse events pass through to the board, so its inner edge can still be dragged under the
    // frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) override {
    PaintPersonalizeHighlight(m_board, *this, canvas);
  }

 private:
  QWidget& m_board;
};

}  // namespace

// Room for seven buttons with a gap on both sides of each: with a size of 24 and a gap of 2 this
// is 7 * 26 + 2 = 184.
int ControlBoardMinWidth() {
  const TCommandBarMetrics& m = CommandBarMetrics();
  return 7 * (m.ButtonSize + m.ButtonGap) + m.ButtonGap;
}

// Finds the fewest rows that hold the buttons, then spreads them evenly instead of filling the
// first row. Ten buttons of 24 with a gap of 2 on a board of 184 fit 7 to a row, so they need 2
// rows and become 5 and 5; nine become 5 and 4.
std::vector<int> PageButtonRows(int count, int boardWidth, int buttonSize, int gap) {
  if (count <= 0) return {};
  // At least one button per row, which also keeps the division below from dividing by zero on a
  // very narrow board.
  const int perRowAtMost = std::max(1, (boardWidth - gap) / (buttonSize + gap));
  const int rows = (count + perRowAtMost - 1) / perRowAtMost;
  const int perRow = (count + rows - 1) / rows;
  std::vector<int> sizes;
  for (int left = count; left > 0; left -= perRow) sizes.push_back(std::min(perRow, left));
  return sizes;
}

// A board at the right grows when the mouse moves left: from 200, a dx of -30 gives 230. The upper
// limit is raised to the least width when it is smaller, since std::clamp needs its limits in
// order.
int DraggedBoardWidth(int startWidth, int dx, bool atRight, int least, int most) {
  return std::clamp(startWidth + (atRight ? -dx : dx), least, std::max(least, most));
}

// The centre of the top-level window decides the monitor, so a window across two counts for the
// one holding its middle. If the centre is on none, the screen's width is used.
int MonitorWidthOf(const QWidget& window) {
  const QWidget* top = window.window();
  const QRect frame = top->geometry();
  const platform::TPoint centre{frame.center().x(), frame.center().y()};
  for (const platform::TScreenRect& monitor : platform::MonitorRects()) {
    if (centre.x >= monitor.left && centre.x < monitor.left + monitor.width && centre.y >= monitor.top &&
        centre.y < monitor.top + monitor.height)
      return monitor.width;
  }
  return platform::ScreenRect().width;
}

TControlBoard::TControlBoard(QWidget* owner, int boardIndex, TBoardPages& pages)
    : TCustomControl(owner), m_boardIndex(boardIndex), m_pages(pages) {
  m_menu = new QMenu(this);
  LoadMenuResource(m_menu, "CBOARD");
  // Both boards load the same menu, so the second one's panel items must be given its own
  // commands.
  if (m_boardIndex == 1) ShiftPanelItems(*m_menu);
  BindPopupMenu(m_menu);

  m_title = new QLabel(QStringLiteral("Control Board"), this);
  m_settings = MakeHeaderButton(kSettingsImage, "Control Board settings");
  m_settings->OnClick = [this](TCommandBarButton& button) {
    m_menu->popup(button.mapToGlobal(QPoint(0, button.height())));
  };
  m_help = MakeHeaderButton(kHelpImage, "");
  m_help->setToolTip(QString::fromStdString(CommandBarHooks().Hint(kCmdHelp, true)));
  m_help->OnClick = [](TCommandBarButton&) { HelpManager().ShowTopic(kHelpTopic); };
  m_close = MakeHeaderButton(kCloseImage, "Close");
  m_close->OnClick = [this](TCommandBarButton&) { CommandBarHooks().Execute(kCmdCloseFirstBoard + m_boardIndex); };

  m_selectorBar = new TCommandBar(this);
  m_selectorBar->FrameEdges = 0;
  m_commandBar = new TCommandBar(this);
  m_commandBar->FrameEdges = 0;
  m_commandBar->hide();
  // One container per page, indexed by page number even for pages this board does not host;
  // ShowPage makes one visible.
  for (QWidget*& container : m_containers) {
    container = new QWidget(this);
    container->hide();
  }
  for (QWidget*& edge : m_highlightEdges) edge = new THighlightEdge(*this);
  setMouseTracking(true);
  // Runs last because it moves and fills the controls created above.
  ArrangeControls();
}

// Also called again by resizeEvent, since the four edges have fixed rectangles that must follow
// the board's size. They are raised because they overlap the board's other children.
void TControlBoard::SetPersonalizeHighlight(bool on) {
  m_personalizeHighlight = on;
  const int thickness = 2 * FrameWidth;
  const int w = width(), h = height();
  const std::array<QRect, 4> edges{QRect(0, 0, w, thickness), QRect(0, h - thickness, w, thickness),
                                   QRect(0, 0, thickness, h), QRect(w - thickness, 0, thickness, h)};
  for (size_t i = 0; i < edges.size(); ++i) {
    m_highlightEdges[i]->setGeometry(edges[i]);
    m_highlightEdges[i]->setVisible(on);
    m_highlightEdges[i]->raise();
    m_highlightEdges[i]->update();
  }
}

TControlBoard::~TControlBoard() = default;

TCommandBarButton* TControlBoard::MakeHeaderButton(int32_t image, const char* hint) {
  auto* button = new TCommandBarButton(this);
  button->Tag = image;
  // A negative index, for a command without an image, becomes 0.
  button->ImageIndex = std::max(0, GetCommandImageIndex(image));
  button->Framed = false;
  button->resize(HeaderButtonSize(), HeaderButtonSize());
  button->setFocusPolicy(Qt::NoFocus);
  if (*hint != '\0') button->setToolTip(QString::fromUtf8(hint));
  return button;
}

int TControlBoard::CurrentPage() const {
  const TViewOptions& view = ViewOptions();
  // The stored number is clamped because it is used to index the containers.
  return std::clamp(m_boardIndex == 0 ? view.firstBoardPage : view.secondBoardPage, 0, kControlBoardPageCount - 1);
}

void TControlBoard::SetCurrentPage(int page) {
  TViewOptions& view = ViewOptions();
  (m_boardIndex == 0 ? view.firstBoardPage : view.secondBoardPage) = page;
}

bool TControlBoard::HostsPage(int page) const {
  const TViewOptions& view = ViewOptions();
  if ((view.hiddenPages & Bit(page)) != 0) return false;
  // A set bit gives the page to the second board and a clear one to the first, so a page that is
  // not hidden belongs to exactly one board.
  return ((view.secondBoardPages & Bit(page)) != 0) == (m_boardIndex == 1);
}

std::vector<int> TControlBoard::BoardPages() const {
  std::vector<int> pages;
  for (int page = 0; page < kControlBoardPageCount; ++page)
    if (HostsPage(page)) pages.push_back(page);
  return pages;
}

TCommandBarButton* TControlBoard::PageButton(int page) const {
  // Null when the page has no button on this board, so callers must test it.
  return dynamic_cast<TCommandBarButton*>(m_selectorBar->FindItem(kCmdFirstPageSelector + page));
}

void TControlBoard::ArrangeControls() {
  // Without a size there is nothing to lay out, and going on would store an extra width of 0 over
  // the user's.
  if (platform::ui::IsApplicationTerminating() || width() <= 0 || height() <= 0) return;
  const TCommandBarMetrics& m = CommandBarMetrics();
  const int least = ControlBoardMinWidth();
  const int most = std::max(least, MonitorWidthOf(*this) / 2);
  // The extra width is what the user gave the board beyond its least width.
  const int w = std::min(most, least + StoreExtraWidth(m_boardIndex, width() - least));
  setMinimumWidth(least);
  setMaximumWidth(most);

  m_lineTops[0] = 0;
  m_title->setFont([this] {
    QFont font = this->font();
    font.setBold(true);
    return font;
  }());
  m_title->adjustSize();
  m_title->move(Margin(), HeaderGap() / 2);
  const int button = m_close->width();
  // The header buttons are placed from the right edge inwards, each from the position of the one
  // before.
  m_close->move(w - button - HeaderGap(), HeaderGap());
  m_help->move(m_close->x() - button - HeaderGap(), HeaderGap());
  m_settings->move(m_help->x() - button - HeaderGap(), HeaderGap());

  const bool atRight = AtRight();
  const int barTop = std::max(m_close->geometry().bottom() + 1, m_title->geometry().bottom() + 1) + Margin();
  m_selectorBar->move(atRight ? m.ButtonGap : 0, barTop);
  // The bar must be filled before the line under it is placed, as its height depends on the number
  // of rows.
  FillSelectorBar(w - m.ButtonGap);
  m_lineTops[1] = m_selectorBar->geometry().bottom() + 1;

  for (int page = 0; page < kControlBoardPageCount; ++page) {
    // Page objects are shared by both boards; only one whose container is a child of this board is
    // restyled here.
    if (TBoardPage* object = m_pages.Page(page); object != nullptr && object->parentWidget() != nullptr &&
                                                   object->parentWidget()->parentWidget() == this)
      object->ApplyInterfaceStyle();
  }
  const int containerTop = m_lineTops[1] + kLine + Margin();
  const int commandTop = height() - (m.ButtonSize + 2 * m.ButtonGap);
  for (int page = 0; page < kControlBoardPageCount; ++page) {
    // A page without commands reaches down to the board's bottom edge, and one with commands stops
    // above the command bar.
    const int bottom = PageCommands(page).empty() ? height() : commandTop - CommandBarBottomRoom();
    m_containers[static_cast<size_t>(page)]->setGeometry(Margin(), containerTop, std::max(0, w - 2 * Margin()),
                                                         std::max(0, bottom - containerTop));
  }
  m_commandBar->move(0, commandTop);
  m_lineTops[2] = commandTop - kLine;
  UpdatePageCommandBar();
  // Returns at once when the current page is already showing, so a mere resize does not refresh
  // it.
  ShowPage(CurrentPage());
  InvalidateAll();
}

void TControlBoard::FillSelectorBar(int width) {
  const TCommandBarMetrics& m = CommandBarMetrics();
  const std::vector<int> pages = BoardPages();
  // The caller took one gap off the board's width; it is added back because PageButtonRows expects
  // the whole width.
  const std::vector<int> rows = PageButtonRows(static_cast<int>(pages.size()), width + m.ButtonGap, m.ButtonSize, m.ButtonGap);
  std::vector<int32_t> commands;
  size_t next = 0;
  for (size_t row = 0; row < rows.size(); ++row) {
    if (row > 0) commands.push_back(kListNewRow);
    for (int i = 0; i < rows[row]; ++i) commands.push_back(kCmdFirstPageSelector + pages[next++]);
  }
  commands.push_back(kListEnd);
  // The first row is never shorter than a later one, so its length sets the width at which the bar
  // wraps.
  const int perRow = rows.empty() ? 0 : rows.front();
  m_selectorBar->Populate(commands, 0, perRow * (m.ButtonSize + m.ButtonGap) + m.ButtonGap, TCommandBar::kRowsAsNeeded,
                          kSelectorBarId, kEmbedded);
  m_selectorBar->resize(width, static_cast<int>(rows.size()) * (m.ButtonSize + m.ButtonGap) + m.ButtonGap);

  // Each row is centred on the bar.
  std::vector<QWidget*> items = m_selectorBar->Items();
  // Items standing next to each other with the same top form one row; each pass handles one row
  // and goes on after it.
  for (size_t first = 0; first < items.size();) {
    const int top = items[first]->y();
    int least = INT_MAX, greatest = 0;
    size_t end = first;
    for (; end < items.size() && items[end]->y() == top; ++end) {
      least = std::min(least, items[end]->x());
      greatest = std::max(greatest, items[end]->x() + items[end]->width());
    }
    // On a bar 182 wide, a row from 2 to 132 moves by (182 - 132 - 2) / 2 = 24, leaving 26 free on
    // both sides.
    const int shift = (m_selectorBar->width() - greatest - least) / 2;
    for (size_t i = first; i < end; ++i) items[i]->move(items[i]->x() + shift, top);
    first = end;
  }
  for (QWidget* item : items) {
    auto* button = dynamic_cast<TCommandBarButton*>(item);
    if (button == nullptr) continue;
    button->setToolTip(QString::fromUtf8(BoardPageInfo(button->Tag - kCmdFirstPageSelector).name.data()));
    button->OnClick = [this](TCommandBarButton& clicked) {
      ShowPage(clicked.Tag - kCmdFirstPageSelector);
      // Choosing a page hands the keyboard back to the document.
      if (OnFocusDocument) OnFocusDocument();
    };
  }
}

void TControlBoard::UpdatePageCommandBar() {
  const TCommandBarMetrics& m = CommandBarMetrics();
  std::vector<int32_t> commands = PageCommands(CurrentPage());
  // Kept for painting, which leaves out the line above the bar, and for RefreshPage, which then
  // skips the bar's buttons.
  m_commandBarShown = !commands.empty();
  if (!m_commandBarShown) {
    m_commandBar->hide();
    InvalidateAll();
    return;
  }
  // Added only after the test for an empty list, which would otherwise never be empty.
  commands.push_back(kListEnd);
  m_commandBar->resize(std::max(0, std::min(width(), maximumWidth()) - m.ButtonGap), m.ButtonSize + 2 * m.ButtonGap);
  m_commandBar->Populate(commands, 0, ControlBoardMinWidth(), 1, kPageCommandBarId, kEmbedded);
  m_commandBar->UpdateButtons();
  m_commandBar->show();
  InvalidateAll();
}

void TControlBoard::ShowPage(int page) {
  if (page < 0 || page >= kControlBoardPageCount || !HostsPage(page)) return;
  QWidget* container = m_containers[static_cast<size_t>(page)];
  // isHidden tells whether the container itself was hidden, so a container shown on a board that
  // is not visible still counts as showing.
  if (!container->isHidden() && page == CurrentPage()) return;
  // Must come before the calls below, as the command bar and RefreshPage both read the current
  // page from the options.
  SetCurrentPage(page);
  // The board's find page and the floating Find window never show together.
  if (page == kFindPage)
    if (TFindReplaceForm* find = FindReplaceForm()) find->hide();
  // Moving to a page other than the format palette ends the format picker mode.
  if (page != kFormatPalettePage && MouseTool().mode == TMouseMode::FormatPicker) ExecuteCommand(kCommandMouseModeFirst);
  UpdatePageCommandBar();
  for (QWidget* other : m_containers) other->setVisible(other == container);
  RefreshPage();
  if (TDoc* active = DocShell().ActiveDocument()) EndTemporaryShow(*active);
}

void TControlBoard::RefreshPage() {
  if (height() <= 0) return;
  // Placing and refreshing a page may resize the board; while this is false, resizeEvent does not
  // start another arrangement in the middle of it.
  m_ready = false;
  const int current = CurrentPage();
  for (int page = 0; page < kControlBoardPageCount; ++page)
    if (TCommandBarButton* button = PageButton(page)) button->SetDown(page == current);
  if (HostsPage(current)) {
    // Takes the shared page object into this board's container; no object means nothing to
    // refresh.
    if (TBoardPage* object = m_pages.Place(current, *m_containers[static_cast<size_t>(current)]))
      object->Refresh(DocShell().ActiveDocument());
  }
  if (m_commandBarShown) m_commandBar->UpdateButtons();
  m_ready = true;
}

void TControlBoard::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) {
  const TInterfaceColors& colors = InterfaceColors();
  canvas.FillRect({0, 0, width(), height()}, colors.window);
  for (size_t i = 0; i < m_lineTops.size(); ++i) {
    // The third line separates the command bar and is drawn only with it.
    if (i == 2 && !m_commandBarShown) continue;
    canvas.FillRect({-1, m_lineTops[i], width() + 1, m_lineTops[i] + kLine}, colors.line);
  }
}

void TControlBoard::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  if (m_ready) ArrangeControls();
  if (m_personalizeHighlight) SetPersonalizeHighlight(true);
}

void TControlBoard::contextMenuEvent(QContextMenuEvent* event) {
  m_menu->popup(event->globalPos());
  event->accept();
}

// The second board is always at the right; the first is there only in layout 1.
bool TControlBoard::AtRight() const { return m_boardIndex == 1 || ViewOptions().controlBoardLayout == 1; }

// The inner edge is the left one for a board at the right and the right one otherwise. With a grip
// of 5, a left board 200 wide answers from x 195.
bool TControlBoard::OnInnerEdge(int x) const {
  const int grip = Margin();
  return AtRight() ? x < grip : x >= width() - grip;
}

void TControlBoard::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !OnInnerEdge(event->position().toPoint().x())) {
    TCustomControl::mousePressEvent(event);
    return;
  }
  m_dragging = true;
  // Screen coordinates are kept because the board's own origin moves when a board at the right
  // changes width.
  m_dragStartX = event->globalPosition().toPoint().x();
  m_dragStartWidth = width();
  event->accept();
}

void TControlBoard::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) {
    setCursor(OnInnerEdge(event->position().toPoint().x()) ? Qt::SplitHCursor : Qt::ArrowCursor);
    TCustomControl::mouseMoveEvent(event);
    return;
  }
  // The width is worked out from where the drag began, not from the last move, so reaching a limit
  // and coming back leaves no offset.
  const int w = DraggedBoardWidth(m_dragStartWidth, event->globalPosition().toPoint().x() - m_dragStartX, AtRight(),
                                  ControlBoardMinWidth(), MonitorWidthOf(*this) / 2);
  // The main window places the board at its least width plus the extra width.
  StoreExtraWidth(m_boardIndex, w - ControlBoardMinWidth());
  ViewCommandHooks().RefreshControlBoards();
  event->accept();
}

void TControlBoard::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_dragging) {
    TCustomControl::mouseReleaseEvent(event);
    return;
  }
  m_dragging = false;
  event->accept();
}

void TControlBoard::keyReleaseEvent(QKeyEvent* event) {
  // A Delete that no control of the board took gives the keyboard back to the document.
  if (event->key() == Qt::Key_Delete && OnFocusDocument) {
    OnFocusDocument();
    return;
  }
  TCustomControl::keyReleaseEvent(event);
}
