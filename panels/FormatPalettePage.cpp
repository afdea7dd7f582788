/*
 * Builds the palette page from an owner-drawn list, a check box and two move buttons, and keeps
 * them in step with the shared palette. The highlighted index lives outside the page: clicks, keys
 * and move buttons write it through SetFormatPaletteHighlighted, and RefreshList reads it back
 * into the list. Rows hold no text; the drawing handler reads the palette at paint time, so a
 * changed item needs only a repaint, and rows are made anew only when their number changes.
 * Whether the Format Brush is on is asked at each click and each paint, not remembered.
 */
#include "panels/FormatPalettePage.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/FormatPaletteItems.h"
#include "commands/HotKeys.h"
#include "commands/MouseModes.h"
#include "commands/ViewCommandHooks.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ToolbarImages.h"
#include "document/model/CaretAttributes.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/FormatPalette.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kItemHeight = 28;
constexpr int kButtonSize = 22;
constexpr int kMargin = 4;
constexpr int32_t kMoveUpImage = 1000000028;
constexpr int32_t kMoveDownImage = 1000000029;

bool BrushOn() { return MouseTool().mode == TMouseMode::FormatBrush; }
bool PopupsOn() { return (GeneralOptions().flags & kGeneralFormatPalettePopups) != 0; }

}  // namespace

std::string PaletteItemHint(const TFormatPalette& palette, int item) {
  const TStyle& style = palette.Item(item);
  std::string hint = style.GetDescription(false);
  // Only the ASCII letters a to z are raised ("bold" becomes "Bold"); any other first byte stays,
  // so a multibyte UTF-8 character is not damaged.
  if (!hint.empty() && hint[0] >= 'a' && hint[0] <= 'z') hint[0] = static_cast<char>(hint[0] - 'a' + 'A');
  if (style.HotKey != 0) hint += " (" + HotKeyToText(style.HotKey) + ")";
  return hint;
}

TFormatPalManager::TFormatPalManager(QWidget* container) : TBoardPage(container) {
  m_caption = new QLabel(QStringLiteral("Formats:"), this);
  QFont bold = m_caption->font();
  bold.setBold(true);
  m_caption->setFont(bold);
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->setObjectName(QStringLiteral("FormatPaletteList"));
  m_list->SetItemHeight(ScaleToScreen(kItemHeight));
  m_list->OnDrawItem = [](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                          platform::ui::TOwnerDrawState state) {
    const TFormatPalette& palette = FormatPalette();
    // The list can have more rows than the palette until RefreshList has run, so a paint in
    // between must not read past the last item.
    if (index < 0 || index >= palette.Count()) return;
    // With the brush on, the mark goes to items on the brush and the selected row is drawn as
    // unselected; otherwise the selection shows.
    const bool brush = BrushOn();
    DrawPaletteItem(canvas, palette, index, rect, 1, false, brush && palette.IsOnFormatBrush(index),
                    !brush && state.selected);
  };
  m_list->OnClick = [this](platform::ui::TListBox&) { ItemClicked(); };
  m_list->OnDblClick = [this](platform::ui::TListBox&) { ItemDoubleClicked(); };
  // The keys move the highlight the commands act on, as clicks do.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means no current row and leaves the highlight alone. Unlike a click, a move by key
    // never loads the item onto the brush.
    if (row < 0 || row == FormatPaletteHighlighted()) return;
    SetFormatPaletteHighlighted(row);
    UpdateMoveButtons();
  });
  m_list->OnMouseMove = [](platform::ui::TListBox& list, platform::TPoint point) {
    const int item = list.ItemAtPos(point);
    // An empty tip replaces the last one over blank space or with descriptions off.
    const bool describe = PopupsOn() && item >= 0 && item < FormatPalette().Count();
    list.setToolTip(describe ? QString::fromStdString(PaletteItemHint(FormatPalette(), item)) : QString());
  };
  m_descriptions = new QCheckBox(QStringLiteral("Popup descriptions"), this);
  m_descriptions->setChecked(PopupsOn());
  connect(m_descriptions, &QCheckBox::toggled, this, [this](bool on) {
    // The flag belongs to the program's options, not to the page, so Refresh sets the box from it
    // again.
    uint32_t& flags = GeneralOptions().flags;
    flags = on ? flags | kGeneralFormatPalettePopups : flags & ~kGeneralFormatPalettePopups;
    Arrange();
    m_list->update();
  });
  const auto makeButton = [this](int32_t image, const char16_t* hint, int step) {
    auto* button = new TCommandBarButton(this);
    // A negative image index falls back to image 0.
    button->ImageIndex = std::max(0, GetCommandImageIndex(image));
    button->ImageWidth = button->ImageHeight = ScaleToScreen(kButtonSize);
    button->resize(ScaleToScreen(kButtonSize), ScaleToScreen(kButtonSize));
    // The step is captured by value because the handler outlives this call of makeButton.
    button->OnClick = [this, step](TCommandBarButton&) { MoveHighlighted(step); };
    platform::ui::SetHintHandler(button, [hint](platform::ui::THintInfo& info) {
      info.text = hint;
      return platform::ui::THintAnswer::Show;
    });
    return button;
  };
  m_moveUp = makeButton(kMoveUpImage, u"Move highlighted format up", -1);
  m_moveDown = makeButton(kMoveDownImage, u"Move highlighted format down", 1);
  // Comes after both buttons are made, since RefreshList ends in UpdateMoveButtons, which uses
  // them.
  RefreshList();
  Arrange();
}

