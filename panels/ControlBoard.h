#pragma once
// TControlBoard: one Control Board, a panel docked beside the document area. Its header holds the
// title and the settings, help and close buttons; below them the page buttons of the pages that
// belong to this board, in centred rows; then the current page's container, and at the bottom
// the page's command bar (none for Find/Replace). Its popup menu is "CBOARD" (on the second
// board its Panels items run 6450 + page).

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/ProgramOptions.h"
#include "platform/ui/CustomControl.h"

class QLabel;
class QMenu;
class TBoardPage;
class TBoardPages;
class TCommandBar;
class TCommandBarButton;
class TDoc;

// The least width of a board, and the width of seven page buttons: 7 × (S + G) + G.
int ControlBoardMinWidth();
// How many page buttons each row holds: rows as even as possible for the buttons that fit a row
// of a board that wide.
std::vector<int> PageButtonRows(int count, int boardWidth, int buttonSize, int gap);
// The width of the monitor that holds the window (the screen's before it is placed).
int MonitorWidthOf(const QWidget& window);
// The width a board takes when its inner edge (the right one for a board at the left, the left
// one for a board at the right) was dragged by dx pixels, within its least and greatest widths.
int DraggedBoardWidth(int startWidth, int dx, bool atRight, int least, int most);

class TControlBoard : public platform::ui::TCustomControl {
 public:
  static constexpr int32_t kCmdCloseFirstBoard = 6501;
  static constexpr int32_t kHelpTopic = 222100;
  static constexpr int32_t kSettingsImage = 1000000025;
  static constexpr int32_t kHelpImage = 1000000034;
  static constexpr int32_t kCloseImage = 1000000027;

  TControlBoard(QWidget* owner, int boardIndex, TBoardPages& pages);
  ~TControlBoard() override;

  int BoardIndex() const { return m_boardIndex; }
  // The page this board shows ("CBTab").
  int CurrentPage() const;
  // The pages whose buttons this board shows, in page order.
  std::vector<int> BoardPages() const;

  // Lays the board out for its width (keeping it within its limits) and shows its page.
  void ArrangeControls();
  // The current page's commands as one row at the bottom; hidden for a page without commands.
  void UpdatePageCommandBar();
  // Makes the page current and shows it; nothing for a hidden page or one already shown.
  void ShowPage(int page);
  // Makes or moves the current page's object here and brings it up to date.
  void RefreshPage();

  // Gives the keyboard back to the active document window (after a page button's click).
  std::function<void()> OnFocusDocument;
  // The red frame of the personalisation wizard round the whole board, over its pages.
  void SetPersonalizeHighlight(bool on);
  bool PersonalizeHighlight() const { return m_personalizeHighlight; }

  TCommandBar& SelectorBar() const { return *m_selectorBar; }
  TCommandBar& PageCommandBar() const { return *m_commandBar; }
  QWidget& Container(int page) const { return *m_containers[static_cast<size_t>(page)]; }
  QMenu& Menu() const { return *m_menu; }
  QLabel& Title() const { return *m_title; }
  TCommandBarButton& SettingsButton() const { return *m_settings; }
  TCommandBarButton& HelpButton() const { return *m_help; }
  TCommandBarButton& CloseButton() const { return *m_close; }
  // The page button of the page on this board; null when it shows none.
  TCommandBarButton* PageButton(int page) const;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Dragging the inner edge widens or narrows the board.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void FillSelectorBar(int width);
  void SetCurrentPage(int page);
  TCommandBarButton* MakeHeaderButton(int32_t image, const char* hint);
  bool HostsPage(int page) const;
  bool AtRight() const;
  bool OnInnerEdge(int x) const;

  int m_boardIndex;
  TBoardPages& m_pages;
  bool m_ready = true;
  QLabel* m_title;
  TCommandBarButton* m_settings;
  TCommandBarButton* m_help;
  TCommandBarButton* m_close;
  TCommandBar* m_selectorBar;
  TCommandBar* m_commandBar;
  std::array<QWidget*, kControlBoardPageCount> m_containers{};
  QMenu* m_menu;
  // The separator lines' tops: under the top edge, under the page buttons, above the commands.
  std::array<int, 3> m_lineTops{0, 0, 0};
  bool m_commandBarShown = false;
  bool m_personalizeHighlight = false;
  // While the inner edge is dragged: where the press was (global x) and the width then.
  bool m_dragging = false;
  int m_dragStartX = 0;
  int m_dragStartWidth = 0;
  // The frame's four edges, above the children so that the pages cannot cover it.
  std::array<QWidget*, 4> m_highlightEdges{};
};
