#pragma once
// Lengths are stored in twips (1/1440 inch); the user sees them in the measurement unit chosen
// in the options. Conversions are one multiply-divide rounded to nearest, halves away from zero.

#include <cstdint>
#include <string>

enum class TMeasureUnit : uint8_t { Centimeters = 0, Inches = 1, Points = 2, Picas = 3, Millimeters = 4 };

// The program's measurement unit; until the options set it, centimetres where the user's locale
// measures in metric units and inches elsewhere.
TMeasureUnit MeasurementUnit();
void SetMeasurementUnit(TMeasureUnit unit);
// The unit follows the user's locale again.
void FollowLocaleMeasurementUnit();

// a x b / c rounded to nearest, halves away from zero, clamped to 32 bits; 0 when c is 0.
int32_t MulDivRound(int64_t a, int64_t b, int64_t c);

// Twips to hundredths of the measurement unit and back.
int32_t TwipsToUnits(int32_t twips);
int32_t UnitsToTwips(int32_t hundredths);
int32_t TwipsToCm100(int32_t twips);
int32_t HundredthsOfCmToTwips(int32_t hundredths);
int32_t Inch100ToTwips(int32_t hundredths);
int32_t HundredthsOfPointToTwips(int32_t hundredths);

// The suffix of the measurement unit: " cm", "\"", " pt", " pi" or " mm".
std::string GetMeasureUnitName();
// Twips as text in the measurement unit with its suffix: centimetres, inches and picas in the
// shortest general form with the locale's decimal separator, points and millimetres whole
// (rounded half to even): 2.54 cm, 0.75", 72 pt.
std::string FormatMeasurement(int32_t twips);
