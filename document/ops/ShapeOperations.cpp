/*
 * Changes shapes in the document: their properties, anchors, stacking order and picture colours.
 * The installed methods unpack the operation arguments and call FormatShapes or
 * ReducePictureColors, which pass their edits to Perform as sub-operations. Changing between
 * inline and floating also edits the text, because an inline shape sits on an object character and
 * a floating one hangs on an anchor field. The helpers share the document's shape list, its
 * selected shapes and the current post-actions. Both entry points record the shape selection
 * before and after their work, since a conversion can alter it in between.
 */
#include "document/ops/ShapeOperations.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "base/ContentToken.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/PictureMemory.h"
#include "document/model/PostActions.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/ops/InsDelFieldOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/ShapeSubOperations.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr uint8_t kHeaderFooterPlacement = static_cast<uint8_t>(TBoxKind::Page);

bool IsLiveFloating(const TShape* shape) { return !shape->IsRemoved() && shape->IsFloating(); }

// Goes by the caret's paragraph, not by any shape, so the caret must already stand where the shape
// belongs.
bool IsEditingHeaderFooter(const TDoc& doc) { return doc.StoryOfPar(doc.caret.paragraph) == TStory::HeadersFooters; }

// The field's range is measured at the call, so text inserted ahead of the anchor beforehand is
// taken into account.
void RemoveAnchor(TDoc& doc, TField* anchor, uint8_t options) {
  const TTextRange range = FieldRange(doc, *anchor);
  auto sub = std::make_unique<TInsDelFieldOperation>(doc, true, anchor);
  sub->options = options;
  sub->startPar = range.start.paragraph;
  sub->startChar = range.start.character;
  sub->endPar = range.end.paragraph;
  sub->endChar = range.end.character;
  Perform(std::move(sub));
}

// The inline shape's object character goes; an anchor at its place takes over.
void MakeFloating(TDoc& doc, TShape& shape, int32_t par, TShapeProps& props) {
  const TTextPos at = TextPosAt(par, shape.AnchorChar());
  DeleteRange(doc, nullptr, at, dfNoObjects, TextPosAt(par, shape.AnchorChar() + 1));
  // The placement is set before NextZOrder is asked, because it decides which group of shapes the
  // number is counted in. The number goes into props, and the caller applies it later with the
  // other properties.
  shape.placementKind = static_cast<uint8_t>(doc.StoryOfPar(par));
  props.zOrder = NextZOrder(doc, shape.placementKind);
  auto anchor = std::make_unique<TField>(TFieldKind::ShapeAnchor);
  anchor->SetAnchoredShape(shape.Handle());
  // The release hands the raw field over, so the local pointer no longer frees it.
  InsertShapeAnchor(doc, anchor.release(), at, 0);
  doc.CurrentPostActions().selection->Clear();
  if (std::find(doc.selectedShapes.begin(), doc.selectedShapes.end(), &shape) == doc.selectedShapes.end())
    doc.selectedShapes.push_back(&shape);
}

// The anchor goes; the shape's object character takes its place.
void MakeInline(TDoc& doc, TShape& shape) {
  TField* anchor = shape.AnchorObject();
  if (!anchor) return;
  const TTextPos at = FieldRange(doc, *anchor).start;
  // This has to come while the shape still counts as floating, since RemoveShapeFromZOrder ignores
  // any other shape.
  RemoveShapeFromZOrder(doc, shape);
  TMemory token;
  AppendContentToken(token, ttShape, static_cast<int32_t>(shape.Handle()));
  InsertFragment(doc, token, at, ifEndsWithProps | ifNoObjects, doc.StoryOfPar(at.paragraph), 0);
  TCompoundFragment& selection = *doc.CurrentPostActions().selection;
  if (selection.GetCount() > 0 && !IsRangeEmpty(selection.GetOuterRange())) {
    // The object character takes one position: with the anchor at character 5, the inserted range
    // is 5 to 6. Existing ranges are adjusted for it before it is appended as a range of its own.
    const TTextRange inserted{at, TextPosAt(at.paragraph, at.character + 1)};
    selection.AdjustForEdit(TTextRange{at, at}, inserted);
    selection.InsertRange(selection.GetCount(), inserted);
  }
  RemoveAnchor(doc, anchor, 0);
  std::erase(doc.selectedShapes, &shape);
}

