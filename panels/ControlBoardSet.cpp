/*
 * Makes up to two boards on demand, positions or hides them, and passes refreshes on to those that
 * are shown. Place must first give a board a non-empty rectangle; until then its slot is null and
 * the other calls skip it.
 */
#include "panels/ControlBoardSet.h"

#include "panels/ControlBoard.h"
#include "platform/ui/Capture.h"

TControlBoardSet::TControlBoardSet(QWidget* host) : m_host(host) {}

// The boards are the host's children and go with it.
TControlBoardSet::~TControlBoardSet() = default;

bool TControlBoardSet::IsShown(int index) const {
  const TControlBoard* board = Board(index);
  return board != nullptr && !board->isHidden();
}

void TControlBoardSet::Place(const std::array<platform::TRect, 2>& rects) {
  bool anyShown = false;
  for (int index = 0; index < 2; ++index) {
    const platform::TRect& rect = rects[static_cast<size_t>(index)];
    TControlBoard*& board = m_boards[static_cast<size_t>(index)];
    if (rect.IsEmpty()) {
      // An empty rectangle never makes a board. A mouse capture held inside the board is released
      // before the hiding, so no hidden control keeps it.
      if (board == nullptr || board->isHidden()) continue;
      if (platform::ui::CaptureHolder() != nullptr && board->isAncestorOf(platform::ui::CaptureHolder()))
        platform::ui::ReleaseCapture();
      board->hide();
      continue;
    }
    anyShown = true;
    const bool made = board == nullptr;
    if (made) {
      board = new TControlBoard(m_host, index, m_pages);
      // The callback is looked up at the time of the call, so it may be set after the boards are
      // made.
      board->OnFocusDocument = [this] {
        if (OnFocusDocument) OnFocusDocument();
      };
    }
    board->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    // The geometry is set first because ArrangeControls lays the board out for its width.
    if (board->isHidden() || made) {
      board->show();
      board->ArrangeControls();
    }
    board->raise();
  }
  // The page objects are shared, so they drop their document only when neither board is shown.
  if (anyShown) return;
  for (int page = 0; page < kControlBoardPageCount; ++page)
    if (TBoardPage* object = m_pages.Page(page)) object->Forget();
}

void TControlBoardSet::Rearrange() {
  for (int index = 0; index < 2; ++index)
    if (IsShown(index)) Board(index)->ArrangeControls();
}

void TControlBoardSet::Refresh() {
  // The second board first, as its page may move to the first.
  for (int index = 1; index >= 0; --index)
    if (IsShown(index)) Board(index)->RefreshPage();
}
