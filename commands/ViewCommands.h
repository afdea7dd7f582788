#pragma once
// The view commands of the range 6000 to 8999 that work so far: the three view modes (Draft,
// Print Layout, Draft wrapped to the window) and the five zoom presets. The rest of the range
// (rulers, bars, the Control Board, full screen, headers and footers, Spotlight, split view,
// colour modes) is disabled as not built yet.

#include <cstdint>

constexpr int32_t kCommandDraftView = 8100;
constexpr int32_t kCommandPrintLayoutView = 8101;
constexpr int32_t kCommandDraftWrappedView = 8102;
constexpr int32_t kCommandZoomPageWidth = 6170;
constexpr int32_t kCommandZoomTextWidth = 6171;
constexpr int32_t kCommandZoomWholePage = 6172;
constexpr int32_t kCommandZoomTwoPages = 6173;
constexpr int32_t kCommandZoom100 = 6174;

bool IsViewCommandEnabled(int32_t id);
void ExecuteViewCommand(int32_t id);
uint8_t GetViewCommandCheckState(int32_t id);

// Installs the executor of the range.
void InstallViewCommands();
