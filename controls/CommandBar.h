#pragma once
// TCommandBar: the program's own tool bar, filled from a list of command identifiers with
// buttons and combo boxes that run their commands and show their state. What does not fit opens
// in an extension window while the pointer rests on the bar; the bar's 50 ms timer tracks that.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>

#include "controls/AdvComboBox.h"
#include "controls/BarLayout.h"
#include "controls/CommandBarHints.h"
#include "controls/ExtCommandBarForm.h"
#include "platform/ui/DragObject.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CustomControl.h"

class TCommandBarButton;
class TCommandBarSizing;

// A combo box on a bar: its command is its tag, and it knows its place in the command list.
class TCommandBarComboBox final : public TAdvComboBox {
 public:
  TCommandBarComboBox(QWidget* parent, TStyle style) : TAdvComboBox(parent, style) {}
  int32_t Tag = 0;
  int32_t ListIndex = INT_MAX;
};

// Flags of TCommandBar::Populate.
enum TPopulateFlags : uint32_t {
  kKeepSize = 1,
  kListMode = 2,  // no arrow parts, combo boxes show their hint, items always draggable
  kEmbedded = 4,  // no frame offset at the left, rows start at the gap
};
// Frame edges drawn by a bar.
enum TFrameEdges : uint8_t { kEdgeLeft = 1, kEdgeRight = 2, kEdgeTop = 4, kEdgeBottom = 8 };

// A pop-up menu is open, a bar's combo box is dropped down or the toolbar manager's drop-down
// shows: hover and extension tracking hold still.
bool IsMenuActive();
// The focused window is the control or lies inside it.
bool ContainsFocus(const QWidget& control);
// The command-list position stored in a button or combo box; INT_MAX for none.
int32_t GetItemListIndex(const QWidget& item);

class TCommandBar : public platform::ui::TCustomControl {
 public:
  static constexpr int kTrackTimer = 1;
  static constexpr int kTrackIntervalMs = 50;
  static constexpr uint32_t kCloseDelayMs = 201;
  static constexpr int kRowsAsNeeded = INT_MAX;

  explicit TCommandBar(QWidget* parent = nullptr);
  ~TCommandBar() override;

  // The bar identifier (the band index on the tool bands).
  int32_t Tag = 0;
  bool HasExtension = false;
  bool IsExtension = false;
  bool IsContextBar = false;
  bool Customizable = false;
  bool FarEnd = false;
  bool IsLastOnBand = false;
  uint8_t FrameEdges = kEdgeLeft | kEdgeRight | kEdgeTop | kEdgeBottom;
  TCommandBar* OwnerBar = nullptr;
  // The bar stands on the main window's tool band (which may stand at a side).
  bool OnMainBand = false;
  // The band position of the bar: 0 top, 1 left, 2 right (the tool bands' position, or top).
  int BandPosition() const;
  // The Customize Toolbars dialog's bar of available commands: its items are dragged onto bars.
  bool IsCommandListBar = false;

  // Customizing: the bar is the selected one of the Customize Toolbars dialog, which takes drops
  // and whose borders resize it.
  bool IsBeingCustomized() const;
  // Pressed items start a drag (the bar being customized and the list of available commands).
  bool ItemsDraggable() const { return m_itemsDraggable; }
  // A click on the bar or an item while customizing selects the bar for the dialog.
  void SelectForCustomizing();
  // Starts dragging the item once the pointer moves the drag distance with the button held.
  void StartItemDrag(QWidget& item);
  // The insertion mark (bar pixels) while a drop here would be taken.
  std::optional<platform::TRect> DropMark() const { return m_dropMark; }
  // Which of the red borders of the bar being customized resize it.
  bool LeftEdgeSizes() const;
  bool RightEdgeSizes() const;
  TCommandBarSizing& Sizing() { return *m_sizing; }