// The properties a drag or resize leaves the shape with.
void ApplyDrag(TDoc& doc, TShape& shape, TShapeFormatMode mode, const TShapeFormat& format, TShapeProps& props) {
  if (mode == TShapeFormatMode::NewAnchor) return;
  if (doc.View().IsDraft()) {
    if (mode == TShapeFormatMode::Resized) {
      props.position = shape.placedRect;
      const int32_t posh = props.GetProp(kShapePropPosH);
      // Centre and right alignment survive a resize in draft view; any other horizontal setting
      // becomes left.
      if (posh != saCentre && posh != saRight) props.SetProp(kShapePropPosH, saLeft);
    } else {
      props.SetProp(kShapePropPosH, format.draftHorizontalAlign);
    }
    // Moves the rectangle to top 0 while keeping its height: top 300 and bottom 500 become 0 and
    // 200.
    props.position.bottom -= props.position.top;
    props.position.top = 0;
    shape.placedRect = {};
  } else if (mode == TShapeFormatMode::Moved) {
    // A dragged shape gives up its alignment on both axes, so that its position counts as
    // absolute.
    props.SetProp(kShapePropPosH, saAbsolute);
    props.SetProp(kShapePropPosV, saAbsolute);
  } else {
    const auto aligned = [](int32_t a) { return a >= saLeft && a <= saRight; };
    // An aligned axis keeps its stored near edge and takes only the new size: left 100 with a
    // placed width of 250 gives right 350. The placed edges are cleared afterwards because the
    // size is read from them first.
    if (aligned(props.GetProp(kShapePropPosH))) {
      props.position.right = props.position.left + shape.placedRect.Width();
      shape.placedRect.left = shape.placedRect.right = 0;
    }
    if (aligned(props.GetProp(kShapePropPosV))) {
      props.position.bottom = props.position.top + shape.placedRect.Height();
      shape.placedRect.top = shape.placedRect.bottom = 0;
    }
  }
}

// Shapes are handled one at a time, in an order that keeps their relative stacking. Bringing to
// front and sending backward start with the lowest shape, the other two with the highest. With
// shapes at 0, 1 and 2, bringing the lower two to front gives each target 2 in turn, and the one
// that was higher goes last and so stays above.
void FormatZOrder(TDoc& doc, const std::vector<TShape*>& shapes, TZOrderAction action) {
  // A copy is sorted, so the caller's order stays as it was.
  std::vector<TShape*> sorted = shapes;
  SortShapesForPainting(sorted);
  const bool forwards = action == TZOrderAction::SendBackward || action == TZOrderAction::BringToFront;
  if (!forwards) std::reverse(sorted.begin(), sorted.end());
  for (TShape* shape : sorted) {
    const int32_t z = shape->Props().zOrder;
    int32_t target = 0;
    switch (action) {
      case TZOrderAction::BringForward: target = z + 1; break;
      case TZOrderAction::SendBackward: target = z - 1; break;
      // The shape is itself among those counted, so the top place is one below the next free
      // number.
      case TZOrderAction::BringToFront: target = NextZOrder(doc, shape->placementKind) - 1; break;
      case TZOrderAction::SendToBack: target = 0; break;
    }
    Perform(std::make_unique<TChangeShapeZOrderOperation>(doc, *shape, target));
  }
}

bool FormatShapesMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TFormatShapesArgs>(args);
  if (!a.format) return false;
  return FormatShapes(doc, a.shapes, static_cast<TShapeFormatMode>(a.mode), *a.format);
}

bool ReducePictureColorsMethod(TDoc& doc, const TOperationArgs& args) {
  return ReducePictureColors(doc, std::get<TPictureColorsArgs>(args).colorLevel);
}

}  // namespace

// Returns the number above the topmost live floating shape of the group, or 0 when the group has
// none. Header and footer shapes are numbered apart from the rest and must sort first, as both
// scans rely on that. With header shapes at 0 and 1 and others at 0, 1 and 2, the results are 2
// and 3. The document's own shape list is reordered as a side effect.
int32_t NextZOrder(TDoc& doc, uint8_t placementKind) {
  std::vector<TShape*>& shapes = doc.EditShapes();
  SortShapesForPainting(shapes);
  if (placementKind != kHeaderFooterPlacement) {
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
      if (!IsLiveFloating(*it)) continue;
      // Meeting a header or footer shape from the back means that no other live floating shape
      // exists.
      return (*it)->placementKind == kHeaderFooterPlacement ? 0 : (*it)->Props().zOrder + 1;
    }
    return 0;
  }
  // Starting at -1 makes the result 0 when no header or footer shape is found.
  int32_t last = -1;
  for (const TShape* shape : shapes) {
    if (!IsLiveFloating(shape)) continue;
    if (shape->placementKind != kHeaderFooterPlacement) break;
    last = shape->Props().zOrder;
  }
  return last + 1;
}

// Writes the number straight into the shape without performing a sub-operation. The placement is
// settled first because the numbering depends on it.
void SetTopZOrder(TDoc& doc, TShape& shape) {
  if (!shape.IsFloating()) return;
  if (IsEditingHeaderFooter(doc)) shape.placementKind = kHeaderFooterPlacement;
  shape.Props().zOrder = NextZOrder(doc, shape.placementKind);
}

void RemoveShapeFromZOrder(TDoc& doc, TShape& shape) {
  if (shape.IsRemoved() || !shape.IsFloating()) return;
  Perform(std::make_unique<TRemoveShapeFromZOrderOperation>(doc, shape));
}

void InsertShapeAnchor(TDoc& doc, TField* anchor, const TTextPos& at, uint8_t options) {
  auto sub = std::make_unique<TInsDelFieldOperation>(doc, false, anchor);
  sub->options = options;
  sub->startPar = sub->endPar = at.paragraph;
  sub->startChar = sub->endChar = at.character;
  sub->startSkip = sub->endSkip = std::numeric_limits<int32_t>::max();
  Perform(std::move(sub));
}

