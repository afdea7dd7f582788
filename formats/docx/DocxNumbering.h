#pragma once
// The numbering part of a DOCX package: abstract lists into the load's source lists, numbering
// instances into the document's lists.

#include "formats/docx/DocxReadContext.h"

struct TListLevel;

void ReadDocxNumbering(TDocxReadContext& context);
// One "w:lvl" into the level of its "w:ilvl" (clamped to 0..8) of the list's levels.
void ReadDocxListLevel(TDocxReadContext& context, TAutoList& list, const TXML* lvl);
