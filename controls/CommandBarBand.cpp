/*
 * Lines the command bars up along the band and scrolls them when they do not fit. Fill sets the
 * button metrics first and then populates each bar from the layout. Arrange works from the extents
 * this gives, together with VisibleBars, FirstShown and KeepVisible, decides between plain and
 * scrolled placement, and hands each bar to PlaceBar. Scrolling, resizing and ActivateCommand
 * change one of those inputs and run Arrange again. m_available is the room left for bars; Arrange
 * sets it, and ClippedExtent and FitsFrom read it, so they mean nothing before the first
 * arrangement.
 */
#include "controls/CommandBarBand.h"

#include <QResizeEvent>

#include <algorithm>
#include <bit>

#include "base/InterfaceMetrics.h"
#include "base/ServiceBitmap.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarHints.h"
#include "controls/CommandBarHooks.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ToolbarImages.h"
#include "controls/ExtCommandBarForm.h"
#include "controls/InterfaceColors.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemMetrics.h"

namespace {

// Both ends are inclusive: Build marks bands 10 to 29, twenty bars, as context bars.
constexpr int kFirstContextBar = 10;
constexpr int kLastContextBar = 29;
constexpr uint32_t kHighlightColor = 0x0000FF;
// Commands whose activation opens their button's drop-down menu.
constexpr std::array<int32_t, 6> kMenuOnActivate = {4040, 8127, 9235, 15640, 15940, 15950};
constexpr int32_t kTableMenuOnActivate = 16170;

// The button's parent is the band and not a TCommandBar, so it gets no hover timing, hints or item
// dragging. A command without an image ends up with index 0, for which the button copies no image
// cell.
TCommandBarButton* MakeScrollButton(QWidget* band, int32_t command) {
  auto* button = new TCommandBarButton(band);
  button->Tag = command;
  button->Framed = false;
  button->ImageIndex = std::max(0, GetCommandImageIndex(command));
  const int size = CommandBarMetrics().ScrollButtonSize;
  button->resize(size, size);
  button->hide();
  return button;
}

}  // namespace

void PaintPersonalizeHighlight(const QWidget& marked, const QWidget& painted, platform::TCanvas& canvas) {
  // The difference of the two global origins gives the marked control's place in the painted one,
  // whatever widgets lie between them.
  const QPoint offset = marked.mapToGlobal(QPoint(0, 0)) - painted.mapToGlobal(QPoint(0, 0));
  platform::TRect rect = platform::BoundsRect(offset.x(), offset.y(), marked.width(), marked.height());
  for (int outline = 0; outline < 2 * FrameWidth; ++outline) {
    canvas.FrameRect(rect, kHighlightColor);
    rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  }
}

TCommandBarBand::TCommandBarBand(QWidget* parent)
    : TCustomControl(parent), m_back(MakeScrollButton(this, kBackCommand)), m_forward(MakeScrollButton(this, kForwardCommand)) {
  setFocusPolicy(Qt::NoFocus);
  // The band's extent follows the layout's buttons from the start.
  SetCommandBarMetrics(BarLayout().CompactSpacing(), BarLayout().ButtonSize());
  m_back->OnClick = [this](TCommandBarButton&) { ScrollBack(); };
  m_forward->OnClick = [this](TCommandBarButton&) { ScrollForward(); };
}

// Bars that exist are skipped, so a second call adds none and pointers to the bars stay valid.
void TCommandBarBand::Build() {
  for (int j = 0; j < kBarCount; ++j) {
    if (Bars[static_cast<size_t>(j)] != nullptr) continue;
    auto* bar = new TCommandBar(this);
    bar->Tag = j;
    bar->OnMainBand = true;
    bar->Customizable = true;
    bar->HasExtension = j != kHelpBar;
    bar->IsContextBar = j >= kFirstContextBar && j <= kLastContextBar;
    bar->hide();
    Bars[static_cast<size_t>(j)] = bar;
  }
  // A new child widget stacks above its older siblings, so the arrows made in the constructor must
  // be raised over the bars.
  m_back->raise();
  m_forward->raise();
}

bool TCommandBarBand::SideBand() const { return CommandBarHooks().BandPosition() != 0; }

