/*
 * Works out which command bars the tool band shows, divides the window's client area among the
 * frame's pieces, and runs the registered refresh steps. The bar and layout functions depend only
 * on their arguments and keep no state. The refresh object holds the steps, the invalid mark and
 * the last bar set; its Update checks several conditions first and makes the active document the
 * command target while the steps run. The free functions at the end reach the installed refresh
 * through a hook slot and do nothing when there is none.
 */
#include "shell/InterfaceRefresh.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "commands/Command.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "platform/HookSlot.h"
#include "platform/ui/Application.h"
#include "shell/DocDispatcher.h"
#include "shell/MainForm.h"

namespace {

// The position in this list is the bar's number and its bit in the sets, so the order must stay in
// step with the bar constants.
constexpr std::array<const char*, kCommandBarCount> kBarNames = {
    "File", "Edit", "Font", "Paragraph", "Insert", "View", "Tools", "Custom 1", "Custom 2", "Custom 3",
    "Hyperlink\rHistory", "Hyperlink", "Table of\rContents", "Index", "Document\rProject", "Header &\rFooter",
    "Bulleted List", "Numbered List", "View Side\rBy Side", "Table", "Picture", "Horizontal\rLine", "Footnote",
    "Endnote", "Footnote &\rEndnote", "Section\rBreak", "Spotlight", "Split", "Drop Cap", "Print\rPreview", "Help",
    "Document Bar"};

// The shift is unsigned so that bar 31 is well defined; bar must lie between 0 and 31.
constexpr uint32_t Bit(int bar) { return 1u << bar; }
constexpr int kClassicBar = 7;
constexpr int kProjectBar = 14;
constexpr int kAllBandBars = 31;  // 0 to 30

TOptionalHookSlot<TInterfaceRefresh>& RefreshSlot() {
  static TOptionalHookSlot<TInterfaceRefresh> slot{"TInterfaceRefresh"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(RefreshSlot);

// Takes a strip off one side of the remaining rectangle.
platform::TRect TakeTop(platform::TRect& rest, int32_t height) {
  const platform::TRect strip{rest.left, rest.top, rest.right, rest.top + height};
  rest.top += height;
  return strip;
}
platform::TRect TakeBottom(platform::TRect& rest, int32_t height) {
  const platform::TRect strip{rest.left, rest.bottom - height, rest.right, rest.bottom};
  rest.bottom -= height;
  return strip;
}
platform::TRect TakeLeft(platform::TRect& rest, int32_t width) {
  const platform::TRect strip{rest.left, rest.top, rest.left + width, rest.bottom};
  rest.left += width;
  return strip;
}
platform::TRect TakeRight(platform::TRect& rest, int32_t width) {
  const platform::TRect strip{rest.right - width, rest.top, rest.right, rest.bottom};
  rest.right -= width;
  return strip;
}

}  // namespace

const char* CommandBarName(int index) {
  return index >= 0 && index < kCommandBarCount ? kBarNames[static_cast<size_t>(index)] : "";
}

// The conditions are independent: an inline picture selected inside a table sets both bit 19 and
// bit 20.
uint32_t ContextBarsOf(TDoc& doc) {
  uint32_t bars = 0;
  if (EditedHeaderFooter(doc) != nullptr) bars |= Bit(15);
  if (IsSelectionInTable(doc)) bars |= Bit(kTableBar);
  if (CountSelectedPictures(doc, nullptr, nullptr, pkInline) > 0) bars |= Bit(20);
  if (CountSelectedPictures(doc, nullptr, nullptr, pkHorizontalRule) > 0) bars |= Bit(21);
  if (doc.View().IsSpotlightOn()) bars |= Bit(26);
  if (doc.View().PrintPreview()) bars |= Bit(29);
  return bars;
}

// Starts from a base set, strips the context bars, then adds back those the situation calls for.
// With modern bars and the caret in a table, 0x7FFFFFFF is stripped to 0x400003FF, and bit 19
// makes it 0x400803FF.
uint32_t ShownCommandBars(const TCommandBarSituation& s) {
  uint32_t bars = s.classicToolbars ? (Bit(kClassicBar) | kContextBars) : (Bit(kAllBandBars) - 1);
  if (!(s.customizing && s.customizeContextBars)) bars &= ~kContextBars;
  // Bar 14 lies within the context range, so it has to be added after the stripping above.
  if (s.projectOpen && !s.customizing) bars |= Bit(kProjectBar);
  // Bar 31 is in neither base set and comes in only here; while customizing, the number of open
  // documents does not matter.
  if (s.documentBarEmbedded && (!s.documentBarOnlyWithSeveral || s.openDocuments > 1 || s.customizing))
    bars |= Bit(kDocumentBarBar);
  if (!s.customizing) bars |= s.contextBars & kContextBars;
  // Applied last, so a bar the user has hidden stays hidden whatever asked for it.
  return bars & ~s.hiddenByUser;
}

// Bars that disappear are ignored, and so are additions below 10. If 19 and 20 are both new, the
// result is 20.
int NewestCommandBar(uint32_t oldSet, uint32_t newSet) {
  const uint32_t added = newSet & ~oldSet;
  for (int bar = kCommandBarCount - 1; bar >= 10; --bar)
    if (added & Bit(bar)) return bar;
  return -1;
}

// The cap wins even over the least width: 200 + 150 gives 350 on a 1920 pixel monitor, but 300 on
// one of 600.
int32_t ControlBoardWidth(int32_t leastWidth, int32_t extraWidth, int32_t monitorWidth) {
  return std::min(monitorWidth / 2, leastWidth + extraWidth);
}

// Each piece cuts its strip from what the earlier ones left, so the order of the steps decides
// which piece spans which. In a 1000x700 client with a top band of 100, a left document bar of 150
// and an ordinary status bar of 20, the bar runs from y 100 to 700, the status bar from x 150 to
// 1000 at y 680, and the documents get 150,100 to 1000,680.
TFrameLayout ArrangeFrame(const TFrameInput& in) {
  TFrameLayout layout;
  platform::TRect rest{0, 0, in.clientWidth, in.clientHeight};
  const bool bandAligned = in.toolBandShown && !in.toolBandAutoHidden;
  const bool bandTop = in.toolBandPosition == TBandPosition::Top;
  const TDocBarPosition barPos = in.documentBarPosition;
  const bool barShown = in.documentBarShown && barPos != TDocBarPosition::Embedded;
  const bool barAcross = barPos == TDocBarPosition::Top || barPos == TDocBarPosition::Bottom;
  // A bar across the window spans the whole width only with "maximum width"; otherwise it is
  // aligned after the side panels and spans the width left between them.
  const bool barFullWidth = barShown && barAcross && in.documentBarMaximumWidth;
  // A full-width document bar at the bottom forces the status bar to full width too; it is then
  // taken first and stays beneath the document bar.
  const bool statusFullWidth =
      in.statusBarShown &&
      (in.statusBarMaximumWidth || (in.documentBarMaximumWidth && barShown && barPos == TDocBarPosition::Bottom));

  // This branch leaves the remaining rectangle alone, so the other pieces are placed as if there
  // were no band.
  if (in.toolBandShown && in.toolBandAutoHidden) {
    // Floats over the documents at its edge.
    if (bandTop) {
      layout.toolBand = platform::BoundsRect(0, 0, in.clientWidth, in.toolBandHeight);
    } else {
      const int32_t left = in.toolBandPosition == TBandPosition::Left ? 0 : in.clientWidth - in.toolBandWidth;
      layout.toolBand = platform::BoundsRect(left, 0, in.toolBandWidth, in.clientHeight);
    }
  }
  if (bandAligned && bandTop) layout.toolBand = TakeTop(rest, in.toolBandHeight);
  if (statusFullWidth) layout.statusBar = TakeBottom(rest, in.statusBarHeight);
  if (barFullWidth) {
    layout.documentBar = barPos == TDocBarPosition::Top ? TakeTop(rest, in.documentBarHeight)
                                                        : TakeBottom(rest, in.documentBarHeight);
  }
  // The side panels from the edge inwards: the band, the document bar, the boards.
  if (bandAligned && !bandTop) {
    layout.toolBand = in.toolBandPosition == TBandPosition::Left ? TakeLeft(rest, in.toolBandWidth)
                                                                 : TakeRight(rest, in.toolBandWidth);
  }
  if (barShown && !barAcross) {
    layout.documentBar = barPos == TDocBarPosition::Left ? TakeLeft(rest, in.documentBarWidth)
                                                         : TakeRight(rest, in.documentBarWidth);
  }
  if (in.boardsShown > 0) {
    // The first board is the right one in layout 1 and the left one otherwise; a second board is
    // placed only in layout 2.
    if (in.boardLayout == 1) {
      layout.boards[0] = TakeRight(rest, in.boardWidths[0]);
    } else {
      layout.boards[0] = TakeLeft(rest, in.boardWidths[0]);
      if (in.boardLayout == 2 && in.boardsShown > 1) layout.boards[1] = TakeRight(rest, in.boardWidths[1]);
    }
  }
  // Taken before an aligned document bar, so that a bar at the bottom ends up above the status
  // bar.
  if (in.statusBarShown && !statusFullWidth) layout.statusBar = TakeBottom(rest, in.statusBarHeight);
  if (barShown && barAcross && !barFullWidth) {
    layout.documentBar = barPos == TDocBarPosition::Top ? TakeTop(rest, in.documentBarHeight)
                                                        : TakeBottom(rest, in.documentBarHeight);
  }
  layout.documents = rest;
  return layout;
}

// The early returns leave the invalid mark set, so a refresh refused now is still due at a later
// UpdateIfInvalid.
void TInterfaceRefresh::Update() {
  if (m_inRefresh || m_suspended > 0 || platform::ui::IsApplicationTerminating()) return;
  if (MainForm() != nullptr && MainForm()->IsHandlingException()) return;
  TDoc* active = ActiveDocument();
  if (active != nullptr && DocumentBeingChanged() == active) return;

  // Whatever happens below, the next refresh may run and the command target is restored.
  struct TRefreshScope {
    bool& inRefresh;
    TRefreshScope(bool& flag, TDoc* target) : inRefresh(flag) {
      inRefresh = true;
      PushCommandTargetDoc(target);
    }
    ~TRefreshScope() {
      inRefresh = false;
      // An exception leaving a destructor would end the program, so this one must be caught here.
      try {
        PopCommandTargetDoc();
      } catch (const std::logic_error&) {
        // The target stack was reset meanwhile; nothing is left to restore.
      }
    }
  } scope(m_inRefresh, active);
  // Cleared before the steps run, so a step that invalidates the interface again leaves the mark
  // for the next pass.
  m_invalid = false;
  m_swallowed = 0;
  ++m_refreshCount;
  // A step must not add steps: growing the vector would invalidate this loop. A step that calls
  // Update returns at once because of the running flag.
  for (const TStep& step : m_steps) {
    try {
      step();
    } catch (...) {
      // A piece that cannot refresh now keeps its old look; the others still refresh.
      ++m_swallowed;
    }
  }
}

void TInterfaceRefresh::UpdateIfInvalid() {
  if (m_invalid) Update();
}

// When bars only disappear, the newest bar keeps its former value.
void TInterfaceRefresh::SetShownBars(uint32_t bars) {
  if (bars == m_shownBars) return;
  const int newest = NewestCommandBar(m_shownBars, bars);
  if (newest >= 0) m_newestBar = newest;
  m_shownBars = bars;
}

TInterfaceRefresh* InterfaceRefresh() { return RefreshSlot().Get(); }
void SetInterfaceRefresh(TInterfaceRefresh* refresh) { RefreshSlot().Install(refresh); }

// A request made while no refresh is installed is lost, not remembered.
void InvalidateUserInterface() {
  if (TInterfaceRefresh* refresh = RefreshSlot().Get()) refresh->Invalidate();
}
void UpdateUserInterface() {
  if (TInterfaceRefresh* refresh = RefreshSlot().Get()) refresh->Update();
}
void UpdateUserInterfaceIfInvalid() {
  if (TInterfaceRefresh* refresh = RefreshSlot().Get()) refresh->UpdateIfInvalid();
}
