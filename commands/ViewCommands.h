#pragma once
// The view commands of the range 6000 to 8999: formatting marks, rulers, scroll bars, the bars
// and their places, zoom, the Control Boards and their panels, the document map's levels, full
// screen, header and footer editing, view modes, white space between pages, Spotlight, split
// view and the colour modes. What they switch lives in the view options and the documents; the
// windows around are reached through ViewCommandHooks.

#include <cstdint>
#include <functional>

struct TControlSet;
class TDoc;

constexpr int32_t kCommandSpecialSymbols = 6000;
constexpr int32_t kCommandMarginBorders = 6020;
constexpr int32_t kCommandHorizontalRuler = 6060;
constexpr int32_t kCommandVerticalRuler = 6065;
constexpr int32_t kCommandHideToolbars = 6070;
constexpr int32_t kCommandAutohideToolbars = 6072;
constexpr int32_t kCommandBandTop = 6075;
constexpr int32_t kCommandBandRight = 6077;
constexpr int32_t kCommandToolBands = 6078;
constexpr int32_t kCommandClassicToolbars = 6079;
constexpr int32_t kCommandHorizontalScrollBar = 6080;
constexpr int32_t kCommandVerticalScrollBar = 6081;
constexpr int32_t kCommandDocumentBar = 6100;
constexpr int32_t kCommandStatusBar = 6140;
constexpr int32_t kCommandOpenZoomBox = 6160;
constexpr int32_t kCommandZoomPageWidth = 6170;
constexpr int32_t kCommandZoomTextWidth = 6171;
constexpr int32_t kCommandZoomWholePage = 6172;
constexpr int32_t kCommandZoomTwoPages = 6173;
constexpr int32_t kCommandZoom100 = 6174;
constexpr int32_t kCommandZoomOut = 6195;
constexpr int32_t kCommandZoomIn = 6196;
constexpr int32_t kCommandZoomDialog = 6200;
constexpr int32_t kCommandControlBoard = 6500;
constexpr int32_t kCommandBoardsLeftAndRight = 6507;
constexpr int32_t kCommandFirstBoardPanel = 6420;
constexpr int32_t kCommandSecondBoardPanel = 6450;
constexpr int32_t kCommandMapLevelsFirst = 6520;
// Shows or hides the Zorida Vuro's window; checked while it shows.
constexpr int32_t kCommandZoridaVuro = 6400;
constexpr int32_t kCommandFullScreen = 7000;
constexpr int32_t kCommandHeaderFooter = 7200;
constexpr int32_t kCommandSameAsPrevious = 7340;
constexpr int32_t kCommandCloseHeaderFooter = 7410;
constexpr int32_t kCommandShowMoreSelections = 8050;
constexpr int32_t kCommandDraftView = 8100;
constexpr int32_t kCommandPrintLayoutView = 8101;
constexpr int32_t kCommandDraftWrappedView = 8102;
constexpr int32_t kCommandWhiteSpace = 8110;
constexpr int32_t kCommandSpotlight = 8120;
constexpr int32_t kCommandSpotlightSettings = 8121;
constexpr int32_t kCommandCloseSpotlight = 8122;
constexpr int32_t kCommandSplit = 8125;
constexpr int32_t kCommandSplitSettings = 8127;
constexpr int32_t kCommandCloseSplit = 8128;
constexpr int32_t kCommandSplitHorizontally = 8129;
constexpr int32_t kCommandSplitVertically = 8130;
constexpr int32_t kCommandAutoColorMode = 8139;
constexpr int32_t kCommandLightColorMode = 8140;
constexpr int32_t kCommandCustomColorMode = 8142;

// Optional message 15, asked before a header or footer of its own gives way to the previous
// section's.
constexpr int kOptMsgSameAsPrevious = 15;

// The parts of the main window that "FS_GUI" lets show in full screen.
enum class TFullScreenPart : int32_t {
  Toolbars = 0x2, Rulers = 0x4, ScrollBars = 0x8, ControlBoard = 0x10, DocumentBar = 0x20, StatusBar = 0x40
};
// The part shows: always outside full screen, inside when the settings let it.
bool FullScreenShows(TFullScreenPart part);

// "Mouse Hover Pre&views" of the Control Board's menu: pointing at a listed item shows it.
bool HoverPreviewsOn();

bool IsViewCommandEnabled(int32_t id);
void ExecuteViewCommand(int32_t id);
uint8_t GetViewCommandCheckState(int32_t id);

// The rulers, scroll bars and status bar of the document's mode: the Print Preview set or the
// normal one (no document: the normal one).
TControlSet& ViewControlSet(const TDoc* doc);
// Gives the parts that read them the view options' split-view flags, the Spotlight settings, the
// full-screen state and the document's control set (after loading the options, a view command,
// or a change of the active document or mode).
void ApplyViewOptions(const TDoc* doc);
// At start, after loading the options: the pages and the formatting marks show what "View"
// "Flags" kept.
void ApplyStoredViewFlags();
// Flips a bit of "View" "Flags" that page painting reads, in the painting's copy and the setting.
void FlipPaintedViewFlag(uint32_t flag);

// The "Spotlight Settings" dialog on the "Spotlight" flags and the least band height: true on OK
// with both written back; the flags lose their not-chosen bit however it ends.
using TSpotlightSettingsDialog = std::function<bool(uint16_t& flags, int32_t& minHeight)>;
void SetSpotlightSettingsDialog(TSpotlightSettingsDialog dialog);

// Installs the executor of the range.
void InstallViewCommands();
