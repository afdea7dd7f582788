/*
 * Lays a list of commands out as buttons and combo boxes, keeps them current and shows what does
 * not fit in a pop-up extension, which is a TCommandBar too. Populate creates the items;
 * UpdateButtons then refreshes them from CommandBarHooks, which also receives clicks and confirmed
 * texts. A timer drives TrackExtension, which opens and closes the extension by the pointer's
 * position, and the hover tracker. An extension hands its hover calls to OwnerBar, so both share
 * one tracker. While the bar is customized its items are dragged instead of used, and m_sizing
 * sees mouse events first.
 */
#include "controls/CommandBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPalette>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/InterfaceMetrics.h"
#include "base/MousePosition.h"
#include "base/ServiceBitmap.h"
#include "controls/CommandBarBand.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarDrop.h"
#include "controls/CommandBarHooks.h"
#include "controls/CommandBarMetrics.h"
#include "controls/CommandBarSizing.h"
#include "controls/ToolbarImages.h"
#include "controls/ExtCommandBarForm.h"
#include "controls/InterfaceColors.h"
#include "platform/Screen.h"
#include "platform/TickClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/WindowTimers.h"

namespace {

constexpr int32_t kUndoCommand = 3840;
constexpr int32_t kRedoCommand = 3860;
constexpr int32_t kZoomCommand = 206100;
constexpr int32_t kStyleCommand = 209050;
constexpr int32_t kOutlineCommand = 209150;
constexpr int32_t kFontCommand = 212100;
constexpr int32_t kSizeCommand = 212200;
constexpr int32_t kArrowImageCommand = 151130;
constexpr int32_t kFirstComboCommand = 200000;
constexpr int32_t kLastComboCommand = 300000;
// Colours are held as 0xBBGGRR: the low byte 0xFF is red 255, then 0x80 is green 128 and 0x90 is
// blue 144.
constexpr uint32_t kContextStripColor = 0x9080FF;  // RGB(255, 128, 144)
constexpr uint32_t kCustomizeFixedEdge = 0xFF0000;   // blue
constexpr uint32_t kCustomizeSizingEdge = 0x0000FF;  // red
constexpr uint32_t kFormatBrushFrame = 0x0000FF;     // red
constexpr int kDropMarkWidth = 2;
// The preview windows beside dropped lists, at 96 dpi.
constexpr int kPreviewWidth = 230;
constexpr int kSizePreviewWidth = 120;
constexpr int kPreviewHeight = 50;
// Room for the drop-down button of a combo box in list mode, beside its hint.
constexpr int kComboButtonAllowance = 20;
constexpr int kLabelScreenMargin = 30;
constexpr int kEmptyExtensionLabelRoom = 50;

// Commands whose main part opens the toolbar manager's general drop-down menu.
constexpr std::array<int32_t, 13> kMainPartMenuCommands = {4040,  8127,  9235,  12150, 15001, 15049, 15640,
                                                            15670, 15810, 15940, 15950, 16170, 16180};
// UpdateZoomCombo tells the lists apart by their length: these nine entries alone, 10 with one fit
// name or 13 with all four. Its expected counts must follow a change to either array.
constexpr std::array<int, 9> kZoomPercents = {500, 250, 200, 150, 100, 75, 50, 25, 10};
constexpr std::array<const char*, 4> kZoomFitNames = {"Page Width", "Text Width", "Whole Pages", "Two Pages"};

// Shared by all bars. It starts true so that the first update fills the style box, and
// UpdateStyleCombo leaves it set, so each bar's box can see the change before
// ClearStyleListChanged is called.
bool g_styleListChanged = true;

bool Contains(const auto& list, int32_t value) { return std::find(list.begin(), list.end(), value) != list.end(); }

std::string PercentText(int percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", percent);
  return text;
}

// Gives 0 for null and for a widget that is neither a button nor a combo box of a bar.
int32_t TagOf(const QWidget* item) {
  if (auto* button = dynamic_cast<const TCommandBarButton*>(item)) return button->Tag;
  if (auto* box = dynamic_cast<const TCommandBarComboBox*>(item)) return box->Tag;
  return 0;
}

}  // namespace

// Hover, hints and the opening of extensions hold back while this is true.
bool IsMenuActive() {
  // A menu bar holding the keyboard counts as an open menu too.
  return QApplication::activePopupWidget() != nullptr || platform::ui::TComboBox::AnyDroppedDown() ||
         CommandBarHooks().ToolbarDropDownShown() || qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
}

bool ContainsFocus(const QWidget& control) {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == &control || control.isAncestorOf(focus));
}

// A widget that is not an item of a bar gets INT_MAX, which compares after any real list position.
int32_t GetItemListIndex(const QWidget& item) {
  if (auto* button = dynamic_cast<const TCommandBarButton*>(&item)) return button->ListIndex;
  if (auto* box = dynamic_cast<const TCommandBarComboBox*>(&item)) return box->ListIndex;
  return INT_MAX;
}

void TCommandBar::MarkStyleListChanged() { g_styleListChanged = true; }
void TCommandBar::ClearStyleListChanged() { g_styleListChanged = false; }

// The hover tracker reaches the bar only through these callbacks; its placement callback calls
// ExtHintPosition, so hints follow the bar's current geometry.
TCommandBar::TCommandBar(QWidget* parent)
    : TCustomControl(parent),
      m_hover({.hintText = [](int32_t command) { return CommandBarHooks().ExtHint(command); },
               .placement = [this](THintSize size) { return ExtHintPosition(size); },
               .isMenuActive = [] { return IsMenuActive(); },
               .hidden = [] { CommandBarHooks().ExtHintHidden(); }}) {
  // A click on the bar must not take the keyboard focus away from the document.
  setFocusPolicy(Qt::NoFocus);
  // Move events are wanted without a button down as well, since m_sizing is offered each of them.
  setMouseTracking(true);
  m_sizing = std::make_unique<TCommandBarSizing>(*this);
  // Every bar answers drags; only the one being customized takes them.
  platform::ui::SetDragTarget(
      this, {[this](QWidget&, platform::ui::TDragObject& source, platform::TPoint point, platform::ui::TDragState state) {
               return DragOverBar(source, point, state);
             },
             [this](QWidget&, platform::ui::TDragObject& source, platform::TPoint point) { DragDropOnBar(source, point); }});
  m_hover.Timing = HintTimingOfMode(m_tooltipMode);
  platform::ui::SetTimer(this, kTrackTimer, kTrackIntervalMs, [this](int) {
    TrackExtension();
    m_hover.Step();
  });
}

TCommandBar::~TCommandBar() {
  // The timer and drag callbacks capture this, so both are taken off before the members go.
  platform::ui::KillTimer(this, kTrackTimer);
  platform::ui::SetDragTarget(this, {});
  // The label's click would call into this bar.
  if (TCommandBarCatHintWindow* label = TCommandBarCatHintWindow::Existing(); label != nullptr && label->Owner() == this)
    label->HideLabel();
  // The form is deleted here by hand; the guarded pointer is null if it has already gone, and
  // deleting null does nothing.
  delete m_extensionForm.data();
}

