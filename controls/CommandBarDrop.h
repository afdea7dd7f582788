#pragma once
// Where a command dragged onto a command bar goes while the toolbars are customized, what the
// drop does to the bar's command list, and the drag object of a bar's item.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QPalette>
#include <QPointer>

#include "platform/Geometry.h"
#include "platform/ui/DragObject.h"

class QWidget;
class TCommandBar;

// The list position a dragged command goes before (INT_MAX: at the end; -1: none), and the
// insertion mark's x and row top in bar coordinates.
struct TDropPosition {
  int32_t position = -1;
  int markX = 0;
  int markY = 0;
};
constexpr int32_t kDropAtEnd = INT_MAX;

// The position nearest to the point on the bar's items; at the end of a full bar, before the
// first command that moved into its extension.
TDropPosition FindDropPosition(const TCommandBar& bar, int x, int y);
// Moving the item at the source position to the drop position changes the list: a drop onto its
// own place or just behind it does not.
bool AcceptsMove(int32_t source, int32_t position, size_t count);
// The list after moving the command at the source position to the drop position.
void MoveCommand(std::vector<int32_t>& list, int32_t source, int32_t position);
// The list after a command from the available list was dropped at the position.
void InsertCommand(std::vector<int32_t>& list, int32_t command, int32_t position);

// ---- Dragging items while the toolbars are customized

// The drag of one command-bar item: its command and list position, the bar it left, and whether
// it came from the Customize Toolbars dialog's list of available commands.
class TCommandBarDragControlObject final : public platform::ui::TDragObject {
 public:
  TCommandBarDragControlObject(QWidget& item, TCommandBar& bar);
  ~TCommandBarDragControlObject() override;

  int32_t Command = 0;
  int32_t ListIndex = INT_MAX;
  bool FromList = false;
  // The bar the item left; null when it was freed meanwhile.
  TCommandBar* Bar() const;
  // "DragText" where the drop is taken; else the no-drop shape over the item's own bars or for a
  // command from the list, "DragRmv" elsewhere (the release removes it).
  platform::ui::TDragCursor Cursor(bool accepted) const override;
  // The item shows it is being dragged (a button pressed, a combo box highlighted) until the end.
  void MarkItem();

 private:
  void RestoreItem();
  QPointer<QWidget> m_item;
  QPointer<QWidget> m_bar;  // the bar, which may be freed during the drag
  QPalette m_palette;
  bool m_marked = false;
};

// The screen point lies over the bar, its extension bar, or (for an extension) its owner bar.
bool IsOverOwnBars(const TCommandBar& bar, platform::TPoint screenPoint);
