/*
 * Answers three questions about a command number for pictures, horizontal lines and drop caps:
 * whether it can run, what it does and whether it shows as checked. The numbers carry meaning, so
 * range tests sort them into families and subtraction turns them into alignments, actions and
 * colour levels. Formatting commands build new properties on copies, drop the pictures that would
 * not change and send the rest to the dispatcher in one operation. Select, copy and delete
 * commands first narrow the document's selection to the wanted objects, then let ordinary
 * selection handling do the work.
 */
#include "commands/PictureCommands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/DropCapInsertion.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/HorizontalLine.h"
#include "commands/ObjectDialogHooks.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/ShapePlacement.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/ShapeOperations.h"

namespace {

// "FlagsDOff": show the wrap points after choosing tight or through wrapping.
constexpr uint32_t kFlagsDOffEditWrapPointsAfterTight = 0x8;
// Deleting selected objects: the selection is objects only.
constexpr uint32_t kDeleteObjectsFlags = 0x8000;

// These tests are inclusive and rely on each family being numbered without gaps by strangers: a
// new command placed between two bounds joins that family.
bool IsWrapId(int32_t id) { return id >= kCommandWrapInline && id <= kCommandWrapThrough; }
bool IsGridId(int32_t id) { return id >= kCommandPositionTopLeft && id <= kCommandPositionBottomRight; }
bool IsReduceId(int32_t id) { return id >= kCommandReduceTo2Colors && id <= kCommandReduceTo256Colors; }
bool IsZOrderId(int32_t id) { return id >= kCommandBringForward && id <= kCommandSendToBack; }
bool IsVerticalReferenceId(int32_t id) { return id == kCommandMoveWithText || id == kCommandFixOnPage; }
bool IsTightOrThrough(int32_t wrap) { return wrap == swTight || wrap == swThrough; }

std::vector<TShape*> SelectedPictures(TDoc& doc) {
  std::vector<TShape*> pictures;
  CountSelectedPictures(doc, &pictures, nullptr, pkInline);
  return pictures;
}

// The wrap command that shows a picture's wrapping: a picture without wrapping is behind the
// text while property 954 is set.
int32_t WrapCommandOf(const TShapeProps& props) {
  // Property 954 matters here for swNone alone; the other kinds map directly, and a kind not
  // listed falls to the through command.
  switch (props.wrapKind) {
    case swInline: return kCommandWrapInline;
    case swSquare: return kCommandWrapSquare;
    case swTopAndBottom: return kCommandWrapTopAndBottom;
    case swNone: return props.GetProp(kShapePropBehindDocument) >= 1 ? kCommandWrapBehindText : kCommandWrapInFrontOfText;
    case swTight: return kCommandWrapTight;
    default: return kCommandWrapThrough;
  }
}

// The grid is numbered down first, then across: an offset of 5 gives saLeft + 5 / 3 = saLeft + 1
// horizontally and saLeft + 5 % 3 = saLeft + 2 vertically. Both axes count from saLeft, so the
// vertical alignments must share its numbering.
int32_t GridHorizontal(int32_t id) { return saLeft + (id - kCommandPositionTopLeft) / 3; }
int32_t GridVertical(int32_t id) { return saLeft + (id - kCommandPositionTopLeft) % 3; }

// References other than these two count as fixed on the page.
bool VerticalReferenceFollowsText(int32_t reference) { return reference == srColumn || reference == srCharacter; }

bool IsCheckedFor(const TShape& shape, int32_t id) {
  const TShapeProps& props = shape.Props();
  // The two reference commands are opposites for a floating picture, so exactly one is checked; an
  // inline picture shows neither.
  if (IsVerticalReferenceId(id)) {
    if (!shape.IsFloating()) return false;
    return VerticalReferenceFollowsText(props.GetProp(kShapePropPosRelV)) == (id == kCommandMoveWithText);
  }
  // Mirrors what NewPictureProps leaves after a grid command: square, tight or through wrapping,
  // both references at the margin and both alignments from the id. A picture matching on fewer
  // points is not at that grid position.
  const bool gridWrap = props.wrapKind == swSquare || IsTightOrThrough(props.wrapKind);
  return gridWrap && props.GetProp(kShapePropPosRelH) == srMargin && props.GetProp(kShapePropPosRelV) == srMargin &&
         props.GetProp(kShapePropPosH) == GridHorizontal(id) && props.GetProp(kShapePropPosV) == GridVertical(id);
}

// All alike gives 1 or 0, a mix 2.
uint8_t StateOf(const std::vector<TShape*>& pictures, int32_t id) {
  // Also protects the front() call below, which needs at least one picture.
  if (pictures.empty()) return 0;
  if (IsWrapId(id)) {
    // With mixed wrapping the answer is 2 for each wrap command, even one that no selected picture
    // uses. One square and one tight picture give 2 for inline as well.
    const int32_t first = WrapCommandOf(pictures.front()->Props());
    for (const TShape* shape : pictures)
      if (WrapCommandOf(shape->Props()) != first) return 2;
    return first == id ? 1 : 0;
  }
  // Here a command that fits no picture gives 0, unlike the wrap commands. Of three pictures, one
  // match gives 2 and three give 1.
  const auto checked = std::count_if(pictures.begin(), pictures.end(), [id](const TShape* s) { return IsCheckedFor(*s, id); });
  if (checked == 0) return 0;
  return checked == static_cast<std::ptrdiff_t>(pictures.size()) ? 1 : 2;
}

// Changes the vertical reference while the picture stays where it is on its page: the offset
// becomes the distance from the new reference to the place it shows at.
void ChangeVerticalReference(TShape& shape, TShapeProps& props, int32_t reference) {
  // Without a frame the reference still changes, but the stored offset stays as it was.
  const std::optional<TShapePlacementFrame> frame = AnchorPlacementFrame(shape);
  props.SetProp(kShapePropPosRelV, reference);
  if (!frame) return;
  // The offset replaces any alignment. This and the new reference are set before CalcRelativeRect,
  // which works from these properties.
  props.SetProp(kShapePropPosV, saAbsolute);
  // The page's shift moves both edges alike and so keeps the height: 100 to 300 with a shift of 20
  // becomes 120 to 320. A shape without a page gets no shift.
  const int32_t shift = shape.page ? shape.page->topShift : 0;
  platform::TRect placed = shape.placedRect;
  placed.top += shift;
  placed.bottom += shift;
  const platform::TRect offsets = CalcRelativeRect(props, placed, *frame);
  // Left and right are not taken over, because only the vertical reference has changed.
  props.position.top = offsets.top;
  props.position.bottom = offsets.bottom;
}

// The properties the command gives the picture, starting from its own.
TShapeProps NewPictureProps(TShape& shape, int32_t id) {
  // Working on a copy lets FormatPictures compare the result with the picture's present properties
  // and leave out those that stay the same.
  TShapeProps props(shape.Props());
  // The new wrapping waits here until the end, so that props.wrapKind still tells the old one
  // inside the switch; the polygon test depends on that.
  int32_t wrap = props.wrapKind;
  switch (id) {
    case kCommandWrapInline: wrap = swInline; props.DeleteProp(kShapePropBehindDocument); break;
    case kCommandWrapSquare: wrap = swSquare; props.DeleteProp(kShapePropBehindDocument); break;
    case kCommandWrapTopAndBottom: wrap = swTopAndBottom; props.DeleteProp(kShapePropBehindDocument); break;
    case kCommandWrapInFrontOfText: wrap = swNone; props.DeleteProp(kShapePropBehindDocument); break;
    case kCommandWrapBehindText: wrap = swNone; props.SetProp(kShapePropBehindDocument, 1); break;
    case kCommandWrapTight:
    case kCommandWrapThrough:
      // A polygon is traced once; the user's own points stay.
      if (!props.HasWrapPolygon() && !IsTightOrThrough(props.wrapKind)) shape.Graphic().MakeWrapPolygon(props.wrapPolygon);
      props.SetProp(kShapePropBehindDocument, 1);
      wrap = id == kCommandWrapTight ? swTight : swThrough;
      break;
    case kCommandMoveWithText:
    case kCommandFixOnPage: {
      // An inline picture comes back unchanged, which makes FormatPictures skip it in a mixed
      // selection.
      if (!shape.IsFloating()) return props;
      // Compares the behaviour, not the exact reference: a picture set to srCharacter already
      // moves with the text and is not switched to srColumn.
      const bool followsText = VerticalReferenceFollowsText(props.GetProp(kShapePropPosRelV));
      if (followsText != (id == kCommandMoveWithText))
        ChangeVerticalReference(shape, props, id == kCommandMoveWithText ? srColumn : srMargin);
      break;
    }
    default:
      // Whatever id reaches this branch is read as a grid position, so callers must pass wrap,
      // reference or grid ids only. Tight and through wrapping survive the move; other kinds,
      // inline included, become square.
      if (!IsTightOrThrough(wrap)) {
        wrap = swSquare;
        props.DeleteProp(kShapePropBehindDocument);
      }
      props.SetProp(kShapePropPosH, GridHorizontal(id));
      props.SetProp(kShapePropPosV, GridVertical(id));
      props.SetProp(kShapePropPosRelH, srMargin);
      props.SetProp(kShapePropPosRelV, srMargin);
      break;
  }
  // Every wrapping except inline floats, so a grid command also lifts an inline picture out of its
  // line.
  props.SetFloating(shape, wrap != swInline);
  props.wrapKind = wrap;
  return props;
}

// The lists of shapes and properties run in parallel: entry i of format.props belongs to entry i
// of changed, so both must grow together.
void FormatPictures(TDoc& doc, int32_t id) {
  const std::vector<TShape*> pictures = SelectedPictures(doc);
  std::vector<TShape*> changed;
  TShapeFormat format;
  for (TShape* shape : pictures) {
    TShapeProps props = NewPictureProps(*shape, id);
    if (props.SameAs(shape->Props())) continue;
    changed.push_back(shape);
    format.props.push_back(props);
  }
  if (!changed.empty()) {
    PerformOperation(doc, TOperationKind::FormatShapes,
                     TFormatShapesArgs{changed, static_cast<uint8_t>(TShapeFormatMode::NewProps), &format});
  }
  // Tested on the selection, not on the changed list: choosing tight for a single picture that is
  // already tight still opens its wrap points when the option bit is set.
  const bool tightOrThrough = id == kCommandWrapTight || id == kCommandWrapThrough;
  if (tightOrThrough && pictures.size() == 1 && (GeneralOptions().flagsDOff & kFlagsDOffEditWrapPointsAfterTight))
    doc.wrapPointsShape = pictures.front();
}

// The action is the id's distance from kCommandBringForward, so TZOrderAction must keep the order
// of the command numbers: two above the first gives action 2. No properties travel with this mode.
void ChangeZOrder(TDoc& doc, int32_t id) {
  TShapeFormat format;
  format.zOrderAction = static_cast<TZOrderAction>(id - kCommandBringForward);
  PerformOperation(doc, TOperationKind::FormatShapes,
                   TFormatShapesArgs{SelectedPictures(doc), static_cast<uint8_t>(TShapeFormatMode::ZOrder), &format});
}

// Clears the polygon but keeps the wrapping. Switching such a picture between tight and through
// traces no new one, since NewPictureProps traces only when coming from another wrapping.
void ResetWrapPoints(TDoc& doc) {
  std::vector<TShape*> changed;
  TShapeFormat format;
  for (TShape* shape : SelectedPictures(doc)) {
    if (!shape->Props().HasWrapPolygon()) continue;
    changed.push_back(shape);
    format.props.push_back(shape->Props());
    format.props.back().wrapPolygon.Clear();
  }
  if (changed.empty()) return;
  PerformOperation(doc, TOperationKind::FormatShapes,
                   TFormatShapesArgs{changed, static_cast<uint8_t>(TShapeFormatMode::NewProps), &format});
}

enum class TObjectKind : uint8_t { Pictures, HorizontalLines, DropCaps };

// A new selection of the objects of the kind the selection holds, with the caret in it.
void SelectObjects(TDoc& doc, TObjectKind kind) {
  // The new ranges are gathered apart and assigned afterwards, because the objects are found
  // through the selection that is about to be replaced.
  TFragmentPtr ranges = NewCompoundFragment();
  std::vector<TShape*> shapes;
  if (kind == TObjectKind::DropCaps) {
    // Must run before the loop, which reads the drop caps it sorts out.
    ClassifySelectionObjects(doc, kAnyFieldType);
    for (TField* cap : doc.selectionObjects.dropCaps) ranges->InsertRange(ranges->GetCount(), FieldRange(doc, *cap));
  } else {
    CountSelectedPictures(doc, &shapes, ranges.get(), kind == TObjectKind::Pictures ? pkInline : pkHorizontalRule);
  }
  doc.Selection().Assign(*ranges);
  SelectionChanged(doc);
  // Floating pictures are held in this list beside the text ranges. For horizontal lines and drop
  // caps it stays empty, which drops any shapes selected before.
  doc.selectedShapes.clear();
  if (kind == TObjectKind::Pictures) {
    for (TShape* shape : shapes)
      if (shape->IsFloating()) doc.selectedShapes.push_back(shape);
  }
  doc.Flags().Set(TDocFlag::ShapeSelectionChanged);
  // A caret already inside the new selection stays; otherwise it goes to the first range's start.
  // With floating pictures alone there is no range, so it goes to the start of the first one's
  // anchor paragraph, or stays put if that index is negative.
  if (!ranges->IsEmpty()) {
    if (!IsPosSelected(doc, doc.caret)) doc.caret = ranges->GetRange(0).start;
  } else if (!doc.selectedShapes.empty() && doc.selectedShapes.front()->AnchorParIndex() >= 0) {
    doc.caret = TextPosAt(doc.selectedShapes.front()->AnchorParIndex(), 0);
  }
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  doc.Layout().Paint(doc, nullptr);
}

// Copies the pictures alone and puts the selection back.
void CopyPictures(TDoc& doc) {
  // The selection is cloned because SelectObjects overwrites it in place; the shape list and caret
  // are saved for the same reason. The copy command takes no arguments and acts on what is
  // selected.
  TFragmentPtr kept = CloneCompoundFragment(doc.Selection());
  const std::vector<TShape*> keptShapes = doc.selectedShapes;
  const TTextPos keptCaret = doc.caret;
  SelectObjects(doc, TObjectKind::Pictures);
  ExecuteCommand(kCmdCopy);
  doc.Selection().Assign(*kept);
  doc.caret = keptCaret;
  SelectionChanged(doc);
  // Restored after SelectionChanged and followed by the flag, the same order SelectObjects uses.
  doc.selectedShapes = keptShapes;
  doc.Flags().Set(TDocFlag::ShapeSelectionChanged);
  ShellServices().InvalidateUserInterface();
}

// Narrowing the selection first keeps surrounding text out of the deletion. Unlike CopyPictures,
// this does not bring the former selection back.
void DeleteObjects(TDoc& doc, TObjectKind kind) {
  SelectObjects(doc, kind);
  PerformOperation(doc, TOperationKind::DeleteRange,
                   TDeleteRangeArgs{.fragments = &doc.Selection(), .start = {}, .end = {}, .flags = kDeleteObjectsFlags});
}

// Ends editing the picture's wrap points, or starts it (tight wrapping first when it has none).
void EditWrapPoints(TDoc& doc) {
  const std::vector<TShape*> pictures = SelectedPictures(doc);
  if (pictures.size() != 1) return;
  TShape* picture = pictures.front();
  // Making it tight may start editing by the option; the command decides from what was before.
  const bool wasEdited = doc.wrapPointsShape == picture;
  if (!IsTightOrThrough(picture->Props().wrapKind)) FormatPictures(doc, kCommandWrapTight);
  // Choosing the command again for the same picture ends the editing; choosing it for another
  // picture moves the editing there.
  if (wasEdited) {
    doc.wrapPointsShape = nullptr;
  } else {
    SelectObjects(doc, TObjectKind::Pictures);
    doc.wrapPointsShape = picture;
  }
  doc.Layout().Paint(doc, nullptr);
}

// The Picture dialog on copies of the selected pictures' properties; the pictures whose copy
// changed take it in one operation.
void FormatPicturesInDialog(TDoc& doc) {
  // Needs the dialogs layer, which IsPictureCommandEnabled checks, so that test must come before
  // execution.
  const std::vector<TShape*> pictures = SelectedPictures(doc);
  if (pictures.empty()) return;
  std::vector<TShapeProps> copies;
  for (const TShape* shape : pictures) copies.push_back(shape->Props());
  if (!ObjectDialogs()->ShowPictureFormatDialog(pictures, copies)) return;
  std::vector<TShape*> changed;
  TShapeFormat format;
  // Copies pair with pictures by index, so the dialog must keep their order; the double bound
  // covers lists of different length.
  for (size_t i = 0; i < pictures.size() && i < copies.size(); ++i) {
    if (copies[i].SameAs(pictures[i]->Props())) continue;
    changed.push_back(pictures[i]);
    format.props.push_back(copies[i]);
  }
  if (changed.empty()) return;
  PerformOperation(doc, TOperationKind::FormatShapes,
                   TFormatShapesArgs{changed, static_cast<uint8_t>(TShapeFormatMode::NewProps), &format});
}

// More colours than the level keeps in at least one picture.
bool HasMoreColorsThan(const std::vector<TShape*>& pictures, int32_t colors) {
  // Strictly more: a picture with exactly 256 colours does not count for the 256 level.
  return std::any_of(pictures.begin(), pictures.end(),
                     [colors](TShape* shape) { return shape->Graphic().GetColorCount() > colors; });
}

}  // namespace

