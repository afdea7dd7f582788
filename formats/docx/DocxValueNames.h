#pragma once
// The WordprocessingML names of the model's numbered values that the DOCX reader and writer
// share: underline and border styles, highlight colours and list number formats.

#include <cstdint>
#include <string_view>

// The underline number of a "w:u" name; current when the name is unknown.
int32_t DocxUnderlineNumber(std::string_view name, int32_t current);
// The name of an underline number; empty when it has none.
std::string_view DocxUnderlineName(int32_t number);

// The border style of a border's "w:val"; current when the name is unknown.
int32_t DocxBorderStyle(std::string_view name, int32_t current);
// The first name of a border style ("nil" for none); empty when it has none.
std::string_view DocxBorderStyleName(int32_t style);

// The colour of a highlight name; none when the name is unknown.
bool DocxHighlightByName(std::string_view name, uint32_t& color);
// The name of a colour that is exactly one of the sixteen highlight colours; empty otherwise.
std::string_view DocxHighlightName(uint32_t color);

// The list number format of a "w:numFmt" value; current when the value is unknown.
int32_t DocxListFormat(std::string_view name, int32_t current);
// The "w:numFmt" value of a list number format; empty when the format has none.
std::string_view DocxListFormatName(int32_t format);