// 0 means the extension opens below the bar, 1 to its right and another value to its left. An
// extension answers for its owner, and a bar that is not on the main band is always 0.
int TCommandBar::BandPosition() const {
  const TCommandBar* owner = IsExtension && OwnerBar != nullptr ? OwnerBar : this;
  return owner->OnMainBand ? CommandBarHooks().BandPosition() : 0;
}

TCommandBar* TCommandBar::ExtensionBar() const { return m_extensionForm != nullptr ? &m_extensionForm->Bar() : nullptr; }

QWidget* TCommandBar::FindItem(int32_t command) const {
  // Searches from the end, so for a command with an arrow part the arrow is found, as it is pushed
  // after its button with the same Tag.
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
    if (TagOf(*it) == command) return *it;
  return nullptr;
}

bool TCommandBar::IsClassicToolbar() const { return Tag == kClassicBar && BarLayout().ClassicToolbars(); }

bool TCommandBar::UsesCategoryLabel() const { return !IsClassicToolbar(); }

// Changes the hint timing at once, but the items keep their tooltip texts; CreateButton and
// CreateComboBox read the mode at the next Populate.
void TCommandBar::SetTooltipMode(TTooltipMode mode) {
  m_tooltipMode = mode;
  m_hover.Timing = HintTimingOfMode(mode);
}

int TCommandBar::ComboBoxWidth(int32_t command) const {
  return BarLayout().ComboWidth(Tag, command);
}

void TCommandBar::EnsureExtensionForm() {
  if (m_extensionForm != nullptr) return;
  m_extensionForm = new TExtCommandBarForm(*this);
}

// An item may be in the middle of its own click when the bar is refilled, so it is deleted later.
// Hiding and unparenting take it off the bar at once.
void TCommandBar::ClearItems() {
  for (QWidget* item : m_items) {
    item->hide();
    item->deleteLater();
    item->setParent(nullptr);
  }
  m_items.clear();
}

// Places commands from index start, row by row, and hands what is left to the extension once the
// rows are used up. An entry that does not fit is not consumed: the loop meets it again at the
// start of the next row, where it is accepted whatever its width, so the walk always moves on.
void TCommandBar::Populate(const std::vector<int32_t>& commands, size_t start, int width, int rows, int32_t barId,
                           uint32_t flags) {
  // The hover tracker may still hold one of the items that are about to go.
  ClearHover();
  const TCommandBarMetrics& m = CommandBarMetrics();
  const bool sideBand = BandPosition() != 0;
  ClearItems();
  Tag = barId;
  TCommandBarHooks& hooks = CommandBarHooks();
  // List mode counts as customizing: its items are there to be dragged, not used.
  const bool customize = (Customizable && hooks.Customizing() && barId == hooks.CustomizedBar()) || (flags & kListMode);
  m_itemsDraggable = customize;
  m_sizing->Cancel();
  SetDropMark(std::nullopt);

  if (HasExtension) EnsureExtensionForm();
  if (TCommandBar* extension = ExtensionBar()) {
    extension->FrameEdges = sideBand ? 15 : 11;
    // The name label sits right below the extension, so the bottom edge is left out there.
    if (BarLayout().ToolbarNames() && UsesCategoryLabel()) extension->FrameEdges &= ~kEdgeBottom;
    extension->SetTooltipMode(m_tooltipMode);
    extension->Tag = barId;
    extension->Customizable = Customizable;
  }

  const int s = (flags & kEmbedded) ? 0 : FrameWidth;
  int x = s;
  int row = 0;
  size_t i = start;
  bool walkEnded = false;  // the end of the list or a 0 entry
  while (true) {
    if (i >= commands.size() || commands[i] == kListEnd) {
      walkEnded = true;
      break;
    }
    const int32_t entry = commands[i];
    // A forced new row is taken without looking at the rows limit.
    if (entry == kListNewRow) {
      x = s;
      ++row;
      ++i;
      continue;
    }
    int w = 0;
    if (entry == kSeparatorCommand) {
      w = m.ArrowWidth;
    } else if (IsComboBoxCommand(entry)) {
      w = ComboBoxWidth(entry);
    } else {
      w = m.ButtonSize + (IsDropDownCommand(entry) && !(flags & kListMode) ? m.ArrowWidth : 0);
    }
    // The width includes a gap on both sides of the item. The arrow part is counted with its
    // button, so the two never end up in different rows.
    w += 2 * m.ButtonGap;
    // Four cases pass: the first item of a row, one that ends before the right frame, any item on
    // a one-row bar with nowhere else to put it, and a row break on a customizable bar.
    // UpdateButtons later cuts the row break's width to the room left.
    const bool fits = x == s || x + w <= width - s || (!HasExtension && !IsExtension && rows == 1) ||
                      (Customizable && entry == kRowBreakCommand);
    bool wrap = !fits;
    if (fits) {
      // An extension hanging below its bar starts at 0, as the bar above already ends with a gap.
      // On a side band the top frame is added instead.
      int y = (flags & kEmbedded) ? m.ButtonGap : (sideBand ? FrameWidth : 0) + (IsExtension && !sideBand ? 0 : m.ButtonGap);
      y += row * (m.ButtonSize + m.ButtonGap);
      // A blank entry takes up its width but gets no widget.
      if (entry != kListBlank) {
        if (IsComboBoxCommand(entry)) {
          CreateComboBox(entry, i, x, y, customize, flags);
        } else {
          CreateButton(entry, i, x, y, customize, flags);
        }
      }
      // Neighbours share one gap. With a button of 24 and a gap of 2, w is 28 but x moves by 26,
      // so the buttons start at s + 2 and s + 28 with 2 pixels between them.
      x += w - m.ButtonGap;
      ++i;
      // A row break ends its row even when there is room left, after its own button has been
      // placed.
      wrap = entry == kRowBreakCommand;
      if (!wrap) continue;
    }
    if (row + 1 < rows) {
      x = s;
      ++row;
      continue;
    }
    if (HasExtension) {
      TCommandBar& extension = *ExtensionBar();
      const int extensionWidth = sideBand ? BarLayout().BandWidth(barId) : width;
      // The same list is passed on with the index reached, so ListIndex in the extension still
      // counts from the start of the whole list.
      extension.Populate(commands, i, extensionWidth, kRowsAsNeeded, barId, 0);
      // The extension was laid out at the full band width; now it shrinks to its rightmost item
      // plus a gap and the frame. It is never widened here.
      if (sideBand) {
        int right = 0;
        for (QWidget* item : extension.m_items) right = std::max(right, item->geometry().right() + 1);
        int narrowed = right + FrameWidth + m.ButtonGap;
        // The label under the extension names the bar in full.
        if (BarLayout().ToolbarNames())
          narrowed = std::max(narrowed, CategoryLabelTextWidth(hooks.CategoryLabel(barId)) + m.ButtonSize);
        if (narrowed < extension.width()) extension.resize(narrowed, extension.height());
      }
    }
    break;
  }
  // Everything fitted this time, but the extension may hold items from an earlier, narrower
  // layout. Filling it from the end of the list empties it and gives it a height of 0.
  if (walkEnded && barId != kDocumentBar) {
    if (TCommandBar* extension = ExtensionBar(); extension != nullptr && !extension->m_items.empty())
      extension->Populate(commands, i, extension->width(), kRowsAsNeeded, barId, 0);
  }
  // Without a consumed entry the count is 0, which leaves an extension 0 high; ShowExtension and
  // PaintBar test for that height.
  m_rowCount = i > start ? row + 1 : row;

  if (!(flags & kKeepSize)) {
    // An extension is as high as the rows it used, while a bar with a fixed row count keeps that
    // height even when it is nearly empty. One row of 24 with a gap of 2 makes 26, and a bar on a
    // horizontal band adds the closing gap for 28.
    const int r = IsExtension || rows == kRowsAsNeeded ? m_rowCount : rows;
    int h = r * (m.ButtonSize + m.ButtonGap);
    if (flags & kEmbedded) {
      h += m.ButtonGap;
    } else if (r > 0) {
      if (sideBand) {
        h += m.ButtonGap + 2 * FrameWidth;
      } else {
        if (!IsExtension) h += m.ButtonGap;
        if (IsExtension || hooks.BandsAutoHiding()) h += FrameWidth;
      }
    }
    resize(width, h);
  }
  for (QWidget* item : m_items) item->show();
  InvalidateAll();
}