bool IsPictureCommand(int32_t id) {
  // Membership goes by number, so a new id inside one of these ranges is treated as a picture
  // command at once, while 15048 is left out explicitly.
  return (id >= kCommandPictureFormat && id <= kCommandPictureLayout) ||
         (id >= kCommandSelectPicture && id <= kCommandReduceTo256Colors && id != 15048) || IsWrapId(id) ||
         (id >= kCommandEditWrapPoints && id <= kCommandSendToBack) || IsVerticalReferenceId(id) || IsGridId(id) ||
         id == kCommandHorizontalLineFormat || id == kCommandSelectHorizontalLine ||
         id == kCommandDeleteHorizontalLine || (id >= kCommandDropCapFormat && id <= kCommandRemoveDropCap);
}

// RefuseCommand runs only when a test fails, and its result becomes the answer along with the
// reason. Commands for lines and drop caps return inside the switch, before the picture tests that
// do not concern them.
bool IsPictureCommandEnabled(TDoc& doc, int32_t id) {
  switch (id) {
    // Their dialogs come from the dialogs layer.
    case kCommandHorizontalLineFormat: return ObjectDialogs() || RefuseCommand(TWhyDisabled::NotBuilt);
    case kCommandDropCapFormat: return ObjectDialogs() || RefuseCommand(TWhyDisabled::NotBuilt);
    // Leaves the switch rather than returning, since this dialog also needs a selected picture.
    case kCommandPictureFormat:
      if (!ObjectDialogs()) return RefuseCommand(TWhyDisabled::NotBuilt);
      break;
    case kCommandSelectHorizontalLine:
    case kCommandDeleteHorizontalLine:
    case kCommandSelectDropCap:
    case kCommandRemoveDropCap: return true;
    default: break;
  }
  const std::vector<TShape*> pictures = SelectedPictures(doc);
  if (pictures.empty()) return RefuseCommand(TWhyDisabled::NoPictureSelected);
  // The colour limit is a power of two counted from kCommandReducePictureQuality: an id one above
  // it gives 1 << 1 = 2, three above gives 1 << 3 = 8. One picture exceeding the limit is enough.
  if (IsReduceId(id))
    return HasMoreColorsThan(pictures, 1 << (id - kCommandReducePictureQuality)) || RefuseCommand(TWhyDisabled::TooFewColors);
  // An empty selection was refused above, so failing here means more than one picture.
  if (id == kCommandEditWrapPoints) return pictures.size() == 1 || RefuseCommand(TWhyDisabled::MultiplePictures);
  if (id == kCommandResetWrapPoints) {
    return std::any_of(pictures.begin(), pictures.end(), [](TShape* s) { return s->Props().HasWrapPolygon(); }) ||
           RefuseCommand(TWhyDisabled::NoWrapPoints);
  }
  // One floating picture enables these for the whole selection, even if others are inline.
  if (IsZOrderId(id) || IsVerticalReferenceId(id))
    return std::any_of(pictures.begin(), pictures.end(), [](TShape* s) { return s->IsFloating(); }) ||
           RefuseCommand(TWhyDisabled::PicturesInLine);
  return true;
}

