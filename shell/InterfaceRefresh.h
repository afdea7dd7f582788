#pragma once
// The interface refresh: anything that changes what the menus and bars show asks for a refresh,
// and the idle pass runs one, bringing every piece of the frame up to date and arranging the
// bars and the Control Boards around the document area.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class TDoc;

// ---- The tool band's command bars.
constexpr int kCommandBarCount = 32;
constexpr int kTableBar = 19;
constexpr int kDocumentBarBar = 31;
// Bars 10 to 29 appear by the situation of the document.
constexpr uint32_t kContextBars = 0x3FFFFC00;
// The bar's name as the toolbar manager shows it ("Table" for 19).
const char* CommandBarName(int index);

// What decides which bars the band shows.
struct TCommandBarSituation {
  bool classicToolbars = false;
  bool customizing = false;
  bool customizeContextBars = false;  // the option to customise the context bars
  bool projectOpen = false;
  bool documentBarEmbedded = false;  // shown, and embedded in the tool band
  bool documentBarOnlyWithSeveral = false;  // "View" "Flags" 0x100
  int openDocuments = 0;
  uint32_t hiddenByUser = 0;  // bars hidden in the toolbar settings
  // The command target document's situation: the context bars it calls for (bits 10 to 29).
  uint32_t contextBars = 0;
};
// The context bars the document's caret and selection call for.
uint32_t ContextBarsOf(TDoc& doc);
// The set of bars shown (bit per bar).
uint32_t ShownCommandBars(const TCommandBarSituation& situation);
// The highest-numbered bar of 10 to 31 that the new set adds; -1 when none.
int NewestCommandBar(uint32_t oldSet, uint32_t newSet);

// ---- Arrangement of the frame's pieces around the document area.
enum class TBandPosition : uint8_t { Top = 0, Left = 1, Right = 2 };
enum class TDocBarPosition : uint8_t { Embedded = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

struct TFrameInput {
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t monitorWidth = 0;
  bool toolBandShown = false;
  bool toolBandAutoHidden = false;  // an auto-hidden band floats over the documents
  TBandPosition toolBandPosition = TBandPosition::Top;
  int32_t toolBandHeight = 0;  // at the top
  int32_t toolBandWidth = 0;   // on a side
  bool documentBarShown = false;
  TDocBarPosition documentBarPosition = TDocBarPosition::Top;
  int32_t documentBarHeight = 0;  // at the top or bottom
  int32_t documentBarWidth = 0;   // on a side
  bool documentBarMaximumWidth = false;  // "View" "Flags" 0x10000
  bool statusBarShown = false;
  int32_t statusBarHeight = 0;
  bool statusBarMaximumWidth = false;  // "View" "Flags" 0x20000
  // Control Boards: 0, 1 or 2 shown; layout 0 one on the left, 1 one on the right, 2 two.
  int boardsShown = 0;
  int boardLayout = 0;
  std::array<int32_t, 2> boardWidths{0, 0};
};

// Where each piece lies in the client area; an empty rectangle for a piece not shown.
struct TFrameLayout {
  platform::TRect toolBand, documentBar, statusBar, documents;
  std::array<platform::TRect, 2> boards{};
};
TFrameLayout ArrangeFrame(const TFrameInput& input);
// A Control Board's width: its least width plus the stored extra, at most half the monitor.
int32_t ControlBoardWidth(int32_t leastWidth, int32_t extraWidth, int32_t monitorWidth);

// ---- The refresh.
class TInterfaceRefresh {
 public:
  // A refresh step; what it throws is swallowed, the other steps still run.
  using TStep = std::function<void()>;

  // Marks the interface for a refresh at the next idle pass.
  void Invalidate() { m_invalid = true; }
  bool IsInvalid() const { return m_invalid; }
  // Runs the refresh now, unless one runs, the program ends, the exception handler runs, the
  // refresh is suspended or the active document is in the middle of a change.
  void Update();
  void UpdateIfInvalid();
  // Code that must not be interrupted suspends the refresh; it runs after the resume.
  void Suspend() { ++m_suspended; }
  void Resume() { --m_suspended; }
  bool InRefresh() const { return m_inRefresh; }
  int RefreshCount() const { return m_refreshCount; }

  // The steps run in order at every refresh (the shell adds the bars' and the status bar's).
  void AddStep(TStep step) { m_steps.push_back(std::move(step)); }
  // Failures the steps threw in the last refresh.
  int SwallowedFailures() const { return m_swallowed; }

  // What the last refresh decided for the tool band.
  uint32_t ShownBars() const { return m_shownBars; }
  int NewestBar() const { return m_newestBar; }
  void SetShownBars(uint32_t bars);

 private:
  std::vector<TStep> m_steps;
  bool m_invalid = false;
  bool m_inRefresh = false;
  int m_suspended = 0;
  int m_refreshCount = 0;
  int m_swallowed = 0;
  uint32_t m_shownBars = 0;
  int m_newestBar = -1;
};

// The program's refresh, reached by the code that asks for one; null before the main window.
TInterfaceRefresh* InterfaceRefresh();
void SetInterfaceRefresh(TInterfaceRefresh* refresh);
void InvalidateUserInterface();
void UpdateUserInterface();
void UpdateUserInterfaceIfInvalid();