// Makes one button or, for a drop-down command, a pair: the main part and a narrow arrow part
// right beside it. index is the command's place in the list, which dragging and dropping work
// with.
void TCommandBar::CreateButton(int32_t command, size_t index, int x, int y, bool customize, uint32_t flags) {
  const TCommandBarMetrics& m = CommandBarMetrics();
  TCommandBarHooks& hooks = CommandBarHooks();
  auto* button = new TCommandBarButton(this);
  const bool separator = command == kSeparatorCommand;
  const int left = x + m.ButtonGap;
  button->setGeometry(left, y, separator ? m.ArrowWidth : m.ButtonSize, m.ButtonSize);
  button->ItemLeft = left;
  button->Tag = command;
  button->ListIndex = static_cast<int32_t>(index);
  // A command without an image of its own falls back to image 0 instead of a negative index.
  button->ImageIndex = std::max(0, GetCommandImageIndex(command));
  if (separator) button->ImageWidth = m.ArrowImageWidth;
  button->HasArrowPart = IsDropDownCommand(command) && !(flags & kListMode);
  // Most buttons run their command when the main part is clicked; the listed ones get the menu on
  // the main part as well.
  if (Contains(kMainPartMenuCommands, command)) {
    button->DropDownMenu = hooks.DropDownMenu(command, false);
    button->DropDownWindow = hooks.HasDropDownWindow(command);
  }
  // A separator shows a hint only while customizing, when it is an item that can be dragged.
  if (!separator || customize)
    button->setToolTip(QString::fromStdString(hooks.Hint(command, m_tooltipMode == TTooltipMode::Brief)));
  // The command is read from the clicked button, so the handler captures nothing and does not
  // depend on the bar.
  button->OnClick = [](TCommandBarButton& clicked) { CommandBarHooks().Execute(clicked.Tag); };
  m_items.push_back(button);
  if (!button->HasArrowPart) return;

  auto* arrow = new TCommandBarButton(this);
  arrow->setGeometry(left + m.ButtonSize, y, m.ArrowWidth, m.ButtonSize);
  arrow->ItemLeft = left + m.ButtonSize;
  arrow->Tag = command;
  // Both parts carry the same command and list position, so dragging either one moves the whole
  // entry. Partner links them in both directions.
  arrow->ListIndex = static_cast<int32_t>(index);
  arrow->ImageIndex = std::max(0, GetCommandImageIndex(kArrowImageCommand));
  arrow->ImageWidth = m.ArrowImageWidth;
  arrow->IsArrowPart = true;
  arrow->DropDownMenu = hooks.DropDownMenu(command, true);
  arrow->DropDownWindow = hooks.HasDropDownWindow(command);
  arrow->Partner = button;
  button->Partner = arrow;
  m_items.push_back(arrow);
}

// Makes a combo box in one of two forms. While customizing or in list mode it is a dummy whose one
// item is its own hint and which can be dragged; otherwise it gets the handlers that report texts,
// Esc and previews.
void TCommandBar::CreateComboBox(int32_t command, size_t index, int x, int y, bool customize, uint32_t flags) {
  const TCommandBarMetrics& m = CommandBarMetrics();
  TCommandBarHooks& hooks = CommandBarHooks();
  // Typing is ruled out for the dummy forms and for the outline levels, which come from a fixed
  // list.
  const bool dropDownList = customize || (flags & kListMode) || command == kOutlineCommand;
  auto* box = new TCommandBarComboBox(this, dropDownList ? platform::ui::TComboBox::TStyle::DropDownList
                                                         : platform::ui::TComboBox::TStyle::DropDown);
  box->Clear();
  // The full hint, which becomes the text of a dummy box; the tooltip below may be the brief one.
  const std::string hint = hooks.Hint(command, false);
  box->setToolTip(QString::fromStdString(hooks.Hint(command, m_tooltipMode == TTooltipMode::Brief)));
  const TInterfaceColors& colors = InterfaceColors();
  const uint32_t background = colors.dark ? colors.window : colors.barBackground;
  const uint32_t text = colors.dark ? colors.text : 0x000000;
  // Unpacks 0xBBGGRR into the red, green, blue order of QColor.
  const auto qcolor = [](uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, qcolor(background));
  palette.setColor(QPalette::Button, qcolor(background));
  palette.setColor(QPalette::Text, qcolor(text));
  palette.setColor(QPalette::ButtonText, qcolor(text));
  box->setPalette(palette);
  int width = ComboBoxWidth(command);
  // In list mode the box is made as wide as its hint text plus room for the button, not as wide as
  // it is on the bar.
  if (flags & kListMode) width = QFontMetrics(box->font()).horizontalAdvance(QString::fromStdString(hint)) + kComboButtonAllowance + 10;
  const int height = box->NaturalHeight();
  // Centred on the height of a button: a box 22 high beside buttons of 24 is moved down by 1.
  box->setGeometry(x + m.ButtonGap, y + (m.ButtonSize - height) / 2, width, height);
  if (customize || (flags & kListMode)) {
    box->AddItem(hint, 0);
    box->SetItemIndexSilently(0);
    // A press drags the box instead of dropping its list down.
    box->installEventFilter(this);
  }
  box->Tag = command;
  box->ListIndex = static_cast<int32_t>(index);
  // The extension never takes the keyboard: typing goes on reaching the document.
  if (IsExtension) box->setFocusPolicy(Qt::NoFocus);
  if (Customizable) box->OnEnter = [this](platform::ui::TComboBox&) { CommandBarHooks().SelectBarForCustomizing(Tag); };
  if (!customize && !(flags & kListMode)) {
    box->OnConfirm = [](platform::ui::TComboBox& confirmed) {
      auto& bar = static_cast<TCommandBarComboBox&>(confirmed);
      const int index = bar.ItemIndex();
      // Tells a picked entry from typed text. Picking "75%" in the zoom box passes its object 75,
      // while a typed "80%" that is not the selected item passes the text with -1.
      const bool chosen = index >= 0 && bar.ItemText(index) == bar.Text();
      CommandBarHooks().ComboConfirmed(bar.Tag, bar.Text(), chosen ? bar.ItemObject(index) : -1);
    };
    box->OnKeyPress = [](platform::ui::TComboBox&, int key) {
      if (key != Qt::Key_Escape) return false;
      CommandBarHooks().ReturnFocusToDocument();
      return true;
    };
    if (command == kFontCommand || command == kStyleCommand || command == kSizeCommand) {
      // The box owns its preview window.
      const int previewWidth = ScaleToScreen(command == kSizeCommand ? kSizePreviewWidth : kPreviewWidth);
      new TComboBoxHint(*box, [](TAdvComboBox& dropped, int index) {
        auto& barBox = static_cast<TCommandBarComboBox&>(dropped);
        // With no list entry under the selection, the preview shows the text in the edit part.
        const std::string text = index >= 0 ? barBox.ItemText(index) : barBox.Text();
        return CommandBarHooks().ComboPreview(barBox.Tag, text);
      }, previewWidth, ScaleToScreen(kPreviewHeight));
    }
    if (command == kOutlineCommand) {
      // The objects are the levels as OutlineLevel reports them: "Level 1" is 0, "Level 9" is 8
      // and body text is 9. UpdateOutlineLevelCombo searches by them, not by position, as body
      // text comes first.
      box->AddItem("Body text", 9);
      for (int level = 1; level <= 9; ++level) box->AddItem("Level " + std::to_string(level), level - 1);
    }
  }
  box->OnMouseEnter = [this, box](platform::ui::TComboBox&) {
    // An open list or menu keeps the hover as it is, so no hint comes up over it.
    if (!IsMenuActive() && !box->IsDroppedDown()) RegisterHover(box);
  };
  box->OnMouseLeave = [this](platform::ui::TComboBox&) {
    if (!IsMenuActive()) ClearHover();
  };
  box->OnDropDown = [this](platform::ui::TComboBox&) {
    ClearHover();
    // The extension's window is brought to the front when one of its boxes drops down.
    if (IsExtension && window() != nullptr) window()->raise();
  };
  m_items.push_back(box);
}