int TCommandBarBand::Thickness() const {
  const TCommandBarMetrics& m = CommandBarMetrics();
  if (SideBand()) return BarLayout().SideBandWidth();
  // Each row takes a button and a gap, with one more gap to close. Two rows of 24-pixel buttons
  // with a gap of 3 give 2 x 27 + 3 = 57. The extra FrameWidth while auto-hiding is the room for
  // the separator strip that PaintWindow draws at the bottom.
  return BarLayout().CommandRows() * (m.ButtonSize + m.ButtonGap) + m.ButtonGap +
         (CommandBarHooks().BandsAutoHiding() ? FrameWidth : 0);
}

void TCommandBarBand::Fill() {
  const TBarLayout& layout = BarLayout();
  // The metrics come before everything else: the image strip is loaded for their icon size, and
  // buttons read that size when they are created.
  SetCommandBarMetrics(layout.CompactSpacing(), layout.ButtonSize());
  LoadToolbarImageStrip(CommandBarMetrics().IconSize);
  const int position = CommandBarHooks().BandPosition();
  const bool autoHiding = CommandBarHooks().BandsAutoHiding();
  for (int j = 0; j < kBarCount; ++j) {
    TCommandBar* bar = Bars[static_cast<size_t>(j)];
    if (bar == nullptr) continue;
    bar->SetTooltipMode(layout.TooltipMode());
    // The numbers are sums of TFrameEdges. On top, 3 is left and right, and 11 adds the bottom; at
    // the left, 14 is right, top and bottom; at the right, 13 is left, top and bottom.
    uint8_t edges = position == 0 ? (autoHiding ? 11 : 3) : position == 1 ? 14 : 13;
    if (position != 0 && j == kHelpBar && !IsShown(kDocumentBar)) edges &= ~kEdgeBottom;
    bar->FrameEdges = edges;
    const std::vector<int32_t> commands = layout.CommandList(j);
    if (position == 0) {
      bar->Populate(commands, 0, layout.BandWidth(j), layout.CommandRows(), j, 0);
    } else {
      bar->Populate(commands, 0, layout.SideBandWidth(), layout.SideBandRows(j), j, 0);
    }
  }
}

// On top the width comes from the layout and not from the widget, because placing a bar may clip
// it and the Help bar may be stretched; measuring the widget would carry that into the next
// arrangement. On a side the height is never changed here, so the widget can be asked.
int TCommandBarBand::Extent(int32_t band) const {
  const TCommandBar* bar = Bars[static_cast<size_t>(band)];
  if (bar == nullptr) return 0;
  return SideBand() ? bar->height() : BarLayout().BandWidth(band);
}

// A bar longer than the whole room counts as exactly filling it. Arrange shrinks m_available once
// the arrows show, so the result can differ before and after that step.
int TCommandBarBand::ClippedExtent(int32_t band) const { return std::min(Extent(band), m_available); }

int TCommandBarBand::AvailableLength() const { return SideBand() ? height() : width(); }

bool TCommandBarBand::FitsFrom(int32_t start, int32_t band) const {
  if (!IsShown(band)) return false;
  // Neighbouring bars share one frame line, so each adds its extent less FrameWidth. With
  // FrameWidth 1, bars of 100 and 80 take 1 + 99 + 79 = 179. A start beyond the band never meets
  // it and gives false.
  int sum = FrameWidth;
  for (int32_t j = std::max(0, start); j < kBarCount; ++j) {
    if (!IsShown(j)) continue;
    sum += ClippedExtent(j) - FrameWidth;
    if (sum > m_available) return false;
    if (j == band) return true;
  }
  return false;
}

