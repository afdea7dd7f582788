/*
 * Holds the working border set and decides what clicks, buttons and pastes do to it, with no
 * widgets involved. PlaceCells must come before HitTest, which keeps the hot border that Click,
 * CopyBorder, PasteBorder and Hint act on. Border changes go through ApplyBorders, with the chosen
 * width and colour or the clipboard shared by the whole program. Finish turns the result into an
 * interned set's index.
 */
#include "dialogs/BordersDialogModel.h"

#include <algorithm>

#include "base/BorderWidthText.h"
#include "base/Colors.h"
#include "platform/TickClock.h"

// There are 20 twips to a point, so 5 is a quarter point and 45 is 2 1/4.
const std::array<TBorderWidthChoice, 9> kBorderWidthChoices = {{
    {5, "\u00BC pt"},
    {10, "\u00BD pt"},
    {15, "\u00BE pt"},
    {20, "1 pt"},
    {30, "1 \u00BD pt"},
    {45, "2 \u00BC pt"},
    {60, "3 pt"},
    {90, "4 \u00BD pt"},
    {120, "6 pt"},
}};

namespace {

constexpr int32_t kNothingCopied = -1;
constexpr int32_t kHighestDocumentStyle = 254;

constexpr uint8_t Bit(int border) { return static_cast<uint8_t>(1u << border); }

bool IsListedWidth(int32_t twips) {
  return std::any_of(kBorderWidthChoices.begin(), kBorderWidthChoices.end(),
                     [twips](const TBorderWidthChoice& choice) { return choice.twips == twips; });
}

platform::TRect Grown(const platform::TRect& rect) {
  return {rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
}

}  // namespace

TBorderClipboard::TBorderClipboard() {
  for (TBorder& record : records) record.style = kNothingCopied;
}

// Created at the first call and then kept, so a border copied in one dialog can be pasted in a
// later one.
TBorderClipboard& BorderClipboard() {
  static TBorderClipboard clipboard;
  return clipboard;
}

TBorderModel::TBorderModel(int32_t borderSetIndex, uint32_t shading, uint8_t options)
    : m_shading(shading), m_options(options) {
  if (borderSetIndex == kUnsetBorderSet) {
    InitBorderSet(m_set);
    for (TBorder& border : m_set.borders) border.style = kUnsetProp;
  } else {
    m_set = GetBorderSet(borderSetIndex);
  }
  // The left border supplies the width and colour to apply. If it is unset or none, the defaults
  // stay; an unlisted width such as 25 becomes 10, while its colour is still taken.
  const TBorder& left = m_set.borders[bsLeft];
  if (left.style == kUnsetProp || left.style == kBorderStyleNone) return;
  m_width = IsListedWidth(left.width) ? left.width : kDefaultBorderWidth;
  m_color = left.color;
}

// A side named in both masks is removed. Style, width and colour change here but spacing does not,
// so distances survive removing and setting borders again.
void TBorderModel::ApplyBorders(uint8_t remove, uint8_t apply, bool fromClipboard) {
  const TBorderClipboard& clipboard = BorderClipboard();
  for (int b = kBorderSides - 1; b >= 0; --b) {
    if (((remove | apply) & Bit(b)) == 0) continue;
    TBorder& border = m_set.borders[static_cast<size_t>(b)];
    const TBorder& record = clipboard.records[static_cast<size_t>(b)];
    if ((remove & Bit(b)) != 0 || (fromClipboard && record.style == kBorderStyleNone)) {
      border.style = kBorderStyleNone;
      border.width = 0;
      border.color = kColorAuto;
    } else if (fromClipboard) {
      // Nothing copied there, or a mixed side: the border stays as it is.
      if (record.style < 0) continue;
      border.style = record.style;
      border.width = record.width;
      border.color = record.color;
    } else {
      border.style = kBorderStyleSingle;
      border.width = m_width;
      border.color = m_color;
    }
  }
}

// The bands are 9 pixels across: with x0 = 25 the left one runs from 20 up to, not including, 29.
// They overlap near the corners, where HitTest takes the lowest border number.
void TBorderModel::PlaceCells(platform::TPoint topLeft, platform::TPoint bottomRight) {
  const int32_t x0 = topLeft.x, y0 = topLeft.y, x1 = bottomRight.x, y1 = bottomRight.y;
  const int32_t middle = (y0 + y1 - 9) / 2;
  m_hitRects[bsLeft] = {x0 - 5, y0, x0 + 4, y1};
  m_hitRects[bsTop] = {x0, y0 - 5, x1, y0 + 4};
  m_hitRects[bsRight] = {x1 - 5, y0, x1 + 4, y1};
  m_hitRects[bsBottom] = {x0, y1 - 5, x1, y1 + 4};
  m_hitRects[bsBetween] = {x0 - 1, middle, x1, middle + 9};
}

bool TBorderModel::HitTest(std::optional<platform::TPoint> pointer) {
  const std::optional<int> before = m_hot;
  if (!pointer) {
    m_hot.reset();
    return before.has_value();
  }
  // The current border wins over its neighbours until the pointer leaves the grown rectangle,
  // which stops the hot border from flickering at an edge.
  if (m_hot && Grown(m_hitRects[static_cast<size_t>(*m_hot)]).Contains(*pointer)) return false;
  m_hot.reset();
  for (int b = 0; b < kBorderSides; ++b) {
    if (m_hitRects[static_cast<size_t>(b)].Contains(*pointer)) {
      m_hot = b;
      break;
    }
  }
  return m_hot != before;
}

void TBorderModel::Click(uint32_t tick) {
  if (!m_hot) return;
  const int hot = *m_hot;
  const TBorder& border = m_set.borders[static_cast<size_t>(hot)];
  // A press of exactly 1000 ms still sets the border; from 1001 ms it is picked up.
  if (platform::TickDiff(tick, m_pressTick) > kPickUpPressMs) {
    if (border.style < kBorderStyleSingle || border.style > kHighestDocumentStyle) return;
    // An unlisted width could not be shown in the width box, so the old width stays and the colour
    // alone is taken.
    if (IsListedWidth(border.width)) m_width = border.width;
    m_color = border.color;
    return;
  }
  // Clicking a border that already equals the chosen one removes it, so a second click undoes the
  // first. Clicking an unset border sets all five at once.
  if (border.style == kBorderStyleSingle && border.width == m_width && border.color == m_color) {
    ApplyBorders(Bit(hot), 0, false);
  } else if (border.style == kUnsetProp) {
    ApplyBorders(0, kAllBorders, false);
  } else {
    ApplyBorders(0, Bit(hot), false);
  }
}

TBorderMenuState TBorderModel::MenuState() const {
  const TBorderClipboard& clipboard = BorderClipboard();
  TBorderMenuState state;
  state.copyBorder = m_hot && m_set.borders[static_cast<size_t>(*m_hot)].style >= 0;
  state.pasteBorder = !clipboard.allBorders && m_hot && clipboard.records[0].style >= 0;
  state.pasteAll = clipboard.allBorders &&
                   std::any_of(clipboard.records.begin(), clipboard.records.end(),
                               [](const TBorder& record) { return record.style >= 0; });
  return state;
}

void TBorderModel::CopyBorder() {
  if (!m_hot) return;
  // A single copy goes into record 0 whichever side it came from; allBorders tells the menu how to
  // read the records.
  BorderClipboard().records[0] = m_set.borders[static_cast<size_t>(*m_hot)];
  BorderClipboard().allBorders = false;
}

void TBorderModel::CopyAllBorders() {
  BorderClipboard().records = m_set.borders;
  BorderClipboard().allBorders = true;
}

void TBorderModel::PasteBorder() {
  if (!m_hot) return;
  TBorderClipboard& clipboard = BorderClipboard();
  // ApplyBorders reads the record with the side's own number, so the copy in record 0 is first put
  // there. Record 0 keeps it for further pastes.
  clipboard.records[static_cast<size_t>(*m_hot)] = clipboard.records[0];
  ApplyBorders(0, Bit(*m_hot), true);
}

void TBorderModel::PasteAllBorders() { ApplyBorders(0, kAllBorders, true); }

std::string TBorderModel::Hint() const {
  if (!m_hot) return {};
  const TBorder& border = m_set.borders[static_cast<size_t>(*m_hot)];
  if (border.style == kUnsetProp)
    return (m_options & kBordersUnsetAllowed) != 0 ? "No border specified" : "Mix of different border types";
  if (border.style == kBorderStyleNone) return "No border";
  return "Width: " + FormatBorderWidth(border.width) + " pt\nColor: " + GetColorName(border.color);
}

bool TBorderModel::SpacingEnabled() const {
  // An unset left border stands for a wholly unset set, here and in Finish.
  if (m_set.borders[bsLeft].style == kUnsetProp) return false;
  return std::any_of(m_set.borders.begin(), m_set.borders.end(),
                     [](const TBorder& border) { return border.style != kBorderStyleNone; });
}

std::array<int32_t, 4> TBorderModel::Spacings() const {
  return {m_set.borders[bsLeft].spacing, m_set.borders[bsTop].spacing, m_set.borders[bsRight].spacing,
          m_set.borders[bsBottom].spacing};
}

void TBorderModel::SetSpacings(const std::array<int32_t, 4>& spacings) {
  // Relies on borders 0 to 3 being left, top, right and bottom.
  for (size_t b = 0; b < spacings.size(); ++b) m_set.borders[b].spacing = spacings[b];
  m_set.borders[bsBetween].spacing = spacings[bsTop];
}

bool TBorderModel::Finish(int32_t& borderSetIndex, uint32_t& shading) const {
  const bool bordersSet = m_set.borders[bsLeft].style != kUnsetProp;
  // With neither borders nor shading set there is nothing to hand back, and both outputs stay
  // unwritten.
  if (!bordersSet && m_shading == kMixedShading) return false;
  if (bordersSet) borderSetIndex = InternBorderSet(m_set);
  shading = m_shading;
  return true;
}
