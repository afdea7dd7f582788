/*
 * Converts lengths between twips and hundredths of a display unit and formats them with a suffix.
 * One optional holds the chosen unit; while it is empty, the next question fills it from the
 * locale. Conversions go through MulDivRound with a ratio, and the way back swaps numerator and
 * denominator.
 */
#include "base/MeasureUnits.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/TextFormat.h"
#include "platform/LocaleServices.h"

namespace {

std::optional<TMeasureUnit>& CurrentUnit() {
  static std::optional<TMeasureUnit> unit;
  return unit;
}

struct TUnitRatio {
  int64_t numerator;    // hundredths of the unit per ...
  int64_t denominator;  // ... this many twips
};

// An inch is 1440 twips or 2.54 cm, so 254/1440 reduces to 127/720. A point is 20 twips and a pica
// 240, which gives 100/20 = 5/1 and 100/240 = 5/12.
TUnitRatio RatioOf(TMeasureUnit unit) {
  switch (unit) {
    case TMeasureUnit::Centimeters: return {127, 720};
    case TMeasureUnit::Inches: return {5, 72};
    case TMeasureUnit::Points: return {5, 1};
    case TMeasureUnit::Picas: return {5, 12};
    case TMeasureUnit::Millimeters: return {127, 72};
  }
  return {127, 720};
}

}  // namespace

TMeasureUnit MeasurementUnit() {
  // The locale's answer is kept, so a later locale change shows only after
  // FollowLocaleMeasurementUnit.
  if (!CurrentUnit())
    CurrentUnit() = platform::LocaleMeasuresInMetric() ? TMeasureUnit::Centimeters : TMeasureUnit::Inches;
  return *CurrentUnit();
}

void SetMeasurementUnit(TMeasureUnit unit) { CurrentUnit() = unit; }

void FollowLocaleMeasurementUnit() { CurrentUnit().reset(); }

int32_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  const int64_t product = a * b;
  const bool negative = (product < 0) != (c < 0);
  // Rounding on magnitudes treats both signs alike: -7 x 1 / 2 becomes (7 + 1) / 2 = 4, then -4.
  const int64_t magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
  return static_cast<int32_t>(std::clamp<int64_t>(negative ? -magnitude : magnitude, INT32_MIN, INT32_MAX));
}

int32_t TwipsToUnits(int32_t twips) {
  const TUnitRatio ratio = RatioOf(MeasurementUnit());
  // In centimetres, 1440 twips give 1440 x 127 / 720 = 254, that is 2.54 cm.
  return MulDivRound(twips, ratio.numerator, ratio.denominator);
}

int32_t UnitsToTwips(int32_t hundredths) {
  const TUnitRatio ratio = RatioOf(MeasurementUnit());
  return MulDivRound(hundredths, ratio.denominator, ratio.numerator);
}

int32_t TwipsToCm100(int32_t twips) { return MulDivRound(twips, 127, 720); }
int32_t HundredthsOfCmToTwips(int32_t hundredths) { return MulDivRound(hundredths, 720, 127); }
int32_t Inch100ToTwips(int32_t hundredths) { return MulDivRound(hundredths, 72, 5); }
int32_t HundredthsOfPointToTwips(int32_t hundredths) { return MulDivRound(hundredths, 1, 5); }

std::string GetMeasureUnitName() {
  switch (MeasurementUnit()) {
    case TMeasureUnit::Centimeters: return " cm";
    case TMeasureUnit::Inches: return "\"";
    case TMeasureUnit::Points: return " pt";
    case TMeasureUnit::Picas: return " pi";
    case TMeasureUnit::Millimeters: return " mm";
  }
  return " cm";
}

std::string FormatMeasurement(int32_t twips) {
  const double value = TwipsToUnits(twips) / 100.0;
  // The value is already rounded to hundredths here; whole units round it again, so 50 twips are
  // 2.5 points and print as "2 pt".
  const TMeasureUnit unit = MeasurementUnit();
  if (unit == TMeasureUnit::Points || unit == TMeasureUnit::Millimeters)
    return std::to_string(static_cast<int64_t>(std::nearbyint(value))) + GetMeasureUnitName();
  return FormatFloatGeneral(value) + GetMeasureUnitName();
}
