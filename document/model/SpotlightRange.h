#pragma once
// What Spotlight lights: the selection (or the caret's line), widened to whole paragraphs in its
// paragraph mode and to whole table rows where the range leaves a row.

#include "document/model/TextRange.h"

class TDoc;

TTextRange GetSpotlightRange(TDoc& doc);
