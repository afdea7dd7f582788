#pragma once
// The state and rules of the Paragraph Borders & Shading dialog, apart from its widgets: a
// working copy of one shared border set and the shading colour, the width and colour to apply,
// the hot border under the pointer with the hit rectangles of the preview, and the border
// clipboard that every call shares. On OK an equal shared set's index is handed back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/FormatRecords.h"
#include "platform/Geometry.h"

constexpr uint8_t kBordersUnsetAllowed = 1;
constexpr int32_t kUnsetBorderSet = 0x8000;
constexpr uint32_t kMixedShading = 0x80000000;
constexpr uint32_t kPickUpPressMs = 1000;  // a longer press picks up a border instead of setting it

// The widths offered, in twips, with their labels.
struct TBorderWidthChoice {
  int32_t twips;
  const char* label;
};
extern const std::array<TBorderWidthChoice, 9> kBorderWidthChoices;
constexpr int32_t kDefaultBorderWidth = 10;

// Sets of borders as bits 1 << TBorderSide.
constexpr uint8_t kAllBorders = 0x1F;
constexpr uint8_t kOuterBorders = 0x0F;
constexpr uint8_t kBetweenBorder = 0x10;

// The program-wide border clipboard: five records (style -1 where nothing was copied) and
// whether the last copy took all five.
struct TBorderClipboard {
  std::array<TBorder, kBorderSides> records;
  bool allBorders = false;
  TBorderClipboard();
};
TBorderClipboard& BorderClipboard();

// The popup menu items of the preview.
struct TBorderMenuState {
  bool copyBorder = false;
  bool copyAll = true;
  bool pasteBorder = false;
  bool pasteAll = false;
};

class TBorderModel {
 public:
  TBorderModel(int32_t borderSetIndex, uint32_t shading, uint8_t options);

  const TBorderSet& Set() const { return m_set; }
  uint32_t Shading() const { return m_shading; }
  void SetShading(uint32_t shading) { m_shading = shading; }
  int32_t ChosenWidth() const { return m_width; }
  uint32_t ChosenColor() const { return m_color; }
  void ChooseWidth(int32_t twips) { m_width = twips; }
  void ChooseColor(uint32_t color) { m_color = color; }

  // Removes the borders of the first set, then sets the others to the chosen border (or to the
  // clipboard's records), from the between border down to the left one.
  void ApplyBorders(uint8_t remove, uint8_t apply, bool fromClipboard);
  // The four image buttons.
  void RemoveAllBorders() { ApplyBorders(kAllBorders, 0, false); }
  void SetInsideBorders() { ApplyBorders(kOuterBorders, kBetweenBorder, false); }
  void SetOutsideBorders() { ApplyBorders(kBetweenBorder, kOuterBorders, false); }
  void SetAllBorders() { ApplyBorders(0, kAllBorders, false); }

  // The preview's cell box (its top-left and bottom-right corners) gives the five hit
  // rectangles; the hot border is then found again at the pointer.
  void PlaceCells(platform::TPoint topLeft, platform::TPoint bottomRight);
  const std::array<platform::TRect, kBorderSides>& HitRects() const { return m_hitRects; }
  // The hot border stays while the pointer is within its rectangle grown by a pixel; true when
  // the hot border changed.
  bool HitTest(std::optional<platform::TPoint> pointer);
  std::optional<int> HotBorder() const { return m_hot; }

  // Left button pressed on the preview at that tick; a click is the release.
  void Press(uint32_t tick) { m_pressTick = tick; }
  void Click(uint32_t tick);

  TBorderMenuState MenuState() const;
  void CopyBorder();
  void CopyAllBorders();
  void PasteBorder();
  void PasteAllBorders();

  // The preview's hint for the hot border; empty without one.
  std::string Hint() const;
  // "Border &Spacing..." needs set borders that are not all none.
  bool SpacingEnabled() const;
  // Left, top, right, bottom; the between border takes the top one.
  std::array<int32_t, 4> Spacings() const;
  void SetSpacings(const std::array<int32_t, 4>& spacings);

  // OK: true when the left border's style or the shading is set; then the index becomes the
  // interned set's (only when the left border's style is set) and the shading is written.
  bool Finish(int32_t& borderSetIndex, uint32_t& shading) const;

 private:
  TBorderSet m_set;
  uint32_t m_shading;
  uint8_t m_options;
  int32_t m_width = kDefaultBorderWidth;
  uint32_t m_color = kColorAuto;
  std::array<platform::TRect, kBorderSides> m_hitRects{};
  std::optional<int> m_hot;
  uint32_t m_pressTick = 0;
};
