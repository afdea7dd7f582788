#pragma once
// The main window's Control Boards: the first board and, with two boards, the second, made when
// first shown and kept until exit, with the page objects they share. The main window places them
// beside the document area and refreshes them after every interface refresh.

#include <array>
#include <functional>
#include <memory>

#include "panels/ControlBoardPages.h"
#include "platform/Geometry.h"

class QWidget;
class TControlBoard;

class TControlBoardSet {
 public:
  // The boards are children of the host window.
  explicit TControlBoardSet(QWidget* host);
  ~TControlBoardSet();
  TControlBoardSet(const TControlBoardSet&) = delete;
  TControlBoardSet& operator=(const TControlBoardSet&) = delete;

  // Puts each board at its rectangle (host pixels); an empty one hides it. Hidden boards let go
  // of the documents.
  void Place(const std::array<platform::TRect, 2>& rects);
  // The layout or the pages changed: both boards are laid out again and show their pages.
  void Rearrange();
  // Brings the shown boards' pages up to date.
  void Refresh();

  // The board, or null when it was never shown.
  TControlBoard* Board(int index) const { return m_boards[static_cast<size_t>(index)]; }
  bool IsShown(int index) const;
  TBoardPages& Pages() { return m_pages; }

  // Gives the keyboard back to the active document window.
  std::function<void()> OnFocusDocument;

 private:
  QWidget* m_host;
  TBoardPages m_pages;
  std::array<TControlBoard*, 2> m_boards{nullptr, nullptr};
};