// Works in two passes: the first measures the bars and settles FirstShown, the second places them
// from there. The hover is cleared first because the items are about to move under the pointer.
void TCommandBarBand::Arrange(bool closeExtensions) {
  ResetCommandBarsHover();
  const bool side = SideBand();
  // In full screen the window's frame lies off the screen: the bars keep clear of it.
  const int inset = !side && CommandBarHooks().FrameOffScreen() ? platform::ui::FrameSize() : 0;
  m_available = AvailableLength() - 2 * inset;
  int total = FrameWidth;
  int firstShownBand = -1;
  for (int32_t j = 0; j < kBarCount; ++j) {
    if (!IsShown(j)) continue;
    if (firstShownBand < 0) firstShownBand = j;
    total += Extent(j) - FrameWidth;
  }
  if (firstShownBand >= 0 && FirstShown < firstShownBand) FirstShown = firstShownBand;
  const int shownCount = std::popcount(VisibleBars);
  // The arrows need at least two shown bars. A single bar that is too long is clipped to the room
  // instead.
  m_overflow = shownCount > 1 && m_available < total;

  int origin = inset;
  if (m_overflow) {
    const int buttonLength = side ? m_back->height() : m_back->width();
    origin = (side ? FrameWidth : 0) + buttonLength + inset;
    // Both ends give up room for an arrow. On top without an inset, a band of 1000 with arrows of
    // 20 leaves 960, running from 20 to 980.
    m_available -= 2 * origin;
    // When the first band has been hidden meanwhile, the nearest shown band before it takes its
    // place.
    if (!IsShown(FirstShown)) {
      int32_t j = FirstShown;
      while (j > 0 && !IsShown(j)) --j;
      if (!IsShown(j)) j = firstShownBand;
      FirstShown = j;
    }
    // Searches forward from the current position first, so a bar that already fits causes no
    // scrolling and one further on causes the least. For a bar before FirstShown the forward loop
    // finds nothing, and the backward one stops at the bar itself.
    if (IsShown(KeepVisible)) {
      int32_t found = -1;
      for (int32_t s = FirstShown; s <= KeepVisible && found < 0; ++s)
        if (IsShown(s) && FitsFrom(s, KeepVisible)) found = s;
      for (int32_t s = FirstShown - 1; s >= 0 && found < 0; --s)
        if (IsShown(s) && FitsFrom(s, KeepVisible)) found = s;
      if (found >= 0) FirstShown = found;
    }
    int used = FrameWidth;
    for (int32_t j = FirstShown; j < kBarCount; ++j)
      if (IsShown(j)) used += ClippedExtent(j) - FrameWidth;
    // Takes in earlier bars while they fit completely, so that no room stays empty at the end.
    // With room for 500, 300 used, a previous bar of 150 and FrameWidth 1, the sum is 449 and that
    // bar becomes the first. This can also undo a step of ScrollForward.
    while (FirstShown > 0 && used < m_available) {
      int32_t previous = FirstShown - 1;
      while (previous >= 0 && !IsShown(previous)) --previous;
      if (previous < 0 || used + ClippedExtent(previous) - FrameWidth > m_available) break;
      used += ClippedExtent(previous) - FrameWidth;
      FirstShown = previous;
    }
    const TCommandBarMetrics& m = CommandBarMetrics();
    // Only the image turns with the band. The Tag stays the back or forward command, and
    // TCommandBarButton recognizes the arrows by it.
    m_back->ImageIndex = std::max(0, GetCommandImageIndex(side ? kUpCommand : kBackCommand));
    m_forward->ImageIndex = std::max(0, GetCommandImageIndex(side ? kDownCommand : kForwardCommand));
    m_back->ImageWidth = m_back->ImageHeight = m_forward->ImageWidth = m_forward->ImageHeight = m.IconSize;
    if (side) {
      m_back->move((width() - m_back->width()) / 2, FrameWidth);
      m_forward->move((width() - m_forward->width()) / 2, height() - m_forward->height() - FrameWidth);
    } else {
      m_back->move(inset, (height() - m_back->height()) / 2);
      m_forward->move(width() - m_forward->width() - inset, (height() - m_forward->height()) / 2);
    }
    m_back->SetItemEnabled(firstShownBand >= 0 && firstShownBand < FirstShown);
    // Here used already includes the bars pulled in above; more than the room means that some bar
    // at the end is left out.
    m_forward->SetItemEnabled(m_available < used);
    m_back->show();
    m_forward->show();
    m_back->raise();
    m_forward->raise();
  } else {
    FirstShown = 0;
    m_back->hide();
    m_forward->hide();
  }

  const bool drawing = isVisible();
  // Holds back painting so that the bars do not appear at half-finished positions.
  if (drawing) setUpdatesEnabled(false);
  int p = origin;
  const int end = origin + m_available;
  TCommandBar* lastShown = nullptr;
  for (int32_t j = 0; j < kBarCount; ++j) {
    TCommandBar* bar = Bars[static_cast<size_t>(j)];
    if (bar == nullptr) continue;
    bar->IsLastOnBand = false;
    bar->FarEnd = side ? CommandBarHooks().BandPosition() == 2 : (!m_overflow && j == kDocumentBar && IsShown(kHelpBar));
    if (j < FirstShown || !IsShown(j)) {
      PlaceBar(*bar, false, 0, closeExtensions);
      continue;
    }
    const int clipped = ClippedExtent(j);
    if (p + clipped > end) {
      PlaceBar(*bar, false, 0, closeExtensions);
      // Moving to the end also keeps out a shorter bar further on, which would otherwise show out
      // of order after a gap.
      p = end;
      continue;
    }
    PlaceBar(*bar, true, p, closeExtensions);
    lastShown = bar;
    p += clipped - FrameWidth;
    if (side || j != kHelpBar) continue;
    // The Help bar ends at the band's right edge when nothing overflows.
    const int spare = m_overflow ? 0 : std::max(0, m_available - total);
    bar->resize(clipped + spare, bar->height());
    // Buttons move from ItemLeft and not from their present place, so repeated arrangements do not
    // add up. With 1000 available and a total of 900, a button with ItemLeft 10 always lands at
    // 110.
    for (QWidget* item : bar->Items())
      if (auto* button = dynamic_cast<TCommandBarButton*>(item)) button->move(button->ItemLeft + spare, button->y());
    p += spare;
  }
  if (lastShown != nullptr) lastShown->IsLastOnBand = true;
  if (drawing) {
    setUpdatesEnabled(true);
    update();
  }
  // The request holds for one arrangement only; otherwise later scrolling would be pulled back to
  // that band.
  KeepVisible = -1;
}