// Unloaded graphics and the skipped shape don't count. On a tie the earlier shape wins: use counts
// 3, 1, 1 give the second shape. The result is null when no candidate is left.
TShape* FindLeastUsedPicture(const TDoc& doc, const TShape* skip) {
  TShape* least = nullptr;
  for (TShape* shape : doc.Shapes()) {
    if (shape == skip || shape->Graphic().IsUnloaded()) continue;
    if (!least || shape->Graphic().UseCount < least->Graphic().UseCount) least = shape;
  }
  return least;
}

void RecordShapeSelection(TDoc& doc) {
  doc.History().AddSubOperation(std::make_unique<TSelShapesOperation>(doc, doc.selectedShapes));
}

bool FormatShapes(TDoc& doc, const std::vector<TShape*>& shapes, TShapeFormatMode mode, const TShapeFormat& format) {
  RecordShapeSelection(doc);
  TPostActions& post = doc.CurrentPostActions();
  if (mode == TShapeFormatMode::ZOrder) {
    FormatZOrder(doc, shapes, format.zOrderAction);
  } else {
    // The test lowers the index after comparing, so three shapes run as 2, 1, 0 and the unsigned
    // index never wraps inside the loop. The index also picks the matching entry of format.props.
    for (size_t i = shapes.size(); i-- > 0;) {
      TShape& shape = *shapes[i];
      const bool ownAnchor = mode == TShapeFormatMode::NewProps || mode == TShapeFormatMode::Resized;
      int32_t par = shape.AnchorParIndex();
      const TTextPos keep = ownAnchor ? TextPosAt(par, shape.AnchorChar()) : format.anchor;
      TShapeProps props;
      if (mode == TShapeFormatMode::NewProps) {
        // With new properties, a shape that has no entry is left alone; the other modes fall back
        // on the shape's current properties.
        if (i >= format.props.size()) continue;
        props.Assign(format.props[i]);
        if (props.wrapKind != swTight && props.wrapKind != swThrough) props.wrapPolygon.Clear();
        if (!shape.IsFloating() && props.wrapKind != swInline) {
          // A shape in a note cannot float: it keeps its properties.
          if (par < 0 || doc.IsNotePar(par)) props.Assign(shape.Props());
          else MakeFloating(doc, shape, par, props);
        } else if (shape.IsFloating() && props.wrapKind == swInline) {
          MakeInline(doc, shape);
        }
        // A conversion replaces what ties the shape to the text, so the paragraph is read again
        // before the properties are applied.
        par = shape.AnchorParIndex();
      } else {
        props.Assign(i < format.props.size() ? format.props[i] : shape.Props());
        ApplyDrag(doc, shape, mode, format, props);
      }
      Perform(std::make_unique<TFormatShapeOperation>(doc, shape, par, props));
      // Only modes that bring their own anchor position get here. An anchor already at that
      // position is left in place.
      if (TField* anchor = shape.AnchorObject(); anchor && shape.IsFloating() && !ownAnchor) {
        const TTextPos current = FieldRange(doc, *anchor).start;
        if (ComparePositions(current, keep) != 0) {
          // The anchor stays the document's in both states of the pair.
          RemoveAnchor(doc, anchor, fmoNotOwned);
          InsertShapeAnchor(doc, anchor, keep, fmoNotOwned);
        }
      }
    }
  }
  post.selection->Assign(doc.Selection());
  post.caret = doc.caret;
  RecordShapeSelection(doc);
  doc.Flags().Set(TDocFlag::ShapeSelectionChanged);
  return true;
}

// Returns true only if at least one selected picture got a reduced copy; pictures for which no
// copy is made are passed over. The selection is recorded and the flag set in either case.
bool ReducePictureColors(TDoc& doc, int level) {
  RecordShapeSelection(doc);
  std::vector<TShape*> pictures;
  CountSelectedPictures(doc, &pictures, nullptr, pkInline);
  bool changed = false;
  for (TShape* shape : pictures) {
    std::unique_ptr<TDocGraphic> reduced = shape->Graphic().MakeColorReducedCopy(level, true);
    if (!reduced) continue;
    Perform(std::make_unique<TChangeShapeGraphicOperation>(doc, *shape, std::move(reduced), shape->AnchorParIndex()));
    // Memory is checked after each replacement, so a long run of pictures can unload graphics as
    // it goes.
    if (IsPictureMemoryHigh()) shape->Graphic().SetUnloaded(true);
    changed = true;
  }
  TPostActions& post = doc.CurrentPostActions();
  post.selection->Assign(doc.Selection());
  post.caret = doc.caret;
  RecordShapeSelection(doc);
  doc.Flags().Set(TDocFlag::ShapeSelectionChanged);
  return changed;
}

void InstallShapeOperationMethods() {
  SetOperationMethods(TOperationKind::FormatShapes, {.method = FormatShapesMethod});
  SetOperationMethods(TOperationKind::ReducePictureColors, {.method = ReducePictureColorsMethod});
}
