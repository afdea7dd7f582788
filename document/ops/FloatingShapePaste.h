#pragma once
// Floating shapes that a paste brings: they are moved clear of the floating shapes already on
// the caret's page, and content that holds nothing but floating shapes goes in as those shapes,
// anchored at the caret and selected, without any text.

class TDoc;

// The work document's main text is empty but for the anchors of floating shapes.
bool HoldsOnlyFloatingShapes(const TDoc& temp);
// Each floating shape of the work document with a position moves 180 twips right or down until
// its edges lie more than 35 twips from those of the floating shapes on the caret's page; in a
// table cell its position is cleared instead, for the layout to place it.
void MovePastedShapesClear(TDoc& doc, TDoc& temp);
// The work document's floating shapes join the document anchored at the caret (on its
// paragraph's last character at most) and become the shape selection, as undoable steps.
void PasteFloatingShapes(TDoc& doc, TDoc& temp);
