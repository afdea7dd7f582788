#pragma once
// The calculator's arithmetic: a recursive-descent evaluator over 8-bit (Windows-1252) text with
// sums, products, implied multiplication, brackets, percentages and currency words, and the
// rendering of a sum with the currency the expressions named.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The currency words in the order they are matched; each one seen is noted by its index.
enum class TCurrency : uint8_t { Dollars, Dollar, Euros, Euro, Usd, Eur, DollarSign, EuroSign, PoundSign, YenSign };

struct TEvaluationContext {
  std::string errorMessage;   // UTF-8, for "Calculation error: %s."; empty without an error
  int32_t errorPosition = 0;  // within the evaluated text
  int32_t errorLength = 0;
  uint16_t currenciesSeen = 0;  // bit n: TCurrency n
  bool twoDecimalsSeen = false;  // a number with exactly two decimals
};

// The value of the whole text; on failure none, with the error in the context.
[[nodiscard]] std::optional<long double> EvaluateSafely(std::string_view text, TEvaluationContext& context);

// The sum as the calculator writes it (UTF-8): six decimals without trailing zeros (two kept
// after a number with two decimals) below 1e10, exponent form from there, the locale's decimal
// separator and the decoration of the currency seen.
std::string FormatCalculationResult(long double sum, const TEvaluationContext& context);
