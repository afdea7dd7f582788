#pragma once
// Where an inline shape stands in its laid-out line, so that turning it floating keeps it there.

#include <optional>

#include "document/model/LayoutServices.h"

class TDoc;
class TShape;

// The x of its object character and its line's baseline, twips from the top-left of its
// paragraph's content in the box the line lies in; none while that line is not placed.
std::optional<TInlineShapePlace> GetInlineShapePlace(TDoc& doc, const TShape& shape);