// Brings each item in line with the program's state through the hooks, then does the same for the
// extension. While customizing, everything is enabled and unchecked, so any item can be picked up.
void TCommandBar::UpdateButtons() {
  TCommandBarHooks& hooks = CommandBarHooks();
  const bool customizing = hooks.Customizing();
  for (QWidget* item : m_items) {
    const int32_t command = TagOf(item);
    const bool enabled = hooks.IsEnabled(command) || customizing;
    if (auto* button = dynamic_cast<TCommandBarButton*>(item)) {
      uint8_t state = 0;
      if (button->IsArrowPart) {
        // An arrow part keeps the state it has; only main parts follow the command's check state.
        state = button->State();
      } else if (!customizing) {
        const uint8_t check = hooks.CheckState(command);
        // Check values other than 1 and 2 count as unchecked.
        state = check == 1 ? 1 : check == 2 ? 2 : 0;
      }
      // An arrow part without a menu would open nothing.
      const bool arrowUsable = button->DropDownMenu != nullptr || button->DropDownWindow || customizing;
      // An arrow follows its command's enabled state, except for command 1260, whose arrow stays
      // usable while the command itself is disabled.
      button->SetItemEnabled(button->IsArrowPart ? arrowUsable && (enabled || command == 1260) : enabled);
      button->SetState(state);
      button->UpdateDecoration();
      if (command == kUndoCommand || command == kRedoCommand) {
        // Built afresh from the plain hint each time, so the name of the action to undo or redo
        // replaces the last one instead of piling up behind it.
        std::string hint = hooks.Hint(command, m_tooltipMode == TTooltipMode::Brief);
        if (enabled && !customizing) {
          const std::string name = hooks.UndoName(command);
          if (!name.empty()) hint += " " + name;
        }
        button->setToolTip(QString::fromStdString(hint));
      }
      if (command == kRowBreakCommand) {
        button->setVisible(customizing);
        // The width is cut to the room left on the bar: at x = 185 on a bar 200 wide, 200 - 185 -
        // 3 leaves 12 of a button of 24. It does not go below 0.
        const int w = std::max(0, std::min(CommandBarMetrics().ButtonSize, width() - button->x() - 3));
        if (button->width() != w) button->resize(w, button->height());
      }
      continue;
    }
    auto* box = dynamic_cast<TCommandBarComboBox*>(item);
    if (box == nullptr || command < kFirstComboCommand || command > kLastComboCommand) continue;
    // A box with the keyboard focus is left alone, or the update would overwrite what the user is
    // typing.
    if (ContainsFocus(*box)) continue;
    // An open list is not touched either, except the style list when the styles have changed under
    // it.
    if (box->IsDroppedDown() && !(command == kStyleCommand && g_styleListChanged)) continue;
    UpdateCombo(*box, enabled, customizing);
  }
  update();
  if (TCommandBar* extension = ExtensionBar()) extension->UpdateButtons();
}

// Sets the enabled state and, outside customizing, passes the box to the method that fills its
// list and shows the current value.
void TCommandBar::UpdateCombo(TCommandBarComboBox& box, bool enabled, bool customizing) {
  if (!customizing && !CommandBarHooks().ComboBoxWorks(box.Tag)) {
    enabled = false;
    const QString reason = QStringLiteral("This box is not available yet.");
    // Updates run again and again, so the reason is added only if the tooltip does not already end
    // with it.
    if (!box.toolTip().endsWith(reason)) box.setToolTip(box.toolTip() + QStringLiteral("\n") + reason);
  }
  if (box.isEnabled() != enabled) box.setEnabled(enabled);
  // While customizing, the box holds only its own name, which must not be replaced by a value.
  if (customizing) return;
  switch (box.Tag) {
    case kZoomCommand: UpdateZoomCombo(box); break;
    case kStyleCommand: UpdateStyleCombo(box); break;
    case kOutlineCommand: UpdateOutlineLevelCombo(box); break;
    case kFontCommand: UpdateFontCombo(box); break;
    case kSizeCommand: UpdateFontSizeCombo(box); break;
    default: break;
  }
}

void TCommandBar::UpdateZoomCombo(TCommandBarComboBox& box) {
  TCommandBarHooks& hooks = CommandBarHooks();
  const TZoomBoxView view = hooks.ZoomView();
  if (view == TZoomBoxView::NoDocument) {
    // Without a document only the text goes; the list stays for the next one.
    box.SetTextSilently("");
    return;
  }
  // The number of entries shows which view the list was made for, so it is rebuilt only when the
  // view's list differs in length.
  const int expected = view == TZoomBoxView::PrintLayout ? 13 : view == TZoomBoxView::Draft ? 10 : 9;
  if (box.Count() != expected) {
    box.Clear();
    for (int percent : kZoomPercents) box.AddItem(PercentText(percent), percent);
    for (int kind = 1; kind <= 4; ++kind) {
      const bool wanted = view == TZoomBoxView::PrintLayout || (view == TZoomBoxView::Draft && kind == 2);
      // The fit kind goes into the upper bits: kind 1 becomes 65536, far above the largest
      // percentage of 500, so one number tells both sorts of entry apart. The draft view gets only
      // kind 2, "Text Width".
      if (wanted) box.AddItem(kZoomFitNames[static_cast<size_t>(kind - 1)], static_cast<int64_t>(kind) << 16);
    }
  }
  box.SetTextSilently(PercentText(hooks.Zoom()));
}

