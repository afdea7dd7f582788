#pragma once
// TScrollBarEx: the owner-drawn scroll bar that takes the interface colours instead of the
// desktop's. Parts along the bar: the start arrow, the track, the thumb, the end arrow, three extra
// buttons after it and a blank square at the very end. Arrows and the track repeat their step
// while held; the thumb drags; the extra buttons report a click. TTreeViewEx: the program's tree,
// written as markup into an inner hyperlink box.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QListWidget>

#include "controls/HyperBox.h"

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/ui/CustomControl.h"

class TScrollBarEx : public platform::ui::TCustomControl {
 public:
  enum TPart : uint8_t { StartArrow = 0, Track = 1, Thumb = 2, EndArrow = 3, Extra1 = 4, Extra2 = 5, Extra3 = 6, Blank = 7 };
  static constexpr uint8_t kNoPart = 255;
  static constexpr uint8_t kDefaultParts = 0x0F;
  static constexpr uint8_t kAllParts = 0x7F;
  // The auto-repeat timer: its id, interval, and the ticks before the repeat begins.
  static constexpr int kRepeatTimer = 1;
  static constexpr int kRepeatIntervalMs = 50;
  static constexpr int kRepeatDelayTicks = 10;

  explicit TScrollBarEx(QWidget* owner = nullptr, bool vertical = false);
  ~TScrollBarEx() override;

  bool IsVertical() const { return m_vertical; }
  // Bits over the parts; any of bits 0 to 3 enables all four.
  uint8_t enabledParts = kDefaultParts;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t SmallChange = 1;
  int32_t LargeChange = 0;
  int32_t PageSize = 0;
  int32_t Position() const { return m_position; }

  // Clamps the value to Min..Max - PageSize + 1; a new value is laid out, repainted and reported.
  void SetPosition(int32_t value);
  // Lays the parts out for the length along the bar (0: the control's own).
  void Recalculate(int32_t length = 0);
  uint8_t VisibleParts() const { return m_visible; }
  bool IsPartVisible(int part) const { return (m_visible >> part) & 1; }
  // The part's rectangle in client pixels; valid for visible parts.
  platform::TRect PartRect(int part) const;
  // The visible part with the highest number at the client point; kNoPart for none.
  uint8_t PartAt(platform::TPoint point) const;
  uint8_t HotPart() const { return m_hot; }
  uint8_t PressedPart() const { return m_pressed; }
  bool IsRepeating() const { return m_repeatTicks != 0; }
  // The bar's thickness: the desktop's scroll-bar width or height.
  int32_t Thickness() const;

  // Paints the visible parts moved by (dx, dy); nothing while the control has no width.
  void PaintTo(platform::TCanvas& canvas, int32_t dx, int32_t dy);
  // Remember the range; the update recalculates and repaints only when it changed since.
  void SaveRange();
  void UpdateIfRangeChanged();

  // One step for the part under the mouse.
  void Step();
  // Moves the bar for a wheel turn (delta in 120ths of a notch, negative towards Max) with the
  // modifier bits (1 Shift, 2 Alt, 4 Ctrl) and whether a mouse button is held; false when it
  // does not move.
  bool Wheel(int32_t delta, uint8_t modifiers, bool buttonHeld, int32_t wheelLines);

  // Each tested for being set before it is called.
  std::function<void(TScrollBarEx&)> OnChange;
  std::function<void(TScrollBarEx&)> OnTrack;
  std::function<void(TScrollBarEx&, uint8_t part)> OnButtonClick;
  std::function<void(TScrollBarEx&)> OnRelease;

  // The mouse as the bar handles it; client pixels.
  void MousePress(platform::TPoint point);
  void MouseMove(platform::TPoint point);
  void MouseRelease(platform::TPoint point);
  void CancelMode() override;
  void CaptureChanged(QWidget* newHolder) override;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int32_t Along(platform::TPoint point) const { return m_vertical ? point.y : point.x; }
  void StartRepeat();
  void StopRepeat();
  void RepeatTick();
  void SetHot(uint8_t part);

  bool m_vertical;
  int32_t m_position = 0;
  int32_t m_length = 0;  // along the bar, as last laid out
  uint8_t m_visible = 0;
  // Along the bar: [start, end) of each part.
  std::array<int32_t, 8> m_partStart{};
  std::array<int32_t, 8> m_partEnd{};
  uint8_t m_hot = kNoPart;
  uint8_t m_pressed = kNoPart;
  int32_t m_pressAlong = 0;
  int32_t m_pressOffset = 0;
  int32_t m_freeLength = 0;
  int32_t m_repeatTicks = 0;
  platform::TPoint m_mouse;
  bool m_mouseInside = false;
  struct TRange {
    int32_t min = 0, max = 0, pageSize = 0;
    bool operator==(const TRange&) const = default;
  } m_savedRange;
};

// A list box whose vertical scroll bar is the program's own: placed over the list's right inner
// edge as a sibling while the items do not fit, and the list's wheel target.
class TListBoxEx : public QListWidget {
 public:
  explicit TListBoxEx(QWidget* owner = nullptr);
  ~TListBoxEx() override;