void TCommandBarBand::PlaceBar(TCommandBar& bar, bool show, int position, bool closeExtension) {
  const bool wasOpen = bar.ExtensionShown();
  if (!show || closeExtension) bar.HideExtension();
  if (!show) {
    bar.hide();
    return;
  }
  if (SideBand()) {
    bar.move(0, position);
  } else {
    bar.move(position, 0);
    bar.resize(ClippedExtent(bar.Tag), bar.height());
  }
  bar.show();
  // The extension form is a child of the window and does not move along with the bar, so an open
  // one is closed and shown again at the new place.
  if (wasOpen && !closeExtension) {
    bar.HideExtension();
    bar.ShowExtension();
  }
}

void TCommandBarBand::RelayoutAfterScroll() {
  Arrange(false);
  update();
}

// Steps to the previous shown band; Arrange may go back further when there is room. Does nothing
// at the first one.
void TCommandBarBand::ScrollBack() {
  int32_t j = FirstShown - 1;
  while (j >= 0 && !IsShown(j)) --j;
  if (j < 0) return;
  FirstShown = j;
  RelayoutAfterScroll();
}

void TCommandBarBand::ScrollForward() {
  int32_t j = FirstShown + 1;
  while (j < kBarCount && !IsShown(j)) ++j;
  if (j >= kBarCount) return;
  FirstShown = j;
  RelayoutAfterScroll();
}

void TCommandBarBand::UpdateBars() {
  for (int32_t j = 0; j < kBarCount; ++j)
    if (IsShown(j) && Bars[static_cast<size_t>(j)] != nullptr) Bars[static_cast<size_t>(j)]->UpdateButtons();
  // Cleared after the loop, so that the flag is still set for each bar while it updates.
  TCommandBar::ClearStyleListChanged();
}

