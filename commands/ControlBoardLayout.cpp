/*
 * Keeps each Control Board panel in one of three places: hidden, on the second board, or on the
 * first. Only the first two have bit masks in the view options; a panel in neither mask is on the
 * first board. The moves change the masks, then bring the layout value and each board's current
 * page back in step with them. All state lives in the TViewOptions passed in.
 */
#include "commands/ControlBoardLayout.h"

#include <bit>

#include "base/ProgramOptions.h"

namespace {

constexpr uint32_t kAllPanels = (1u << kControlBoardPageCount) - 1;
constexpr int kPanelsMovedToSecondBoard = 5;

uint32_t Bit(int panel) { return 1u << panel; }

// The highest-numbered panel of the set; -1 for none.
int HighestPanel(uint32_t panels) { return panels == 0 ? -1 : 31 - std::countl_zero(panels); }

void SetLayout(TViewOptions& view, TBoardLayout layout) { view.controlBoardLayout = static_cast<int32_t>(layout); }

// With no panel left on the second board the two boards become one at the left.
void DropEmptySecondBoard(TViewOptions& view) {
  if (view.secondBoardPages != 0) return;
  if (view.controlBoardLayout == static_cast<int32_t>(TBoardLayout::LeftAndRight)) SetLayout(view, TBoardLayout::Left);
}

// The first board's page stays one it shows.
void KeepFirstBoardPage(TViewOptions& view) {
  const uint32_t first = FirstBoardPanels(view);
  // When the page has left the board, the highest remaining panel takes over: with panels 1 and 4
  // left the mask is 0b10010, and 31 - 27 gives 4. An empty board keeps its old page number.
  if ((first & Bit(view.firstBoardPage)) == 0 && first != 0) view.firstBoardPage = HighestPanel(first);
}

void KeepSecondBoardPage(TViewOptions& view) {
  if ((view.secondBoardPages & Bit(view.secondBoardPage)) == 0 && view.secondBoardPages != 0)
    view.secondBoardPage = HighestPanel(view.secondBoardPages);
}

// Only the second board's panels stay, as one board at the right with its page and width.
void KeepSecondBoardAlone(TViewOptions& view) {
  // Has to come before secondBoardPages is cleared, since the hidden set is derived from it.
  view.hiddenPages = kAllPanels & ~view.secondBoardPages;
  view.firstBoardPage = view.secondBoardPage;
  view.secondBoardPages = 0;
  // The second board's width sits in the upper 16 bits: 0x012C00C8 becomes 0x012C, or 300. The
  // unsigned cast makes the shift fill with zeros.
  const auto widths = static_cast<uint32_t>(view.controlBoardWidth);
  view.controlBoardWidth = static_cast<int32_t>(widths >> 16);
  SetLayout(view, TBoardLayout::Right);
}

}  // namespace

uint32_t FirstBoardPanels(const TViewOptions& view) { return kAllPanels & ~view.hiddenPages & ~view.secondBoardPages; }

bool CloseBoard(TViewOptions& view, int board) {
  if (!view.controlBoardShown || view.controlBoardLayout != static_cast<int32_t>(TBoardLayout::LeftAndRight)) return false;
  if (board == 0) {
    KeepSecondBoardAlone(view);
  } else {
    view.hiddenPages |= view.secondBoardPages;
    view.secondBoardPages = 0;
    SetLayout(view, TBoardLayout::Left);
  }
  return true;
}

void SetBoardLayout(TViewOptions& view, TBoardLayout layout) {
  const uint32_t hidden = view.hiddenPages;
  view.secondBoardPages = 0;
  SetLayout(view, layout);
  if (layout != TBoardLayout::LeftAndRight) return;
  if (hidden != 0) {
    view.secondBoardPages = hidden;
    view.hiddenPages = 0;
  } else {
    // With nothing hidden, the first board's page is held back so that board keeps at least one
    // panel. Given eight panels and page 2, panels 7, 6, 5, 4 and 3 would move.
    uint32_t candidates = kAllPanels & ~Bit(view.firstBoardPage);
    for (int moved = 0; moved < kPanelsMovedToSecondBoard && candidates != 0; ++moved) {
      const int panel = HighestPanel(candidates);
      view.secondBoardPages |= Bit(panel);
      candidates &= ~Bit(panel);
    }
  }
  KeepFirstBoardPage(view);
  KeepSecondBoardPage(view);
  DropEmptySecondBoard(view);
}

void FlipFirstBoardPanel(TViewOptions& view, int panel) {
  if (panel < 0 || panel >= kControlBoardPageCount) return;
  const uint32_t bit = Bit(panel);
  if ((view.hiddenPages & bit) != 0 || (view.secondBoardPages & bit) != 0) {
    view.hiddenPages &= ~bit;
    view.secondBoardPages &= ~bit;
    view.firstBoardPage = panel;
    KeepSecondBoardPage(view);
    DropEmptySecondBoard(view);
    return;
  }
  view.hiddenPages |= bit;
  // Hiding the last panel of all brings back panel 0.
  if ((view.hiddenPages & kAllPanels) == kAllPanels) view.hiddenPages &= ~Bit(0);
  KeepFirstBoardPage(view);
}

void FlipSecondBoardPanel(TViewOptions& view, int panel) {
  if (panel < 0 || panel >= kControlBoardPageCount) return;
  const uint32_t bit = Bit(panel);
  if ((view.secondBoardPages & bit) != 0) {
    view.secondBoardPages &= ~bit;
    view.hiddenPages |= bit;
    KeepSecondBoardPage(view);
    DropEmptySecondBoard(view);
    return;
  }
  // Read before the bit is cleared: only a panel taken from the first board can empty that board
  // or cost it its page.
  const bool wasHidden = (view.hiddenPages & bit) != 0;
  view.hiddenPages &= ~bit;
  view.secondBoardPages |= bit;
  view.secondBoardPage = panel;
  // secondBoardPage is already set here, because KeepSecondBoardAlone copies it to the remaining
  // board.
  if (!wasHidden && FirstBoardPanels(view) == 0) {
    KeepSecondBoardAlone(view);
    return;
  }
  SetLayout(view, TBoardLayout::LeftAndRight);
  if (!wasHidden) view.firstBoardPage = HighestPanel(FirstBoardPanels(view));
}
