/*
 * Reads and writes a row format as a flat run of words, head, then cells, then tail, and checks
 * that copying word by word gives an equal record.
 */
#include "document/ops/FormatRowsOperation.h"

#include <gtest/gtest.h>

// Row changes are recorded and undone word by word over the record laid out whole, whichever
// cells a row holds.
TEST(FormatRowsOperation, WordsFollowTheWholeRecord) {
  EXPECT_EQ(kRowFormatWords, 2518u);
  TRowFormat f;
  f.cellCount = 7;
  f.cells[0].rightBoundary = 123;
  f.cells[62].working[3] = 9;
  f.layoutWidths[0] = 5;
  f.extraBytes = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(RowFormatWord(f, kRowFormatHeadWords - 1), 7u);
  EXPECT_EQ(RowFormatWord(f, kRowFormatHeadWords), 123u);
  // Cell 62 is the last one, so its last word lies just before the tail.
  EXPECT_EQ(RowFormatWord(f, kRowFormatWords - kRowFormatTailWords - 1), 9u);
  EXPECT_EQ(RowFormatWord(f, kRowFormatWords - kRowFormatTailWords), 5u);
  // The last word packs the last four of the six bytes, lowest first: 3, 4, 5, 6 become
  // 0x06050403.
  EXPECT_EQ(RowFormatWord(f, kRowFormatWords - 1), 0x06050403u);

  TRowFormat copied;
  for (size_t w = 0; w < kRowFormatWords; ++w) SetRowFormatWord(copied, w, RowFormatWord(f, w));
  EXPECT_EQ(copied, f) << "every field is one of the words";

  TRowFormat narrow;
  EXPECT_EQ(RowFormatWord(narrow, kRowFormatHeadWords + 40 * kCellFormatWords), 0u);
  SetRowFormatWord(narrow, kRowFormatHeadWords + 40 * kCellFormatWords, 99);
  EXPECT_EQ(narrow.cells[40].rightBoundary, 99) << "a word of a cell not held holds it";
}
