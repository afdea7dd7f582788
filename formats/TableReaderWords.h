#pragma once
// Where readers keep what a row or cell format has no field for, among the words that belong to
// the readers, until the table repair after loading applies it: a row's own borders and shading
// pattern (the defaults of its cells' borders and its solid shading), a cell's shading pattern.

// Among a row format's extra2 words.
struct TRowReaderWords {
  static constexpr int kBorders = 0;       // six borders of four words: left, top, right, bottom, inside h, inside v
  static constexpr int kPatternColor = 24;
  static constexpr int kShading = 25;      // hundredths of a percent; -1 none
  static constexpr int kWidthUnit = 26;
};
// Among a cell format's working words (the third keeps the column span).
struct TCellReaderWords {
  static constexpr int kPatternColor = 0;
  static constexpr int kShading = 1;
  static constexpr int kSpan = 2;
};
