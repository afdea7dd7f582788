#pragma once
// Keeping a document's shapes in order: z-order numbers of floating shapes, copies of shapes for
// other documents, the "format picture" operation (new properties, dragging, resizing, new
// anchors, z-order commands, inline and floating) and the colour reduction of selected pictures.

#include <cstdint>
#include <vector>

#include "document/model/ShapeProps.h"
#include "document/model/TextRange.h"

class TDoc;
class TField;
class TShape;

// What a format request carries besides its shapes, by mode.
enum class TShapeFormatMode : uint8_t { NewProps = 0, Moved = 1, Resized = 2, NewAnchor = 3, ZOrder = 4 };
enum class TZOrderAction : uint8_t { BringForward = 0, SendBackward = 1, BringToFront = 2, SendToBack = 3 };

struct TShapeFormat {
  // NewProps: one per shape, in order. Moved, Resized, NewAnchor: when given, the properties
  // (with the new position) the drag starts from instead of the shape's own.
  std::vector<TShapeProps> props;
  TTextPos anchor;                 // Moved, Resized, NewAnchor: the new anchor
  int32_t draftHorizontalAlign = 0;  // Moved: "posh" to use in the Draft views
  TZOrderAction zOrderAction = TZOrderAction::BringForward;
};

// The z-order number a new topmost floating shape of that placement kind gets.
int32_t NextZOrder(TDoc& doc, uint8_t placementKind);
// A floating shape becomes the topmost of its group (placement kind 3 while a header or footer
// is edited); inline shapes are left alone.
void SetTopZOrder(TDoc& doc, TShape& shape);
// Closes the gap a floating shape that goes away leaves in the numbering.
void RemoveShapeFromZOrder(TDoc& doc, TShape& shape);
// An empty floating-shape anchor (options: TFieldMarkOption bits) goes into the text at the
// position as an undoable step.
void InsertShapeAnchor(TDoc& doc, TField* anchor, const TTextPos& at, uint8_t options);
// The shape (other than skip) with the loaded picture used least; null when none.
TShape* FindLeastUsedPicture(const TDoc& doc, const TShape* skip);
// Adds the selected shapes to the operation under way without running anything, so that undo
// and redo bring that shape selection back.
void RecordShapeSelection(TDoc& doc);

// Kind 85.
bool FormatShapes(TDoc& doc, const std::vector<TShape*>& shapes, TShapeFormatMode mode, const TShapeFormat& format);
// Kind 56: each selected picture with more than 2^(level + 1) colours is replaced by a copy
// reduced to that many.
bool ReducePictureColors(TDoc& doc, int level);

// Installs the methods of kinds FormatShapes and ReducePictureColors.
void InstallShapeOperationMethods();