// Takes the first shown bar, in band order, that has the command, looking at the bar itself before
// its extension.
bool TCommandBarBand::ActivateCommand(int32_t command) {
  TCommandBarHooks& hooks = CommandBarHooks();
  if (!hooks.IsEnabled(command)) return false;
  if (!isVisible() && hooks.BandsAutoHiding() && OnShowHiddenBands) OnShowHiddenBands();
  for (int32_t j = 0; j < kBarCount; ++j) {
    TCommandBar* bar = Bars[static_cast<size_t>(j)];
    if (bar == nullptr || !IsShown(j)) continue;
    QWidget* item = bar->FindItem(command);
    const bool onExtension = item == nullptr;
    if (onExtension && bar->ExtensionBar() != nullptr) item = bar->ExtensionBar()->FindItem(command);
    if (item == nullptr) continue;
    // The bar is scrolled out of view or hidden. This arrangement closes extensions, so it has to
    // come before ShowExtension below.
    if (!bar->isVisible()) {
      KeepVisible = j;
      Arrange(true);
    }
    if (onExtension) {
      bar->ShowExtension();
      bar->ExtensionBar()->update();
    }
    if (auto* box = dynamic_cast<TCommandBarComboBox*>(item)) {
      // A disabled box still counts as found: the search ends and the caller gets true.
      if (!box->isEnabled()) return true;
      box->update();
      box->setFocus();
      platform::ui::PostCall(box, [box] { box->DropDown(); });
    } else if (auto* button = dynamic_cast<TCommandBarButton*>(item)) {
      const bool opensMenu = std::find(kMenuOnActivate.begin(), kMenuOnActivate.end(), command) != kMenuOnActivate.end() ||
                             command == kTableMenuOnActivate;
      // A listed command whose button has no menu falls back to its click handler.
      if (opensMenu && button->DropDownMenu != nullptr) {
        button->OpenDropDownMenu();
      } else if (button->OnClick) {
        button->OnClick(*button);
      }
    }
    return true;
  }
  return false;
}

bool TCommandBarBand::IsIdle() const {
  if (IsMenuActive()) return false;
  for (const TCommandBar* bar : Bars)
    if (bar != nullptr && (bar->ExtensionShown() || ContainsFocus(*bar))) return false;
  return true;
}

void TCommandBarBand::CloseCommandBarPopups() {
  for (TCommandBar* bar : Bars)
    if (bar != nullptr && bar->ExtensionShown()) bar->HideExtension();
  // This only drops the remembered button; it closes no menu.
  TCommandBarButton::ForgetOpenDropDownButton();
}

void TCommandBarBand::RefreshCategoryLabel() {
  if (!BarLayout().ToolbarNames()) return;
  TCommandBarCatHintWindow* label = TCommandBarCatHintWindow::Existing();
  // The owner check also protects the search below: a null owner would match an empty entry of
  // Bars, which is then dereferenced.
  if (label == nullptr || label->Owner() == nullptr) return;
  const auto owner = std::find(Bars.begin(), Bars.end(), label->Owner());
  if (owner == Bars.end() || CommandBarHooks().CategoryLabel((*owner)->Tag) == label->Text()) return;
  for (TCommandBar* bar : Bars) {
    if (bar == nullptr || !bar->ExtensionShown()) continue;
    bar->HideExtension();
    bar->ShowExtension();
  }
  label->update();
}

void TCommandBarBand::ResetCommandBarsHover() {
  for (TCommandBar* bar : Bars)
    if (bar != nullptr) bar->ClearHover();
}

void TCommandBarBand::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  // A hidden band keeps its old arrangement and m_available until Arrange runs again.
  if (isVisible()) Arrange(false);
}

void TCommandBarBand::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& /*updateRegion*/) {
  TServiceBitmap& bitmap = ServiceBitmap();
  const TInterfaceColors& colors = InterfaceColors();
  const int position = CommandBarHooks().BandPosition();
  platform::TRect rest{0, 0, width(), height()};
  // Stays empty for a top band that is not auto-hiding, which then gets no separator. On a side
  // the strip lies on the edge facing the window's contents.
  platform::TRect strip{};
  if (position == 1) strip = {rest.right - FrameWidth, rest.top, rest.right, rest.bottom};
  if (position == 2) strip = {rest.left, rest.top, rest.left + FrameWidth, rest.bottom};
  if (position == 0 && CommandBarHooks().BandsAutoHiding()) strip = {rest.left, rest.bottom - FrameWidth, rest.right, rest.bottom};
  bitmap.FillRect(rest, colors.barBackground);
  if (!strip.IsEmpty()) bitmap.FillRect(strip, colors.separator);
  if (PersonalizeHighlight) PaintPersonalizeHighlight(*this, *this, canvas);
}
