#pragma once
// What a document keeps for its line layout: the interned character states that lines start
// from, the switches the line formatter reads and the hyphenation settings.

#include <cstdint>
#include <vector>

#include "base/FormatProps.h"

struct THyphenationSettings {
  bool automatic = false;
  bool capitals = true;         // hyphenate words in capitals
  int32_t zone = 0;             // twips; 0 none
  int32_t consecutiveLimit = 0;  // hyphenated lines in a row; 0 no limit
};

struct TDocLayoutState {
  // Character states with size and kerning threshold in layout units; entries never change.
  std::vector<TCharProps> charStates;
  // The formatter never breaks (drop caps, the screen-measuring pass).
  bool noLimit = false;
  // Sizes and widths are measured in screen pixels at the zoom (the screen-measuring pass).
  bool screenMeasuring = false;
  THyphenationSettings hyphenation;
};
