#pragma once
// Finding a calculable expression near the caret when nothing is selected: the longest text that
// evaluates without error in a window of the caret's paragraph around the caret.

#include <cstdint>
#include <optional>
#include <string_view>

class TDoc;

// The window's width in characters, and its share on each side of the caret.
constexpr int32_t kDetectionWindow = 64;

struct TExpressionSpan {
  int32_t first = 0;
  int32_t length = 0;
};

// The longest expression in the line's window around the caret, without leading spaces, "/" and
// ":" and trailing spaces; the first tried among equally long ones.
std::optional<TExpressionSpan> FindExpressionAround(std::string_view line, int32_t caret);
// Selects the expression found around the document's caret and scrolls to it; false when none.
[[nodiscard]] bool DetectExpression(TDoc& doc);
