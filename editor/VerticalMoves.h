#pragma once
// Up, Down, PgUp and PgDn keep the caret's horizontal place (the goal column, TDocForm::GoalX)
// over several moves: the line above or below is searched through boxes, table cells, columns
// and pages, and the character nearest the goal taken. The routines are TDocForm's
// (VerticalMoves.cpp).

#include <cstdint>

class TDoc;
struct TLine;

// The goal of vertical moves besides its x: the x origin (pixels) of the box of the line it was
// taken on, and the first paragraph of the table that held the caret (-1 none).
struct TGoalColumn {
  int32_t boxX = 0;
  int32_t table = -1;
};

enum class TVerticalDirection : uint8_t { Up, Down };

// Story filter of the line searches: any story.
constexpr uint8_t kAnyStory = 255;
// Pages a Down that finds no line lays out beyond the last one laid out.
constexpr int32_t kDownPaginationPages = 5;

// The line that holds the caret; null while its paragraph is not laid out.
TLine* CaretLine(TDoc& doc);
