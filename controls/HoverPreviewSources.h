#pragma once
// Sources of full previews: a control whose items show cut previews (list formats in cells)
// registers a hit test and a paint call here; the main window's idle pass asks the source of the
// control under the mouse whether the item there has a full preview, shows the "Full preview"
// button at it and opens the large preview on a click. A control removes its source before it
// goes.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

class QWidget;

// What a source's hit test fills and its paint call reads back: [1] to [4] the item's preview
// rectangle (left, top, right, bottom), [5] a vertical offset; [0] and [6] are the source's own.
using TItemDescription = std::array<int32_t, 7>;

struct THoverHit {
  platform::TPoint buttonPosition;   // screen pixels
  platform::TPoint previewPosition;  // screen pixels
  TItemDescription item{};
};

struct THoverPreviewSource {
  QWidget* control = nullptr;
  // (mouse position on the screen, out hit) → the item under the mouse has a full preview.
  std::function<bool(platform::TPoint, THoverHit&)> hitTest;
  // Draws the item's full preview on the canvas of the preview window.
  std::function<void(platform::TCanvas&, const TItemDescription&)> paint;
};

// Where a paint call draws in the preview window: its client area less the one-pixel frame.
inline platform::TRect FullPreviewDrawArea(const TItemDescription& item) { return {1, 1, 1 + item[3], 1 + item[4]}; }

void AddHoverPreviewSource(const THoverPreviewSource& source);
void RemoveHoverPreviewSource(const QWidget* control);
// The registered sources, oldest first.
const std::vector<THoverPreviewSource>& HoverPreviewSources();
// The source registered for the control, or null.
const THoverPreviewSource* FindHoverPreviewSource(const QWidget* control);
