#pragma once
// The one drawing of a list format's preview: each item's label at its indent followed by two
// bars for its lines, the stressed level of an outline list in black, optional style names and
// a default marker. The gallery cells, the toolbar list drop-downs, the lists dialog and the
// full previews all draw through it.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

class TAutoList;
class TDoc;
class TShape;
class TStyle;

// What a preview shows: a list format, no list (null), or the mixed value of a selection that
// holds several lists.
struct TPreviewedList {
  const TAutoList* list = nullptr;
  bool mixed = false;
};

// Which styles and paragraphs give the preview its formatting.
struct TGenerateListPreviewOptions {
  // A list of the document: its paragraphs give each level's paragraph-mark formatting.
  const TAutoList* List = nullptr;
  // The style whose list format is being edited (style mode) and its index in its list.
  const TStyle* Style = nullptr;
  int32_t StyleIndex = 0;
  // Style names with the level (0..8) they are associated with.
  std::vector<std::pair<std::u16string, int>> LevelStyles;
  bool HideLevelStyles = false;
  bool KeepStyleLevel = false;
  const TAutoList* StyleList = nullptr;
};

// Filled when a caller asks: whether the preview shows less than the whole list, the size it
// needs to show it whole and where its first drawn row lies within it.
struct TListPreviewMetrics {
  uint8_t truncated = 0;
  int32_t neededWidth = 0;
  int32_t neededHeight = 0;
  int32_t offset = 0;
  int32_t itemIndex = 0;  // set by the caller
};

// The record's seven fields in their order (the two the list code leaves 0 included), as the full
// previews hand them around.
std::array<int32_t, 7> ListPreviewMetricsFields(const TListPreviewMetrics& metrics);

// Preview flags.
constexpr uint32_t kPreviewDefaultMarker = 0x01;
constexpr uint32_t kPreviewSingleLabel = 0x02;  // only the level's label, centred, as large as fits
// Rows chosen from the rectangle's height.
constexpr int32_t kPreviewAutoRows = INT32_MIN;
// The stressed level when none is.
constexpr int32_t kNoStressedLevel = -1;

// Draws the preview into the rectangle; the level (0..8) is stressed and centred in an outline
// list; the document gives the language of numbers and the paragraphs of options.List.
void DrawListPreview(TPreviewedList list, int32_t level, TDoc& doc, uint32_t background, TListPreviewMetrics* metrics,
                     const TGenerateListPreviewOptions& options, uint32_t flags, int32_t rows, const platform::TRect& rect,
                     platform::TCanvas& canvas);

// A picture bullet's drawn size for a label of that size in half points: 85 % of the font's pixel
// height, the width by the picture's aspect, shrunk to fit the box; each side at least 2 pixels
// (also for a picture without a size).
platform::TPoint PictureBulletSize(const TShape& picture, int32_t halfPoints, int32_t boxWidth, int32_t boxHeight);
