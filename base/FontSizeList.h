#pragma once
// The program's list of font sizes (General "FontSizes"): half points, smallest first.

#include <cstdint>
#include <string>
#include <vector>

// The 16 sizes of a new program, 8 to 72 points.
const std::vector<int32_t>& DefaultFontSizes();
// Half points as lists show them: "10", "10.5".
std::string FontSizeText(int32_t halfPoints);
