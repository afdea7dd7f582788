#pragma once
// The document map: the outline of the active document's headings, one row per heading down to
// the "DocMapLvls" setting, indented by level with expand boxes. A click moves the caret to a
// heading, hovering previews it, Ctrl and Shift select headings, a collapsed heading collapses
// in the document too, and dragging moves headings with their text (up and down) or changes
// their level (left and right), each as one undo step.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/model/CompoundFragment.h"
#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Popups.h"

class TDoc;
class TPar;
class TScrollBarEx;
class TDocMapHintWindow;

// The bit of a paragraph's flags word that marks a heading selected in the map; like the
// collapsed mark it lives in the paragraph, so it survives building the headings anew.
constexpr uint16_t kParMapSelected = 0x2000;

// One heading of the map.
struct TDocMapItem {
  std::u16string text;
  int32_t parIndex = 0;
  TPar* par = nullptr;
  int32_t level = 0;          // 0..8, 0 the top level
  platform::TRect row;        // the text rectangle of a visible item's row, content coordinates
  int32_t blockStart = 0;     // what moves with the heading in a drag
  int32_t blockLength = 0;
  int32_t newLevel = 0;       // what a sideways drag proposes
  bool IsCollapsed() const;
  bool IsSelected() const;
  void SetSelected(bool selected) const;
};

// The headings of one document in paragraph order, with the map's current item and scroll
// positions kept across switching documents.
class TDocMapItems {
 public:
  std::vector<std::unique_ptr<TDocMapItem>> items;
  int32_t current = -1;
  int32_t horizontalScroll = 0;
  int32_t topIndex = 0;

  int32_t Count() const { return static_cast<int32_t>(items.size()); }
  TDocMapItem& operator[](int32_t i) const { return *items[static_cast<size_t>(i)]; }
  // The last item at or before the paragraph whose level is shown; the first shown item also
  // for text before it; -1 for none.
  int32_t HeadingOfParagraph(int32_t par) const;
  int32_t SelectedCount() const;
  void ClearSelection() const;
};

// The headings of the document's main text (every paragraph whose outline level is not body
// text), carrying the scroll positions of the previous list over.
std::unique_ptr<TDocMapItems> BuildDocMapItems(TDoc& doc, const TDocMapItems* previous);
// The text of a heading without a text of its own.
extern const std::u16string kTextlessHeading;
extern const std::u16string kNoHeadingInDocument;

// Which keys a click was made with.
struct TMapClickKeys {
  bool ctrl = false;
  bool shift = false;
};

class TDocMap : public platform::ui::TCustomControl {
 public:
  // The timer that scrolls while a drag is outside the map.
  static constexpr int kAutoScrollTimer = 7;
  static constexpr int kAutoScrollIntervalMs = 200;
  static constexpr int32_t kNoDrop = static_cast<int32_t>(0x80000000u);

  explicit TDocMap(QWidget* owner = nullptr);
  ~TDocMap() override;

  // The active document (none: clicks, moves and hints do nothing) and its headings.
  TDoc* Doc = nullptr;
  // None: the map is empty until the headings are handed over again.
  void SetItems(TDocMapItems* items) { m_items = items != nullptr ? items : &m_ownItems; }
  TDocMapItems* Items() const { return m_items; }
  bool Filled = false;
  bool UpdatingFromCaret = false;
  bool RebuildPending() const { return m_rebuildPending; }
  // "Mouse Hover Pre&views" of the Control Board's menu.
  bool HoverPreviews = true;
  platform::TFontFaceRequest FontFace;

  // Recomputes the rows for the current item (it becomes selected when nothing is) and repaints.
  void Rebuild(int32_t current);
  void SetTopIndex(int32_t row);
  int32_t TopIndex() const;
  int32_t RowHeight() const { return m_rowHeight; }
  // Item indexes of the visible rows, in order.
  const std::vector<int32_t>& Rows() const { return m_rows; }
  TScrollBarEx& HorizontalBar() const { return *m_horizontalBar; }
  TScrollBarEx& VerticalBar() const { return *m_verticalBar; }
  // The left of a row's text at the level, in client pixels (the horizontal scroll applied).
  int32_t TextLeft(int32_t level) const;

  // What drags and the heading commands act on: the selected items, and after a selected
  // collapsed item its hidden sub-headings.
  std::vector<TDocMapItem*> GetSelectedHeadings() const;
  // The selected headings' paragraphs, with body each followed by its text up to the next
  // shown heading; normalised.
  TFragmentPtr GetSelectedHeadingsFragment(bool withBody) const;
  void DeleteHeadings(bool withBody);
  void HeadingsToBodyText();
  void SelectHeadingsInDocument(bool withBody);
  void ShiftLevels(int32_t delta);
  bool CanShiftLevels(int32_t delta) const;
  void ExpandAll();
  void CollapseAll();
  // The visible rows as text, each on its own line indented by tabs; the empty map's message.
  std::u16string MapText() const;