void TCommandBar::UpdateStyleCombo(TCommandBarComboBox& box) {
  TCommandBarHooks& hooks = CommandBarHooks();
  if (g_styleListChanged) {
    std::vector<TComboItem> items = hooks.StyleItems();
    std::sort(items.begin(), items.end());
    // The sorted list is compared entry by entry first. Clearing and refilling would disturb a
    // list that may be dropped down at this moment, so it happens only on a real difference.
    bool same = static_cast<int>(items.size()) == box.Count();
    for (int k = 0; same && k < box.Count(); ++k)
      same = box.ItemText(k) == items[static_cast<size_t>(k)].first && box.ItemObject(k) == items[static_cast<size_t>(k)].second;
    if (!same) {
      box.Clear();
      for (const TComboItem& item : items) box.AddItem(item.first, item.second);
    }
  }
  box.SetTextSilently(hooks.CurrentStyle());
}

void TCommandBar::UpdateOutlineLevelCombo(TCommandBarComboBox& box) {
  const int level = CommandBarHooks().OutlineLevel();
  // A negative level, or one without an entry, should leave no false choice; for a negative level
  // the selection is cleared with -1.
  box.SetItemIndexSilently(level < 0 ? -1 : box.IndexOfObject(level));
}

void TCommandBar::UpdateFontCombo(TCommandBarComboBox& box) {
  TCommandBarHooks& hooks = CommandBarHooks();
  // The names are loaded once per box; a new Populate makes a new box and so reads them again.
  if (box.Count() == 0) {
    for (const std::string& name : hooks.FontNames()) box.AddItem(name, 0);
  }
  box.SetTextSilently(hooks.CurrentFont());
}

void TCommandBar::UpdateFontSizeCombo(TCommandBarComboBox& box) {
  TCommandBarHooks& hooks = CommandBarHooks();
  const auto sizeText = [](int halfPoints) {
    // Sizes are in half points: 21 becomes 10.5, with the decimal mark of the locale, and 24
    // becomes 12 without decimals.
    const QString text = QLocale().toString(halfPoints / 2.0, 'g', 6);
    return text.toStdString();
  };
  if (box.Count() == 0) {
    for (int halfPoints : hooks.FontSizes()) box.AddItem(sizeText(halfPoints), halfPoints);
  }
  const int size = hooks.CurrentFontSize();
  // A negative size means there is no single value to show, and the box goes blank.
  box.SetTextSilently(size < 0 ? std::string() : sizeText(size));
}

// ---- Hover

void TCommandBar::RegisterHover(QWidget* item) {
  // The owner's tracker serves its extension too, so moving between the two does not leave two
  // hints competing.
  if (IsExtension && OwnerBar != nullptr) {
    OwnerBar->RegisterHover(item);
    return;
  }
  const int32_t command = TagOf(item);
  // A separator has nothing to explain except while customizing.
  if (command == kSeparatorCommand && !CommandBarHooks().Customizing()) return;
  m_hover.Register(item, command);
}

void TCommandBar::ClearHover() {
  if (IsExtension && OwnerBar != nullptr) {
    OwnerBar->ClearHover();
    return;
  }
  m_hover.Clear();
}

bool TCommandBar::IsShowingExtHint() const {
  if (IsExtension && OwnerBar != nullptr) return OwnerBar->IsShowingExtHint();
  return m_hover.IsShowingHint();
}

// Picks the hint's top left corner so that it does not cover the bar, its extension or the label.
// On a side band it goes beside the bar, otherwise below it, and it changes sides when the screen
// ends.
platform::TPoint TCommandBar::ExtHintPosition(THintSize size) const {
  const TCommandBarMetrics& m = CommandBarMetrics();
  const platform::TScreenRect screen = platform::ScreenRect();
  // The bottom the hint must not pass: the screen's, less the room of the task bar.
  const int32_t lowest = screen.top + platform::WorkArea().height - size.height;
  const platform::TPoint pointer = platform::CursorPosition();
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  const platform::TRect bar = platform::BoundsRect(origin.x(), origin.y(), width(), height());
  const TCommandBar* extension = ExtensionBar();
  const bool extensionHasItems = extension != nullptr && !extension->m_items.empty();
  const bool toolbarNames = BarLayout().ToolbarNames();
  const TCommandBarCatHintWindow* label = OwnLabel();
  const bool labelShown = label != nullptr;
  platform::TRect extensionRect;
  if (m_extensionForm != nullptr) {
    const QRect r = m_extensionForm->frameGeometry();
    extensionRect = platform::BoundsRect(r.x(), r.y(), r.width(), r.height());
  }
  const int position = BandPosition();
  if (HasExtension && position != 0) {
    const int32_t x = position == 1 ? bar.left + m.HintGap + bar.Width() : bar.left - m.HintGap - size.width;
    TCommandBarHooks& hooks = CommandBarHooks();
    // While another bar is being customized this bar's extension is closed, so the hint goes level
    // with the pointer instead of below the extension.
    const bool customizingOther = hooks.Customizing() && Tag != hooks.CustomizedBar();
    if ((toolbarNames || extensionHasItems) && !customizingOther) {
      // The label hangs below the extension, so when it shows, its bottom is the one to clear.
      const int32_t below = labelShown ? label->LabelRect().bottom : extensionRect.bottom;
      int32_t y = below + m.HintGap;
      if (y > lowest) y = extensionRect.top - size.height - m.HintGap;
      return {x, y};
    }
    return {x, std::min(pointer.y, lowest)};
  }
  int32_t x = 0;
  // Where nothing hangs below the bar, or the bar is a classic toolbar, the hint can start at the
  // pointer; otherwise it starts right of the bar.
  if (IsClassicToolbar() || (HasExtension && !toolbarNames && !extensionHasItems)) {
    x = pointer.x;
  } else {
    int32_t reach = bar.Width();
    // The label can be wider than its bar, and then the hint must clear the label.
    if (m_extensionShown && labelShown && UsesCategoryLabel()) reach = std::max(reach, label->LabelRect().Width());
    x = bar.left + m.HintGap + reach;
  }
  // With a bar at 100, 300 wide, and a gap of 4, x is 404. A hint 200 wide on a screen of 600
  // would end at 604, so it goes to 100 - 4 - 200 = -104, which the next line lifts to the
  // screen's left edge.
  if (x + size.width > screen.left + screen.width) x = bar.left - m.HintGap - size.width;
  x = std::max(x, screen.left);
  int32_t y = bar.top + m.HintGap + bar.Height();
  if (IsClassicToolbar() && m_extensionShown) y += extensionRect.Height();
  if (y > lowest) y = bar.top - m.HintGap - size.height;
  return {x, y};
}

// ---- Extension

TCommandBarCatHintWindow* TCommandBar::OwnLabel() const {
  // One label window serves all bars, so it counts as this bar's only while it names this bar as
  // its owner and is visible.
  TCommandBarCatHintWindow* label = TCommandBarCatHintWindow::Existing();
  return label != nullptr && label->Owner() == this && label->isVisible() ? label : nullptr;
}

