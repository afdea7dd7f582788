/*
 * Translates a horizontal line's shape properties to and from the values its dialog shows. The
 * width is stored as a percentage or as a length, and the mode says which one counts: in Length
 * mode the percent property is kept at 0, which is how the constructor recognizes the mode later.
 * Each setter writes straight to the properties. Percentages are stored in tenths and shown in
 * hundredths; heights are stored in twips and shown in hundredths of a point.
 */
#include "dialogs/HorizontalLineModel.h"

#include <algorithm>


namespace {

constexpr int32_t kFullWidthTenths = 1000;

// From 1% to 100%; a stored 0 falls outside and so means that no percentage is set.
bool PercentInRange(int32_t tenths) { return tenths >= 10 && tenths <= kFullWidthTenths; }

}  // namespace

// A valid percentage wins over a length. With neither usable the line gets the full width, and the
// properties are corrected to match.
THorizontalLineModel::THorizontalLineModel(TShapeProps& props, int32_t availableWidth)
    : m_props(props), m_available(std::max(availableWidth, 0)) {
  const int32_t percent = props.GetProp(kShapePropPctHR);
  const int32_t length = props.GetProp(kShapePropDxWidthHR);
  if (PercentInRange(percent)) {
    m_mode = TLineWidthMode::Percent;
  } else if (length >= 1 && length <= kMaxLineTwips) {
    m_mode = TLineWidthMode::Length;
    props.SetProp(kShapePropPctHR, 0);
  } else {
    m_mode = TLineWidthMode::Percent;
    props.SetProp(kShapePropPctHR, kFullWidthTenths);
  }
}

// A stored 505 (50.5%) is returned as 5050.
int32_t THorizontalLineModel::ShownWidth() const {
  if (m_mode == TLineWidthMode::Percent) return m_props.GetProp(kShapePropPctHR) * 10;
  // A line wider than the column shows the column's width.
  const int32_t length = m_props.GetProp(kShapePropDxWidthHR);
  return m_available > 0 ? std::min(length, m_available) : length;
}

int32_t THorizontalLineModel::MinWidth() const { return m_mode == TLineWidthMode::Percent ? 100 : kMinLineWidthTwips; }

int32_t THorizontalLineModel::MaxWidth() const {
  if (m_mode == TLineWidthMode::Percent) return 10000;
  // Never below the minimum, so a very narrow column can't turn the range upside down.
  return std::max(m_available > 0 ? m_available : kMaxLineTwips, kMinLineWidthTwips);
}

int32_t THorizontalLineModel::ShownHeight() const {
  int32_t height = m_props.GetProp(kShapePropDxHeightHR);
  // An unusable height is only shown as the default; the property stays until SetHeight.
  if (height < 2 || height > kMaxLineTwips) height = kDefaultLineHeight;
  // A point has 20 twips, so a twip is 5 hundredths: 30 twips give 150, or 1.5 pt.
  return height * 5;
}

uint32_t THorizontalLineModel::Color() const { return static_cast<uint32_t>(m_props.GetProp(kShapePropFillColor)); }

int32_t THorizontalLineModel::Alignment() const {
  const int32_t alignment = m_props.GetProp(kShapePropAlignHR);
  return alignment == 1 || alignment == 2 ? alignment : 0;
}

void THorizontalLineModel::SetWidth(int32_t value) {
  if (m_mode == TLineWidthMode::Percent) {
    // Drops the last digit: 3337 is stored as 333, which is 33.3%.
    m_props.SetProp(kShapePropPctHR, value / 10);
  } else {
    m_props.SetProp(kShapePropDxWidthHR, value);
  }
}

void THorizontalLineModel::SetMode(TLineWidthMode mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  if (mode == TLineWidthMode::Length) {
    // Half (500) of 9000 twips gives 4500. The product is made in 64 bits because it may pass the
    // int32_t range, and the percentage must be read before it is cleared below.
    m_props.SetProp(kShapePropDxWidthHR, static_cast<int32_t>(int64_t{m_available} * m_props.GetProp(kShapePropPctHR) /
                                                              kFullWidthTenths));
    m_props.SetProp(kShapePropPctHR, 0);
    return;
  }
  // No width to measure against: the whole width.
  if (m_available <= 0) {
    m_props.SetProp(kShapePropPctHR, kFullWidthTenths);
    return;
  }
  // The way back: 4500 of 9000 gives 500. A length beyond the column counts as 100%, and the
  // result is held to at least 1% so that it stays a valid percentage.
  const int32_t length = std::clamp(m_props.GetProp(kShapePropDxWidthHR), 0, m_available);
  m_props.SetProp(kShapePropPctHR,
                  std::max(10, static_cast<int32_t>(int64_t{length} * kFullWidthTenths / m_available)));
}

void THorizontalLineModel::SetHeight(int32_t hundredthsOfPoint) { m_props.SetProp(kShapePropDxHeightHR, hundredthsOfPoint / 5); }

void THorizontalLineModel::SetColor(uint32_t color) { m_props.SetProp(kShapePropFillColor, static_cast<int32_t>(color)); }

void THorizontalLineModel::SetAlignment(int32_t alignment) { m_props.SetProp(kShapePropAlignHR, alignment); }

// Copies just these five properties, and only those that are set, so nothing else about this shape
// gets into the default.
std::string THorizontalLineModel::DefaultText() const {
  TShapeProps kept;
  for (const int32_t id : {kShapePropFillColor, kShapePropPctHR, kShapePropAlignHR, kShapePropDxHeightHR, kShapePropDxWidthHR})
    if (const std::optional<int32_t> value = m_props.FindProp(id)) kept.SetProp(id, *value);
  return kept.GetRtfText();
}
