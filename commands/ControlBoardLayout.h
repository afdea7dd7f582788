#pragma once
// The Control Boards' layout as the view options hold it: shown or not, one board at the left or
// right or two boards, the hidden panels, the second board's panels and each board's current
// page. These are the moves the Control Board commands make on it.

#include <cstdint>

struct TViewOptions;

enum class TBoardLayout : int32_t { Left = 0, Right = 1, LeftAndRight = 2 };

// The panels the first board shows: neither hidden nor on the second board.
uint32_t FirstBoardPanels(const TViewOptions& view);
// The Close button of the first board (keeps the second board's panels as one board at the
// right) or of the second board (hides its panels, one board at the left). With fewer than two
// boards shown, false: the caller switches the board off instead.
bool CloseBoard(TViewOptions& view, int board);
// One board at the left or right, or two boards: the second takes the panels hidden so far, else
// the five highest-numbered panels other than the first board's page.
void SetBoardLayout(TViewOptions& view, TBoardLayout layout);
// The first board's panel menu: a hidden panel is shown and becomes the page, one on the second
// board comes back and becomes the page, any other is hidden.
void FlipFirstBoardPanel(TViewOptions& view, int panel);
// The second board's panel menu: a hidden panel goes to the second board, one there is hidden,
// any other moves there (taking the last panel of the first board leaves one board at the right).
void FlipSecondBoardPanel(TViewOptions& view, int panel);