// Needs the extension form to exist, as the label is placed from its frame; ShowExtension calls
// this after showing the form.
void TCommandBar::ShowCategoryLabel() {
  TCommandBarCatHintWindow& label = TCommandBarCatHintWindow::Instance();
  // The document bar's label goes with its own band, every other with the main band.
  label.SetOwnerBand(parentWidget());
  label.SetOwner(this, CommandBarHooks().CategoryLabel(Tag), [this] {
    // A click on the label is a click on the bar: while customizing it selects the bar.
    TCommandBarHooks& hooks = CommandBarHooks();
    if (Customizable && hooks.Customizing()) hooks.SelectBarForCustomizing(Tag);
  });
  const QRect extension = m_extensionForm->frameGeometry();
  const TCommandBar* extensionBar = ExtensionBar();
  const bool emptyExtension = extensionBar == nullptr || extensionBar->m_items.empty();
  label.PlaceBelow(platform::BoundsRect(extension.x(), extension.y(), extension.width(), extension.height()),
                   BandPosition() != 0 && emptyExtension);
  label.ShowLabel();
}

bool TCommandBar::IsPointerInside(int margin) const {
  const platform::TPoint p = GetMousePosInControl(*this);
  // A bar 100 wide and 28 high with a margin of 2 accepts x from 2 to 96 and y from 2 to 25. The
  // right side gives up one pixel more than the bottom.
  return p.x >= margin && p.y >= margin && p.x < margin + width() - 2 * margin - 1 && p.y < margin + height() - 2 * margin;
}

bool TCommandBar::PointerOverExtension() const {
  if (!m_extensionShown) return false;
  if (m_extensionForm != nullptr && IsCursorOverControl(*m_extensionForm)) return true;
  const TCommandBarCatHintWindow* label = OwnLabel();
  return label != nullptr && IsCursorOverControl(*label);
}

// Tells whether the open menu or list came from this bar or its extension. A box must be dropped
// down and hold the focus; a button must be the one whose drop-down is open.
bool TCommandBar::OwnsActivePopup() const {
  const QWidget* focus = QApplication::focusWidget();
  for (const TCommandBar* bar : {this, static_cast<const TCommandBar*>(ExtensionBar())}) {
    if (bar == nullptr) continue;
    for (QWidget* item : bar->m_items) {
      auto* box = dynamic_cast<TCommandBarComboBox*>(item);
      if (box != nullptr && box->IsDroppedDown() && (focus == box || box->isAncestorOf(focus))) return true;
      TCommandBarButton* open = TCommandBarButton::OpenDropDownButton();
      // The menu, or the gallery shown in its place.
      const bool menuShown = open != nullptr && open->DropDownMenu != nullptr &&
                             (open->DropDownMenu->isVisible() || CommandBarHooks().ToolbarDropDownShown());
      if (open == item && menuShown) return true;
    }
  }
  return false;
}

// Runs on each timer tick. The two request times work as small timers, with 0 meaning that nothing
// is pending: one starts when the pointer enters the bar, the other when it leaves an open
// extension.
void TCommandBar::TrackExtension() {
  if (!HasExtension) return;
  TCommandBarHooks& hooks = CommandBarHooks();
  // With the window hidden, disabled or in the background the extension closes at once, without
  // the delay.
  if (!isVisible() || hooks.MainWindowDisabled() || !platform::ui::IsApplicationActive()) {
    HideExtension();
    ClearHover();
    return;
  }
  if (hooks.Customizing()) {
    // The bar being customized keeps its extension open wherever the pointer is, so items can be
    // dropped on it. The others close theirs.
    if (Tag == hooks.CustomizedBar()) {
      if (!m_extensionShown) ShowExtension();
      if (m_extensionForm != nullptr) m_extensionForm->raise();
      if (TCommandBarCatHintWindow* label = OwnLabel()) label->raise();
    } else if (m_extensionShown) {
      HideExtension();
    }
    return;
  }
  const uint32_t now = platform::TickCount();
  const bool inside = IsPointerInside(0) || PointerOverExtension();
  const bool ownsPopup = IsMenuActive() && OwnsActivePopup();
  if (!inside && !ownsPopup) {
    if (!m_extensionShown) {
      // The pointer left before the extension opened, so the next entry has to start counting
      // again.
      m_openRequestTime = 0;
      return;
    }
    // A held mouse capture or the focus inside the extension means it is in use, so it stays
    // although the pointer is outside.
    if (platform::ui::IsCaptureHeld() || (m_extensionForm != nullptr && ContainsFocus(*m_extensionForm))) return;
    // A menu that belongs to something else closes the extension straight away.
    if (IsMenuActive()) {
      HideExtension();
      return;
    }
    // The first tick outside only notes the time; a later one closes once the delay is over.
    // Coming back in between clears the note below.
    if (m_closeRequestTime == 0) {
      m_closeRequestTime = now;
    } else if (platform::TickDiff(now, m_closeRequestTime) >= kCloseDelayMs) {
      HideExtension();
    }
    return;
  }
  m_closeRequestTime = 0;
  // Opening asks for a pointer a gap inside the edge, while staying open accepts the whole bar.
  if (m_extensionShown || !IsPointerInside(CommandBarMetrics().ButtonGap)) return;
  // The first tick inside only notes the time, so a pointer that is gone by the next tick opens
  // nothing.
  if (m_openRequestTime == 0) {
    m_openRequestTime = now;
    return;
  }
  // An open drop-down, the bar's own included, keeps the extension shut: the extension would
  // open over it.
  if (platform::TickDiff(now, m_openRequestTime) < 1 || IsMenuActive() || platform::ui::IsCaptureHeld() ||
      hooks.DocumentTracking())
    return;
  ShowExtension();
}

// Opens the extension at the bar's edge and then its label. The form is created and marked as
// shown first, since ExtensionBar and the painting depend on both.
void TCommandBar::ShowExtension() {
  if (!HasExtension) return;
  if (m_extensionShown) {
    // Asked again while it shows: a close the pointer's leaving had begun no longer stands.
    m_openRequestTime = m_closeRequestTime = 0;
    return;
  }
  // Bars on the same band show one extension at a time, so the neighbours' are closed first.
  if (QWidget* band = parentWidget()) {
    for (QObject* child : band->children()) {
      auto* other = dynamic_cast<TCommandBar*>(child);
      if (other != nullptr && other != this && other->m_extensionShown) other->HideExtension();
    }
  }
  TCommandBarButton::ForgetOpenDropDownButton();
  EnsureExtensionForm();
  m_extensionShown = true;
  TCommandBar& extension = *ExtensionBar();
  extension.FarEnd = FarEnd;
  const int position = BandPosition();
  // Below a horizontal bar the extension matches the bar's width; on a side band it keeps the
  // width Populate narrowed it to.
  int extensionWidth = position == 0 ? width() : extension.width();
  // An empty extension on a side band is only the room for its label.
  if (position != 0 && extension.height() == 0 && BarLayout().ToolbarNames())
    extensionWidth = CategoryLabelTextWidth(CommandBarHooks().CategoryLabel(Tag)) + kEmptyExtensionLabelRoom;
  extension.resize(extensionWidth, extension.height());
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  QPoint at(origin.x(), origin.y() + height());
  if (position != 0) {
    // On either side the extension overlaps the bar by one pixel.
    at.setX(position == 1 ? origin.x() + width() - 1 : origin.x() + 1 - extensionWidth);
    int lowest = origin.y();
    if (const QScreen* screen = this->screen()) {
      // Keeps the extension and its label above the screen's bottom. On a screen ending at 1080,
      // an extension 200 high with names shown starts no lower than 1080 - 200 - 30 - 30 = 820.
      lowest = screen->geometry().bottom() + 1 - extension.height() - kLabelScreenMargin -
               (BarLayout().ToolbarNames() ? kLabelScreenMargin : 0);
    }
    at.setY(std::min(origin.y(), lowest));
  }
  m_extensionForm->resize(extensionWidth, extension.height());
  m_extensionForm->ShowAt({at.x(), at.y()});
  extension.show();
  if (BarLayout().ToolbarNames() && UsesCategoryLabel()) {
    ShowCategoryLabel();
  } else if (TCommandBarCatHintWindow* label = OwnLabel()) {
    // A label left over from before names were turned off must not stay behind.
    label->HideLabel();
  }
  m_openRequestTime = m_closeRequestTime = 0;
  // PaintBar leaves out the bottom line while the extension is joined to the bar, so that strip is
  // painted again here and when the extension closes.
  Invalidate({0, height() - FrameWidth, width(), height()});
  if (OnExtensionChanged) OnExtensionChanged(*this);
}

