#pragma once
// TDocBar: the document bar, one button per open document in the order of the open list, at the
// top or bottom of the main window, at a side, or inside the tool band. A click activates a
// document, Shift and Ctrl clicks select several; a button dragged to another place reorders the
// open documents, dragged far away closes its document; the button under the mouse shows a small
// close button; the inner edge sets the rows, or a side list's width. Something dragged from
// another program over a button for a second activates that document; the bar takes no drop.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/Bitmap.h"
#include "platform/ui/CustomControl.h"
#include "shell/DocBarLayout.h"

class QMenu;
class TCommandBarButton;
class TDoc;

// One document's button: painted by the bar, not a window of its own.
struct TDocBarButton {
  TDoc* doc = nullptr;
  std::filesystem::path path;
  std::u16string displayName;  // the file name, without extension unless extensions are shown
};

// The buttons' names of the documents at these paths: the file names, without their extensions
// unless extensions are shown. Names that would look alike (letter.rtf and letter.doc) keep their
// extensions, and one file name in several folders adds its folder's name.
std::vector<std::u16string> DocBarDisplayNames(const std::vector<std::filesystem::path>& paths, bool showExtensions);

// The refused drop's information box.
extern const char* const kDocBarDropRefusedText;
// The main window's timer that activates the document something is dragged over.
constexpr int kDocBarHoverTimer = 13;
constexpr int kDocBarHoverMs = 1000;

class TDocBar final : public platform::ui::TCustomControl {
 public:
  explicit TDocBar(QWidget* parent);
  ~TDocBar() override;
  // The Quick Personalization wizard marks the bar with its red frame.
  bool PersonalizeHighlight = false;

  // ---- Building and arranging.
  void RequestRebuild() { m_rebuildRequested = true; }
  bool RebuildRequested() const { return m_rebuildRequested; }
  // The next arrangement brings the active document's button into view.
  void RequestActiveInView() { m_activeIntoViewRequested = true; }
  // Makes a button for each open document (sorted first when sorting is on).
  void Rebuild();
  void Arrange(bool bringActiveIntoView);
  int IndexOfDoc(const TDoc* doc) const;
  void DeleteButton(int index);
  void SetActiveDoc(const TDoc* doc, bool bringIntoView);
  // Places the bar for its side: embedded bars inside the tool band's bar.
  void SetSide(TDocBarSide side) { m_side = side; }
  TDocBarSide Side() const { return m_side; }
  // The extent across of a bar on the side, for the frame's layout: height across, width on a side.
  static int32_t Thickness(TDocBarSide side);

  // ---- Inside the tool band: the documents the bar has no room for go to the overflow bar, a
  // second bar in the extension window of the band's "Document Bar" bar; a "More..." button below
  // its rows lists every document when even it has no room for the rest.
  // Null until the bar first overflows.
  TDocBar* OverflowBar() const { return m_overflowBar; }
  bool IsOverflowBar() const { return m_owner != nullptr; }
  // The "More..." button's place; empty while it is not shown.
  platform::TRect MoreButtonRect() const { return m_arrangement.more; }

  // ---- Where a button dragged to `point` (in this bar's pixels) would go. Inside the tool band
  // the embedded bar and its shown overflow bar are one row of places: a button goes from either
  // to the other, and the drag zone covers both. `bar` is the bar the place is on; null outside.
  struct TDrop {
    TDocBarDropPosition position;
    TDocBar* bar = nullptr;
  };
  TDrop DropPositionAt(platform::TPoint point);
  // The insertion marker of a drag; empty while none is shown on this bar.
  platform::TRect DragMarker() const { return m_marker; }

  // ---- What tests and the frame read back.
  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
  const TDocBarButton& Button(int index) const { return m_buttons.at(static_cast<size_t>(index)); }
  // The button's place in the bar's pixels; empty while it is hidden.
  platform::TRect ButtonRect(int index) const;
  const TDocBarArrangement& Arrangement() const { return m_arrangement; }
  TCommandBarButton& ScrollButton(int tag) const { return tag < 0 ? *m_scrollBack : *m_scrollForward; }
  TCommandBarButton& CloseButton() const { return *m_closeButton; }
  // The button showing the close button; -1 none.
  int CloseButtonOwner() const { return m_closeOwner; }
  // The document something dragged from outside is over; null none.
  const TDoc* DropHoverDocument() const { return m_dropHover; }

  // ---- The idle pass: the close button goes when the mouse has left its button; a refused drop
  // queues its box once.
  void HideCloseButton();
  bool TakeRefusedDrop();

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void CancelMode() override;

 private:
  TDocBarInput ArrangeInput() const;
  int ButtonAt(platform::TPoint point) const;
  // The inner edge that resizes the bar: rows across, width (or rows of upright buttons) on a side.
  bool InResizeEdge(platform::TPoint point) const;
  void ResizeTo(platform::TPoint point);
  void ShowCloseButton(int index);
  void CloseButtonClick();
  void Scroll(int tag);
  void ButtonClick(int index, Qt::KeyboardModifiers modifiers);
  void StartDrag();
  void TrackDrag(platform::TPoint point);
  void EndDrag(platform::TPoint point);
  void CancelDrag();
  // The bars a drag shows its marker on: the embedded bar and its overflow bar, or this bar alone.
  std::vector<TDocBar*> DragBars();
  TDocBar* ShownOverflowBar() const;
  void ShowMarker(const platform::TRect& marker);
  void SetRows(int32_t rows);
  void DropHoverOver(const TDoc* doc);
  void DropHoverTimer();
  void ArrangeOverflow();
  void PaintButton(platform::TCanvas& canvas, int index);
  void PaintMoreButton(platform::TCanvas& canvas);
  void DrawButtonFace(platform::TCanvas& canvas, const TDocBarButton& button, const platform::TRect& rect, bool active);
  const platform::TBitmap& IconOf(const TDocBarButton& button);
  std::u16string FittedCaption(platform::TCanvas& canvas, const std::u16string& text, int32_t width) const;

  std::vector<TDocBarButton> m_buttons;
  TDocBarArrangement m_arrangement;
  TDocBarSide m_side = TDocBarSide::Top;
  int32_t m_first = 0;
  int m_active = -1;
  bool m_rebuildRequested = true;
  bool m_activeIntoViewRequested = true;
  // The shell's small icon of each extension, kept while the bar lives.
  std::map<std::u16string, platform::TBitmap> m_iconCache;
  TCommandBarButton* m_scrollBack = nullptr;
  TCommandBarButton* m_scrollForward = nullptr;
  TCommandBarButton* m_closeButton = nullptr;
  int m_closeOwner = -1;
  // A press on a button and the drag it may start.
  int m_pressed = -1;
  platform::TPoint m_pressPoint{};
  bool m_dragging = false;
  platform::TRect m_marker{};
  bool m_resizing = false;
  // Something dragged from another program.
  const TDoc* m_dropHover = nullptr;
  bool m_refusedDrop = false;
  QMenu* m_menu = nullptr;
  // An overflow bar's embedded bar, which arranges it.
  TDocBar* m_owner = nullptr;
  QPointer<TDocBar> m_overflowBar;
  bool m_morePressed = false;
};
