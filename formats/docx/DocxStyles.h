#pragma once
// The styles part of a DOCX package: document defaults, paragraph styles into the document's
// style list, character styles into the load's source styles, numbering styles kept aside, base
// chains resolved.

#include <string_view>

#include "formats/docx/DocxReadContext.h"

// The last style whose id text is exactly id; -1 when none.
int FindStyleById(const TStyleList& styles, std::string_view id);
void ReadDocxStyles(TDocxReadContext& context);
// Every style's paragraph format loses its "clear" tab stops.
void RemoveStyleClearedTabs(TDocxReadContext& context);
