#pragma once
// The formatting comparison of a document: the one or two ranges whose formatting the Control
// Board's reveal-formatting page compares.

#include <cstdint>
#include <vector>

#include "document/model/TextRange.h"

enum class TComparisonState : uint8_t { None = 0, NoValidComparison = 1, FirstTaken = 2, BothTaken = 3 };

struct TFormattingComparison {
  TComparisonState state = TComparisonState::None;
  std::vector<TTextRange> ranges;
};