  // Rebuilds the items from the list starting at the index.
  void Populate(const std::vector<int32_t>& commands, size_t start, int width, int rows, int32_t barId, uint32_t flags);
  void UpdateButtons();
  void ShowExtension();
  void HideExtension();
  // One step of extension tracking; runs on every tick of the bar's timer, before the step of the
  // extended hint.
  void TrackExtension();
  // Starts or ends the extended-hint timing of an item; an extension bar times on its owner bar.
  void RegisterHover(QWidget* item);
  void ClearHover();
  // The extended hint window belongs to the bar (for an extension bar, to its owner bar).
  bool IsShowingExtHint() const;
  // Where the extended hint of that size goes on the screen.
  platform::TPoint ExtHintPosition(THintSize size) const;
  bool UsesCategoryLabel() const;
  // The pointer lies inside the bar by at least the margin on every side.
  bool IsPointerInside(int margin) const;
  bool OwnsActivePopup() const;

  int RowCount() const { return m_rowCount; }
  bool ExtensionShown() const { return m_extensionShown; }
  TExtCommandBarForm* ExtensionForm() const { return m_extensionForm; }
  TCommandBar* ExtensionBar() const;
  TTooltipMode TooltipMode() const { return m_tooltipMode; }
  void SetTooltipMode(TTooltipMode mode);
  int IconBrightness() const { return BarLayout().IconBrightness(); }
  // The item whose extended hint is being timed, null when none.
  QWidget* HoverControl() const { return m_hover.IsHovering() ? m_hover.Item() : nullptr; }
  // The items in creation order.
  const std::vector<QWidget*>& Items() const { return m_items; }
  // The last item with the command, null when none.
  QWidget* FindItem(int32_t command) const;
  // The bar's combo-box width for the command.
  int ComboBoxWidth(int32_t command) const;

  // Tells the band (or the host) that the bar's extension opened or closed.
  std::function<void(TCommandBar&)> OnExtensionChanged;

  // Program-wide: the style list changed since the bars last refilled their style boxes.
  static void MarkStyleListChanged();
  static void ClearStyleListChanged();

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void CancelMode() override;

 private:
  bool DragOverBar(platform::ui::TDragObject& source, platform::TPoint point, platform::ui::TDragState state);
  void DragDropOnBar(platform::ui::TDragObject& source, platform::TPoint point);
  static void EndItemDrag(platform::ui::TDragObject& source, QWidget* target);
  void SetDropMark(std::optional<platform::TRect> mark);
  void PaintBar();
  // While the Format Brush is on: a red frame around each combo box whose command it carries.
  void PaintFormatBrushFrames();
  void ClearItems();
  void CreateButton(int32_t command, size_t index, int x, int y, bool customize, uint32_t flags);
  void CreateComboBox(int32_t command, size_t index, int x, int y, bool customize, uint32_t flags);
  void UpdateCombo(TCommandBarComboBox& box, bool enabled, bool customizing);
  void UpdateZoomCombo(TCommandBarComboBox& box);
  void UpdateStyleCombo(TCommandBarComboBox& box);
  void UpdateOutlineLevelCombo(TCommandBarComboBox& box);
  void UpdateFontCombo(TCommandBarComboBox& box);
  void UpdateFontSizeCombo(TCommandBarComboBox& box);
  void EnsureExtensionForm();
  bool PointerOverExtension() const;
  bool IsClassicToolbar() const;
  // The category label when it shows for this bar, else null.
  TCommandBarCatHintWindow* OwnLabel() const;
  void ShowCategoryLabel();

  std::vector<QWidget*> m_items;
  TExtHintHover m_hover;
  int m_rowCount = 0;
  uint32_t m_openRequestTime = 0;
  uint32_t m_closeRequestTime = 0;
  bool m_extensionShown = false;
  TTooltipMode m_tooltipMode = TTooltipMode::Advanced;
  // Owned by the bar, but a child of its window, which may free it first.
  QPointer<TExtCommandBarForm> m_extensionForm;
  bool m_itemsDraggable = false;
  std::optional<platform::TRect> m_dropMark;
  std::unique_ptr<TCommandBarSizing> m_sizing;
};