void TCommandBar::HideExtension() {
  if (m_extensionShown) {
    if (TCommandBarCatHintWindow* label = TCommandBarCatHintWindow::Existing(); label != nullptr && label->Owner() == this)
      label->HideLabel();
    if (m_extensionForm != nullptr) m_extensionForm->hide();
    // Cleared before the callback, so a handler that asks the bar already sees it closed.
    m_extensionShown = false;
    Invalidate({0, height() - FrameWidth, width(), height()});
    if (OnExtensionChanged) OnExtensionChanged(*this);
  }
  // Hover and pending times are reset even when no extension was showing.
  ClearHover();
  m_openRequestTime = m_closeRequestTime = 0;
}

// ---- Painting

void TCommandBar::PaintFormatBrushFrames() {
  TServiceBitmap& bitmap = ServiceBitmap();
  TCommandBarHooks& hooks = CommandBarHooks();
  for (const QWidget* item : m_items) {
    const auto* box = dynamic_cast<const TCommandBarComboBox*>(item);
    if (box == nullptr || !box->isVisible() || !hooks.IsFormatBrushCommand(box->Tag)) continue;
    // Two frame widths of red, one frame width off the box.
    platform::TRect frame = platform::BoundsRect(box->x(), box->y(), box->width(), box->height());
    // With a FrameWidth of 1 and a box at x = 10, the two frames start at 7 and 8 and x = 9 stays
    // free.
    frame = {frame.left - 3 * FrameWidth, frame.top - 3 * FrameWidth, frame.right + 3 * FrameWidth, frame.bottom + 3 * FrameWidth};
    bitmap.DrawThickFrame(frame, kFormatBrushFrame);
    bitmap.DrawThickFrame({frame.left + FrameWidth, frame.top + FrameWidth, frame.right - FrameWidth, frame.bottom - FrameWidth},
                          kFormatBrushFrame);
  }
}

void TCommandBar::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& /*updateRegion*/) {
  // The bar goes through ServiceBitmap, not the canvas passed in; the band's highlight has to come
  // after it to stay on top.
  PaintBar();
  // A bar draws its share of the band's personalisation frame.
  if (auto* band = dynamic_cast<TCommandBarBand*>(parentWidget()); band != nullptr && band->PersonalizeHighlight)
    PaintPersonalizeHighlight(*band, *this, canvas);
}

// Paints from the outside in: each edge drawn takes its strip off rest, and the background fills
// what remains. The edges for customizing are drawn last, over the finished bar.
void TCommandBar::PaintBar() {
  TServiceBitmap& bitmap = ServiceBitmap();
  const TInterfaceColors& colors = InterfaceColors();
  const TCommandBarMetrics& m = CommandBarMetrics();
  TCommandBarHooks& hooks = CommandBarHooks();
  const int position = BandPosition();
  const bool customizing = hooks.Customizing();
  platform::TRect rest{0, 0, width(), height()};
  if (FrameEdges & kEdgeLeft) {
    bitmap.FillRect({rest.left, rest.top, rest.left + FrameWidth, rest.bottom}, colors.separator);
    rest.left += FrameWidth;
  }
  if (FrameEdges & kEdgeRight) {
    bitmap.FillRect({rest.right - FrameWidth, rest.top, rest.right, rest.bottom}, colors.separator);
    rest.right -= FrameWidth;
  }
  if (FrameEdges & kEdgeTop) {
    bitmap.FillRect({rest.left, rest.top, rest.right, rest.top + FrameWidth}, colors.separator);
    rest.top += FrameWidth;
  }
  if (FrameEdges & kEdgeBottom) {
    const TCommandBar* extension = ExtensionBar();
    // A horizontal bar with its extension or label hanging below it drops the bottom line, so the
    // two read as one surface.
    const bool joined = position == 0 && m_extensionShown && UsesCategoryLabel() &&
                        ((extension != nullptr && extension->height() > 0) || BarLayout().ToolbarNames());
    if (!joined) bitmap.FillRect({rest.left, rest.bottom - FrameWidth, rest.right, rest.bottom}, colors.separator);
    rest.bottom -= FrameWidth;
  }
  if (IsContextBar && !customizing) {
    platform::TRect strip = rest;
    // The coloured strip lies on the side away from the extension: the top for 0, the left for 1
    // and the right for 2.
    if (position == 0) strip.bottom = strip.top + m.ButtonGap;
    if (position == 1) strip.right = strip.left + m.ButtonGap;
    if (position == 2) strip.left = strip.right - m.ButtonGap;
    bitmap.FillRect(strip, kContextStripColor);
    if (position == 0) rest.top = strip.bottom;
    if (position == 1) rest.left = strip.right;
    if (position == 2) rest.right = strip.left;
  }
  bitmap.FillRect(rest, colors.barBackground);
  if (!customizing && hooks.FormatBrushMode()) PaintFormatBrushFrames();
  if (!customizing || Tag != hooks.CustomizedBar() || !Customizable) return;

  // The bar being customised: blue where an edge is fixed, red where it can be dragged.
  const int edge = m.CustomizeEdgeWidth;
  // An extension has no place on the band itself, so it asks its owner.
  const bool last = IsExtension && OwnerBar != nullptr ? OwnerBar->IsLastOnBand : IsLastOnBand;
  platform::TRect r{0, 0, width(), height()};
  if (position == 0 && !last) r.right -= FrameWidth;
  if (position != 0) {
    if (!IsExtension) {
      if (position == 1) r.right -= FrameWidth;
      else r.left += FrameWidth;
    }
    if (!last) r.bottom -= FrameWidth;
  }
  if (FrameEdges & kEdgeLeft) {
    bitmap.FillRect({r.left, r.top, r.left + edge, r.bottom}, LeftEdgeSizes() ? kCustomizeSizingEdge : kCustomizeFixedEdge);
    r.left += edge;
  }
  if (FrameEdges & kEdgeRight) {
    bitmap.FillRect({r.right - edge, r.top, r.right, r.bottom}, RightEdgeSizes() ? kCustomizeSizingEdge : kCustomizeFixedEdge);
    r.right -= edge;
  }
  if (FrameEdges & kEdgeTop) {
    bitmap.FillRect({r.left, r.top, r.right, r.top + edge}, kCustomizeFixedEdge);
    r.top += edge;
  }
  if (position != 0 || IsExtension || Tag == 30) {
    // Only a bar on a side band can be sized at its bottom; an extension's bottom edge is fixed.
    const bool sizing = position != 0 && !IsExtension;
    bitmap.FillRect({r.left, r.bottom - edge, r.right, r.bottom}, sizing ? kCustomizeSizingEdge : kCustomizeFixedEdge);
  }
  // The handle that widens each combo box.
  for (const QWidget* item : m_items)
    if (const auto* box = dynamic_cast<const TCommandBarComboBox*>(item); box != nullptr && box->isVisible())
      bitmap.FillRect(m_sizing->ComboHandle(*box), kCustomizeSizingEdge);
}

