#pragma once
// The text of a border width in points with fractions, as the borders dialog, the table
// properties dialog and the format descriptions show it ("1 1/2", "2 1/4", "0.35").

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LocaleServices.h"

// Widths in whole quarter points (multiples of 5 twips) read as whole points and "1/4", "1/2" or
// "3/4"; any other width as the decimal number width x 0.05 with the given decimal separator.
std::string FormatBorderWidth(int32_t twips, std::string_view decimalSeparator = platform::LocaleDecimalSeparator());
