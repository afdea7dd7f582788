#pragma once
// The rules of the "Horizontal Line" dialog (THRForm) apart from its widgets: the line's width
// as a percentage of the available width or as a length, its height, colour and alignment, on
// the line's shape properties, and the default formatting "&Default..." stores in "HRProps".

#include <cstdint>
#include <string>

#include "document/model/ShapeProps.h"

constexpr int32_t kMinLineWidthTwips = 316;
constexpr int32_t kMaxLineTwips = 31680;
constexpr int32_t kDefaultLineHeight = 30;

enum class TLineWidthMode : uint8_t { Percent, Length };

class THorizontalLineModel {
 public:
  // Edits the properties in place; the available width in twips.
  THorizontalLineModel(TShapeProps& props, int32_t availableWidth);

  TLineWidthMode Mode() const { return m_mode; }
  // Percent: hundredths of a percent (pctHR x 10), 100 to 10000. Length: twips, at most the
  // available width.
  int32_t ShownWidth() const;
  int32_t MinWidth() const;
  int32_t MaxWidth() const;
  // Hundredths of a point.
  int32_t ShownHeight() const;
  uint32_t Color() const;
  // 0 left, 1 centre, 2 right.
  int32_t Alignment() const;

  void SetWidth(int32_t value);
  // Only a real change of mode converts the width.
  void SetMode(TLineWidthMode mode);
  void SetHeight(int32_t hundredthsOfPoint);
  void SetColor(uint32_t color);
  void SetAlignment(int32_t alignment);

  // The RTF property text of fillColor, pctHR, alignHR, dxHeightHR and dxWidthHR, those present.
  std::string DefaultText() const;

 private:
  TShapeProps& m_props;
  int32_t m_available;
  TLineWidthMode m_mode = TLineWidthMode::Percent;
};
