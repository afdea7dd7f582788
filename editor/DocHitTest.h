#pragma once
// What lies under a point of a document window: the text position and the character, the layout
// boxes, the shape, the table zones and borders, the fields and the margin zones. The mouse,
// hint, keyboard and context-menu handlers read it; the test changes nothing.

#include <cstdint>

#include "document/model/DocView.h"
#include "document/model/TextRange.h"
#include "platform/Geometry.h"

struct TBox;
class TField;
class TShape;

constexpr int32_t kNoHitParagraph = static_cast<int32_t>(0x80000000);
constexpr int32_t kSpaceCharacter = static_cast<int32_t>(0x80000000);

// Cell borders under the point.
enum class THitCellBorder : uint8_t { None = 0, Left = 4, Right = 5, Bottom = 7 };

struct TDocHitInfo {
  TBox* Box = nullptr;      // nearest box of any kind on the page found
  TBox* TextBox = nullptr;  // nearest box with lines: it gives the text position
  // The nearest character boundary; paragraph kNoHitParagraph without text, page -1 on no page.
  TTextPos Pos;
  int32_t HeadingPar = -1;  // the position's main-text heading outside tables, -1 none
  bool InLeftBar = false;
  bool OnSelection = false;
  bool OnAddress = false;
  bool OnObject = false;
  int32_t LineX = 0;        // x of the point from the left of the line's box
  // The character left of the boundary; character kSpaceCharacter when that is a space.
  TTextPos CharLeftPos;
  TTextSpan Address;        // the Internet address around the position; length 0 none
  bool InLineVert = false;  // within the line's height
  bool InLineHoriz = false;  // between the line's first character and its end
  uint8_t PictureHandle = 0;      // sizing handle 1..8 of the selected inline picture, 0 none
  bool OnListLabel = false;       // on the line's clickable bullet or number
  bool OnCollapseMarker = false;  // on the marker of a collapsible heading
  TShape* InlineShape = nullptr;  // the inline object under the point
  TTextPos CharPos;         // the character under the point
  platform::TRect PictureRect;  // the inline object's rectangle, document pixels
  bool AbovePage = false;   // in the band just above a page
  bool OnTableMoveHandle = false;    // Print Layout only
  bool OnTableResizeHandle = false;
  TBox* TableBox = nullptr;  // the table near the point
  bool InCellZone = false;
  bool InColumnZone = false;
  bool InRowZone = false;
  THitCellBorder TableBorder = THitCellBorder::None;
  bool OutsideSpotlight = false;
  bool OnAnchorMark = false;        // on the anchor mark of the selected floating shape
  uint8_t ShapeHandle = 0;          // sizing handle 1..8 of a selected floating shape, 0 none
  TShape* HandleShape = nullptr;    // the shape whose handle that is
  // From the point to what a drag would move: a border, the table's top-left corner (move) or
  // from its bottom-right corner to the point (resize).
  int32_t GrabDX = 0;
  int32_t GrabDY = 0;
  TBox* CellBox = nullptr;
  TBox* BorderBox = nullptr;
  // The insertion button of the table edge under the point, as the window shows it.
  TTableHoverMark InsertMarker;
  TField* NoteRef = nullptr;
  TField* NoteMark = nullptr;
  TField* NoteText = nullptr;
  TField* Field = nullptr;      // innermost field but INDEX, TOC and HYPERLINK
  TField* Hyperlink = nullptr;
  TShape* FloatingShape = nullptr;
  // The wrap polygon of the shape whose wrap points are edited: the point (-1 none) and the edge
  // (1 + its first point's index, 0 none) under the point, and the point or the place on the edge
  // in the polygon's space of 21600 units a side.
  int32_t WrapPoint = -1;
  int32_t WrapEdge = 0;
  platform::TPoint WrapPointPos;
};