// The left edge sizes only for a FarEnd bar and the right edge only for the others, so a bar never
// has two sizing edges at its sides. A side band's extension has none.
bool TCommandBar::LeftEdgeSizes() const {
  if (!(FrameEdges & kEdgeLeft)) return false;
  return FarEnd && !(IsExtension && BandPosition() != 0);
}

bool TCommandBar::RightEdgeSizes() const {
  if (!(FrameEdges & kEdgeRight)) return false;
  const int position = BandPosition();
  return !(FarEnd || (Tag == kHelpBar && position == 0) || (IsExtension && position != 0));
}

// ---- Customizing

bool TCommandBar::IsBeingCustomized() const {
  TCommandBarHooks& hooks = CommandBarHooks();
  // Also true for the bar's extension, as Populate gives it the same Tag and Customizable flag.
  return Customizable && hooks.Customizing() && Tag == hooks.CustomizedBar();
}

void TCommandBar::SelectForCustomizing() {
  TCommandBarHooks& hooks = CommandBarHooks();
  if (Customizable && hooks.Customizing()) hooks.SelectBarForCustomizing(Tag);
}

void TCommandBar::StartItemDrag(QWidget& item) {
  auto object = std::make_unique<TCommandBarDragControlObject>(item, *this);
  // The end handler captures no bar; EndItemDrag gets it from the drag object and checks for null,
  // as the bar may be gone when the drag ends.
  object->OnEndDrag = [](platform::ui::TDragObject& source, QWidget* target, platform::TPoint) { EndItemDrag(source, target); };
  platform::ui::BeginDrag(std::move(object), false);
}

// Keeps m_dropMark equal to what is inverted on the screen. A mark drawn without going through
// here could not be erased again.
void TCommandBar::SetDropMark(std::optional<platform::TRect> mark) {
  if (mark == m_dropMark) return;
  // The mark is inverted over the bar and its items: drawing it again erases it.
  if (m_dropMark) platform::ui::InvertRect(this, *m_dropMark);
  m_dropMark = mark;
  if (m_dropMark) platform::ui::InvertRect(this, *m_dropMark);
}

// Answers whether a drop at this point would be taken and moves the mark to the place it would
// land. Objects other than command bar items are refused.
bool TCommandBar::DragOverBar(platform::ui::TDragObject& source, platform::TPoint point, platform::ui::TDragState state) {
  if (state == platform::ui::TDragState::Leave) {
    SetDropMark(std::nullopt);
    return false;
  }
  auto* drag = dynamic_cast<TCommandBarDragControlObject*>(&source);
  if (drag == nullptr) return false;
  drag->MarkItem();
  bool accept = false;
  const TDropPosition drop = IsBeingCustomized() ? FindDropPosition(*this, point.x, point.y) : TDropPosition{};
  if (drop.position != -1) {
    // A command from the list may go to any found position, while an item already on the band must
    // pass AcceptsMove for its old and new places.
    accept = drag->FromList || AcceptsMove(drag->ListIndex, drop.position, CommandBarHooks().CustomizedBandCommands().size());
  }
  if (!accept) {
    SetDropMark(std::nullopt);
    return false;
  }
  SetDropMark(platform::BoundsRect(drop.markX, drop.markY, kDropMarkWidth, CommandBarMetrics().ButtonSize));
  return true;
}

void TCommandBar::DragDropOnBar(platform::ui::TDragObject& source, platform::TPoint point) {
  // Erased before the hooks change the band, while the inverted pixels are still on the screen.
  SetDropMark(std::nullopt);
  auto* drag = dynamic_cast<TCommandBarDragControlObject*>(&source);
  if (drag == nullptr || !IsBeingCustomized()) return;
  // Worked out again from the drop point, so the drop does not rely on the last drag-over.
  const TDropPosition drop = FindDropPosition(*this, point.x, point.y);
  if (drop.position == -1) return;
  if (drag->FromList) {
    // A new entry is given by its command, a moved one by its list position, because the same
    // command or separator can stand in the list more than once.
    CommandBarHooks().DropFromList(drag->Command, drop.position);
  } else {
    CommandBarHooks().MoveOnBand(drag->ListIndex, drop.position);
  }
}

void TCommandBar::EndItemDrag(platform::ui::TDragObject& source, QWidget* target) {
  auto& drag = static_cast<TCommandBarDragControlObject&>(source);
  // Taken by a bar, cancelled, or a command of the list that went nowhere: nothing leaves.
  if (target != nullptr || drag.FromList || drag.Cancelled()) return;
  const TCommandBar* bar = drag.Bar();
  // An item is removed only when it was let go away from the bar's own windows, so a short slip
  // over the bar changes nothing.
  if (bar == nullptr || !bar->IsBeingCustomized() || IsOverOwnBars(*bar, drag.EndScreenPoint())) return;
  CommandBarHooks().RemoveFromBand(drag.ListIndex);
}

// Watches the dummy boxes made by CreateComboBox. Returning true for a left press or double click
// keeps the box from seeing it, so a drag starts instead of the list dropping down; other events
// pass.
bool TCommandBar::eventFilter(QObject* watched, QEvent* event) {
  auto* box = dynamic_cast<TCommandBarComboBox*>(watched);
  if (box == nullptr || box->parentWidget() != this) return TCustomControl::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
  if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
  SelectForCustomizing();
  if (m_itemsDraggable) StartItemDrag(*box);
  return true;
}

void TCommandBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return TCustomControl::mousePressEvent(event);
  const QPoint p = event->position().toPoint();
  // A press on a sizing edge or handle belongs to m_sizing and must not select the bar as well.
  if (m_sizing->MousePress({p.x(), p.y()})) return;
  SelectForCustomizing();
  TCustomControl::mousePressEvent(event);
}

void TCommandBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (m_sizing->MouseMove({p.x(), p.y()})) return;
  TCustomControl::mouseMoveEvent(event);
}

void TCommandBar::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // When m_sizing does not take the release, it goes to the base class like any other.
  if (event->button() == Qt::LeftButton && m_sizing->MouseRelease({p.x(), p.y()})) return;
  TCustomControl::mouseReleaseEvent(event);
}

void TCommandBar::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && m_sizing->MouseDoubleClick({p.x(), p.y()})) return;
  TCustomControl::mouseDoubleClickEvent(event);
}

// A cancelled mode ends a sizing in progress.
void TCommandBar::CancelMode() { m_sizing->Cancel(); }
