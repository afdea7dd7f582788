/*
 * Turns a cursor number into a standard shape or a named picture with its hot spot, and picks the
 * number for a mouse mode, a sizing handle, a wheel scroll or a resting pointer. A hover runs
 * through an ordered list of rules, and the first whose test holds names the cursor, often through
 * the functions that pick from a mode's set. The numbers index one constant table, so its order
 * must match the enumeration in the header. Picking a number changes nothing on screen;
 * SetDocCursor does that as a separate step.
 */
#include "editor/MouseCursors.h"

#include <array>

#include "editor/DocHitTest.h"

using platform::ui::TStandardCursor;

namespace {

constexpr uint8_t kModeFormatBrush = 2, kModeHighlight = 4, kModeFontColor = 5, kModeFormatPicker = 6;
// Distance from the press point, on each axis, within which the wheel cursor shows no direction;
// 16 itself still counts as inside.
constexpr int32_t kWheelDeadZone = 16;

// The picture name stays empty here; SetDocCursor tells the two kinds apart by whether the
// standard shape is set.
TCursorEntry Standard(TStandardCursor cursor) { return {cursor, {}, {}}; }
// The entry keeps a view of the name and not a copy, so the name must outlive the table. The
// string literals passed here do.
TCursorEntry Picture(std::string_view name, int32_t x, int32_t y) { return {std::nullopt, name, {x, y}}; }

// Hot spots: the I-beams at their middle, arrows at their tip, the rest at their centre.
const std::array<TCursorEntry, kCursorCount + 1> kCursors{
    Standard(TStandardCursor::Arrow),  // 0: unused
    Standard(TStandardCursor::Arrow), Standard(TStandardCursor::SizeNESW), Standard(TStandardCursor::SizeNS),
    Standard(TStandardCursor::SizeNWSE), Standard(TStandardCursor::SizeWE), Standard(TStandardCursor::Wait),
    Standard(TStandardCursor::No), Picture("DragText", 0, 0), Standard(TStandardCursor::IBeam),
    Picture("ItCar", 9, 9), Picture("SelLine", 15, 0), Picture("DupText", 0, 0),
    Picture("FBrNormCar", 8, 9), Picture("FBrItCar", 9, 9), Picture("FBrNormArr", 0, 0), Picture("FBrSelLine", 15, 0),
    Picture("Hand", 15, 15), Picture("Fist", 15, 15), Picture("MagnGlass", 11, 11),
    Standard(TStandardCursor::Hand),
    Picture("HltNormCar", 8, 9), Picture("HltItCar", 9, 9), Picture("HltNormArr", 0, 0), Picture("HltSelLine", 15, 0),
    Picture("FntClrNormCar", 8, 9), Picture("FntClrItCar", 9, 9), Picture("FntClrNormArr", 0, 0),
    Picture("FntClrSelLine", 15, 0), Picture("FmtPick", 0, 0),
    Picture("WhlScl00", 15, 15), Picture("WhlScl01", 15, 15), Picture("WhlScl02", 15, 15),
    Picture("WhlScl10", 15, 15), Picture("WhlScl11", 15, 15), Picture("WhlScl12", 15, 15),
    Picture("WhlScl20", 15, 15), Picture("WhlScl21", 15, 15), Picture("WhlScl22", 15, 15),
    Picture("WhlScl11Stat", 15, 15), Picture("DragRmv", 0, 0), Picture("ShiftHor", 15, 15), Picture("SelBul", 15, 0),
    Picture("Footnote", 0, 0), Picture("HideWhiteSpace", 15, 15), Picture("ShowWhiteSpace", 15, 15),
    Picture("SelectTableCell", 15, 0), Picture("FBrSelCell", 15, 0), Picture("HltSelCell", 15, 0),
    Picture("FntClrSelCell", 15, 0), Picture("SelectTableCol", 7, 13), Picture("FBrSelCol", 7, 13),
    Picture("HltSelCol", 7, 13), Picture("FntClrSelCol", 7, 13), Picture("HSplit", 15, 15), Picture("VSplit", 15, 15),
    Picture("MoveTable", 15, 15), Picture("SpotlightCaret", 8, 9),
    Picture("SelectPic", 0, 0), Picture("MovePic", 0, 0), Picture("MoveAnchor", 15, 4),
    Picture("AddWrapPoint", 10, 10), Picture("DelWrapPoint", 10, 10), Picture("MoveWrapPoint", 10, 10),
};

// The index of the mode's set: 0 normal, 1 Format Brush, 2 Highlight, 3 Font color.
int32_t SetIndex(uint8_t mode) {
  // Modes without a set of their own, such as Easy Hand (1) or Format Picker (6), fall to the
  // normal set, so the result is a valid index from 0 to 3 for any mode.
  switch (mode) {
    case kModeFormatBrush: return 1;
    case kModeHighlight: return 2;
    case kModeFontColor: return 3;
    default: return 0;
  }
}

// The four numbers must come in the order of SetIndex: normal, Format Brush, Highlight, Font
// color. Mode 4 gives index 2 and so the third number.
int32_t FromSet(const std::array<int32_t, 4>& set, uint8_t mode) { return set[static_cast<size_t>(SetIndex(mode))]; }

bool SpecialMode(uint8_t mode) { return mode == kModeFormatBrush || mode == kModeHighlight || mode == kModeFontColor; }

// The mouse mode outranks what lies in the bar: with Format Brush on, a list label shows the
// brush's selection cursor and not the bullet one. The label is tested before the collapse mark,
// so it wins where both are hit.
int32_t LeftBarCursor(const TDocHitInfo& hit, const THoverState& s) {
  if (SpecialMode(s.mode)) return SelectionBarCursorOfMode(s.mode);
  if (s.mode == kModeFormatPicker) return crFormatPicker;
  if (hit.OnListLabel) return crSelectBullet;
  if (hit.OnCollapseMarker) return crArrow;
  return crSelLine;
}

// Format Picker comes before the spotlight, and the spotlight's caret replaces the mode's caret
// only outside the lit part.
int32_t TextCursor(const TDocHitInfo& hit, const THoverState& s) {
  if (s.mode == kModeFormatPicker) return crFormatPicker;
  if (s.spotlight && hit.OutsideSpotlight) return crSpotlightCaret;
  return TextCursorOfMode(s.mode, s.italicAtPoint);
}

// Inside the box of a header or footer being edited the pointer counts as over text even where no
// paragraph is hit. This is tested before the space above the page, so that the box keeps its
// caret there.
int32_t OffText(const TDocHitInfo& hit, const THoverState& s) {
  if (s.editingHeaderFooter && s.inHeaderFooterBox) return s.spotlight ? crSpotlightCaret : crIBeam;
  if (hit.AbovePage) return s.whiteSpaceHidden ? crShowWhiteSpace : crHideWhiteSpace;
  return crArrow;
}

// A test and the choice that goes with it. HoverCursor calls the choice only after the test has
// held for the same arguments, so the choice may rely on it, for example on a handle that is not
// 0. The lambdas must capture nothing, or they would not convert to these plain function pointers.
struct THoverRule {
  bool (*applies)(const TDocHitInfo& hit, const THoverState& s);
  int32_t (*cursor)(const TDocHitInfo& hit, const THoverState& s);
};

// The first rule that applies gives the cursor: first the marks of shapes and tables, which
// count on text and off it, then the text, then the rest of the page.
const THoverRule kHoverRules[] = {
    {[](const TDocHitInfo& h, const THoverState&) { return h.WrapPoint >= 0; },
     [](const TDocHitInfo&, const THoverState& s) -> int32_t {
       // With just three points Ctrl still shows the move cursor, since taking one away would
       // leave two and no polygon.
       return s.ctrl && s.wrapPolygonPointsAbove3 ? crDeleteWrapPoint : crMoveWrapPoint;
     }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.WrapEdge > 0; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crAddWrapPoint; }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.OnAnchorMark; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crSelectPicture; }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.ShapeHandle != 0; },
     [](const TDocHitInfo& h, const THoverState&) { return HandleCursor(h.ShapeHandle); }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.FloatingShape != nullptr; },
     [](const TDocHitInfo&, const THoverState& s) -> int32_t { return s.shapeOnSelection ? crArrow : crSelectPicture; }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.OnTableMoveHandle; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crMoveTable; }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.OnTableResizeHandle; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crSizeNWSE; }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.InsertMarker.kind != TTableHoverKind::None; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crArrow; }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.TableBorder == THitCellBorder::Bottom; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crHorizontalSplit; }},
    {[](const TDocHitInfo& h, const THoverState&) {
       return h.TableBorder == THitCellBorder::Left || h.TableBorder == THitCellBorder::Right;
     },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crVerticalSplit; }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.InColumnZone; },
     [](const TDocHitInfo&, const THoverState& s) { return ColumnZoneCursorOfMode(s.mode); }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.InCellZone; },
     [](const TDocHitInfo&, const THoverState& s) { return CellZoneCursorOfMode(s.mode); }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.InRowZone; },
     [](const TDocHitInfo&, const THoverState& s) { return SelectionBarCursorOfMode(s.mode); }},
    // Text.
    {[](const TDocHitInfo&, const THoverState& s) { return !s.onText; }, OffText},
    {[](const TDocHitInfo& h, const THoverState&) { return h.InLeftBar; }, LeftBarCursor},
    {[](const TDocHitInfo&, const THoverState& s) { return s.followableLink && !s.hasSelection && s.ctrl == s.ctrlFollowsLinks; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crLink; }},
    {[](const TDocHitInfo&, const THoverState& s) { return s.onNote; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crFootnote; }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.OnSelection; },
     [](const TDocHitInfo& h, const THoverState& s) -> int32_t {
       // The picker wins even over the sizing handles of a selected picture; in the other modes a
       // handle shows its size cursor and the rest of the selection the arrow.
       if (s.mode == kModeFormatPicker) return crFormatPicker;
       return h.PictureHandle != 0 ? HandleCursor(h.PictureHandle) : crArrow;
     }},
    {[](const TDocHitInfo& h, const THoverState&) { return h.OnObject; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crSelectPicture; }},
    {[](const TDocHitInfo& h, const THoverState& s) { return h.OnAddress && s.ctrl && !s.hasSelection; },
     [](const TDocHitInfo&, const THoverState&) -> int32_t { return crLink; }},
    {[](const TDocHitInfo&, const THoverState&) { return true; }, TextCursor},
};

}  // namespace