// Families recognised by range go first; the switch then handles single ids and ignores unknown
// ones.
void ExecutePictureCommand(TDoc& doc, int32_t id) {
  if (IsWrapId(id) || IsVerticalReferenceId(id) || IsGridId(id)) return FormatPictures(doc, id);
  if (IsZOrderId(id)) return ChangeZOrder(doc, id);
  if (IsReduceId(id)) {
    // The level counts from zero at kCommandReduceTo2Colors, a different base from the one the
    // enabled test shifts by.
    PerformOperation(doc, TOperationKind::ReducePictureColors,
                     TPictureColorsArgs{.colorLevel = static_cast<uint8_t>(id - kCommandReduceTo2Colors)});
    return;
  }
  switch (id) {
    case kCommandPictureFormat: return FormatPicturesInDialog(doc);
    case kCommandDropCapFormat: return FormatDropCapsInDialog(doc);
    case kCommandHorizontalLineFormat: return FormatHorizontalLines(doc);
    case kCommandPictureLayout:
    case kCommandReducePictureQuality: return EditCommandHooks().ActivateToolbarCommand(id);
    case kCommandSelectPicture: return SelectObjects(doc, TObjectKind::Pictures);
    case kCommandSelectHorizontalLine: return SelectObjects(doc, TObjectKind::HorizontalLines);
    case kCommandSelectDropCap: return SelectObjects(doc, TObjectKind::DropCaps);
    case kCommandCopyPicture: return CopyPictures(doc);
    case kCommandDeletePicture: return DeleteObjects(doc, TObjectKind::Pictures);
    case kCommandDeleteHorizontalLine: return DeleteObjects(doc, TObjectKind::HorizontalLines);
    case kCommandEditWrapPoints: return EditWrapPoints(doc);
    case kCommandResetWrapPoints: return ResetWrapPoints(doc);
    case kCommandRemoveDropCap: PerformOperation(doc, TOperationKind::FormatDropCaps, TDropCapsArgs{}); return;
    default: return;
  }
}

uint8_t GetPictureCommandCheckState(TDoc& doc, int32_t id) {
  // Looks at the document alone: it is checked while any shape's wrap points are being edited,
  // whatever is selected.
  if (id == kCommandEditWrapPoints) return doc.wrapPointsShape ? 1 : 0;
  // Keeps other ids away from StateOf, which would read them as grid positions.
  if (!IsWrapId(id) && !IsVerticalReferenceId(id) && !IsGridId(id)) return 0;
  return StateOf(SelectedPictures(doc), id);
}