TFormatPalManager::~TFormatPalManager() = default;

void TFormatPalManager::RefreshList() {
  const int count = FormatPalette().Count();
  // Read before the list may be cleared, which would lose the scroll position.
  const int top = m_list->TopIndex();
  m_list->setUpdatesEnabled(false);
  {
    // Filling the list is not the user moving the highlight.
    const QSignalBlocker quiet(m_list);
    // Rows are only placeholders, so a palette of the same size in another order keeps them and is
    // just repainted.
    if (m_list->Count() != count) {
      m_list->Clear();
      for (int i = 0; i < count; ++i) m_list->AddItem({}, i);
    }
    if (count > 0) {
      m_list->SetItemIndex(FormatPaletteHighlighted());
      // A palette that shrank can't keep the old top row: top 7 with 5 items left becomes row 4.
      m_list->SetTopIndex(std::min(top, count - 1));
    }
  }
  m_list->setUpdatesEnabled(true);
  m_list->update();
  UpdateMoveButtons();
}

void TFormatPalManager::Refresh(TDoc*) {
  // The commands change the palette and its highlight whether the page shows or not.
  RefreshList();
  m_descriptions->setChecked(PopupsOn());
}

void TFormatPalManager::ApplyInterfaceStyle() {
  m_descriptions->setFont(font());
  m_list->setFont(font());
}

// Each button is off where its step would leave the palette: of 3 items, item 0 can only go down
// and item 2 only up. A negative highlight turns both off.
void TFormatPalManager::UpdateMoveButtons() {
  const int item = FormatPaletteHighlighted();
  m_moveUp->SetItemEnabled(item > 0);
  m_moveDown->SetItemEnabled(item >= 0 && item < FormatPalette().Count() - 1);
}

void TFormatPalManager::MoveHighlighted(int step) {
  const int moved = FormatPalette().MoveItem(FormatPaletteHighlighted(), step);
  // A negative result means nothing moved. Otherwise the highlight follows the item to its new
  // place, so repeated clicks carry the same item on.
  if (moved < 0) return;
  SetFormatPaletteHighlighted(moved);
  RefreshList();
}

void TFormatPalManager::ItemClicked() {
  const int item = m_list->ItemIndex();
  if (item < 0) return;
  SetFormatPaletteHighlighted(item);
  UpdateMoveButtons();
  if (BrushOn()) {
    LoadFormatPaletteItemToBrush(item);
    m_list->update();
  }
  ShellServices().InvalidateUserInterface();
}

void TFormatPalManager::ItemDoubleClicked() {
  // A double click with no current row goes back to the document.
  if (m_list->ItemIndex() < 0) {
    ViewCommandHooks().FocusActiveDocumentWindow();
    return;
  }
  // With the brush on, loading is the work of ItemClicked.
  if (BrushOn()) return;
  TDoc* doc = CommandTargetDoc();
  // With a selection the format is applied to it; without one, or without a document, it goes onto
  // the brush for later use.
  ExecuteCommand(doc && HasSelection(*doc) ? kCmdApplyPaletteFormat : kCmdLoadPaletteFormatToBrush);
}

void TFormatPalManager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

// Lays out from the bottom right. Unscaled, a page 200 wide and 300 high ends its list at 270 and
// starts the row at 273, with the down button at x 174, the up button at 151 and 143 left for the
// check box. The max calls keep sizes from going negative on a tiny page.
void TFormatPalManager::Arrange() {
  const int margin = ScaleToScreen(kMargin);
  const int button = ScaleToScreen(kButtonSize);
  const int header = PanelHeaderHeight();
  m_caption->setGeometry(margin, 0, std::max(0, width() - 2 * margin), header);
  const int listBottom = std::max(header, height() - button - 2 * margin);
  m_list->setGeometry(0, header, width(), listBottom - header);
  const int rowTop = listBottom + ScaleToScreen(3);
  const int boxHeight = std::max(m_descriptions->sizeHint().height(), button);
  // A check box taller than the buttons sets the row's height, and the buttons are centred in it.
  m_moveDown->move(width() - margin - button, rowTop + (boxHeight - button) / 2);
  m_moveUp->move(m_moveDown->x() - ScaleToScreen(1) - button, m_moveDown->y());
  m_descriptions->setGeometry(margin, rowTop, std::max(0, m_moveUp->x() - 2 * margin), boxHeight);
}