  // More items than whole rows fit.
  bool NeedsScrollBar() const;
  int ItemHeight() const;
  int TopIndex() const;
  TScrollBarEx* ScrollBar() const { return m_bar; }
  // Shows, places and sets the bar for the rows, or hides it (also done after each paint).
  void UpdateScrollBar();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ScrollBarChange(TScrollBarEx& bar);

  TScrollBarEx* m_bar = nullptr;
};

// A list box that fills only the room below its last item with its background, so the items'
// own painting does not flicker. Background: kSystemWindowColor, kPageBackgroundColor (the
// page colour of the active palette) or a colour.
class TNonFlickListBox : public TListBoxEx {
 public:
  static constexpr uint32_t kSystemWindowColor = 0x80000000;
  static constexpr uint32_t kPageBackgroundColor = 0xFF000000;
  explicit TNonFlickListBox(QWidget* owner = nullptr);

  void SetBackgroundColor(uint32_t color);
  uint32_t BackgroundColor() const { return m_background; }
  // The colour the background paints with.
  uint32_t ResolvedBackground() const;

 private:
  uint32_t m_background = kSystemWindowColor;
};

// How far one wheel notch moves a bar: SmallChange times the lines, or one LargeChange with
// Shift, for whole screens (lines -1) or when the lines would reach it.
int32_t WheelStep(int32_t smallChange, int32_t largeChange, int32_t wheelLines, bool shift);

// Names the bar as the control's wheel target: wheel turns over the control move the bar.
void SetWheelTarget(QWidget* control, TScrollBarEx* bar);

// One node of a tree: its children (owned), text, collapsed flag and id (0 or positive; the
// complement of an id marks the node's expand box).
class TTreeNodeEx {
 public:
  TTreeNodeEx() = default;
  TTreeNodeEx(const TTreeNodeEx&) = delete;
  TTreeNodeEx& operator=(const TTreeNodeEx&) = delete;

  TTreeNodeEx* Parent() const { return m_parent; }
  const std::vector<std::unique_ptr<TTreeNodeEx>>& Children() const { return m_children; }
  TTreeNodeEx& AddChild(int32_t id, std::u16string text);
  void Clear() { m_children.clear(); }
  std::u16string Text;
  bool Collapsed = false;
  int32_t Id = 0;

  // The first descendant with the id, the children searched from the last to the first, each
  // before its own descendants; none.
  TTreeNodeEx* FindByData(int32_t id);
  // Clears the collapsed flag of every ancestor up to the root.
  void ExpandParents();
  bool IsAncestorOf(const TTreeNodeEx* node) const;

 private:
  TTreeNodeEx* m_parent = nullptr;
  std::vector<std::unique_ptr<TTreeNodeEx>> m_children;
};

class TTreeViewEx : public platform::ui::TCustomControl {
 public:
  explicit TTreeViewEx(QWidget* owner = nullptr);
  ~TTreeViewEx() override;

  // Its children are the top-level nodes; the root itself is not shown.
  TTreeNodeEx& Root() { return m_root; }
  int32_t SelectedId = -1;
  int32_t MaxHeight = 0;
  // The owner's scroll positions, kept across rebuilding the tree; none when not given.
  int32_t* HorizontalPosition = nullptr;
  int32_t* FirstRow = nullptr;

  // Rebuilds the box text from the nodes and sizes the box, the bars and the tree's height.
  void UpdateLayout();
  // Scrolls the least distance that puts the node's row on the page.
  void MakeNodeVisible(int32_t id);
  // The node's row among the visible rows (depth first, no children of collapsed nodes); -1.
  int32_t RowOfNode(int32_t id) const;
  int32_t RowCount() const;
  // Where the node's text lies on the page, in the tree's client pixels; empty when not shown.
  platform::TRect NodeRect(int32_t id) const;

  THyperBox& Box() { return *m_box; }
  TScrollBarEx& HorizontalBar() { return *m_horizontalBar; }
  TScrollBarEx& VerticalBar() { return *m_verticalBar; }

  std::function<void(TTreeViewEx& sender, platform::TPoint point)> OnSelect;
  std::function<void(TTreeViewEx& sender)> OnDblClick;
  std::function<void(TTreeViewEx& sender)> OnToggle;

  // Nodes can be dragged onto other nodes: canDrop tells whether the dragged node may drop on
  // the target (the cursor shows it while dragging), drop takes it there.
  using TNodeDropCheck = std::function<bool(int32_t dragged, int32_t target)>;
  using TNodeDrop = std::function<void(int32_t dragged, int32_t target)>;
  void EnableNodeDragging(TNodeDropCheck canDrop, TNodeDrop drop);

  // The box's click on a link: an expand box (negative id) or a node.
  void LinkClick(const THyperBoxHLink& link, platform::TPoint point, bool doubleClick);
  void ScrollBarChange(TScrollBarEx& sender);

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;

 private:
  void AppendNodeText(const TTreeNodeEx& node, int32_t depth, const TTreeNodeEx* selected, std::u16string& text) const;
  // The nodes of the drag under way: the pressed one and the one under the pointer; -1 for an
  // expand box or no node.
  int32_t DraggedNode() const;
  int32_t NodeUnderPointer() const;

  TTreeNodeEx m_root;
  THyperBox* m_box;
  TScrollBarEx* m_horizontalBar;
  TScrollBarEx* m_verticalBar;
  bool m_updating = false;
  TNodeDropCheck m_canDrop;
  TNodeDrop m_drop;
};