  // The mouse as the map handles it; client pixels.
  void MousePress(platform::TPoint point);
  void MouseMove(platform::TPoint point, bool leftButtonHeld);
  void MouseRelease(platform::TPoint point, TMapClickKeys keys = {});
  void MouseDoubleClick(platform::TPoint point);
  void RightButtonPress();
  void MouseLeave();
  void CancelMode() override;
  void ClickAt(platform::TPoint point, bool doubleClick, TMapClickKeys keys);

  bool IsDragging() const { return m_dragging; }
  int DragMode() const { return m_dragMode; }
  int32_t DropRow() const { return m_dropRow; }
  int CursorNumber() const { return m_cursor; }
  // The strip the pointer is held to during a sideways drag, screen pixels.
  std::optional<platform::TRect> CursorClip() const { return m_cursorClip; }
  // The row hint and the level hint while shown.
  const TDocMapHintWindow* RowHint() const { return m_rowHint; }
  std::u16string LevelHintText() const;
  platform::ui::TNonActivatingPopup* LevelHint() const { return m_levelHint; }
  // The drop line drawn over the map now (client pixels), if any.
  std::optional<platform::TRect> ShownDropLine() const { return m_shownDropLine; }

  void PaintTo(platform::TCanvas& canvas);

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void UpdateScrollBars(int32_t width, int32_t height);
  void ScrollBarChange(TScrollBarEx& bar);
  int32_t RowAt(platform::TPoint point) const;
  int32_t TextWidth(const std::u16string& text) const;
  platform::TRect RowTextRect(int32_t row, int32_t level) const;
  int32_t HorizontalScroll() const;
  bool OnScrollBars(platform::TPoint point) const;
  int32_t InnerRight() const;
  int32_t InnerBottom() const;
  void StartDrag(platform::TPoint point);
  void DragTo(platform::TPoint point);
  void Drop();
  void MoveBlocks();
  void ChangeLevels();
  void ToggleCollapsed(const TDocMapItem& item);
  void SetCollapsedMark(const TDocMapItem& item, bool collapsed);
  void PaintRow(platform::TCanvas& canvas, int32_t row, platform::TRegion& background);
  void UpdateDropLine();
  void HideDropLine();
  void ShowLevelHint(platform::TPoint screen, const std::u16string& text);
  void HideLevelHint();
  void UpdateRowHint(platform::TPoint point);
  void HideRowHint();
  void Hover(platform::TPoint point);
  void SetCursorNumber(int number);
  // Every paragraph that a heading's body runs up to (not including).
  bool EndsBody(int32_t par, bool anyBuiltInHeading) const;

  TDocMapItems m_ownItems;
  TDocMapItems* m_items = &m_ownItems;
  std::vector<int32_t> m_rows;
  int32_t m_rowHeight;
  TScrollBarEx* m_horizontalBar;
  TScrollBarEx* m_verticalBar;
  bool m_updatingBars = false;
  bool m_rebuildPending = false;
  bool m_ignoreNextRelease = false;
  bool m_paintingSuppressed = false;
  int32_t m_contentWidth = 0;
  int32_t m_availableHeight = 0;
  platform::TPoint m_downPoint;
  platform::TPoint m_dragPoint;  // where the pointer was last during a drag
  bool m_armed = false;
  bool m_dragging = false;
  int m_dragMode = 0;  // 0 a vertical move, 1 a level change
  int32_t m_dropRow = kNoDrop;
  int32_t m_levelDelta = kNoDrop;
  bool m_sameLevel = false;
  int m_cursor = 1;
  std::optional<platform::TRect> m_cursorClip;
  std::optional<platform::TRect> m_shownDropLine;
  TDocMapHintWindow* m_rowHint = nullptr;
  platform::ui::TNonActivatingPopup* m_levelHint = nullptr;
};

// The hint that lies exactly over a row whose text does not show whole, shown without
// activating it.
class TDocMapHintWindow : public platform::ui::TNonActivatingPopup {
 public:
  explicit TDocMapHintWindow(TDocMap& map);
  // Shows the text at the screen rectangle; the same width repaints at once.
  void ActivateHint(const platform::TRect& screenRect, const std::u16string& text);
  const std::u16string& Text() const;
  platform::TRect ScreenRect() const { return m_screenRect; }

 private:
  class TDocMapHintText* m_text;
  platform::TRect m_screenRect;
};