// The reference points into the constant table, so it stays valid after the call.
const TCursorEntry& CursorEntry(int32_t number) {
  // Numbers outside 1 to 63 use slot 0, which holds the arrow; 64 or -1 cannot read past the
  // table.
  return kCursors[number >= 1 && number <= kCursorCount ? static_cast<size_t>(number) : 0];
}

// The number 0 shows the arrow here and does not mean "leave the cursor alone"; a caller that uses
// 0 that way must test for it first, as WMMouseMove does.
void SetDocCursor(QWidget* window, int32_t number) {
  const TCursorEntry& entry = CursorEntry(number);
  if (entry.standard) platform::ui::SetControlCursor(window, *entry.standard);
  else platform::ui::SetControlCursor(window, entry.picture, entry.hotSpot);
}

int32_t TextCursorOfMode(uint8_t mode, bool italic) {
  return italic ? FromSet({crItalicCaret, crBrushItalicCaret, crHighlightItalicCaret, crFontColorItalicCaret}, mode)
                : FromSet({crIBeam, crBrushCaret, crHighlightCaret, crFontColorCaret}, mode);
}

int32_t ArrowOfMode(uint8_t mode) { return FromSet({crArrow, crBrushArrow, crHighlightArrow, crFontColorArrow}, mode); }

