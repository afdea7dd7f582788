#pragma once
// The program's word lists ("TXT" resources, plain or zlib-compressed UTF-8 text, one entry a
// line) and their front coding: a part (before or after a line's first tab) that begins with a
// code 14 to 31 takes that many minus 13 units of the same part of the line before it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The lines of a text (LF, CR LF or CR ends a line; a last line end adds no empty line).
std::vector<std::string> SplitTextLines(std::string_view text);
// The bytes of a zlib stream; none when the stream is damaged or incomplete, or when it would
// inflate to more than maxBytes.
std::optional<std::string> InflateZlibStream(std::span<const uint8_t> stream, size_t maxBytes = SIZE_MAX);
// The bytes as one zlib stream; none when zlib fails.
std::optional<std::string> DeflateZlibStream(std::string_view bytes);

// The lines of the resource; empty when the program has no such resource.
void LoadFromTxtResource(std::vector<std::string>& list, std::string_view name);
// The same after inflating; a damaged resource gives an empty list too.
void LoadFromZippedTxtResource(std::vector<std::string>& list, std::string_view name);

// Expands every line from the second on, in place; codes count bytes in 8-bit lists and UTF-16
// units in UTF-16 lists.
void ExpandFrontCoding(std::vector<std::string>& list);
void ExpandFrontCoding(std::vector<std::u16string>& list);