int32_t SelectionBarCursorOfMode(uint8_t mode) {
  return FromSet({crSelLine, crBrushSelLine, crHighlightSelLine, crFontColorSelLine}, mode);
}

// Adds the set index to the first number, so the four cell cursors must stay consecutive and in
// set order: Highlight gives 46 + 2 = 48. The column cursors from 50 on depend on the same order.
int32_t CellZoneCursorOfMode(uint8_t mode) { return crCellZone + SetIndex(mode); }

int32_t ColumnZoneCursorOfMode(uint8_t mode) { return crColumnZone + SetIndex(mode); }

// Opposite handles share a cursor, and their numbers add up to 9: 1 with 8, 2 with 7, 3 with 6.
// Handles 4 and 5 take the default, as does any number out of range.
int32_t HandleCursor(uint8_t handle) {
  switch (handle) {
    case 1: case 8: return crSizeNWSE;
    case 2: case 7: return crSizeNS;
    case 3: case 6: return crSizeNESW;
    default: return crSizeWE;
  }
}

int32_t WheelCursor(int32_t dx, int32_t dy, bool canScrollHorizontally) {
  // Row 0 is up, 1 still and 2 down: a dy of -17 gives 0, 16 gives 1 and 17 gives 2.
  const int32_t row = dy > kWheelDeadZone ? 2 : dy < -kWheelDeadZone ? 0 : 1;
  int32_t column = 1;
  if (canScrollHorizontally && dx > kWheelDeadZone) column = 2;
  else if (canScrollHorizontally && dx < -kWheelDeadZone) column = 0;
  // The nine direction cursors lie row by row from 30. With dx -30 and dy 20 and horizontal
  // scrolling possible, row 2 and column 0 give 30 + 6 + 0 = 36; without it the column stays 1 and
  // the result is 37.
  return crWheelFirst + 3 * row + column;
}

int32_t HoverCursor(const TDocHitInfo& hit, const THoverState& state) {
  // The order of the rules decides between overlapping hits. The last rule accepts everything, so
  // a new one has to stand before it to have an effect.
  for (const THoverRule& rule : kHoverRules)
    if (rule.applies(hit, state)) return rule.cursor(hit, state);
  return crArrow;
}
